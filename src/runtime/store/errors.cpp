/*
 * Maps the store's error codes to their texts and errno values to codes. It also keeps the
 * process-wide last error that setLastError records and lastErrorCode reads.
 */
#include "runtime/store/errors.h"

#include <cerrno>
#include <cstring>

#include "runtime/store/error_words.h"

namespace wb::store {

namespace {
// Starts as kOk; only setLastError changes it.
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
    // Unknown codes share kFileSystemError's text.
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
    // EAGAIN and ETXTBSY count as access denied, like the permission errors.
    case EAGAIN:
    case ETXTBSY:
      return kAccessDenied;
    case ENOSPC:
    case EDQUOT:
    // EFBIG, a file past its size limit, counts as disk full along with lack of space and quota.
    case EFBIG:
      return kDiskFull;
    default:
      return kFileSystemError;
  }
}

std::string Status::describe(std::string_view file) const {
  std::string out(text());
  // A missing file is all its code says.
  if (cause_ == 0 || cause_ == ENOENT) return out;
  // Example: fromErrno(ENOSPC).describe("FLIGHTS.DAT") gives "DISK FULL: FLIGHTS.DAT: no space
  // left on the disk".
  out += ": ";
  out += file;
  out += ": ";
  out += errorWords(cause_);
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
