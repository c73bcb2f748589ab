// The data files that Wingbook declares (src/store) and reports read. A file whose header names
// one of their prefixes must hold exactly that declaration's fields and keys: a field table
// changed by a damaged disk or by hand would otherwise move a field, and the report would print
// the wrong bytes as if all were well.
#pragma once

#include <string_view>

#include "runtime/store/declaration.h"

namespace wb::tablix {

// The declaration of the file whose fields carry `prefix` ("FLI"), or nullptr.
const store::FileDecl* declaredFile(std::string_view prefix);

}  // namespace wb::tablix
