// Where the lines of a report go: the screen's viewer, the printer, a file. Lines are code page
// 437 text without a line end; "\f" at the start of a line begins a new printed page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wb::tablix {

class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void line(std::string_view text) = 0;
  // The heading line of a group at `level` (0 outermost) that begins: a sink laying out pages
  // keeps it with the group's first entry and repeats it on the pages the group continues on.
  virtual void groupHeading(size_t level, std::string_view text) {
    (void)level;
    line(text);
  }
  // The group at `level` (and those inside it) has ended, its total written.
  virtual void groupEnded(size_t level) { (void)level; }
  // A line that belongs with the next one (a total's label above its numbers): a sink laying
  // out pages keeps the two on one page.
  virtual void lineWithNext(std::string_view text) { line(text); }
};

// Lines kept in memory in one buffer (a large report is millions of lines).
class TextLines : public LineSink {
 public:
  void line(std::string_view text) override {
    starts_.push_back(text_.size());
    text_ += text;
  }
  size_t size() const { return starts_.size(); }
  std::string_view at(size_t i) const {
    const size_t end = i + 1 < starts_.size() ? starts_[i + 1] : text_.size();
    return std::string_view(text_).substr(starts_[i], end - starts_[i]);
  }

 private:
  std::string text_;
  std::vector<size_t> starts_;
};

}  // namespace wb::tablix
