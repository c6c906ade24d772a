// The MS and MS/MS search runs against the sample sites: each run's timeline, how it reads its
// dialog's fields, the file it writes, and its failures.
#include "app/runs/spectrum_runs.h"

#include <gtest/gtest.h>

#include "tests/support/run_tests.h"

namespace metaweave {
namespace {

using namespace run_tests;

using RunFn = RunOutcome (*)(RunHost&);

// This builds an MS search dialog. The defaults are ion mode 1, tolerance unit 1 and tolerance
// "0.05", which the requests show as positive, Da and 0.05. Passing std::nullopt for mode or unit
// leaves that choice unmade.
Form ms_form(const char* masses, const char* adducts, std::optional<int> mode = 1,
             std::optional<int> unit = 1, const char* tolerance = "0.05") {
  return Form()
      .text(kMassesField, masses)
      .text(kAdductsField, adducts)
      .text(kToleranceField, tolerance)
      .choice(kIonModeField, mode)
      .choice(kToleranceUnitField, unit);
}

// This builds an MS/MS dialog. The parent tolerance is padded with blanks to show that it is
// trimmed. An m/z unit of 2 goes out as ppm. The predicted box adds predicted=1 to the request.
Form msms_form(const char* peaks, bool predicted = false, const char* parent = "146",
               std::optional<int> energy = 1) {
  return Form()
      .text(kPeaksField, peaks)
      .text(kParentMassField, parent)
      .text(kParentToleranceField, " 0.1 ")
      .text(kMzToleranceField, "0.5")
      .choice(kIonModeField, 1)
      .choice(kParentUnitField, 1)
      .choice(kCollisionEnergyField, energy)
      .choice(kMzUnitField, 2)
      .checked(kPredictedField, predicted);
}

// Each test shares one output folder. `searches` picks out the part of each request from a marker
// onward, and `last_progress` finds how far a run got.
class SpectrumRuns : public testing::SampleSitesTest {
 protected:
  struct Outcome {
    Events events;
    Texts notes;
  };
  // The folder is emptied first, so that the events name only this run's file.
  Outcome run(RunFn run, Form form, RunOutcome expected = RunOutcome::Done) {
    // The folder is emptied so the events name only this run's file.
    for (const auto& file : std::filesystem::directory_iterator(out.path()))
      std::filesystem::remove_all(file.path());
    RecordingHost host(out.path().string());
    host.answer_form(std::move(form));
    EXPECT_EQ(run(host), expected);
    // Only the events and the notes are kept. The notes carry the "ignored" messages for pieces
    // that could not be read.
    return {host.events(), host.notes()};
  }
  // The requests to the search path, after the site's prefix and the base of the query.
  Texts searches(const std::string& marker) const {
    Texts found;
    for (const std::string& r : sites.requests())
      if (auto at = r.find(marker); at != std::string::npos) found.push_back(r.substr(at));
    return found;
  }
  // This returns an empty string if the run set no progress at all.
  static std::string last_progress(const Events& events) {
    std::string last;
    for (const std::string& e : events)
      if (e.rfind("progress", 0) == 0) last = e;
    return last;
  }

  TempDir out;
};

TEST_F(SpectrumRuns, EveryMsRunFollowsItsStagesAndWritesTheSortedTable) {
  const Events done{"status Loading", "progress 30",  "form",        "progress 70",
                    "file LCMS.csv",  "progress 100", "status Done", kResult};
  struct Case {
    RunFn run;
    const char* site;
    const char* database;
  };
  // YMDB and T3DB are expected to send database=HMDB in their requests.
  const Case cases[] = {{LCMS_run_HMDB, "/hmdb/", "HMDB"},
                        {LCMS_run_LMDB, "/lmdb/", "LMDB"},
                        {LCMS_run_YMDB, "/ymdb/", "HMDB"},
                        {LCMS_run_T3DB, "/t3db/", "HMDB"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.site);
    sites.clear_requests();
    // Two adducts give two requests, one for each, in the order typed. The masses are sent
    // together, joined by an encoded newline, and the "+" of each adduct is encoded.
    EXPECT_EQ(run(c.run, ms_form("181.0707\n147.0764", "M+H, M+Na")).events, done);
    const std::string base =
        std::string(c.site) +
        "spectra/ms/search?utf8=%E2%9C%93&commit=Search&database=" + c.database +
        "&ms_search_ion_mode=positive&tolerance=0.05&tolerance_units=Da"
        "&query_masses=181.0707%0A147.0764&adduct_type=";
    EXPECT_EQ(sites.requests(), (Texts{base + "M%2BH", base + "M%2BNa"}));
  }
  // The last run, T3DB's: sorted by adduct and then mass, each row labelled with its place in
  // the order the answers came.
  EXPECT_EQ(read_text(out / "LCMS.csv"),
            ",Compound,Name,Formula,Monoisotopic Mass,Adduct,Adduct M/Z,Delta (ppm)\n"
            "2,T3D0102,Creatine,C4H9N3O2,131.06948,M+H,147.07646,-1.1\n"
            "0,T3D0101,D-Glucose,C6H12O6,180.06339,M+H,181.07067,0.2\n"
            "1,T3D0101,beta-D-Galactose,C6H12O6,180.06339,M+H,181.07067,0.2\n"
            "5,T3D0102,Pyroglutamic acid,C5H7NO3,129.04259,M+Na,147.07644,1.4\n"
            "4,T3D0101,Glycerol 3-phosphate,C3H9O6P,158.00115,M+Na,181.07075,-2.1\n"
            "3,T3D0103,1-Methylhistidine,C7H11N3O2,169.08513,M+Na,181.07063,3.9\n");
}

// Each case gives typed masses and adducts, and expects what reaches the query and which pieces
// the notes name as ignored.
TEST_F(SpectrumRuns, ListFieldsKeepTheirGoodPiecesAndNameTheOthers) {
  struct Case {
    const char* masses;
    const char* adducts;
    const char* query_masses;
    Texts adduct_types;
    Texts notes;
  };
  const Case cases[] = {
      // Commas, as the dialog's users type them; a bare number is no adduct.
      {"100.5,200,abc",
       "M+H,,1,M+Na",
       "100.5%0A200.0",
       {"M%2BH", "M%2BNa"},
       {"1 of 3 masses ignored: abc", "1 of 3 adducts ignored: 1"}},
      // One value a line, blanks around them, "nan" and "inf" no numbers.
      {" 181.0707 \n\n147.0764\r\nnan\ninf",
       " M+H \n",
       "181.0707%0A147.0764",
       {"M%2BH"},
       {"2 of 4 masses ignored: nan, inf"}},
      // A typed "&" stays inside its adduct.
      {"1e2", "M+H&x=1", "100.0", {"M%2BH%26x%3D1"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.masses);
    sites.clear_requests();
    const Outcome o = run(LCMS_run_HMDB, ms_form(c.masses, c.adducts));
    Texts types;
    for (const std::string& r : searches("query_masses=")) {
      EXPECT_EQ(r.substr(0, r.find('&')), std::string("query_masses=") + c.query_masses);
      // The offset of 12 is the length of "adduct_type=", so what remains is the encoded adduct
      // alone.
      types.push_back(r.substr(r.find("adduct_type=") + 12));
    }
    EXPECT_EQ(types, c.adduct_types);
    EXPECT_EQ(o.notes, c.notes);
  }
}

// Every case is refused before any request. The last progress shows the stage that refused it.
TEST_F(SpectrumRuns, InputsThatCannotBeSearchedWriteNothing) {
  struct Case {
    const char* name;
    RunFn run;
    Form form;
    RunOutcome outcome;
    const char* last_progress;
    const char* said;  // in the last event
  };
  const Case cases[] = {
      {"tolerance no number", LCMS_run_LMDB, ms_form("100", "M+H", 1, 1, "0,05"),
       RunOutcome::Rejected, "progress 30", "Tolerance \xC2\xB1 is not a number: \"0,05\""},
      {"no mass left", LCMS_run_HMDB, ms_form("abc\n", "M+H"), RunOutcome::Rejected, "progress 70",
       "masses argument must be a list of length more than zero"},
      {"no adduct left", LCMS_run_YMDB, ms_form("100", "1, 2"), RunOutcome::Rejected, "progress 70",
       "adducts argument must be a list"},
      {"701 masses", LCMS_run_T3DB,
       ms_form(
           [] {
             // The string is static so that c_str() still points at live text after the lambda
             // returns. Its 701 masses are one more than the limit the message names.
             static std::string many;
             for (int i = 0; i < 701; ++i) many += "100,";
             return many.c_str();
           }(),
           "M+H"),
       RunOutcome::Rejected, "progress 70", "maximum 700 query masses per request"},
      {"no ion mode", LCMS_run_HMDB, ms_form("100", "M+H", std::nullopt), RunOutcome::Rejected,
       "progress 30", "Please choose the ion mode: Positive, Negative or Neutral"},
      {"no unit", LCMS_run_HMDB, ms_form("100", "M+H", 2, std::nullopt), RunOutcome::Rejected,
       "progress 30", "Please choose the tolerance unit: Da or ppm"},
      {"parent mass no number", LCMSMS_run_HMDB, msms_form("41.5 0.2", false, "inf"),
       RunOutcome::Rejected, "progress 30", "Parent Ion Mass (Da) is not a number: \"inf\""},
      {"no collision energy", LCMSMS_run_LMDB, msms_form("41.5 0.2", false, "146", std::nullopt),
       RunOutcome::Rejected, "progress 40",
       "Please choose the collision energy: CID low, CID med or CID high"},
      {"no peak left", LCMSMS_run_T3DB, msms_form("57, 12\n"), RunOutcome::Rejected, "progress 50",
       "peaks argument must be a list of length more than zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Events events = run(c.run, c.form, c.outcome).events;
    EXPECT_EQ(last_progress(events), c.last_progress);
    EXPECT_NE(events.back().find(c.said), std::string::npos) << events.back();
    // A refused run ends with an error box, and a failed one with a "failed" event.
    EXPECT_EQ(events.back().rfind(c.outcome == RunOutcome::Failed ? "failed " : "error box ", 0),
              0u);
  }
  // Across all the cases, no site was asked and no file was written.
  EXPECT_TRUE(sites.requests().empty());
  EXPECT_TRUE(std::filesystem::is_empty(out.path()));
}

// The four MS/MS runs share one timeline and one request shape. Only the last run's table is left
// in the folder to be read.
TEST_F(SpectrumRuns, EveryMsMsRunSplitsItsColumnsAndWritesThem) {
  const Events done{
      "status Loading", "progress 30",     "form",         "progress 40", "progress 50",
      "progress 80",    "file LCMSMS.csv", "progress 100", "status Done", kResult};
  for (RunFn r : {LCMSMS_run_HMDB, LCMSMS_run_LMDB, LCMSMS_run_YMDB, LCMSMS_run_T3DB}) {
    sites.clear_requests();
    // "41.5 0.2, 57" keeps the pair and drops the bare 57. The space in the pair is sent encoded.
    const Outcome o = run(r, msms_form("41.5 0.2, 57", true));
    EXPECT_EQ(o.events, done);
    EXPECT_EQ(o.notes, Texts{"1 of 2 peaks ignored: 57"});
    // The bare number is dropped; the predicted pair stands before the peaks on every site.
    EXPECT_EQ(searches("mass_charge_tolerance_units="),
              Texts{"mass_charge_tolerance_units=ppm&predicted=1&peaks=41.5%200.2"});
  }
  // The last run in the loop is T3DB's, so the file holds its rows, labelled 0 to 2.
  EXPECT_EQ(read_text(out / "LCMSMS.csv"),
            ",Fit,RFit,Purity,Weight,Formula,Name,IDs,CAS Number\n"
            "0,0.921,0.954,0.887,146.0691,C5H10N2O3,L-Glutamine ,T3D0102,56-85-9\n"
            "1,0.714,0.802,0.693,146.1055,C6H14N2O2,D-Lysine (R) ,T3D0103,923-27-3\n"
            "2,0.402,0.511,0.388,132.0535,C4H8N2O3,Ureidopropionic acid ,T3D0101,\n");

  // The check box off: no pair at all.
  sites.clear_requests();
  // With the box off, the predicted parameter is left out of the request altogether.
  run(LCMSMS_run_HMDB, msms_form("41.5 0.2"));
  EXPECT_EQ(searches("mass_charge_tolerance_units="),
            Texts{"mass_charge_tolerance_units=ppm&peaks=41.5%200.2"});
}

}  // namespace
}  // namespace metaweave
