// The names a screen file's declarations and procedure use, brought in by one line in the file's
// own namespace: `using namespace screen_names;`.
#pragma once

#include "frame/accept_step.h"
#include "frame/globals.h"
#include "runtime/pc/attributes.h"
#include "runtime/pc/keys.h"
#include "runtime/screen/screen_def.h"

namespace wb::screen_names {

using frame::FORMACTION;
using frame::MOUSESTATE;
using mouse::Action;
using screen::Text;
namespace key = pc::key;
namespace code = frame::code;
using namespace pc::attr;

}  // namespace wb::screen_names
