#include "tablix/report_data.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <numeric>

namespace wb::tablix {

ReportData::~ReportData() {
  if (file_ && file_->isOpen()) file_->close();
}

Problem ReportData::failure(const std::string& message) const {
  return Problem{path_, 0, message};
}

std::unique_ptr<ReportData> ReportData::open(const DatabaseFile& entry, const std::string& where,
                                             Problem& problem) {
  std::unique_ptr<ReportData> d(new ReportData());
  d->path_ = entry.path;
  std::string error;
  d->declaration_ = StoredDeclaration::read(entry.path, error);
  if (!d->declaration_) {
    problem = Problem{where, entry.line, entry.path + " " + error};
    return nullptr;
  }
  if (d->declaration_->prefix() != entry.prefix) {
    problem = Problem{where, entry.line,
                      entry.path + " holds the fields of " +
                          (d->declaration_->prefix().empty() ? std::string("no prefix")
                                                             : d->declaration_->prefix()) +
                          ", not of " + entry.prefix};
    return nullptr;
  }
  d->buffer_.assign(d->declaration_->decl().recordLength, 0);
  d->file_ = std::make_unique<store::DataFile>(d->declaration_->decl(), d->buffer_.data());
  d->file_->setFolder(std::filesystem::path(entry.path).parent_path().string());
  const store::Status s = d->file_->openReadOnly();
  // Key files play no part: the records are read by number.
  if (!s && s.code() != store::kKeyFileMustBeRebuilt) {
    problem = Problem{where, entry.line, entry.path + " cannot be read: " + std::string(s.text())};
    return nullptr;
  }
  return d;
}

const uint8_t* ReportData::read(uint32_t recordNumber) {
  return file_->get(recordNumber) ? buffer_.data() : nullptr;
}

Problem ReportData::unreadable(uint32_t recordNumber) const {
  return failure("record " + std::to_string(recordNumber) + " could not be read");
}

std::optional<Problem> ReportData::select(const BoundReport& report, std::vector<uint32_t>& out) {
  out.clear();
  const store::FileDecl& decl = declaration_->decl();
  const store::KeyDecl* key =
      report.key >= 0 ? &decl.keys[static_cast<size_t>(report.key)] : nullptr;
  const size_t keyLength = key ? static_cast<size_t>(store::keyLength(decl, *key)) : 0;
  // Each entry's key value followed by its record number, big-endian: comparing the bytes
  // orders by the key, then by record number.
  const size_t stride = keyLength + 4;
  std::vector<uint8_t> entries;
  if (store::Status s = file_->set(); !s)
    return failure("cannot be read: " + std::string(s.text()));
  for (;;) {
    const store::Status s = file_->next();
    if (s.code() == store::kRecordNotFound) break;
    if (!s) return failure("cannot be read: " + std::string(s.text()));
    if (!report.passes(buffer_.data())) continue;
    const uint32_t n = file_->recordNumber();
    if (!key) {
      out.push_back(n);
      continue;
    }
    const size_t at = entries.size();
    entries.resize(at + stride);
    store::buildKeyValue(decl, *key, buffer_.data(), entries.data() + at);
    for (int i = 0; i < 4; ++i)
      entries[at + keyLength + i] = static_cast<uint8_t>(n >> (24 - 8 * i));
  }
  if (!key) return std::nullopt;
  out.resize(entries.size() / stride);
  std::iota(out.begin(), out.end(), 0u);
  const uint8_t* base = entries.data();
  std::sort(out.begin(), out.end(), [base, stride](uint32_t a, uint32_t b) {
    return std::memcmp(base + a * stride, base + b * stride, stride) < 0;
  });
  for (uint32_t& i : out) {
    const uint8_t* p = base + i * stride + keyLength;
    i = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  }
  return std::nullopt;
}

}  // namespace wb::tablix
