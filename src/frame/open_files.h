// Opening the data files at start-up: each is opened for exclusive use, its keys rebuilt when
// they are out of step with it (the rebuilding window counting the work), created empty when it
// is missing and may be created, repaired with the user's leave when it is damaged beyond what
// its journal mends; a file that cannot be used ends the program after the stop box has said
// why.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/screen/screen_def.h"

namespace wb::store {
class DataFile;
}

namespace wb::frame {

// Opens CITIES, FLIGHTS and AIRLINES (created when missing) and DEFAULTS (never created), in
// that order. Opens nothing when the mouse kit found a file DEBUG (its quit key is then set).
void G_OPENFILES();
// Closes the files G_OPENFILES opened, at the end of a run, while all they use is still there
// (a rebuilt key file may still be being written in the background). Says what failed to close,
// "" when nothing did.
std::string G_CLOSEFILES();
// Opens one data file, showing its name (at most 12 characters) in the opening window; name is
// also used in the stop box's message. May create the file only when CREATEOK is 1; puts
// CREATEOK back to 0.
void OPEN1FILE(store::DataFile& file, std::string_view name);

// The two one-row windows of OPEN1FILE.
const screen::ScreenDef& openingWindow();
const screen::ScreenDef& rebuildingWindow();

// Called while either window shows (tests watch the names go by).
void setOpenWindowProbe(std::function<void()> probe);

}  // namespace wb::frame
