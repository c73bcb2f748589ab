#include "runtime/term/input_decoder.h"

#include <algorithm>
#include <array>

#include "runtime/term/key_map.h"
#include "runtime/term/utf8.h"

namespace wb::term {
namespace {

using Kind = InputEvent::Kind;

// No sequence that a terminal sends for a key or a click is longer; longer ones are dropped.
constexpr size_t kMaxSequence = 96;
constexpr std::string_view kPasteEnd = "\x1b[201~";

// Numbers of the kitty keyboard protocol for keys that have no character.
namespace kitty {
constexpr int kCapsLock = 57358, kScrollLock = 57359, kNumLock = 57360;
constexpr int kPad0 = 57399, kPadDecimal = 57409, kPadDivide = 57410, kPadMultiply = 57411;
constexpr int kPadSubtract = 57412, kPadAdd = 57413, kPadEnter = 57414, kPadEqual = 57415;
constexpr int kPadSeparator = 57416, kPadLeft = 57417, kPadBegin = 57427;
constexpr int kLeftShift = 57441, kRightMeta = 57452;
constexpr int kPrivateFirst = 0xE000, kPrivateLast = 0xF8FF;
// Keypad navigation keys, KP_LEFT to KP_BEGIN, by the digit key they share.
constexpr std::string_view kPadNavigation = "468293710.5";
}  // namespace kitty

// Esc O with a final byte: the application keypad, and rxvt's Ctrl with the arrows. Other finals
// are the cursor and function keys that also come as Esc [ (letterKey).
struct Ss3Key {
  enum class Kind : uint8_t {
    kWord,      // the word, without modifiers
    kChar,      // the word of typing ch
    kCtrlWord,  // the word, with Ctrl down
    kKeypad,    // the keypad key at position ch
  };
  char final;
  Kind kind;
  uint16_t word = 0;
  char ch = 0;
};
constexpr Ss3Key plainWord(char final, uint16_t w) {
  return {final, Ss3Key::Kind::kWord, w};
}
constexpr Ss3Key ctrlWord(char final, uint16_t w) {
  return {final, Ss3Key::Kind::kCtrlWord, w};
}
constexpr Ss3Key typed(char final, char ch) {
  return {final, Ss3Key::Kind::kChar, 0, ch};
}
constexpr Ss3Key pad(char final, char position) {
  return {final, Ss3Key::Kind::kKeypad, 0, position};
}
constexpr Ss3Key kSs3Keys[] = {
    plainWord('j', pc::word::kPadStar),
    plainWord('k', pc::word::kPadPlus),
    plainWord('m', pc::word::kPadMinus),
    plainWord('M', pc::word::kPadEnter),
    plainWord('o', pc::word::kPadSlash),
    typed('l', ','),
    typed('X', '='),
    pad('n', '.'),
    pad('p', '0'),
    pad('q', '1'),
    pad('r', '2'),
    pad('s', '3'),
    pad('t', '4'),
    pad('u', '5'),
    pad('v', '6'),
    pad('w', '7'),
    pad('x', '8'),
    pad('y', '9'),
    ctrlWord('a', pc::word::kCtrlUp),
    ctrlWord('b', pc::word::kCtrlDown),
    ctrlWord('c', pc::word::kCtrlRight),
    ctrlWord('d', pc::word::kCtrlLeft),
};

// The keys of Esc [ n ~ and of Esc [ letter: the keys without a character (Ctrl picks their Ctrl
// word), the function keys (the modifiers pick their word), and fixed words.
struct SequenceKey {
  enum class Kind : uint8_t { kNav, kFunction, kWord };
  int id;  // the number before ~, or the final letter
  Kind kind;
  NavKey nav = NavKey::kUp;
  int function = 0;
  uint16_t word = 0;
  bool addsShift = false;  // the sequence itself says Shift is down
};
constexpr SequenceKey nav(int id, NavKey k) {
  return {id, SequenceKey::Kind::kNav, k};
}
constexpr SequenceKey fn(int id, int n) {
  return {id, SequenceKey::Kind::kFunction, NavKey::kUp, n};
}
constexpr SequenceKey shiftFn(int id, int n) {
  return {id, SequenceKey::Kind::kFunction, NavKey::kUp, n, 0, true};
}
constexpr SequenceKey shiftWord(int id, uint16_t w) {
  return {id, SequenceKey::Kind::kWord, NavKey::kUp, 0, w, true};
}
// Home and End come as 1 and 4 (vt220) or 7 and 8 (rxvt); F1-F5 as rxvt sends them (11-15),
// F6-F12 as every terminal does, and the Linux console's Shift-F1 to Shift-F8 (25-34).
constexpr SequenceKey kTildeKeys[] = {
    nav(1, NavKey::kHome),
    nav(7, NavKey::kHome),
    nav(2, NavKey::kIns),
    nav(3, NavKey::kDel),
    nav(4, NavKey::kEnd),
    nav(8, NavKey::kEnd),
    nav(5, NavKey::kPgUp),
    nav(6, NavKey::kPgDn),
    fn(11, 1),
    fn(12, 2),
    fn(13, 3),
    fn(14, 4),
    fn(15, 5),
    fn(17, 6),
    fn(18, 7),
    fn(19, 8),
    fn(20, 9),
    fn(21, 10),
    fn(23, 11),
    fn(24, 12),
    shiftFn(25, 1),
    shiftFn(26, 2),
    shiftFn(28, 3),
    shiftFn(29, 4),
    shiftFn(31, 5),
    shiftFn(32, 6),
    shiftFn(33, 7),
    shiftFn(34, 8),
};
// The arrows, Home and End, F1-F4 (vt100's PF1-PF4) and Shift-Tab (back tab).
constexpr SequenceKey kLetterKeys[] = {
    nav('A', NavKey::kUp),
    nav('B', NavKey::kDown),
    nav('C', NavKey::kRight),
    nav('D', NavKey::kLeft),
    nav('H', NavKey::kHome),
    nav('F', NavKey::kEnd),
    fn('P', 1),
    fn('Q', 2),
    fn('R', 3),
    fn('S', 4),
    shiftWord('Z', pc::word::kShiftTab),
};

// The key's word; adds Shift to the modifiers when the sequence says it.
uint16_t wordOf(const SequenceKey& k, int& mods, bool& modsKnown) {
  if (k.addsShift) {
    mods |= termmod::kShift;
    modsKnown = true;
  }
  switch (k.kind) {
    case SequenceKey::Kind::kNav:
      return navWord(k.nav, mods & termmod::kCtrl);
    case SequenceKey::Kind::kFunction:
      return pc::functionKeyWord(k.function, functionKeyMod(mods));
    case SequenceKey::Kind::kWord:
      break;
  }
  return k.word;
}

template <size_t N>
const SequenceKey* findSequenceKey(const SequenceKey (&keys)[N], int id) {
  for (const auto& k : keys) {
    if (k.id == id) return &k;
  }
  return nullptr;
}

// Parameters of a control sequence: an optional private prefix (< = > ?), then fields separated
// by ';', each with sub-fields separated by ':'. Absent numbers are -1.
struct CsiParams {
  static constexpr int kFields = 8, kSubs = 8;
  char prefix = 0;
  bool malformed = false;
  int fields = 1;
  std::array<int, kFields> subs{};
  std::array<std::array<int, kSubs>, kFields> value{};

  int get(int field, int sub = 0, int absent = -1) const {
    if (field >= fields || sub >= subs[field] || value[field][sub] < 0) return absent;
    return value[field][sub];
  }
  // The modifier bits of field 1 (sent as 1 + bits); 0 when absent.
  int mods() const { return std::max(get(1, 0, 1) - 1, 0); }
  bool hasMods() const { return get(1) >= 0; }
  // The kitty event type in field 1: 1 press, 2 repeat, 3 release.
  int eventType() const { return get(1, 1, 1); }
};

CsiParams parseParams(std::string_view body) {
  CsiParams p;
  for (auto& f : p.value) f.fill(-1);
  p.subs[0] = 1;
  size_t i = 0;
  if (!body.empty() && body[0] >= 0x3C && body[0] <= 0x3F) p.prefix = body[i++];
  int field = 0, sub = 0;
  for (; i < body.size(); ++i) {
    const char c = body[i];
    const bool stored = field < CsiParams::kFields && sub < CsiParams::kSubs;
    if (c >= '0' && c <= '9') {
      if (!stored) continue;
      int& v = p.value[field][sub];
      if (v < 0) v = 0;
      if (v < 1'000'000) v = v * 10 + (c - '0');
    } else if (c == ';') {
      ++field;
      sub = 0;
      if (field < CsiParams::kFields) {
        p.fields = field + 1;
        p.subs[field] = 1;
      }
    } else if (c == ':') {
      ++sub;
      if (field < CsiParams::kFields && sub < CsiParams::kSubs) p.subs[field] = sub + 1;
    } else {
      p.malformed = true;
    }
  }
  return p;
}

InputEvent keyEvent(uint16_t word) {
  InputEvent e;
  e.kind = Kind::kKey;
  e.word = word;
  return e;
}

InputEvent simple(Kind kind) {
  InputEvent e;
  e.kind = kind;
  return e;
}

}  // namespace

void InputDecoder::key(std::vector<InputEvent>& out, uint16_t word) {
  if (word == 0) return;
  altTapArmed_ = false;
  out.push_back(keyEvent(word));
}

void InputDecoder::key(std::vector<InputEvent>& out, uint16_t word, int termMods) {
  if (word == 0) return;
  altTapArmed_ = false;
  InputEvent e = keyEvent(word);
  e.mods = flagBitsOf(termMods);
  e.modsKnown = true;
  out.push_back(e);
}

void InputDecoder::key(std::vector<InputEvent>& out, uint16_t word, int termMods, bool modsKnown) {
  if (modsKnown) {
    key(out, word, termMods);
  } else {
    key(out, word);
  }
}

void InputDecoder::keypad(std::vector<InputEvent>& out, char position, int termMods) {
  altTapArmed_ = false;
  const uint8_t scan = keypadScan(position);
  if (termMods & termmod::kCtrl) {
    // Ctrl with the keypad gives the Ctrl words of its navigation keys, as on the PC.
    struct PadNav {
      char position;
      NavKey key;
    };
    static constexpr std::array<PadNav, 10> kPadNav = {{{'7', NavKey::kHome},
                                                        {'8', NavKey::kUp},
                                                        {'9', NavKey::kPgUp},
                                                        {'4', NavKey::kLeft},
                                                        {'6', NavKey::kRight},
                                                        {'1', NavKey::kEnd},
                                                        {'2', NavKey::kDown},
                                                        {'3', NavKey::kPgDn},
                                                        {'0', NavKey::kIns},
                                                        {'.', NavKey::kDel}}};
    for (const auto& n : kPadNav) {
      if (n.position == position) key(out, navWord(n.key, true), termMods);
    }
    return;
  }
  InputEvent e;
  e.kind = Kind::kKeypad;
  e.word = static_cast<uint16_t>(scan << 8 | static_cast<uint8_t>(position));
  e.numLockOffWord = static_cast<uint16_t>(scan << 8);
  e.mods = flagBitsOf(termMods);
  e.modsKnown = true;
  out.push_back(e);
}

void InputDecoder::feed(std::string_view bytes, std::vector<InputEvent>& out) {
  buffer_.append(bytes);
  parse(out, false);
}

void InputDecoder::timeout(std::vector<InputEvent>& out) {
  parse(out, true);
}

void InputDecoder::reset() {
  buffer_.clear();
  inPaste_ = pasteAfterCr_ = skipping_ = altTapArmed_ = false;
  buttons_ = modifiers_ = 0;
}

void InputDecoder::parse(std::vector<InputEvent>& out, bool flush) {
  size_t pos = 0;
  while (pos < buffer_.size()) {
    const size_t n = inPaste_ ? parsePaste(pos, out, flush) : parseOne(pos, out, flush);
    if (n == 0) break;
    pos += n;
  }
  buffer_.erase(0, pos);
}

size_t InputDecoder::parseOne(size_t pos, std::vector<InputEvent>& out, bool flush) {
  const uint8_t b = byteAt(pos);
  if (skipping_) {
    if (b >= 0x20 && b <= 0x3F && b != '$') return 1;
    skipping_ = false;
    if ((b >= 0x40 && b <= 0x7E) || b == '$') return 1;
  }
  if (b == 0x1B) return parseEscape(pos, out, flush);
  if (b < 0x80) {
    key(out, byteWord(b));
    return 1;
  }
  return parseUtf8(pos, out, flush);
}

size_t InputDecoder::parseEscape(size_t pos, std::vector<InputEvent>& out, bool flush) {
  if (pos + 1 >= buffer_.size()) {
    if (!flush) return 0;
    key(out, pc::word::kEsc);
    return 1;
  }
  const uint8_t c = byteAt(pos + 1);
  if (c == '[') return parseCsi(pos, out, flush);
  if (c == 'O') return parseSs3(pos, out, flush);
  if (c == 0x1B || c >= 0x80) {
    // Esc typed twice, or Alt with a character outside ASCII: the Esc key, then the rest.
    key(out, pc::word::kEsc);
    return 1;
  }
  key(out, altByteWord(c), termmod::kAlt);
  return 2;
}

size_t InputDecoder::parseCsi(size_t pos, std::vector<InputEvent>& out, bool flush) {
  size_t i = pos + 2;
  while (i < buffer_.size()) {
    const uint8_t b = byteAt(i);
    // rxvt ends Shift with a function key in '$', which is otherwise an intermediate byte.
    if (b == '$' && i > pos + 2) break;
    if (b >= 0x20 && b <= 0x3F) {
      ++i;
      continue;
    }
    if (b >= 0x40 && b <= 0x7E) break;
    // A byte that cannot belong to a sequence: what came before was cut off; drop it.
    return i - pos;
  }
  if (i >= buffer_.size()) {
    if (i - pos > kMaxSequence) {
      skipping_ = true;
      return i - pos;
    }
    return flush ? i - pos : 0;
  }
  const char final = static_cast<char>(byteAt(i));
  const std::string_view body(buffer_.data() + pos + 2, i - pos - 2);
  const size_t length = i + 1 - pos;
  if (final == 'M' && body.empty()) {
    // The old mouse report: three bytes follow, each 32 + a number.
    if (pos + 6 > buffer_.size()) return flush ? buffer_.size() - pos : 0;
    const int code = byteAt(pos + 3) - 32, col = byteAt(pos + 4) - 32, row = byteAt(pos + 5) - 32;
    mouse(code, col, row, (code & 3) == 3 && !(code & 32), out);
    return 6;
  }
  if (final == '[' && body.empty()) {
    // The Linux console's F1-F5: Esc [ [ A to E.
    if (i + 1 >= buffer_.size()) return flush ? length : 0;
    const uint8_t c = byteAt(i + 1);
    if (c < 'A' || c > 'E') return length;
    key(out, pc::functionKeyWord(c - 'A' + 1, pc::Mod::kNone));
    return length + 1;
  }
  if (length <= kMaxSequence) interpretCsi(body, final, out);
  return length;
}

size_t InputDecoder::parseSs3(size_t pos, std::vector<InputEvent>& out, bool flush) {
  size_t i = pos + 2;
  while (i < buffer_.size() && ((byteAt(i) >= '0' && byteAt(i) <= '9') || byteAt(i) == ';')) ++i;
  const bool bare = i == pos + 2;
  if (i >= buffer_.size()) {
    if (!flush) return 0;
    if (bare) key(out, altByteWord('O'), termmod::kAlt);
    return i - pos;
  }
  const uint8_t final = byteAt(i);
  if (final < 0x40 || final > 0x7E) {
    if (!bare) return i - pos;
    key(out, altByteWord('O'), termmod::kAlt);
    return 2;
  }
  // Some terminals put the modifier parameter straight after the O.
  const CsiParams params = parseParams(std::string_view(buffer_.data() + pos + 2, i - pos - 2));
  const int mods = std::max(params.get(params.fields - 1, 0, 1) - 1, 0);
  const bool modsKnown = !bare;
  for (const Ss3Key& k : kSs3Keys) {
    if (k.final != static_cast<char>(final)) continue;
    switch (k.kind) {
      case Ss3Key::Kind::kWord:
        key(out, k.word);
        break;
      case Ss3Key::Kind::kChar:
        key(out, pc::wordForChar(static_cast<uint8_t>(k.ch)));
        break;
      case Ss3Key::Kind::kCtrlWord:
        key(out, k.word, termmod::kCtrl);
        break;
      case Ss3Key::Kind::kKeypad:
        keypad(out, k.ch, mods);
        break;
    }
    return i + 1 - pos;
  }
  letterKey(static_cast<char>(final), mods, modsKnown, out);
  return i + 1 - pos;
}

size_t InputDecoder::parseUtf8(size_t pos, std::vector<InputEvent>& out, bool flush) {
  char32_t c = 0;
  const int n =
      decodeUtf8(reinterpret_cast<const uint8_t*>(buffer_.data()) + pos, buffer_.size() - pos, c);
  if (n == 0) {
    if (!flush) return 0;
    out.push_back(simple(Kind::kReject));
    return buffer_.size() - pos;
  }
  if (n < 0) {
    out.push_back(simple(Kind::kReject));
    return static_cast<size_t>(-n);
  }
  if (auto w = charWord(c)) {
    key(out, *w);
  } else {
    out.push_back(simple(Kind::kReject));
  }
  return static_cast<size_t>(n);
}

size_t InputDecoder::parsePaste(size_t pos, std::vector<InputEvent>& out, bool flush) {
  (void)flush;  // a paste waits for its end marker
  const size_t end = buffer_.find(kPasteEnd, pos);
  if (end != std::string::npos) {
    pasteText(pos, end, out);
    inPaste_ = false;
    pasteAfterCr_ = false;
    return end + kPasteEnd.size() - pos;
  }
  // Keep back what may be the start of the end marker or of a character.
  size_t stop = buffer_.size();
  const size_t tail =
      buffer_.size() >= kPasteEnd.size() ? buffer_.size() - kPasteEnd.size() + 1 : 0;
  for (size_t at = std::max(pos, tail); at < buffer_.size(); ++at) {
    if (kPasteEnd.starts_with(std::string_view(buffer_).substr(at))) {
      stop = at;
      break;
    }
  }
  size_t complete = stop;
  for (size_t back = 1; back <= 3 && back <= stop - pos; ++back) {
    const uint8_t b = byteAt(stop - back);
    if (b < 0x80) break;
    if (b >= 0xC0) {
      char32_t c;
      if (decodeUtf8(reinterpret_cast<const uint8_t*>(buffer_.data()) + stop - back, back, c) ==
          0) {
        complete = stop - back;
      }
      break;
    }
  }
  pasteText(pos, complete, out);
  return complete - pos;
}

void InputDecoder::pasteText(size_t from, size_t to, std::vector<InputEvent>& out) {
  size_t i = from;
  while (i < to) {
    char32_t c = 0;
    int n = decodeUtf8(reinterpret_cast<const uint8_t*>(buffer_.data()) + i, to - i, c);
    if (n <= 0) {
      out.push_back(simple(Kind::kReject));
      i += n < 0 ? static_cast<size_t>(-n) : to - i;
      pasteAfterCr_ = false;
      continue;
    }
    i += static_cast<size_t>(n);
    const bool afterCr = pasteAfterCr_;
    pasteAfterCr_ = c == '\r';
    if (c == '\r' || c == '\n') {
      // A line break of any convention is one Enter.
      if (!(c == '\n' && afterCr)) key(out, pc::word::kEnter);
    } else if (c == '\t') {
      key(out, pc::word::kTab);
    } else if (c < 0x20 || c == 0x7F) {
      // Other control characters in pasted text are not keys anyone typed.
    } else if (auto w = charWord(c)) {
      key(out, *w);
    } else {
      out.push_back(simple(Kind::kReject));
    }
  }
}

void InputDecoder::interpretCsi(std::string_view body, char final, std::vector<InputEvent>& out) {
  const CsiParams p = parseParams(body);
  if (p.malformed) return;
  if (p.prefix == '<') {
    if (final == 'M' || final == 'm') mouse(p.get(0), p.get(1), p.get(2), final == 'm', out);
    return;
  }
  if (p.prefix == '?') {
    if (final == 'u') out.push_back(simple(Kind::kKittyFlags));
    return;
  }
  if (p.prefix != 0) return;
  // Releases of keys (the kitty protocol reports them) matter only for the modifier keys.
  const bool release = p.eventType() == 3;
  switch (final) {
    case '~': {
      const int n = p.get(0);
      if (n == 27) {
        // xterm's modifyOtherKeys: Esc [ 27 ; modifiers ; character ~
        const auto k = codepointWord(static_cast<char32_t>(std::max(p.get(2), 0)), p.mods());
        if (k.word) key(out, *k.word, p.mods());
        return;
      }
      if (n == 200) {
        inPaste_ = true;
        pasteAfterCr_ = false;
        return;
      }
      if (!release) tildeKey(n, p.mods(), p.hasMods(), out);
      return;
    }
    case '^':
      tildeKey(p.get(0), termmod::kCtrl, true, out);
      return;
    case '$':
      tildeKey(p.get(0), termmod::kShift, true, out);
      return;
    case '@':
      tildeKey(p.get(0), termmod::kCtrl | termmod::kShift, true, out);
      return;
    case 'u':
      kittyKey(body, out);
      return;
    case 'a':
      key(out, navWord(NavKey::kUp, false), termmod::kShift);
      return;
    case 'b':
      key(out, navWord(NavKey::kDown, false), termmod::kShift);
      return;
    case 'c':
      key(out, navWord(NavKey::kRight, false), termmod::kShift);
      return;
    case 'd':
      key(out, navWord(NavKey::kLeft, false), termmod::kShift);
      return;
    case 'O':
      if (body.empty()) {
        altTapArmed_ = false;
        modifiers_ = 0;
        out.push_back(simple(Kind::kFocusOut));
      }
      return;
    default:
      break;
  }
  // Letter-final keys carry 1 (or nothing) as their first parameter; anything else is a reply
  // that was not asked for.
  if (p.get(0, 0, 1) != 1 || release) return;
  letterKey(final, p.mods(), p.hasMods(), out);
}

void InputDecoder::tildeKey(int n, int mods, bool modsKnown, std::vector<InputEvent>& out) {
  if (const SequenceKey* k = findSequenceKey(kTildeKeys, n)) {
    const uint16_t word = wordOf(*k, mods, modsKnown);
    key(out, word, mods, modsKnown);
  }
}

void InputDecoder::letterKey(char final, int mods, bool modsKnown, std::vector<InputEvent>& out) {
  if (const SequenceKey* k = findSequenceKey(kLetterKeys, final)) {
    const uint16_t word = wordOf(*k, mods, modsKnown);
    key(out, word, mods, modsKnown);
  }
}

void InputDecoder::kittyKey(std::string_view body, std::vector<InputEvent>& out) {
  const CsiParams p = parseParams(body);
  const int code = p.get(0);
  const int mods = p.mods();
  const int type = p.eventType();
  if (code < 0) return;

  if (code >= kitty::kLeftShift && code <= kitty::kRightMeta) {
    // A modifier key alone: the flag byte follows it; Alt down and up with nothing between is
    // the Alt tap that starts the keyboard button menu.
    const int which = (code - kitty::kLeftShift) % 6;  // shift, ctrl, alt, super, hyper, meta
    const bool right = code - kitty::kLeftShift >= 6;
    uint8_t bit = 0;
    if (which == 0) bit = right ? pc::flag::kRightShift : pc::flag::kLeftShift;
    if (which == 1) bit = pc::flag::kCtrl;
    if (which == 2 || which == 5) bit = pc::flag::kAlt;
    const bool isAlt = which == 2;
    const bool tap = type == 3 && isAlt && altTapArmed_;
    if (type == 3) {
      modifiers_ &= static_cast<uint8_t>(~bit);
    } else {
      modifiers_ |= bit;
    }
    altTapArmed_ = isAlt && type == 1;
    if (bit) {
      InputEvent e = simple(Kind::kModifiers);
      e.mods = modifiers_;
      e.modsKnown = true;
      out.push_back(e);
    }
    if (tap) out.push_back(simple(Kind::kAltTap));
    return;
  }
  if (type == 3) return;
  altTapArmed_ = false;

  switch (code) {
    case kitty::kCapsLock:
    case kitty::kScrollLock:
    case kitty::kNumLock: {
      if (type != 1) return;
      InputEvent e = simple(Kind::kLockKey);
      e.lock = code == kitty::kCapsLock  ? pc::flag::kCapsLock
               : code == kitty::kNumLock ? pc::flag::kNumLock
                                         : pc::flag::kScrollLock;
      out.push_back(e);
      return;
    }
    case kitty::kPadDivide:
      key(out, pc::word::kPadSlash, mods);
      return;
    case kitty::kPadMultiply:
      key(out, pc::word::kPadStar, mods);
      return;
    case kitty::kPadSubtract:
      key(out, pc::word::kPadMinus, mods);
      return;
    case kitty::kPadAdd:
      key(out, pc::word::kPadPlus, mods);
      return;
    case kitty::kPadEnter:
      key(out, (mods & termmod::kCtrl) ? pc::word::kPadCtrlEnter : pc::word::kPadEnter, mods);
      return;
    case kitty::kPadEqual:
      key(out, pc::wordForChar('='), mods);
      return;
    case kitty::kPadSeparator:
      key(out, pc::wordForChar(','), mods);
      return;
    default:
      break;
  }
  if (code >= kitty::kPad0 && code <= kitty::kPadDecimal) {
    keypad(out, code == kitty::kPadDecimal ? '.' : static_cast<char>('0' + code - kitty::kPad0),
           mods);
    return;
  }
  if (code >= kitty::kPadLeft && code <= kitty::kPadBegin) {
    keypad(out, kitty::kPadNavigation[code - kitty::kPadLeft], mods);
    return;
  }
  if (code >= kitty::kPrivateFirst && code <= kitty::kPrivateLast) return;  // F13 on, media keys

  const bool commandMods = mods & (termmod::kCtrl | termmod::kAlt | termmod::kMeta);
  if (p.fields >= 3 && p.get(2) >= 0 && !commandMods) {
    // The text the key types (kitty's "associated text"): shift and caps lock already applied.
    for (int s = 0; s < p.subs[2]; ++s) {
      const int c = p.get(2, s);
      if (c < 0) continue;
      if (c < 0x20 || c == 0x7F) {
        if (auto k = codepointWord(static_cast<char32_t>(c), mods); k.word) key(out, *k.word, mods);
        continue;
      }
      if (auto w = charWord(static_cast<char32_t>(c))) {
        key(out, *w, mods);
      } else {
        out.push_back(simple(Kind::kReject));
      }
    }
    return;
  }
  int effective = mods;
  const bool letter = (code >= 'a' && code <= 'z');
  if (letter && (mods & 64) && !commandMods) effective ^= termmod::kShift;  // caps lock
  const auto k = codepointWord(static_cast<char32_t>(code), effective);
  if (k.word) {
    key(out, *k.word, mods);
  } else if (k.reject) {
    out.push_back(simple(Kind::kReject));
  }
}

void InputDecoder::mouse(int code, int col, int row, bool release, std::vector<InputEvent>& out) {
  if (code < 0 || (code & 128)) return;  // extra buttons are not used
  const int button = code & 3;
  if (code & 64) {
    // The wheel: notches up and down, never released; sideways notches are not used.
    if (button > 1 || (code & 32)) return;
    InputEvent e = simple(Kind::kWheel);
    e.wheel = button == 0 ? -1 : 1;
    out.push_back(e);
    return;
  }
  const bool motion = code & 32;
  uint8_t bit = button == 0   ? pc::MouseReport::kLeft
                : button == 1 ? pc::MouseReport::kMiddle
                : button == 2 ? pc::MouseReport::kRight
                              : 0;
  const bool inside = row >= 1 && row <= kRows && col >= 1 && col <= kCols;
  pc::MouseReport r;
  r.shift = code & 4;
  r.row = std::clamp(row, 1, kRows);
  r.col = std::clamp(col, 1, kCols);
  if (motion) {
    if (buttons_ == 0) return;  // movement with no button held (not asked for)
    r.kind = pc::MouseReport::Kind::kMotion;
  } else if (release) {
    // The old report does not say which button came up: all of them.
    const uint8_t gone = bit ? bit : buttons_;
    if (!(buttons_ & gone)) return;  // its press was dropped
    buttons_ &= static_cast<uint8_t>(~gone);
    r.kind = pc::MouseReport::Kind::kRelease;
  } else {
    if (!inside || bit == 0) return;  // a press off the 80 x 25 screen
    buttons_ |= bit;
    r.kind = pc::MouseReport::Kind::kPress;
    altTapArmed_ = false;
  }
  r.buttons = buttons_;
  InputEvent e = simple(Kind::kMouse);
  e.mouse = r;
  e.mods = flagBitsOf(((code & 4) ? termmod::kShift : 0) | ((code & 8) ? termmod::kAlt : 0) |
                      ((code & 16) ? termmod::kCtrl : 0));
  e.modsKnown = true;
  out.push_back(e);
}

std::vector<InputEvent> decodeAll(std::string_view bytes) {
  InputDecoder decoder;
  std::vector<InputEvent> out;
  decoder.feed(bytes, out);
  decoder.timeout(out);
  return out;
}

}  // namespace wb::term
