// Where a report file may be written. The files the report reads and the files the log needs are
// never written over: a name is compared with them by what it resolves to (device and inode),
// so another spelling, a hard link or a symbolic link to one of them is refused as well. Any
// other file that exists is replaced only when the user says so.
#pragma once

#include <sys/types.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace wb::tablix {

class ProtectedFiles {
 public:
  // A file that must not be written over; one that does not exist is no danger.
  void add(const std::string& path);
  // The data file and its key file (the store names it NAME.KEY beside the data).
  void addDataFile(const std::string& path);
  // Every file in `folder` whose extension (".DAT", in any case) is one of `extensions`.
  void addFolder(const std::string& folder, std::initializer_list<std::string_view> extensions);
  // The protected file's name when `path` resolves to one, else empty.
  std::string find(const std::string& path) const;

 private:
  struct Id {
    dev_t device;
    ino_t inode;
    std::string name;
  };
  std::vector<Id> ids_;
};

struct ReportTarget {
  enum class Kind { kNew, kExisting, kRefused };
  Kind kind;
  std::string message;  // why it is refused, or the question before replacing
};

// What writing the report to `path` would do; `shown` is the name as the messages show it.
ReportTarget examineTarget(const std::string& path, const std::string& shown,
                           const ProtectedFiles& protectedFiles);

}  // namespace wb::tablix
