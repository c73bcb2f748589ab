// SPECS.ARF byte for byte: the four lines from the report request, each ending in CR LF without
// trailing blanks, written anew on every request.
#include "reports/control_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "reports/report_request.h"
#include "runtime/pc/new_run.h"
#include "runtime/store/temp_folder.h"

namespace wb::reports {
namespace {

template <size_t N>
void set(std::array<char, N>& field, std::string_view text) {
  field.fill(' ');
  text.copy(field.data(), std::min(text.size(), N));
}

TEST(ControlFile, FourLinesByteForByteWrittenAnewEachTime) {
  pc::startNewRun();
  store::testing::TempFolder folder;
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  struct Case {
    const char* file;
    const char* dest;
    const char* program;  // nullptr: as the case before left it
    const char* bytes;
  };
  const Case cases[] = {
      // Before any code was entered: two blanks between the last quotes.
      {"RPT00001.DEF", "P", nullptr,
       "D=DBS00001.DEF\r\nR=RPT00001.DEF\r\nO=P\r\nV=\"SELECTED\" \"  \"\r\n"},
      {"RPT00002.DEF", "S", "UA",
       "D=DBS00001.DEF\r\nR=RPT00002.DEF\r\nO=S\r\nV=\"SELECTED\" \"UA\"\r\n"},
      // The code stays for the reports that do not ask for one.
      {"RPT00005.DEF", "F", nullptr,
       "D=DBS00001.DEF\r\nR=RPT00005.DEF\r\nO=F\r\nV=\"SELECTED\" \"UA\"\r\n"},
      // A one-character code keeps its blank inside the quotes.
      {"RPT00004.DEF", "F", "D",
       "D=DBS00001.DEF\r\nR=RPT00004.DEF\r\nO=F\r\nV=\"SELECTED\" \"D \"\r\n"},
      // The same request again: still four lines.
      {"RPT00004.DEF", "F", nullptr,
       "D=DBS00001.DEF\r\nR=RPT00004.DEF\r\nO=F\r\nV=\"SELECTED\" \"D \"\r\n"},
      // A shorter name loses its trailing blanks; a blank destination leaves "O=".
      {"R.DEF", " ", " A", "D=DBS00001.DEF\r\nR=R.DEF\r\nO=\r\nV=\"SELECTED\" \" A\"\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    set(REPORTFILE, c.file);
    set(REPORTDEST, c.dest);
    if (c.program) set(SELECTEDPROGRAM, c.program);
    ASSERT_TRUE(ARFWRITE());
    std::ifstream in(folder.file("SPECS.ARF"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes);
  }
  std::filesystem::current_path(old);
  pc::startNewRun();
}

// A SPECS.ARF that someone made a link to a file of the user's: the link is replaced by the
// control file, and the file it pointed to is as it was.
TEST(ControlFile, ALinkIsReplacedNeverWrittenThrough) {
  pc::startNewRun();
  store::testing::TempFolder folder;
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  std::ofstream(folder.file("bashrc")) << "mine\n";
  std::filesystem::create_symlink(folder.file("bashrc"), folder.file("SPECS.ARF"));
  set(REPORTFILE, "RPT00001.DEF");
  set(REPORTDEST, "S");
  ASSERT_TRUE(ARFWRITE());
  std::ifstream kept(folder.file("bashrc"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine\n");
  EXPECT_FALSE(std::filesystem::is_symlink(folder.file("SPECS.ARF")));
  std::ifstream in(folder.file("SPECS.ARF"), std::ios::binary);
  EXPECT_TRUE(
      std::string(std::istreambuf_iterator<char>(in), {}).starts_with("D=DBS00001.DEF\r\n"));
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
  std::filesystem::current_path(old);
  pc::startNewRun();
}

}  // namespace
}  // namespace wb::reports
