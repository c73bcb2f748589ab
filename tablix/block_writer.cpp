#include "tablix/block_writer.h"

#include <cerrno>
#include <utility>

namespace wb::tablix {

namespace {
// Blocks that may wait for the thread: enough to ride over a slow write, few enough to add
// little to the memory a report takes.
constexpr size_t kMostWaiting = 2;
}  // namespace

BlockWriter::BlockWriter(ReportFileSystem& files, int fd, uint64_t offset)
    : files_(files), fd_(fd), written_(offset), thread_([this] { run(); }) {}

BlockWriter::~BlockWriter() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

int BlockWriter::writeBlock(ReportFileSystem& files, int fd, uint64_t offset,
                            const std::string& data, uint64_t& written) {
  size_t done = 0;
  int error = 0;
  while (done < data.size()) {
    const ssize_t n = files.write(fd, data.data() + done, data.size() - done);
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // The disk starts on each block at once rather than on the whole report at the end, whose
  // flush then waits for little more than the last block.
  if (done > 0) files.startWriting(fd, static_cast<off_t>(offset), static_cast<off_t>(done));
  written = done;
  return error;
}

void BlockWriter::hand(std::string& block) {
  std::string room;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return full_.size() < kMostWaiting; });
    full_.push_back(std::move(block));
    if (!free_.empty()) {
      room = std::move(free_.back());
      free_.pop_back();
    }
  }
  changed_.notify_all();
  room.clear();
  block = std::move(room);
}

int BlockWriter::finish(uint64_t& written) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return full_.empty() && !writing_; });
  written = written_;
  return error_;
}

void BlockWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return ending_ || !full_.empty(); });
    if (full_.empty()) return;
    std::string block = std::move(full_.front());
    full_.pop_front();
    writing_ = true;
    const bool failed = error_ != 0;
    const uint64_t offset = written_;
    lock.unlock();
    changed_.notify_all();
    // After a failure the rest is not tried.
    uint64_t done = 0;
    const int error = failed ? 0 : writeBlock(files_, fd_, offset, block, done);
    lock.lock();
    written_ += done;
    if (error_ == 0) error_ = error;
    writing_ = false;
    free_.push_back(std::move(block));
    changed_.notify_all();
  }
}

}  // namespace wb::tablix
