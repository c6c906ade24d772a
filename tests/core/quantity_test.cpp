// The value cells of the metabolome sites' entry pages, read into number, unit and range.
#include "clients/core/quantity.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "clients/core/html_tables.h"
#include "clients/core/result_table.h"
#include "tests/support/sample_sites_test.h"
#include "tests/support/temp_dir.h"

namespace metaweave {

// Every part, so that a failing row shows what it read.
void PrintTo(const Quantity& q, std::ostream* out) {
  const auto number = [](const std::optional<double>& n) {
    return n ? std::to_string(*n) : std::string("none");
  };
  *out << "{text \"" << q.text << "\"" << (q.missing ? " missing" : "") << " qualifier \""
       << q.qualifier << "\" value " << number(q.value) << " +/- " << number(q.plus_minus)
       << " low " << number(q.low) << " high " << number(q.high) << " unit \"" << q.unit
       << "\" condition \"" << q.condition << "\"}";
}

namespace {

struct Row {
  std::string_view cell;
  Quantity reads;
};

// The forms of the property and concentration cells, the sample pages' among them.
const Row kReadable[] = {
    {"869 g/L", {.text = "869 g/L", .value = 869, .unit = "g/L"}},
    {"1.24 g/L", {.text = "1.24 g/L", .value = 1.24, .unit = "g/L"}},
    {"110.38 Å²", {.text = "110.38 Å²", .value = 110.38, .unit = "Å²"}},
    {"146 °C", {.text = "146 °C", .value = 146, .unit = "°C"}},
    {"146°C", {.text = "146°C", .value = 146, .unit = "°C"}},
    {"0.5 %", {.text = "0.5 %", .value = 0.5, .unit = "%"}},
    {"-2.5", {.text = "-2.5", .value = -2.5}},
    // A concentration without its unit, as one sample page writes it: the number, no unit.
    {"1.96", {.text = "1.96", .value = 1.96}},
    {"1.2e-3 g/L", {.text = "1.2e-3 g/L", .value = 1.2e-3, .unit = "g/L"}},
    {"2.49e+00 g/l", {.text = "2.49e+00 g/l", .value = 2.49, .unit = "g/l"}},
    {"  869 g/L \n", {.text = "869 g/L", .value = 869, .unit = "g/L"}},
    // Units as written, "uM" and "µM" alike.
    {"8500.0 +/- 2700.0 uM",
     {.text = "8500.0 +/- 2700.0 uM", .value = 8500, .plus_minus = 2700, .unit = "uM"}},
    {"9.8 ± 5.2 µM", {.text = "9.8 ± 5.2 µM", .value = 9.8, .plus_minus = 5.2, .unit = "µM"}},
    {"1370 +/- 460 umol/mmol creatinine",
     {.text = "1370 +/- 460 umol/mmol creatinine",
      .value = 1370,
      .plus_minus = 460,
      .unit = "umol/mmol creatinine"}},
    {"3300 (2800-4400) uM",
     {.text = "3300 (2800-4400) uM", .value = 3300, .low = 2800, .high = 4400, .unit = "uM"}},
    {"15.5 (3.4-27.6) uM",
     {.text = "15.5 (3.4-27.6) uM", .value = 15.5, .low = 3.4, .high = 27.6, .unit = "uM"}},
    // A range without a central value has no value: a midpoint is no number of the page's.
    {"10-20 uM", {.text = "10-20 uM", .low = 10, .high = 20, .unit = "uM"}},
    {"100-200 °C", {.text = "100-200 °C", .low = 100, .high = 200, .unit = "°C"}},
    {"146 - 148 °C", {.text = "146 - 148 °C", .low = 146, .high = 148, .unit = "°C"}},
    {"146–148 °C", {.text = "146–148 °C", .low = 146, .high = 148, .unit = "°C"}},
    {"-5 - -2", {.text = "-5 - -2", .low = -5, .high = -2}},
    {"-5--2", {.text = "-5--2", .low = -5, .high = -2}},
    {"<0.01", {.text = "<0.01", .value = 0.01, .qualifier = "<"}},
    {"< 0.5 uM", {.text = "< 0.5 uM", .value = 0.5, .unit = "uM", .qualifier = "<"}},
    {">= 10 uM", {.text = ">= 10 uM", .value = 10, .unit = "uM", .qualifier = ">="}},
    {"≤5 uM", {.text = "≤5 uM", .value = 5, .unit = "uM", .qualifier = "≤"}},
    {"~3 g/L", {.text = "~3 g/L", .value = 3, .unit = "g/L", .qualifier = "~"}},
    {"1200 mg/mL at 30 °C",
     {.text = "1200 mg/mL at 30 °C", .value = 1200, .unit = "mg/mL", .condition = "at 30 °C"}},
    {"1200 mg/mL at 30 °C (± 5 %)",
     {.text = "1200 mg/mL at 30 °C (± 5 %)",
      .value = 1200,
      .unit = "mg/mL",
      .condition = "at 30 °C (± 5 %)"}},
    {"0.5 g/L in ethanol",
     {.text = "0.5 g/L in ethanol", .value = 0.5, .unit = "g/L", .condition = "in ethanol"}},
    // An optical rotation of a sample page, with no-break spaces inside its condition.
    {"+52.7° (c\u00a0=\u00a010, H₂O)",
     {.text = "+52.7° (c\u00a0=\u00a010, H₂O)",
      .value = 52.7,
      .unit = "°",
      .condition = "(c\u00a0=\u00a010, H₂O)"}},
};

TEST(ReadQuantity, ReadsTheFormsOfThePages) {
  for (const Row& row : kReadable) EXPECT_EQ(read_quantity(row.cell), row.reads) << row.cell;
}

TEST(ReadQuantity, WhatThePagesWriteForNoValueIsMissing) {
  const std::pair<std::string_view, std::string> kMissing[] = {
      {"", ""},
      {"   ", ""},
      {"\t\n", ""},
      {"\u00a0", ""},
      {"Not Available", "Not Available"},
      {" Not Available\n", "Not Available"},
      {"NaN", "NaN"},
      {"NA", "NA"},
  };
  for (const auto& [cell, text] : kMissing)
    EXPECT_EQ(read_quantity(cell), (Quantity{.text = text, .missing = true})) << cell;
}

// Each keeps its text, and has no number, unit, qualifier or condition: no part of it is a
// guess.
TEST(ReadQuantity, WhatItCannotReadKeepsItsTextAndHasNoNumber) {
  const std::string_view kUnread[] = {
      "Soluble", "Miscible", "°C", "<", "N/A", "Infinity",
      // The number after a label: "pKa" is no unit of 4.2.
      "pKa 4.2",
      // A decimal comma or a thousands separator: one and a half, or fifteen?
      "1,5", "1,200 mg/L", "1.2.3",
      // Ranges that end below their start, or whose dash has white space on one side only.
      "10--20", "3300 (4400-2800) uM", "10 -20", "10- 20",
      // Dates and registry numbers are no ranges.
      "2023-02-21", "50-99-7",
      // A number that goes on: read alone, its first part would be the wrong value.
      "1.2 x 10^3 g/L", "1.2 × 10-3 g/L", "10 20 uM", "5 g/L, 6 g/L", "5; 6 uM",
      // Brackets that hold no range, a spread below zero or without its value.
      "5 (approx.) uM", "5 +/- -2 uM", "+/- 5 uM",
      // Beyond a double.
      "1e999 g/L"};
  for (std::string_view cell : kUnread)
    EXPECT_EQ(read_quantity(cell), Quantity{.text = std::string(cell)}) << cell;
}

// A locale whose decimal sign is a comma, in a folder of the test's own, and the process's
// numeric locale set to it for the length of the test. The desktop program runs in the user's
// locale, and strtod there reads "1.5" as 1.
class CommaDecimalLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.write("comma.src",
                  "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\n"
                  "END LC_NUMERIC\n");
    // localedef warns of the categories the source leaves out, and writes the locale.
    const std::string command = "localedef -c -i '" + (folder_ / "comma.src").string() +
                                "' -f UTF-8 '" + (folder_ / "comma_decimal").string() +
                                "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    if (!std::filesystem::exists(folder_ / "comma_decimal" / "LC_NUMERIC"))
      GTEST_SKIP() << "localedef could not write a locale (status " << status << ")";
    if (const char* path = std::getenv("LOCPATH")) saved_path_ = path;
    saved_locale_ = std::setlocale(LC_NUMERIC, nullptr);
    ::setenv("LOCPATH", folder_.path().c_str(), 1);
    if (!std::setlocale(LC_NUMERIC, "comma_decimal")) GTEST_SKIP() << "the locale is not taken";
  }
  void TearDown() override {
    if (!saved_locale_.empty()) std::setlocale(LC_NUMERIC, saved_locale_.c_str());
    if (saved_path_)
      ::setenv("LOCPATH", saved_path_->c_str(), 1);
    else
      ::unsetenv("LOCPATH");
  }

 private:
  testing::TempDir folder_;
  std::optional<std::string> saved_path_;
  std::string saved_locale_;
};

TEST_F(CommaDecimalLocale, ChangesNoNumber) {
  ASSERT_EQ(std::strtod("1.5", nullptr), 1.0) << "the locale's decimal sign is not a comma";
  EXPECT_EQ(read_quantity("1.5 g/L"), (Quantity{.text = "1.5 g/L", .value = 1.5, .unit = "g/L"}));
  EXPECT_EQ(read_quantity("8500.5 +/- 2700.25 uM").plus_minus, 2700.25);
  EXPECT_EQ(read_quantity("1,5").value, std::nullopt);
}

// The entry pages of the sample sites, read over loopback as the runs read them (character
// references and the page's charset decoded): every value cell of their property and
// concentration tables reads as a number, a range or missing. A cell that only keeps its text
// is a form of the pages that the reader does not know.
class SamplePageValues : public testing::SampleSitesTest {};

TEST_F(SamplePageValues, EveryValueCellOfAnEntryPageReads) {
  const std::string kPages[] = {"/hmdb/metabolites/HMDB0000001", "/hmdb/metabolites/HMDB0000002",
                                "/hmdb/metabolites/HMDB0000005", "/hmdb/metabolites/HMDB0000064",
                                "/hmdb/metabolites/HMDB0000122", "/lmdb/metabolites/LMDB00001",
                                "/lmdb/metabolites/LMDB00005",   "/ymdb/compounds/YMDB00001",
                                "/ymdb/compounds/YMDB00002",     "/t3db/toxins/T3D0001",
                                "/t3db/toxins/T3D0002",          "/t3db/toxins/T3D0120"};
  // The first column of these tables names the property or the biospecimen of each row.
  const std::set<std::string> kValueTables = {"Property", "Biospecimen", "Biofluid"};
  std::set<std::string> units;
  bool any_missing = false;
  for (const std::string& page : kPages) {
    for (const ResultTable& table : read_page_tables(sites.base() + page)) {
      if (table.columns.empty() || !kValueTables.contains(column_name_text(table.columns[0])))
        continue;
      const std::optional<std::size_t> value = table.find_column(std::string("Value"));
      if (!value) continue;
      for (const std::vector<Cell>& row : table.rows) {
        const Quantity q = read_quantity(cell_text(row[*value]));
        EXPECT_TRUE(q.missing || q.value || (q.low && q.high)) << page << ": " << q.text;
        units.insert(q.unit);
        any_missing = any_missing || q.missing;
      }
    }
  }
  EXPECT_TRUE(any_missing);
  for (const char* unit : {"g/L", "Å²", "°C", "mg/mL", "uM", "umol/mmol creatinine"})
    EXPECT_TRUE(units.contains(unit)) << unit;
}

}  // namespace
}  // namespace metaweave
