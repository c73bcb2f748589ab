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
