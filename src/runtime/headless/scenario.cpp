/*
 * Runs a program on its own thread over a headless terminal, a manual clock and a pc::Machine, in
 * a folder that becomes the process's current directory while the program runs. Every input or
 * clock action queues something and then calls settle, so it returns only once the program waits
 * again or has ended. Screen reads go straight to the machine's display. start must come first:
 * before it there is no program thread to take the turn that settle hands over, and settle would
 * wait forever.
 */
#include "runtime/headless/scenario.h"

#include <stdlib.h>

#include <stdexcept>

#include "runtime/pc/cp437.h"
#include "runtime/pc/dates.h"
#include "runtime/pc/keys.h"

namespace wb::headless {
namespace fs = std::filesystem;

namespace {

pc::LocalTime withDefaultDay(pc::LocalTime t) {
  // A day of 0 stands for the default day, so Options cannot ask for day number 0 itself.
  if (t.day == 0) t.day = pc::dateOf(12, 13, 2026);
  return t;
}

}  // namespace

Scenario::Scenario(std::function<void()> program) : Scenario(std::move(program), Options{}) {}

Scenario::Scenario(std::function<void()> program, Options options)
    : program_(std::move(program)), time_(withDefaultDay(options.start)) {
  // A folder made here is owned and removed by the destructor; a given folder is created if needed
  // and left in place.
  if (options.folder.empty()) {
    char tmpl[] = "/tmp/wb-scenario-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("cannot make a scenario folder");
    folder_ = tmpl;
    ownsFolder_ = true;
  } else {
    folder_ = options.folder;
    fs::create_directories(folder_);
  }
  // time_ and terminal_ are declared before machine_, so both are built before the machine that
  // refers to them.
  machine_ = std::make_unique<pc::Machine>(terminal_, time_);
  runtime_ = std::make_unique<pc::Runtime>(*machine_);
}

Scenario::~Scenario() {
  if (thread_.joinable()) {
    if (!terminal_.finished()) {
      // The program only ends at a wait, so abandon is followed by a settle to wake it; without
      // that, join would block.
      terminal_.abandon();
      try {
        terminal_.settle();
      } catch (...) {
        // The test is over; what the abandoned program threw does not matter any more.
      }
    }
    thread_.join();
  }
  // The runtime is torn down before the machine it was built on.
  runtime_.reset();
  machine_.reset();
  std::error_code ec;
  if (!previousFolder_.empty()) fs::current_path(previousFolder_, ec);
  if (ownsFolder_) fs::remove_all(folder_, ec);
}

void Scenario::start() {
  previousFolder_ = fs::current_path();
  fs::current_path(folder_);
  thread_ = std::thread([this] {
    terminal_.begin();
    std::exception_ptr failure;
    try {
      status_ = runtime_->run(program_);
    } catch (...) {
      failure = std::current_exception();
    }
    terminal_.finish(failure);
  });
  terminal_.settle();
}

void Scenario::send(HeadlessTerminal::Input input) {
  terminal_.send(input);
  terminal_.settle();
}

void Scenario::settle() {
  terminal_.settle();
}

void Scenario::key(std::string_view name) {
  const auto w = pc::wordByName(name);
  if (!w) throw std::invalid_argument("no key named " + std::string(name));
  send(*w);
}

// All characters are queued before one settle, so the program finds them as type-ahead in one go.
void Scenario::type(std::string_view text) {
  for (char ch : text) terminal_.send(pc::wordForChar(static_cast<uint8_t>(ch)));
  terminal_.settle();
}

void Scenario::word(uint16_t keyboardWord) {
  send(keyboardWord);
}

void Scenario::press(int row, int col, uint8_t buttons, bool shift) {
  send(pc::MouseReport{pc::MouseReport::Kind::kPress, buttons, row, col, shift});
}

void Scenario::moveTo(int row, int col, uint8_t buttons) {
  send(pc::MouseReport{pc::MouseReport::Kind::kMotion, buttons, row, col, false});
}

void Scenario::release(int row, int col) {
  send(pc::MouseReport{pc::MouseReport::Kind::kRelease, 0, row, col, false});
}

void Scenario::click(int row, int col, bool shift) {
  terminal_.send(
      pc::MouseReport{pc::MouseReport::Kind::kPress, pc::MouseReport::kLeft, row, col, shift});
  terminal_.send(pc::MouseReport{pc::MouseReport::Kind::kRelease, 0, row, col, shift});
  terminal_.settle();
}

void Scenario::rightClick(int row, int col) {
  terminal_.send(
      pc::MouseReport{pc::MouseReport::Kind::kPress, pc::MouseReport::kRight, row, col, false});
  terminal_.send(pc::MouseReport{pc::MouseReport::Kind::kRelease, 0, row, col, false});
  terminal_.settle();
}

void Scenario::bothClick(int row, int col) {
  const uint8_t both = pc::MouseReport::kLeft | pc::MouseReport::kRight;
  terminal_.send(
      pc::MouseReport{pc::MouseReport::Kind::kPress, pc::MouseReport::kLeft, row, col, false});
  terminal_.send(pc::MouseReport{pc::MouseReport::Kind::kPress, both, row, col, false});
  terminal_.send(pc::MouseReport{pc::MouseReport::Kind::kRelease, 0, row, col, false});
  terminal_.settle();
}

void Scenario::drag(int fromRow, int fromCol, int toRow, int toCol) {
  press(fromRow, fromCol);
  // Motion is reported once per step of the longer axis, using integer division. From (2,3) to
  // (5,9) is 6 steps, the first to (2,4) and the last to (5,9); equal ends give no motion at all.
  const int steps = std::max(std::abs(toRow - fromRow), std::abs(toCol - fromCol));
  for (int i = 1; i <= steps; ++i) {
    moveTo(fromRow + (toRow - fromRow) * i / steps, fromCol + (toCol - fromCol) * i / steps);
  }
  release(toRow, toCol);
}

void Scenario::advanceTicks(int64_t ticks) {
  time_.advanceTicks(ticks);
  terminal_.settle();
}

void Scenario::advanceMillis(int64_t millis) {
  time_.advanceMicros(millis * 1000);
  terminal_.settle();
}

std::string Scenario::row(int r) const {
  return text(r, 1, pc::Display::kCols);
}

std::string Scenario::text(int r, int c, int length) const {
  std::string out;
  for (int i = 0; i < length; ++i) out += static_cast<char>(cell(r, c + i).ch);
  return out;
}

pc::Cell Scenario::cell(int r, int c) const {
  return machine_->display().cell(r, c);
}
int Scenario::cursorRow() const {
  return machine_->display().cursorRow();
}
int Scenario::cursorCol() const {
  return machine_->display().cursorCol();
}
bool Scenario::cursorVisible() const {
  return machine_->display().cursorVisible();
}

std::string Scenario::dump() const {
  std::string out;
  for (int r = 1; r <= pc::Display::kRows; ++r) {
    out += pc::cp437ToUtf8(row(r));
    out += '\n';
  }
  return out;
}

}  // namespace wb::headless
