#pragma once
// Tables as bytes and back, for keeping the tables read from a page on disk within one run:
// reading them back is several times faster than parsing the page again. The form is this
// program's own and lives only as long as a run: no file of it outlasts the run that wrote it.

#include <string>
#include <string_view>
#include <vector>

#include "clients/core/result_table.h"

namespace metaweave {

/// The tables as bytes: every column name, row label and cell of each, with its kind.
std::string pack_tables(const std::vector<ResultTable>& tables);

/// The tables that pack_tables gave `bytes` for, equal to them cell for cell (a number keeps
/// its value and its text). Fails with Error when `bytes` are not such a form, cut short, or
/// longer.
std::vector<ResultTable> unpack_tables(std::string_view bytes);

}  // namespace metaweave
