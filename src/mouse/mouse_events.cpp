/*
 * Turns the terminal's mouse reports into the kit's events and holds them until they are taken.
 * intake clamps the position to the screen, keeps the held buttons across reports in buttons_, and
 * picks an event kind from the change in buttons. add merges a drag that follows a drag, and a
 * left or right press that becomes a both-press in the same tick, and drops new events once
 * kCapacity wait. take hands them out oldest first.
 */
#include "mouse/mouse_events.h"

#include <algorithm>

#include "runtime/pc/display.h"

namespace wb::mouse {

using pc::MouseReport;

void PendingEvents::intake(const MouseReport& report, int64_t tick) {
  MouseEvent e;
  e.row = std::clamp(report.row, 1, pc::Display::kRows);
  e.col = std::clamp(report.col, 1, pc::Display::kCols);
  e.tick = tick;
  e.shift = report.shift;
  const uint8_t before = buttons_;
  // buttons_ is updated before the switch, so a report that yields no event still changes the
  // state the next report is compared with.
  buttons_ = report.buttons;
  switch (report.kind) {
    case MouseReport::Kind::kPress: {
      // Only buttons newly down count. Example: before holds left and the report has left|right,
      // so pressed is right, both is true and the event is kBothPress. If nothing is new, as with
      // a repeated report, all reported buttons count.
      uint8_t pressed = report.buttons & ~before;
      if (pressed == 0) pressed = report.buttons;
      const bool both =
          (report.buttons & MouseReport::kLeft) && (report.buttons & MouseReport::kRight);
      if (both || (pressed & MouseReport::kMiddle)) {
        e.kind = EventKind::kBothPress;
      } else if (pressed & MouseReport::kLeft) {
        e.kind = EventKind::kLeftPress;
      } else if (pressed & MouseReport::kRight) {
        e.kind = EventKind::kRightPress;
      } else {
        return;
      }
      add(e);
      return;
    }
    case MouseReport::Kind::kRelease:
      // A release counts only when left goes from down to up; a right or middle release makes no
      // event.
      if ((before & MouseReport::kLeft) && !(report.buttons & MouseReport::kLeft)) {
        e.kind = EventKind::kRelease;
        add(e);
      }
      return;
    case MouseReport::Kind::kMotion:
      if (report.buttons & MouseReport::kLeft) {
        e.kind = EventKind::kDrag;
        add(e);
      }
      return;
  }
}

void PendingEvents::add(const MouseEvent& e) {
  if (!events_.empty()) {
    MouseEvent& last = events_.back();
    if (e.kind == EventKind::kDrag && last.kind == EventKind::kDrag) {
      last = e;
      return;
    }
    // Both buttons going down within one tick is one event, as sampling per tick sees it.
    if (e.kind == EventKind::kBothPress && last.tick == e.tick &&
        (last.kind == EventKind::kLeftPress || last.kind == EventKind::kRightPress)) {
      last = e;
      return;
    }
  }
  // The merges above run before this check, so a drag or both-press still replaces the last event
  // when the queue is full.
  if (events_.size() >= kCapacity) return;
  events_.push_back(e);
}

std::optional<MouseEvent> PendingEvents::take() {
  if (events_.empty()) return std::nullopt;
  MouseEvent e = events_.front();
  events_.pop_front();
  return e;
}

}  // namespace wb::mouse
