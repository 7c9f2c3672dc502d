#pragma once
// The save folder of the browser build: an in-memory folder that web/save_store.js fills from the
// newest stored copy before the game starts, and copies out (localStorage at once, IndexedDB
// after) after each committed save. The rules of the copies are in web/save_store.js.

namespace web {

// Makes `folder` and fills it; `ready` runs once it is filled, also when the stored copies could
// not be read (the page then says so, and the visit writes nothing).
void openSaveFolder(const char* folder, void (*ready)());
// Runs after each save that committed writes to the folder (PrefsStore::setAfterSave).
void copyOutSave();

}  // namespace web
