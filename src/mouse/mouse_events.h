// The pending mouse events: the terminal's reports turned into the kit's events (left press,
// right press, both buttons, drag, release), at most six waiting between two CHECKBUTTON calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "runtime/pc/machine.h"

namespace wb::mouse {

enum class EventKind : uint8_t { kLeftPress, kRightPress, kBothPress, kDrag, kRelease };

struct MouseEvent {
  EventKind kind = EventKind::kLeftPress;
  int row = 1, col = 1;  // 1-based, always on the screen
  int64_t tick = 0;      // timer tick at which it was taken in
  bool shift = false;
  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

class PendingEvents {
 public:
  static constexpr size_t kCapacity = 6;

  // Takes in one report from the terminal. Reports that make no event (motion without the left
  // button, a release of another button) only update the button state. When six events wait,
  // further ones are dropped; but a drag right after a drag only moves that one, so a flood of
  // motion never crowds out presses and releases.
  void intake(const pc::MouseReport& report, int64_t tick);

  std::optional<MouseEvent> take();
  bool empty() const { return events_.empty(); }
  size_t size() const { return events_.size(); }
  void clear() { events_.clear(); }

 private:
  void add(const MouseEvent& e);
  std::deque<MouseEvent> events_;
  uint8_t buttons_ = 0;
};

}  // namespace wb::mouse
