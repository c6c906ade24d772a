// metaweave-cli browse against the sample sites: each operation's tables as CSV files, its
// fixed texts on standard output.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/cli/cli_app.h"
#include "tests/cli/run_cli_capture.h"
#include "tests/support/sample_sites_test.h"
#include "tests/support/temp_dir.h"

namespace metaweave::cli {
namespace {

using List = std::vector<std::string>;

// The fixture runs the CLI against the sample sites and sends each browse result into the "out"
// folder of a temporary directory.
class BrowseCommand : public testing::SampleSitesTest {
 protected:
  testing::TempDir dir;
  std::string out() const { return (dir / "out").string(); }

  // Returns the sorted file names so that comparisons do not depend on directory order. It returns
  // an empty list when the folder does not exist yet.
  List files() const {
    List names;
    if (!std::filesystem::exists(dir / "out")) return names;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "out"))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Wraps the arguments with "browse" in front and "--out" at the end, so each test passes only
  // the operation and its options.
  CliResult browse(List args) {
    args.insert(args.begin(), "browse");
    args.insert(args.end(), {"--out", out()});
    return run(args);
  }
};

// Each case gives the arguments, the exact files expected and the first path and query the sites
// received. The query order is fixed by the operation, not by the arguments: ClassBro's --status
// comes first on the command line, yet urine=1 precedes detected=1. Repeated --metabolite values
// join with %0A. In the Biospecimen case "blood,urine" splits into two values, while the comma in
// "Gout, acute" is kept and encoded as %2C.
TEST_F(BrowseCommand, EachOperationWritesItsTables) {
  struct Case {
    List args;
    List files;
    const char* request;
  };
  const Case cases[] = {
      {{"BroDis", "--status", "quantified", "--status", "detected", "--metabolite", "HMDB0002013",
        "--metabolite", "HMDB0002014", "--inborn-errors"},
       {"BroDis_1.csv", "BroDis_2.csv"},
       "/hmdb/diseases?utf8=%E2%9C%93&filter=true&quantified=1&detected=1&metabolite=1&"
       "metabolite_list=HMDB0002013%0AHMDB0002014&inborn_error=1"},
      // A comma list is the same as repeated flags.
      {{"Biospecimen", "--biospecimen", "blood,urine", "--disease", "Gout, acute"},
       {"Biospecimen_1.csv", "Biospecimen_2.csv"},
       "/hmdb/biofluids?utf8=%E2%9C%93&filter=true&blood=1&urine=1&disease=1&"
       "disease_list=Gout%2C+acute"},
      {{"Bioclass", "--status", "expected"},
       {"Bioclass.csv"},
       "/hmdb/classyfication?utf8=%E2%9C%93&filter=true&expected=1&page=1"},
      {{"BioBro", "--biofluid", "milk"},
       {"BioBro_1.csv", "BioBro_2.csv", "BioBro_3.csv"},
       "/lmdb/biofluids?utf8=%E2%9C%93&filter=true&DataTables_Table_0_length=100&milk=1"},
      {{"MetaboBro", "--species", "bovine,porcine"},
       {"MetaboBro.csv"},
       "/lmdb/metabolites?utf8=%E2%9C%93&filter=true&bovine=1&porcine=1&page=1"},
      {{"ClassBro", "--status", "detected", "--biofluid", "urine"},
       {"ClassBro.csv"},
       "/lmdb/classyfication?utf8=%E2%9C%93&filter=true&urine=1&detected=1"},
      {{"BroComp", "--strain", "brewers_yeast", "--reaction", "R1", "--reaction", "R2"},
       {"BroComp.csv"},
       "/ymdb/compounds?utf8=%E2%9C%93&filter=true&brewers_yeast=1&reaction=1&"
       "reaction_list=R1%0AR2"},
      {{"BroCat", "--category", "pollutant"},
       {"BroCat.csv"},
       "/t3db/categories?utf8=%E2%9C%93&filter=true&pollutant=1&page=1"},
      {{"structures", "--accession", "LMDB00001"},
       {"LMDB00001.png"},
       "/lmdb/structures/LMDB00001/image.png"},
      {{"structures", "--accession", "YMDB00001"},
       {"YMDB00001.png"},
       "/ymdb/structures/YMDB00001/image.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    // The folder and the request log are cleared for each case, so that the files and the first
    // request belong to this case alone.
    std::filesystem::remove_all(dir / "out");
    sites.clear_requests();
    const CliResult r = browse(c.args);
    EXPECT_EQ(r.code, kDone) << r.err;
    // A successful browse prints nothing on standard output.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(files(), c.files);
    ASSERT_FALSE(sites.requests().empty());
    EXPECT_EQ(sites.requests().front(), c.request);
  }
}

// In the CSV, fields containing commas are quoted and entities such as &#39; are kept as written.
// BroComp starts with an unnamed index column that counts from 0. Its Formula Weight cell holds
// tuple text, the non-breaking space bytes stay, and the cell is empty for the last row.
TEST_F(BrowseCommand, TheFilesHoldTheTablesAsCsv) {
  ASSERT_EQ(browse({"BroDis"}).code, kDone);
  EXPECT_EQ(testing::read_text(dir / "out" / "BroDis_1.csv"),
            "\"Alzheimer&#39;s disease, early onset, familial\",Metabolite,HMDB ID,Biospecimen,"
            "Status\n"
            "\"Alzheimer&#39;s disease, early onset, familial\",D-Glucose,HMDB0000122,Blood,"
            "Quantified\n"
            "\"Alzheimer&#39;s disease, early onset, familial\",Creatine,HMDB0000064,Urine,"
            "Detected\n");
  ASSERT_EQ(browse({"BroComp"}).code, kDone);
  EXPECT_EQ(testing::read_text(dir / "out" / "BroComp.csv"),
            ",YMDB ID,Name,Formula Weight\n"
            "0,YMDB00001,D-Glucose,\"('C6H12O6 ', '180.156')\"\n"
            "1,YMDB00002,Creatine,\"('C4H9N3O2131.1332', '')\"\n"
            "2,YMDB00003,Water,\"('H2O\xC2\xA0', '18.0153')\"\n"
            "3,YMDB00004,Glucose residue,\"('C6H12O6', '')\"\n"
            "4,YMDB00005,Unnamed,\n");
}

// Each case first runs a query that writes files, then one the site answers with nothing. The
// command must print the case's text, exit with kDone and leave no files behind.
TEST_F(BrowseCommand, AnEmptyResultPrintsItsTextAndRemovesAnEarlierAnswer) {
  struct Case {
    List args;
    List earlier;  // the files of an earlier answer
    const char* text;
  };
  const Case cases[] = {
      {{"BroDis", "--disease", "unknown disease"}, {"BroDis"}, "No diseases found\n"},
      {{"Bioclass", "--biospecimen", "sweat"}, {"Bioclass"}, "No diseases found\n"},
      {{"ClassBro", "--biofluid", "ruminal_fluid"},
       {"ClassBro"},
       "No Data available for this query\n"},
  };
  // Bioclass prints the same "No diseases found" text as BroDis.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    std::filesystem::remove_all(dir / "out");
    ASSERT_EQ(browse(c.earlier).code, kDone);
    ASSERT_FALSE(files().empty());
    const CliResult r = browse(c.args);
    EXPECT_EQ(r.code, kDone) << r.err;
    EXPECT_EQ(r.out, c.text);
    EXPECT_EQ(files(), List{});
  }
  // A shorter answer removes the tables past its own.
  std::filesystem::remove_all(dir / "out");
  std::filesystem::create_directories(dir / "out");
  dir.write("out/BroDis_3.csv", "an earlier table");
  dir.write("out/BroDis_notes.csv", "the user's own");
  ASSERT_EQ(browse({"BroDis"}).code, kDone);
  EXPECT_EQ(files(), (List{"BroDis_1.csv", "BroDis_2.csv", "BroDis_notes.csv"}));
}

// Each case matches a substring of standard error. LMDB0001 has one digit fewer than LMDB00001,
// "../x" is refused as an accession, BroDis takes no --species, and the capitalized "Browse" is no
// subcommand. After all the cases, no request may have been sent and no file written.
TEST_F(BrowseCommand, BadInputExitsWithTwoBeforeAnyRequestAndFailuresWithOne) {
  struct Case {
    List args;
    int code;
    const char* said;
  };
  const Case cases[] = {
      {{"BroDis", "--status", "quantified,measured"},
       kUsage,
       "metaweave-cli: status argument should be a list from [quantified, detected, expected ,or "
       "predicted]\n"},
      {{"MetaboBro", "--species", "canine"},
       kUsage,
       "species should be a list from (bovine, ovine, caprine, equine and/or porcine)"},
      {{"BroCat", "--category", "venom"}, kUsage, "category argument should be a list from"},
      {{"structures", "--accession", "LMDB0001"}, kUsage, "\"LMDB0001\""},
      {{"structures", "--accession", "../x"}, kUsage, "one LMDB or YMDB accession, not \"../x\""},
      {{"BroDis", "--species", "bovine"}, kUsage, "--species"},
      {{"Browse"}, kUsage, "A subcommand is required"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    const CliResult r = browse(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  EXPECT_TRUE(sites.requests().empty());
  EXPECT_EQ(files(), List{});

  // The site has no image of this accession.
  const CliResult missing = browse({"structures", "--accession", "LMDB99999"});
  // A well-formed accession the site lacks fails with kFailed, reports the 404 status and writes
  // no file.
  EXPECT_EQ(missing.code, kFailed);
  EXPECT_NE(missing.err.find("HTTP status 404"), std::string::npos) << missing.err;
  EXPECT_EQ(files(), List{});
}

TEST_F(BrowseCommand, TheDemoServesTheBrowsePages) {
  // Pointed nowhere: only the demo's own sites can answer.
  Sites nowhere = current_sites();
  nowhere.t3db = "http://127.0.0.1:9/t3db";
  use_sites(nowhere);
  // --demo comes before the subcommand, like the other options that hold for the whole run.
  const CliResult r = run({"--demo", "browse", "BroCat", "--out", out()});
  EXPECT_EQ(r.code, kDone) << r.err;
  EXPECT_EQ(files(), List{"BroCat.csv"});
  EXPECT_TRUE(sites.requests().empty());
}

}  // namespace
}  // namespace metaweave::cli

namespace metaweave::cli {
namespace {

// Reuses the BrowseCommand fixture unchanged under its own suite name.
class BrowseFaults : public BrowseCommand {};

// Faults a review of the browse command found: each with the page that shows it.
TEST_F(BrowseFaults, AnswersOfAnotherLayoutOrCharsetAndTheRunSettings) {
  // Tables without their panel heading: a layout notice naming the page; the earlier files stay.
  ASSERT_EQ(browse({"BroDis"}).code, kDone);
  // These are the files of a good answer, kept to show that the failed run below leaves them in
  // place.
  const List earlier = files();
  // The disease name selects a page without panel headings. The run must fail with kFailed, name
  // the page's path and leave the earlier files as they were.
  const CliResult changed = browse({"BroDis", "--disease", "layout without headings"});
  EXPECT_EQ(changed.code, kFailed);
  EXPECT_NE(changed.err.find("no panel heading: it is laid out unlike the site's usual page"),
            std::string::npos)
      << changed.err;
  EXPECT_NE(changed.err.find("/hmdb/diseases"), std::string::npos) << changed.err;
  EXPECT_EQ(files(), earlier);

  // A Latin-1 answer: its tables read with its charset, as `tables` reads them.
  sites.fail("/hmdb/diseases",
             {.body = std::make_shared<const std::string>(
                  "<html><head><meta charset=\"iso-8859-1\"></head><body>"
                  "<div class=\"panel-heading\"><strong>Caf\xE9ine&nbsp;</strong></div>"
                  "<table><tr><th>Metabolite</th></tr><tr><td>Caf\xE9ine</td></tr></table>"
                  "</body></html>")});
  // The Latin-1 body is served for /hmdb/diseases until clear_failures. Byte E9 must come out as
  // the UTF-8 pair C3 A9, with no replacement character EF BF BD.
  std::filesystem::remove_all(dir / "out");
  ASSERT_EQ(browse({"BroDis"}).code, kDone);
  const std::string table = testing::read_text(dir / "out" / "BroDis_1.csv");
  EXPECT_NE(table.find("Caf\xC3\xA9ine"), std::string::npos) << table;
  EXPECT_EQ(table.find("\xEF\xBF\xBD"), std::string::npos) << table;
  sites.clear_failures();

  // --record and --cache hold as for the runs.
  const auto record = dir / "browse.json";
  const auto store = dir / "store";
  // The record file must hold the compounds URL under the sites' base, and the cache store must no
  // longer be empty.
  ASSERT_EQ(run({"--record", record.string(), "--cache", store.string(), "browse", "BroComp",
                 "--out", out()})
                .code,
            kDone);
  EXPECT_NE(testing::read_text(record).find("\"url\": \"" + sites.base() + "/ymdb/compounds"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::is_empty(store));
  // With the same store and a cleared request log, the second run must be answered without sending
  // any request.
  sites.clear_requests();
  ASSERT_EQ(run({"--cache", store.string(), "browse", "BroComp", "--out", out()}).code, kDone);
  EXPECT_TRUE(sites.requests().empty());
}

// "a file" is an ordinary file standing at the --out path, so tables must fail with kFailed before
// it asks for the page.
TEST_F(BrowseFaults, TablesChecksItsFolderBeforeItAsksForThePage) {
  dir.write("a file", "in the way");
  const CliResult r = run({"tables", sites.base() + "/hmdb/metabolites/HMDB0000122", "--out",
                           (dir / "a file").string()});
  EXPECT_EQ(r.code, kFailed) << r.err;
  EXPECT_TRUE(sites.requests().empty());
}

}  // namespace
}  // namespace metaweave::cli
