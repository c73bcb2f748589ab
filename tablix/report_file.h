// The file a report is written to, in UTF-8 in large blocks, each line ending as the form wants
// it (LF for text, CR LF for CSV). The report is written into a file without a name beside the
// target and takes the target's name only when it is complete: a report that fails, is
// cancelled or is killed leaves the old file as it was and no half-written file behind.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "tablix/line_sink.h"
#include "tablix/report_file_system.h"
#include "tablix/sync_behind.h"

namespace wb::tablix {

class ReportFile : public LineSink {
 public:
  explicit ReportFile(ReportFileSystem& files = systemReportFiles()) : files_(&files) {}
  ~ReportFile() override;  // without commit(): the report is thrown away
  // Opens the new file beside `path`; false with the reason in `error` when it cannot be.
  bool create(const std::string& path, std::string& error);
  void setLineEnd(std::string_view end) { lineEnd_ = end; }
  void line(std::string_view text) override;
  // Writes what is left, makes it durable and gives it the target's name; false with the
  // reason when some of it could not be done (the old file is then left as it was).
  bool commit(std::string& error);
  // Bytes and lines written so far.
  uint64_t size() const { return written_ + buffer_.size(); }
  uint64_t lines() const { return lines_; }

 private:
  void flush();
  bool nameTheFile();
  void discard();
  void stopSyncingBehind();

  ReportFileSystem* files_;
  int fd_ = -1;
  int errno_ = 0;
  std::string target_;
  std::string named_;  // the temporary name the file has, if any
  uint64_t written_ = 0;
  uint64_t lines_ = 0;
  std::string lineEnd_ = "\n";
  std::string buffer_;
  std::unique_ptr<SyncBehind> behind_;  // once the report is a stride long
};

// True when the name ends in ".csv", in any case.
bool wantsCsv(std::string_view name);

}  // namespace wb::tablix
