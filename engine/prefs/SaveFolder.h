// Finds the per-user folder the desktop build keeps its save file in.
#pragma once

#include <filesystem>

namespace engine {

// $XDG_DATA_HOME/letterloft if XDG_DATA_HOME is set and absolute, else $HOME/.local/share/letterloft
// (the home folder comes from the user database when HOME is unset or relative). With no home at all
// it falls back to "letterloft" under the working folder and logs a warning. Does not create it.
std::filesystem::path DefaultSaveFolder();

}  // namespace engine
