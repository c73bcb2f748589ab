// A data file's declaration as its header stores it (the field and key tables that
// runtime/store/data_header.h lays out), turned back into a declaration that the record store
// can open the file with. The report writer takes the layout from the header; a file of those
// Wingbook declares (declared_files.h) must hold exactly its declaration, or it is refused.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/store/declaration.h"

namespace wb::tablix {

class StoredDeclaration {
 public:
  const store::FileDecl& decl() const { return decl_; }
  const std::string& prefix() const { return prefix_; }
  // The field or key named as the header stores it ("FLI:MILES"), ignoring case; -1 if none.
  int fieldIndex(std::string_view storedName) const;
  int keyIndex(std::string_view storedName) const;

  // Decodes a header; the reason in `error` when it is not one the store wrote.
  static std::unique_ptr<StoredDeclaration> decode(std::span<const uint8_t> header,
                                                   std::string fileName, std::string& error);
  // Reads the header of the file at `path`.
  static std::unique_ptr<StoredDeclaration> read(const std::string& path, std::string& error);

 private:
  StoredDeclaration() = default;

  std::string fileName_, prefix_, recordName_;
  std::deque<std::string> names_;                   // stable storage for the declaration's names
  std::vector<std::string> fieldNames_, keyNames_;  // as stored, upper case
  std::vector<store::FieldDecl> fields_;
  std::deque<std::vector<uint16_t>> parts_;
  std::vector<store::KeyDecl> keys_;
  store::FileDecl decl_{};
};

}  // namespace wb::tablix
