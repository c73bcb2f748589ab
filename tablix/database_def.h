// The database definition (DBS00001.DEF): which data files reports may read and where. Plain
// text, one entry a line; blank lines and lines starting with ";" are comments:
//
//   FILE FLI FLIGHTS.DAT     the file whose fields are named FLI:..., found at FLIGHTS.DAT
//
// A relative path is taken from the folder the report runs in. The fields and keys are not
// listed: each data file's header holds its own declaration.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tablix/problem.h"

namespace wb::tablix {

struct DatabaseFile {
  std::string prefix;  // upper case
  std::string path;
  int line = 0;
};

std::optional<Problem> readDatabaseDefinition(std::string_view text, std::string_view fileName,
                                              std::vector<DatabaseFile>& out);

}  // namespace wb::tablix
