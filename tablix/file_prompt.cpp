#include "tablix/file_prompt.h"

#include <string_view>

#include "runtime/pc/keys.h"

namespace wb::tablix {

namespace {

constexpr size_t kLongestName = 255;
constexpr uint8_t kPromptAttr = 0x70;   // black on light grey
constexpr uint8_t kFieldAttr = 0x1F;    // white on blue
constexpr uint8_t kMessageAttr = 0x4F;  // white on red
constexpr uint8_t kTitleAttr = 0x1E;
constexpr const char* kHint = " Enter: write  Esc: cancel";

}  // namespace

// Implements FilePrompt's editing and drawing. key() turns each keyboard word into an Outcome
// while editing name_ at cursor_. The caller acts on kTaken by trying the name and, when that
// fails, calls refuse() or askReplace(); these set the message and put the cursor at the end of
// the name. While asking_ is set, key() answers only to Y, N and Esc. finish() switches draw() to
// the closing text and the any-key line.
FilePrompt::Outcome FilePrompt::key(uint16_t keyboardWord) {
  const int code = pc::keyCodeOf(keyboardWord);
  if (asking_) {
    // The low byte is the character typed. Any key other than Y, N or Esc leaves the question
    // standing.
    const char answer = static_cast<char>(keyboardWord & 0xFF);
    if (answer == 'y' || answer == 'Y') {
      asking_ = false;
      message_.clear();
      return Outcome::kReplace;
    }
    if (answer == 'n' || answer == 'N' || code == pc::key::kEsc) {
      asking_ = false;
      message_.clear();
    }
    return Outcome::kEditing;
  }
  // Every handled key clears fresh_, so moving the cursor keeps the default name and stops the
  // next character from replacing it. Only ignored keys restore it.
  const bool wasFresh = fresh_;
  fresh_ = false;
  switch (code) {
    case pc::key::kEsc:
      return Outcome::kCancelled;
    case pc::key::kEnter:
      // A name that is empty or only spaces counts as no name.
      if (name_.find_first_not_of(' ') == std::string::npos) {
        refuse("Type the name of the file to write the report to.");
        return Outcome::kEditing;
      }
      return Outcome::kTaken;
    case pc::key::kLeft:
      if (cursor_ > 0) --cursor_;
      return Outcome::kEditing;
    case pc::key::kRight:
      if (cursor_ < name_.size()) ++cursor_;
      return Outcome::kEditing;
    case pc::key::kHome:
      cursor_ = 0;
      return Outcome::kEditing;
    case pc::key::kEnd:
      cursor_ = name_.size();
      return Outcome::kEditing;
    case pc::key::kBackspace:
      if (cursor_ > 0) name_.erase(--cursor_, 1);
      return Outcome::kEditing;
    case pc::key::kDel:
      if (cursor_ < name_.size()) name_.erase(cursor_, 1);
      return Outcome::kEditing;
    default:
      break;
  }
  const auto ch = static_cast<uint8_t>(keyboardWord & 0xFF);
  // A code of 256 or more, a control character or DEL inserts nothing, and leaves fresh_ as it
  // was.
  if (code >= 256 || ch < 0x20 || ch == 0x7F) {
    fresh_ = wasFresh;
    return Outcome::kEditing;
  }
  if (wasFresh) {
    name_.clear();
    cursor_ = 0;
  }
  // Names stop at 255 characters: further characters are dropped, but the message is still
  // cleared.
  if (name_.size() < kLongestName) name_.insert(cursor_++, 1, static_cast<char>(ch));
  message_.clear();
  return Outcome::kEditing;
}

void FilePrompt::refuse(std::string message) {
  message_ = std::move(message);
  // The cursor goes to the end so editing resumes after the refused name.
  cursor_ = name_.size();
  asking_ = false;
}

void FilePrompt::askReplace(std::string question) {
  refuse(std::move(question));
  asking_ = true;
}

void FilePrompt::finish(std::string text) {
  message_ = std::move(text);
  finished_ = true;
}

void FilePrompt::draw(pc::Display& display) const {
  constexpr int kCols = pc::Display::kCols;
  // Each draw first clears the whole screen in the field colour, so nothing from an earlier state
  // is left.
  display.fill(1, 1, pc::Display::kRows, kCols, ' ', kFieldAttr);
  if (!title_.empty()) display.write(1, 1, title_.substr(0, kCols), kTitleAttr);
  if (finished_) {
    // A long path is not cut: the text takes as many lines above the last as it needs.
    const size_t rows = (message_.size() + kCols - 1) / kCols;
    for (size_t r = 0; r < rows; ++r)
      display.write(kPromptRow - static_cast<int>(rows - r), 1, message_.substr(r * kCols, kCols),
                    kTitleAttr);
    std::string keys = kAnyKey;
    keys.resize(kCols, ' ');
    display.write(kPromptRow, 1, keys, kPromptAttr);
    display.showCursor(false);
    return;
  }
  const std::string label = kLabel;
  // The field gets whatever width the label and hint leave.
  const size_t fieldWidth = kCols - label.size() - std::string_view(kHint).size();
  // The field scrolls so that the cursor stays in it.
  const size_t first = cursor_ >= fieldWidth ? cursor_ - fieldWidth + 1 : 0;
  std::string field = name_.substr(first, fieldWidth);
  field.resize(fieldWidth, ' ');
  if (!message_.empty()) {
    // Padding to kCols makes the red attribute span the whole row.
    std::string m = " " + message_;
    m.resize(kCols, ' ');
    display.write(kMessageRow, 1, m.substr(0, kCols), kMessageAttr);
  }
  display.write(kPromptRow, 1, label, kPromptAttr);
  display.write(kPromptRow, static_cast<int>(label.size()) + 1, field, kFieldAttr);
  display.write(kPromptRow, static_cast<int>(label.size() + fieldWidth) + 1, kHint, kPromptAttr);
  display.setCursor(kPromptRow, static_cast<int>(label.size() + cursor_ - first) + 1);
  display.showCursor(true);
}

}  // namespace wb::tablix
