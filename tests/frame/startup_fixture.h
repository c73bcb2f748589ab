// Runs WINGBOOK in a scenario folder, with the splash as the main browse and the colour
// start-up of the tools, and closes the data files afterwards (they stay open to the end of a
// run, and the next test's run opens them again).
#pragma once

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/splash.h"
#include "frame_fixture.h"
#include "runtime/store/data_file.h"
#include "store/airlines.h"
#include "store/cities.h"
#include "store/color.h"
#include "store/defaults.h"
#include "store/flights.h"
#include "tools/color_setup.h"

namespace wb::frame::testing {

inline void closeDataFiles() {
  decl::CITIES.close();
  decl::FLIGHTS.close();
  decl::AIRLINES.close();
  decl::DEFAULTS.close();
  decl::COLOR.close();
}

class StartupTest : public FrameTest {
 protected:
  StartupTest() {
    closeDataFiles();
    procedures().SET_COLOR = tools::SET_COLOR;
    procedures().MTMAIN = OPENSCR;
    // What row 25 showed each time one of OPEN1FILE's windows came up.
    setOpenWindowProbe([this] { windows.push_back(bottomRow()); });
  }
  void afterRun() override { closeDataFiles(); }

  // A scenario running WINGBOOK in a folder (a new one, or the given one).
  headless::Scenario& wingbook(std::filesystem::path folder = {}) {
    run_.reset();
    closeDataFiles();
    headless::Scenario::Options options;
    options.folder = std::move(folder);
    run_ = std::make_unique<headless::Scenario>(WINGBOOK, options);
    return *run_;
  }
  void supplyDefaults() {
    ASSERT_TRUE(store::writeEmptyFile(decl::DEFAULTS_DECL, run().folder().string()).ok());
  }
  // Writes COLOR.DAT holding one map into the scenario's folder (or the given one) before the
  // run.
  void storeColorMap(const std::array<uint8_t, 32>& map, const std::filesystem::path& folder = {}) {
    decl::COLOR.setFolder(folder.empty() ? run().folder().string() : folder.string());
    ASSERT_TRUE(decl::COLOR.create().ok());
    std::copy(map.begin(), map.end(), decl::COLOR_REC.COLOR_PALT);
    ASSERT_TRUE(decl::COLOR.add().ok());
    decl::COLOR.close();
    decl::COLOR.setFolder("");
  }
  bool exists(const std::string& name) const {
    return std::filesystem::exists(run_->folder() / name);
  }
  bool splashShown() const {
    return !run_->finished() && run_->text(17, 28, 23) == "Press Enter or Click Ok";
  }
  static std::string bottomRow() {
    std::string s;
    for (int c = 1; c <= 80; ++c) s += static_cast<char>(pc::machine().display().cell(25, c).ch);
    return s;
  }
  // The text of the windows, without surrounding blanks.
  std::vector<std::string> windowTexts() const {
    std::vector<std::string> out;
    for (std::string w : windows) {
      while (!w.empty() && w.back() == ' ') w.pop_back();
      w.erase(0, w.find_first_not_of(' '));
      out.push_back(w);
    }
    return out;
  }

  std::vector<std::string> windows;
};

}  // namespace wb::frame::testing
