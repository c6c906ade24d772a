#pragma once
// Reading KEGG's flat files as the REST service sends them: entries closed by a "///" line,
// each field's name in the first twelve columns of its first line, its continuation lines
// indented by blanks.

#include <string>
#include <string_view>
#include <vector>

namespace metaweave::KEGG {

/// The entries of an answer that holds one or several, in order, each without its "///" line.
/// Text after the last "///" is an entry too where it holds more than blank lines.
std::vector<std::string_view> flat_file_entries(std::string_view answer);

/// The id that the entry's ENTRY line names ("C00031"); empty when it has no ENTRY line.
std::string entry_id(std::string_view entry);

/// The "Pathway" cells of one entry, in entry order: the lines of its PATHWAY field that hold
/// "map", each without "PATHWAY" and without every occurrence of its first "map" and the digits
/// after it, the blanks around them kept ("     Glycolysis / Gluconeogenesis"); a line that
/// holds only blanks then gives no cell. Lines of other fields give none, whatever they hold;
/// a tab stays in its cell.
std::vector<std::string> pathway_cells(std::string_view entry);

/// The map id of each of those cells, in the same order ("map00010"): the id that the cell's
/// line named first.
std::vector<std::string> pathway_map_ids(std::string_view entry);

}  // namespace metaweave::KEGG
