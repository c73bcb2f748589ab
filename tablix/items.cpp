/*
 * Splits the report writer's text into lines, then each line into items, and upper-cases ASCII so
 * key words and names match in any case. splitLines runs over a whole file first; splitItems then
 * runs over each of its lines and clears its output vector on entry, so one vector can be reused
 * from line to line.
 */
#include "tablix/items.h"

namespace wb::tablix {

namespace {

bool isQuote(char c) {
  return c == '"' || c == '\'';
}

}  // namespace

bool splitItems(std::string_view line, std::vector<Item>& out, std::string& error) {
  // Only this line's items remain; if a quote is left open, the items read before it are still in
  // `out` when false is returned.
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    if (isQuote(line[i])) {
      const char quote = line[i];
      // There is no escape, so the other quote character stays as text: 'say "hi"' gives the item
      // say "hi". The column in the error counts from 1: a quote at i = 4 is reported at column 5.
      const size_t close = line.find(quote, i + 1);
      if (close == std::string_view::npos) {
        error =
            std::string("no closing ") + quote + " for the item at column " + std::to_string(i + 1);
        return false;
      }
      out.push_back({std::string(line.substr(i + 1, close - i - 1)), true});
      i = close + 1;
      continue;
    }
    size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    out.push_back({std::string(line.substr(i, end - i)), false});
    i = end;
  }
  return true;
}

std::vector<std::string_view> splitLines(std::string_view text) {
  if (const size_t eof = text.find('\x1A'); eof != std::string_view::npos)
    text = text.substr(0, eof);
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // A trailing LF ends the loop with `text` empty, so "A\nB\n" gives A and B and no empty third
    // line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return lines;
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace wb::tablix
