// The report menu PRINTRPTS (opened by the word Reports under the word) and the six destination
// menus that its items open, each at a fixed place: popup menus (frame/popup_menu.h). A choice
// calls the next step and then the menu returns at once, so that after a report, or after a
// cancel further on, the user is back on the screen that opened the report menu.
//
//   | Menu        | Items                                     | Calls                        |
//   |-------------|-------------------------------------------|------------------------------|
//   | PRINTRPTS   | All Companies, Selected Companies,        | ALLCOMPANY, SELECTCOMP2,     |
//   |             | Unposted Miles-All, Unposted Miles-       | UNPOSTED, UNPOSTSEL2,        |
//   |             | Selected, City Report, Year by Year       | CITYREPT, YEARBYYEAR         |
//   | ALLCOMPANY  | Screen, Printer, File                     | the report starters          |
//   | SELECTCOMP2 | Screen, Printer, File                     | the air program prompts      |
//   | UNPOSTED    | Screen, Printer, File                     | the report starters          |
//   | UNPOSTSEL2  | Screen, Printer, File                     | the air program prompts      |
//   | CITYREPT    | Screen, Printer, File                     | the report starters          |
//   | YEARBYYEAR  | Screen, Printer, File                     | the air program prompts      |
#pragma once

namespace wb::reports {

void PRINTRPTS();
void ALLCOMPANY();
void SELECTCOMP2();
void UNPOSTED();
void UNPOSTSEL2();
void CITYREPT();
void YEARBYYEAR();

}  // namespace wb::reports
