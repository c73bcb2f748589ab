/*
 * Looks up a prefix in a fixed table of three store declarations, returning the first whose prefix
 * matches exactly, or nullptr.
 */
#include "tablix/declared_files.h"

#include "store/airlines.h"
#include "store/cities.h"
#include "store/flights.h"

namespace wb::tablix {

namespace {
const store::FileDecl* const kDeclared[] = {&decl::FLIGHTS_DECL, &decl::AIRLINES_DECL,
                                            &decl::CITIES_DECL};
}

const store::FileDecl* declaredFile(std::string_view prefix) {
  for (const store::FileDecl* d : kDeclared)
    if (d->prefix == prefix) return d;
  return nullptr;
}

}  // namespace wb::tablix
