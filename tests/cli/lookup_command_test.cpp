// metaweave-cli lookup against the sample sites.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/cli/cli_app.h"
#include "app/demo/demo_mode.h"
#include "clients/core/sites.h"
#include "tests/cli/run_cli_capture.h"
#include "tests/support/sample_sites_test.h"
#include "tests/support/temp_dir.h"

namespace metaweave::cli {
namespace {

// Every test gets a fresh folder and an IDs file written into it during SetUp.
class LookupCommand : public testing::SampleSitesTest {
 protected:
  void SetUp() override {
    SampleSitesTest::SetUp();
    // Two HMDB accessions, but only one T3DB accession, because the second row's T3DB cell is
    // empty.
    ids = dir.write("ids.csv", "IDs_HMDB,IDs_T3DB\nHMDB0000122,T3D0001\nHMDB0000064,\n").string();
  }

  testing::TempDir dir;
  std::string ids;
};

// One file for each prefix, each named as the prefix followed by the stem of the IDs file ("ids");
// Unread_list.csv below comes from list.csv in the same way.
TEST_F(LookupCommand, WritesTheFilesOfTheWindowsLookup) {
  auto r = run({"lookup", "hmdb", "--ids", ids, "--out", (dir / "out").string()});
  ASSERT_EQ(r.code, kDone) << r.err;
  for (const char* prefix : {"Geninfo_", "SynonymsData_", "ExpProp_", "PredProp_", "AConcsData_",
                             "NConcsData_", "Pathways_"})
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / (std::string(prefix) + "ids.csv"))) << prefix;
  // Standard output holds only these two lines; progress and the summary go to the error stream.
  EXPECT_EQ(r.out,
            "Note: This process will take time depending on the data size and the internet "
            "connection speed\nResult: All result have been saved\n");
  // Not a terminal: one plain line per change, then "Done" and the end's summary: each file
  // with its rows, the accessions' fates.
  EXPECT_EQ(r.err.substr(0, 12), "[  0%] Loadi");
  // Progress climbs in steps, with a line at 95% before "Done".
  EXPECT_NE(r.err.find("[ 95%] Loading.\n"), std::string::npos) << r.err;
  const std::string folder = (dir / "out").string();
  // The summary names the run, the number of files and the folder, then each file with its rows:
  // Geninfo_ids.csv has 2 rows for the two accessions.
  EXPECT_NE(r.err.find("[100%] Done\nmetaweave-cli: Search using IDs (HMDB): 7 files in " + folder +
                       ":\n  Geninfo_ids.csv (2 rows)\n"),
            std::string::npos)
      << r.err;
  const std::string end = "  Pathways_ids.csv (5 rows)\nmetaweave-cli: 2 accessions: 2 read\n";
  // This guards substr below, which would throw if err were shorter than the expected ending.
  ASSERT_GE(r.err.size(), end.size());
  EXPECT_EQ(r.err.substr(r.err.size() - end.size()), end) << r.err;
}

// Every case is refused with kUsage, and its message names the cause.
TEST_F(LookupCommand, FailuresAndRefusalsExitWithOne) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* err_contains;
  };
  // In order: no --out; no IDs_LMDB column in the file; a file that does not exist; a site name
  // the program does not know; no --ids.
  const Case cases[] = {
      // Every subcommand that writes files needs its folder.
      {{"lookup", "hmdb", "--ids", ids}, kUsage, "--out is required"},
      // The IDs file is input too: refused before any request.
      {{"lookup", "lmdb", "--ids", ids, "--out", (dir / "o").string()},
       kUsage,
       "has no column \"IDs_LMDB\""},
      {{"lookup", "t3db", "--ids", (dir / "absent.csv").string(), "--out", (dir / "o").string()},
       kUsage,
       "cannot read the IDs file"},
      {{"lookup", "chebi", "--ids", ids}, kUsage, "chebi"},
      {{"lookup", "hmdb"}, kUsage, "--ids"},
  };
  for (const auto& c : cases) {
    auto r = run(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.err.find(c.err_contains), std::string::npos) << r.err;
  }
}

TEST_F(LookupCommand, PagesThatCouldNotBeReadAreNamedAndTheRunExitsThree) {
  // Every request for T3D0001 gets a 503, so the message reports the retry count the run gave up
  // at (4).
  sites.fail("/t3db/toxins/T3D0001", {.status = 503});
  auto r = run({"lookup", "t3db", "--ids", ids, "--out", (dir / "out").string()});
  ASSERT_EQ(r.code, kDoneWithGaps) << r.err;
  const std::string reason =
      "T3D0001: HTTP status 503 for " + sites.base() + "/t3db/toxins/T3D0001 (after 4 tries)\n";
  // Named once as it happens, though three sections wanted the page; then listed at the end.
  const auto at = r.err.find("metaweave-cli: cannot read " + reason);
  ASSERT_NE(at, std::string::npos) << r.err;
  // A second search from just past the first hit finds nothing. The end's list starts "1 page
  // could not be read", not "cannot read", so it cannot match here.
  EXPECT_EQ(r.err.find("metaweave-cli: cannot read " + reason, at + 1), std::string::npos);
  EXPECT_NE(
      r.err.find("metaweave-cli: 1 page could not be read; the result lacks them:\n  " + reason),
      std::string::npos)
      << r.err;
  // 46 is the length of "metaweave-cli: done, 1 page could not be read\n", newline included.
  EXPECT_EQ(r.err.substr(r.err.size() - 46), "metaweave-cli: done, 1 page could not be read\n");
  // The files are those of a page that cannot be read.
  EXPECT_NE(testing::read_text(dir / "out" / "Geninfo_ids.csv").find("\nT3D0001,NaN,NaN"),
            std::string::npos);

  // A page the site says it does not hold is its answer, not a gap.
  sites.clear_failures();
  // The sample site does not hold T3D9999, so its answer is an answer and the run still exits
  // kDone.
  auto missing = run({"lookup", "t3db", "--ids", dir.write("m.csv", "IDs_T3DB\nT3D9999\n").string(),
                      "--out", (dir / "out").string()});
  EXPECT_EQ(missing.code, kDone) << missing.err;
}

TEST_F(LookupCommand, ASecondRunWithTheStoreAsksForNothing) {
  const std::string store = (dir / "store").string();
  auto first =
      run({"lookup", "hmdb", "--ids", ids, "--out", (dir / "a").string(), "--cache", store});
  ASSERT_EQ(first.code, kDone) << first.err;
  // One request per HMDB accession: one entry page feeds all seven files.
  EXPECT_EQ(sites.requests().size(), 2u);
  sites.clear_requests();
  // --cache comes after the subcommand in the first run and before it here; the store is found
  // either way.
  auto second =
      run({"--cache", store, "lookup", "hmdb", "--ids", ids, "--out", (dir / "b").string()});
  ASSERT_EQ(second.code, kDone) << second.err;
  EXPECT_TRUE(sites.requests().empty());
  EXPECT_EQ(testing::read_text(dir / "b" / "Pathways_ids.csv"),
            testing::read_text(dir / "a" / "Pathways_ids.csv"));
}

TEST_F(LookupCommand, TheRunRecordNamesEveryRequestAndEveryAccessionsFate) {
  // times = 1 fails only the first try, so the retry succeeds: the record shows status 200 after 2
  // tries, and the run is done.
  sites.fail("/hmdb/metabolites/HMDB0000064", {.status = 503, .times = 1});
  const std::string ids3 =
      dir.write("r.csv", "IDs_HMDB\nHMDB0000122\nHMDB0000064\nHMDB9999999\n").string();
  auto r = run({"lookup", "hmdb", "--ids", ids3, "--out", (dir / "out").string(), "--record",
                (dir / "run.json").string()});
  ASSERT_EQ(r.code, kDone) << r.err;
  const std::string record = testing::read_text(dir / "run.json");
  // The record is checked by substring and is not parsed, so the key order and spacing of each
  // part matter.
  for (const std::string& part :
       {std::string("\"program\": \"Metaweave\""), std::string("\"version\": \"1.0.0\""),
        std::string("\"run\": \"SearchUsingID_HMDB\""),
        "\"invocation\": \"metaweave-cli lookup hmdb --ids " + ids3,
        std::string("\"outcome\": \"done\""),
        "{\"url\": \"" + sites.base() + "/hmdb/metabolites/HMDB0000064\", \"status\": 200",
        std::string("\"tries\": 2, \"source\": \"network\""), std::string("\"source\": \"store\""),
        std::string("{\"accession\": \"HMDB0000122\", \"fate\": \"read\"}"),
        std::string("{\"accession\": \"HMDB0000064\", \"fate\": \"read\"}"),
        std::string("{\"accession\": \"HMDB9999999\", \"fate\": \"not found\", \"status\": 404")})
    EXPECT_NE(record.find(part), std::string::npos) << part << "\n" << record;
}

// The accessions the result lacks are counted and listed beside the results, in a file that
// --ids takes back as it is; a run that read them all leaves no such list.
TEST_F(LookupCommand, TheAccessionsNotReadAreListedToRunAgain) {
  // Fails on every try, so HMDB0000064 ends as could not be read.
  sites.fail("/hmdb/metabolites/HMDB0000064", {.status = 503});
  const std::string list =
      dir.write("list.csv", "IDs_HMDB\nHMDB0000122\nHMDB9999999\nHMDB0000064\nHMDB0000122\n")
          .string();
  const std::string out = (dir / "out").string();
  auto r = run({"lookup", "hmdb", "--ids", list, "--out", out});
  ASSERT_EQ(r.code, kDoneWithGaps) << r.err;
  EXPECT_NE(r.err.find("metaweave-cli: 3 accessions: 1 read, 1 not found, 1 could not be read; "
                       "those not read are listed in " +
                       (dir / "out" / "Unread_list.csv").string()),
            std::string::npos)
      << r.err;
  const std::string unread = testing::read_text(dir / "out" / "Unread_list.csv");
  // The header keeps the IDs_HMDB column, so --ids reads the list back for an hmdb lookup.
  EXPECT_EQ(unread.substr(0, unread.find('\n')), "IDs_HMDB,Database,Fate,Reason");
  EXPECT_NE(unread.find("\nHMDB9999999,HMDB,not found,HTTP status 404 for "), std::string::npos)
      << unread;
  EXPECT_NE(unread.find("\nHMDB0000064,HMDB,could not be read,HTTP status 503 for "),
            std::string::npos)
      << unread;
  // Three newlines: the header and the two unread accessions, each line ending in one.
  EXPECT_EQ(std::count(unread.begin(), unread.end(), '\n'), 3);

  // Fed back as it is, once the site answers again: only those two are asked for, and only
  // the one the site does not hold is lacking still.
  sites.clear_failures();
  sites.clear_requests();
  std::filesystem::copy_file(dir / "out" / "Unread_list.csv", dir / "again.csv");
  auto again = run({"lookup", "hmdb", "--ids", (dir / "again.csv").string(), "--out", out});
  EXPECT_EQ(again.code, kDone) << again.err;
  // Requests follow the list's order; HMDB0000122, which was read, is not on the list and is not
  // asked for.
  EXPECT_EQ(sites.requests(), (std::vector<std::string>{"/hmdb/metabolites/HMDB9999999",
                                                        "/hmdb/metabolites/HMDB0000064"}));
  EXPECT_NE(again.err.find("2 accessions: 1 read, 1 not found"), std::string::npos) << again.err;

  // All read: no list, and none of an earlier run's left to be taken for this one's.
  auto clean = run({"lookup", "hmdb", "--ids", ids, "--out", out});
  EXPECT_EQ(clean.code, kDone) << clean.err;
  // Named from ids.csv, this run's list would be Unread_ids.csv and is not written; the list
  // written from list.csv stays as it was.
  EXPECT_FALSE(std::filesystem::exists(dir / "out" / "Unread_ids.csv"));
  EXPECT_TRUE(std::filesystem::exists(dir / "out" / "Unread_list.csv"));  // another list's
}

TEST_F(LookupCommand, ALoginInASitesAddressIsWrittenNowhere) {
  // A mirror behind basic authentication: the requests carry the login, no text shows it.
  Sites with_login = current_sites();
  const std::string base = sites.base();
  ASSERT_EQ(base.rfind("http://", 0), 0u);
  with_login.hmdb = "http://lab:s3cret@" + base.substr(7) + "/hmdb";
  use_sites(with_login);
  // The 503 puts the address into an error message, where the login must show with its password
  // masked.
  sites.fail("/hmdb/metabolites/HMDB0000064", {.status = 503});
  auto r = run({"--cache", (dir / "kept").string(), "--record", (dir / "run.json").string(),
                "lookup", "hmdb", "--ids", ids, "--out", (dir / "out").string()});
  ASSERT_EQ(r.code, kDoneWithGaps) << r.err;
  EXPECT_NE(r.err.find("http://lab:***@"), std::string::npos) << r.err;  // the 503, named
  EXPECT_NE(testing::read_text(dir / "out" / "Geninfo_ids.csv").find("D-Glucose"),
            std::string::npos);
  EXPECT_EQ(r.err.find("s3cret"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("s3cret"), std::string::npos);
  std::size_t files = 0;
  // Every file under the test folder except the input ids.csv is checked, wherever it sits.
  for (const auto& file : std::filesystem::recursive_directory_iterator(dir.path())) {
    if (!file.is_regular_file() || file.path().filename() == "ids.csv") continue;
    ++files;
    EXPECT_EQ(testing::read_text(file.path()).find("s3cret"), std::string::npos) << file.path();
  }
  // At least nine files: the record, the seven result files and the kept page.
  EXPECT_GE(files, 9u);  // the record, the seven files, the kept page
}

TEST_F(LookupCommand, RatesAndAgesThatCannotBeReadAreUsageErrors) {
  // In order: a site the program does not know, a rate with no value, a negative rate, an age and
  // a size it cannot read, and a negative size.
  for (const char* bad : {"--rate=chebi=2", "--rate=hmdb", "--rate=hmdb=-1", "--max-age=soon",
                          "--cache-size=lots", "--cache-size=-1G"}) {
    auto r = run({bad, "lookup", "hmdb", "--ids", ids, "--out", (dir / "o").string()});
    EXPECT_EQ(r.code, kUsage) << bad;
    // Every refusal comes before any request, so the list stays empty through the loop.
    EXPECT_TRUE(sites.requests().empty());
  }
  auto paced = run({"lookup", "hmdb", "--ids", ids, "--out", (dir / "o").string(), "--rate",
                    "hmdb=5", "--rate", "kegg=0"});
  EXPECT_EQ(paced.code, kDone) << paced.err;
  const auto times = sites.request_times();
  ASSERT_EQ(times.size(), 2u);
  // Under hmdb=5 the two HMDB requests must be at least 180 ms apart.
  EXPECT_GE(times[1] - times[0], std::chrono::milliseconds(180));
}

TEST_F(LookupCommand, OfflineReadsTheKeptPagesAndNeedsAStore) {
  const std::string store = (dir / "store").string();
  ASSERT_EQ(
      run({"lookup", "hmdb", "--ids", ids, "--cache", store, "--out", (dir / "a").string()}).code,
      kDone);
  sites.clear_requests();
  auto offline = run({"lookup", "hmdb", "--ids", ids, "--cache", store, "--offline", "--out",
                      (dir / "b").string()});
  EXPECT_EQ(offline.code, kDone) << offline.err;
  EXPECT_TRUE(sites.requests().empty());
  EXPECT_EQ(testing::read_text(dir / "b" / "Geninfo_ids.csv"),
            testing::read_text(dir / "a" / "Geninfo_ids.csv"));

  // --offline with --no-cache is refused before anything is done, so the folder c is never
  // created.
  auto none = run(
      {"--no-cache", "--offline", "lookup", "hmdb", "--ids", ids, "--out", (dir / "c").string()});
  EXPECT_EQ(none.code, kUsage);
  EXPECT_NE(none.err.find("--offline reads the kept pages, and --no-cache keeps none"),
            std::string::npos)
      << none.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "c"));
}

// A new user's first commands: every run that reads the demo's IDs file ends clean, with the
// notices its sample pages earn (a page without its concentration sections, say).
TEST(DemoRuns, TheDemosIdsFileRunsCleanOnEveryRunThatReadsIt) {
  // This is a plain test without the sample-sites fixture: --demo supplies the sites.
  testing::TempDir dir;
  const std::vector<std::vector<std::string>> runs = {
      {"lookup", "hmdb"},
      {"lookup", "lmdb"},
      {"lookup", "ymdb"},
      {"lookup", "t3db"},
      {"lookup", "all"},
      {"visualize", "hmdb", "--disposition", "--biological", "--predicted"},
      {"visualize", "lmdb"},
      {"visualize", "ymdb"},
      {"visualize", "t3db"},
      {"visualize", "all"},
      {"smpdb", "--images", "--members"},
      {"kegg", "lmdb"},
      {"kegg", "t3db"},
      {"kegg", "respect"},
      {"respect", "records"},
      {"respect", "peaks"}};
  for (std::vector<std::string> args : runs) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    // Runs that draw charts get --dpi 20.
    if (args[0] == "visualize" || args[1] == "peaks") args.insert(args.end(), {"--dpi", "20"});
    args.insert(args.begin(), "--demo");
    // Every run writes into the same out folder.
    args.insert(args.end(), {"--ids", demo_ids_file(), "--out", (dir / "out").string()});
    auto r = run(args);
    EXPECT_EQ(r.code, kDone) << r.err;
    // No page may go unread, whatever notices the run prints.
    EXPECT_EQ(r.err.find("could not be read"), std::string::npos) << r.err;
  }
}

TEST_F(LookupCommand, DemoIsTakenBeforeOrAfterTheSubcommand) {
  for (auto args : {std::vector<std::string>{"--demo", "lookup", "ymdb"},
                    std::vector<std::string>{"lookup", "ymdb", "--demo"}}) {
    // y.csv is written again on each pass, and --demo after the subcommand must be taken just as
    // before it.
    args.insert(args.end(), {"--ids", dir.write("y.csv", "IDs_YMDB\nYMDB00001\n").string(), "--out",
                             (dir / "demo").string()});
    auto r = run(args);
    EXPECT_EQ(r.code, kDone) << r.err;
    // Demo mode says so on the error stream and names its local address.
    EXPECT_NE(r.err.find("Demo mode: sample sites at http://127.0.0.1:"), std::string::npos);
  }
}

}  // namespace
}  // namespace metaweave::cli
