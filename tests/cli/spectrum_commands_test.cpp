// metaweave-cli ms and msms against the sample sites: the flags fill the dialogs' fields, and
// the runs parse them as they parse the dialogs'.
#include <gtest/gtest.h>

#include "app/cli/cli_app.h"
#include "tests/cli/run_cli_capture.h"
#include "tests/support/sample_sites_test.h"
#include "tests/support/temp_dir.h"

namespace metaweave::cli {
namespace {

// Fixture with a temporary folder whose "out" subfolder receives each run's file; the base fixture
// supplies the sample sites and their request log.
class SpectrumCommands : public testing::SampleSitesTest {
 protected:
  testing::TempDir dir;
  std::string out() const { return (dir / "out").string(); }
};

TEST_F(SpectrumCommands, EachSubcommandRunsItsSearch) {
  struct Case {
    std::vector<std::string> args;
    const char* file;
    std::vector<std::string> requests;
    const char* said;  // on the error output
  };
  // The ms case splits three masses on a newline and a comma, drops "abc" with a note, and sends
  // the other two joined by an encoded newline (%0A), with M+H encoded as M%2BH; the msms case
  // shows whole numbers sent with a decimal, 146 as 146.0 and 1 as 1.0, and the peak's space as
  // %20.
  const Case cases[] = {
      {{"ms", "hmdb", "--masses", "181.0707\n147.0764, abc", "--adducts", "M+H", "--mode",
        "positive", "--tolerance", " 0.05", "--unit", "Da"},
       "LCMS.csv",
       {"/hmdb/spectra/ms/search?utf8=%E2%9C%93&commit=Search&database=HMDB"
        "&ms_search_ion_mode=positive&tolerance=0.05&tolerance_units=Da"
        "&query_masses=181.0707%0A147.0764&adduct_type=M%2BH"},
       "1 of 3 masses ignored: abc"},
      {{"msms", "ymdb", "--peaks", "41.5 0.2", "--parent-mass", "146", "--parent-tolerance", "0.1",
        "--parent-unit", "ppm", "--mode", "negative", "--cid", "med", "--mz-tolerance", "1",
        "--mz-unit", "Da", "--predicted"},
       "LCMSMS.csv",
       {"/ymdb/spectra/ms_ms/search?utf8=%E2%9C%93&commit=Search&searcher=metabolites"
        "&parent_ion_mass=146.0&parent_ion_mass_tolerance=0.1"
        "&parent_ion_mass_tolerance_units=ppm&ms_ms_search_ion_mode=negative"
        "&collision_energy_level=med&mass_charge_tolerance=1.0&mass_charge_tolerance_units=Da"
        "&predicted=1&peaks=41.5%200.2"},
       "Done"},
  };
  for (Case c : cases) {
    sites.clear_requests();
    c.args.insert(c.args.end(), {"--out", out()});
    auto r = run(c.args);
    EXPECT_EQ(r.code, kDone) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / c.file)) << c.file;
    // The whole request list is compared, so each search must make exactly the one request listed
    // and no other.
    EXPECT_EQ(sites.requests(), c.requests);
    // Both runs must print on the error output: the ignored-mass note for ms, and "Done" for msms.
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
}

TEST_F(SpectrumCommands, InputsThatCannotServeAreRefused) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* said;
  };
  // Refused as usage errors: a missing --mode or --cid, an unknown mode "up", a "nan" tolerance,
  // and a peak line of a single number, which leaves no peak in the list.
  const Case cases[] = {
      // A choice flag left out names itself and its choices.
      {{"ms", "lmdb", "--masses", "100", "--adducts", "M+H", "--tolerance", "1", "--unit", "Da"},
       kUsage,
       "--mode is required: positive, negative or neutral"},
      {{"msms", "hmdb", "--peaks", "41.5 0.2", "--parent-mass", "146", "--parent-tolerance", "0.1",
        "--parent-unit", "Da", "--mode", "positive", "--mz-tolerance", "1", "--mz-unit", "Da"},
       kUsage,
       "--cid is required: low, med or high"},
      {{"ms", "lmdb", "--masses", "100", "--adducts", "M+H", "--mode", "up", "--tolerance", "1"},
       kUsage,
       "up"},
      {{"ms", "t3db", "--masses", "100", "--adducts", "M+H", "--mode", "neutral", "--tolerance",
        "nan", "--unit", "ppm"},
       kUsage,
       "is not a number: \"nan\""},
      {{"msms", "hmdb", "--peaks", "57", "--parent-mass", "146", "--parent-tolerance", "0.1",
        "--parent-unit", "Da", "--mode", "positive", "--cid", "low", "--mz-tolerance", "1",
        "--mz-unit", "Da"},
       kUsage,
       "peaks argument must be a list of length more than zero"},
  };
  for (Case c : cases) {
    c.args.insert(c.args.end(), {"--out", out()});
    auto r = run(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  // No refused input may reach a site; the log is never cleared in this test, so it must stay
  // empty through all five cases.
  EXPECT_TRUE(sites.requests().empty());
}

}  // namespace
}  // namespace metaweave::cli
