#pragma once
// Where the player's data lives on the desktop.
#include <string>

namespace eng {

// The folder for the player's data, created (with its parents) when missing:
// overrideDir when not empty (--data-dir DIR); else $XDG_DATA_HOME/ricochet when that is set
// and absolute; else $HOME/.local/share/ricochet. An empty or relative XDG_DATA_HOME counts as
// unset: it would put the data at the filesystem root or under the current folder. When the
// folder cannot be created an error is logged (once per folder) and the path is still returned
// (opening the store there then falls back to memory).
std::string UserDataDir(const std::string& overrideDir);

// The key-value store file inside a data folder: "<dir>/player.db".
std::string PlayerStorePath(const std::string& dataDir);

} // namespace eng
