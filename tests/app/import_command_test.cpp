// What wingbook --import tells of a disk that fails: before the switch nothing was imported;
// after it the entries are in the log and the next start finishes the switch.
#include "app/core/import_command.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/store/power_cut_files.h"
#include "runtime/store/staged_files.h"
#include "runtime/store/temp_folder.h"

namespace wb::app {
namespace {

// A disk that refuses to move a staged file into the log's folder: the switch is recorded, but
// not finished.
class SwitchFails : public store::testing::PowerCutFiles {
 public:
  using PowerCutFiles::PowerCutFiles;
  int rename(const std::string& from, const std::string& to) override {
    const std::string staged = "/" + std::string(store::kStagingFolder) + "/";
    if (from.find(staged) != std::string::npos && to.find(staged) == std::string::npos) {
      errno = EIO;
      return -1;
    }
    return PowerCutFiles::rename(from, to);
  }
};

TEST(ImportCommand, AFailingDiskIsToldWithWhatWasImported) {
  const struct {
    bool afterTheSwitch;
    std::string told;
  } cases[] = {
      {false, "; nothing was imported\n"},
      {true,
       "; the 2 entries are in the log: the next start of Wingbook there (or the next import) "
       "finishes the switch\n"},
  };
  for (const auto& c : cases) {
    store::testing::TempFolder folder;
    const std::string csv = folder.file("trips.csv"), log = folder.file("LOG");
    std::ofstream(csv) << "date,company,miles\n01/15/2024,Delta,760\n01/16/2024,Delta,760\n";
    SwitchFails disk(folder.path(), 1);
    // Before the switch: the log's folder cannot be made.
    if (!c.afterTheSwitch) disk.failAt(1, ENOSPC);
    pc::ManualTimeSource clock({70000, 0});
    std::ostringstream err;
    EXPECT_EQ(runImport(csv, log, err, clock, importer::Duplicates::kRefuse, disk), 1);
    const std::string text = err.str();
    EXPECT_EQ(text.find(c.afterTheSwitch ? "wingbook: cannot finish the import into " + log
                                         : "wingbook: cannot import into " + log),
              0u)
        << text;
    EXPECT_TRUE(text.ends_with(c.told)) << text;
  }
}

}  // namespace
}  // namespace wb::app
