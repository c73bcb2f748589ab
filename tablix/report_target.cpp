/*
 * Records protected files by device and inode and sorts a report's target into new, existing
 * (replaced after asking) or refused. Files are stated when added, so one created later is not
 * protected.
 */
#include "tablix/report_target.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "tablix/items.h"

namespace wb::tablix {

namespace {

std::string baseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void ProtectedFiles::add(const std::string& path) {
  struct stat st {};
  // A file that cannot be stated is not recorded; the name kept is the last part of the path, for
  // the message.
  if (::stat(path.c_str(), &st) == 0) ids_.push_back({st.st_dev, st.st_ino, baseName(path)});
}

void ProtectedFiles::addDataFile(const std::string& path) {
  add(path);
  std::filesystem::path key(path);
  // The key file's name is the data file's with its extension replaced, as FLIGHTS.DAT gives
  // FLIGHTS.KEY.
  add(key.replace_extension(".KEY").string());
}

void ProtectedFiles::addFolder(const std::string& folder,
                               std::initializer_list<std::string_view> extensions) {
  std::error_code ec;
  // A folder that cannot be read, or an error partway, ends the scan quietly with what was added
  // so far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string extension = upper(it->path().extension().string());
    for (std::string_view wanted : extensions)
      if (extension == wanted) add(it->path().string());
  }
}

std::string ProtectedFiles::find(const std::string& path) const {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  for (const Id& id : ids_)
    if (id.device == st.st_dev && id.inode == st.st_ino) return id.name;
  return {};
}

ReportTarget examineTarget(const std::string& path, const std::string& shown,
                           const ProtectedFiles& protectedFiles) {
  using Kind = ReportTarget::Kind;
  const std::string taken = protectedFiles.find(path);
  if (!taken.empty()) {
    // The protected file's name is added only when the typed name differs from it, as for a link.
    const std::string same = baseName(path) == taken ? "" : " (" + taken + ")";
    return {Kind::kRefused, shown + " is a file the log needs" + same + ": type another name."};
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {Kind::kNew, {}};
  if (S_ISDIR(st.st_mode)) return {Kind::kRefused, shown + " is a folder: type a file's name."};
  if (!S_ISREG(st.st_mode))
    return {Kind::kRefused, shown + " is not a plain file: type another name."};
  return {Kind::kExisting, shown + " exists. Replace it? Y: yes, N: type another name"};
}

}  // namespace wb::tablix
