#include "browser_save.h"

extern "C" {
// web/save_store.js
void sushi_save_store_open(const char* folder, void (*ready)());
void sushi_save_store_saved();
}

namespace web {

void openSaveFolder(const char* folder, void (*ready)()) { sushi_save_store_open(folder, ready); }

void copyOutSave() { sushi_save_store_saved(); }

}  // namespace web
