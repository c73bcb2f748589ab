/*
 * Keeps one counted B+-tree per key in a file of fixed-size pages, and answers ordered lookups by
 * rank. Pages are read through bytes(): from the in-memory image after buildAndOpen until settle()
 * swaps to the mapped file, and from the file otherwise. Opening checks the header, stamp, state
 * and boot id up front, while page() checks each page's checksum lazily on its first read. A
 * change runs beginChange (room for worst-case splits, header marked open), then any number of
 * insert/remove calls, then endChange (new stamp). insert and remove recurse down the tree, and a
 * Sealer reseals every touched page. Any Damaged thrown inside turns into kKeyFileMustBeRebuilt.
 */
#include "runtime/store/key_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "runtime/store/checksums.h"
#include "runtime/store/data_header.h"
#include "runtime/store/little_endian.h"

namespace wb::store {

namespace {

using namespace key_page;
namespace kh = key_header;

// Compared at open and written by makeKeyImage; a mismatch makes open report that the keys must be
// rebuilt.
constexpr uint8_t kSignature[4] = {'W', 'B', 'K', 0x1A};
constexpr uint32_t kLayoutVersion = 2;
// Leaf and inner pages both start their entries here, after kind, count and checksum.
constexpr uint32_t kPageHead = key_page::kEntries;
// open rejects a key whose tree is taller than this, and insert throws Damaged rather than grow a
// root past it.
constexpr int kMaxHeight = 24;

// The first entry of a sorted page not below probe.
uint32_t lowerBound(const uint8_t* entries, uint32_t n, uint32_t length, const uint8_t* probe) {
  // Binary search over fixed-length entries compared bytewise: returns n when every entry is below
  // probe, and 0 for an empty page. Example: entries 3,5,7 with probe 5 give 1, and with probe 6
  // give 2.
  uint32_t lo = 0, hi = n;
  while (lo < hi) {
    const uint32_t mid = (lo + hi) / 2;
    if (std::memcmp(entries + mid * length, probe, length) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

// Skips the checksum field itself: bytes before offset 76, then only the first keyCount key table
// entries, chained into one CRC-32.
uint32_t headerCrc(const uint8_t* h, uint32_t keyCount) {
  uint32_t c = crc32(h, kh::kChecksum);
  return crc32(h + kh::kKeyTable, kh::kKeyEntryLength * keyCount, c);
}

uint32_t countOf(const uint8_t* page) {
  return get16(page + kCount);
}
void setCount(uint8_t* page, uint32_t n) {
  put16(page + kCount, n);
}
uint32_t pagesInUse(const uint8_t* h) {
  return get32(h + kh::kPagesInUse);
}

// Must run after the last edit of a page, or the next open's page() check throws Damaged.
void sealPage(uint8_t* page) {
  put32(page + kChecksum, keyPageChecksum(page));
}

// Example: entry length 12 gives (4096-8)/12 = 340 leaf entries; an inner entry adds 8 bytes, so
// innerCap gives 4088/20 = 204.
uint32_t leafCap(uint32_t entryLength) {
  return (kKeyPageSize - kPageHead) / entryLength;
}
uint32_t innerCap(uint32_t entryLength) {
  return (kKeyPageSize - kPageHead) / (entryLength + kInnerHead);
}

// Where the bulk build stops filling a page, leaving room for later adds.
uint32_t fillOf(uint32_t capacity) {
  // Example: capacity 340 gives 340-42 = 298. The floor of 2 keeps each bulk-built inner level
  // smaller than the one below, so writeTree's level loop ends.
  return std::max<uint32_t>(2, capacity - capacity / 8);
}

}  // namespace

// What a child that split reports to its parent: the new right sibling page and the entry counts
// now under the left (original) page and the right one.
struct KeyFile::Split {
  bool happened = false;
  uint32_t right = 0;
  uint32_t leftCount = 0;
  uint32_t rightCount = 0;
};

uint32_t keyPageChecksum(const uint8_t* page) {
  // CRC-32C of the page with its own 4 checksum bytes left out: the bytes before them seed the CRC
  // over the rest of the page.
  const uint32_t head = crc32c(page, kChecksum);
  return crc32c(page + kChecksum + 4, kKeyPageSize - kChecksum - 4, head);
}

// --- opening and closing ---------------------------------------------------------------------

Status KeyFile::open(const std::string& path, const FileDecl& decl, bool writable,
                     uint64_t dataStamp) {
  // Drops any earlier file, image and pending background build, so no state of a previous open
  // leaks into this one.
  close();
  Status s = file_.open(path, writable ? OsFile::Mode::ReadWrite : OsFile::Mode::ReadOnly,
                        /*writableMap=*/writable);
  // Only access denied passes through; any other open failure, such as a missing file, is reported
  // as keys to rebuild.
  if (!s) return Status(s.code() == kAccessDenied ? kAccessDenied : kKeyFileMustBeRebuilt);
  writable_ = writable;
  const uint32_t keys = static_cast<uint32_t>(decl.keys.size());
  const uint8_t* h = file_.data();
  auto bad = [&] {
    file_.close();
    return Status(kKeyFileMustBeRebuilt);
  };
  // The mapping must hold at least the header page and only whole pages.
  if (file_.size() < kKeyPageSize || file_.size() % kKeyPageSize != 0) return bad();
  if (std::memcmp(h + kh::kSignature, kSignature, 4) != 0 ||
      get32(h + kh::kVersion) != kLayoutVersion || get32(h + kh::kPageSize) != kKeyPageSize ||
      get32(h + kh::kKeyCount) != keys || kh::kKeyTable + keys * kh::kKeyEntryLength > kKeyPageSize)
    return bad();
  // Compared only after the key count matched decl, since headerCrc's span depends on that count.
  if (headerCrc(h, keys) != get32(h + kh::kChecksum)) return bad();
  const uint32_t pages = pagesInUse(h);
  // Each key needs its own root besides page 0, so fewer pages than 1+keys is damage; the
  // free-list head must lie among the pages in use.
  if (pages < 1 + keys || uint64_t(pages) * kKeyPageSize > file_.size() ||
      get32(h + kh::kFreeHead) >= pages)
    return bad();
  // A stamp that differs means the data file changed without this key file following.
  if (get64(h + kh::kStamp) != dataStamp) return bad();
  const uint32_t state = get32(h + kh::kState);
  if (state != kh::kClosedCleanly && state != kh::kOpenForWriting) return bad();
  // A file still marked open for writing is taken only in the same boot as it was marked; after a
  // restart its in-place writes may never have reached the disk.
  if (state == kh::kOpenForWriting &&
      std::memcmp(h + kh::kBootId, bootIdField().data(), kh::kBootIdLength) != 0)
    return bad();
  keyCount_ = keys;
  entryLength_.assign(keys, 0);
  for (uint32_t k = 0; k < keys; ++k) {
    const uint8_t* e = h + kh::kKeyTable + k * kh::kKeyEntryLength;
    const uint32_t length = keyEntryLength(decl, decl.keys[k]);
    const uint32_t root = get32(e + kh::kRoot);
    if (get16(e + kh::kEntryLength) != length || root == 0 || root >= pages ||
        get16(e + kh::kHeight) > kMaxHeight)
      return bad();
    entryLength_[k] = length;
  }
  // A file reopened writable after a crash in the same boot is already marked open, so close()
  // will mark it clean. A read-only open never writes the header.
  markedOpen_ = state == kh::kOpenForWriting && writable;
  // One flag per page in use, all unchecked; page() verifies a page's checksum the first time it
  // is read.
  checked_.assign(pages, 0);
  // Anything keyed to version(), such as Found pointers, must treat the contents as new.
  ++version_;
  return Status();
}

KeyFile::~KeyFile() {
  // A joinable std::thread must be joined before it is destroyed (otherwise std::terminate).
  // Joining also keeps the background writer from reading image_ after this object is gone.
  if (settling_.joinable()) settling_.join();
}

Status KeyFile::settle() {
  // The thread stores its result in settled_, which is read only after this join.
  if (settling_.joinable()) settling_.join();
  // unsettled_ makes the background outcome answered just once; later calls succeed at once.
  if (!unsettled_) return Status();
  unsettled_ = false;
  // From now on the file, as it was written, in place of the image.
  if (settled_) settled_ = file_.open(path_, OsFile::Mode::ReadWrite, /*writableMap=*/true);
  if (!settled_) {
    mustRebuild_ = true;  // the image still serves the reads
    return settled_;
  }
  // A file shorter than the image's pages in use cannot serve the reads the image served, so the
  // keys must be rebuilt.
  if (file_.size() < uint64_t(pagesInUse(image_.begin())) * kKeyPageSize) {
    file_.close();
    mustRebuild_ = true;
    return Status(kKeyFileMustBeRebuilt);
  }
  // Emptying the image switches bytes() to the mapped file, whose pages have not been checked in
  // this open.
  image_ = KeyImage();
  checked_.assign(pagesInUse(file_.data()), 0);
  ++version_;
  return Status();
}

Status KeyFile::close() {
  // Settling first keeps close from flushing or marking a file the background thread is still
  // writing.
  Status result = settle();
  if (result && file_.isOpen() && markedOpen_ && !file_.lost()) {
    // The pages reach the disk before the header says closed cleanly: a crash between the two
    // flushes leaves a file still marked open, never a clean mark over unflushed pages.
    result = file_.flush();
    if (result) {
      put32(file_.writableData() + kh::kState, kh::kClosedCleanly);
      std::memset(file_.writableData() + kh::kBootId, 0, kh::kBootIdLength);
      sealHeader();
      result = file_.flush();
    }
  }
  // These reset whatever the result, so a failed close still leaves the object empty and ready for
  // open.
  markedOpen_ = false;
  mustRebuild_ = false;
  image_ = KeyImage();
  file_.close();
  checked_.clear();
  changed_.clear();
  ++version_;
  return result;
}

std::string KeyFile::bootIdField() const {
  std::string id = file_.files().bootId();
  // Cut or space-padded to the fixed 40-byte field, so open and beginChange can compare and copy
  // it bytewise.
  id.resize(kh::kBootIdLength, ' ');
  return id;
}

void KeyFile::sealHeader() {
  uint8_t* h = file_.writableData();
  // Must follow every header edit, with keyCount_ matching the header's key count, or the next
  // open rejects the file.
  put32(h + kh::kChecksum, headerCrc(h, keyCount_));
}

// --- bulk build ------------------------------------------------------------------------------

namespace {

// Makes the pages of a new key file in memory, in order (memory fresh from the system is
// zeros), each sealed once the next is begun.
class PageImage {
 public:
  // Reserves the predicted page count up front; pages are appended one at a time by add().
  explicit PageImage(uint32_t pages) : bytes_(size_t(pages) * kKeyPageSize) {}
  uint32_t nextPage() const { return pages_; }
  // A zeroed page of the given kind, valid until the next call.
  uint8_t* add(uint8_t kind) {
    // Sealing the previous page here, when the next begins, seals each page once, after writeTree
    // has finished writing it.
    sealLast();
    // grow() may move the bytes, which is why a returned page pointer lasts only until the next
    // add().
    if (size_t(pages_ + 1) * kKeyPageSize > bytes_.capacity()) grow();
    bytes_.resize(size_t(pages_ + 1) * kKeyPageSize);
    uint8_t* p = bytes_.begin() + size_t(pages_) * kKeyPageSize;
    p[kKind] = kind;
    ++pages_;
    return p;
  }
  uint8_t* page(uint32_t number) { return bytes_.begin() + size_t(number) * kKeyPageSize; }
  KeyImage finish() {
    sealLast();
    return std::move(bytes_);
  }

 private:
  void sealLast() {
    if (pages_ > 1) sealPage(page(pages_ - 1));  // page 0, the header, is sealed on its own
  }
  // Only if the count of pages made beforehand fell short.
  void grow() {
    // Doubling plus one page; only the used bytes are copied.
    KeyImage bigger(bytes_.capacity() * 2 + kKeyPageSize);
    std::memcpy(bigger.begin(), bytes_.begin(), bytes_.size());
    bigger.resize(bytes_.size());
    bytes_ = std::move(bigger);
  }

  KeyImage bytes_;
  uint32_t pages_ = 0;
};

// The pages writeTree makes for n entries of a length.
uint64_t treePages(uint32_t n, uint32_t length);

struct Child {
  uint32_t page, count;
  std::vector<uint8_t> first;
};

// Writes the leaves and inner pages of one key; returns the root and the height.
std::pair<uint32_t, uint32_t> writeTree(PageImage& out, const SortedKey& key,
                                        const std::function<void(uint32_t)>& written) {
  const uint32_t length = key.entryLength();
  const uint32_t n = key.count();
  std::vector<Child> level;
  const uint32_t perLeaf = fillOf(leafCap(length));
  // The `level.empty()` term makes one empty leaf when n is 0: take is 0, the leaf's count is 0,
  // and i then passes n. Every key thus has a root page.
  for (uint32_t i = 0; i < n || level.empty(); i += perLeaf) {
    const uint32_t take = std::min(perLeaf, n - i);
    const uint32_t number = out.nextPage();
    uint8_t* p = out.add(kLeaf);
    setCount(p, take);
    key.write(i, take, p + kPageHead);
    // The leaf's first entry becomes its separator in the parent; for an empty leaf these are zero
    // bytes.
    level.push_back({number, take, std::vector<uint8_t>(p + kPageHead, p + kPageHead + length)});
    // Reports once every 64 leaves, with the entries of this key written so far.
    if (written && (i / perLeaf) % 64 == 63) written(i + take);
  }
  const uint32_t perInner = fillOf(innerCap(length));
  uint32_t height = 0;
  // Each pass packs up to perInner children into inner pages until one page, the root, is left;
  // every inner entry records its child's page, entry count and first entry.
  while (level.size() > 1) {
    std::vector<Child> upper;
    for (size_t i = 0; i < level.size(); i += perInner) {
      const size_t take = std::min<size_t>(perInner, level.size() - i);
      const uint32_t number = out.nextPage();
      uint8_t* p = out.add(kInner);
      setCount(p, static_cast<uint32_t>(take));
      uint32_t total = 0;
      for (size_t j = 0; j < take; ++j) {
        uint8_t* e = p + kPageHead + j * (length + kInnerHead);
        put32(e + kChild, level[i + j].page);
        put32(e + kBelow, level[i + j].count);
        std::memcpy(e + kInnerHead, level[i + j].first.data(), length);
        total += level[i + j].count;
      }
      // A parent's smallest entry is its first child's; moving it is enough, since level is
      // replaced by upper right after.
      upper.push_back({number, total, std::move(level[i].first)});
    }
    level.swap(upper);
    ++height;
  }
  // The height counts the inner levels, so it is 0 when the root is a leaf.
  return {level[0].page, height};
}

uint64_t treePages(uint32_t n, uint32_t length) {
  // Repeats writeTree's arithmetic to predict its page count exactly. Example: 1000 entries at 298
  // per leaf make 4 leaves, then 1 inner page: 5 pages.
  const uint32_t perLeaf = fillOf(leafCap(length));
  const uint32_t perInner = fillOf(innerCap(length));
  uint64_t level = std::max<uint64_t>(1, (uint64_t(n) + perLeaf - 1) / perLeaf);
  uint64_t pages = level;
  while (level > 1) {
    level = (level + perInner - 1) / perInner;
    pages += level;
  }
  return pages;
}

}  // namespace

namespace {

// Every page of a new key file, made in memory.
KeyImage makeKeyImage(const FileDecl& decl, uint64_t dataStamp, std::span<const SortedKey> keys,
                      const BuildProgress& progress) {
  const uint32_t keyCount = static_cast<uint32_t>(decl.keys.size());
  // pages starts at 1 for the header page.
  uint64_t total = 0, done = 0, pages = 1;
  for (const SortedKey& key : keys) {
    total += key.count();
    pages += treePages(key.count(), key.entryLength());
  }
  PageImage out(static_cast<uint32_t>(pages));
  // Page 0 is the header; PageImage never seals it, and its CRC is set once every field is in
  // place.
  out.add(0);
  for (uint32_t k = 0; k < keyCount; ++k) {
    // Progress counts entries across all keys, offsetting this key's count by those written for
    // earlier keys.
    auto [root, height] = writeTree(out, keys[k], [&](uint32_t written) {
      if (progress) progress(done + written, total);
    });
    done += keys[k].count();
    uint8_t* e = out.page(0) + kh::kKeyTable + k * kh::kKeyEntryLength;
    put32(e + kh::kRoot, root);
    put32(e + kh::kEntries, keys[k].count());
    put16(e + kh::kHeight, height);
    put16(e + kh::kEntryLength, keys[k].entryLength());
  }
  // Pages in use are exactly those made. The free list is empty, and state and boot id stay zero
  // (closed cleanly) because the memory starts zeroed.
  const uint32_t inUse = out.nextPage();
  KeyImage image = out.finish();
  uint8_t* h = image.begin();
  std::memcpy(h + kh::kSignature, kSignature, 4);
  put32(h + kh::kVersion, kLayoutVersion);
  put32(h + kh::kPageSize, kKeyPageSize);
  put32(h + kh::kKeyCount, keyCount);
  put32(h + kh::kPagesInUse, inUse);
  put32(h + kh::kFreeHead, 0);
  put64(h + kh::kStamp, dataStamp);
  // Last, because the CRC covers the key table filled in above and the fields just written.
  put32(h + kh::kChecksum, headerCrc(h, keyCount));
  if (progress) progress(total, total);
  return image;
}

// Writes the image as a new file at path, in large stretches, each sent on its way to the disk
// while the next is written, then flushes it.
Status writeKeyImage(FileSystem& files, const std::string& path, const KeyImage& image) {
  // 512 pages (2 MiB) per write; starting writeback on each lets the disk work while the next is
  // copied.
  constexpr size_t kStretch = size_t(512) * kKeyPageSize;
  OsFile file(files);
  Status s = file.open(path, OsFile::Mode::CreateNew);
  for (size_t at = 0; s && at < image.size(); at += kStretch) {
    const size_t length = std::min(kStretch, image.size() - at);
    s = file.write(image.begin() + at, length, at);
    if (s) file.startWriteback(at, length);
  }
  if (s) s = file.flush();
  return s;
}

// Written under a temporary name, durable, then named, then the name durable: a power cut
// leaves the old file (or none) or the whole new one. A failure leaves nothing beside it.
Status putKeyFile(FileSystem& files, const std::string& path, const KeyImage& image) {
  const std::string temporary = path + ".new";
  Status s = writeKeyImage(files, temporary, image);
  if (s) s = renameDurably(files, temporary, path);
  // On any failure the partial temporary file is removed, leaving path as it was.
  if (!s) files.remove(temporary);
  return s;
}

}  // namespace

Status KeyFile::build(FileSystem& files, const std::string& path, const FileDecl& decl,
                      uint64_t dataStamp, std::span<const SortedKey> keys,
                      const BuildProgress& progress) {
  // The new file takes the old one's name: not that of a symbolic link.
  if (Status s = refuseLink(path); !s) return s;
  return putKeyFile(files, path, makeKeyImage(decl, dataStamp, keys, progress));
}

Status KeyFile::buildAndOpen(const std::string& path, const FileDecl& decl, uint64_t dataStamp,
                             std::span<const SortedKey> keys, const BuildProgress& progress) {
  // Settles and drops anything held before the new image takes its place.
  close();
  if (Status s = refuseLink(path); !s) return s;
  image_ = makeKeyImage(decl, dataStamp, keys, progress);
  keyCount_ = static_cast<uint32_t>(decl.keys.size());
  entryLength_.assign(keyCount_, 0);
  for (uint32_t k = 0; k < keyCount_; ++k) entryLength_[k] = keys[k].entryLength();
  writable_ = true;
  checked_.assign(pagesInUse(image_.begin()), 1);  // made here, not read
  ++version_;
  path_ = path;
  FileSystem& files = file_.files();
  unsettled_ = true;
  // The thread reads image_ through this and uses files by reference; image_ must not change until
  // settle() joins it, which beginChange, close and the destructor all do first.
  settling_ =
      files.startInBackground([this, &files, path] { settled_ = putKeyFile(files, path, image_); });
  return Status();
}

// --- pages -----------------------------------------------------------------------------------

uint8_t* KeyFile::keyHeader(int key) const {
  // Writable pointer from a const method so readers and writers share one helper; it points into
  // the image or the file, whichever bytes() gives.
  return const_cast<uint8_t*>(bytes()) + kh::kKeyTable + key * kh::kKeyEntryLength;
}

uint8_t* KeyFile::page(uint32_t number, int kind) const {
  // Page 0 is the header and never a tree page, so a reference to it, like one past the pages in
  // use, means damage.
  if (number == 0 || number >= pagesInUse(bytes())) throw Damaged{};
  uint8_t* p = const_cast<uint8_t*>(bytes()) + size_t(number) * kKeyPageSize;
  // Pages allocated since open lie beyond the flags sized at open.
  if (number >= checked_.size()) checked_.resize(number + 1, 0);
  if (!checked_[number]) {
    if (get32(p + kChecksum) != keyPageChecksum(p)) throw Damaged{};
    checked_[number] = 1;
  }
  // A child pointer that lands on a page of another kind is damage, even when its checksum holds.
  if (p[kKind] != kind) throw Damaged{};
  return p;
}

uint8_t* KeyFile::change(uint32_t number, int kind) {
  // Checked before it is changed, so a damaged page is never resealed as if it were good.
  uint8_t* p = page(number, kind);
  markChanged(number);
  return p;
}

void KeyFile::markChanged(uint32_t number) {
  if (number >= checked_.size()) checked_.resize(number + 1, 0);
  // Marked checked because its checksum is about to be rewritten from its new contents.
  checked_[number] = 1;
  changed_.push_back(number);
}

void KeyFile::sealChanged() {
  // The same page may be changed several times in one insert or remove; sorting and removing
  // duplicates seals each once.
  std::sort(changed_.begin(), changed_.end());
  changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
  for (uint32_t number : changed_) sealPage(file_.writableData() + size_t(number) * kKeyPageSize);
  changed_.clear();
}

uint32_t KeyFile::leafCapacity(int key) const {
  return leafCap(entryLength_[key]);
}
uint32_t KeyFile::innerCapacity(int key) const {
  return innerCap(entryLength_[key]);
}

uint32_t KeyFile::count(int key) const {
  return get32(keyHeader(key) + kh::kEntries);
}

uint32_t KeyFile::childIndex(int key, const uint8_t* inner, const uint8_t* entry) const {
  const uint32_t length = entryLength_[key];
  const uint32_t stride = length + kInnerHead;
  const uint32_t n = countOf(inner);
  // A valid inner page always has at least one child.
  if (n == 0 || n > innerCapacity(key)) throw Damaged{};
  // The last child whose smallest entry is <= entry; the first child takes everything smaller.
  uint32_t lo = 1, hi = n;
  while (lo < hi) {
    const uint32_t mid = (lo + hi) / 2;
    if (std::memcmp(inner + kPageHead + mid * stride + kInnerHead, entry, length) <= 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo - 1;
}

uint32_t KeyFile::allocatePage() {
  uint8_t* h = file_.writableData();
  // Reuses the head of the free list first; only when it is empty does the file's used part grow
  // by one page.
  uint32_t number = get32(h + kh::kFreeHead);
  if (number != 0) {
    uint8_t* p = page(number, kFree);
    put32(h + kh::kFreeHead, get32(p + kNextFree));
  } else {
    number = pagesInUse(h);
    // beginChange reserved room for the worst case, so running past the file size here means the
    // tree or header is damaged.
    if (uint64_t(number + 1) * kKeyPageSize > file_.size()) throw Damaged{};  // room was made
    put32(h + kh::kPagesInUse, number + 1);
  }
  uint8_t* p = file_.writableData() + size_t(number) * kKeyPageSize;
  // The caller writes the kind; all zeros means a free page with count 0 until then.
  std::memset(p, 0, kKeyPageSize);
  markChanged(number);
  return number;
}

void KeyFile::freePage(uint32_t number) {
  uint8_t* h = file_.writableData();
  uint8_t* p = file_.writableData() + size_t(number) * kKeyPageSize;
  // Only the page head is cleared; the next-free link written below lies at the start of the entry
  // area.
  std::memset(p, 0, kPageHead);
  p[kKind] = kFree;
  put32(p + kNextFree, get32(h + kh::kFreeHead));
  put32(h + kh::kFreeHead, number);
  markChanged(number);
}

// --- changes ---------------------------------------------------------------------------------

Status KeyFile::beginChange() {
  if (!isOpen()) return Status(kKeyFileMustBeRebuilt);
  if (!writable_) return Status(kAccessDenied);
  if (Status s = settle(); !s) return s;
  if (mustRebuild_) return Status(kKeyFileMustBeRebuilt);
  // A split per level of each tree, and a new root, for one insert in every key.
  uint32_t need = 0;
  for (uint32_t k = 0; k < keyCount_; ++k) need += get16(keyHeader(int(k)) + kh::kHeight) + 2;
  const uint64_t pages = pagesInUse(file_.data());
  const uint64_t wanted = (pages + need) * kKeyPageSize;
  if (wanted > file_.size()) {
    // Grows by at least an eighth to spare repeated resizes. Example: an 800-page file with 798 in
    // use and 7 needed grows to 900 pages, rounded to whole pages.
    uint64_t grown = std::max(wanted, file_.size() + file_.size() / 8);
    grown = (grown + kKeyPageSize - 1) / kKeyPageSize * kKeyPageSize;  // whole pages only
    if (Status s = file_.allocate(grown); !s) return s;
  }
  // The header must say open, with the boot id, and be flushed before any page is changed in
  // place; a crash afterwards is then caught by open's checks.
  if (!markedOpen_) {
    uint8_t* h = file_.writableData();
    put32(h + kh::kState, kh::kOpenForWriting);
    std::memcpy(h + kh::kBootId, bootIdField().data(), kh::kBootIdLength);
    sealHeader();
    if (Status s = file_.flush(); !s) return s;
    markedOpen_ = true;
  }
  return Status();
}

void KeyFile::endChange(uint64_t dataStamp) {
  // The header is resealed after the stamp changes; version() is not changed here.
  put64(file_.writableData() + kh::kStamp, dataStamp);
  sealHeader();
}

// Reseals the pages a change touched, however it ends.
struct KeyFile::Sealer {
  KeyFile& file;
  ~Sealer() { file.sealChanged(); }
};

Status KeyFile::insert(int key, const uint8_t* entry) {
  Sealer sealer{*this};
  try {
    uint8_t* tree = keyHeader(key);
    const uint32_t root = get32(tree + kh::kRoot);
    const int height = static_cast<int>(get16(tree + kh::kHeight));
    Split split;
    insertInto(key, root, height, entry, split);
    // The root split: a new inner root takes the old root and its sibling as its two children.
    if (split.happened) {
      if (height + 1 > kMaxHeight) throw Damaged{};
      const uint32_t top = allocatePage();
      uint8_t* p = file_.writableData() + size_t(top) * kKeyPageSize;
      const uint32_t length = entryLength_[key];
      p[kKind] = kInner;
      setCount(p, 2);
      put32(p + kPageHead + kChild, root);
      put32(p + kPageHead + kBelow, split.leftCount);
      uint8_t* second = p + kPageHead + length + kInnerHead;
      put32(second + kChild, split.right);
      put32(second + kBelow, split.rightCount);
      // The separator is the sibling's smallest entry: at leaf level its first entry, at inner
      // level the smallest entry stored in its first inner entry.
      const uint8_t* rightFirst = height == 0 ? page(split.right, kLeaf) + kPageHead
                                              : page(split.right, kInner) + kPageHead + kInnerHead;
      std::memcpy(second + kInnerHead, rightFirst, length);
      put32(tree + kh::kRoot, top);
      put16(tree + kh::kHeight, height + 1);
    }
    // The per-key count rises only after the whole insert succeeded.
    put32(tree + kh::kEntries, get32(tree + kh::kEntries) + 1);
    ++version_;
    return Status();
  } catch (const Damaged&) {
    ++version_;
    return Status(kKeyFileMustBeRebuilt);
  }
}

bool KeyFile::insertInto(int key, uint32_t number, int height, const uint8_t* entry, Split& split) {
  const uint32_t length = entryLength_[key];
  if (height == 0) {
    uint8_t* p = change(number, kLeaf);
    const uint32_t n = countOf(p);
    const uint32_t cap = leafCapacity(key);
    if (n > cap) throw Damaged{};
    const uint32_t lo = lowerBound(p + kPageHead, n, length, entry);
    // Entries end in the record number, so an equal entry already present means the tree is out of
    // step with the data.
    if (lo < n && std::memcmp(p + kPageHead + lo * length, entry, length) == 0) throw Damaged{};
    uint8_t* base = p + kPageHead;
    if (n < cap) {
      // Shifts the tail up by one entry to open slot lo.
      std::memmove(base + (lo + 1) * length, base + lo * length, size_t(n - lo) * length);
      std::memcpy(base + lo * length, entry, length);
      setCount(p, n + 1);
      return false;
    }
    // A full leaf is merged with the entry in a scratch buffer and split in halves. Example: 340
    // full entries plus one give 170 left and 171 right.
    std::vector<uint8_t> all(size_t(n + 1) * length);
    std::memcpy(all.data(), base, size_t(lo) * length);
    std::memcpy(all.data() + size_t(lo) * length, entry, length);
    std::memcpy(all.data() + size_t(lo + 1) * length, base + size_t(lo) * length,
                size_t(n - lo) * length);
    const uint32_t left = (n + 1) / 2;
    const uint32_t right = n + 1 - left;
    const uint32_t sibling = allocatePage();
    uint8_t* q = file_.writableData() + size_t(sibling) * kKeyPageSize;
    q[kKind] = kLeaf;
    std::memcpy(base, all.data(), size_t(left) * length);
    setCount(p, left);
    std::memcpy(q + kPageHead, all.data() + size_t(left) * length, size_t(right) * length);
    setCount(q, right);
    // The lower half stays in the original page, so the parent's existing slot keeps pointing at
    // it.
    split = {true, sibling, left, right};
    return true;
  }

  uint8_t* p = change(number, kInner);
  const uint32_t stride = length + kInnerHead;
  const uint32_t i = childIndex(key, p, entry);
  uint8_t* slot = p + kPageHead + i * stride;
  Split below;
  insertInto(key, get32(slot + kChild), height - 1, entry, below);
  // Without a split below, only the count under the chosen child grows.
  if (!below.happened) {
    put32(slot + kBelow, get32(slot + kBelow) + 1);
    return false;
  }
  // After a split the chosen child holds only the left half, and the new sibling is added right
  // after it.
  put32(slot + kBelow, below.leftCount);
  std::vector<uint8_t> added(stride);
  put32(added.data() + kChild, below.right);
  put32(added.data() + kBelow, below.rightCount);
  // At height 1 the children are leaves.
  const uint8_t* rightFirst = height == 1 ? page(below.right, kLeaf) + kPageHead
                                          : page(below.right, kInner) + kPageHead + kInnerHead;
  std::memcpy(added.data() + kInnerHead, rightFirst, length);

  const uint32_t n = countOf(p);
  const uint32_t cap = innerCapacity(key);
  uint8_t* base = p + kPageHead;
  const uint32_t at = i + 1;
  if (n < cap) {
    std::memmove(base + (at + 1) * stride, base + at * stride, size_t(n - at) * stride);
    std::memcpy(base + at * stride, added.data(), stride);
    setCount(p, n + 1);
    return false;
  }
  // A full inner page splits the same way as a leaf, by entry count.
  std::vector<uint8_t> all(size_t(n + 1) * stride);
  std::memcpy(all.data(), base, size_t(at) * stride);
  std::memcpy(all.data() + size_t(at) * stride, added.data(), stride);
  std::memcpy(all.data() + size_t(at + 1) * stride, base + size_t(at) * stride,
              size_t(n - at) * stride);
  const uint32_t left = (n + 1) / 2;
  const uint32_t right = n + 1 - left;
  const uint32_t sibling = allocatePage();
  p = page(number, kInner);
  base = p + kPageHead;
  uint8_t* q = file_.writableData() + size_t(sibling) * kKeyPageSize;
  q[kKind] = kInner;
  std::memcpy(base, all.data(), size_t(left) * stride);
  setCount(p, left);
  std::memcpy(q + kPageHead, all.data() + size_t(left) * stride, size_t(right) * stride);
  setCount(q, right);
  // Each half's count is the sum of its children's counts.
  uint32_t leftTotal = 0, rightTotal = 0;
  for (uint32_t j = 0; j < left; ++j) leftTotal += get32(base + j * stride + kBelow);
  for (uint32_t j = 0; j < right; ++j) rightTotal += get32(q + kPageHead + j * stride + kBelow);
  split = {true, sibling, leftTotal, rightTotal};
  return true;
}

Status KeyFile::remove(int key, const uint8_t* entry) {
  Sealer sealer{*this};
  try {
    uint8_t* tree = keyHeader(key);
    uint32_t root = get32(tree + kh::kRoot);
    int height = static_cast<int>(get16(tree + kh::kHeight));
    const Removal r = removeFrom(key, root, height, entry);
    // The caller expected the entry to be present, so its absence means the keys are out of step
    // and must be rebuilt.
    if (r == Removal::NotFound) {
      ++version_;
      return Status(kKeyFileMustBeRebuilt);
    }
    if (r == Removal::Emptied && height > 0) {
      // Every entry is gone: the root becomes an empty leaf.
      uint8_t* p = change(root, kInner);
      std::memset(p, 0, kPageHead);
      p[kKind] = kLeaf;
      height = 0;
    }
    // A root with a single child hands the root over to it.
    while (height > 0) {
      uint8_t* p = page(root, kInner);
      if (countOf(p) != 1) break;
      const uint32_t child = get32(p + kPageHead + kChild);
      freePage(root);
      root = child;
      --height;
    }
    put32(tree + kh::kRoot, root);
    put16(tree + kh::kHeight, height);
    put32(tree + kh::kEntries, get32(tree + kh::kEntries) - 1);
    ++version_;
    return Status();
  } catch (const Damaged&) {
    ++version_;
    return Status(kKeyFileMustBeRebuilt);
  }
}

// Pages are never merged or rebalanced: only a page left with no entries is freed.
KeyFile::Removal KeyFile::removeFrom(int key, uint32_t number, int height, const uint8_t* entry) {
  const uint32_t length = entryLength_[key];
  if (height == 0) {
    uint8_t* p = change(number, kLeaf);
    const uint32_t n = countOf(p);
    if (n > leafCapacity(key)) throw Damaged{};
    const uint32_t lo = lowerBound(p + kPageHead, n, length, entry);
    if (lo == n || std::memcmp(p + kPageHead + lo * length, entry, length) != 0)
      return Removal::NotFound;
    uint8_t* base = p + kPageHead;
    std::memmove(base + lo * length, base + (lo + 1) * length, size_t(n - lo - 1) * length);
    setCount(p, n - 1);
    // An emptied leaf stays in place; the parent frees it.
    return n == 1 ? Removal::Emptied : Removal::Removed;
  }
  uint8_t* p = change(number, kInner);
  const uint32_t stride = length + kInnerHead;
  const uint32_t i = childIndex(key, p, entry);
  uint8_t* slot = p + kPageHead + i * stride;
  const uint32_t child = get32(slot + kChild);
  const Removal r = removeFrom(key, child, height - 1, entry);
  // Nothing was changed below, so the counts on the path stay as they are.
  if (r == Removal::NotFound) return r;
  put32(slot + kBelow, get32(slot + kBelow) - 1);
  if (r == Removal::Removed) return r;
  freePage(child);
  const uint32_t n = countOf(p);
  // This page's only child is gone, so the parent frees this page in turn.
  if (n == 1) {
    setCount(p, 0);
    return Removal::Emptied;  // the caller frees this page or makes it the empty root
  }
  uint8_t* base = p + kPageHead;
  // Drops slot i; when i is 0 the new first slot's separator becomes the ignored one.
  std::memmove(base + i * stride, base + (i + 1) * stride, size_t(n - i - 1) * stride);
  setCount(p, n - 1);
  return Removal::Removed;
}

// --- order statistics ------------------------------------------------------------------------

Status KeyFile::rankOf(int key, const uint8_t* probe, uint32_t& rank) const {
  try {
    const uint8_t* tree = keyHeader(key);
    uint32_t number = get32(tree + kh::kRoot);
    const uint32_t length = entryLength_[key];
    const uint32_t stride = length + kInnerHead;
    rank = 0;
    // The rank sums the counts of all children left of the path taken. Example: children holding
    // 298, 298 and 150, with the probe at leaf position 10 of the third child, give 596+10 = 606.
    for (int height = static_cast<int>(get16(tree + kh::kHeight)); height > 0; --height) {
      const uint8_t* p = page(number, kInner);
      const uint32_t i = childIndex(key, p, probe);
      for (uint32_t j = 0; j < i; ++j) rank += get32(p + kPageHead + j * stride + kBelow);
      number = get32(p + kPageHead + i * stride + kChild);
    }
    const uint8_t* p = page(number, kLeaf);
    const uint32_t n = countOf(p);
    if (n > leafCapacity(key)) throw Damaged{};
    // lowerBound counts entries strictly smaller than probe, so an equal entry is not counted.
    const uint32_t lo = lowerBound(p + kPageHead, n, length, probe);
    rank += lo;
    return Status();
  } catch (const Damaged&) {
    return Status(kKeyFileMustBeRebuilt);
  }
}

Status KeyFile::select(int key, uint32_t rank, Found& out) const {
  try {
    const uint8_t* tree = keyHeader(key);
    uint32_t number = get32(tree + kh::kRoot);
    const uint32_t stride = entryLength_[key] + kInnerHead;
    // Ranks run from 0 to the entry count minus one; anything else is an ordinary miss, not
    // damage.
    if (rank >= get32(tree + kh::kEntries)) return Status(kRecordNotFound);
    for (int height = static_cast<int>(get16(tree + kh::kHeight)); height > 0; --height) {
      const uint8_t* p = page(number, kInner);
      const uint32_t n = countOf(p);
      if (n == 0 || n > innerCapacity(key)) throw Damaged{};
      uint32_t j = 0;
      // Subtracts each child's count until rank falls inside one. Example: counts 298,298,150 and
      // rank 400 skip the first child and continue at rank 102 in the second.
      for (; j < n; ++j) {
        const uint32_t below = get32(p + kPageHead + j * stride + kBelow);
        if (rank < below) break;
        rank -= below;
      }
      // Counts that add up to less than the header's total mean the tree is damaged.
      if (j == n) throw Damaged{};
      number = get32(p + kPageHead + j * stride + kChild);
    }
    const uint8_t* p = page(number, kLeaf);
    const uint32_t n = countOf(p);
    if (rank >= n || n > leafCapacity(key)) throw Damaged{};
    // The pointer aims into the pages now read; version() changes whenever they may change or
    // move.
    out = {p + kPageHead + rank * entryLength_[key], number, rank, n};
    return Status();
  } catch (const Damaged&) {
    return Status(kKeyFileMustBeRebuilt);
  }
}

bool KeyFile::stepInLeaf(int key, Found& found, int delta) const {
  const int64_t index = int64_t(found.index) + delta;
  // Moves only within the leaf found by select, using the count recorded then; at either end it
  // returns false and leaves found unchanged.
  if (index < 0 || index >= int64_t(found.leafCount)) return false;
  found.index = static_cast<uint32_t>(index);
  found.entry =
      bytes() + size_t(found.leaf) * kKeyPageSize + kPageHead + found.index * entryLength_[key];
  return true;
}

}  // namespace wb::store
