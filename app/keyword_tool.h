#pragma once
// The developers' keyword-table operations, run instead of the game:
//
//   sushi --export-keywords FILE   writes a table template with one row per text converter
//   sushi --import-keywords FILE   checks a filled-in table against the converters' keys
//
// Both load the scene headless, with every template below the asset root, and the preferences
// store in memory (a creation hook that wipes or writes it touches no player's data); no frame
// runs. An import reports the converter keys the file has no row for and the rows that no
// converter uses, and changes nothing.

#include <filesystem>

#include "command_line.h"

namespace host {
class Engine;
}

namespace app {

// True when the command line asks for a keyword operation.
bool keywordToolRequested(const RunOptions& options);

// Returns the exit code: 0 done, 1 a key that occurs twice in the imported file (reported with its
// line), 2 a file that cannot be read or written. What starting the run throws (a broken scene or
// template, a missing font) goes to the caller, as for a game run.
int runKeywordTool(RunOptions options);

// Loads every template file below the asset root (every .json outside Scenes/ and Text/) as a
// prototype, in path order, so its converters are listed with the scene's. Throws SceneDataError
// for a broken one.
void loadAllTemplates(host::Engine& engine);

}  // namespace app
