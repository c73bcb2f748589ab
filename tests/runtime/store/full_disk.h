// The system's own files, with a disk that can fill up: while full, every write and truncation
// fails with ENOSPC and changes nothing, as a full disk would answer them.
//
//   FullDisk disk;
//   file.setFileSystem(disk);   // while the file is closed
//   disk.full = true;           // the next change fails
#pragma once

#include <cerrno>

#include "runtime/store/file_system.h"

namespace wb::store::testing {

class FullDisk : public FileSystem {
 public:
  bool full = false;

  int open(const std::string& path, int flags) override { return system().open(path, flags); }
  void close(int fd) override { system().close(fd); }
  ssize_t write(int fd, const void* data, size_t length, uint64_t offset) override {
    return full ? refuse() : system().write(fd, data, length, offset);
  }
  ssize_t writeDurable(int fd, const void* data, size_t length, uint64_t offset) override {
    return full ? refuse() : system().writeDurable(fd, data, length, offset);
  }
  int flush(int fd, void* map, size_t mapped) override { return system().flush(fd, map, mapped); }
  int truncate(int fd, uint64_t length) override {
    return full ? refuse() : system().truncate(fd, length);
  }
  int startWriteback(int fd, uint64_t offset, uint64_t length) override {
    return system().startWriteback(fd, offset, length);
  }
  int rename(const std::string& from, const std::string& to) override {
    return system().rename(from, to);
  }
  int link(const std::string& existing, const std::string& name) override {
    return system().link(existing, name);
  }
  int remove(const std::string& path) override { return system().remove(path); }
  int makeFolder(const std::string& path) override { return system().makeFolder(path); }
  int renameAt(int fromFolder, const std::string& from, int toFolder,
               const std::string& to) override {
    return system().renameAt(fromFolder, from, toFolder, to);
  }
  int removeAt(int folder, const std::string& name, bool isFolder) override {
    return system().removeAt(folder, name, isFolder);
  }
  int flushFolder(const std::string& folder) override { return system().flushFolder(folder); }
  std::string bootId() override { return system().bootId(); }

 private:
  static FileSystem& system() { return systemFiles(); }
  static int refuse() {
    errno = ENOSPC;
    return -1;
  }
};

}  // namespace wb::store::testing
