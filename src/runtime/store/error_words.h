// The cause of a failed system call in words, for messages that name a file and say what is
// wrong with it: "is a folder", "permission denied", "no space left on the disk".
#pragma once

#include <string>

namespace wb::store {

std::string errorWords(int errnum);

}  // namespace wb::store
