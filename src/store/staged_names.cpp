/*
 * Lists the file names a staged switch may replace: for the flights file and then the airlines
 * file, the data file name followed by its key file name.
 */
#include "store/staged_names.h"

#include "store/airlines.h"
#include "store/flights.h"

namespace wb::decl {

std::vector<std::string> stagedFileNames() {
  std::vector<std::string> names;
  for (const store::FileDecl* file : {&FLIGHTS_DECL, &AIRLINES_DECL}) {
    names.emplace_back(file->fileName);
    names.push_back(store::keyFileName(*file));
  }
  return names;
}

}  // namespace wb::decl
