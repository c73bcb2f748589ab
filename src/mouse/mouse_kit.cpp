/*
 * Exposes the kit's operations as free procedures that the application calls. Almost each one only
 * forwards to the kit() object, which holds all state between calls. EXISTFILE instead turns
 * fileExists into 1 or 0. EACHSECOND, EACHMINUTE and MTEXIT do nothing. MOUSEIDLE calls the first
 * two once a second and per minute, and MOUSEEXIT calls MTEXIT before AKAMOUSE_OFF.
 */
#include "mouse/mouse_kit.h"

#include "mouse/exist_file.h"
#include "mouse/kit.h"

namespace wb::mouse {

void MOUSERESET(MouseState& state, HotWords& words, FormAction& action, FormMsg& message,
                MouseDisplay& display) {
  kit().reset(state, words, action, message, display);
}
void MOUSEEXIT2() {
  kit().exit();
}
void MOUSESHOW() {
  kit().show();
}
void MOUSEHIDE() {
  kit().hide();
}
void CHECKBUTTON() {
  kit().checkButton();
}
void SETCLMGROUP(ClickGroup group, int row, int col) {
  kit().setGroup(group, row, col);
}
void SHADOW(int row, int col, int rows, int cols, int style, ClickGroup group) {
  kit().shadow(row, col, rows, cols, style, group);
}
void BULLET(int row, int col) {
  kit().bullet(row, col);
}
void REBULLET() {
  kit().rebullet();
}
void SCROLLBAR(ScrollBarDef& bar) {
  kit().scrollBar(bar);
}
// This must run before the ScrollBarDef it names is destroyed, since the kit writes the thumb row
// through the address SCROLLBAR gave it.
void forgetScrollBar(const ScrollBarDef& bar) {
  kit().forgetScrollBar(bar);
}
void RESET_HOT() {
  kit().resetHot();
}
void CLICK_HOT(std::string_view list) {
  kit().clickHot(list);
}
void CHIRP() {
  kit().chirp();
}
void KEYSTUFF(uint16_t keyboardWord) {
  kit().keyStuff(keyboardWord);
}
void KEYSTUFF2(std::string_view name) {
  kit().keyStuff2(name);
}
void PANMENU(int keyCode) {
  kit().panMenu(keyCode);
}
void GHOSTLAST() {
  kit().ghostLast();
}
void CLEARDOUBLE() {
  kit().clearDouble();
}
// The result is an int of 1 or 0 rather than a bool, so the application can test it like its other
// numeric results.
int EXISTFILE(std::string_view name) {
  return fileExists(name) ? 1 : 0;
}
// Returns whatever the kit reports; per the header, it comes on only when the terminal renders
// Unicode.
int AKAMOUSE_ON(const AkaGlyphs& glyphs) {
  return kit().akaOn(glyphs);
}
void AKAMOUSE_OFF() {
  kit().akaOff();
}
void EACHSECOND() {}
void EACHMINUTE() {}
void MTEXIT() {}

void altPressed() {
  kit().altPressed();
}
void altReleased() {
  kit().altReleased();
}
void altTapped() {
  kit().altTapped();
}
void setTerminalRendersUnicode(bool on) {
  kit().setTerminalRendersUnicode(on);
}

}  // namespace wb::mouse
