#include "tablix/sync_behind.h"

#include <cerrno>
#include <system_error>

namespace wb::tablix {

SyncBehind::SyncBehind(ReportFileSystem& files, int fd) : files_(files), fd_(fd) {
  // Without a thread (the system refused one) the writer's own flush at the end does it all.
  try {
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
  }
}

SyncBehind::~SyncBehind() {
  stop();
}

void SyncBehind::written(uint64_t bytes) {
  {
    const std::lock_guard lock(mutex_);
    written_ = bytes;
    if (written_ - flushed_ < kStride) return;
  }
  wake_.notify_one();
}

int SyncBehind::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
  return error_;
}

void SyncBehind::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || written_ - flushed_ >= kStride; });
    // The writer makes the rest durable itself: a flush begun now would only delay its own.
    if (stopping_ || error_ != 0) return;
    const uint64_t upTo = written_;
    lock.unlock();
    const int error = files_.syncWritten(fd_) == 0 ? 0 : errno;
    lock.lock();
    flushed_ = upTo;
    if (error != 0) error_ = error;
  }
}

}  // namespace wb::tablix
