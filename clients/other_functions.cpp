#include "clients/other_functions.h"

#include <functional>

#include "clients/core/error.h"

namespace metaweave::other_functions {

namespace {

using Parts = std::vector<Cell>;

// Replaces the column `name` by the columns `parts`, added last, each row's cell split by
// `split` into one cell per part.
void split_column(ResultTable& table, const std::string& name,
                  const std::vector<std::string>& parts,
                  const std::function<Parts(const std::string&)>& split) {
  const auto at = table.find_column(name);
  if (!at) throw LayoutError("the MS/MS search result has no column \"" + name + "\"");
  for (std::vector<Cell>& row : table.rows) {
    Parts cells = is_missing(row[*at]) ? Parts(parts.size()) : split(cell_text(row[*at]));
    row.erase(row.begin() + static_cast<std::ptrdiff_t>(*at));
    for (Cell& cell : cells) row.push_back(std::move(cell));
  }
  table.columns.erase(table.columns.begin() + static_cast<std::ptrdiff_t>(*at));
  for (const std::string& part : parts) table.columns.emplace_back(part);
}

Parts weight_and_formula(const std::string& text) {
  const std::size_t capital = text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  if (capital == std::string::npos) return {text, {}};
  return {text.substr(0, capital), text.substr(capital)};
}

Parts name_ids_and_cas(const std::string& text) {
  const std::size_t open = text.rfind('('), close = text.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open)
    return {text, {}, {}};
  return {text.substr(0, open), text.substr(open + 1, close - open - 1), text.substr(close + 1)};
}

}  // namespace

ResultTable& make_it_correct(ResultTable& table) {
  // Both columns are looked for first, so that a table lacking one is left as it was.
  for (const char* name : {"Weight/Formula", "Name/CAS Number"})
    if (!table.find_column(std::string(name)))
      throw LayoutError(std::string("the MS/MS search result has no column \"") + name + "\"");
  split_column(table, "Weight/Formula", {"Weight", "Formula"}, weight_and_formula);
  split_column(table, "Name/CAS Number", {"Name", "IDs", "CAS Number"}, name_ids_and_cas);
  return table;
}

}  // namespace metaweave::other_functions
