#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "runtime/pc/clock.h"
#include "runtime/pc/keys.h"
#include "runtime/pc/machine.h"
#include "runtime/pc/runtime.h"
#include "runtime/term/terminal_backend.h"

namespace wb::term {
namespace {

// The backend on a pseudo-terminal: the test types into the master side and reads there what
// the backend drew. Reads wait for the expected bytes with a deadline (the kernel passes them
// on asynchronously); nothing waits for time to pass.
class TermBackend : public testing::Test {
 protected:
  void SetUp() override {
    int slave = -1;
    ASSERT_EQ(::openpty(&master_, &slave, nullptr, nullptr, nullptr), 0);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    setSize(80, 25);
    tty_ = std::make_unique<Tty>(slave, true);
    TerminalOptions options;
    options.programName = "Probe";
    options.resizeSettleMicros = 0;
    options.escapeDelayMicros = 500'000;  // sequences typed here are never cut by the delay
    backend_ = std::make_unique<TerminalBackend>(*tty_, options);
    machine_ = std::make_unique<pc::Machine>(*backend_, time_);
    runtime_ = std::make_unique<pc::Runtime>(*machine_);
  }
  void TearDown() override {
    machine_.reset();
    backend_.reset();
    tty_.reset();
    if (master_ >= 0) ::close(master_);
  }

  void setSize(int cols, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master_, TIOCSWINSZ, &ws);
  }
  // Reads what the backend wrote until `marker` has come (true) or a deadline passed.
  bool readUntil(std::string_view marker) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (output_.find(marker) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 100) > 0) drainOutput();
    }
    return true;
  }
  void drainOutput() {
    char buf[4096];
    ssize_t n;
    while ((n = ::read(master_, buf, sizeof buf)) > 0) output_.append(buf, static_cast<size_t>(n));
  }
  // Types the bytes, taking in the backend's input meanwhile so that a long paste cannot fill
  // the pseudo-terminal's buffer.
  void type(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(master_, bytes.data(), bytes.size());
      if (n > 0) bytes.remove_prefix(static_cast<size_t>(n));
      backend_->poll(*machine_);
      drainOutput();
    }
  }
  // The next n keyboard words the machine delivers.
  std::vector<uint16_t> keys(size_t n) {
    std::vector<uint16_t> got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (got.size() < n && std::chrono::steady_clock::now() < deadline) {
      backend_->wait(*machine_, 100'000);
      while (got.size() < n && runtime_->keyWaiting()) got.push_back(runtime_->askWord());
      drainOutput();
    }
    return got;
  }
  std::optional<pc::MouseReport> mouse() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      if (auto r = machine_->takeMouseReport()) return r;
      backend_->wait(*machine_, 100'000);
    }
    return std::nullopt;
  }
  // Waits until n bytes typed wait unread on the backend's side (the kernel passes them on
  // asynchronously).
  bool waitForInput(size_t n) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int waiting = 0;
    while (::ioctl(tty_->fd(), FIONREAD, &waiting) == 0 && static_cast<size_t>(waiting) < n) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd p{tty_->fd(), POLLIN, 0};
      ::poll(&p, 1, 100);
    }
    return static_cast<size_t>(waiting) >= n;
  }
  termios slaveMode() {
    termios t{};
    ::tcgetattr(tty_->fd(), &t);
    return t;
  }
  void start() {
    ASSERT_TRUE(backend_->start());
    ASSERT_TRUE(readUntil("\x1b[?u"));
    output_.clear();
  }

  int master_ = -1;
  std::string output_;
  pc::ManualTimeSource time_{pc::LocalTime{70'000, 0}};
  std::unique_ptr<Tty> tty_;
  std::unique_ptr<TerminalBackend> backend_;
  std::unique_ptr<pc::Machine> machine_;
  std::unique_ptr<pc::Runtime> runtime_;
};

TEST_F(TermBackend, StartTakesTheTerminalAndStopGivesItBack) {
  ASSERT_TRUE(slaveMode().c_lflag & ECHO);
  ASSERT_TRUE(backend_->start());
  EXPECT_FALSE(slaveMode().c_lflag & (ECHO | ICANON | ISIG));
  EXPECT_FALSE(slaveMode().c_iflag & IXON);  // Ctrl-Q and Ctrl-S are keys
  ASSERT_TRUE(readUntil("\x1b[?u"));
  for (const char* mode :
       {"\x1b[?1049h", "\x1b[?1000h", "\x1b[?1002h", "\x1b[?1006h", "\x1b[?2004h", "\x1b[>4;2m"}) {
    EXPECT_NE(output_.find(mode), std::string::npos) << mode + 1;
  }
  output_.clear();
  backend_->stop();
  ASSERT_TRUE(readUntil("\x1b[?1049l"));
  for (const char* mode : {"\x1b[?1000l", "\x1b[?1002l", "\x1b[?1006l", "\x1b[?2004l", "\x1b[>4m",
                           "\x1b[?25h", "\x1b[?7h"}) {
    EXPECT_NE(output_.find(mode), std::string::npos) << mode + 1;
  }
  EXPECT_TRUE(slaveMode().c_lflag & ECHO);
}

// A click's press ends the program, its release arrives before the terminal is given back: the
// shell must not read it, after the end nor while a child program runs.
TEST_F(TermBackend, WhatTheTerminalSentIsNotLeftForTheShell) {
  for (const bool child : {false, true}) {
    SCOPED_TRACE(child ? "child program" : "end");
    start();
    type("\x1b[<0;48;14M");
    ASSERT_TRUE(mouse());
    const std::string release = "\x1b[<0;48;14m";
    ASSERT_EQ(::write(master_, release.data(), release.size()),
              static_cast<ssize_t>(release.size()));
    ASSERT_TRUE(waitForInput(release.size()));
    if (child) {
      backend_->suspend();
    } else {
      backend_->stop();
    }
    // What the shell would read: the bytes waiting, line or not.
    termios mode = slaveMode();
    mode.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    ::tcsetattr(tty_->fd(), TCSANOW, &mode);
    int waiting = -1;
    ASSERT_EQ(::ioctl(tty_->fd(), FIONREAD, &waiting), 0);
    EXPECT_EQ(waiting, 0);
    if (child) backend_->resume();
    backend_->stop();
  }
}

TEST_F(TermBackend, KeysArriveAsKeyboardWords) {
  start();
  type("\x1b[1;2P\x14\xC3\xA9\x1b[27;5;13~\x1b[24;5~");
  EXPECT_EQ(keys(5), (std::vector<uint16_t>{0x5400, 0x1414, 0x0082, 0x1C0A, 0x8A00}));
}

TEST_F(TermBackend, TheTerminalsOwnCursorShapeComesBack) {
  TerminalOptions options;
  options.cursorStyle = CursorStyle::kDecscusr;
  TerminalBackend shaped(*tty_, options);
  EXPECT_NE(shaped.restoreSequence().find("\x1b[0 q"), std::string::npos);
  EXPECT_EQ(backend_->restoreSequence().find(" q"), std::string::npos);  // none was set
}

TEST_F(TermBackend, LoneEscWaitsOnlyForTheDelay) {
  TerminalOptions options;
  options.escapeDelayMicros = 0;
  TerminalBackend quick(*tty_, options);
  pc::Machine machine(quick, time_);
  pc::Runtime runtime(machine);
  ASSERT_TRUE(quick.start());
  ASSERT_EQ(::write(master_, "\x1b", 1), 1);
  for (int i = 0; i < 50 && !runtime.keyWaiting(); ++i) quick.wait(machine, 100'000);
  ASSERT_TRUE(runtime.keyWaiting());
  EXPECT_EQ(runtime.askWord(), pc::word::kEsc);
  quick.stop();
}

TEST_F(TermBackend, MouseReportsCarryShiftIntoTheFlagByte) {
  start();
  type("\x1b[<4;10;5M");
  auto press = mouse();
  ASSERT_TRUE(press);
  EXPECT_EQ(*press,
            (pc::MouseReport{pc::MouseReport::Kind::kPress, pc::MouseReport::kLeft, 5, 10, true}));
  EXPECT_TRUE(machine_->bios().flags() & pc::flag::kLeftShift);
  EXPECT_TRUE(machine_->bios().flags() & pc::flag::kNumLock);  // untouched
  type("\x1b[<0;10;5m");
  auto release = mouse();
  ASSERT_TRUE(release);
  EXPECT_FALSE(machine_->bios().flags() & pc::flag::kLeftShift);
}

TEST_F(TermBackend, TheWheelReachesOnlyAProgramThatAsksForIt) {
  start();
  type("\x1b[<64;10;5M\x1b[<65;10;5Mx");
  EXPECT_EQ(keys(1), (std::vector<uint16_t>{pc::wordForChar('x')}));
  EXPECT_FALSE(machine_->takeMouseReport());
  std::vector<int> notches;
  backend_->setWheelHandler([&](pc::Machine&, int notch) { notches.push_back(notch); });
  type("\x1b[<65;10;5M\x1b[<64;10;5M");
  for (int i = 0; i < 50 && notches.size() < 2; ++i) backend_->wait(*machine_, 100'000);
  EXPECT_EQ(notches, (std::vector<int>{1, -1}));
  EXPECT_FALSE(runtime_->keyWaiting());
}

TEST_F(TermBackend, DragFloodKeepsTheLatestPosition) {
  start();
  std::string flood = "\x1b[<0;1;1M";
  for (int i = 0; i < 2000; ++i) flood += "\x1b[<32;" + std::to_string(1 + i % 80) + ";2M";
  flood += "\x1b[<0;7;3m";
  type(flood);
  std::vector<pc::MouseReport> got;
  while (got.empty() || got.back().kind != pc::MouseReport::Kind::kRelease) {
    auto r = mouse();
    ASSERT_TRUE(r);
    got.push_back(*r);
  }
  EXPECT_EQ(got.front().kind, pc::MouseReport::Kind::kPress);
  EXPECT_EQ(got.back(), (pc::MouseReport{pc::MouseReport::Kind::kRelease, 0, 3, 7, false}));
  EXPECT_LT(got.size(), 256u);  // the machine's queue never overflowed
}

TEST_F(TermBackend, KeypadFollowsThePcsNumLock) {
  start();
  type("\x1b[57407u");
  EXPECT_EQ(keys(1), (std::vector<uint16_t>{0x4838}));
  type("\x1b[57360u");  // NumLock pressed: off now
  type("\x1b[57407u");
  EXPECT_EQ(keys(1), (std::vector<uint16_t>{pc::word::kUp}));
  EXPECT_FALSE(machine_->bios().flags() & pc::flag::kNumLock);
}

TEST_F(TermBackend, PasteFasterThanReadLosesNothing) {
  start();
  const std::string text(6000, 'k');
  type("\x1b[200~" + text + "\x1b[201~");
  const auto got = keys(text.size());
  ASSERT_EQ(got.size(), text.size());
  EXPECT_EQ(got.back(), 0x256B);
}

TEST_F(TermBackend, RejectedCharacterRingsTheBell) {
  start();
  type("\xE2\x82\xAC");
  for (int i = 0; i < 50 && machine_->bells() == 0; ++i) backend_->wait(*machine_, 100'000);
  EXPECT_EQ(machine_->bells(), 1);
  EXPECT_TRUE(readUntil("\a"));
  EXPECT_FALSE(runtime_->keyWaiting());
}

TEST_F(TermBackend, PresentWritesOnlyWhatChanged) {
  start();
  machine_->display().putText(1, 1, "Flight log", 0x1F);
  backend_->present(machine_->display());
  ASSERT_TRUE(readUntil("\x1b[?25h"));
  EXPECT_NE(output_.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(output_.find("Flight log"), std::string::npos);
  output_.clear();
  machine_->display().put(3, 3, {'Q', 0x07});
  backend_->present(machine_->display());
  ASSERT_TRUE(readUntil("\x1b[H"));
  EXPECT_EQ(output_, "\x1b[3;3HQ\x1b[H");
}

TEST_F(TermBackend, TooSmallTerminalShowsWhyUntilItIsLargeEnough) {
  setSize(60, 20);
  ASSERT_TRUE(backend_->start());  // says so at once, before anything is drawn
  ASSERT_TRUE(readUntil("60 x 20"));
  EXPECT_NE(output_.find("Probe needs a terminal of at least 80 x 25;"), std::string::npos);
  EXPECT_TRUE(backend_->tooSmall());
  // Resizes that keep it too small show the message again, nothing of the screen.
  setSize(79, 25);
  backend_->resized();
  backend_->present(machine_->display());
  ASSERT_TRUE(readUntil("79 x 25"));
  output_.clear();
  setSize(100, 30);
  backend_->resized();
  machine_->display().putText(2, 2, "ready", 0x07);
  backend_->present(machine_->display());
  ASSERT_TRUE(readUntil("ready"));
  EXPECT_NE(output_.find("\x1b[2J"), std::string::npos);
  EXPECT_FALSE(backend_->tooSmall());
}

TEST_F(TermBackend, InputWhileTheTerminalIsTooSmallIsDropped) {
  setSize(60, 20);
  start();
  // Up, Enter, a click and NumLock: none of them may reach the screen nobody sees.
  // The terminal's answer to the keyboard-protocol query comes after them and is taken: once it
  // is, they have been read.
  type("\x1b[A\r\x1b[<0;10;5M\x1b[<0;10;5m\x1b[57360u\x1b[?0u");
  for (int i = 0; i < 50 && !backend_->kittyKeyboard(); ++i) backend_->wait(*machine_, 100'000);
  ASSERT_TRUE(backend_->kittyKeyboard());
  EXPECT_FALSE(runtime_->keyWaiting());
  EXPECT_FALSE(machine_->takeMouseReport());
  EXPECT_TRUE(machine_->bios().flags() & pc::flag::kNumLock);
  // Once the terminal is large enough, keys count again; nothing typed before comes late.
  setSize(80, 25);
  backend_->resized();
  type("x");
  EXPECT_EQ(keys(1), (std::vector<uint16_t>{pc::wordForChar('x')}));
  EXPECT_FALSE(runtime_->keyWaiting());
}

TEST_F(TermBackend, ChildProgramGetsTheNormalTerminalAndAFullRepaintFollows) {
  start();
  backend_->present(machine_->display());
  ASSERT_TRUE(readUntil("\x1b[?25h"));
  output_.clear();
  backend_->suspend();
  ASSERT_TRUE(readUntil("\x1b[?1049l"));
  EXPECT_TRUE(slaveMode().c_lflag & ECHO);
  output_.clear();
  backend_->resume();
  ASSERT_TRUE(readUntil("\x1b[?u"));
  EXPECT_FALSE(slaveMode().c_lflag & ECHO);
  output_.clear();
  backend_->present(machine_->display());
  ASSERT_TRUE(readUntil("\x1b[?25h"));
  EXPECT_NE(output_.find("\x1b[2J"), std::string::npos);
}

// What the child writes lands on an empty screen, starting on its bottom line: the lines
// there before scroll up into the terminal's history, whatever the terminal's height.
TEST_F(TermBackend, TheChildProgramWritesOnAnEmptyScreen) {
  for (const int rows : {25, 40}) {
    SCOPED_TRACE(rows);
    setSize(80, rows);
    start();
    backend_->suspend();
    ASSERT_TRUE(readUntil("\x1b[?1049l"));
    const std::string placed = "\x1b[" + std::to_string(rows) + ";1H";
    ASSERT_TRUE(readUntil(placed));
    const size_t at = output_.find(placed) + placed.size();
    const std::string child = "from the child";
    ASSERT_EQ(::write(tty_->fd(), child.data(), child.size()), static_cast<ssize_t>(child.size()));
    ASSERT_TRUE(readUntil(child));
    const std::string between = output_.substr(at, output_.find(child) - at);
    EXPECT_EQ(std::count(between.begin(), between.end(), '\n'), rows) << between;
    EXPECT_EQ(between.find_first_not_of("\r\n"), std::string::npos) << between;
    EXPECT_GT(output_.find(placed), output_.rfind("\x1b[?1049l"));
    backend_->resume();
    backend_->stop();
    output_.clear();
  }
}

TEST_F(TermBackend, KittyAnswerTurnsTheProtocolOnAndOffAgainAtTheEnd) {
  start();
  type("\x1b[?0u");
  ASSERT_TRUE(readUntil("\x1b[>27u"));
  EXPECT_TRUE(backend_->kittyKeyboard());
  output_.clear();
  backend_->stop();
  ASSERT_TRUE(readUntil("\x1b[?1049l"));
  EXPECT_TRUE(output_.starts_with("\x1b[<u"));
}

TEST_F(TermBackend, LostTerminalEndsTheProgram) {
  start();
  ::close(master_);
  master_ = -1;
  for (int i = 0; i < 50 && !backend_->lost(); ++i) backend_->wait(*machine_, 100'000);
  EXPECT_TRUE(backend_->lost());
  EXPECT_THROW(machine_->waitTick(), pc::Terminate);
  backend_->present(machine_->display());  // no crash, nothing tried
}

TEST_F(TermBackend, AltTapReachesItsHandler) {
  int taps = 0;
  backend_->setAltTapHandler([&](pc::Machine&) { ++taps; });
  start();
  type("\x1b[57443u\x1b[57443;3:3u");
  for (int i = 0; i < 50 && taps == 0; ++i) backend_->wait(*machine_, 100'000);
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(machine_->bios().flags() & pc::flag::kAlt);
}

}  // namespace
}  // namespace wb::term
