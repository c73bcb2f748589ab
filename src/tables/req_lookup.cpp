/*
 * Checks a form value against a file. When the value cannot be found, it switches the form to
 * select mode and marks the field, so the caller can let the user pick a record. The ACTION in
 * force before the switch is handed back in savedAction.
 */
#include "tables/req_lookup.h"

#include <string>

#include "frame/accept_step.h"
#include "frame/globals.h"
#include "runtime/screen/picture.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/services.h"

namespace wb::tables {
namespace {

constexpr uint8_t kBlinkingBlackOnGrey = 0xF0;
constexpr char kFullBlock = static_cast<char>(0xDB);

bool blank(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

// Paints a bar of full blocks over the current field of the current screen.
void markCurrentField() {
  screen::Screen* s = screen::currentScreen();
  if (!s) return;
  // With no current field, the next field is marked instead. A number outside the screen's fields
  // draws nothing.
  const int field = s->field() >= 1 ? s->field() : s->nextField();
  if (field < 1 || field > s->fieldCount()) return;
  const screen::Field& f = s->def().fields[static_cast<size_t>(field - 1)];
  int width = f.width;
  // A picture that parses with a positive width overrides the field's own width, so the bar covers
  // the shown value.
  if (auto p = screen::Picture::parse(f.picture); p && p->width > 0) width = p->width;
  screen::setColor(kBlinkingBlackOnGrey);
  s->show(f.row, f.col, std::string(static_cast<size_t>(width), kFullBlock));
  screen::setColor();
}

}  // namespace

int32_t REQLOOKUP(screen::Var lookupField, screen::Var valueField, store::DataFile& file,
                  store::Key key, mouse::Action& savedAction) {
  bool found = false;
  const std::string value = valueField.text();
  // The look-up code forces the pick list even for a value that would be found. A blank value is
  // never looked up and always asks for a pick.
  if (frame::MOUSESTATE.LASTKEY != frame::code::kLookup && !blank(value)) {
    lookupField.setText(value);
    found = file.get(key).ok();
  }
  if (found) return 0;
  // Saved before select overwrites it.
  savedAction = frame::FORMACTION.ACTION;
  frame::FORMACTION.ACTION = mouse::Action::kSelect;
  markCurrentField();
  return 1;
}

}  // namespace wb::tables
