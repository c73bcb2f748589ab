// The stored declaration of FLIGHTS, AIRLINES and CITIES, byte by byte, and the framing of
// added, deleted and reused records.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/store/data_header.h"
#include "runtime/store/temp_folder.h"
#include "store/airlines.h"
#include "store/cities.h"
#include "store/flights.h"

namespace wb::decl {
namespace {

using Bytes = std::vector<uint8_t>;

// Reads the whole file as raw bytes in binary mode, so no newline translation changes what the
// header comparisons see.
Bytes fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Appends the low 16 bits little-endian, so 0x00A0 becomes A0 00 and anything above 0xFFFF is cut
// off.
void add16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
// Pads with spaces to exactly width bytes and truncates longer text, so "RECORD" at width 12 is
// followed by six spaces.
void addText(Bytes& b, std::string_view text, size_t width) {
  for (size_t i = 0; i < width; ++i) b.push_back(i < text.size() ? uint8_t(text[i]) : ' ');
}

// One row of the field table: a type code, the prefixed name, and the field's byte offset and
// length inside the record.
struct Field {
  uint8_t type;
  const char* name;
  uint16_t offset, length;
};
// One key component: its type, the 1-based number of the field it takes (2 is FLI:AIRPROGRAM in
// the FLIGHTS case), that field's offset and its length.
struct Part {
  uint8_t type;
  uint16_t field, offset;
  uint8_t length;
};
// The key length is the sum of its parts, e.g. FLI:COMPANIES 2 + 15 + 4 = 21.
struct KeyRow {
  const char* name;
  uint8_t length;
  std::vector<Part> parts;
};

// The header as the file description fixes it: attribute word, counts, record name, prefix,
// then the field and key tables.
Bytes expectedDeclaration(uint16_t recordLength, const char* prefix,
                          const std::vector<Field>& fields, const std::vector<KeyRow>& keys) {
  // Only the sizes of the tables go into this part; record length plus the 5-byte slot prefix
  // gives the slot length, 42 for FLIGHTS.
  Bytes b;
  add16(b, 0x00A0);
  add16(b, static_cast<uint32_t>(fields.size()));
  add16(b, recordLength + 5);
  add16(b, static_cast<uint32_t>(keys.size()));
  addText(b, "RECORD", 12);
  addText(b, prefix, 3);
  return b;
}
// Each field row is 27 bytes (type, 16-byte name, offset, length, six zeros); each key row is 19
// bytes plus 6 per part.
Bytes expectedTables(const std::vector<Field>& fields, const std::vector<KeyRow>& keys) {
  Bytes b;
  for (const Field& f : fields) {
    b.push_back(f.type);
    addText(b, f.name, 16);
    add16(b, f.offset);
    add16(b, f.length);
    b.insert(b.end(), 6, 0);
  }
  for (const KeyRow& k : keys) {
    b.push_back(static_cast<uint8_t>(k.parts.size()));
    addText(b, k.name, 16);
    b.push_back(0x30);
    b.push_back(k.length);
    for (const Part& p : k.parts) {
      b.push_back(p.type);
      add16(b, p.field);
      add16(b, p.offset);
      b.push_back(p.length);
    }
  }
  return b;
}

// In the cases below, L marks the 4-byte number fields and S the text fields.
constexpr uint8_t L = 1, S = 3;

// FLIGHTS, AIRLINES and CITIES are shared DataFile objects, so each case points at one rather than
// owning a copy.
struct FileCase {
  store::DataFile* file;
  uint16_t recordLength;
  const char* prefix;
  std::vector<Field> fields;
  std::vector<KeyRow> keys;
};

TEST(FormatTest, HeadersCarryTheDeclaredFieldsAndKeys) {
  const FileCase cases[] = {
      {&FLIGHTS,
       37,
       "FLI",
       {{L, "FLI:FLIGHTDATE", 0, 4},
        {S, "FLI:AIRPROGRAM", 4, 2},
        {S, "FLI:TYPE", 6, 1},
        {S, "FLI:COMPANY", 7, 15},
        {S, "FLI:FROM", 22, 3},
        {S, "FLI:DESTINATION", 25, 3},
        {L, "FLI:MILES", 28, 4},
        {S, "FLI:POSTED", 32, 1},
        {L, "FLI:BONUS", 33, 4}},
       {{"FLI:FLIGHTLIST", 4, {{L, 1, 0, 4}}},
        {"FLI:COMPANIES", 21, {{S, 2, 4, 2}, {S, 4, 7, 15}, {L, 1, 0, 4}}}}},
      {&AIRLINES, 15, "AIR", {{S, "AIR:AIRLINE", 0, 15}}, {{"AIR:AIRLINES", 15, {{S, 1, 0, 15}}}}},
      {&CITIES,
       18,
       "CIT",
       {{S, "CIT:CITYPAIR", 0, 6},
        {S, "CIT:AIRLINE", 6, 2},
        {S, "CIT:TOO", 8, 3},
        {S, "CIT:FROM", 11, 3},
        {L, "CIT:MILEAGE", 14, 4}},
       {{"CIT:CITYINDX", 8, {{S, 1, 0, 6}, {S, 2, 6, 2}}}}},
  };
  // Each file is created in its own temporary folder and only its header is compared; no records
  // are written.
  for (const FileCase& c : cases) {
    SCOPED_TRACE(std::string(c.file->declaration().fileName));
    store::testing::TempFolder folder;
    c.file->setFolder(folder.path());
    ASSERT_TRUE(c.file->create());
    const Bytes bytes = fileBytes(c.file->path());
    const Bytes declaration = expectedDeclaration(c.recordLength, c.prefix, c.fields, c.keys);
    const Bytes tables = expectedTables(c.fields, c.keys);
    // Guards the slices below from reading past the end of a short file.
    ASSERT_GE(bytes.size(), 64 + tables.size());
    // The declaration starts at byte 4 and the tables at byte 64; bytes 0–3 and the gap between
    // them are not checked.
    EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 4 + declaration.size()), declaration);
    EXPECT_EQ(Bytes(bytes.begin() + 64, bytes.begin() + 64 + tables.size()), tables);
    // The folder is deleted at the end of the iteration, so the shared file object is pointed away
    // from it.
    c.file->setFolder("");
  }
}

class FramingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    flights.setFolder(folder.path());
    ASSERT_TRUE(flights.create());
    ASSERT_TRUE(flights.open());
  }
  // The record is cleared first, so no field is left over from the previous add.
  void addFlight(int32_t date, std::string_view company) {
    rec = {};
    rec.FLIGHTDATE = date;
    store::assign(rec.AIRPROGRAM, "AA");
    store::assign(rec.TYPE, "A");
    store::assign(rec.COMPANY, company);
    store::assign(rec.FROM, "BOS");
    store::assign(rec.DESTINATION, "ORD");
    rec.MILES = 867;
    store::assign(rec.POSTED, "N");
    rec.BONUS = 500;
    ASSERT_TRUE(flights.add());
  }
  // The stored slot of a record: status, link, record.
  Bytes slot(uint32_t number) {
    const Bytes bytes = fileBytes(flights.path());
    const size_t header = store::declaredHeaderLength(FLIGHTS_DECL);
    // Record n's slot starts (n − 1) × 42 bytes after the header.
    const size_t at = header + (number - 1) * 42;
    return Bytes(bytes.begin() + at, bytes.begin() + at + 42);
  }
  size_t slots() {
    const Bytes bytes = fileBytes(flights.path());
    // The slot counter sits at bytes 32–33, little-endian; only those two bytes are read.
    return bytes[32] | bytes[33] << 8;
  }

  store::testing::TempFolder folder;
  FlightsRecord rec{};
  // Declared after folder and rec, so the file is built after rec exists and is destroyed before
  // the folder is removed.
  store::DataFile flights{FLIGHTS_DECL, &rec};
};

TEST_F(FramingTest, AddedDeletedAndReusedRecords) {
  addFlight(69035, "American");
  addFlight(69036, "United");
  addFlight(69037, "Delta");
  Bytes first = slot(1);
  // A live slot has a zero status byte and a zero link.
  EXPECT_EQ(Bytes(first.begin(), first.begin() + 5), (Bytes{0, 0, 0, 0, 0}));
  // Day 69035 little-endian, then the program code.
  EXPECT_EQ(Bytes(first.begin() + 5, first.begin() + 11),
            (Bytes{0xAB, 0x0D, 0x01, 0x00, 'A', 'A'}));
  // COMPANY sits at record offset 7, which is slot offset 12, padded with spaces to its 15 bytes.
  EXPECT_EQ(std::memcmp(first.data() + 5 + 7, "American       ", 15), 0);

  ASSERT_TRUE(flights.get(1));
  ASSERT_TRUE(flights.remove());
  ASSERT_TRUE(flights.get(3));
  ASSERT_TRUE(flights.remove());
  const Bytes one = slot(1), three = slot(3);
  // A deleted slot has status 0x10 and a little-endian link; record 1, deleted first, links to 0,
  // which ends the chain.
  EXPECT_EQ(Bytes(one.begin(), one.begin() + 5), (Bytes{0x10, 0, 0, 0, 0}));
  EXPECT_EQ(Bytes(three.begin(), three.begin() + 5), (Bytes{0x10, 1, 0, 0, 0}))
      << "record 3 heads the chain and links to record 1";

  // An add takes the chain's head first: 3, then 1, and only when the chain is empty a new slot,
  // 4.
  addFlight(69040, "Alaska");
  EXPECT_EQ(flights.recordNumber(), 3u);
  const Bytes reused = slot(3);
  EXPECT_EQ(Bytes(reused.begin(), reused.begin() + 5), (Bytes{0, 0, 0, 0, 0}));
  EXPECT_EQ(std::memcmp(reused.data() + 5 + 7, "Alaska         ", 15), 0);
  addFlight(69041, "Jet");
  EXPECT_EQ(flights.recordNumber(), 1u);
  addFlight(69042, "Air");
  EXPECT_EQ(flights.recordNumber(), 4u);
  // Reuse added no slot beyond the four ever made.
  EXPECT_EQ(slots(), 4u);
}

}  // namespace
}  // namespace wb::decl
