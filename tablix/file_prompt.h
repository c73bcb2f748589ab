// The question for the report file's name, on the bottom line of the screen: the default
// REPORT.TXT stands in the field and the first character typed replaces it; Left, Right, Home,
// End, Backspace and Del edit; Enter takes the name, Esc gives up. A name that cannot be
// created is refused with its reason on the line above and the question is asked again. For a
// file that exists the line above asks whether to replace it: Y replaces, N or Esc goes back to
// the name.
//
// A model over keyboard words that draws into display memory, for the terminal and the tests.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/pc/display.h"

namespace wb::tablix {

class FilePrompt {
 public:
  static constexpr int kMessageRow = 24;
  static constexpr int kPromptRow = 25;
  static constexpr const char* kLabel = "Report file name: ";
  static constexpr const char* kDefaultName = "REPORT.TXT";

  explicit FilePrompt(std::string title = {}) : title_(std::move(title)) {}

  // kTaken: Enter on a name; kReplace: Y to the question whether to replace the file.
  enum class Outcome { kEditing, kTaken, kReplace, kCancelled };
  Outcome key(uint16_t keyboardWord);
  // The name taken could not be created: show why and edit it again.
  void refuse(std::string message);
  // The name taken is a file that exists: ask whether to replace it.
  void askReplace(std::string question);
  // The report is written: the screen says `text` (where it went, how much) and that any key
  // goes back.
  void finish(std::string text);
  static constexpr const char* kAnyKey = " Any key goes back.";
  bool asking() const { return asking_; }
  const std::string& name() const { return name_; }  // code page 437
  const std::string& message() const { return message_; }
  void draw(pc::Display& display) const;

 private:
  std::string title_;
  std::string name_ = kDefaultName;
  std::string message_;
  size_t cursor_ = name_.size();
  bool fresh_ = true;  // the default stands untouched: typing replaces it
  bool asking_ = false;
  bool finished_ = false;
};

}  // namespace wb::tablix
