// The character set of an import file: UTF-8 (with or without a byte order mark) when its bytes
// are UTF-8, the PC character set (code page 437) otherwise; and its text in the PC character
// set, which is what the data files hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wb::importer {

enum class Encoding { kUtf8, kPc };

// The file's character set; a byte order mark is taken off the bytes.
Encoding detectEncoding(std::string_view& bytes);

// Why a text cannot be held in the PC character set.
struct Unencodable {
  std::string reason;
};

// The text in code page 437, or why it cannot be.
std::optional<Unencodable> toPc(std::string_view text, Encoding encoding, std::string& out);

}  // namespace wb::importer
