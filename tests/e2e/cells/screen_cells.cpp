// Runs the real wingbook in a pseudo-terminal read by libvterm and compares the cells of a few
// screens (character, foreground, background, blink, reverse) with fixture files.
//
//   wb_screen_cells WINGBOOK MAKE_LOG MAKE_REPORT_LOG SHARE FIXTURES MODE [--update]
//
// MAKE_LOG writes the demo log into the folder it is given; MAKE_REPORT_LOG writes a log of
// three entries into the current folder, whose whole report fits one screen of the viewer.
// MODE is truecolor (COLORTERM=truecolor), 16 (no COLORTERM) or linux (TERM=linux). --update
// writes the fixtures instead of comparing. A mismatch lists every cell that differs.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/pc/cp437.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr auto kWaitLimit = std::chrono::seconds(10);
// The screen counts as drawn when nothing has come for this long after the awaited text.
constexpr int kQuietMs = 150;

struct Mode {
  const char* name;
  const char* term;
  const char* colorterm;  // nullptr: unset
};
constexpr Mode kModes[] = {
    {"truecolor", "xterm-256color", "truecolor"},
    {"16", "xterm-256color", nullptr},
    {"linux", "linux", nullptr},
};

std::string colorName(const VTermColor& c, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return "default";
  char text[16];
  if (VTERM_COLOR_IS_INDEXED(&c)) {
    std::snprintf(text, sizeof text, "%u", c.indexed.idx);
  } else {
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.rgb.red, c.rgb.green, c.rgb.blue);
  }
  return text;
}

// One cell as the fixture records it: its character and its look ("fg/bg" and flags).
struct Cell {
  std::string ch;
  std::string look;
  bool operator==(const Cell&) const = default;
};
using Screen = std::vector<Cell>;  // kRows * kCols, row by row

// The child on the pseudo-terminal and the terminal that reads it.
class Terminal {
 public:
  Terminal(const std::string& program, const std::string& folder, const Mode& mode) {
    vt_ = vterm_new(kRows, kCols);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
    vterm_output_set_callback(vt_, &Terminal::answer, this);
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kCols;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (chdir(folder.c_str()) != 0) _exit(126);
      setenv("TERM", mode.term, 1);
      if (mode.colorterm) {
        setenv("COLORTERM", mode.colorterm, 1);
      } else {
        unsetenv("COLORTERM");
      }
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("LC_ALL");
      unsetenv("TMUX");
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Terminal() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    vterm_free(vt_);
  }

  bool started() const { return pid_ > 0 && master_ >= 0; }
  void send(const std::string& keys) { (void)!write(master_, keys.data(), keys.size()); }

  // Reads until the screen shows `text` and has then been quiet; false after the limit.
  bool waitFor(const std::string& text) {
    const auto limit = Clock::now() + kWaitLimit;
    while (Clock::now() < limit) {
      const bool shown = contents().find(text) != std::string::npos;
      if (!pump(shown ? kQuietMs : 50) && shown) return true;
      if (ended_) return contents().find(text) != std::string::npos;
    }
    return false;
  }
  // Waits for the child to end; its exit status, or -1.
  int waitEnd() {
    const auto limit = Clock::now() + kWaitLimit;
    while (!ended_ && Clock::now() < limit) pump(50);
    return ended_ ? status_ : -1;
  }

  std::string contents() const {
    std::string text;
    for (const Cell& c : cells()) text += c.ch;
    return text;
  }
  Screen cells() const {
    Screen out;
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
        Cell x;
        if (cell.chars[0]) {
          wb::pc::appendUtf8(x.ch, cell.chars[0]);
        } else {
          x.ch = " ";
        }
        x.look = colorName(cell.fg, true) + "/" + colorName(cell.bg, false);
        if (cell.attrs.blink) x.look += "+blink";
        if (cell.attrs.reverse) x.look += "+reverse";
        out.push_back(x);
      }
    }
    return out;
  }

 private:
  static void answer(const char* s, size_t len, void* user) {
    auto* self = static_cast<Terminal*>(user);
    (void)!write(self->master_, s, len);
  }
  // Feeds what arrives within `ms` to the terminal; false when nothing came.
  bool pump(int ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return reap();
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return reap();
    vterm_input_write(vt_, buffer, static_cast<size_t>(n));
    return true;
  }
  bool reap() {
    int status = 0;
    if (!ended_ && waitpid(pid_, &status, WNOHANG) == pid_) {
      ended_ = true;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return false;
  }

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = -1;
};

// The fixture file: a legend of looks by letter, then each row's characters and its looks.
std::string fixtureText(const Screen& screen) {
  std::map<std::string, char> letters;
  std::vector<std::string> order;
  for (const Cell& c : screen) {
    if (letters.emplace(c.look, static_cast<char>('a' + letters.size())).second) {
      order.push_back(c.look);
    }
  }
  std::ostringstream out;
  out << "# looks: letter foreground/background[+flags]\n";
  for (const std::string& look : order) out << letters[look] << ' ' << look << '\n';
  out << "# rows: the characters, then each cell's look\n";
  for (int r = 0; r < kRows; ++r) {
    std::string text, looks;
    for (int c = 0; c < kCols; ++c) {
      const Cell& cell = screen[static_cast<size_t>(r * kCols + c)];
      text += cell.ch;
      looks += letters[cell.look];
    }
    out << '|' << text << "|\n|" << looks << "|\n";
  }
  return out.str();
}

// Reads a fixture back into cells; empty when it cannot be read.
Screen readFixture(const fs::path& path) {
  std::ifstream in(path);
  std::map<char, std::string> looks;
  std::vector<std::string> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '|') {
      rows.push_back(line.substr(1, line.size() - 2));
    } else if (line.size() > 2) {
      looks[line[0]] = line.substr(2);
    }
  }
  Screen screen;
  if (rows.size() != 2 * kRows) return {};
  for (int r = 0; r < kRows; ++r) {
    const std::string& text = rows[static_cast<size_t>(2 * r)];
    const std::string& letters = rows[static_cast<size_t>(2 * r + 1)];
    size_t i = 0;
    for (int c = 0; c < kCols && c < static_cast<int>(letters.size()); ++c) {
      size_t len = 1;
      const auto b = static_cast<unsigned char>(text[i]);
      if (b >= 0xF0)
        len = 4;
      else if (b >= 0xE0)
        len = 3;
      else if (b >= 0xC0)
        len = 2;
      screen.push_back({text.substr(i, len), looks[letters[static_cast<size_t>(c)]]});
      i += len;
    }
  }
  return screen.size() == kRows * kCols ? screen : Screen{};
}

// The report writer heads its pages with the day it runs: that date, where the screen shows it
// (mm/dd/yy), is kept in the fixture as the letters "mm/dd/yy", so the fixture holds on any day.
// The day before counts too, for a run across midnight.
void maskToday(Screen& screen) {
  for (const int daysBack : {0, 1}) {
    const std::time_t when = std::time(nullptr) - daysBack * 24 * 60 * 60;
    std::tm local{};
    localtime_r(&when, &local);
    char today[16];
    std::strftime(today, sizeof today, "%m/%d/%y", &local);
    const std::string date = today, mask = "mm/dd/yy";
    std::string text;
    for (const Cell& c : screen) text += c.ch.size() == 1 ? c.ch : "?";
    const size_t at = text.find(date);
    if (at == std::string::npos) continue;
    for (size_t i = 0; i < mask.size(); ++i) screen[at + i].ch = mask.substr(i, 1);
    return;
  }
}

// Compares, or writes the fixture when updating; false on a mismatch.
bool check(const Screen& got, const fs::path& fixture, bool update) {
  if (update) {
    fs::create_directories(fixture.parent_path());
    std::ofstream(fixture) << fixtureText(got);
    std::printf("wrote %s\n", fixture.c_str());
    return true;
  }
  const Screen want = readFixture(fixture);
  if (want.empty()) {
    std::printf("FAIL: %s is missing or malformed\n", fixture.c_str());
    return false;
  }
  int differing = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i] == want[i]) continue;
    if (++differing <= 40) {
      std::printf("  row %2zu col %2zu: want '%s' %s, got '%s' %s\n", i / kCols + 1, i % kCols + 1,
                  want[i].ch.c_str(), want[i].look.c_str(), got[i].ch.c_str(), got[i].look.c_str());
    }
  }
  if (differing) {
    std::printf("FAIL: %s: %d cells differ (rows and columns from 1)\n--- screen now\n%s",
                fixture.c_str(), differing, fixtureText(got).c_str());
    return false;
  }
  std::printf("ok %s\n", fixture.filename().c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr,
                 "usage: %s WINGBOOK MAKE_LOG MAKE_REPORT_LOG SHARE FIXTURES MODE [--update]\n",
                 argv[0]);
    return 2;
  }
  const std::string program = fs::absolute(argv[1]), makeLog = argv[2];
  const std::string makeReportLog = fs::absolute(argv[3]);
  const fs::path share = argv[4], fixtures = fs::path(argv[5]) / argv[6];
  const bool update = argc > 7 && std::string(argv[7]) == "--update";
  const Mode* mode = nullptr;
  for (const Mode& m : kModes)
    if (m.name == std::string(argv[6])) mode = &m;
  if (!mode) return 2;

  const fs::path work = fs::temp_directory_path() / ("wb_cells_" + std::to_string(getpid()));
  const fs::path empty = work / "empty", log = work / "log", small = work / "small";
  for (const fs::path& f : {empty, log, small}) {
    fs::create_directories(f);
    for (const char* name : {"DEFAULTS.DAT", "WINGHELP.HLP"}) fs::copy_file(share / name, f / name);
  }
  const std::string make = makeLog + " " + log.string() + " >/dev/null";
  bool ok = std::system(make.c_str()) == 0;
  if (!ok) std::printf("FAIL: %s\n", make.c_str());
  const std::string makeSmall = "cd '" + small.string() + "' && '" + makeReportLog + "'";
  if (ok && std::system(makeSmall.c_str()) != 0) {
    ok = (std::printf("FAIL: %s\n", makeSmall.c_str()), false);
  }

  // `dated`: the screen shows the day it runs (see maskToday).
  auto step = [&](Terminal& t, const std::string& text, const char* fixture, bool dated = false) {
    if (!ok) return;
    if (!t.waitFor(text)) {
      std::printf("FAIL: the screen never showed '%s'\n%s", text.c_str(),
                  fixtureText(t.cells()).c_str());
      ok = false;
      return;
    }
    if (!fixture) return;
    Screen cells = t.cells();
    if (dated) maskToday(cells);
    ok = check(cells, fixtures / fixture, update) && ok;
  };

  // A fresh folder: the splash, then the empty log's offer of a first record.
  if (ok) {
    Terminal t(program, empty, *mode);
    ok = t.started();
    step(t, "Press Enter or Click Ok", "splash.cells");
    t.send("\r");
    step(t, "This table is empty.", "empty_table.cells");  // the empty log asks at once
    t.send("\x1b");
    if (ok && t.waitEnd() != 0) ok = (std::printf("FAIL: the run did not end with 0\n"), false);
  }
  // The demo log: the flight log, the entry form over its first entry and the calendar over its
  // date, the city pairs, the calculator, and the colour setup with its background picker.
  if (ok) {
    Terminal t(program, log, *mode);
    ok = t.started();
    step(t, "Press Enter or Click Ok", nullptr);
    t.send("\r");
    step(t, "03/07/22", "flight_log.cells");
    t.send("\r");
    step(t, "caLculator=F9", "entry_form.cells");
    t.send("\x1b[19~");  // F8: the calendar on the entry's date
    step(t, "Su   Mo   Tu", "calendar.cells");
    t.send("\x1b");
    step(t, "caLculator=F9", nullptr);
    t.send("\x1b");
    step(t, "Date      Company", nullptr);
    t.send("\x1bt");  // Alt-T: "ciTies"
    step(t, "Jump to -", "city_table.cells");
    t.send("\x1b");
    step(t, "Date      Company", nullptr);
    t.send("\x1b[20~");  // F9: the calculator
    step(t, "priNt", "calculator.cells");
    t.send("\x1b");
    step(t, "Date      Company", nullptr);
    t.send("\x1bo");  // Alt-O: "cOlors"
    step(t, "Color Usage Choices", "color_setup.cells");
    t.send("\r");  // Background
    step(t, "Background Colors", "color_picker.cells");
    t.send("\x1b");
    step(t, "Color Usage Choices", nullptr);
    t.send("\x1d");  // Ctrl-]: leaves the setup without storing
    step(t, "Date      Company", nullptr);
    t.send("\x1d");  // Ctrl-]: Ctrl-Esc ends the program
    if (ok && t.waitEnd() != 0) ok = (std::printf("FAIL: the run did not end with 0\n"), false);
  }
  // A small log: the report writer's viewer over the All Companies report on the screen, the
  // whole report (groups, totals, grand total) on its first page.
  if (ok) {
    Terminal t(program, small, *mode);
    ok = t.started();
    step(t, "Press Enter or Click Ok", nullptr);
    t.send("\r");
    step(t, "01/05/26  American", nullptr);
    t.send("\x1br");  // Alt-R: "Reports"
    step(t, "Unposted Miles-Selected", nullptr);
    t.send("\r");  // All Companies
    step(t, " Printer ", nullptr);
    t.send("\r");  // Screen
    step(t, "line 1 of", "report_viewer.cells", true);
    t.send("\x1b");
    step(t, "01/05/26  American", nullptr);
    t.send("\x1d");  // Ctrl-]: Ctrl-Esc ends the program
    if (ok && t.waitEnd() != 0) ok = (std::printf("FAIL: the run did not end with 0\n"), false);
  }
  fs::remove_all(work);
  return ok ? 0 : 1;
}
