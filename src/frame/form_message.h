#include "frame/globals.h"
// FORMMESSAGE: the message line of the update forms.
#pragma once

#include <string>
#include <string_view>

namespace wb::screen {
class Screen;
}

namespace wb::frame {

inline constexpr int kFormMessageWidth = 30;

// What FORMMSG becomes for an action and the name of the thing edited: "<text> will be Added"
// (1), "<text> will be Changed" (2), "Press Enter to Delete <text>" (3), the current message for
// any other action; centred in 30 characters (an odd remainder puts the extra blank in front)
// and cut to 30.
std::string formMessage(mouse::Action action, std::string_view text, std::string_view current);

// Sets FORMMSG from ACTION and the text.
void FORMMESSAGE(std::string_view text);
// A write the store refused: the stop box shows why (Esc there ends the program), then FORMMSG
// says that the text (the thing edited) was not saved, or not deleted (ACTION 3). The form stays
// open with what was typed.
void reportNotWritten(std::string_view text, std::string_view error);
// The refusal notice of the runtime's fields: the reason on the form's message line, shown at
// once.
void showRefusal(screen::Screen& screen, std::string_view why);
// Centres FORMMSG again in its 30 characters (the forms do it before every accept, so that an
// error text put there is centred too).
void centerFormMessage();

}  // namespace wb::frame
