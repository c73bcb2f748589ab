// A keyed data file bound to its record buffer: the record store's interface to the application.
//
//   DataFile flights(FLIGHTS_DECL, &FLI);
//   if (flights.open().code() == kFileNotFound) { flights.create(); flights.open(); }
//   if (flights.errorCode() == kKeyFileMustBeRebuilt) flights.build();
//   flights.set(FLI_FLIGHTLIST);
//   while (flights.next()) { ... FLI.MILES ... }
//
// Every operation returns its Status and leaves it behind as errorCode()/errorText() and as the
// process-wide last error. Nothing throws.
//
// Opening: open() is exclusive (a lock that a second exclusive opener, in this process or
// another, meets as kAccessDenied); share() opens for reading and writing without holding the
// lock between operations (each write takes it briefly); openReadOnly() is for readers such as
// the report writer, which read while the owner holds its lock (and which, writing nothing,
// read the changes the journal holds over the records in place). A record operation on a closed
// file opens it again the way it was last opened (shared when never opened).
//
// An open that answers kKeyFileMustBeRebuilt leaves the file open: records can be read and
// written by number, key operations answer 46 until build() has run.
//
// Sequence: set() places the position before the first entry of a key (or of the file, in
// record-number order), setAt() before the first entry at or after a value; next() and
// previous() move to the following or preceding entry and read it. eof() and bof() tell
// whether next() and previous() would find one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/store/declaration.h"
#include "runtime/store/errors.h"
#include "runtime/store/file_system.h"
#include "runtime/store/key_sort.h"

namespace wb::store {

struct Counters;
struct JournalEntry;

// What DataFile::repair did.
struct RepairReport {
  uint32_t records = 0;        // records kept
  uint32_t deleted = 0;        // deleted records kept, chained anew
  uint64_t bytesDropped = 0;   // the part of a record that the file's end cut off
  bool headerRebuilt = false;  // the header could not be read and was made anew
  std::string originalKeptAs;  // the damaged original, as it was, under this name
};

class DataFile {
 public:
  DataFile(const FileDecl& declaration, void* recordBuffer);
  ~DataFile();
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  // The folder of the file ("" is the current folder).
  void setFolder(std::string folder);
  std::string path() const;
  std::string keyPath() const;
  const FileDecl& declaration() const { return decl_; }

  Status open();
  Status share();
  Status openReadOnly();
  // Makes a new, empty file (replacing one that exists) and leaves it closed. Only files whose
  // declaration allows it; kAccessDenied otherwise.
  Status create();
  Status close();
  // Checks and repairs the data file (deleted chain, length) and rebuilds every key from it.
  Status build();
  // Makes a file that open() finds damaged beyond what its journal mends usable again: keeps
  // every whole record, makes the header's counters and the deleted chain anew (the whole
  // header when it cannot be read), and rebuilds the keys. The damaged original is never
  // changed: it stays beside the file under a new name. Leaves the file closed. A file that is a
  // symbolic link is not repaired (kAccessDenied, cause ELOOP): the link would be replaced.
  Status repair(RepairReport& report);
  // Hears how far a build has come (units done of a total), often enough to show it moving.
  void setBuildProgress(BuildProgress progress);
  bool isOpen() const;

  Status get(uint32_t recordNumber);
  // A record's bytes copied into `out` (recordLength of them) as get() reads them, leaving the
  // record buffer and the current record alone: for a reader that gathers many records at once.
  Status copyRecord(uint32_t recordNumber, uint8_t* out) const;
  // Asks the memory for a record that get() reads soon: a reader that takes records scattered
  // over a large file (in some key's order) need not wait for each in turn. Changes nothing;
  // a number that is no record is ignored.
  void prefetch(uint32_t recordNumber) const;
  // The first record (in record-number order) whose key value equals the buffer's.
  Status get(Key key);
  Status add();
  // Adds count records (recordLength bytes each, one after another) as add() would place them,
  // but not one change at a time: the records are written without the journal, the keys are
  // rebuilt from the file (setBuildProgress hears how far) and the file is flushed once. For a
  // file that nothing else has open and that is thrown away when the run is cut short, such as a
  // staged copy (staged_files.h): a crash on the way leaves it damaged. Exclusive opens of files
  // whose keys all allow duplicates only (kInvalidKey otherwise: nothing checks for them); a
  // missing or damaged key file does not stop it.
  Status addBatch(const void* records, uint32_t count);
  // Rewrites, and deletes, the current record: the one last read or added.
  Status put();
  Status remove();

  Status set();  // record-number order
  Status set(Key key);
  Status setAt(Key key);
  Status setAt(Key key, uint32_t recordNumber);
  Status next();
  Status previous();
  bool eof();
  bool bof();
  // Every record in record-number order, straight from the file rather than through the
  // record buffer, for a pass over a whole file (a report reads a million records so): `visit`
  // takes its bytes and number, and returns false to stop there. Leaves the sequence and the
  // current record as they were.
  Status scan(const std::function<bool(const uint8_t* record, uint32_t recordNumber)>& visit);

  uint32_t records();
  uint32_t count(Key key);
  uint32_t recordNumber() const { return current_; }
  // The position (from 1) of the current record in a key; 0 when it is not in the key.
  uint32_t position(Key key);
  // Reads the entry at a position (from 1) of a key and makes it the sequence position.
  Status getAtPosition(Key key, uint32_t position);

  Status error() const { return error_; }
  // What of the file differs from its declaration, when open answered kDeclarationMismatch
  // for its field or key tables ("field FLI:MILES"); else empty.
  const std::string& mismatch() const { return mismatch_; }
  int errorCode() const { return error_.code(); }
  // The file the last error concerns: the data file, or its key file when the keys could not be
  // written there (a key file that is a symbolic link is not replaced by a rebuild).
  std::string errorPath() const { return errorInKeys_ ? keyPath() : path(); }
  std::string_view errorText() const { return error_.text(); }

  // How the application rebuilds the keys when an operation finds them unusable while the file
  // is open for writing (a key page whose checksum fails is found when it is first read): it
  // runs build(), showing that it does, and the operation then goes on as over sound keys.
  // Without one, such an operation answers kKeyFileMustBeRebuilt.
  void setKeyRebuild(std::function<Status()> rebuild) { keyRebuild_ = std::move(rebuild); }

  // Called between the steps of every change; tests use it to stop the process at each one.
  void setStepProbe(std::function<void()> probe);
  // The file system the file is changed through (the system's own unless a test says
  // otherwise); set while the file is closed.
  void setFileSystem(FileSystem& files) { files_ = &files; }

 private:
  struct State;
  enum class Mode { Closed, Exclusive, Shared, ReadOnly };

  Status finish(Status s);
  // Whether the keys were found unusable (s is kKeyFileMustBeRebuilt) and have been rebuilt.
  bool rebuiltKeys(Status s);
  // Keys usable now, rebuilt first where they were not.
  bool keysReady();
  // An operation tried again once over keys rebuilt because it found them damaged; a change
  // only when nothing of it was written.
  template <class Op>
  Status withSoundKeys(Op op);
  template <class Op>
  Status changeWithSoundKeys(Op op);
  Status getByKey(Key key);
  Status addOnce();
  Status putOnce();
  Status removeOnce();
  Status positionOf(Key key, uint32_t& position);
  Status getAtPositionOnce(Key key, uint32_t position);
  Status openAs(Mode mode);
  Status ensureOpen();
  Status beginWrite();
  void endWrite();
  // The journal's changes that the records may not show yet, in order (see data_header.h).
  std::vector<JournalEntry> journalRun() const;
  Status replayJournal();
  void overlayJournal();
  // Flushes the whole file: every change written so far is then durable in place, and its
  // journal entry free.
  Status checkpoint();
  Status reopenAfterFailure();
  Status writeChange(uint32_t recordNumber, const std::vector<uint8_t>& image,
                     const Counters& counters);
  Status writeChangeSteps(uint32_t recordNumber, const std::vector<uint8_t>& image,
                          const Counters& counters);
  Status readRecord(uint32_t recordNumber);
  const uint8_t* slot(uint32_t recordNumber) const;
  bool keysUsable() const;
  void entryOf(int key, const uint8_t* record, uint32_t recordNumber, uint8_t* out) const;
  Status moveBy(int delta);
  Status firstRankAfter(int delta, uint32_t& rank);
  // Mends the record area from what one pass over it found.
  Status rebuildRecords(uint32_t slots, const std::vector<uint32_t>& deleted);
  // Rebuilds the keys from the records, and with mendRecords the record area from the same pass.
  Status rebuildKeys(bool mendRecords = false);
  void probe();

  const FileDecl& decl_;
  uint8_t* buffer_;
  std::string folder_;
  Mode mode_ = Mode::Closed;
  Mode lastMode_ = Mode::Shared;
  bool repairing_ = false;  // build opens files whose records are cut short
  uint32_t current_ = 0;
  Status error_;
  bool errorInKeys_ = false;
  bool keyFileFailed_ = false;  // the key file could not be written: for the next finish()
  std::unique_ptr<State> state_;
  std::function<void()> probe_;
  BuildProgress buildProgress_;
  std::function<Status()> keyRebuild_;
  std::string mismatch_;
  bool rebuildingKeys_ = false;
  uint64_t changesWritten_ = 0;
  // A write or flush of the data file failed: what the system holds of it may never reach the
  // disk (a failed flush may drop it), so the next change first reopens the file and writes
  // every change the journal holds again.
  bool failedWrite_ = false;
  FileSystem* files_ = &systemFiles();
};

// Writes a new, empty data file for a declaration into a folder, whatever its attributes (the
// build uses it to make files the program may not create).
Status writeEmptyFile(const FileDecl& declaration, const std::string& folder,
                      FileSystem& files = systemFiles());

}  // namespace wb::store
