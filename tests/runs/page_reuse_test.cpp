// A run fetches each distinct page once and reads it again from its own store, or its tables
// from memory or disk: the files are byte for byte those of a run that asks the site for every
// read. A store kept across runs
// lets a second run ask for nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include "app/runs/run_pages.h"
#include "app/runs/run_settings.h"
#include "app/runs/run_table.h"
#include "clients/SMPDB.h"
#include "clients/core/html_tables.h"
#include "clients/core/http.h"
#include "clients/core/sites.h"
#include "tests/support/run_tests.h"

namespace metaweave {
namespace {

using namespace run_tests;

class PageReuse : public testing::SampleSitesTest {
 protected:
  void SetUp() override {
    SampleSitesTest::SetUp();
    ids = input.write("ids.csv",
                      "IDs,IDs_HMDB,IDs_LMDB,IDs_YMDB,IDs_T3DB\n"
                      "HMDB0000122,HMDB0000122,LMDB00001,YMDB00001,T3D0001\n"
                      "T3D0002,HMDB0000064,LMDB00005,YMDB99999,T3D0002\n"
                      "YMDB00002,HMDB0000008,,YMDB00002,\n");
  }

  // Runs `entry` into a fresh folder; the files it wrote, by name.
  std::map<std::string, std::string> run(const RunEntry& entry, const RunSettings& settings) {
    RunSettings at_these_sites = settings;
    at_these_sites.sites = current_sites();
    use_settings(at_these_sites);
    TempDir out;
    RecordingHost host(out.path().string());
    host.answer_files({ids.string()});
    EXPECT_EQ(entry.run(host), RunOutcome::Done);
    return files_in(out.path());
  }

  TempDir input;
  std::filesystem::path ids;
};

TEST_F(PageReuse, EveryLookupWritesTheSameFilesFromOneRequestPerPage) {
  for (const RunEntry& entry : run_table()) {
    if (entry.command.front() != "lookup") continue;
    SCOPED_TRACE(entry.name);
    RunSettings every_read;
    every_read.reuse_pages = false;
    sites.clear_requests();
    const auto asked_every_time = run(entry, every_read);
    const auto requests_every_time = sites.requests();

    sites.clear_requests();
    const auto reused = run(entry, RunSettings{});
    const auto requests = sites.requests();

    EXPECT_EQ(reused, asked_every_time);
    const std::set<std::string> distinct(requests_every_time.begin(), requests_every_time.end());
    EXPECT_EQ(requests.size(), distinct.size());
    EXPECT_EQ(std::set<std::string>(requests.begin(), requests.end()), distinct);
    EXPECT_LE(requests.size(), requests_every_time.size());

    // Tables beyond the memory budget are kept on disk and read back, not parsed again.
    RunSettings tables_on_disk;
    tables_on_disk.tables_in_memory = 0;
    sites.clear_requests();
    EXPECT_EQ(run(entry, tables_on_disk), asked_every_time);
    EXPECT_EQ(sites.requests().size(), distinct.size());
  }
}

TEST_F(PageReuse, TablesBeyondTheMemoryBudgetAreReadBackNotParsedAgain) {
  RunSettings settings;
  settings.tables_in_memory = 0;
  testing::RecordingHost host;
  int parses = 0;
  const auto parse = [&parses](const HttpResponse& page) {
    ++parses;
    return parse_page_tables(page.body);
  };
  // The run's scratch folder, made under a temporary folder of this test's own: the test
  // programs that CTest runs beside this one make scratch folders of their own meanwhile.
  const TempDir temp;
  const char* saved_tmpdir = std::getenv("TMPDIR");
  const std::string saved = saved_tmpdir ? saved_tmpdir : "";
  ::setenv("TMPDIR", temp.path().c_str(), 1);
  struct RestoreTmpdir {
    bool had;
    std::string value;
    ~RestoreTmpdir() {
      if (had)
        ::setenv("TMPDIR", value.c_str(), 1);
      else
        ::unsetenv("TMPDIR");
    }
  } restore{saved_tmpdir != nullptr, saved};
  const auto scratch_folders = [&temp] {
    std::set<std::filesystem::path> folders;
    for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
      if (entry.path().filename().string().rfind("metaweave-tables-", 0) == 0)
        folders.insert(entry.path());
    return folders;
  };
  const auto before = scratch_folders();
  std::filesystem::path scratch;
  {
    RunPages pages(host, settings);
    const std::string url = hmdb_site() + "/metabolites/HMDB0000122";
    const std::vector<ResultTable> first = pages.tables(url, false, parse);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(pages.tables(url, false, parse), first);
    EXPECT_EQ(parses, 1);
    // Another header rule is another reading of the page.
    pages.tables(url, true, parse);
    EXPECT_EQ(parses, 2);
    EXPECT_EQ(sites.requests().size(), 1u);

    // Scratch lost under the run: the page is parsed again, from the run's store.
    for (const auto& folder : scratch_folders())
      if (!before.count(folder)) scratch = folder;
    ASSERT_FALSE(scratch.empty());
    for (const auto& file : std::filesystem::directory_iterator(scratch))
      std::ofstream(file.path(), std::ios::trunc) << "damaged";
    EXPECT_EQ(pages.tables(url, false, parse), first);
    EXPECT_EQ(parses, 3);
    EXPECT_EQ(sites.requests().size(), 1u);
  }
  EXPECT_FALSE(std::filesystem::exists(scratch));  // the run's scratch goes with the run
}

TEST_F(PageReuse, ASecondRunWithTheKeptPagesAsksForNothing) {
  TempDir kept;
  RunSettings settings;
  settings.store_folder = kept.path();
  const RunEntry& lookup = *run_for_command({"lookup", "hmdb"});
  const auto first = run(lookup, settings);
  EXPECT_FALSE(sites.requests().empty());
  sites.clear_requests();
  const auto second = run(lookup, settings);
  // Every page of the list was kept but the maintenance page without tables, which is no page
  // of HMDB0000008's: it is asked for again, once.
  EXPECT_EQ(sites.requests(), std::vector<std::string>{"/hmdb/metabolites/HMDB0000008"});
  EXPECT_EQ(second, first);

  // Past their age, kept pages are asked for again.
  settings.max_age = std::chrono::seconds(0);
  sites.clear_requests();
  EXPECT_EQ(run(lookup, settings), first);
  EXPECT_FALSE(sites.requests().empty());
}

}  // namespace
}  // namespace metaweave

namespace metaweave {
namespace {

using namespace run_tests;

std::size_t count_of(const std::vector<std::string>& requests, const std::string& path) {
  return static_cast<std::size_t>(std::count(requests.begin(), requests.end(), path));
}

// An answer of 200 that is not the page must not become the page of the runs after: the store
// keeps what its reader accepted, and never what the site said not to keep.
TEST_F(PageReuse, AnAnswerThatIsNotThePageOrSaysNoStoreIsAskedForAgainByTheNextRun) {
  const std::string path = "/hmdb/metabolites/HMDB0000122";
  const std::string page = http_get(hmdb_site() + "/metabolites/HMDB0000122").body;
  ASSERT_GT(page.size(), 1000u);
  struct Case {
    const char* what;
    std::string body;
    std::string cache_control;
  };
  const Case cases[] = {
      {"a challenge page sent with no-store",
       "<html><body><p>Please wait while we verify you are human</p></body></html>", "no-store"},
      {"an empty body", "", ""},
      {"a page cut short", page.substr(0, page.size() / 3), ""},
      {"the page itself, sent with no-store", page, "private, No-Store"},
  };
  const RunEntry& lookup = *run_for_command({"lookup", "hmdb"});
  RunSettings settings;
  TempDir baseline_store;
  settings.store_folder = baseline_store.path();
  const auto whole = run(lookup, settings);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir kept;
    settings.store_folder = kept.path();
    sites.fail(path, {.body = std::make_shared<const std::string>(c.body),
                      .cache_control = c.cache_control});
    sites.clear_requests();
    run(lookup, settings);
    // Within the run the answer is had once, for every section that reads it.
    EXPECT_EQ(count_of(sites.requests(), path), 1u);

    sites.clear_failures();
    sites.clear_requests();
    EXPECT_EQ(run(lookup, settings), whole);  // the next run has the page itself
    EXPECT_EQ(count_of(sites.requests(), path), 1u);
    EXPECT_EQ(count_of(sites.requests(), "/hmdb/metabolites/HMDB0000064"), 0u);  // kept

    sites.clear_requests();
    run(lookup, settings);
    // Once the page was had whole, without no-store, it is kept like every other.
    EXPECT_EQ(count_of(sites.requests(), path), 0u);
  }
}

TEST_F(PageReuse, AnExportThatIsNoImageIsNotKeptForTheNextRun) {
  TempDir kept, out;
  RunSettings settings;
  settings.store_folder = kept.path();
  const std::string path = "/smpdb/view/SMP0000055/download";
  sites.fail(path, {.body = std::make_shared<const std::string>(
                        "<html><body><h1>Something went wrong</h1></body></html>")});
  const auto download = [&] {
    RecordingHost host(out.path().string());
    RunPages pages(host, settings);
    ScopedPageSource scope(pages);
    SMPDB::smpdb_download_image("SMP0000055", "simple_vector_image", out.path() / "a.svg");
  };
  EXPECT_THROW(download(), LayoutError);
  sites.clear_failures();
  sites.clear_requests();
  EXPECT_NO_THROW(download());
  EXPECT_EQ(sites.requests(), std::vector<std::string>{path + "?type=simple_vector_image"});
  EXPECT_TRUE(std::filesystem::exists(out.path() / "a.svg"));
}

}  // namespace
}  // namespace metaweave

namespace metaweave {
namespace {

using namespace run_tests;

// The store the user did not name stands in for their not saying: when it cannot be made (a
// read-only home, a file in its place), the run keeps its pages for itself and says so once.
// A folder the user named is what they asked for: its failure is the run's.
TEST_F(PageReuse, ADefaultStoreThatCannotBeMadeLeavesTheRunItsOwnPages) {
  TempDir home;
  std::ofstream(home.path() / "metaweave") << "a file where the folder would be";
  const char* saved = std::getenv("XDG_CACHE_HOME");
  const std::string saved_value = saved ? saved : "";
  ::setenv("XDG_CACHE_HOME", home.path().c_str(), 1);
  RunSettings settings;
  settings.store_folder = default_store_folder();
  ASSERT_EQ(settings.store_folder, home.path() / "metaweave");
  {
    RecordingHost host(home.path().string());
    RunPages pages(host, settings);
    ASSERT_EQ(host.notes().size(), 1u);
    EXPECT_NE(host.notes()[0].find((home.path() / "metaweave").string()), std::string::npos)
        << host.notes()[0];
    EXPECT_NE(host.notes()[0].find("this run keeps its pages for itself alone"), std::string::npos);
    EXPECT_FALSE(pages.keeps_pages());
    ScopedPageSource scope(pages);
    pages.get(hmdb_site() + "/metabolites/HMDB0000122");
    pages.get(hmdb_site() + "/metabolites/HMDB0000122");
    EXPECT_EQ(sites.requests().size(), 1u);  // the run's own pages still serve it
  }
  // The same folder named by the user: the run cannot start.
  settings.store_folder = home.path() / "metaweave" / "inner";
  RecordingHost host(home.path().string());
  EXPECT_THROW(RunPages(host, settings), FileError);
  if (saved)
    ::setenv("XDG_CACHE_HOME", saved_value.c_str(), 1);
  else
    ::unsetenv("XDG_CACHE_HOME");
}

}  // namespace
}  // namespace metaweave
