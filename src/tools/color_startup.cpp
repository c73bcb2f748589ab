#include "tools/color_startup.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "runtime/pc/machine.h"
#include "runtime/screen/services.h"
#include "runtime/store/errors.h"
#include "store/color.h"
#include "tools/color_setup.h"

namespace wb::tools {
namespace {

namespace fs = std::filesystem;
using decl::COLOR;
using decl::COLOR_REC;

constexpr int kStatusRow = 25;
constexpr uint8_t kStatusAttr = 0x07;
constexpr int kMostAsideNames = 1000;

void setRecord(const std::array<uint8_t, 32>& map) {
  std::copy(map.begin(), map.end(), COLOR_REC.COLOR_PALT);
}

// The stop box names the file and the error; Esc there ends the program.
void report(const store::Status& status) {
  screen::stop("COLOR: " + std::string(status.text()));
}

// Errors that say the file's bytes are no colour file, as opposed to a file that could not be
// reached (access denied, in use, a failing disk): those a new file mends.
bool unusable(const store::Status& status) {
  switch (status.code()) {
    case store::kDamagedFile:
    case store::kDeclarationMismatch:
    case store::kRecordNotFound:
      return true;
    default: {
      std::error_code ec;
      return fs::is_directory(COLOR.path(), ec);
    }
  }
}

// A new COLOR.DAT holding the designed colours as record 1.
store::Status writeDesignedColors() {
  setRecord(defaultColorRecord());
  store::Status status = COLOR.create();
  if (status) status = COLOR.add();
  COLOR.close();
  return status;
}

void repair() {
  if (!setAside(COLOR.path())) {
    report(store::Status::fromErrno(errno));
    return;
  }
  if (store::Status status = writeDesignedColors(); !status) report(status);
}

}  // namespace

std::optional<fs::path> setAside(const fs::path& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec) && fs::is_empty(path, ec) && fs::remove(path, ec)) {
    return fs::path();
  }
  for (int n = 1; n <= kMostAsideNames; ++n) {
    fs::path aside = path;
    aside += n == 1 ? ".bad" : ".bad" + std::to_string(n);
    // Never onto a name that exists: the user's bytes there stay too.
    if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      return aside;
    }
    if (errno != EEXIST) return std::nullopt;
  }
  errno = EEXIST;
  return std::nullopt;
}

void loadColorsAtStartup() {
  pc::Display& d = pc::machine().display();
  d.write(kStatusRow, 1, screen::center("OPENING FILE: COLOR", pc::Display::kCols), kStatusAttr);

  store::Status status = COLOR.share();
  if (status) {
    status = COLOR.get(1);
    if (status) d.colorMap().set(COLOR_REC.COLOR_PALT);
  }
  COLOR.close();
  if (status) return;
  if (status.code() == store::kFileNotFound) {
    if (store::Status created = writeDesignedColors(); !created) report(created);
    return;
  }
  // The designed colours stay in force, and the setup starts from them.
  setRecord(defaultColorRecord());
  report(status);
  if (unusable(status)) repair();
}

}  // namespace wb::tools
