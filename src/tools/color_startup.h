// SET_COLOR's start-up half: the stored colour map put in force before the first screen, or
// COLOR.DAT made with the designed colours when there is none. A COLOR.DAT that cannot be used
// (not a data file, cut short, holding no record, a folder) is reported in the stop box; when
// the user goes on, it is set aside under a new name (an empty folder is removed) and the
// designed colours are written anew, so that the next start finds a good file. Other errors
// (access denied, ...) are only reported. Whatever goes wrong, the designed colours stay in force.
#pragma once

#include <filesystem>
#include <optional>

namespace wb::tools {

void loadColorsAtStartup();

// Moves a file or folder that cannot be used out of the way, to the first free name of
// path + ".bad", ".bad2", ".bad3", ...; an empty folder is removed instead. Returns the new
// name (empty for a removed folder), or nullopt with errno set when nothing could be moved.
std::optional<std::filesystem::path> setAside(const std::filesystem::path& path);

}  // namespace wb::tools
