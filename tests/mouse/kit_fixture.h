// A Machine on a scripted terminal and a hand-driven clock, with a fresh kit, for driving the
// mouse kit without threads.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "mouse/kit.h"
#include "mouse/mouse_idle.h"
#include "mouse/mouse_kit.h"
#include "runtime/pc/keys.h"
#include "runtime/pc/machine.h"
#include "runtime/pc/new_run.h"
#include "runtime/pc/runtime.h"

namespace wb::mouse::testing {

using Input = std::variant<uint16_t, pc::MouseReport>;

// Hands out one scripted input per wait and moves the clock on a tick; never blocks. A wait with
// nothing left to give ends the program after a while, so a test that waits for ever fails.
class ScriptBackend : public pc::Backend {
 public:
  explicit ScriptBackend(pc::ManualTimeSource& time) : time_(time) {}
  void present(const pc::Display&) override { ++presents; }
  void poll(pc::Machine&) override {}
  void wait(pc::Machine& m, int64_t) override {
    ++waits;
    if (onWait) onWait();
    time_.advanceTicks(1);
    if (script.empty()) {
      if (++idleWaits > 200) throw pc::Terminate{99};
      return;
    }
    const Input in = script.front();
    script.pop_front();
    if (const auto* w = std::get_if<uint16_t>(&in)) {
      m.typeAhead(*w);
    } else {
      m.mouseReport(std::get<pc::MouseReport>(in));
    }
  }
  void bell() override {}
  void suspend() override {}
  void resume() override {}

  std::deque<Input> script;
  std::function<void()> onWait;
  int waits = 0, idleWaits = 0, presents = 0;

 private:
  pc::ManualTimeSource& time_;
};

inline pc::MouseReport press(int row, int col, uint8_t buttons = pc::MouseReport::kLeft) {
  return {pc::MouseReport::Kind::kPress, buttons, row, col, false};
}
inline pc::MouseReport release(int row, int col, uint8_t buttons = 0) {
  return {pc::MouseReport::Kind::kRelease, buttons, row, col, false};
}
inline pc::MouseReport motion(int row, int col, uint8_t buttons = pc::MouseReport::kLeft) {
  return {pc::MouseReport::Kind::kMotion, buttons, row, col, false};
}

class KitTest : public ::testing::Test {
 protected:
  KitTest()
      : time_({40000, 10LL * 3600 * 1'000'000}),
        backend_(time_),
        machine_(backend_, time_),
        runtime_(machine_) {
    pc::startNewRun();
  }
  ~KitTest() override { resetKit(); }

  void start() { MOUSERESET(MOUSESTATE, HOTWORDS, FORMACTION, FORMMSG, MOUSEDISPLAY); }

  void click(int row, int col) {
    machine_.mouseReport(press(row, col));
    machine_.mouseReport(release(row, col));
  }

  // Processes every pending event and collects the key codes that reach the program, in order.
  std::vector<int> settle() {
    std::vector<int> keys;
    for (int guard = 0; guard < 200; ++guard) {
      if (runtime_.keyWaiting()) {
        keys.push_back(runtime_.ask());
        continue;
      }
      if (!kit().hasWork()) break;
      CHECKBUTTON();
    }
    return keys;
  }

  // Runs CHECKBUTTON as the idle loop does until a key is waiting and reads it (0 when the
  // events run out first). Later events stay pending, so MOUSESTATE shows this key's click.
  int nextKey() {
    for (int guard = 0; guard < 200; ++guard) {
      if (runtime_.keyWaiting()) return runtime_.ask();
      if (!kit().hasWork()) return 0;
      CHECKBUTTON();
    }
    return 0;
  }

  // One CHECKBUTTON, then the key it produced (0 when none).
  int stepKey() {
    CHECKBUTTON();
    return runtime_.keyWaiting() ? runtime_.ask() : 0;
  }

  std::string text(int row, int col, int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s += static_cast<char>(machine_.display().cell(row, col + k).ch);
    return s;
  }
  std::string clickWord() const { return std::string(textOf(MOUSESTATE.CLICKWORD)); }

  pc::Display& display() { return machine_.display(); }

  // The areas an application hands the kit, as at program start.
  MouseState MOUSESTATE;
  HotWords HOTWORDS = initialHotWords();
  FormAction FORMACTION;
  FormMsg FORMMSG = blanks<30>();
  MouseDisplay MOUSEDISPLAY = initialMouseDisplay();

  pc::ManualTimeSource time_;
  ScriptBackend backend_;
  pc::Machine machine_;
  pc::Runtime runtime_;
};

// Runs a test in a fresh temporary folder, for the marker files.
class TempFolder {
 public:
  TempFolder() : old_(std::filesystem::current_path()) {
    path_ = std::filesystem::temp_directory_path() /
            ("wb_mouse_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
  }
  ~TempFolder() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  void touch(const std::string& name) const { std::ofstream(path_ / name) << "x"; }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path old_, path_;
};

}  // namespace wb::mouse::testing
