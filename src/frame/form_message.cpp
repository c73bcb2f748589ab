/*
 * Builds and sets FORMMSG, the update forms' message line, always centred in kFormMessageWidth
 * characters. The action picks the wording: add, change and delete name the edited thing, while
 * any other action keeps the current text. A refused write shows the stop box first and then
 * leaves a "not saved" or "not deleted" line.
 */
#include "frame/form_message.h"

#include "frame/globals.h"
#include "mouse/fixed_text.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/services.h"

namespace wb::frame {

std::string formMessage(mouse::Action action, std::string_view text, std::string_view current) {
  const std::string name(mouse::trimmedRight(text));
  std::string message;
  switch (action) {
    case mouse::Action::kAdd:
      message = name + " will be Added";
      break;
    case mouse::Action::kChange:
      message = name + " will be Changed";
      break;
    case mouse::Action::kDelete:
      message = "Press Enter to Delete " + name;
      break;
    default:
      message = std::string(current);
      break;
  }
  // Centring cuts the text to the width, so a long name loses its end.
  return screen::center(message, kFormMessageWidth);
}

void FORMMESSAGE(std::string_view text) {
  mouse::setText(FORMMSG, formMessage(FORMACTION.ACTION, text, mouse::textOf(FORMMSG)));
}

void reportNotWritten(std::string_view text, std::string_view error) {
  screen::stop(error);
  const std::string name(mouse::trimmedRight(text));
  // Only the delete action says "not deleted"; add, change and every other action say "not saved".
  const bool deleting = FORMACTION.ACTION == mouse::Action::kDelete;
  mouse::setText(FORMMSG, screen::center(name + (deleting ? " was not deleted" : " was not saved"),
                                         kFormMessageWidth));
}

void showRefusal(screen::Screen& screen, std::string_view why) {
  mouse::setText(FORMMSG, screen::center(why, kFormMessageWidth));
  // The shows are redrawn at once so the reason appears before the next accept.
  screen.displayShows();
}

void centerFormMessage() {
  mouse::setText(FORMMSG, screen::center(mouse::textOf(FORMMSG), kFormMessageWidth));
}

}  // namespace wb::frame
