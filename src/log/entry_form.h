// ADDDATA: the form through which one FLIGHTS record is added, changed or deleted.
#pragma once

#include <cstdint>
#include <optional>

#include "mouse/click_group.h"
#include "mouse/form_globals.h"
#include "runtime/screen/screen_def.h"

namespace wb::log {

// With ACTION 1 (add: FLI holds the starting values), 2 (change) or 3 (delete: the form asks
// for Enter first) and FLI prepared. action, when given, becomes ACTION first. ACTION is 0 on
// return when the record was written, and as it was on entry when the form was left.
void ADDDATA(std::optional<mouse::Action> action = std::nullopt);

const screen::ScreenDef& entryFormScreen();
mouse::ClickGroup entryFormGroup();

// Field numbers of the form.
namespace entry {
inline constexpr int kStart = 1, kDate = 2, kProgram = 3, kCompany = 4, kFrom = 5, kTo = 6;
inline constexpr int kMiles = 7, kBonus = 8, kType = 9, kPosted = 10, kWrite = 11, kConfirm = 12;
}  // namespace entry

}  // namespace wb::log
