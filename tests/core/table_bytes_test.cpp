// Tables kept on disk within a run come back as they were: every kind of column name, row
// label and cell, a number with its value and the text the page wrote; damaged bytes are
// refused, never read as other tables.
#include "clients/core/table_bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "clients/core/error.h"

namespace metaweave {
namespace {

ResultTable every_kind() {
  ResultTable t;
  t.columns = {std::string("Name"), 3LL, std::vector<std::string>{"Spectra", "Type"},
               std::string(""), -7LL};
  t.row_label_name = "IDs";
  t.add_row(std::string("HMDB0000122"), {std::string("D-Glucose"), Number{180.156, "180.156"},
                                         Cell{}, std::string(""), Number{-0.0, "-0"}});
  t.add_row(-1LL, {std::string("146 \xC2\xB0"
                               "C, a\nline\0break",
                               21),
                   Number{1e300, "1e300"}, Number{std::numeric_limits<double>::infinity(), ""},
                   std::string(200, 'x'), Cell{}});
  return t;
}

TEST(TableBytes, TablesComeBackAsTheyWere) {
  ResultTable no_label_name = every_kind();
  no_label_name.row_label_name.reset();
  ResultTable no_rows;
  no_rows.columns = {0LL, 1LL};
  const std::vector<std::vector<ResultTable>> cases = {
      {}, {ResultTable{}}, {every_kind()}, {no_rows, every_kind(), no_label_name, ResultTable{}}};
  for (const auto& tables : cases) {
    const std::vector<ResultTable> back = unpack_tables(pack_tables(tables));
    ASSERT_EQ(back, tables);
    // Equality of numbers is by value: the texts the page wrote must come back too.
    for (std::size_t t = 0; t < tables.size(); ++t)
      for (std::size_t r = 0; r < tables[t].rows.size(); ++r)
        for (std::size_t c = 0; c < tables[t].rows[r].size(); ++c)
          EXPECT_EQ(cell_text(back[t].rows[r][c]), cell_text(tables[t].rows[r][c]));
    if (!tables.empty() && tables[0].row_label_name) {
      EXPECT_EQ(back[0].row_label_name, "IDs");
    }
  }
  // The sign of zero is kept, as the value's bits are.
  const auto back = unpack_tables(pack_tables({every_kind()}));
  EXPECT_TRUE(std::signbit(std::get<Number>(back[0].rows[0][4]).value));
}

TEST(TableBytes, DamagedBytesAreRefused) {
  const std::string good = pack_tables({every_kind(), every_kind()});
  std::vector<std::string> damaged = {"", "MWTABLES", "NOTABLES1" + good.substr(9), good + "x"};
  // Cut anywhere short of the end.
  for (std::size_t n = 0; n < good.size(); n += 7) damaged.push_back(good.substr(0, n));
  // A count that claims more than the bytes left: refused before anything is allocated.
  damaged.push_back(std::string("MWTABLES1") + "\xff\xff\xff\xff\xff\xff\xff\xff\x7f");
  // An unknown kind of cell.
  std::string bad_kind = pack_tables({every_kind()});
  const std::size_t at = bad_kind.find("D-Glucose") - 2;  // the text cell's kind byte
  ASSERT_EQ(bad_kind[at], 1);
  bad_kind[at] = 9;
  damaged.push_back(bad_kind);
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(bytes.size());
    EXPECT_THROW(unpack_tables(bytes), Error);
  }
}

}  // namespace
}  // namespace metaweave
