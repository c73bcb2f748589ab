// DEFAULTS.DAT as the build makes it, and COLOR.DAT as the colour setup makes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "runtime/store/data_header.h"
#include "runtime/store/temp_folder.h"
#include "store/color.h"
#include "store/defaults.h"

namespace wb::decl {
namespace {

std::vector<uint8_t> bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The build folder: from the environment when the test runner sets it, else two levels above
// this test program (<build>/tests/wb_test_decl).
std::filesystem::path buildFolder() {
  if (const char* binary = std::getenv("WB_BINARY_DIR")) return binary;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

TEST(SuppliedFilesTest, TheBuiltDefaultsFileIsAccepted) {
  const std::filesystem::path made = buildFolder() / "data/defaults/DEFAULTS.DAT";
  ASSERT_TRUE(std::filesystem::exists(made)) << "the build makes " << made;
  store::testing::TempFolder folder;
  std::filesystem::copy(made, folder.file("DEFAULTS.DAT"));
  DefaultsRecord def{};
  store::DataFile defaults(DEFAULTS_DECL, &def);
  defaults.setFolder(folder.path());
  ASSERT_EQ(defaults.open().code(), store::kOk);
  EXPECT_EQ(defaults.records(), 1u);
  EXPECT_TRUE(defaults.get(1));
  defaults.close();
  // Attribute word 0, 18 fields, 330-byte stored records, no keys.
  const auto bytes = bytesOf(folder.file("DEFAULTS.DAT"));
  EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 12)),
            (std::vector<uint8_t>{0, 0, 18, 0, 0x4A, 0x01, 0, 0}));
  // The program never makes it.
  EXPECT_EQ(defaults.create().code(), store::kAccessDenied);
  std::filesystem::remove(folder.file("DEFAULTS.DAT"));
  EXPECT_EQ(defaults.open().code(), store::kFileNotFound);
}

TEST(SuppliedFilesTest, ColorFileHoldsTheMapAsRecordOne) {
  store::testing::TempFolder folder;
  COLOR.setFolder(folder.path());
  ASSERT_EQ(COLOR.share().code(), store::kFileNotFound);
  ASSERT_TRUE(COLOR.create());
  for (int k = 0; k < 32; ++k) COLOR_REC.COLOR_PALT[k] = static_cast<uint8_t>(k);
  ASSERT_TRUE(COLOR.add()) << "a created file opens itself for the add";
  EXPECT_EQ(COLOR.recordNumber(), 1u);
  ASSERT_TRUE(COLOR.close());
  COLOR_REC.PARTS.BRIGHT[0] = 0;
  ASSERT_TRUE(COLOR.get(1));
  EXPECT_EQ(COLOR_REC.PARTS.BRIGHT[0], 8);
  EXPECT_EQ(COLOR_REC.PARTS.BLINKING[15], 31);
  COLOR.close();

  const auto bytes = bytesOf(folder.file("COLOR.DAT"));
  // Attribute word, 4 fields, 37-byte stored record, no keys, record name, no prefix.
  const std::vector<uint8_t> head(bytes.begin() + 4, bytes.begin() + 27);
  EXPECT_EQ(head, (std::vector<uint8_t>{0x80, 0,   4,   0,   37,  0,   0,   0,   'C', 'O', 'L', 'O',
                                        'R',  '_', 'R', 'E', 'C', ' ', ' ', ' ', ' ', ' ', ' '}));
  // The group, then three unnamed byte arrays of 8, 8 and 16 elements.
  const uint8_t* f = bytes.data() + 64;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(f + 1), 16), "COLOR_PALT      ");
  const int arrays[3][2] = {{0, 8}, {8, 8}, {16, 16}};
  for (int i = 0; i < 3; ++i) {
    const uint8_t* e = f + 27 * (i + 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e + 1), 16), std::string(16, ' '));
    EXPECT_EQ(e[17], arrays[i][0]);
    EXPECT_EQ(e[19], arrays[i][1]);
    EXPECT_EQ(e[23], arrays[i][1]) << "elements";
  }
  const size_t slot = store::declaredHeaderLength(COLOR_DECL);
  EXPECT_EQ(bytes[slot], 0);
  EXPECT_EQ(bytes[slot + 5 + 31], 31);
  COLOR.setFolder("");
}

}  // namespace
}  // namespace wb::decl
