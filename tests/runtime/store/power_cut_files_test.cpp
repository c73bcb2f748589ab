// The power-cut double keeps what a disk would: each scenario is cut at every operation with many
// seeds, and the contents the folder can be left with are exactly the ones listed.
#include "runtime/store/power_cut_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <functional>
#include <set>
#include <string>

#include "runtime/store/temp_folder.h"

namespace wb::store::testing {
namespace {

// "NAME=bytes;" for every file, by name.
std::string contents(const std::string& folder) {
  // A set orders the names, so the string does not depend on the order the folder lists them in.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  std::string out;
  for (const std::string& name : names) {
    std::ifstream in(folder + "/" + name, std::ios::binary);
    out += name + "=" + std::string(std::istreambuf_iterator<char>(in), {}) + ";";
  }
  return out;
}

using Scenario = std::function<void(FileSystem&, const std::string& folder)>;

// Every state the folder can be found in when the power is cut at a given operation.
std::set<std::string> outcomes(const Scenario& scenario, uint64_t cutAt) {
  // Each of 64 seeds gets a fresh folder and double. The set gathers the distinct contents, so a
  // case passes only when the seeds reach every listed state and no other.
  std::set<std::string> seen;
  for (uint32_t seed = 0; seed < 64; ++seed) {
    TempFolder folder(/*inMemory=*/true);
    PowerCutFiles files(folder.path(), seed);
    files.cutAt(cutAt);
    scenario(files, folder.path());
    // Every scenario closes its files before this, as restore() needs.
    files.restore();
    seen.insert(contents(folder.path()));
  }
  return seen;
}

// The write's result is ignored; the cases count on it going through.
void writeText(FileSystem& files, int fd, const std::string& text, uint64_t at) {
  files.write(fd, text.data(), text.size(), at);
}

struct PowerCutCase {
  const char* what;
  Scenario scenario;
  uint64_t cutAt;
  std::set<std::string> expected;
};

TEST(PowerCutFilesTest, KeepsWhatADiskWould) {
  const std::string sector(512, 'x'), other(512, 'y');
  const PowerCutCase cases[] = {
      {"a created file is lost without a flush of its folder",
       [](FileSystem& f, const std::string& d) {
         // No folder flush, so the folder log holds the create and restore keeps it or not: "" or
         // "A=1;".
         const int fd = f.open(d + "/A", O_RDWR | O_CREAT);
         writeText(f, fd, "1", 0);
         f.flush(fd, nullptr, 0);
         f.close(fd);
       },
       0,
       {"", "A=1;"}},
      {"a flushed write into a flushed folder stays; the next write may be lost",
       [](FileSystem& f, const std::string& d) {
         const int fd = f.open(d + "/A", O_RDWR | O_CREAT);
         writeText(f, fd, "12", 0);
         f.flush(fd, nullptr, 0);
         f.flushFolder(d);
         // Operations 1 to 3 made "12" and the name permanent; the unflushed "3" at offset 1 is
         // kept or lost.
         writeText(f, fd, "3", 1);
         f.close(fd);
       },
       0,
       {"A=12;", "A=13;"}},
      {"the write under way at the cut keeps whole sectors",
       [&](FileSystem& f, const std::string& d) {
         const int fd = f.open(d + "/A", O_RDWR | O_CREAT);
         writeText(f, fd, sector + sector, 0);
         f.flush(fd, nullptr, 0);
         f.flushFolder(d);
         // Write 1, flush 2, folder flush 3, so this write is operation 4. It spans two 512-byte
         // sectors, each kept or lost, which gives four states.
         writeText(f, fd, other + other, 0);  // operation 4: cut
         f.close(fd);
       },
       4,
       {"A=" + sector + sector + ";", "A=" + other + sector + ";", "A=" + sector + other + ";",
        "A=" + other + other + ";"}},
      {"a durable write stays, and makes no other write of its file permanent",
       [](FileSystem& f, const std::string& d) {
         const int fd = f.open(d + "/A", O_RDWR | O_CREAT);
         writeText(f, fd, "....", 0);
         f.flush(fd, nullptr, 0);
         f.flushFolder(d);
         writeText(f, fd, "a", 0);
         f.startWriteback(fd, 0, 1);  // sent on its way, not waited for
         writeText(f, fd, "b", 1);
         // The durable "d" at offset 3 is permanent on its own; "a" and "b" stay unflushed and are
         // each kept or lost, which gives four states.
         f.writeDurable(fd, "d", 1, 3);
         f.close(fd);
       },
       0,
       {"A=...d;", "A=a..d;", "A=.b.d;", "A=ab.d;"}},
      {"a rename is lost without a flush of its folder, and then the old file stands",
       [](FileSystem& f, const std::string& d) {
         int fd = f.open(d + "/A", O_RDWR | O_CREAT);
         writeText(f, fd, "old", 0);
         f.flush(fd, nullptr, 0);
         f.close(fd);
         f.flushFolder(d);
         fd = f.open(d + "/A.new", O_RDWR | O_CREAT | O_TRUNC);
         writeText(f, fd, "new", 0);
         f.flush(fd, nullptr, 0);
         f.close(fd);
         // The log after the folder flush holds the create of A.new and this rename. Keeping 0, 1
         // or 2 of them gives the three states.
         f.rename(d + "/A.new", d + "/A");
       },
       0,
       {"A=old;", "A=old;A.new=new;", "A=new;"}},
      {"pages changed through a mapping since its last flush are each kept or lost",
       [](FileSystem& f, const std::string& d) {
         const int fd = f.open(d + "/A", O_RDWR | O_CREAT);
         f.write(fd, std::string(8192, '.').data(), 8192, 0);
         f.flush(fd, nullptr, 0);
         f.flushFolder(d);
         auto* map =
             static_cast<char*>(mmap(nullptr, 8192, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
         map[0] = 'b';
         map[4096] = 'c';
         // At the cut both pages differ from what the writes made ('.' throughout), and this flush
         // has not happened, so each page is old or new at random.
         f.flush(fd, map, 8192);  // operation 4: cut
         munmap(map, 8192);
         f.close(fd);
       },
       4,
       {"A=" + std::string(8192, '.') + ";", "A=b" + std::string(8191, '.') + ";",
        "A=" + std::string(4096, '.') + "c" + std::string(4095, '.') + ";",
        "A=b" + std::string(4095, '.') + "c" + std::string(4095, '.') + ";"}},
      {"a flush under way at the cut has not happened",
       [](FileSystem& f, const std::string& d) {
         const int fd = f.open(d + "/A", O_RDWR | O_CREAT);
         f.flushFolder(d);
         writeText(f, fd, "1", 0);
         // The folder flush is operation 1 and makes the name permanent. The write is 2 and this
         // flush is 3, under way at the cut, so "1" is kept or lost.
         f.flush(fd, nullptr, 0);  // operation 3: cut
         f.close(fd);
       },
       3,
       {"A=;", "A=1;"}},
  };
  for (const PowerCutCase& c : cases) {
    // The trace names the failing case, since all cases run in one test.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(outcomes(c.scenario, c.cutAt), c.expected);
  }
}

}  // namespace
}  // namespace wb::store::testing
