// The category counters: which texts add to which category, and the lists they count.
#include <gtest/gtest.h>

#include "charts/get_data_plot.h"
#include "tests/support/sample_sites_test.h"

namespace metaweave {
namespace {

namespace gdp = get_data_plot;
using Counter = gdp::CategoryCounts (*)(const std::vector<std::string>&);
using Texts = std::vector<std::string>;
using Counts = gdp::CategoryCounts;

// Keeps the categories in the order of the list, counts dropped, so it can be compared with an
// expected list of names.
Texts names_of(const Counts& counts) {
  Texts out;
  for (const auto& [name, n] : counts) out.push_back(name);
  return out;
}

// The categories that counted something, in list order.
Counts nonzero(const Counts& counts) {
  Counts out;
  for (const auto& c : counts)
    if (c.second != 0) out.push_back(c);
  return out;
}

// Each counter has a fixed list of categories, and it always returns all of them in that order,
// even when no text names any.
TEST(CategoryCounters, EachGivesItsWholeListInOrderWithZerosFromNoTexts) {
  // Cellloc and Cellloc_T3DB share this list, while Cellloc_YMDB has its own, with Vacuole and no
  // Membrane.
  const Texts cellloc = {"Myelin sheath", "Cytoplasm", "Mitochondria", "Nucleus",
                         "Lysosome",      "ER",        "Peroxisome",   "Golgi apparatus",
                         "Extracellular", "Membrane"};
  // Tissloc and Tissloc_T3DB share this list of 31 tissues.
  const Texts tissloc = {"Beta Cell",      "Brain Plaques", "Eye Lens",        "Fetus",
                         "Gonads",         "Gut reticulum", "Intestine",       "Liver",
                         "Lung",           "Mouth",         "Prostate",        "Adipose Tissue",
                         "Adrenal Cortex", "Adrenal Gland", "Adrenal Medulla", "Bladder",
                         "Brain",          "Epidermis",     "Fibroblasts",     "Kidney",
                         "Muscle",         "Myelin",        "Nerve Cells",     "Neuron",
                         "Pancreas",       "Placenta",      "Platelet",        "Skeletal Muscle",
                         "Spleen",         "Striatum",      "Testes"};
  const struct {
    const char* name;
    Counter counter;
    Texts categories;
  } cases[] = {
      {"Route", gdp::Route, {"Enteral", "Parenteral"}},
      {"Source",
       gdp::Source,
       {"Endogenous", "Synthetic", "Environmental", "Animal", "Plant", "Microbe"}},
      {"organC",
       gdp::organC,
       {"Gonad", "Mouth", "Lung", "Pancreas", "Prostate", "Intestine", "Testicle", "Spleen",
        "Bladder", "Brain", "Liver", "Kidney"}},
      {"subC",
       gdp::subC,
       {"Myelin sheath", "Cytoplasm", "Mitochondria", "Nucleus", "Lysosome", "ER", "Peroxisome",
        "Golgi"}},
      {"Cell", gdp::Cell, {"Nerve cell", "Beta cell", "Fibroblast"}},
      {"BioF",
       gdp::BioF,
       {"Sweat", "Breast milk", "Urine", "Saliva", "Feces", "Blood", "Cerebrospinal fluid"}},
      {"BioSloc",
       gdp::BioSloc,
       {"Blood", "Breast Milk", "Cerebrospinal Fluid", "Feces", "Saliva", "Sweat", "Urine",
        "Amniotic Fluid"}},
      {"Cellloc", gdp::Cellloc, cellloc},
      {"Cellloc_T3DB", gdp::Cellloc_T3DB, cellloc},
      {"Cellloc_YMDB",
       gdp::Cellloc_YMDB,
       {"Myelin sheath", "Cytoplasm", "Mitochondria", "Vacuole", "Lysosome", "ER", "Peroxisome",
        "Golgi apparatus", "Extracellular", "Nucleus"}},
      {"BioTissloc_LMDB",
       gdp::BioTissloc_LMDB,
       {"CSF", "Colostrum", "Feces", "Follicular Fluid", "Kidney perfusate", "Lung", "Meat", "Milk",
        "Plasma", "Ruminal Fluid", "Serum", "Synovial Fluid", "Urine", "Vitreous Humour"}},
      {"Tissloc", gdp::Tissloc, tissloc},
      {"Tissloc_T3DB", gdp::Tissloc_T3DB, tissloc},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty list of texts gives the baseline: every category, each at 0.
    const Counts counts = c.counter({});
    EXPECT_EQ(names_of(counts), c.categories);
    EXPECT_TRUE(nonzero(counts).empty());
    // Texts that name nothing (a not-found record, an empty cell) keep every category, at 0.
    EXPECT_EQ(c.counter({"NaN", "", "Not Available"}), counts);
  }
}

// A category counts a text when the text holds its name as a case-sensitive substring, and it adds
// at most one for each text.
TEST(CategoryCounters, CountTextsThatNameACategoryAnywhereInTheirSearchedPart) {
  const struct {
    const char* what;
    Counter counter;
    Texts texts;
    // Only the non-zero counts, in the counter's list order, so a case lists just what its texts
    // add.
    Counts expected;  // the non-zero counts, in list order
  } cases[] = {
      // Plain substrings, also inside a longer word, case-sensitive.
      {"a longer name counts for the shorter one inside it",
       gdp::Tissloc,
       {"Skeletal Muscle", "Brain Plaques"},
       {{"Brain Plaques", 1}, {"Brain", 1}, {"Muscle", 1}, {"Skeletal Muscle", 1}}},
      {"Golgi inside Golgi apparatus",
       gdp::subC,
       {"Biological location: Subcellular: Golgi apparatus"},
       {{"Golgi", 1}}},
      {"ER in capitals anywhere",
       gdp::Cellloc,
       {"PEROXISOME", "Endoplasmic reticulum (ER)", "Endoplasmic reticulum"},
       {{"ER", 2}}},
      {"Enteral is not inside Parenteral", gdp::Route, {"Parenteral"}, {{"Parenteral", 1}}},
      {"another case is another name",
       gdp::BioSloc,
       {"Breast milk", "Cerebrospinal fluid", "blood"},
       {}},
      {"Beta Cell is a tissue, Beta cell a cell",
       gdp::Cell,
       {"Biological location: Beta Cell", "Biological location: Beta cell"},
       {{"Beta cell", 1}}},
      // At most one per text, one per category for each text.
      {"a name that occurs often adds one",
       gdp::Route,
       {"Enteral Enteral Enteral", "Enteral"},
       {{"Enteral", 2}}},
      {"one text adds to several categories",
       gdp::BioSloc,
       {"Blood Saliva Urine", "Urine"},
       {{"Blood", 1}, {"Saliva", 1}, {"Urine", 2}}},
      {"CSF and Milk on LMDB",
       gdp::BioTissloc_LMDB,
       {"Cerebrospinal Fluid (CSF) Milk", "Goat milk"},
       {{"CSF", 1}, {"Milk", 1}}},
      {"T3DB cells count Cellloc's list, YMDB cells their own",
       gdp::Cellloc_T3DB,
       {"Vacuole Extracellular"},
       {{"Extracellular", 1}}},
      {"YMDB's own list", gdp::Cellloc_YMDB, {"Vacuole Membrane"}, {{"Vacuole", 1}}},
      {"T3DB tissues count Tissloc's list",
       gdp::Tissloc_T3DB,
       {"Liver Kidney Skin"},
       {{"Liver", 1}, {"Kidney", 1}}},
      // The Source section: from "Source" up to "Biological location".
      {"the source section ends before the biological location",
       gdp::Source,
       {"Route of exposure: Enteral Source: Endogenous Biological location: Plant cell wall"},
       {{"Endogenous", 1}}},
      {"without a biological location the source section runs to the end",
       gdp::Source,
       {"Route of exposure: Enteral Source: Endogenous Food: Animal"},
       {{"Endogenous", 1}, {"Animal", 1}}},
      {"without Source nothing is a source", gdp::Source, {"Endogenous Synthetic"}, {}},
      {"a biological location before Source leaves no source section",
       gdp::Source,
       {"Biological location: Liver Source: Endogenous"},
       {}},
      {"the first Source opens the section",
       gdp::Source,
       {"Microbe Source: Plant Source: Animal"},
       {{"Animal", 1}, {"Plant", 1}}},
      // The Location section: from "Biological location" to the end.
      {"organs named before the biological location do not count",
       gdp::organC,
       {"Source: Animal: Liver Biological location: Organ and components: Brain Kidney"},
       {{"Brain", 1}, {"Kidney", 1}}},
      {"without a biological location no organ counts",
       gdp::organC,
       {"Source: Liver Brain", "Biological Location: Liver"},
       {}},
      {"every location counter cuts the same section",
       gdp::BioF,
       {"Source: Urine Biological location: Biofluid and excreta: Blood Urine"},
       {{"Urine", 1}, {"Blood", 1}}},
      {"the route counts the whole text",
       gdp::Route,
       {"Biological location: Parenteral"},
       {{"Parenteral", 1}}},
  };
  // The case has no SCOPED_TRACE; its `what` text goes into the message of a failed check instead.
  for (const auto& c : cases) {
    const Counts counts = c.counter(c.texts);
    EXPECT_EQ(nonzero(counts), c.expected) << c.what;
  }
}

// The fetchers and counters as the charts chain them, on the sample pages.
class ChartDataOfTheSamplePages : public testing::SampleSitesTest {
 protected:
  // Fetches the field `label` for each accession, stacks the returned tables into one, and reads
  // its texts; the tests below expect one text per accession, in order.
  template <typename Fetcher>
  Texts values(Fetcher fetch, Texts accessions, const std::string& label) {
    ResultTable stacked;
    for (auto& t : fetch(std::move(accessions), label)) append_rows_into(stacked, std::move(t));
    return gdp::field_values(stacked);
  }
};

// HMDB0000122 is asked twice and counted twice, and HMDB0000001 has no location section, so at
// most three texts reach the location counters: no organ, cell or biofluid goes above 3.
TEST_F(ChartDataOfTheSamplePages, TheDispositionFieldCountsByItsSections) {
  // HMDB0000122 twice: each read and counted; HMDB0000001 has no biological location.
  const Texts disposition =
      values(gdp::Geninfo_HMDB, {"HMDB0000122", "HMDB0000064", "HMDB0000001", "HMDB0000122"},
             "Disposition");
  // Enteral at 4 means every fetched text names it, both copies of HMDB0000122 included.
  EXPECT_EQ(nonzero(gdp::Route(disposition)), (Counts{{"Enteral", 4}, {"Parenteral", 2}}));
  EXPECT_EQ(
      nonzero(gdp::Source(disposition)),
      (Counts{{"Endogenous", 4}, {"Synthetic", 1}, {"Animal", 4}, {"Plant", 2}, {"Microbe", 2}}));
  EXPECT_EQ(nonzero(gdp::organC(disposition)), (Counts{{"Pancreas", 3},
                                                       {"Intestine", 2},
                                                       {"Testicle", 1},
                                                       {"Brain", 3},
                                                       {"Liver", 3},
                                                       {"Kidney", 3}}));
  EXPECT_EQ(nonzero(gdp::subC(disposition)),
            (Counts{{"Cytoplasm", 3}, {"Mitochondria", 1}, {"Lysosome", 2}, {"Golgi", 2}}));
  EXPECT_EQ(nonzero(gdp::Cell(disposition)),
            (Counts{{"Nerve cell", 3}, {"Beta cell", 2}, {"Fibroblast", 1}}));
  EXPECT_EQ(nonzero(gdp::BioF(disposition)), (Counts{{"Sweat", 2},
                                                     {"Breast milk", 2},
                                                     {"Urine", 3},
                                                     {"Saliva", 3},
                                                     {"Feces", 2},
                                                     {"Blood", 3},
                                                     {"Cerebrospinal fluid", 2}}));
}

// Missing records come back as "NaN", which the counters ignore, so only the one real text counts.
TEST_F(ChartDataOfTheSamplePages, NotFoundRecordsCountForNoCategory) {
  const Texts lmdb = values(gdp::Geninfo_LMDB, {"LMDB00001", "LMDB00005", "LMDB99999"},
                            "Biofluid Locations and Tissue Locations");
  EXPECT_EQ(lmdb, (Texts{"Colostrum Feces Milk Plasma Ruminal Fluid Serum Urine Skeletal Muscle "
                         "Meat",
                         "NaN", "NaN"}));
  // "Skeletal Muscle" appears in the text but is not on the LMDB list, so it adds nothing, while
  // "Meat" counts.
  EXPECT_EQ(nonzero(gdp::BioTissloc_LMDB(lmdb)), (Counts{{"Colostrum", 1},
                                                         {"Feces", 1},
                                                         {"Meat", 1},
                                                         {"Milk", 1},
                                                         {"Plasma", 1},
                                                         {"Ruminal Fluid", 1},
                                                         {"Serum", 1},
                                                         {"Urine", 1}}));

  const Texts t3db =
      values(gdp::Geninfo_T3DB, {"T3D0001", "T3D0002", "T3D0120"}, "Cellular Locations");
  // Extracellular at 2 means two of the three texts name it; the other categories come from one
  // text each.
  EXPECT_EQ(nonzero(gdp::Cellloc_T3DB(t3db)), (Counts{{"Cytoplasm", 1},
                                                      {"Mitochondria", 1},
                                                      {"Nucleus", 1},
                                                      {"Extracellular", 2},
                                                      {"Membrane", 1}}));
}

}  // namespace
}  // namespace metaweave
