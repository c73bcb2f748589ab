/*
 * Finds a topic in the current help file and shows it in a centred window that scrolls.
 * setHelpFile and setShareFolder store names in function-local statics that helpFor and
 * searchFolders read later. helpFor locates the file by a case-insensitive name search over a list
 * of folders, reads it whole and hands it to findTopic. findTopic cuts out one topic, converts it
 * to the PC character set and wraps it at 70 columns. showHelp sizes the window to that text,
 * saves the cells beneath it and the cursor, and redraws and reads keys until a non-scrolling key
 * closes it; it restores what it saved even when reading a key throws.
 */
#include "runtime/screen/help.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

#include "runtime/pc/cp437.h"
#include "runtime/pc/keys.h"
#include "runtime/pc/machine.h"
#include "runtime/pc/runtime.h"
#include "runtime/screen/services.h"

namespace wb::screen {
namespace {

constexpr uint8_t kHelpAttr = 0x30;   // black on cyan
constexpr uint8_t kFrameAttr = 0x3F;  // white on cyan
constexpr int kMaxTextCols = 70;
constexpr int kMaxTextRows = 19;

// The name lives in a function-local static built on first call, so setting or reading it never
// depends on the order in which other files' statics are initialized.
std::string& fileName() {
  static std::string name;
  return name;
}

std::string& shareFolder() {
  static std::string name;
  return name;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Strips blanks and tabs at the front, and also carriage returns at the back, so a name or topic
// taken from a file with CRLF line ends compares without its '\r'.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// UTF-8 text to the PC character set, a tab as four blanks.
std::string toCp437(std::string_view utf8) {
  // Tabs are expanded before the character-set conversion, so each tab takes exactly four columns
  // in the wrapped text.
  std::string expanded;
  for (const char c : utf8) {
    if (c == '\t') {
      expanded += "    ";
    } else {
      expanded += c;
    }
  }
  return pc::utf8ToCp437(expanded);
}

// Breaks at the last blank at or before index width, so no piece exceeds width; with no such
// blank, or only one at index 0, the line is cut hard at width. Blanks after a break are dropped.
// With width 10, "alpha beta gamma" finds the blank at 10 and yields "alpha beta" and "gamma". An
// empty line yields one empty piece, so blank lines survive.
std::vector<std::string> wrapLine(std::string_view line, size_t width) {
  std::vector<std::string> out;
  while (line.size() > width) {
    size_t cut = line.rfind(' ', width);
    if (cut == std::string_view::npos || cut == 0) cut = width;
    out.emplace_back(line.substr(0, cut));
    line.remove_prefix(cut);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  }
  out.emplace_back(line);
  return out;
}

// The order matters because locateHelpFile returns the first match: the current folder, then the
// program's own folder, then share/NAME under the program folder's parent. When /proc/self/exe
// cannot be read, only the current folder is searched.
std::vector<std::filesystem::path> searchFolders() {
  std::vector<std::filesystem::path> folders{std::filesystem::current_path()};
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    folders.push_back(exe.parent_path());
    if (!shareFolder().empty()) {
      folders.push_back(exe.parent_path().parent_path() / "share" / shareFolder());
    }
  }
  return folders;
}

// rows and cols include the frame, so rows - 2 text lines from index first are drawn. Each body
// line is padded or cut to cols - 4 and framed by one blank on each side, which puts the text two
// columns inside the window edge.
void drawWindow(const HelpText& text, int top, int left, int rows, int cols, int first) {
  const int textRows = rows - 2;
  const bool more = static_cast<int>(text.lines.size()) > textRows;
  std::string line(static_cast<size_t>(cols), '\xCD');
  line.front() = '\xC9';
  line.back() = '\xBB';
  if (!text.title.empty()) {
    // Cutting the title to cols - 6 and adding two blanks leaves two frame characters on each side
    // when centred; for cols 40 and the 11-character title "Flight date", the 13-character string
    // starts at index 13.
    const std::string title = " " + text.title.substr(0, static_cast<size_t>(cols - 6)) + " ";
    line.replace(static_cast<size_t>((cols - static_cast<int>(title.size())) / 2), title.size(),
                 title);
  }
  putMapped(top, left, line, kFrameAttr);
  for (int r = 0; r < textRows; ++r) {
    const size_t k = static_cast<size_t>(first + r);
    std::string body = k < text.lines.size() ? text.lines[k] : std::string();
    body.resize(static_cast<size_t>(cols - 4), ' ');
    putMapped(top + 1 + r, left, "\xBA", kFrameAttr);
    putMapped(top + 1 + r, left + 1, " " + body + " ", kHelpAttr);
    putMapped(top + 1 + r, left + cols - 1, "\xBA", kFrameAttr);
  }
  line.assign(static_cast<size_t>(cols), '\xCD');
  line.front() = '\xC8';
  line.back() = '\xBC';
  // The scrolling keys are offered only when the text has more lines than the window shows. The
  // hint is drawn only if it fits with room for the corners, and it ends two columns before the
  // right edge.
  const std::string keys = more ? " PgUp PgDn: more   Esc: close " : " Esc: close ";
  if (static_cast<int>(keys.size()) + 4 <= cols) {
    line.replace(static_cast<size_t>(cols - static_cast<int>(keys.size()) - 2), keys.size(), keys);
  }
  putMapped(top + rows - 1, left, line, kFrameAttr);
}

}  // namespace

// The extension test looks only past the last slash or backslash, so a dot in a folder name
// doesn't count: "dir.v2/FLIGHT" becomes "dir.v2/FLIGHT.HLP". A blank name stays empty.
void setHelpFile(std::string_view name) {
  std::string n(trim(name));
  const auto slash = n.find_last_of("/\\");
  const std::string base = slash == std::string::npos ? n : n.substr(slash + 1);
  if (!n.empty() && base.find('.') == std::string::npos) n += ".HLP";
  fileName() = n;
}

const std::string& helpFile() {
  return fileName();
}

void setShareFolder(std::string_view name) {
  shareFolder() = name;
}

// A line that starts with '[' and contains ']' is a header; a '[' line without ']' is ordinary
// text. Text is collected only after the wanted header, and the next header ends the scan, so a
// later topic with the same name is never read. Lines before any matching header, including
// leading comments, are skipped.
std::optional<HelpText> findTopic(std::string_view fileText, std::string_view topic) {
  const std::string wanted = lower(trim(topic));
  if (wanted.empty()) return std::nullopt;
  std::optional<HelpText> found;
  std::istringstream in{std::string(fileText)};
  std::string raw;
  while (std::getline(in, raw)) {
    std::string_view line = raw;
    // Only the line-ending '\r' is dropped here; trailing blanks inside the text are kept as
    // written.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && line.front() == '[') {
      const auto close = line.find(']');
      if (close != std::string_view::npos) {
        if (found) break;
        if (lower(trim(line.substr(1, close - 1))) == wanted) {
          found.emplace();
          found->title = toCp437(trim(line.substr(close + 1)));
        }
        continue;
      }
    }
    if (!found) continue;
    for (auto& part : wrapLine(toCp437(line), kMaxTextCols))
      found->lines.push_back(std::move(part));
  }
  // Blank lines at either end of the topic are dropped. A topic whose body is all blank comes back
  // with no lines at all.
  if (found) {
    while (!found->lines.empty() && trim(found->lines.back()).empty()) found->lines.pop_back();
    while (!found->lines.empty() && trim(found->lines.front()).empty())
      found->lines.erase(found->lines.begin());
  }
  return found;
}

// A name with a folder part is searched only in that folder; a bare name goes through
// searchFolders. Each folder is listed and compared case-insensitively, so "flight.hlp" finds
// "FLIGHT.HLP" on a case-sensitive file system. A folder that cannot be listed sets the error
// code, which ends its loop instead of throwing.
std::optional<std::filesystem::path> locateHelpFile(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const std::filesystem::path given{std::string(name)};
  const std::string wanted = lower(given.filename().string());
  std::vector<std::filesystem::path> folders;
  if (given.has_parent_path()) {
    folders.push_back(given.parent_path());
  } else {
    folders = searchFolders();
  }
  for (const auto& folder : folders) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
      if (lower(it->path().filename().string()) == wanted && it->is_regular_file(ec))
        return it->path();
    }
  }
  return std::nullopt;
}

// An empty topic is answered before any file lookup. A file that cannot be read and an empty file
// are both reported as not found. Every result carries a title, "Help" when the topic's header
// gives none.
HelpText helpFor(std::string_view topic) {
  const std::string& name = helpFile();
  if (trim(topic).empty()) return {"Help", {"There is no help for this screen."}};
  const auto path = locateHelpFile(name);
  std::string contents;
  if (path) {
    std::ifstream in(*path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    if (in) contents = s.str();
  }
  if (!path || contents.empty()) {
    return {"Help",
            {"The help file " + (name.empty() ? std::string("(none)") : name) + " was not found."}};
  }
  if (auto t = findTopic(contents, topic)) {
    if (t->title.empty()) t->title = "Help";
    return *t;
  }
  return {"Help", {"There is no help for " + std::string(trim(topic)) + " in " + name + "."}};
}

// Shown lines and the title are in the PC character set already, so byte counts are column counts.
void showHelp(std::string_view topic) {
  auto& d = pc::machine().display();
  HelpText text = helpFor(topic);
  if (text.lines.empty()) text.lines.emplace_back();
  size_t widest = text.title.size() + 4;
  for (const auto& l : text.lines) widest = std::max(widest, l.size());
  // The window is four columns wider than the widest line (or the title plus four), clamped to
  // 36..74 columns, and at most 19 text rows plus two frame rows tall. Lines up to 50 wide give
  // cols 54, and on an 80-column display left would be (80 - 54) / 2 + 1 = 14, in 1-based
  // coordinates.
  const int cols = std::clamp(static_cast<int>(widest) + 4, 36, kMaxTextCols + 4);
  const int textRows = std::min(static_cast<int>(text.lines.size()), kMaxTextRows);
  const int rows = std::max(textRows, 1) + 2;
  const int top = (pc::Display::kRows - rows) / 2 + 1;
  const int left = (pc::Display::kCols - cols) / 2 + 1;
  // The highest first line that still fills the window; all scrolling clamps to 0..lastFirst. For
  // 30 lines in 19 rows it is 11, and for a text that fits it is 0, so scrolling does nothing.
  const int lastFirst = std::max(static_cast<int>(text.lines.size()) - textRows, 0);

  // The cells and the cursor are saved before anything is drawn, and the restore lambda puts back
  // all three.
  const pc::Region beneath = d.save(top, left, rows, cols);
  const int cursorRow = d.cursorRow(), cursorCol = d.cursorCol();
  const bool cursorOn = d.cursorVisible();
  auto restore = [&] {
    d.restore(beneath);
    d.setCursor(cursorRow, cursorCol);
    d.showCursor(cursorOn);
  };
  d.showCursor(false);
  int first = 0;
  try {
    for (;;) {
      drawWindow(text, top, left, rows, cols, first);
      const int key = pc::runtime().ask();
      if (key == pc::key::kDown) {
        first = std::min(first + 1, lastFirst);
      } else if (key == pc::key::kUp) {
        first = std::max(first - 1, 0);
      } else if (key == pc::key::kPgDn) {
        first = std::min(first + textRows, lastFirst);
      } else if (key == pc::key::kPgUp) {
        first = std::max(first - textRows, 0);
      } else if (key == pc::key::kHome) {
        first = 0;
      } else if (key == pc::key::kEnd) {
        first = lastFirst;
      } else {
        // Any key other than the six scrolling keys closes the window, Esc and Enter included.
        break;
      }
    }
  } catch (...) {
    // If reading a key throws, the screen and cursor are restored before the exception travels on,
    // so no window is left behind.
    restore();
    throw;
  }
  restore();
}

}  // namespace wb::screen
