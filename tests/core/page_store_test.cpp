// The page store: every field comes back as put, from the same object or a new one on the same
// folder; an entry file cut short, corrupted or holding another URL is no entry; concurrent
// writers leave one whole entry and readers never see a torn one.
#include "clients/core/page_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <random>
#include <thread>

#include "clients/core/atomic_file.h"
#include "clients/core/error.h"
#include "tests/support/temp_dir.h"

namespace metaweave {
namespace {

using std::chrono::system_clock;
using testing::read_text;
using testing::TempDir;

// Entries keep whole seconds, so the pages of these tests are fetched on one.
system_clock::time_point at_second(long long seconds) {
  // Counts whole seconds from the epoch, so negative values give times before it.
  return system_clock::time_point(std::chrono::seconds(seconds));
}

// The output depends only on n and seed, so a test, or another process, can rebuild an expected
// body exactly. Each byte keeps the low 8 bits of one draw.
std::string random_bytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(gen() & 0xff);
  return out;
}

// Builds a table of rows rows whose first cells carry tag and the row number, so bodies made with
// different tags differ. The text repeats, so it compresses well.
std::string html_of(std::size_t rows, const std::string& tag) {
  std::string out = "<html><body><table>";
  for (std::size_t r = 0; r < rows; ++r)
    out +=
        "<tr><td>" + tag + std::to_string(r) + "</td><td>HMDB" + std::to_string(r) + "</td></tr>\n";
  return out + "</table></body></html>";
}

// Fills every header field and uses a whole-second fetched time, so the page can come back from
// the store equal to what was put.
StoredPage page_of(std::string url, std::string body) {
  StoredPage page;
  page.url = std::move(url);
  page.content_type = "text/html; charset=utf-8";
  page.etag = "\"5f2a-1b\"";
  page.last_modified = "Wed, 21 Oct 2015 07:28:00 GMT";
  page.fetched = at_second(1700000000);
  page.body = std::move(body);
  return page;
}

// dir is declared before store, so the temporary folder exists before the store is built on
// dir/pages. The store is destroyed before the folder is removed.
class PageStoreTest : public ::testing::Test {
 protected:
  TempDir dir;
  PageStore store{dir / "pages"};
};

// --- Round trip ---------------------------------------------------------------------------

TEST_F(PageStoreTest, EveryFieldComesBackAsPut) {
  std::string every_byte;
  // All 256 byte values plus a trailing NUL check that the body is handled as binary and not cut
  // at the first zero byte.
  for (int c = 0; c < 256; ++c) every_byte += static_cast<char>(c);
  StoredPage binary = page_of("https://hmdb.ca/metabolites/HMDB0000001.png", every_byte + '\0');
  binary.content_type = "image/png";
  StoredPage empty = page_of("https://hmdb.ca/empty", "");
  empty.status = 204;
  empty.etag.clear();
  empty.last_modified.clear();
  empty.content_type.clear();
  // The epoch itself, together with empty header fields and an empty body.
  empty.fetched = at_second(0);
  // Values that would break a line- or colon-based header if it were not length-prefixed.
  StoredPage awkward = page_of("https://lmdb.ca/q?a=1\nurl 3:x\n", "body\nwith\r\nlines");
  awkward.etag = "W/\"12:\n34\"";
  awkward.last_modified = "\n";
  awkward.content_type = "text/plain\nstatus 1:5";
  awkward.status = 404;
  StoredPage incompressible = page_of("https://ymdb.ca/blob", random_bytes(200000, 7));
  StoredPage before_epoch = page_of("https://t3db.ca/old", html_of(10, "old"));
  // One day before the epoch, a negative time.
  before_epoch.fetched = at_second(-86400);

  const struct {
    const char* name;
    StoredPage page;
  } cases[] = {
      {"binary body with NUL", binary},
      {"empty body and fields", empty},
      {"newlines in url and headers", awkward},
      {"incompressible body", incompressible},
      {"fetched before the epoch", before_epoch},
      {"large html", page_of("https://hmdb.ca/metabolites", html_of(20000, "row"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case is read back straight after its put. SCOPED_TRACE names the case that fails.
    store.put(c.page);
    const auto found = store.find(c.page.url);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, c.page);
  }
  // Each case has its own entry, untouched by the puts after it.
  for (const auto& c : cases) EXPECT_EQ(store.find(c.page.url), c.page) << c.name;
}

TEST_F(PageStoreTest, PutReplacesTheEarlierEntryAndUnknownUrlsAreAbsent) {
  store.put(page_of("https://hmdb.ca/a", "first"));
  StoredPage second = page_of("https://hmdb.ca/a", "second, longer than the first");
  second.etag = "\"new\"";
  store.put(second);
  EXPECT_EQ(store.find("https://hmdb.ca/a"), second);
  EXPECT_EQ(store.find("https://hmdb.ca/b"), std::nullopt);
  EXPECT_EQ(store.find(""), std::nullopt);
}

TEST_F(PageStoreTest, ASubSecondFetchedTimeIsKeptToTheSecondBelow) {
  StoredPage page = page_of("https://hmdb.ca/a", "x");
  // 999 ms past the second is truncated, not rounded up.
  page.fetched = at_second(1700000000) + std::chrono::milliseconds(999);
  store.put(page);
  EXPECT_EQ(store.find(page.url)->fetched, at_second(1700000000));
}

// --- Entries that are not read ------------------------------------------------------------

// The length of the header of an entry file: everything up to its compressed body.
std::size_t header_length(const std::string& file) {
  // The header ends with the header-crc32 line, so the length runs to that line's newline. If
  // "\nheader-crc32 " starts at offset 100 and the next newline is at 123, the result is 124.
  const std::string last = "\nheader-crc32 ";
  const auto at = file.find(last);
  EXPECT_NE(at, std::string::npos);
  return file.find('\n', at + last.size()) + 1;
}

TEST_F(PageStoreTest, AnEntryCutShortIsIgnored) {
  const StoredPage page = page_of("https://hmdb.ca/metabolites/HMDB0000002", html_of(2000, "c"));
  store.put(page);
  const auto file = store.file_of(page.url);
  const std::string whole = read_text(file);
  const std::size_t header = header_length(whole);
  // The body must hold more than one byte, so the cuts inside the body differ from the header
  // cuts.
  ASSERT_LT(header, whole.size());

  const struct {
    const char* where;
    std::size_t length;
  } cuts[] = {
      {"empty file", 0},
      {"inside the magic line", 5},
      {"inside the url", whole.find("hmdb.ca")},
      {"middle of the header", header / 2},
      {"before the header's last newline", header - 1},
      {"header only", header},
      {"first body byte", header + 1},
      {"middle of the body", header + (whole.size() - header) / 2},
      {"last body byte missing", whole.size() - 1},
  };
  // Each prefix is written in place of the entry file, and find must reject every one, from an
  // empty file to one missing only its last body byte.
  for (const auto& cut : cuts) {
    SCOPED_TRACE(cut.where);
    dir.write("pages/" + file.filename().string(), whole.substr(0, cut.length));
    EXPECT_EQ(store.find(page.url), std::nullopt);
  }
  // A byte too many is no entry either: the file ends where the body does.
  dir.write("pages/" + file.filename().string(), whole + 'x');
  EXPECT_EQ(store.find(page.url), std::nullopt);
  // The same file whole is read again.
  dir.write("pages/" + file.filename().string(), whole);
  // The whole file read back again shows that the misses came from the file's content.
  EXPECT_EQ(store.find(page.url), page);
}

TEST_F(PageStoreTest, AnEntryWithAChangedByteIsIgnored) {
  const StoredPage page = page_of("https://hmdb.ca/metabolites/HMDB0000003", html_of(2000, "d"));
  store.put(page);
  const auto file = store.file_of(page.url);
  const std::string whole = read_text(file);
  const std::size_t header = header_length(whole);

  const struct {
    const char* where;
    std::size_t at;
  } changes[] = {
      {"magic line", 2},
      {"url", whole.find("HMDB0000003")},
      {"status digit", whole.find("status 3:") + 9},
      {"etag", whole.find("5f2a")},
      {"body length digit", whole.find("body-length ") + 14},
      {"first compressed byte", header},
      {"middle of the compressed body", header + (whole.size() - header) / 2},
      {"last compressed byte", whole.size() - 1},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.where);
    ASSERT_LT(change.at, whole.size());
    std::string bad = whole;
    // Flips the lowest bit of one byte. Every change, in a header field or in the compressed body,
    // must make the entry absent.
    bad[change.at] = static_cast<char>(bad[change.at] ^ 0x01);
    dir.write("pages/" + file.filename().string(), bad);
    EXPECT_EQ(store.find(page.url), std::nullopt);
  }
}

TEST_F(PageStoreTest, AnotherUrlsEntryUnderTheSameFileNameIsAbsent) {
  const StoredPage first = page_of("https://hmdb.ca/first", "first page");
  const std::string second_url = "https://hmdb.ca/second";
  store.put(first);
  // As if both URLs hashed alike: the second URL's file holds the first URL's entry.
  std::filesystem::copy_file(store.file_of(first.url), store.file_of(second_url));
  EXPECT_EQ(store.find(second_url), std::nullopt);
  // confirm does not rewrite an entry that is not the URL's own.
  store.confirm(second_url, at_second(1800000000));
  // The file is left byte for byte as the copy, so confirm only rewrites an entry that carries the
  // asked URL.
  EXPECT_EQ(read_text(store.file_of(second_url)), read_text(store.file_of(first.url)));
  // A put of the second URL takes the file over.
  const StoredPage second = page_of(second_url, "second page");
  store.put(second);
  EXPECT_EQ(store.find(second_url), second);
}

TEST_F(PageStoreTest, FilesThatAreNoEntriesAreAbsent) {
  const std::string url = "https://hmdb.ca/x";
  const auto name = "pages/" + store.file_of(url).filename().string();
  // Plain text, a magic line alone, a header that stops after its url line, and random bytes are
  // all read as no entry.
  for (const std::string& content :
       {std::string("not an entry"), std::string("metaweave-page 1\n"),
        std::string("metaweave-page 2\nurl 17:https://hmdb.ca/x\n"), random_bytes(4096, 3)}) {
    dir.write(name, content);
    EXPECT_EQ(store.find(url), std::nullopt) << content.substr(0, 20);
  }
  std::filesystem::remove(dir / name);
  // A directory where the entry file would be also gives nullopt rather than an exception.
  std::filesystem::create_directory(dir / name);
  EXPECT_EQ(store.find(url), std::nullopt);
}

// --- confirm ------------------------------------------------------------------------------

TEST_F(PageStoreTest, ConfirmChangesOnlyTheFetchedTime) {
  const StoredPage page = page_of("https://hmdb.ca/metabolites/HMDB0000004", html_of(500, "e"));
  store.put(page);
  store.confirm(page.url, at_second(1800000123));
  StoredPage expected = page;
  expected.fetched = at_second(1800000123);
  EXPECT_EQ(store.find(page.url), expected);

  // No entry: nothing is written.
  store.confirm("https://hmdb.ca/none", at_second(1800000123));
  EXPECT_FALSE(std::filesystem::exists(store.file_of("https://hmdb.ca/none")));
  // The folder holds only the one earlier entry.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(store.folder()), {}), 1);
}

TEST_F(PageStoreTest, ConfirmNeverBringsBackABodyThatAPutReplaced) {
  const std::string url = "https://hmdb.ca/changing";
  store.put(page_of(url, html_of(200, "v-1/")));
  std::atomic<bool> done = false;
  // Keeps rewriting the fetched time while the main thread replaces the body 50 times. The final
  // entry must carry the last put's etag and body, so no confirm wrote back a body from before a
  // later put.
  std::thread confirmer([&] {
    for (long long t = 0; !done; ++t) store.confirm(url, at_second(1700000000 + t));
  });
  for (int v = 0; v < 50; ++v) {
    StoredPage page = page_of(url, html_of(200, "v" + std::to_string(v) + "/"));
    page.etag = "v" + std::to_string(v);
    store.put(page);
  }
  done = true;
  confirmer.join();
  const auto found = store.find(url);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->etag, "v49");
  // Compared with EXPECT_TRUE, so a mismatch does not print two 200-row bodies.
  EXPECT_TRUE(found->body == html_of(200, "v49/"));
}

// --- Threads and runs ---------------------------------------------------------------------

TEST_F(PageStoreTest, TwoWritersOfOneUrlLeaveOneWholeEntryAndReadersSeeNoTornOne) {
  // a and b differ in body, size, etag and status, so an entry mixing parts of the two equals
  // neither.
  const StoredPage a = page_of("https://hmdb.ca/same", html_of(5000, "from a "));
  StoredPage b = page_of("https://hmdb.ca/same", random_bytes(150000, 11));
  b.etag = "\"b\"";
  b.status = 203;
  store.put(a);

  std::atomic<bool> done = false;
  std::atomic<int> torn = 0;
  std::thread reader([&] {
    while (!done) {
      const auto found = store.find(a.url);
      // A missing entry also counts as torn: a was put before the reader started, so a whole entry
      // should always be found.
      if (!found || (*found != a && *found != b)) ++torn;
    }
  });
  std::thread first([&] {
    for (int i = 0; i < 50; ++i) store.put(a);
  });
  std::thread second([&] {
    for (int i = 0; i < 50; ++i) store.put(b);
  });
  first.join();
  second.join();
  done = true;
  reader.join();

  EXPECT_EQ(torn, 0);
  const auto found = store.find(a.url);
  ASSERT_TRUE(found.has_value());
  EXPECT_TRUE(*found == a || *found == b);
  // One entry file, no temporary one left over.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(store.folder()), {}), 1);
}

TEST_F(PageStoreTest, ThreadsPuttingDifferentUrlsEachFindTheirOwn) {
  std::vector<std::thread> threads;
  std::atomic<int> wrong = 0;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 40; ++i) {
        const StoredPage page =
            page_of("https://hmdb.ca/t" + std::to_string(t) + "/" + std::to_string(i),
                    html_of(50, std::to_string(t * 100 + i)));
        store.put(page);
        if (store.find(page.url) != page) ++wrong;
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
  // Four threads times forty URLs gives 160 entry files, each URL with its own file and no
  // temporary files left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(store.folder()), {}), 160);
}

TEST(PageStore, ANewStoreOnTheSameFolderFindsWhatTheFirstPut) {
  TempDir dir;
  std::vector<StoredPage> pages;
  for (int i = 0; i < 20; ++i)
    pages.push_back(page_of("https://hmdb.ca/metabolites/HMDB" + std::to_string(i),
                            html_of(100, std::to_string(i))));
  {
    PageStore first(dir / "pages");
    // The first store is destroyed before the second is opened, so the second can find the entries
    // only through the files in the folder.
    for (const auto& page : pages) first.put(page);
  }
  const PageStore second(dir / "pages");
  for (const auto& page : pages) EXPECT_EQ(second.find(page.url), page) << page.url;
}

// A process id that no process has.
pid_t dead_pid() {
  // Scans down from a high pid for one where kill with signal 0 fails with ESRCH, which means no
  // such process. It returns 0 if none is found, and the caller asserts against that.
  for (pid_t pid = 4194000; pid > 100000; --pid)
    if (::kill(pid, 0) != 0 && errno == ESRCH) return pid;
  return 0;
}

TEST(PageStore, OpeningClearsThePartialEntriesOfKilledWritersOnly) {
  TempDir dir;
  const pid_t dead = dead_pid();
  ASSERT_NE(dead, 0);
  std::filesystem::create_directories(dir / "pages");
  // The partial-file name carries the writer's pid after kPartialMarker. Opening the store removes
  // the file whose pid is dead and keeps the one with this live process's pid.
  const std::string killed = "pages/.0123456789abcdef.page" + std::string(kPartialMarker) +
                             std::to_string(dead) + "-a1b2c3";
  const std::string live = "pages/.0123456789abcdef.page" + std::string(kPartialMarker) +
                           std::to_string(::getpid()) + "-a1b2c3";
  dir.write(killed, "half an entry");
  dir.write(live, "half an entry");
  const PageStore store(dir / "pages");
  EXPECT_FALSE(std::filesystem::exists(dir / killed));
  EXPECT_TRUE(std::filesystem::exists(dir / live));
}

// --- Folders ------------------------------------------------------------------------------

TEST(PageStore, MissingFoldersAreCreatedAndAFileInTheWayFails) {
  TempDir dir;
  // Every missing folder on the path is created.
  const PageStore nested(dir / "a/b/pages");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/pages"));

  dir.write("file", "x");
  // A regular file where the folder, or a parent of it, should be makes the constructor throw
  // FileError.
  for (const std::string& folder : {std::string("file"), std::string("file/pages")})
    EXPECT_THROW(PageStore(dir / folder), FileError) << folder;
}

TEST(PageStore, ATemporaryStoreIsItsOwnFolderAndRemovesIt) {
  std::filesystem::path folder;
  {
    TemporaryPageStore store;
    // Two temporary stores get distinct folders directly under the system temporary directory and
    // do not see each other's entries. Leaving the scope removes the folder.
    const TemporaryPageStore other;
    folder = store.folder();
    EXPECT_NE(folder, other.folder());
    EXPECT_EQ(folder.parent_path(), std::filesystem::temp_directory_path());
    store.put(page_of("https://hmdb.ca/a", "page"));
    EXPECT_TRUE(store.find("https://hmdb.ca/a").has_value());
    EXPECT_FALSE(other.find("https://hmdb.ca/a").has_value());
  }
  EXPECT_FALSE(std::filesystem::exists(folder));
}

// Stores outlive builds: an entry's file name must follow from its URL the same way in each.
TEST(PageStore, EntryFileNamesAreTheUrlsFnv1aHashInHex) {
  // Fixed outputs pin fnv1a_64, so an entry's file name stays the same across builds.
  EXPECT_EQ(fnv1a_64(""), 0xcbf29ce484222325ULL);
  EXPECT_EQ(fnv1a_64("a"), 0xaf63dc4c8601ec8cULL);
  EXPECT_EQ(fnv1a_64("foobar"), 0x85944171f73967e8ULL);
  TempDir dir;
  const PageStore store(dir / "pages");
  // The file name is the URL's hash as 16 lower-case hex digits followed by .page.
  EXPECT_EQ(store.file_of("a"), dir / "pages" / "af63dc4c8601ec8c.page");
}

}  // namespace
}  // namespace metaweave

namespace metaweave {
namespace {

TEST(PageStore, TwoProgramsWritingOneFolderAtOnceLeaveWholeEntries) {
  TempDir dir;
  const auto folder = dir / "pages";
  // version depends only on its arguments, so the parent can rebuild exactly what either child
  // wrote. Sizes grow with the URL (url 3 gives 20000 + 2991 = 22991 bytes), and seeds differ by
  // program (program 1, url 3 gives seed 1003).
  const auto version = [](int program, int url) {
    return page_of("https://hmdb.ca/metabolites/" + std::to_string(url),
                   random_bytes(20000 + 997 * static_cast<std::size_t>(url),
                                static_cast<unsigned>(program * 1000 + url)));
  };
  // Two processes, each with a store of its own on the one folder, writing the same pages.
  std::vector<pid_t> programs;
  for (int program = 0; program < 2; ++program) {
    const pid_t pid = ::fork();
    ASSERT_NE(pid, -1);
    // Each child opens its own store on the shared folder, writes 20 rounds of 10 pages, and
    // leaves with _exit, which skips the exit handlers and the destructors of objects it shares
    // with the test process.
    if (pid == 0) {
      PageStore own(folder);
      for (int round = 0; round < 20; ++round)
        for (int url = 0; url < 10; ++url) own.put(version(program, url));
      ::_exit(0);
    }
    programs.push_back(pid);
  }
  PageStore reader(folder);
  int torn = 0, seen = 0;
  for (bool running = true; running;) {
    running = false;
    // waitpid with WNOHANG returns 0 while a child is still running. The pass that first finds
    // both children ended still reads all ten URLs before the loop stops.
    for (pid_t pid : programs) running |= ::waitpid(pid, nullptr, WNOHANG) == 0;
    for (int url = 0; url < 10; ++url)
      if (auto found = reader.find(version(0, url).url)) {
        ++seen;
        if (*found != version(0, url) && *found != version(1, url)) ++torn;
      }
  }
  EXPECT_EQ(torn, 0);
  for (int url = 0; url < 10; ++url) {
    const auto found = reader.find(version(0, url).url);
    ASSERT_TRUE(found) << url;
    EXPECT_TRUE(*found == version(0, url) || *found == version(1, url)) << url;
  }
  // At least one entry was read during the run.
  EXPECT_GT(seen, 0);
}

TEST(PageStore, BeyondItsCapTheOldestEntriesGoFirst) {
  TempDir dir;
  PageStore store(dir / "pages");
  // Eight entries of about 30 kB each come to about 240 kB, but the cap is 100000 bytes, so puts
  // remove the oldest entries. The newest, 6 and 7, remain and 0 and 1 are gone.
  store.set_size_cap(100000);
  // Random bytes do not compress: each entry takes about 30 kB.
  for (int i = 0; i < 8; ++i)
    store.put(page_of("https://hmdb.ca/" + std::to_string(i), random_bytes(30000, i)));
  std::uintmax_t total = 0;
  for (const auto& file : std::filesystem::directory_iterator(store.folder()))
    total += file.file_size();
  EXPECT_LE(total, 100000u);
  EXPECT_TRUE(store.find("https://hmdb.ca/7"));
  EXPECT_TRUE(store.find("https://hmdb.ca/6"));
  EXPECT_FALSE(store.find("https://hmdb.ca/0"));
  EXPECT_FALSE(store.find("https://hmdb.ca/1"));

  // A store opened with a smaller cap trims the folder at once.
  PageStore again(dir / "pages");
  // Setting the cap trims the folder at once. 40000 bytes hold one entry of about 30 kB, so 7
  // stays and 6 goes.
  again.set_size_cap(40000);
  EXPECT_TRUE(again.find("https://hmdb.ca/7"));
  EXPECT_FALSE(again.find("https://hmdb.ca/6"));
}

TEST(PageStore, AFolderItMakesIsItsOwnersOnly) {
  TempDir dir;
  const PageStore store(dir / "cache/metaweave");
  const auto perms = std::filesystem::status(dir / "cache/metaweave").permissions();
  // Masked to the permission bits, the folder's mode must be read, write and execute for the owner
  // alone.
  EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace metaweave
