// The files of a log that a staged switch (runtime/store/staged_files.h) may replace: those an
// import changes, data and keys. An intent record naming any other file is not followed.
#pragma once

#include <string>
#include <vector>

namespace wb::decl {

std::vector<std::string> stagedFileNames();

}  // namespace wb::decl
