#include "tools/color_setup.h"

#include <string>

#include "frame/globals.h"
#include "runtime/pc/machine.h"
#include "runtime/screen/services.h"
#include "runtime/store/errors.h"
#include "store/color.h"

namespace wb::tools {
namespace {

using decl::COLOR;
using decl::COLOR_REC;

constexpr int kStatusRow = 25;
constexpr uint8_t kStatusAttr = 0x07;

// A colour file that cannot be used leaves the identity map in force; the stop
// box says why (Esc there ends the program).
void reportColorError(const store::Status& status) {
  screen::stop("COLOR: " + std::string(status.text()));
}

void loadAtStartup() {
  pc::Display& d = pc::machine().display();
  d.write(kStatusRow, 1, screen::center("OPENING FILE: COLOR", pc::Display::kCols), kStatusAttr);

  store::Status status = COLOR.share();
  if (status) {
    status = COLOR.get(1);
    if (status) {
      d.colorMap().set(COLOR_REC.COLOR_PALT);
    }
    COLOR.close();
    if (!status) reportColorError(status);
    return;
  }
  if (status.code() == store::kFileNotFound) {
    const auto identity = defaultColorRecord();
    std::copy(identity.begin(), identity.end(), COLOR_REC.COLOR_PALT);
    status = COLOR.create();
    if (status) status = COLOR.add();
    COLOR.close();
    if (!status) reportColorError(status);
    return;
  }
  COLOR.close();
  reportColorError(status);
}

}  // namespace

std::array<uint8_t, 32> defaultColorRecord() {
  std::array<uint8_t, 32> map{};
  for (size_t k = 0; k < map.size(); ++k) map[k] = static_cast<uint8_t>(k);
  return map;
}

void SET_COLOR() {
  if (frame::COLORSTARTUP == 1) {
    loadAtStartup();
    return;
  }
  // The colour setup screen comes with the colour tools.
}

}  // namespace wb::tools
