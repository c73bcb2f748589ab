// Makes a file that is being written durable some way behind its writer, on a thread of its own.
// A disk's flush waits for all that was written since the flush before it: a large report
// flushed once at its end keeps its writer waiting for all of it (40 ms for 70 MB here), while
// one flushed every few megabytes as it is written waits at its end for the last few.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "tablix/report_file_system.h"

namespace wb::tablix {

class SyncBehind {
 public:
  // Bytes written between one flush and the next: a flush costs the disk a journal commit of its
  // own, which a few megabytes of data outweigh (every 4 MB left 2 ms to the last flush of 70
  // MB, every 8 MB 5 ms).
  static constexpr uint64_t kStride = uint64_t{4} << 20;

  SyncBehind(ReportFileSystem& files, int fd);
  ~SyncBehind();  // stop()
  SyncBehind(const SyncBehind&) = delete;
  SyncBehind& operator=(const SyncBehind&) = delete;

  // The file now holds `bytes`, all of them written: a flush starts once a stride more than at
  // the last one are.
  void written(uint64_t bytes);
  // Waits for a flush under way and ends the thread; the first of the flushes' failures (errno),
  // or 0. The file's last bytes are still to be made durable by its writer.
  int stop();

 private:
  void run();

  ReportFileSystem& files_;
  const int fd_;
  std::mutex mutex_;
  std::condition_variable wake_;
  uint64_t written_ = 0;
  uint64_t flushed_ = 0;
  bool stopping_ = false;
  int error_ = 0;
  std::thread thread_;
};

}  // namespace wb::tablix
