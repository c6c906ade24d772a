// One rule for exit codes, over every subcommand: 0 done; 1 the run failed (a site, a page,
// the disk); 2 the input was refused before any request (flags, fields, the IDs file); 3 done,
// with pages that could not be read.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/cli/cli_app.h"
#include "tests/cli/run_cli_capture.h"
#include "tests/support/sample_sites_test.h"
#include "tests/support/temp_dir.h"

namespace metaweave::cli {
namespace {

class ExitCodes : public testing::SampleSitesTest {
 protected:
  testing::TempDir dir;
};

TEST_F(ExitCodes, OneRuleOverEverySubcommand) {
  const std::string ids =
      dir.write("ids.csv",
                "IDs,IDs_HMDB,IDs_LMDB,IDs_YMDB,IDs_T3DB,IDs_respectDB\n"
                "HMDB0000122,HMDB0000122,LMDB00001,YMDB00001,T3D0001,PM013507\n")
          .string();
  const std::string no_column = dir.write("other.csv", "Accession\nHMDB0000122\n").string();
  const std::string ms = "--masses=181.0707", adducts = "--adducts=M+H";
  const std::vector<std::string> msms = {"msms",
                                         "hmdb",
                                         "--peaks=41.5 0.2",
                                         "--parent-mass=146",
                                         "--parent-tolerance=0.1",
                                         "--parent-unit=Da",
                                         "--mode=positive",
                                         "--cid=low",
                                         "--mz-tolerance=1",
                                         "--mz-unit=Da"};
  using Args = std::vector<std::string>;
  const auto with = [](Args a, const Args& more) {
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  struct Case {
    Args args;
    int refused_code;  // the same run with one input refused: always 2
    Args refused;
  };
  const Case cases[] = {
      {{"lookup", "hmdb", "--ids", ids}, kUsage, {"lookup", "hmdb", "--ids", no_column}},
      {{"lookup", "all", "--ids", ids}, kUsage, {"lookup", "all", "--ids", no_column}},
      {{"search", "lmdb", "--query", "glucose"},
       kUsage,
       {"search", "lmdb", "--query", "glucose", "--searcher", "diseases"}},
      {{"mass", "hmdb", "--from", "170", "--to", "190"},
       kUsage,
       {"mass", "hmdb", "--from", "190", "--to", "170"}},
      {{"ms", "hmdb", ms, adducts, "--mode=positive", "--tolerance=0.05", "--unit=Da"},
       kUsage,
       {"ms", "hmdb", ms, adducts, "--mode=positive", "--tolerance=x", "--unit=Da"}},
      {msms, kUsage, with(Args(msms.begin(), msms.end() - 1), {"--mz-unit=parsec"})},
      {{"visualize", "lmdb", "--ids", ids, "--dpi=20"},
       kUsage,
       {"visualize", "lmdb", "--ids", ids, "--dpi=600.0"}},
      {{"visualize", "hmdb", "--ids", ids, "--predicted", "--dpi=20"},
       kUsage,
       {"visualize", "hmdb", "--ids", ids, "--dpi=20"}},
      {{"smpdb", "--ids", ids}, kUsage, {"smpdb", "--ids", no_column}},
      {{"kegg", "lmdb", "--ids", ids}, kUsage, {"kegg", "lmdb", "--ids", no_column}},
      {{"respect", "records", "--ids", ids}, kUsage, {"respect", "records", "--ids", no_column}},
      {{"respect", "peaks", "--ids", ids, "--dpi=20"},
       kUsage,
       {"respect", "peaks", "--ids", ids, "--dpi=x"}},
      {{"respect", "keyword", "--name", "naringenin"},
       kUsage,
       {"respect", "keyword", "--name", "naringenin", "--tolerance"}},
      {{"browse", "BroComp"}, kUsage, {"browse", "BroComp", "--status", "imaginary"}},
  };
  for (const Case& c : cases) {
    const std::string name = c.args[0] + " " + c.args[1];
    SCOPED_TRACE(name);
    const Args out = {"--out", (dir / "out").string()};
    use_sites(sites.sites());
    const auto done = run(with(c.args, out));
    EXPECT_EQ(done.code, kDone) << done.err;

    sites.clear_requests();
    const auto refused = run(with(c.refused, out));
    EXPECT_EQ(refused.code, c.refused_code) << refused.err;
    EXPECT_TRUE(sites.requests().empty()) << name;
    // Refused into a folder not there yet: no folder is left behind either.
    const auto refused_fresh = run(with(c.refused, {"--out", (dir / "new" / "out").string()}));
    EXPECT_EQ(refused_fresh.code, c.refused_code) << refused_fresh.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "new")) << name;

    // A site that cannot be reached at all: the run failed.
    Sites nowhere = sites.sites();
    for (std::string* base : {&nowhere.hmdb, &nowhere.lmdb, &nowhere.ymdb, &nowhere.t3db,
                              &nowhere.smpdb, &nowhere.kegg_rest, &nowhere.respect})
      *base = "http://127.0.0.1:1/nowhere";
    use_sites(nowhere);
    const auto failed = run(with(c.args, out));
    EXPECT_EQ(failed.code, kFailed) << failed.err;
  }
  use_sites(sites.sites());
  // Done with a page that could not be read.
  sites.fail("/hmdb/metabolites/HMDB0000122", {.status = 503});
  EXPECT_EQ(run({"lookup", "hmdb", "--ids", ids, "--out", (dir / "out").string()}).code,
            kDoneWithGaps);
  // Done without a file it was asked for (a chart that cannot be drawn), named at the end.
  const std::string peaks = dir.write("peaks.csv", "IDs_respectDB\nPM013507\nPR010006\n").string();
  const auto undrawn =
      run({"respect", "peaks", "--ids", peaks, "--dpi=20", "--out", (dir / "peaks").string()});
  EXPECT_EQ(undrawn.code, kDoneWithGaps) << undrawn.err;
  EXPECT_NE(undrawn.err.find("1 file was not written; the result lacks it:\n  PR010006.png\n"),
            std::string::npos)
      << undrawn.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "peaks" / "PM013507.png"));
}

}  // namespace
}  // namespace metaweave::cli
