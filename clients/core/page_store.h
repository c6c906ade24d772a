#pragma once
// Pages fetched once: a folder of entries keyed by URL, one compressed file per page. Nothing
// of a page stays in memory; an entry's file name follows from its URL alone, so the store
// keeps no index either and a folder holding thousands of pages costs no memory.
//
// An entry file ("<16 hex digits of the URL's FNV-1a hash>.page") is a header of text lines,
// then the body compressed with zlib:
//
//   metaweave-page 1\n
//   url <n>:<n bytes>\n
//   status <n>:<decimal>\n
//   content-type <n>:<n bytes>\n
//   etag <n>:<n bytes>\n
//   last-modified <n>:<n bytes>\n
//   fetched <n>:<decimal seconds since the epoch>\n
//   body-length <n>:<decimal>\n
//   body-crc32 <n>:<decimal>\n
//   compressed-length <n>:<decimal>\n
//   header-crc32 <n>:<decimal CRC-32 of every byte above this line>\n
//   <compressed-length bytes of zlib stream>
//
// Every value is prefixed with its length, so no value (a URL or etag holding a newline) can
// break the header. The file ends where the compressed body ends; a file cut short or longer,
// whose header fails its CRC-32, or whose body does not decompress to its length and CRC-32
// is no entry.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace metaweave {

/// A page as fetched, with what revalidating it needs.
struct StoredPage {
  std::string url;
  long status = 200;
  std::string content_type;
  std::string etag;           // as the server sent it, may be empty
  std::string last_modified;  // as the server sent it, may be empty
  /// When the body was last had or confirmed; stored to the whole second (rounded down).
  std::chrono::system_clock::time_point fetched;
  /// Bytes, any of them (NUL included).
  std::string body;

  bool operator==(const StoredPage&) const = default;
};

/// The 64-bit FNV-1a hash of `bytes`: the same in every build, since it names entry files.
std::uint64_t fnv1a_64(std::string_view bytes);

/// A folder of page entries keyed by URL. find, put and confirm may be called from several
/// threads at once, and several processes may share one folder: every write replaces an entry
/// file whole, so a reader sees either the earlier entry or the new one, never a mix.
class PageStore {
 public:
  /// A store in `folder`, created if missing (readable by its owner only: what a user read is
  /// theirs); fails with FileError when it cannot be. Removes
  /// the temporary files that killed writers left in the folder.
  explicit PageStore(std::filesystem::path folder);
  PageStore(const PageStore&) = delete;
  PageStore& operator=(const PageStore&) = delete;
  virtual ~PageStore();

  /// The entry of `url`, or nullopt when there is none, or when it cannot be read whole (cut
  /// short on disk, corrupt, or another URL's entry under the same file name): such an entry is
  /// ignored, never read as a page.
  std::optional<StoredPage> find(const std::string& url) const;

  /// Writes the entry of page.url whole, replacing an earlier one (also another URL's entry
  /// under the same file name: the last writer wins); FileError when it cannot.
  void put(const StoredPage& page);

  /// Sets the `fetched` time of the entry of `url` (a server confirmed it unchanged), leaving
  /// every other field as it is; does nothing when find(url) has no entry. FileError when the
  /// entry cannot be rewritten. A put of the same URL from another thread of this process is
  /// never undone by it.
  void confirm(const std::string& url, std::chrono::system_clock::time_point when);

  /// Marks the entry of `url` as one that no later run may take as fresh: its reader refused
  /// what the site answered (a page that is not the page: a challenge page, an empty body, a
  /// body cut short). The body stays for the run that had it and for offline runs, but the
  /// entry is aged past any max age and loses its validators, so the next run asks the site
  /// for the whole page again. Does nothing when find(url) has no entry.
  void mark_refused(const std::string& url);

  const std::filesystem::path& folder() const;

  /// Keeps the entries of the folder to about `bytes` in all: whenever the entries written
  /// since the last look would pass it, the oldest entries (by the time they were written) go
  /// first, down to nine tenths of it. 0: no cap. Looks at the folder at once.
  void set_size_cap(std::uintmax_t bytes);

  /// The file that holds (or would hold) the entry of `url`.
  std::filesystem::path file_of(const std::string& url) const;

 private:
  std::mutex& lock_of(const std::string& url);

  void evict_oldest();

  std::filesystem::path folder_;
  std::mutex size_mutex_;
  std::uintmax_t size_cap_ = 0;
  std::uintmax_t known_size_ = 0;  // the folder's entries at the last look, and ours since

 protected:
  bool synced_ = true;  // entries reach the disk before they count

 private:
  // put and confirm of one URL in this process take the same lock, so that confirm's
  // read-then-rewrite cannot bring back a body that a put replaced meanwhile.
  std::array<std::mutex, 64> locks_;
};

/// A store in a fresh folder under the system's temporary folder, removed with everything in it
/// when the object goes: the store of one run.
class TemporaryPageStore : public PageStore {
 public:
  /// In a folder named `prefix`, the process id and six random characters ("metaweave-pages-
  /// 4242-a1B2c3"). The first such store of a process removes the folders of `prefix` that
  /// processes now gone left behind (killed, so their destructors never ran). Fails with
  /// FileError when no folder can be made.
  explicit TemporaryPageStore(const std::string& prefix = "metaweave-pages");
  ~TemporaryPageStore() override;
};

}  // namespace metaweave
