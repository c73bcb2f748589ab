#include "import/text_encoding.h"

#include <cstdint>
#include <cstdio>

#include "runtime/pc/cp437.h"
#include "runtime/term/utf8.h"

namespace wb::importer {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

const uint8_t* bytesOf(std::string_view s) {
  return reinterpret_cast<const uint8_t*>(s.data());
}

bool isUtf8(std::string_view bytes) {
  for (size_t at = 0; at < bytes.size();) {
    // Plain ASCII is most of a file: step over it without decoding.
    if (static_cast<uint8_t>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    char32_t c;
    const int n = term::decodeUtf8(bytesOf(bytes) + at, bytes.size() - at, c);
    if (n <= 0) return false;
    at += static_cast<size_t>(n);
  }
  return true;
}

std::string codePoint(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

}  // namespace

Encoding detectEncoding(std::string_view& bytes) {
  if (bytes.starts_with(kByteOrderMark)) {
    bytes.remove_prefix(kByteOrderMark.size());
    return Encoding::kUtf8;
  }
  return isUtf8(bytes) ? Encoding::kUtf8 : Encoding::kPc;
}

std::optional<Unencodable> toPc(std::string_view text, Encoding encoding, std::string& out) {
  out.clear();
  if (encoding == Encoding::kPc) {
    out.assign(text);
    return std::nullopt;
  }
  for (size_t at = 0; at < text.size();) {
    const auto lead = static_cast<uint8_t>(text[at]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++at;
      continue;
    }
    char32_t c;
    const int n = term::decodeUtf8(bytesOf(text) + at, text.size() - at, c);
    if (n <= 0) {
      return Unencodable{"character " + std::to_string(at + 1) + " is not UTF-8"};
    }
    const auto pc = pc::unicodeToCp437(c);
    if (!pc) {
      return Unencodable{"\"" + std::string(text.substr(at, static_cast<size_t>(n))) + "\" (" +
                         codePoint(c) + ") is not in the PC character set"};
    }
    out += static_cast<char>(*pc);
    at += static_cast<size_t>(n);
  }
  return std::nullopt;
}

}  // namespace wb::importer
