#pragma once
// Helpers over result tables that the runs apply after a search.

#include "clients/core/result_table.h"

namespace metaweave::other_functions {

/// Splits the combined columns of an MS/MS result, in place, and returns the table:
/// "Weight/Formula" at its first capital letter into "Weight" and "Formula" (146.1445C5H10N2O3:
/// 146.1445 and C5H10N2O3), then "Name/CAS Number" at its last "(" and last ")" into "Name",
/// "IDs" and "CAS Number", nothing trimmed. The new columns go last, in that order; the rows
/// and their labels stay. A cell that cannot be split (no capital letter; no "(" before a ")")
/// keeps its whole text in the first part, the others missing; a missing cell gives missing
/// parts. LayoutError when the table lacks either column.
ResultTable& make_it_correct(ResultTable& table);

}  // namespace metaweave::other_functions
