// Accessions picked out of page text by their form.
#include "clients/core/accession_scan.h"

#include <gtest/gtest.h>

namespace metaweave {
namespace {

using List = std::vector<std::string>;

TEST(ScanAccessions, FindsEachAccessionOnceInTheOrderOfFirstAppearance) {
  struct Case {
    const char* text;
    AccessionForm form;
    List found;
  };
  const Case cases[] = {
      {R"(<a href="/metabolites/HMDB0000122">HMDB0000122</a> D-Glucose (HMDB0000122))",
       kHmdbAccession,
       {"HMDB0000122"}},
      {"LMDB00005 LMDB00001 LMDB00005", kLmdbAccession, {"LMDB00005", "LMDB00001"}},
      // An eighth digit makes no accession, and no seven-digit one either.
      {"HMDB00000122 HMDB0000001", kHmdbAccession, {"HMDB0000001"}},
      // Too few digits: before a letter, a point, the end of the text.
      {"HMDB00122. HMDB000012x HMDB000012", kHmdbAccession, {}},
      // The database's own name is no accession.
      {"<title>T3DB</title> T3D0001 T3D00012 T3D001", kT3dbAccession, {"T3D0001"}},
      // Whatever stands before the prefix or after the digits, other than a digit.
      {"xYMDB00001a \"YMDB00002\"", kYmdbAccession, {"YMDB00001", "YMDB00002"}},
      {"HMDBHMDB0000001", kHmdbAccession, {"HMDB0000001"}},
      // Only ASCII takes part: other digits are not digits, before or after the run.
      {"HMDB000012\xD9\xA3 HMDB0000064\xD9\xA3", kHmdbAccession, {"HMDB0000064"}},
      {"hmdb0000122 HMDB 0000122", kHmdbAccession, {}},
      {"", kHmdbAccession, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(scan_accessions(c.text, c.form), c.found) << c.text;
}

}  // namespace
}  // namespace metaweave
