// The CSV writer against the CSV reader: any table written by csv_text reads back, field for
// field, as the texts it holds; a number computed here reads back as the same value.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "clients/core/csv.h"
#include "clients/core/result_table.h"
#include "fuzz/fuzz_support.h"

namespace {

using metaweave::fuzz::require;

using namespace metaweave;

// There are four kinds of cell: missing, text, a computed number with no text, and a number parsed
// from text that keeps that text. Text that does not parse stays plain text.
Cell any_cell(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return {};
    case 1:
      return in.ConsumeRandomLengthString(64);
    case 2:
      // The value may be NaN or infinite; the value check further down covers only finite ones.
      return Number{in.ConsumeFloatingPoint<double>(), {}};
    default: {
      std::string text = in.ConsumeRandomLengthString(16);
      const auto value = parse_number(text);
      if (!value) return text;
      return Number{*value, std::move(text)};
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  ResultTable table;
  // When this stays unset, the header's first field must be empty.
  if (in.ConsumeBool()) table.row_label_name = "accession";
  const std::size_t columns = in.ConsumeIntegralInRange<std::size_t>(0, 8);
  for (std::size_t c = 0; c < columns; ++c) {
    // Column names are either text or integers.
    if (in.ConsumeBool())
      table.columns.emplace_back(in.ConsumeRandomLengthString(32));
    else
      table.columns.emplace_back(in.ConsumeIntegral<long long>());
  }
  // Rows stop at 64 or when the bytes run out; with zero columns, a row holds only its label.
  while (in.remaining_bytes() > 0 && table.rows.size() < 64) {
    RowLabel label = in.ConsumeBool() ? RowLabel(in.ConsumeRandomLengthString(16))
                                      : RowLabel(in.ConsumeIntegral<long long>());
    std::vector<Cell> cells;
    for (std::size_t c = 0; c < columns; ++c) cells.push_back(any_cell(in));
    table.add_row(std::move(label), std::move(cells));
  }

  const auto records = parse_csv(csv_text(table));
  // An empty table still writes its header record.
  require(records.size() == table.rows.size() + 1, "one record per row and the header");
  const auto& header = records[0];
  require(header.size() == columns + 1, "a header field per column and the label");
  require(header[0] == table.row_label_name.value_or(""), "the label column's name");
  for (std::size_t c = 0; c < columns; ++c)
    require(header[c + 1] == column_name_text(table.columns[c]), "a column name");
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const auto& record = records[r + 1];
    require(record.size() == columns + 1, "a field per cell and the label");
    require(record[0] == row_label_text(table.row_labels[r]), "a row label");
    for (std::size_t c = 0; c < columns; ++c) {
      const Cell& cell = table.rows[r][c];
      // Every cell is compared through cell_text, so a missing cell must read back as cell_text's
      // text for it.
      require(record[c + 1] == cell_text(cell), "a cell");
      const auto* number = std::get_if<Number>(&cell);
      // Only computed numbers have their value checked; numbers parsed from text are already
      // covered through their text.
      if (number && number->text.empty() && std::isfinite(number->value))
        require(parse_number(record[c + 1]) == number->value, "a computed number read back");
    }
  }
  return 0;
}
