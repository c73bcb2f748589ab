// A Machine and its Runtime on a scripted backend: keys are typed ahead, every look at the input is
// one tick later (so that each beep is heard), and a wait with nothing more to come ends the test's
// program with Terminate instead of hanging.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "runtime/pc/keys.h"
#include "runtime/pc/machine.h"
#include "runtime/pc/runtime.h"

namespace wb::screen::testing {

class ScriptedBackend : public pc::Backend {
 public:
  explicit ScriptedBackend(pc::ManualTimeSource& time) : time_(time) {}
  void present(const pc::Display&) override {}
  void poll(pc::Machine&) override { time_.advanceTicks(1); }
  void wait(pc::Machine& machine, int64_t) override {
    atWait = machine.display().cells();
    throw pc::Terminate{99};
  }
  void bell() override {}
  void suspend() override {}
  void resume() override {}

 private:
  pc::ManualTimeSource& time_;

 public:
  // The display as it was when the program last waited for input with none to come.
  std::array<pc::Cell, pc::Display::kRows * pc::Display::kCols> atWait{};
};

struct Rig {
  pc::ManualTimeSource time{{40000, 0}};
  ScriptedBackend backend{time};
  pc::Machine machine{backend, time};
  pc::Runtime runtime{machine};

  // Keys by name ("Enter", "F1", "Ctrl-Q") or, for names of more than one character that are
  // not keys, the characters typed one by one.
  void keys(std::initializer_list<std::string_view> names) {
    for (auto name : names) {
      if (auto w = pc::wordByName(name)) {
        machine.typeAhead(*w);
      } else {
        for (char c : name) machine.typeAhead(pc::wordForChar(static_cast<uint8_t>(c)));
      }
    }
  }
  uint32_t biosPointers() const {
    auto& b = const_cast<pc::Machine&>(machine).bios();
    return static_cast<uint32_t>(b.peek(0x41A) | b.peek(0x41B) << 8 | b.peek(0x41C) << 16 |
                                 b.peek(0x41D) << 24);
  }
  std::string rowText(int row, int col = 1, int width = 80) {
    std::string s;
    for (int k = 0; k < width; ++k) s += static_cast<char>(machine.display().cell(row, col + k).ch);
    return s;
  }
  // Whether the display showed the text when the program last waited in vain.
  bool shownAtWait(std::string_view text) const {
    for (int r = 0; r < 25; ++r) {
      std::string row;
      for (int k = 0; k < 80; ++k)
        row += static_cast<char>(backend.atWait[static_cast<size_t>(r * 80 + k)].ch);
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  }
  bool screenShows(std::string_view text) {
    for (int r = 1; r <= 25; ++r) {
      if (rowText(r).find(text) != std::string::npos) return true;
    }
    return false;
  }
};

}  // namespace wb::screen::testing
