// The flight log run through the scenario driver on a log written for the test: the frame's
// start-up without the other data files, FLIGHTS opened in the test's folder, MTMAIN, and the
// splash answered with Enter.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/frame_fixture.h"
#include "log/flight_log.h"
#include "log/posting.h"
#include "store/flights.h"
#include "tables/flights_fixture.h"
#include "tables/tag_table.h"

namespace wb::log::testing {

using wb::testing::Flight;
using wb::testing::FlightsFolder;

inline constexpr int kFirstRow = 4, kLastRow = 24;
inline constexpr int kTagCol = 75;
inline constexpr uint8_t kBarAttr = 0x70;
inline constexpr int kScrollCol = 79;

class LogTest : public ::testing::Test {
 protected:
  LogTest() { reset(); }
  ~LogTest() override {
    run_.reset();
    decl::FLIGHTS.close();
    reset();
  }

  static void reset() { pc::startNewRun(); }

  // Starts the log on these flights and passes the splash.
  headless::Scenario& open(const std::vector<Flight>& flights) {
    folder_.write(flights);
    run_ = std::make_unique<headless::Scenario>(
        [this] {
          frame::testing::frameOnly();
          decl::FLIGHTS.open();
          MTMAIN();
          ended_ = true;
        },
        headless::Scenario::Options{.folder = folder_.path()});
    run_->start();
    run_->key("Enter");
    return *run_;
  }

  headless::Scenario& s() { return *run_; }

  // The company shown on a table row (screen row 4 is table row 1).
  std::string companyOn(int tableRow) const {
    std::string c = run_->text(kFirstRow + tableRow - 1, 13, 15);
    while (!c.empty() && c.back() == ' ') c.pop_back();
    return c;
  }
  // The table row the bar is on (0: none).
  int barRow() const {
    for (int r = kFirstRow; r <= kLastRow; ++r)
      if (run_->attr(r, 10) == kBarAttr) return r - kFirstRow + 1;
    return 0;
  }
  bool taggedOn(int tableRow) const {
    return static_cast<uint8_t>(run_->text(kFirstRow + tableRow - 1, kTagCol, 1)[0]) == 0xFB;
  }
  int taggedRowsShown() const {
    int n = 0;
    for (int r = 1; r <= 21; ++r) n += taggedOn(r) ? 1 : 0;
    return n;
  }
  // The record as the file holds it now (read while the program waits).
  decl::FlightsRecord record(uint32_t number) {
    decl::FLIGHTS.get(number);
    return decl::FLI;
  }

  FlightsFolder folder_;
  std::unique_ptr<headless::Scenario> run_;
  bool ended_ = false;
};

}  // namespace wb::log::testing
