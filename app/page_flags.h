#pragma once
// The flags the browser page takes from its address (index.html?args=--log%20--seed%203): those
// a player or a tester of the page needs. A link can be sent to anyone, so nothing that could
// change or erase the saved record (another data folder, the store-wiping test switch) or reach
// files is taken from it; the page says which flag it refused instead of starting.

#include <string>
#include <vector>

namespace app {

// Throws CommandLineError naming the first flag the page does not take. Unknown flags and bad
// values are left to parseCommandLine, which reports them as for the desktop.
void checkPageFlags(const std::vector<std::string>& args);

}  // namespace app
