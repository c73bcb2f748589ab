#include "runtime/store/errors.h"

#include <cctype>
#include <cerrno>
#include <cstring>

namespace wb::store {

namespace {
int lastError = kOk;
}

std::string_view errorText(int code) {
  switch (code) {
    case kOk:
      return "";
    case kFileNotFound:
      return "FILE NOT FOUND";
    case kRecordNotFound:
      return "RECORD NOT FOUND";
    case kDuplicateKey:
      return "CREATES DUPLICATE KEY";
    case kKeyFileMustBeRebuilt:
      return "KEY FILE MUST BE REBUILT";
    case kFileAlreadyOpen:
      return "FILE ALREADY OPEN";
    case kDeclarationMismatch:
      return "FILE DOES NOT MATCH ITS DECLARATION";
    case kAccessDenied:
      return "ACCESS DENIED";
    case kDiskFull:
      return "DISK FULL";
    case kDamagedFile:
      return "DATA FILE IS DAMAGED";
    case kFileNotOpen:
      return "FILE NOT OPEN";
    case kInvalidKey:
      return "INVALID KEY";
    case kFileInUse:
      return "FILE IN USE BY ANOTHER PROGRAM";
    default:
      return "FILE SYSTEM ERROR";
  }
}

int errorFromErrno(int err) {
  switch (err) {
    case 0:
      return kOk;
    case ENOENT:
    case ENOTDIR:
      return kFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EAGAIN:
    case ETXTBSY:
      return kAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    default:
      return kFileSystemError;
  }
}

std::string causeText(int err) {
  switch (err) {
    case EISDIR:
      return "is a folder";
    case ENOTDIR:
      return "is not a folder, or a folder on its way is not";
    case EACCES:
    case EPERM:
      return "permission denied";
    case EROFS:
      return "is on a read-only file system";
    case ENOSPC:
    case EDQUOT:
      return "no room left on the disk";
    case EIO:
      return "the disk could not read or write it (input/output error)";
    case ELOOP:
      return "is a symbolic link, which is never replaced or written through here";
    case ENOENT:
      return "does not exist";
    case EEXIST:
      return "exists already";
    default: {
      std::string words = std::strerror(err);
      if (!words.empty()) words[0] = static_cast<char>(std::tolower(words[0]));
      return words;
    }
  }
}

std::string Status::describe(std::string_view file) const {
  std::string out(text());
  // A missing file is all its code says.
  if (cause_ == 0 || cause_ == ENOENT) return out;
  out += ": ";
  out += file;
  out += ": ";
  out += causeText(cause_);
  return out;
}

int lastErrorCode() {
  return lastError;
}
std::string_view lastErrorText() {
  return errorText(lastError);
}
void setLastError(int code) {
  lastError = code;
}

}  // namespace wb::store
