// The air program prompts of the reports that take a program (Year by Year: a blank code means
// every program): a small form that offers
// SELECTEDPROGRAM again (blanks the first time), takes the code in capitals and, once the entry
// is completed (Enter, or Ok), runs the report while the prompt is still shown. Esc or Cancel
// leave without a report; F9, Ctrl-C and F8 open the calculator and the calendar.
//
//   | Prompt      | Runs         |   | Prompt     | Runs        |
//   |-------------|--------------|---|------------|-------------|
//   | SELECTCOMPS | SELECTCOMP2S |   | UNPOSTSELS | UNPOSTSEL2S |
//   | SELECTCOMPP | SELECTCOMP2P |   | UNPOSTSELP | UNPOSTSEL2P |
//   | SELECTCOMPF | SELECTCOMP2F |   | UNPOSTSELF | UNPOSTSEL2F |
//   | YEARBYYEARS | YEARBYYEAR2S |   | YEARBYYEARP | YEARBYYEAR2P |
//   | YEARBYYEARF | YEARBYYEAR2F |   |            |             |
#pragma once

#include "mouse/click_group.h"
#include "runtime/screen/screen_def.h"

namespace wb::reports {

void SELECTCOMPS();
void SELECTCOMPP();
void SELECTCOMPF();
void UNPOSTSELS();
void UNPOSTSELP();
void UNPOSTSELF();
void YEARBYYEARS();
void YEARBYYEARP();
void YEARBYYEARF();

// The prompt's window and click group.
const screen::ScreenDef& programPromptScreen();
mouse::ClickGroup programPromptGroup();

}  // namespace wb::reports
