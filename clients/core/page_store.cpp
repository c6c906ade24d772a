#include "clients/core/page_store.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <vector>

#include "clients/core/address_mask.h"
#include "clients/core/atomic_file.h"
#include "clients/core/error.h"

namespace metaweave {

namespace {

// Changing anything of the layout below means a new version here: entries of another version
// are then absent, fetched again and rewritten, rather than misread.
constexpr std::string_view kMagic = "metaweave-page 1\n";
constexpr std::string_view kSuffix = ".page";
// Fast rather than small: pages are written once per fetch, on the run's own path, and HTML
// compresses several times over already at this level.
constexpr int kCompressionLevel = 1;
// Deflate cannot expand data by more than this factor (1032:1); a header claiming a longer body
// is corrupt, and is refused before its body length is allocated.
constexpr std::uint64_t kMaxInflation = 1032;

using std::chrono::system_clock;

// The header fields beside the body, as they are in the entry file.
struct Header {
  StoredPage page;  // without its body
  std::uint64_t body_length = 0;
  std::uint32_t body_crc = 0;
  std::uint64_t compressed_length = 0;
};

void add_field(std::string& out, std::string_view key, std::string_view value) {
  out += key;
  out += ' ';
  out += std::to_string(value.size());
  out += ':';
  out += value;
  out += '\n';
}

std::uint32_t crc_of(std::string_view bytes) {
  return static_cast<std::uint32_t>(libdeflate_crc32(0, bytes.data(), bytes.size()));
}

long long seconds_of(system_clock::time_point when) {
  return std::chrono::floor<std::chrono::seconds>(when.time_since_epoch()).count();
}

std::string header_text(const Header& h) {
  std::string out(kMagic);
  add_field(out, "url", h.page.url);
  add_field(out, "status", std::to_string(h.page.status));
  add_field(out, "content-type", h.page.content_type);
  add_field(out, "etag", h.page.etag);
  add_field(out, "last-modified", h.page.last_modified);
  add_field(out, "fetched", std::to_string(seconds_of(h.page.fetched)));
  add_field(out, "body-length", std::to_string(h.body_length));
  add_field(out, "body-crc32", std::to_string(h.body_crc));
  add_field(out, "compressed-length", std::to_string(h.compressed_length));
  add_field(out, "header-crc32", std::to_string(crc_of(out)));
  return out;
}

template <typename Number>
bool parse_number(std::string_view text, Number& out) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Reads the fields of a header in their fixed order; each step fails on anything but
// "<key> <length>:<value>\n" with the key expected next.
class HeaderReader {
 public:
  explicit HeaderReader(std::string_view text) : rest_(text) {}

  bool text(std::string_view key, std::string& out) {
    std::string_view value;
    if (!next(key, value)) return false;
    out.assign(value);
    return true;
  }

  template <typename Number>
  bool number(std::string_view key, Number& out) {
    std::string_view value;
    return next(key, value) && parse_number(value, out);
  }

  std::string_view rest() const { return rest_; }

 private:
  bool next(std::string_view key, std::string_view& value) {
    if (rest_.size() <= key.size() || !rest_.starts_with(key) || rest_[key.size()] != ' ')
      return false;
    rest_.remove_prefix(key.size() + 1);
    const auto colon = rest_.find(':');
    std::size_t length = 0;
    if (colon == std::string_view::npos || !parse_number(rest_.substr(0, colon), length))
      return false;
    rest_.remove_prefix(colon + 1);
    if (rest_.size() <= length || rest_[length] != '\n') return false;
    value = rest_.substr(0, length);
    rest_.remove_prefix(length + 1);
    return true;
  }

  std::string_view rest_;
};

// The fetched time of a header, refused when it lies beyond what a time_point can hold.
bool time_of(long long since_epoch, system_clock::time_point& out) {
  using std::chrono::seconds;
  constexpr long long limit =
      std::chrono::duration_cast<seconds>(system_clock::duration::max()).count();
  if (since_epoch > limit || since_epoch < -limit) return false;
  out = system_clock::time_point(
      std::chrono::duration_cast<system_clock::duration>(seconds(since_epoch)));
  return true;
}

// The header of an entry file and where its compressed body starts, when the header is whole
// and the file ends exactly where the compressed body does.
std::optional<Header> parse_header(std::string_view file, std::size_t& body_offset) {
  if (!file.starts_with(kMagic)) return std::nullopt;
  HeaderReader reader(file.substr(kMagic.size()));
  Header h;
  long long fetched = 0;
  if (!reader.text("url", h.page.url) || !reader.number("status", h.page.status) ||
      !reader.text("content-type", h.page.content_type) || !reader.text("etag", h.page.etag) ||
      !reader.text("last-modified", h.page.last_modified) || !reader.number("fetched", fetched) ||
      !reader.number("body-length", h.body_length) || !reader.number("body-crc32", h.body_crc) ||
      !reader.number("compressed-length", h.compressed_length))
    return std::nullopt;
  // The header's own CRC covers every byte before its line, so that a changed byte in a value
  // (a status, an etag) makes the entry absent rather than a different page.
  const std::size_t covered = file.size() - reader.rest().size();
  std::uint32_t header_crc = 0;
  if (!reader.number("header-crc32", header_crc) || header_crc != crc_of(file.substr(0, covered)))
    return std::nullopt;
  if (!time_of(fetched, h.page.fetched)) return std::nullopt;
  if (reader.rest().size() != h.compressed_length) return std::nullopt;
  if (h.body_length > h.compressed_length * kMaxInflation) return std::nullopt;
  body_offset = file.size() - reader.rest().size();
  return h;
}

// The body that `compressed` decompresses to, when it is exactly `h`'s length and CRC-32.
// Written by zlib, read by libdeflate: the same zlib stream, read in a third of the time, which
// is most of what a kept page costs besides reading its tables.
std::optional<std::string> decompress(const Header& h, std::string_view compressed) {
  thread_local const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)>
      decompressor(libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
  if (!decompressor) return std::nullopt;
  std::string body(h.body_length, '\0');
  std::size_t read = 0, written = 0;
  const libdeflate_result rc =
      libdeflate_zlib_decompress_ex(decompressor.get(), compressed.data(), compressed.size(),
                                    body.data(), body.size(), &read, &written);
  // The stream must end exactly at the end of the file and fill the body exactly.
  if (rc != LIBDEFLATE_SUCCESS || written != h.body_length || read != compressed.size())
    return std::nullopt;
  if (crc_of(body) != h.body_crc) return std::nullopt;
  return body;
}

// The whole content of a regular file, or nullopt when it cannot be read (missing, a folder).
std::optional<std::string> read_file(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> content;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    // The descriptor holds the file it opened even when a writer renames a new one over it.
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    if (done == bytes.size()) content = std::move(bytes);
  }
  ::close(fd);
  return content;
}

// An entry read and checked whole: the page with its body, and the file it came from.
struct Entry {
  Header header;
  std::string file;
  std::size_t body_offset = 0;
};

std::optional<Entry> read_entry(const std::filesystem::path& path, const std::string& url) {
  auto file = read_file(path);
  if (!file) return std::nullopt;
  Entry entry;
  auto header = parse_header(*file, entry.body_offset);
  // Another URL with the same hash: its entry is no entry of ours. Entries name their URL as it
  // may be shown, without a login it carries.
  if (!header || header->page.url != masked_addresses(url)) return std::nullopt;
  auto body = decompress(*header, std::string_view(*file).substr(entry.body_offset));
  if (!body) return std::nullopt;
  entry.header = std::move(*header);
  entry.header.page.body = std::move(*body);
  entry.file = std::move(*file);
  return entry;
}

void write_entry(const std::filesystem::path& path, const Header& header,
                 std::string_view compressed, bool synced) {
  AtomicFile file(path, synced);
  file.write(header_text(header));
  file.write(compressed);
  file.commit();
}

// The process that made the scratch folder `name` ("<prefix>-<pid>-XXXXXX"), if it names one.
std::optional<pid_t> owner_of(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() + 1 || name.compare(0, prefix.size() + 1, prefix + "-") != 0)
    return std::nullopt;
  const char* first = name.data() + prefix.size() + 1;
  const char* last = name.data() + name.size();
  long long pid = 0;
  const auto [end, error] = std::from_chars(first, last, pid);
  if (error != std::errc() || end == first || end == last || *end != '-' || last - end != 7 ||
      pid <= 0 || pid > std::numeric_limits<pid_t>::max())
    return std::nullopt;
  return static_cast<pid_t>(pid);
}

// Removes the scratch folders of `prefix` in `base` whose process is gone: a run killed (or
// stopped twice over) cannot remove its own. Only this user's folders, only those whose owner
// no longer lives; a folder of a live process, or of another user, is left alone.
void remove_orphaned_scratch(const std::filesystem::path& base, const std::string& prefix) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::optional<pid_t> owner = owner_of(name, prefix);
    if (!owner || *owner == ::getpid()) continue;
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid())
      continue;
    if (::kill(*owner, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to ask
    std::error_code ignored;
    std::filesystem::remove_all(it->path(), ignored);
  }
}

std::filesystem::path fresh_temporary_folder(const std::string& prefix) {
  std::error_code ec;
  const auto base = std::filesystem::temp_directory_path(ec);
  if (ec) throw FileError("cannot find the temporary folder: " + ec.message());
  {
    // Once per process and kind: a run makes several scratch stores, the folder need be looked
    // through once.
    static std::mutex swept_mutex;
    static std::set<std::pair<std::string, std::string>> swept;
    std::lock_guard lock(swept_mutex);
    if (swept.insert({base.string(), prefix}).second) remove_orphaned_scratch(base, prefix);
  }
  // The folder names its process, so that a later run can tell an orphan from a live one.
  std::string pattern = (base / (prefix + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data()))
    throw FileError("cannot create a page store in " + base.string() + ": " + std::strerror(errno));
  return pattern;
}

}  // namespace

std::uint64_t fnv1a_64(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

PageStore::PageStore(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::error_code ec;
  const bool existed = std::filesystem::exists(folder_, ec);
  std::filesystem::create_directories(folder_, ec);
  if (!ec && !existed)
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
  if (ec) throw FileError("cannot create the page store " + folder_.string() + ": " + ec.message());
  if (!std::filesystem::is_directory(folder_, ec))
    throw FileError("cannot create the page store " + folder_.string() + ": not a folder");
  // Entries a killed run was writing when it died; no live writer's file is touched.
  remove_stale_partial_files(folder_, std::filesystem::file_time_type::clock::now());
}

PageStore::~PageStore() = default;

const std::filesystem::path& PageStore::folder() const {
  return folder_;
}

std::filesystem::path PageStore::file_of(const std::string& url) const {
  char name[17];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(fnv1a_64(url)));
  return folder_ / (std::string(name) + std::string(kSuffix));
}

std::mutex& PageStore::lock_of(const std::string& url) {
  return locks_[fnv1a_64(url) % locks_.size()];
}

std::optional<StoredPage> PageStore::find(const std::string& url) const {
  auto entry = read_entry(file_of(url), url);
  if (!entry) return std::nullopt;
  return std::move(entry->header.page);
}

void PageStore::put(const StoredPage& page) {
  Header header;
  header.page.url = masked_addresses(page.url);
  header.page.status = page.status;
  header.page.content_type = page.content_type;
  header.page.etag = page.etag;
  header.page.last_modified = page.last_modified;
  header.page.fetched = page.fetched;
  header.body_length = page.body.size();
  header.body_crc = crc_of(page.body);

  // Compressed before taking the lock: it is the slow part, and needs nothing shared.
  std::string compressed(::compressBound(static_cast<uLong>(page.body.size())), '\0');
  uLongf compressed_length = static_cast<uLongf>(compressed.size());
  if (::compress2(reinterpret_cast<Bytef*>(compressed.data()), &compressed_length,
                  reinterpret_cast<const Bytef*>(page.body.data()),
                  static_cast<uLong>(page.body.size()), kCompressionLevel) != Z_OK)
    throw FileError("cannot compress the page of " + page.url + " for " + folder_.string());
  compressed.resize(compressed_length);
  header.compressed_length = compressed.size();

  {
    std::lock_guard lock(lock_of(page.url));
    write_entry(file_of(page.url), header, compressed, synced_);
  }
  std::lock_guard size_lock(size_mutex_);
  if (size_cap_ == 0) return;
  known_size_ += compressed.size() + header_text(header).size();
  if (known_size_ > size_cap_) evict_oldest();
}

void PageStore::set_size_cap(std::uintmax_t bytes) {
  std::lock_guard lock(size_mutex_);
  size_cap_ = bytes;
  if (size_cap_ != 0) evict_oldest();
}

void PageStore::evict_oldest() {
  struct Kept {
    std::filesystem::file_time_type written;
    std::uintmax_t size;
    std::filesystem::path path;
  };
  std::vector<Kept> entries;
  std::uintmax_t total = 0;
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(folder_, ec)) {
    if (item.path().extension() != kSuffix) continue;
    std::error_code item_error;
    const auto size = item.file_size(item_error);
    const auto written = item.last_write_time(item_error);
    if (item_error) continue;  // gone meanwhile: another program evicted it
    entries.push_back({written, size, item.path()});
    total += size;
  }
  known_size_ = total;
  if (total <= size_cap_) return;
  std::sort(entries.begin(), entries.end(),
            [](const Kept& a, const Kept& b) { return a.written < b.written; });
  const std::uintmax_t goal = size_cap_ / 10 * 9;
  for (const Kept& entry : entries) {
    if (known_size_ <= goal) break;
    std::error_code remove_error;
    // A reader that opened the file meanwhile still reads it whole; the next find misses.
    std::filesystem::remove(entry.path, remove_error);
    known_size_ -= entry.size;
  }
}

void PageStore::confirm(const std::string& url, std::chrono::system_clock::time_point when) {
  std::lock_guard lock(lock_of(url));
  const auto path = file_of(url);
  auto entry = read_entry(path, url);
  if (!entry) return;
  // The body is checked and unchanged: its compressed bytes are written again as they are.
  entry->header.page.fetched = when;
  write_entry(path, entry->header, std::string_view(entry->file).substr(entry->body_offset),
              synced_);
}

void PageStore::mark_refused(const std::string& url) {
  std::lock_guard lock(lock_of(url));
  const auto path = file_of(url);
  auto entry = read_entry(path, url);
  if (!entry) return;
  // Without validators a revalidating request cannot bring the refused body back with a 304.
  entry->header.page.fetched = std::chrono::system_clock::time_point{};
  entry->header.page.etag.clear();
  entry->header.page.last_modified.clear();
  write_entry(path, entry->header, std::string_view(entry->file).substr(entry->body_offset),
              synced_);
}

// A run's own store is scratch: an entry lost in a power cut costs a fetch, so entries are not
// synced to the disk one by one (a sync costs more than compressing the page).
TemporaryPageStore::TemporaryPageStore(const std::string& prefix)
    : PageStore(fresh_temporary_folder(prefix)) {
  synced_ = false;
}

TemporaryPageStore::~TemporaryPageStore() {
  std::error_code ignored;
  std::filesystem::remove_all(folder(), ignored);
}

}  // namespace metaweave
