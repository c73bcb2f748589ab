// The report on the screen: a full-screen viewer over the report's lines. The title, the column
// headings and the key line stay; the lines between scroll. Keys: Up, Down, PgUp, PgDn,
// Home/Ctrl-Home/Ctrl-PgUp (first line), End/Ctrl-End/Ctrl-PgDn (last), Ctrl-Up and Ctrl-Down
// (three lines), F1 a short help, Esc leaves. Mouse: the scroll bar in column 80 (arrows, the
// bar above or below its box, dragging the box), the words of the key line, and the wheel, whose
// notches arrive as the words kWheelUp and kWheelDown.
//
// The model takes keyboard words and mouse reports and draws into display memory, so that it
// runs the same on the real terminal and in tests.
#pragma once

#include <cstdint>

#include "runtime/pc/display.h"
#include "runtime/pc/keys.h"
#include "runtime/pc/machine.h"
#include "tablix/line_sink.h"
#include "tablix/report_text.h"

namespace wb::tablix {

class Viewer {
 public:
  static constexpr int kFirstBodyRow = 4;
  static constexpr int kLastBodyRow = 24;
  static constexpr int kBodyRows = kLastBodyRow - kFirstBodyRow + 1;
  static constexpr int kKeyRow = 25;
  static constexpr int kBarCol = 80;
  static constexpr uint16_t kWheelUp = pc::word::kCtrlUp, kWheelDown = pc::word::kCtrlDown;
  static constexpr int kWheelLines = 3;

  Viewer(const ReportHeading& heading, const TextLines& lines);

  enum class Outcome { kStay, kLeave };
  Outcome key(uint16_t keyboardWord);
  Outcome mouse(const pc::MouseReport& report);
  void draw(pc::Display& display) const;

  size_t top() const { return top_; }
  bool helpShown() const { return help_; }

 private:
  size_t lastTop() const;
  void moveTo(long long top);
  int thumbRow() const;
  void dragTo(int row);

  const ReportHeading& heading_;
  const TextLines& lines_;
  size_t top_ = 0;
  bool help_ = false;
  bool dragging_ = false;
};

}  // namespace wb::tablix
