// The kit's own state between calls, and its keyboard hook. The application reaches it through
// the operations of mouse_kit.h; tests inspect it through kit().
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "mouse/aka_glyphs.h"
#include "mouse/click_group.h"
#include "mouse/display_set.h"
#include "mouse/form_globals.h"
#include "mouse/hot_words.h"
#include "mouse/mouse_events.h"
#include "mouse/mouse_state.h"
#include "mouse/scroll_bar.h"
#include "runtime/pc/runtime.h"

namespace wb::mouse {

class Kit : public pc::KeyboardHook {
 public:
  static constexpr size_t kQueueCapacity = 64;
  static constexpr int64_t kDoubleClickTicks = 15;
  static constexpr int64_t kAltTapTicks = 3;

  Kit();
  ~Kit() override;

  // The operations (see mouse_kit.h).
  void reset(MouseState& state, HotWords& words, FormAction& action, FormMsg& message,
             MouseDisplay& display);
  // Takes the display set again from the areas handed over.
  void reloadDisplaySet() { set_ = (*displays_)[kColourSet]; }
  void exit();
  void show() { pointerShown_ = true; }
  void hide() { pointerShown_ = false; }
  void checkButton();
  void setGroup(ClickGroup group, int row, int col);
  void shadow(int row, int col, int rows, int cols, int styleBits, ClickGroup group);
  void bullet(int row, int col);
  void rebullet();
  void scrollBar(ScrollBarDef& bar);
  void forgetScrollBar(const ScrollBarDef& bar);
  void resetHot();
  void clickHot(std::string_view list);
  void chirp();
  bool keyStuff(uint16_t keyboardWord);
  void keyStuff2(std::string_view name);
  void panMenu(int keyCode) { panKey_ = keyCode; }
  void ghostLast();
  void clearDouble() { lastPress_.reset(); }
  int akaOn(const AkaGlyphs& glyphs);
  void akaOff();

  // The terminal's side.
  void altPressed();
  void altReleased();
  void altTapped() { altTap_ = true; }
  void setTerminalRendersUnicode(bool on) { unicode_ = on; }

  // KeyboardHook.
  void refill(pc::BiosKeyboard& bios) override;
  std::optional<uint16_t> rename(uint16_t keyboardWord) override;

  // Takes the terminal's mouse reports in as pending events (the timer hook's sampling).
  void sample();
  // Is there work for CHECKBUTTON (events, a menu to run, reports not yet taken in)?
  bool hasWork() const;

  // For inspection.
  bool active() const { return hooked_; }
  // The MOUSESTATE handed to MOUSERESET (the kit's own until then).
  const MouseState& state() const { return *state_; }
  bool pointerShown() const { return pointerShown_; }
  bool dragging() const { return dragging_; }
  bool hasScrollBar() const { return bar_ != nullptr; }
  size_t pendingEvents() const { return events_.size(); }
  size_t queuedKeys() const { return queue_.size(); }
  const DisplaySet& displaySet() const { return set_; }
  int originRow() const { return originRow_; }
  int originCol() const { return originCol_; }
  ClickGroup currentGroup() const { return current_.records; }

 private:
  struct Group {
    std::vector<ClickRecord> records;
    const void* id = nullptr;
    int row = 1, col = 1;
  };
  struct Press {
    int row, col;
    int64_t tick;
    bool doubleClickArea;
  };

  MouseState& ms() { return *state_; }
  const ClickRecord* hitTest(int row, int col) const;
  void queueResult(uint16_t keyboardWord);
  void handlePress(const MouseEvent& e, bool doubleClick);
  void handleMissedPress(const MouseEvent& e);
  void moveThumb(int row);
  // A button hit by a click or chosen from the menu: pressed look, label, BUTTONROW/BUTTONCOL.
  void pressButton(const ClickRecord& rec);
  void animatePress(const ClickRecord& rec);
  // The key of the label in CLICKWORD: its hot word's keyboard word, else key code 12.
  void queueButtonWord();

  // The keyboard button menu over the current group's buttons (indices into its records).
  std::vector<size_t> menuButtons() const;
  void runButtonMenu();
  std::optional<size_t> menuInteractive(const std::vector<size_t>& buttons, size_t pos);
  // The next key for the menu, raw from the keyboard buffer; nothing when a mouse event came.
  std::optional<uint16_t> menuKey();

  // The areas the kit works on before MOUSERESET hands it the application's.
  struct OwnAreas {
    MouseState state;
    HotWords words = initialHotWords();
    FormAction action;
    FormMsg message = blanks<30>();
    MouseDisplay display = initialMouseDisplay();
  };
  OwnAreas own_;
  MouseState* state_ = &own_.state;
  HotWords* words_ = &own_.words;
  FormAction* action_ = &own_.action;
  FormMsg* message_ = &own_.message;
  MouseDisplay* displays_ = &own_.display;
  DisplaySet set_;
  bool started_ = false;
  bool hooked_ = false;
  bool pointerShown_ = false;

  Group current_;
  std::optional<Group> ghostMemory_;
  int originRow_ = 1, originCol_ = 1;
  int previousOriginRow_ = 1, previousOriginCol_ = 1;
  ClickRecord okBox_ = {};
  int bulletRow_ = 1, bulletCol_ = 1;
  bool bulletOriginSet_ = false;

  // The current scroll bar; its owner takes it back (forgetScrollBar) before it goes.
  ScrollBarDef* bar_ = nullptr;
  bool dragging_ = false;

  PendingEvents events_;
  std::deque<uint16_t> queue_;
  std::optional<Press> lastPress_;
  std::map<const void*, size_t> lastMenuButton_;
  int hotCounter_ = 0;

  std::optional<int> panKey_;
  bool altTap_ = false;
  std::optional<int64_t> altDownTick_;
  bool unicode_ = false;
  bool akaOn_ = false;
};

// The areas a program defines for the kit (MOUSESTATE, HOTWORDS, FORMACTION, FORMMSG,
// MOUSEDISPLAY). A program hands them over once, as it is loaded; every kit then works on them
// from the start, as MOUSERESET later confirms. Without them a kit works on areas of its own.
struct Areas {
  MouseState* state;
  HotWords* words;
  FormAction* action;
  FormMsg* message;
  MouseDisplay* display;
};
// Answers true (for a static initialiser).
bool handAreas(const Areas& areas);

// The one kit of the program.
Kit& kit();
// Starts over with a fresh kit (a new run, which does it for every test; a test that starts the
// kit afresh within a run).
void resetKit();

}  // namespace wb::mouse
