/*
 * Checks that TextFile truncates whatever the file held before, trims trailing blanks from each
 * appended line and ends each line with CR LF, refuses a second create while open and any append
 * after close, and reports a missing folder as kFileNotFound.
 */
#include "runtime/store/text_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "runtime/store/temp_folder.h"

namespace wb::store::testing {
namespace {

// Binary mode keeps the CR LF bytes exactly as they are on disk, so the comparison sees what
// TextFile wrote without newline translation.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(TextFileTest, LinesLoseTrailingBlanksAndEndWithCrLf) {
  TempFolder folder;
  const std::string path = folder.file("SPECS.ARF");
  {
    std::ofstream old(path);
    old << "an older, longer content that must disappear\n";
  }
  TextFile file;
  ASSERT_TRUE(file.create(path));
  EXPECT_EQ(file.create(path).code(), kFileAlreadyOpen);
  ASSERT_TRUE(file.append("RPT00001.DEF   "));
  // A line of blanks only is kept as an empty line, and the leading blanks of the next line stay,
  // so only the trailing ones are cut.
  ASSERT_TRUE(file.append("   "));
  ASSERT_TRUE(file.append("  AA"));
  ASSERT_TRUE(file.close());
  EXPECT_EQ(readAll(path), "RPT00001.DEF\r\n\r\n  AA\r\n");
  EXPECT_EQ(file.append("late").code(), kFileNotOpen);
}

TEST(TextFileTest, AFileThatCannotBeMadeReportsWhy) {
  TextFile file;
  EXPECT_EQ(file.create("/nonexistent-folder/SPECS.ARF").code(), kFileNotFound);
}

}  // namespace
}  // namespace wb::store::testing
