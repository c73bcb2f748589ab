// The blocks of a file written in order by a thread of their own while the next block is being
// filled: the copying into the system's cache and the disk's start on each block take no time
// from making the report on a machine with a second core. The first write that fails ends the
// writing; its cause is kept for the end.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tablix/report_file_system.h"

namespace wb::tablix {

class BlockWriter {
 public:
  // Writes to `fd` from `offset` on through `files`.
  BlockWriter(ReportFileSystem& files, int fd, uint64_t offset);
  ~BlockWriter();  // waits for the blocks handed over
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  // Takes the bytes of `block` to be written after those handed before, and leaves it empty
  // (with room for the next block). Waits while the thread is a few blocks behind, so that
  // the blocks waiting take little memory.
  void hand(std::string& block);
  // Waits until every block handed over is written or a write has failed: the failure's errno,
  // 0 when all was written; `written` counts the bytes that were.
  int finish(uint64_t& written);

  // Writes `data` whole to `fd` at `offset` (where the file ends) and asks the disk to start on
  // it: the errno of a failure, 0 when all was written; `written` counts the bytes that were.
  static int writeBlock(ReportFileSystem& files, int fd, uint64_t offset, const std::string& data,
                        uint64_t& written);

 private:
  void run();

  ReportFileSystem& files_;
  int fd_;
  uint64_t written_;  // the offset of the next byte
  int error_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> full_;   // handed over, not yet written
  std::vector<std::string> free_;  // written, their room kept for later blocks
  bool writing_ = false;           // the thread holds a block
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace wb::tablix
