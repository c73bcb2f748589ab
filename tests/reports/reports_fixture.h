// The flight log of a test folder with the report menus behind its word Reports. The report
// writer is found through PATH, which points at a folder of the test's own: stand-in() puts a
// stand-in there that records its arguments and the control file it was given.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "frame/procedures.h"
#include "log/log_fixture.h"
#include "reports/report_menus.h"
#include "runtime/store/temp_folder.h"

namespace wb::reports::testing {

// Screen places of the main browse's word Reports and of the menus it opens.
inline constexpr int kReportsRow = 1, kReportsCol = 41;
inline constexpr int kMenuRow = 2, kMenuCol = 40;  // one row below, one column left of the word
inline constexpr uint8_t kBarAttr = 0x5F;
inline constexpr uint8_t kItemAttr = 0x7E;

struct Place {
  int row, col;
};
// The destination menus' fixed places, by the report menu's items.
inline constexpr Place kDestinationPlaces[] = {{11, 55}, {10, 55}, {11, 51},
                                               {11, 52}, {11, 52}, {12, 52}};

class ReportsTest : public log::testing::LogTest {
 protected:
  ReportsTest() {
    frame::procedures().PRINTRPTS = PRINTRPTS;
    if (const char* p = std::getenv("PATH")) oldPath_ = p;
    setenv("PATH", writerFolder_.path().c_str(), 1);
  }
  ~ReportsTest() override {
    if (oldPath_) {
      setenv("PATH", oldPath_->c_str(), 1);
    } else {
      unsetenv("PATH");
    }
  }

  // A report writer named in lower case, as the build names it: it writes its arguments, one a
  // line, to ARGS.TXT and copies the control file it was given to SEEN.ARF.
  // `ending`: shell lines run last (how the stand-in ends).
  void standIn(const std::string& ending = "") const {
    const std::string program = writerFolder_.file("tablix");
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > ARGS.TXT\nif [ -f SPECS.ARF ]; "
                              "then /bin/cat SPECS.ARF > SEEN.ARF; fi\n"
                           << ending;
    chmod(program.c_str(), 0755);
  }

  // The log of one flight, the splash passed.
  headless::Scenario& openLog() {
    return open({{.date = wb::testing::day(1), .company = "Delta", .miles = 1000}});
  }

  void openReportMenu() { s().click(kReportsRow, kReportsCol + 1); }
  // A click on item n (from 1) of the report menu, or of the destination menu of report item r.
  void chooseReport(int n) { s().click(kMenuRow + n, kMenuCol + 3); }
  void chooseDestination(int r, int n) {
    const Place at = kDestinationPlaces[r - 1];
    s().click(at.row + n, at.col + 3);
  }

  bool reportMenuShown() const {
    return run_->text(kMenuRow + 1, kMenuCol + 1, 25) == " All Companies           ";
  }
  bool destinationMenuShown(int r) const {
    const Place at = kDestinationPlaces[r - 1];
    return run_->text(at.row + 1, at.col + 1, 9) == " Screen  ";
  }
  // The item of a menu whose first item is at the row that the bar is on (0: none).
  int barItem(int firstRow, int col, int items) const {
    for (int k = 0; k < items; ++k) {
      if (run_->attr(firstRow + k, col) == kBarAttr) return k + 1;
    }
    return 0;
  }
  bool promptShown() const { return shows("Enter the air program for report."); }
  bool shows(std::string_view text) const { return run_->dump().find(text) != std::string::npos; }

  std::string file(const std::string& name) const {
    std::ifstream in(std::filesystem::path(folder_.path()) / name, std::ios::binary);
    if (!in) return "(none)";
    return {std::istreambuf_iterator<char>(in), {}};
  }
  bool exists(const std::string& name) const {
    return std::filesystem::exists(std::filesystem::path(folder_.path()) / name);
  }
  void remove(const std::string& name) const {
    std::filesystem::remove(std::filesystem::path(folder_.path()) / name);
  }
  // SPECS.ARF as the stand-in saw it, its lines without CR LF.
  std::vector<std::string> seenLines() const {
    std::vector<std::string> lines;
    const std::string text = file("SEEN.ARF");
    for (size_t at = 0; at < text.size();) {
      const size_t end = text.find("\r\n", at);
      if (end == std::string::npos) break;
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }

  store::testing::TempFolder writerFolder_;
  std::optional<std::string> oldPath_;
};

}  // namespace wb::reports::testing
