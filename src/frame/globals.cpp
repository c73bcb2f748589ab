#include "frame/globals.h"

#include "frame/tool_menu.h"

namespace wb::frame {

uint8_t COLORSTARTUP = 0;
uint8_t CREATEOK = 0;
int16_t LASTCHOICE = 0;
std::array<char, 16> WORKMODE = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                 ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
int16_t MENUJUMP = 0;

void resetFrameGlobals() {
  COLORSTARTUP = 0;
  CREATEOK = 0;
  LASTCHOICE = 0;
  WORKMODE.fill(' ');
  MENUJUMP = 0;
  detail::forgetToolMenuItem();
}

}  // namespace wb::frame
