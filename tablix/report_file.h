// The file a report is written to: created (or emptied) when its name is taken, written in
// UTF-8 in large blocks, each line ending as the form wants it (LF for text, CR LF for CSV).
#pragma once

#include <string>
#include <string_view>

#include "tablix/line_sink.h"

namespace wb::tablix {

class ReportFile : public LineSink {
 public:
  ~ReportFile() override;
  // Creates the file; false with the reason in `error` when it cannot be.
  bool create(const std::string& path, std::string& error);
  void setLineEnd(std::string_view end) { lineEnd_ = end; }
  void line(std::string_view text) override;
  // Writes what is left and closes; false with the reason when some of it was not written.
  bool close(std::string& error);

 private:
  void flush();
  int fd_ = -1;
  int errno_ = 0;
  std::string lineEnd_ = "\n";
  std::string buffer_;
};

// True when the name ends in ".csv", in any case.
bool wantsCsv(std::string_view name);

}  // namespace wb::tablix
