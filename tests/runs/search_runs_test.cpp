// The query and molecular-weight searches against the sample sites: each run's timeline, the
// dialog fields it reads, the file it writes, and its failures.
#include "app/runs/search_runs.h"

#include <gtest/gtest.h>

#include "app/runs/run_table.h"
#include "tests/support/run_tests.h"

namespace metaweave {
namespace {

using namespace run_tests;

// Each test shares one output folder, `out`. `run` drives a search with a filled-in dialog and
// returns the host's events, and `labels` reads back the row labels of the table that the search
// wrote.
class SearchRuns : public testing::SampleSitesTest {
 protected:
  // Runs `run` with the dialog's fields `form` into a fresh folder.
  // The folder is emptied first, so that the events name only this run's file.
  Events run(RunOutcome (*run)(RunHost&), Form form, RunOutcome expected = RunOutcome::Done,
             bool fresh = true) {
    // Passing fresh as false keeps the earlier file in the folder.
    // ASearchFileThatCannotBeWrittenKeepsTheEarlierOne relies on this to compare the file before
    // and after a failed run.
    if (fresh)
      for (const auto& file : std::filesystem::directory_iterator(out.path()))
        std::filesystem::remove_all(file.path());
    // The host is given only the folder and a form. No input file is answered, because these
    // searches read nothing but their dialog.
    RecordingHost host(out.path().string());
    host.answer_form(std::move(form));
    // The outcome check is an EXPECT, not an ASSERT, so a wrong outcome is reported but the events
    // still come back for the caller's own checks.
    EXPECT_EQ(run(host), expected);
    return host.events();
  }
  // The first line and the row labels of a written file.
  std::vector<std::string> labels(const std::string& file) const {
    std::vector<std::string> found;
    const std::string text = read_text(out / file);
    // The header line is skipped, and each later line gives its text up to the first comma. The
    // loop stops at a final newline, so a trailing newline adds no empty label. For example,
    // "h\nA,1\nB,2\n" has newlines at 1, 5 and 9, which gives "A" and then "B". At 9, 9 + 1 < 10
    // fails, so the loop ends. A line with no comma yields the rest of the text.
    for (std::size_t at = text.find('\n'); at != std::string::npos && at + 1 < text.size();
         at = text.find('\n', at + 1))
      found.push_back(text.substr(at + 1, text.find(',', at + 1) - at - 1));
    return found;
  }

  // This one temporary folder is shared by `run` and `labels` for the whole test.
  TempDir out;
};

TEST_F(SearchRuns, EachQuerySearchFollowsItsStages) {
  struct Case {
    RunOutcome (*run)(RunHost&);
    Form form;
    const char* file;
    std::vector<std::string> records;
    const char* request;  // the search request, after the site's prefix
  };
  // T3DB's expected labels list T3D0001 twice: rows keep the order the site gave them, duplicates
  // included.
  const Case cases[] = {
      {SearchUsingQuery_HMDB,
       Form().text(kQueryField, "\n\n glucose \n").choice(kSearchKindField, 2),
       "Search.csv",
       {"HMDB0000122", "HMDB0000002"},
       "/hmdb/unearth/q?utf8=%E2%9C%93&query=glucose&searcher=diseases"},
      {SearchUsingQuery_LMDB,
       Form().text(kQueryField, "glucose"),
       "txtsearch.csv",
       {"LMDB00001", "LMDB00005"},
       "/lmdb/unearth/q?utf8=%E2%9C%93&query=glucose&searcher=metabolites"},
      {SearchUsingQuery_YMDB,
       Form().text(kQueryField, " glucose"),
       "txtsearch.csv",
       {"YMDB00001"},
       "/ymdb/unearth/q?utf8=%E2%9C%93&query=glucose&searcher=compounds"},
      {SearchUsingQuery_T3DB,
       Form().text(kQueryField, "glucose"),
       "txtsearch.csv",
       {"T3D0001", "T3D0002", "T3D0003", "T3D0001", "T3D0004"},
       "/t3db/unearth/q?utf8=%E2%9C%93&query=glucose&searcher=compounds&page=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    sites.clear_requests();
    // The HMDB run is the only one whose "form" event comes before "progress 10". The expected
    // timeline is built to match that.
    const bool hmdb = c.run == SearchUsingQuery_HMDB;
    // HMDB maps its search kind before it sets 10; the others read their field after.
    Events expected = hmdb ? Events{"status Loading", "form", "progress 10"}
                           : Events{"status Loading", "progress 10", "form"};
    // The entry pages of what was found take the bar on towards 95: 60 is behind it.
    expected.push_back("progress 40");
    // Only one file event is expected, because `run` empties the folder before each case.
    expected.push_back(std::string("file ") + c.file);
    for (const std::string& e : {std::string("progress 100"), std::string("status Done"), kResult})
      expected.push_back(e);
    // The file name, the labels and the first request are all checked per case. Requests are
    // cleared before each case, so front() is this run's search and not an earlier one.
    EXPECT_EQ(run(c.run, c.form), expected);
    EXPECT_EQ(labels(c.file), c.records);
    // The first request is the search itself. Later requests are the entry pages of what was
    // found. Query text with blank lines and spaces around it goes out trimmed.
    EXPECT_EQ(sites.requests().front(), c.request);
  }
}

// "acid" on the sample site gives a page that links a next page. The run saves only that first
// page and says so in a single note.
TEST_F(SearchRuns, ASearchThatFoundMoreThanItsFirstPageSaysSo) {
  RecordingHost host(out.path().string());
  host.answer_form(Form().text(kQueryField, "acid").choice(kSearchKindField, 1));
  ASSERT_EQ(SearchUsingQuery_HMDB(host), RunOutcome::Done);
  const auto notes = host.notes();
  // No progress note: the summary says how many were found.
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].rfind("The site has more results than its first page", 0), 0u);
  EXPECT_NE(notes[0].find("2 accessions are saved"), std::string::npos);
  EXPECT_NE(host.summary().find(": done, 2 entries found, 1 file in "), std::string::npos)
      << host.summary();
  // The host's last reading is the pair (2, 2), for this search's two saved accessions.
  EXPECT_EQ(host.last_reading(), std::make_pair(std::size_t(2), std::size_t(2)));
  // The page is read once: the note comes from the page the search read.
  const auto requests = sites.requests();
  // Exactly one search request is made, so the note about further results comes from the page
  // already read, not from a second fetch.
  EXPECT_EQ(
      std::count_if(requests.begin(), requests.end(),
                    [](const std::string& r) { return r.find("/unearth/q") != std::string::npos; }),
      1);
  EXPECT_EQ(labels("Search.csv"), (std::vector<std::string>{"HMDB0000001", "HMDB0000002"}));

  // A search whose page links no next one says nothing of the kind.
  RecordingHost plain(out.path().string());
  plain.answer_form(Form().text(kQueryField, "glucose").choice(kSearchKindField, 1));
  ASSERT_EQ(SearchUsingQuery_HMDB(plain), RunOutcome::Done);
  EXPECT_TRUE(plain.notes().empty());
  EXPECT_NE(plain.summary().find(": done, 3 entries found, "), std::string::npos)
      << plain.summary();

  // A search without a hit reads no entry page, and its summary says it found nothing.
  RecordingHost none(out.path().string());
  // The title is set so the summary starts with the run's title, which is what makes "(HMDB)"
  // appear in it.
  none.set_run_title(run_title("SearchUsingQuery_HMDB"));
  none.answer_form(Form().text(kQueryField, "unobtainium").choice(kSearchKindField, 1));
  ASSERT_EQ(SearchUsingQuery_HMDB(none), RunOutcome::Done);
  EXPECT_TRUE(none.notes().empty());
  EXPECT_NE(none.summary().find("(HMDB): nothing found, 1 file in "), std::string::npos)
      << none.summary();
}

// LMDB sends an empty query as it is. The all-databases run refuses one before any request.
TEST_F(SearchRuns, AnEmptyQueryIsSentByOneSiteAndRefusedByAll) {
  EXPECT_EQ(run(SearchUsingQuery_LMDB, Form().text(kQueryField, " \n")).back(), kResult);
  // Blanks and a newline trim down to an empty query value.
  EXPECT_EQ(sites.requests().front(), "/lmdb/unearth/q?utf8=%E2%9C%93&query=&searcher=metabolites");
  // The written table has a header and no rows.
  EXPECT_EQ(labels("txtsearch.csv"), std::vector<std::string>{});  // an empty table

  sites.clear_requests();
  // The refusal comes right after the form is read, so the timeline stops at the error box.
  EXPECT_EQ(
      run(SearchUsingQuery_all_database, Form().text(kQueryField, "\n "), RunOutcome::Rejected),
      (Events{"status Loading", "progress 10", "form",
              "error box Error: Please insert a search query"}));
  // No site was asked, and no combined file was written.
  EXPECT_TRUE(sites.requests().empty());
  EXPECT_FALSE(std::filesystem::exists(out / "txtsearch_Metaweave.csv"));
}

// An empty choice means no search kind was picked.
TEST_F(SearchRuns, TheHmdbSearchWithoutAKindAsksForOneAndWritesNothing) {
  const Events events =
      run(SearchUsingQuery_HMDB, Form().text(kQueryField, "glucose").choice(kSearchKindField, {}),
          RunOutcome::Rejected);
  // HMDB checks its kind before setting progress 10, so only three events appear: status, form,
  // and the error box.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2].rfind("error box Error: Please choose what to search for", 0), 0u);
  EXPECT_TRUE(sites.requests().empty());
  EXPECT_TRUE(std::filesystem::is_empty(out.path()));
}

// The combined search writes one file. Its first rows come from HMDB, and its first request is
// HMDB's metabolite search with the trimmed query.
TEST_F(SearchRuns, TheAllDatabasesSearchWritesTheRecordsOfEverySite) {
  const Events events = run(SearchUsingQuery_all_database, Form().text(kQueryField, " glucose "));
  EXPECT_EQ(events,
            (Events{"status Loading", "progress 10", "form", "progress 40",
                    "file txtsearch_Metaweave.csv", "progress 100", "status Done", kResult}));
  const auto found = labels("txtsearch_Metaweave.csv");
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.front(), "HMDB0000122");
  EXPECT_EQ(sites.requests().front(),
            "/hmdb/unearth/q?utf8=%E2%9C%93&query=glucose&searcher=metabolites");
}

// Every mass search with valid bounds follows the same timeline, so one expected list serves all
// cases.
TEST_F(SearchRuns, MassSearchesReadTheirFieldsAndChoices) {
  // The entry pages of what was found take the bar on from 40: 60 and 80 are behind it.
  const Events done = {"status Loading",     "progress 10",  "form",        "progress 40",
                       "file ChemQuery.csv", "progress 100", "status Done", kResult};
  // Each case is checked by its first request, which shows how the fields and choices were turned
  // into query parameters.
  struct Case {
    RunOutcome (*run)(RunHost&);
    Form form;
    const char* first_request;
  };
  // The bounds are sent with one decimal place, so " 50 " becomes 50.0. A mass-kind choice of 2
  // sends monoisotopic and any other choice sends molecular. Status choices 2 and 3 send detected
  // and expected. YMDB and T3DB send no status filter.
  const Case cases[] = {
      // No choice made: average mass, and "quantified".
      {ChemQuery_HMBB_run,
       Form()
           .text(kStartField, " 50 ")
           .text(kEndField, "200")
           .choice(kMassKindField, {})
           .choice(kStatusField, {}),
       "/hmdb/structures/search/metabolites/mass?utf8=%E2%9C%93&query_from=50.0&query_to=200.0&"
       "search_type=molecular&commit=Search&filters[status][quantified]=1&page=1"},
      {ChemQuery_HMBB_run,
       Form()
           .text(kStartField, "170")
           .text(kEndField, "190")
           .choice(kMassKindField, 2)
           .choice(kStatusField, 3),
       "/hmdb/structures/search/metabolites/mass?utf8=%E2%9C%93&query_from=170.0&query_to=190.0&"
       "search_type=monoisotopic&commit=Search&filters[status][expected]=1&page=1"},
      {ChemQuery_LMBB_run,
       Form()
           .text(kStartField, "100")
           .text(kEndField, "200")
           .choice(kMassKindField, 1)
           .choice(kStatusField, 2),
       "/lmdb/structures/search/metabolites/mass?utf8=%E2%9C%93&query_from=100.0&query_to=200.0&"
       "search_type=molecular&commit=Search&filters[status][detected]=1&page=1"},
      {ChemQuery_YMDB_run,
       Form().text(kStartField, "100").text(kEndField, "200").choice(kMassKindField, {}),
       "/ymdb/structures/search/compounds/mass?utf8=%E2%9C%93&query_from=100.0&query_to=200.0&"
       "search_type=molecular&commit=Search&page=1"},
      {ChemQuery_T3DB_run,
       Form().text(kStartField, "50").text(kEndField, "250").choice(kMassKindField, {}),
       "/t3db/structures/search/small_molecules/mass?utf8=%E2%9C%93&query_from=50.0&query_to=250.0&"
       "search_type=molecular&commit=Search&page=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_request);
    sites.clear_requests();
    EXPECT_EQ(run(c.run, c.form), done);
    EXPECT_EQ(sites.requests().front(), c.first_request);
  }
}

// A bound that is not a plain decimal number is refused at progress 10, and the field and its text
// are named. A start that is not below the end is refused later, at 40.
TEST_F(SearchRuns, BoundsThatAreNoNumbersOrNoRangeFailTheRun) {
  const std::string range =
      "start and end arguments must be integer, and also the start must be less than the end";
  struct Case {
    const char* start;
    const char* end;
    const char* last_progress;
    std::string message;
  };
  // An unreadable field stops at 10 and is named; a range the search refuses at 40.
  const Case cases[] = {{"inf", "200", "progress 10", "Start from is not a number: \"inf\""},
                        {"nan", "200", "progress 10", "Start from is not a number: \"nan\""},
                        {"0x10", "200", "progress 10", "Start from is not a number: \"0x10\""},
                        {"100", "1,5", "progress 10", "End at is not a number: \"1,5\""},
                        {"", "200", "progress 10", "Start from is not a number: \"\""},
                        {"200", "100", "progress 40", range},
                        {"100", "100", "progress 40", range}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    const Events events =
        run(ChemQuery_YMDB_run,
            Form().text(kStartField, c.start).text(kEndField, c.end).choice(kMassKindField, {}),
            RunOutcome::Rejected);
    // The last progress event shows how far the run got before it refused.
    std::string last_progress;
    for (const std::string& e : events)
      if (e.rfind("progress", 0) == 0) last_progress = e;
    EXPECT_EQ(last_progress, c.last_progress);
    EXPECT_NE(events.back().find(c.message), std::string::npos) << events.back();
  }
  // No case reached a site or left a file, even the range cases that got to 40.
  EXPECT_TRUE(sites.requests().empty());
  EXPECT_TRUE(std::filesystem::is_empty(out.path()));
}

// The first run writes the file. The second run fails, and the check is that the file it could not
// write leaves the first one in place.
TEST_F(SearchRuns, ASearchFileThatCannotBeWrittenKeepsTheEarlierOne) {
  run(SearchUsingQuery_LMDB, Form().text(kQueryField, "glucose"));
  const std::string earlier = read_text(out / "txtsearch.csv");
  // From here on, the LMDB search path answers 404.
  sites.fail("/lmdb/unearth/q", {.status = 404});
  // fresh is false so the earlier file stays in the folder to be compared.
  run(SearchUsingQuery_LMDB, Form().text(kQueryField, "glucose"), RunOutcome::Failed, false);
  EXPECT_EQ(read_text(out / "txtsearch.csv"), earlier);
}

}  // namespace
}  // namespace metaweave
