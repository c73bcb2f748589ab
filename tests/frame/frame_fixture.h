// A new run of the program for each test (every layer's state as at program start), and a
// scenario to run procedures in.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "frame/globals.h"
#include "frame/open_files.h"
#include "frame/procedures.h"
#include "frame/startup.h"
#include "mouse/aka_glyphs.h"
#include "mouse/kit.h"
#include "mouse/mouse_idle.h"
#include "mouse/mouse_kit.h"
#include "runtime/headless/scenario.h"
#include "runtime/pc/keys.h"
#include "runtime/pc/machine.h"
#include "runtime/pc/new_run.h"
#include "runtime/pc/runtime.h"
#include "runtime/screen/help.h"
#include "runtime/screen/services.h"

namespace wb::frame::testing {

// The start-up a screen procedure needs without the data files.
inline void frameOnly() {
  startUp(StartUp::kFrameOnly);
}

class FrameTest : public ::testing::Test {
 protected:
  FrameTest() { pc::startNewRun(); }
  ~FrameTest() override {
    run_.reset();
    afterRun();
    pc::startNewRun();
  }

  // A scenario running the procedure after the frame's start-up (no data files).
  headless::Scenario& withFrame(std::function<void()> procedure) {
    return scenario([procedure = std::move(procedure)] {
      frameOnly();
      procedure();
    });
  }
  headless::Scenario& scenario(std::function<void()> program) {
    run_ = std::make_unique<headless::Scenario>(std::move(program));
    return *run_;
  }
  headless::Scenario& run() { return *run_; }

  // Whether the display shows the text anywhere.
  bool shows(std::string_view text) const { return run_->dump().find(text) != std::string::npos; }

  // Called once the scenario is gone (the store's tests close their files here).
  virtual void afterRun() {}

  std::unique_ptr<headless::Scenario> run_;
};

}  // namespace wb::frame::testing
