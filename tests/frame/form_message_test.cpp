// FORMMESSAGE: the forms' message line, centred in 30 characters.
#include "frame/form_message.h"

#include <gtest/gtest.h>

#include "frame/globals.h"
#include "frame_fixture.h"

namespace wb::frame {
namespace {

// Actions 1, 2 and 3 add their own wording to the text, whose trailing blanks are dropped (the
// first two cases match). Other actions centre the current text, trimmed. Spare room is split with
// the extra blank on the right: "CREATES DUPLICATE KEY" has 21 characters, so the 9 spare go 4
// left and 5 right. A result over 30 characters is cut: 17 + 14 = 31 loses its final "d".
TEST(FormMessage, IsCentredInThirtyCharactersAndCut) {
  struct Case {
    int action;
    const char* text;
    const char* current;
    const char* expected;
  };
  const Case cases[] = {
      {1, "Record", "", "     Record will be Added     "},
      {1, "Record   ", "", "     Record will be Added     "},
      {2, "Flight", "", "    Flight will be Changed    "},
      {3, "Flight", "", " Press Enter to Delete Flight "},
      {1, "Seventeen chars!!", "", "Seventeen chars!! will be Adde"},
      {1, "", "", "         will be Added        "},
      {0, "Flight", "CREATES DUPLICATE KEY", "     CREATES DUPLICATE KEY    "},
      {4, "Flight", "  odd  ", "              odd             "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.action));
    const std::string m = formMessage(static_cast<mouse::Action>(c.action), c.text, c.current);
    EXPECT_EQ(m.size(), 30u);
    EXPECT_EQ(m, c.expected);
  }
}

// startNewRun before and after keeps FORMACTION and FORMMSG from leaking between tests.
// centerFormMessage re-centres whatever FORMMSG already holds.
TEST(FormMessage, SetsFormMsgFromAction) {
  pc::startNewRun();
  FORMACTION.ACTION = mouse::Action::kAdd;
  FORMMESSAGE("Record");
  EXPECT_EQ(std::string(FORMMSG.data(), 30), "     Record will be Added     ");
  mouse::setText(FORMMSG, "CREATES DUPLICATE KEY");
  centerFormMessage();
  EXPECT_EQ(std::string(FORMMSG.data(), 30), "     CREATES DUPLICATE KEY    ");
  pc::startNewRun();
}

}  // namespace
}  // namespace wb::frame
