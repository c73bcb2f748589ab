/*
 * Tests InputDecoder, which turns terminal bytes into InputEvents: keyboard and keypad words,
 * rejected characters, mouse reports, wheel notches, modifier and lock changes, Alt taps and
 * terminal answers. Two parameter tables drive most cases, one of bytes and the keyboard words
 * they must give and one of bytes and mouse reports. The other tests cover the escape delay,
 * bracketed paste, modifiers carried with events and input split across reads. An InputDecoder fed
 * piece by piece holds a partial sequence between feed calls until it completes or timeout is
 * called, and feeding everything then calling timeout gives the same events as decodeAll.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/pc/keys.h"
#include "runtime/term/input_decoder.h"

namespace wb::term {
namespace {

using Kind = InputEvent::Kind;
using pc::functionKeyWord;
using pc::Mod;

// A bell in a list of words: the decoder rejected a character.
constexpr uint16_t kBell = 0xFFFF;

// The keyboard words (and bells) that the bytes produce, the escape delay passing at the end.
std::vector<uint16_t> words(std::string_view bytes) {
  std::vector<uint16_t> out;
  // Only key, keypad and reject events are collected; mouse, wheel, modifier and answer events are
  // skipped, so a row expecting {} checks that nothing typeable came through.
  for (const auto& e : decodeAll(bytes)) {
    // For a keypad event this is its NumLock-on word.
    if (e.kind == Kind::kKey || e.kind == Kind::kKeypad) out.push_back(e.word);
    // A rejected character becomes kBell in place, so a row can show where the bell rang: byte FF
    // then 'a' gives {kBell, 0x1E61}.
    if (e.kind == Kind::kReject) out.push_back(kBell);
  }
  return out;
}

// One row of the key table: a label printed on failure, the bytes a terminal sends, and the words
// (with kBell for a reject) they must decode to, in order.
struct KeyCase {
  const char* what;
  std::string bytes;
  std::vector<uint16_t> expected;
};

// Parameterized over kKeys, so each row runs and fails as a test of its own.
class KeyTable : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, DecodesToPcWords) {
  const auto& c = GetParam();
  EXPECT_EQ(words(c.bytes), c.expected) << c.what;
}

// Each word holds the scan code in its high byte and the character in its low byte: "a" gives
// 0x1E61, scan code 0x1E with 0x61; keys with no character have a zero low byte, as 0x4800 for
// \x1b[A. Characters outside ASCII take their code page 437 value with a zero scan code, as é
// giving 0x0082. The same key often arrives in several forms (CSI, SS3, rxvt, Linux console,
// kitty, modifyOtherKeys), and each form must give the same word.
const KeyCase kKeys[] = {
    // Characters, with the scan code of their key on a US keyboard.
    {"a", "a", {0x1E61}},
    {"A", "A", {0x1E41}},
    {"digits", "10", {0x0231, 0x0B30}},
    {"symbols", "/.-+* ", {0x352F, 0x342E, 0x0C2D, 0x0D2B, 0x092A, 0x3920}},
    {"e acute", "\xC3\xA9", {0x0082}},
    {"pound and n tilde", "\xC2\xA3\xC3\xB1", {0x009C, 0x00A4}},
    {"shade block", "\xE2\x96\x91", {0x00B0}},
    // Keys without a character.
    {"Enter", "\r", {pc::word::kEnter}},
    {"Esc alone", "\x1b", {pc::word::kEsc}},
    {"Backspace DEL", "\x7f", {pc::word::kBackspace}},
    {"Backspace ^H", "\b", {pc::word::kBackspace}},
    {"Tab", "\t", {pc::word::kTab}},
    {"Shift-Tab", "\x1b[Z", {pc::word::kShiftTab}},
    {"Ins", "\x1b[2~", {0x5200}},
    {"Del", "\x1b[3~", {0x5300}},
    {"Home forms", "\x1b[H\x1bOH\x1b[1~\x1b[7~", {0x4700, 0x4700, 0x4700, 0x4700}},
    {"End forms", "\x1b[F\x1bOF\x1b[4~\x1b[8~", {0x4F00, 0x4F00, 0x4F00, 0x4F00}},
    {"PgUp PgDn", "\x1b[5~\x1b[6~", {0x4900, 0x5100}},
    {"arrows CSI", "\x1b[A\x1b[B\x1b[C\x1b[D", {0x4800, 0x5000, 0x4D00, 0x4B00}},
    {"arrows SS3", "\x1bOA\x1bOB\x1bOC\x1bOD", {0x4800, 0x5000, 0x4D00, 0x4B00}},
    // Ctrl with the movement keys.
    {"Ctrl-PgUp", "\x1b[5;5~", {0x8400}},
    {"Ctrl-PgDn", "\x1b[6;5~", {0x7600}},
    {"Ctrl-Left", "\x1b[1;5D", {0x7300}},
    {"Ctrl-Right", "\x1b[1;5C", {0x7400}},
    {"Ctrl-Home", "\x1b[1;5H", {0x7700}},
    {"Ctrl-End", "\x1b[1;5F", {0x7500}},
    {"Shift-Left is Left", "\x1b[1;2D", {0x4B00}},
    {"rxvt Ctrl-PgUp", "\x1b[5^", {0x8400}},
    {"rxvt Ctrl-Left", "\x1bOd", {0x7300}},
    {"Ctrl-Up Ctrl-Down", "\x1b[1;5A\x1b[1;5B\x1bOa", {0x8D00, 0x9100, 0x8D00}},
    {"Ctrl-Ins Ctrl-Del", "\x1b[2;5~\x1b[3;5~", {0x9200, 0x9300}},
    // Function keys, both forms, with modifiers.
    {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {0x3B00, 0x3C00, 0x3D00, 0x3E00}},
    {"F5-F12",
     "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
     {0x3F00, 0x4000, 0x4100, 0x4200, 0x4300, 0x4400, 0x8500, 0x8600}},
    {"Shift-F1", "\x1b[1;2P", {0x5400}},
    {"Ctrl-F1", "\x1b[1;5P", {0x5E00}},
    {"Alt-F1", "\x1b[1;3P", {0x6800}},
    {"Ctrl-F4", "\x1b[1;5S", {0x6100}},
    {"Shift-F5", "\x1b[15;2~", {functionKeyWord(5, Mod::kShift)}},
    {"Ctrl-F9", "\x1b[20;5~", {functionKeyWord(9, Mod::kCtrl)}},
    {"Alt-F10", "\x1b[21;3~", {functionKeyWord(10, Mod::kAlt)}},
    {"Shift-F12", "\x1b[24;2~", {functionKeyWord(12, Mod::kShift)}},
    {"Ctrl-F11", "\x1b[23;5~", {functionKeyWord(11, Mod::kCtrl)}},
    {"Alt-F12", "\x1b[24;3~", {functionKeyWord(12, Mod::kAlt)}},
    {"Ctrl-Shift-F1 is Ctrl-F1", "\x1b[1;6P", {0x5E00}},
    {"Ctrl-Alt-F1 is Alt-F1", "\x1b[1;7P", {0x6800}},
    {"old xterm Shift-F1", "\x1bO2P", {0x5400}},
    {"Linux console F1 F5", "\x1b[[A\x1b[[E", {0x3B00, 0x3F00}},
    {"Linux console Shift-F1", "\x1b[25~", {0x5400}},
    {"Linux console Shift-F3 Shift-F8", "\x1b[28~\x1b[34~", {0x5600, 0x5B00}},
    {"rxvt F1 F3", "\x1b[11~\x1b[13~", {0x3B00, 0x3D00}},
    {"rxvt Ctrl-F2", "\x1b[12^", {functionKeyWord(2, Mod::kCtrl)}},
    {"rxvt Shift-F12", "\x1b[24$", {functionKeyWord(12, Mod::kShift)}},
    {"kitty F3", "\x1b[13;5~", {functionKeyWord(3, Mod::kCtrl)}},
    // Ctrl-letters carry their letter's scan code.
    {"Ctrl-T", "\x14", {0x1414}},
    {"Ctrl-A Ctrl-U Ctrl-C", "\x01\x15\x03", {0x1E01, 0x1615, 0x2E03}},
    {"Ctrl-Q Ctrl-Z Ctrl-L", "\x11\x1a\x0c", {0x1011, 0x2C1A, 0x260C}},
    {"Ctrl-I by modifyOtherKeys", "\x1b[27;5;105~", {0x1709}},
    {"Ctrl-M by modifyOtherKeys", "\x1b[27;5;109~", {0x320D}},
    {"Ctrl-H by kitty", "\x1b[104;5u", {0x2308}},
    {"Ctrl-T by kitty", "\x1b[116;5u", {0x1414}},
    // Alt-letters.
    {"Alt-x by Esc", "\x1bx", {0x2D00}},
    {"Alt-X by Esc", "\x1bX", {0x2D00}},
    {"Alt-N by Esc", "\x1bn", {0x3100}},
    {"Alt-x by kitty", "\x1b[120;3u", {0x2D00}},
    {"Alt-x by modifyOtherKeys", "\x1b[27;3;120~", {0x2D00}},
    {"Alt-1 by Esc",
     "\x1b"
     "1",
     {0x7800}},
    {"Alt-O after the delay", "\x1bO", {0x1800}},
    // Keypad operators.
    {"keypad SS3", "\x1bOj\x1bOm\x1bOk", {0x372A, 0x4A2D, 0x4E2B}},
    {"keypad Enter / , = SS3", "\x1bOM\x1bOo\x1bOl\x1bOX", {0xE00D, 0xE02F, 0x332C, 0x0D3D}},
    {"keypad Enter with Ctrl kitty", "\x1b[57414u\x1b[57414;5u", {0xE00D, 0xE00A}},
    {"keypad kitty", "\x1b[57411u\x1b[57412u\x1b[57413u", {0x372A, 0x4A2D, 0x4E2B}},
    // Ctrl-Enter and Ctrl-Esc, and their stand-ins.
    {"Ctrl-Enter modifyOtherKeys", "\x1b[27;5;13~", {0x1C0A}},
    {"Ctrl-Enter kitty", "\x1b[13;5u", {0x1C0A}},
    {"Ctrl-J for Ctrl-Enter", "\n", {0x1C0A}},
    {"Ctrl-Esc modifyOtherKeys", "\x1b[27;5;27~", {pc::word::kCtrlEsc}},
    {"Ctrl-Esc kitty", "\x1b[27;5u", {pc::word::kCtrlEsc}},
    {"Ctrl-] for Ctrl-Esc", "\x1d", {pc::word::kCtrlEsc}},
    // Ctrl with keys whose control characters are not letters.
    {"Ctrl-@ Ctrl-\\ Ctrl-^ Ctrl-_",
     std::string("\x00\x1c\x1e\x1f", 4),
     {0x0300, 0x2B1C, 0x071E, 0x0C1F}},
    {"Ctrl-2 Ctrl-6 Ctrl-- by kitty", "\x1b[50;5u\x1b[54;5u\x1b[45;5u", {0x0300, 0x071E, 0x0C1F}},
    {"Alt-0 Alt-- Alt-=",
     "\x1b"
     "0\x1b-\x1b=",
     {0x8100, 0x8200, 0x8300}},
    // The kitty protocol's own forms of plain keys, its text, its repeats and releases.
    {"kitty Esc Enter Tab Backspace",
     "\x1b[27u\x1b[13u\x1b[9u\x1b[127u",
     {0x011B, 0x1C0D, 0x0F09, 0x0E08}},
    {"kitty Shift-Tab", "\x1b[9;2u", {0x0F00}},
    {"kitty text", "\x1b[97;;97u\x1b[97;2;65u", {0x1E61, 0x1E41}},
    {"kitty text outside ASCII", "\x1b[233;;233u", {0x0082}},
    {"kitty repeat types again", "\x1b[97;1:2;97u", {0x1E61}},
    {"kitty releases type nothing", "\x1b[97;1:3u\x1b[1;1:3A\x1b[15;1:3~", {}},
    {"kitty letter without text", "\x1b[98u\x1b[98;2u", {0x3062, 0x3042}},
    {"kitty caps lock", "\x1b[98;65u", {0x3042}},
    // Characters that the PC cannot type ring the bell.
    {"euro sign", "\xE2\x82\xAC", {kBell}},
    {"smiley glyph would be code 1", "\xE2\x98\xBA", {kBell}},
    {"kitty text outside code page 437", "\x1b[8364;;8364u", {kBell}},
    // Bad input: no crash, nothing garbled, what follows intact.
    {"byte FF",
     "\xff"
     "a",
     {kBell, 0x1E61}},
    {"lone continuation",
     "\x80"
     "a",
     {kBell, 0x1E61}},
    {"cut-off UTF-8 then ASCII",
     "\xC3"
     "a",
     {kBell, 0x1E61}},
    {"cut-off UTF-8 at the end", "a\xE2\x82", {0x1E61, kBell}},
    {"overlong slash",
     "\xC0\xAF"
     "a",
     {kBell, kBell, 0x1E61}},
    {"cut-off sequence at the end", "a\x1b[1;5", {0x1E61}},
    {"sequence cut by another", "\x1b[1;5\x1b[A", {0x4800}},
    {"sequence cut by a control", "\x1b[1;5\r", {0x1C0D}},
    {"Esc [ alone", "\x1b[", {}},
    {"unknown sequences", "\x1b[99~\x1b[5;3;2;1;9z\x1b[12;40R\x1b[?1;2c\x1b[>0;95;0c", {}},
    {"Esc Esc", "\x1b\x1b", {0x011B, 0x011B}},
    {"over-long sequence", "\x1b[" + std::string(300, '1') + "Ab", {0x3062}},
};

// The rows near the end check that bad input stays contained: an invalid or cut-off UTF-8 byte
// rings once and the next character survives, while cut-off, unknown or over-long sequences vanish
// with no bell.
INSTANTIATE_TEST_SUITE_P(TermKeys, KeyTable, testing::ValuesIn(kKeys));

TEST(TermDecoder, EscWaitsForTheDelayAndSequencesMaySpanReads) {
  InputDecoder d;
  std::vector<InputEvent> out;
  // A lone Esc gives nothing yet, since it may start a sequence; the decoder holds it and
  // waitingForTimeout reports the wait.
  d.feed("\x1b", out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(d.waitingForTimeout());
  // The sequence completes over two more feeds; the held bytes join up and give Ctrl-F1 (0x5E00)
  // once the final P arrives.
  d.feed("[1;", out);
  d.feed("5P", out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].word, 0x5E00);
  // A completed sequence leaves nothing pending, so no timeout is needed.
  EXPECT_FALSE(d.waitingForTimeout());

  out.clear();
  d.feed("\x1b", out);
  // timeout commits the held Esc as a plain Esc key, and the 'a' that follows starts afresh.
  d.timeout(out);
  d.feed("a", out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].word, pc::word::kEsc);
  EXPECT_EQ(out[1].word, 0x1E61);  // not Alt-A: the Esc was already taken
}

TEST(TermDecoder, KnownModifiersTravelWithTheKey) {
  // Shift-F1, Ctrl-Left and Alt-x each name their modifier in the bytes, so the event carries it
  // as the matching BIOS flag bit.
  auto e = decodeAll("\x1b[1;2P\x1b[1;5D\x1bx");
  ASSERT_EQ(e.size(), 3u);
  EXPECT_TRUE(e[0].modsKnown);
  EXPECT_EQ(e[0].mods, pc::flag::kLeftShift);
  EXPECT_EQ(e[1].mods, pc::flag::kCtrl);
  EXPECT_EQ(e[2].mods, pc::flag::kAlt);
  // A plain byte says nothing about modifiers, so modsKnown is false.
  EXPECT_FALSE(decodeAll("a")[0].modsKnown);
}

TEST(TermDecoder, PasteArrivesAsTypedCharacters) {
  // Inside a paste, CR LF counts as one Enter, and a lone LF or lone CR each give Enter (0x1C0D),
  // where a lone LF outside a paste gives 0x1C0A; Tab stays Tab, and the 'h' after the end marker
  // decodes normally.
  EXPECT_EQ(words("\x1b[200~ab\r\ncd\ne\rf\tg\x1b[201~h"),
            (std::vector<uint16_t>{0x1E61, 0x3062, 0x1C0D, 0x2E63, 0x2064, 0x1C0D, 0x1265, 0x1C0D,
                                   0x2166, 0x0F09, 0x2267, 0x2368}));
  // Inside a paste, Esc and control codes are not keys; characters outside the code page ring.
  EXPECT_EQ(words("\x1b[200~a\x1b\x03\xE2\x82\xAC\x1b[201~"),
            (std::vector<uint16_t>{0x1E61, kBell}));
}

TEST(TermDecoder, PasteSplitAcrossReadsLosesNothing) {
  InputDecoder d;
  std::vector<InputEvent> out;
  // The UTF-8 é (C3 A9) and the end marker are both split across feeds: é is joined back into
  // 0x0082, and the partial \x1b[20 is held until 1~ completes the marker.
  d.feed("\x1b[200~x\xC3", out);
  d.timeout(out);  // a paste waits for its end however slow
  d.feed("\xA9y\x1b[20", out);
  d.timeout(out);
  d.feed("1~\x1b[A", out);
  std::vector<uint16_t> got;
  for (const auto& e : out) got.push_back(e.word);
  // The Up (0x4800) after the paste shows that normal decoding resumed once the end marker was
  // seen.
  EXPECT_EQ(got, (std::vector<uint16_t>{0x2D78, 0x0082, 0x1579, 0x4800}));
}

TEST(TermDecoder, LargePasteIsDecodedWhole) {
  std::string text(100'000, 'q');
  // Each of the 100,000 characters must come out as an event of its own; the last, 0x1071, is 'q'
  // with its scan code.
  auto e = decodeAll("\x1b[200~" + text + "\x1b[201~");
  ASSERT_EQ(e.size(), text.size());
  EXPECT_EQ(e.back().word, 0x1071);
}

// One row of the mouse table: label, bytes, and the expected reports, each given as kind, buttons
// held, row, column and shift.
struct MouseCase {
  const char* what;
  std::string bytes;
  std::vector<pc::MouseReport> expected;
};

using MK = pc::MouseReport::Kind;
// Button bits of a report, joined with | when both are held.
constexpr uint8_t L = pc::MouseReport::kLeft, R = pc::MouseReport::kRight;

class MouseTable : public testing::TestWithParam<MouseCase> {};

TEST_P(MouseTable, Reports) {
  std::vector<pc::MouseReport> got;
  // Every event must be a mouse event, so a stray key or wheel event fails even when the report
  // list matches.
  for (const auto& e : decodeAll(GetParam().bytes)) {
    EXPECT_EQ(e.kind, Kind::kMouse) << GetParam().what;
    got.push_back(e.mouse);
  }
  EXPECT_EQ(got, GetParam().expected) << GetParam().what;
}

// SGR reports read button;column;row, with M for a press and m for a release, and the report
// stores the row first: \x1b[<0;10;5M becomes a left press at row 5, column 10. A release lists
// the buttons still held, so releasing right with both down leaves L. A press off the 80 by 25
// screen is dropped along with its release, but a release or drag that started on screen is
// clipped to the edge, so 200;300 becomes row 25, column 80.
const MouseCase kMice[] = {
    {"left click",
     "\x1b[<0;10;5M\x1b[<0;10;5m",
     {{MK::kPress, L, 5, 10, false}, {MK::kRelease, 0, 5, 10, false}}},
    {"right press", "\x1b[<2;3;4M", {{MK::kPress, R, 4, 3, false}}},
    {"both buttons",
     "\x1b[<0;1;1M\x1b[<2;1;1M\x1b[<2;1;1m",
     {{MK::kPress, L, 1, 1, false},
      {MK::kPress, L | R, 1, 1, false},
      {MK::kRelease, L, 1, 1, false}}},
    {"drag",
     "\x1b[<0;1;1M\x1b[<32;2;1M\x1b[<32;3;2M",
     {{MK::kPress, L, 1, 1, false}, {MK::kMotion, L, 1, 2, false}, {MK::kMotion, L, 2, 3, false}}},
    {"shift click", "\x1b[<4;5;6M", {{MK::kPress, L, 6, 5, true}}},
    {"corner", "\x1b[<0;80;25M", {{MK::kPress, L, 25, 80, false}}},
    {"press outside dropped with its release", "\x1b[<0;81;5M\x1b[<0;81;5m\x1b[<0;10;26M", {}},
    {"column 0 dropped", "\x1b[<0;0;1M", {}},
    {"huge numbers dropped", "\x1b[<0;99999999999;1M", {}},
    {"release outside clipped",
     "\x1b[<0;80;25M\x1b[<0;200;300m",
     {{MK::kPress, L, 25, 80, false}, {MK::kRelease, 0, 25, 80, false}}},
    {"drag outside clipped",
     "\x1b[<0;5;5M\x1b[<32;90;1M",
     {{MK::kPress, L, 5, 5, false}, {MK::kMotion, L, 1, 80, false}}},
    {"sideways wheel, extra buttons and bare motion ignored",
     "\x1b[<66;1;1M\x1b[<67;1;1M\x1b[<128;1;1M\x1b[<35;4;4M",
     {}},
    {"old X10 report",
     "\x1b[M !!\x1b[M#!!",
     {{MK::kPress, L, 1, 1, false}, {MK::kRelease, 0, 1, 1, false}}},
};

// In the last row, the old X10 form packs button, column and row as single bytes offset by 32, so
// ' ' is button 0, '!' is 1, and '#' (button 3) is a release.
INSTANTIATE_TEST_SUITE_P(TermMouse, MouseTable, testing::ValuesIn(kMice));

TEST(TermDecoder, WheelNotchesAreEventsOfTheirOwnAndLeaveTheButtonsAlone) {
  // Up, down, up with Shift, up in the old form; then a drag goes on after a notch.
  const auto e = decodeAll(
      "\x1b[<64;10;5M\x1b[<65;10;5M\x1b[<68;1;1M\x1b[M`!!\x1b[<0;1;1M\x1b[<65;1;1M\x1b[<32;2;1M");
  // Codes 64 and 65 give notches -1 and +1; 68 adds the shift bit and is still a notch, and '`'
  // (64 plus 32) is the X10 form of 64.
  std::vector<int> wheel;
  for (const auto& ev : e)
    if (ev.kind == Kind::kWheel) wheel.push_back(ev.wheel);
  EXPECT_EQ(wheel, (std::vector<int>{-1, 1, -1, -1, 1}));
  // The notch in the middle of the drag neither ends it nor changes the held button, so the motion
  // after it still reports L.
  ASSERT_EQ(e.back().kind, Kind::kMouse);
  EXPECT_EQ(e.back().mouse, (pc::MouseReport{MK::kMotion, L, 1, 2, false}));
}

TEST(TermDecoder, ShiftClickSetsTheShiftFlag) {
  // In SGR button codes, 4 is the shift bit and 16 the Ctrl bit; here one comes on a press and one
  // on a release, and each becomes a known modifier.
  auto e = decodeAll("\x1b[<4;5;6M\x1b[<16;5;6m");
  ASSERT_EQ(e.size(), 2u);
  EXPECT_TRUE(e[0].modsKnown);
  EXPECT_EQ(e[0].mods, pc::flag::kLeftShift);
  EXPECT_EQ(e[1].mods, pc::flag::kCtrl);
}

TEST(TermDecoder, AltTapOnlyWhenNothingCameBetween) {
  auto kinds = [](std::string_view bytes) {
    std::vector<Kind> k;
    for (const auto& e : decodeAll(bytes)) k.push_back(e.kind);
    return k;
  };
  // A press and then a release (event type 3 after the colon) of the same key, with nothing
  // between, add a kAltTap after the release's modifier event.
  EXPECT_EQ(kinds("\x1b[57443u\x1b[57443;3:3u"),
            (std::vector<Kind>{Kind::kModifiers, Kind::kModifiers, Kind::kAltTap}));
  // A key typed while it is held cancels the tap, so the release is only a modifier change.
  EXPECT_EQ(kinds("\x1b[57443u\x1b[120;3u\x1b[57443;3:3u"),
            (std::vector<Kind>{Kind::kModifiers, Kind::kKey, Kind::kModifiers}));
  // A mouse report in between cancels the tap just the same.
  EXPECT_EQ(kinds("\x1b[57443u\x1b[<8;1;1M\x1b[57443;3:3u"),
            (std::vector<Kind>{Kind::kModifiers, Kind::kMouse, Kind::kModifiers}));
  // Held long enough to repeat: not a tap.
  EXPECT_EQ(kinds("\x1b[57443u\x1b[57443;3:2u\x1b[57443;3:3u"),
            (std::vector<Kind>{Kind::kModifiers, Kind::kModifiers, Kind::kModifiers}));
  // The second modifier press also carries shift (the ;2 field), so its event holds both flags:
  // Shift from the field and Ctrl from the key itself.
  auto e = decodeAll("\x1b[57441u\x1b[57442;2u");
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[1].mods, pc::flag::kLeftShift | pc::flag::kCtrl);
}

TEST(TermDecoder, KeypadDigitsLeaveNumLockToThePc) {
  // The kitty keypad codes and the SS3 form \x1bOx all give one keypad event holding both its
  // NumLock-on word 0x4838 and its NumLock-off word kUp; the PC's own NumLock flag then picks
  // between them.
  for (const char* bytes : {"\x1b[57407u", "\x1b[57419u", "\x1bOx"}) {
    auto e = decodeAll(bytes);
    ASSERT_EQ(e.size(), 1u) << bytes;
    EXPECT_EQ(e[0].kind, Kind::kKeypad);
    EXPECT_EQ(e[0].word, 0x4838);
    EXPECT_EQ(e[0].numLockOffWord, pc::word::kUp);
  }
  // With Ctrl held, this keypad key gives kCtrlLeft.
  EXPECT_EQ(words("\x1b[57417;5u"), (std::vector<uint16_t>{pc::word::kCtrlLeft}));
  // Lock keys give events naming the flag they toggle; the release (1:3) of the first gives none,
  // so three sequences yield two events.
  auto lock = decodeAll("\x1b[57360u\x1b[57358u\x1b[57360;1:3u");
  ASSERT_EQ(lock.size(), 2u);
  EXPECT_EQ(lock[0].lock, pc::flag::kNumLock);
  EXPECT_EQ(lock[1].lock, pc::flag::kCapsLock);
}

TEST(TermDecoder, TerminalAnswersAndFocusAreNotKeys) {
  // The kitty flags answer becomes kKittyFlags and focus-out becomes kFocusOut, while focus-in
  // gives no event at all, so three sequences yield two events.
  auto e = decodeAll("\x1b[?27u\x1b[I\x1b[O");
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].kind, Kind::kKittyFlags);
  EXPECT_EQ(e[1].kind, Kind::kFocusOut);
}

// However the terminal's bytes are split into reads, they decode the same.
TEST(TermDecoder, ByteAtATimeMatchesAllAtOnce) {
  // Each input mixes forms that span bytes: CSI and SS3 keys, SGR and X10 mouse, UTF-8 up to a
  // four-byte character, a paste with CR LF, and an Alt tap.
  const std::string inputs[] = {
      "ab\x1b[1;5P\x1b[<0;10;5M\xC3\xA9\x1b[200~x\r\ny\x1b[201~\x1b[27;5;13~\x1bOS\x14",
      // A paste holding a false start of its end marker right before the real one.
      "\x1b[200~a\x1b[2\x1b[201~b",
      // Over-long sequences, ended by a final byte or by rxvt's '$'.
      "\x1b[" + std::string(120, '4') + "$x\x1b[" + std::string(120, ':') + "Ay",
      "\x1b[M !!\x1b[[B\xF0\x9F\x98\x80\x1b[57443u\x1b[57443;3:3u",
  };
  for (const auto& bytes : inputs) {
    InputDecoder d;
    std::vector<InputEvent> out;
    // Feeding one byte per call makes every sequence span reads; the final timeout lets any held
    // Esc finish, as decodeAll does at its end.
    for (char c : bytes) d.feed(std::string_view(&c, 1), out);
    d.timeout(out);
    // The events are compared whole, so kinds, words, modifiers and reports must all match.
    EXPECT_EQ(out, decodeAll(bytes)) << testing::PrintToString(bytes);
  }
  // The false start of the end marker is not swallowed: its Esc is dropped as inside any paste,
  // but '[' and '2' arrive as typed characters before the real marker ends the paste.
  EXPECT_EQ(words("\x1b[200~a\x1b[2\x1b[201~b"),
            (std::vector<uint16_t>{0x1E61, 0x1A5B, 0x0332, 0x3062}));
  // An over-long sequence that ends in rxvt's '$' is discarded whole, and the 'x' after it decodes
  // as a plain character.
  EXPECT_EQ(words("\x1b[" + std::string(120, '4') + "$x"), (std::vector<uint16_t>{0x2D78}));
}

}  // namespace
}  // namespace wb::term
