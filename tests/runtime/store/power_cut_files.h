// A double of the store's file system that can cut the power, as a disk with a volatile cache
// would see it. Every call goes on to the real files (in a test's own folder), so that the
// running program sees what it wrote, as it would in the page cache; beside that the double keeps
// what the disk has made permanent, and at the cut it lays onto the real files what a disk could
// hold after losing its power at that moment:
//
// - A write is permanent once a flush of its file (fdatasync) has returned after it, or when it
//   was itself a durable write: that makes its own range permanent and nothing else, as
//   RWF_DSYNC writes back only the range it wrote. Every other write is kept or lost at random,
//   each on its own, whether or not startWriteback sent it on its way; the write under way at
//   the cut is torn at 512-byte boundaries, each sector kept or lost at random.
// - A file changed through its shared mapping (key files) is taken as it stands at each flush;
//   at the cut each of its 4096-byte pages changed through the mapping since is kept or lost at
//   random.
// - Creating, renaming, linking, removing and truncating are permanent once the folder has been
//   flushed after them; until then the changes of a folder are kept up to one chosen at random
//   (a file system records them in order), and each truncation is kept or lost with its file's
//   writes.
// - A flush or change of a folder under way at the cut has not happened.
//
// The operations are counted from 1 (writes, durable writes, flushes, truncations and folder
// changes); cutAt(n) cuts the power as operation n starts. After the cut every call still
// reaches the real files, but nothing more becomes permanent. restore() then writes the disk's
// image into the folder, as the next boot would find it, and the double starts a new boot.
//
// The files of folders in the folder (the staging folder of staged files) are kept by their
// paths in it. Such folders are not modelled on their own: restore() makes those that the
// surviving files need, and a flush of any folder is taken as a flush of them all.
//
// It can also fail a call as a failing disk would: failAt(n, err) makes the n-th call (every
// call but close counted from 1) return -1 with errno err (EIO, ENOSPC, EROFS...) without doing
// anything. A flush that fails may have dropped what it was to make durable (the kernel marks
// the pages clean whether or not they reached the disk): the writes it covered never become
// permanent, whatever a later flush answers, and are kept or lost at random by restore().
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "runtime/store/file_system.h"

namespace wb::store::testing {

class PowerCutFiles : public FileSystem {
 public:
  // Takes the files the folder holds as they are, permanent.
  PowerCutFiles(std::string folder, uint32_t seed)
      : folder_(std::move(folder)),
        roots_{std::filesystem::absolute(folder_).lexically_normal(),
               std::filesystem::canonical(folder_)},
        random_(seed) {
    adoptFolder();
  }

  // Fails call `at` with err (0: none).
  void failAt(uint64_t at, int err) {
    failAt_ = at;
    failError_ = err;
    calls_ = 0;
  }
  uint64_t calls() const { return calls_; }

  // Cuts the power as operation `at` starts (0: never).
  void cutAt(uint64_t at) { cutAt_ = at; }
  bool cut() const { return cut_; }
  uint64_t operations() const { return operations_; }

  // Lays the disk's image into the folder: only the files the folder holds permanently, each
  // with what survived of it. The files must be closed. Starts the next boot.
  void restore() {
    std::map<std::string, std::vector<uint8_t>> image;
    for (auto& [name, node] : namespaceAfterCut()) image[name] = survivingBytes(*node);
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      std::filesystem::remove_all(entry.path());
    for (const auto& [name, bytes] : image) {
      const std::filesystem::path path = std::filesystem::path(folder_) / name;
      std::filesystem::create_directories(path.parent_path());
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
    cut_ = false;
    cutAt_ = 0;
    operations_ = 0;
    failAt_ = 0;
    calls_ = 0;
    ++boot_;
    adoptFolder();
  }

  // --- FileSystem ---------------------------------------------------------------------------

  int open(const std::string& path, int flags) override {
    if (failNow()) return -1;
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) return fd;
    const std::string name = nameOf(path);
    std::shared_ptr<Node>& node = live_[name];
    if (!node) {
      node = std::make_shared<Node>();
      if (!cut_) folderLog_.push_back({FolderChange::Create, name, "", node});
    } else if (flags & O_TRUNC) {
      if (!cut_) recordTruncate(*node, 0);
    }
    open_[fd] = {node, path};
    return fd;
  }
  void close(int fd) override {
    ::close(fd);
    open_.erase(fd);
  }
  ssize_t write(int fd, const void* data, size_t length, uint64_t offset) override {
    if (failNow()) return -1;
    const bool inFlight = startOperation();
    const ssize_t n = pwrite(fd, data, length, static_cast<off_t>(offset));
    if (n > 0 && !cutBefore(inFlight)) record(fd, data, size_t(n), offset, inFlight, false);
    return n;
  }
  ssize_t writeDurable(int fd, const void* data, size_t length, uint64_t offset) override {
    if (failNow()) return -1;
    const bool inFlight = startOperation();
    const ssize_t n = pwrite(fd, data, length, static_cast<off_t>(offset));
    if (n > 0 && !cutBefore(inFlight)) {
      record(fd, data, size_t(n), offset, inFlight, !inFlight);
      settle(*open_[fd].node);
    }
    return n;
  }
  int flush(int fd, void* map, size_t mapped) override {
    if (failNow()) {
      if (!cut_)
        for (Write& w : open_[fd].node->writes) w.dropped = !w.permanent && !w.truncateTo;
      errno = failError_;
      return -1;
    }
    if (startOperation() || cut_) return 0;
    Node& node = *open_[fd].node;
    if (map && mapped > 0) {
      // A mapped file: everything it holds now is permanent.
      node.disk = readFile(open_[fd].path);
      node.writes.clear();
      return 0;
    }
    for (Write& w : node.writes)
      if (!w.truncateTo && !w.dropped) w.permanent = true;
    settle(node);
    return 0;
  }
  int truncate(int fd, uint64_t length) override {
    if (failNow()) return -1;
    startOperation();  // a truncation under way at the cut has not happened
    const int result = ftruncate(fd, static_cast<off_t>(length));
    if (result == 0 && !cut_) recordTruncate(*open_[fd].node, length);
    return result;
  }
  int startWriteback(int, uint64_t, uint64_t) override { return failNow() ? -1 : 0; }
  int rename(const std::string& from, const std::string& to) override {
    if (failNow()) return -1;
    const bool inFlight = startOperation();
    const int result = std::rename(from.c_str(), to.c_str());
    if (result != 0) return result;
    // A folder moves with every file in it.
    const std::string fromName = nameOf(from), toName = nameOf(to);
    std::vector<std::pair<std::string, std::string>> moves;
    for (const auto& [name, node] : live_) {
      if (name == fromName) moves.emplace_back(name, toName);
      if (name.starts_with(fromName + "/"))
        moves.emplace_back(name, toName + name.substr(fromName.size()));
    }
    for (const auto& [oldName, newName] : moves) {
      auto node = live_[oldName];
      live_.erase(oldName);
      live_[newName] = node;
      if (!cut_ && !inFlight) changeFolder({FolderChange::Rename, oldName, newName, node});
    }
    return result;
  }
  int link(const std::string& existing, const std::string& name) override {
    if (failNow()) return -1;
    const bool inFlight = startOperation();
    const int result = ::link(existing.c_str(), name.c_str());
    if (result == 0) {
      auto node = live_[nameOf(existing)];
      live_[nameOf(name)] = node;
      if (!cut_ && !inFlight)
        changeFolder({FolderChange::Link, nameOf(existing), nameOf(name), node});
    }
    return result;
  }
  int remove(const std::string& path) override {
    if (failNow()) return -1;
    const bool inFlight = startOperation();
    const int result = ::unlink(path.c_str());
    if (result == 0) {
      live_.erase(nameOf(path));
      if (!cut_ && !inFlight) changeFolder({FolderChange::Remove, nameOf(path), "", nullptr});
    }
    return result;
  }
  int makeFolder(const std::string& path) override {
    if (failNow()) return -1;
    return ::mkdir(path.c_str(), 0777);
  }
  int renameAt(int fromFolder, const std::string& from, int toFolder,
               const std::string& to) override {
    if (failNow()) return -1;
    return rename(inOpenFolder(fromFolder, from), inOpenFolder(toFolder, to));
  }
  int removeAt(int folder, const std::string& name, bool isFolder) override {
    if (failNow()) return -1;
    const std::string path = inOpenFolder(folder, name);
    return isFolder ? ::rmdir(path.c_str()) : remove(path);
  }
  int flushFolder(const std::string&) override {
    if (failNow()) return -1;
    if (startOperation() || cut_) return 0;
    for (const FolderChange& c : folderLog_) apply(c, permanent_);
    folderLog_.clear();
    for (const auto& [name, node] : live_) {
      for (Write& w : node->writes)
        if (w.truncateTo) w.permanent = true;
      settle(*node);
    }
    return 0;
  }
  std::string bootId() override { return "power-cut-test-boot-" + std::to_string(boot_); }

 private:
  struct Write {
    uint64_t offset = 0;
    std::vector<uint8_t> bytes;
    std::optional<uint64_t> truncateTo;  // a truncation rather than a write
    bool permanent = false;
    bool torn = false;     // under way at the cut
    bool dropped = false;  // by a flush that failed: never permanent
  };
  struct Node {
    std::vector<uint8_t> disk;                  // what is permanent, writes settled into it
    std::vector<Write> writes;                  // in order, not all permanent
    std::optional<std::vector<uint8_t>> atCut;  // an open file's bytes at the cut
  };
  struct FolderChange {
    enum Kind { Create, Rename, Link, Remove } kind;
    std::string name, to;
    std::shared_ptr<Node> node;
  };
  struct OpenFile {
    std::shared_ptr<Node> node;
    std::string path;
  };
  using Names = std::map<std::string, std::shared_ptr<Node>>;

  // Counts a call; true (errno set) when it is the one to fail.
  bool failNow() {
    if (failAt_ == 0 || ++calls_ != failAt_) return false;
    errno = failError_;
    return true;
  }

  // Counts an operation; true when it is the one under way at the cut.
  bool startOperation() {
    if (cut_) return false;
    ++operations_;
    if (cutAt_ != 0 && operations_ == cutAt_) {
      cut_ = true;
      // What the program has written through its mappings by now is all a disk could have.
      for (auto& [fd, file] : open_) file.node->atCut = readFile(file.path);
      return true;
    }
    return false;
  }
  void adoptFolder() {
    open_.clear();
    live_.clear();
    permanent_.clear();
    folderLog_.clear();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
      if (!entry.is_regular_file()) continue;
      auto node = std::make_shared<Node>();
      node->disk = readFile(entry.path().string());
      live_[nameOf(entry.path().string())] = node;
    }
    permanent_ = live_;
  }
  bool cutBefore(bool inFlight) const { return cut_ && !inFlight; }

  // A name in a folder the caller opened, as a path.
  static std::string inOpenFolder(int folder, const std::string& name) {
    return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(folder)) / name;
  }
  // A file's path within the folder.
  std::string nameOf(const std::string& path) const {
    namespace fs = std::filesystem;
    const fs::path file = fs::absolute(path).lexically_normal();
    for (const fs::path& root : roots_) {
      const fs::path inside = file.lexically_relative(root);
      if (!inside.empty() && *inside.begin() != "..") return inside.generic_string();
    }
    return file.filename().string();
  }
  static std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  void record(int fd, const void* data, size_t length, uint64_t offset, bool torn, bool permanent) {
    Node& node = *open_[fd].node;
    const auto* p = static_cast<const uint8_t*>(data);
    node.writes.push_back({offset, {p, p + length}, std::nullopt, permanent, torn});
  }
  // A truncation is a change of the folder's records: permanent once the folder is flushed.
  void recordTruncate(Node& node, uint64_t length) {
    node.writes.push_back({length, {}, length, false, false});
  }
  // Folds the permanent writes at the front into the disk's bytes.
  void settle(Node& node) {
    size_t settled = 0;
    while (settled < node.writes.size() && node.writes[settled].permanent) {
      apply(node.writes[settled], node.disk, nullptr);
      ++settled;
    }
    node.writes.erase(node.writes.begin(), node.writes.begin() + static_cast<long>(settled));
  }

  void changeFolder(FolderChange change) { folderLog_.push_back(std::move(change)); }
  static void apply(const FolderChange& c, Names& names) {
    switch (c.kind) {
      case FolderChange::Create:
        names[c.name] = c.node;
        break;
      case FolderChange::Rename:
        names[c.to] = c.node;
        names.erase(c.name);
        break;
      case FolderChange::Link:
        names[c.to] = c.node;
        break;
      case FolderChange::Remove:
        names.erase(c.name);
        break;
    }
  }
  // The permanent names, with the changes of the folder since its last flush kept up to one
  // chosen at random: a file system records them in order.
  Names namespaceAfterCut() {
    Names names = permanent_;
    const size_t kept = random_() % (folderLog_.size() + 1);
    for (size_t i = 0; i < kept; ++i) apply(folderLog_[i], names);
    return names;
  }

  // A write laid on bytes; torn writes keep a random choice of their 512-byte sectors.
  void apply(const Write& w, std::vector<uint8_t>& bytes, std::mt19937* tear) {
    if (w.truncateTo) {
      bytes.resize(*w.truncateTo);
      return;
    }
    for (uint64_t at = w.offset; at < w.offset + w.bytes.size();) {
      const uint64_t sectorEnd =
          std::min<uint64_t>((at / 512 + 1) * 512, w.offset + w.bytes.size());
      if (!tear || (*tear)() % 2) {
        if (bytes.size() < sectorEnd) bytes.resize(sectorEnd, 0);
        std::copy(w.bytes.begin() + static_cast<long>(at - w.offset),
                  w.bytes.begin() + static_cast<long>(sectorEnd - w.offset),
                  bytes.begin() + static_cast<long>(at));
      }
      at = sectorEnd;
    }
  }

  // What a disk holds of a file after the cut.
  std::vector<uint8_t> survivingBytes(Node& node) {
    std::vector<uint8_t> bytes = node.disk, written = node.disk;
    for (const Write& w : node.writes) {
      apply(w, written, nullptr);
      if (w.permanent)
        apply(w, bytes, nullptr);
      else if (w.torn)
        apply(w, bytes, &random_);
      else if (random_() % 2)
        apply(w, bytes, nullptr);
    }
    if (node.atCut) mixMappedPages(*node.atCut, written, bytes);
    return bytes;
  }
  // An open file's pages that differ from what its writes made were changed through its
  // mapping since its last flush: each the old or the new at random.
  void mixMappedPages(const std::vector<uint8_t>& atCut, const std::vector<uint8_t>& written,
                      std::vector<uint8_t>& bytes) {
    for (size_t page = 0; page < atCut.size(); page += 4096) {
      const size_t end = std::min(atCut.size(), page + 4096);
      const bool changed =
          written.size() < end || !std::equal(atCut.begin() + static_cast<long>(page),
                                              atCut.begin() + static_cast<long>(end),
                                              written.begin() + static_cast<long>(page));
      if (!changed || random_() % 2) continue;
      if (bytes.size() < end) bytes.resize(end, 0);
      std::copy(atCut.begin() + static_cast<long>(page), atCut.begin() + static_cast<long>(end),
                bytes.begin() + static_cast<long>(page));
    }
  }

  std::string folder_;
  std::filesystem::path roots_[2];  // the folder as given and as the system names it
  std::mt19937 random_;
  uint64_t operations_ = 0, cutAt_ = 0;
  uint64_t calls_ = 0, failAt_ = 0;
  int failError_ = 0;
  bool cut_ = false;
  int boot_ = 1;
  std::map<int, OpenFile> open_;
  Names live_, permanent_;
  std::vector<FolderChange> folderLog_;
};

}  // namespace wb::store::testing
