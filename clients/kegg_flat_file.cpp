/*
 * Splits KEGG flat-file answers into entries and reads an entry's ENTRY id and its PATHWAY lines.
 * The entries and lines are string views into the caller's text, so the answer must outlive what
 * flat_file_entries returns. pathway_cells and pathway_map_ids both rerun one private parse that
 * filters lines the same way for both, so their results line up index by index.
 */
#include "clients/kegg_flat_file.h"

namespace metaweave::KEGG {

namespace {

// The lines of `text` without their line ends ("\n" or "\r\n").
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // A final line end leaves no empty last line: once the text is used up the loop stops, so
    // "a\n" gives one line.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool is_blank(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

bool starts_field(std::string_view line) {
  return !line.empty() && line[0] != ' ' && line[0] != '\t';
}

std::string_view field_name(std::string_view line) {
  return line.substr(0, line.find_first_of(" \t"));
}

bool is_entry_end(std::string_view line) {
  return line.substr(0, 3) == "///" && is_blank(line.substr(3));
}

void remove_all(std::string& text, std::string_view part) {
  // An empty part would match at every position and the loop would never end.
  if (part.empty()) return;
  for (auto p = text.find(part); p != std::string::npos; p = text.find(part, p))
    text.erase(p, part.size());
}

// The first "map" of `line` and the digits that follow it.
std::string first_map_id(std::string_view line) {
  // Precondition: `line` holds "map", which both callers check first; "map00010 Glycolysis" gives
  // "map00010".
  const auto at = line.find("map");
  auto end = at + 3;
  while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
  return std::string(line.substr(at, end - at));
}

}  // namespace

std::vector<std::string_view> flat_file_entries(std::string_view answer) {
  std::vector<std::string_view> entries;
  std::size_t entry_start = 0;
  std::size_t at = 0;
  while (at < answer.size()) {
    auto end = answer.find('\n', at);
    const std::size_t next = end == std::string_view::npos ? answer.size() : end + 1;
    std::string_view line =
        answer.substr(at, (end == std::string_view::npos ? answer.size() : end) - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The entry runs from entry_start to the start of the "///" line, so it keeps its last line
    // end: "A\n///\nB\n///\n" gives "A\n" and "B\n". Two "///" lines in a row give an empty entry.
    if (is_entry_end(line)) {
      entries.push_back(answer.substr(entry_start, at - entry_start));
      entry_start = next;
    }
    at = next;
  }
  const std::string_view rest = answer.substr(entry_start);
  if (rest.find_first_not_of(" \t\r\n") != std::string_view::npos) entries.push_back(rest);
  return entries;
}

std::string entry_id(std::string_view entry) {
  for (std::string_view line : lines_of(entry)) {
    if (!starts_field(line) || field_name(line) != "ENTRY") continue;
    // Five is the length of "ENTRY"; the id is the first blank-separated word after it, so "ENTRY
    // C00031   Compound" gives "C00031".
    line.remove_prefix(5);
    const auto from = line.find_first_not_of(" \t");
    if (from == std::string_view::npos) return {};
    line.remove_prefix(from);
    return std::string(line.substr(0, line.find_first_of(" \t")));
  }
  return {};
}

namespace {

// Each pathway cell with the map id its line named first.
std::vector<std::pair<std::string, std::string>> pathway_lines(std::string_view entry) {
  std::vector<std::pair<std::string, std::string>> cells;
  bool in_pathway = false;
  for (std::string_view line : lines_of(entry)) {
    // Only a line that starts a field changes the state, so the indented continuation lines of
    // PATHWAY stay inside it and the next field's first line ends it.
    if (starts_field(line)) in_pathway = field_name(line) == "PATHWAY";
    if (!in_pathway || line.find("map") == std::string_view::npos) continue;
    std::string cell(line);
    remove_all(cell, "PATHWAY");
    // The id goes; what stood around it stays, blanks included.
    std::string id;
    // After "PATHWAY" is removed, "map" might no longer be there, and first_map_id needs it; such
    // a cell keeps an empty id.
    if (cell.find("map") != std::string::npos) {
      id = first_map_id(cell);
      remove_all(cell, id);
    }
    // A blank cell is dropped together with its id, which keeps the two lists aligned; from
    // "PATHWAY     map00010  Glycolysis" only the blanks and "Glycolysis" remain.
    if (!is_blank(cell)) cells.emplace_back(std::move(cell), std::move(id));
  }
  return cells;
}

}  // namespace

std::vector<std::string> pathway_cells(std::string_view entry) {
  std::vector<std::string> cells;
  for (auto& [cell, id] : pathway_lines(entry)) cells.push_back(std::move(cell));
  return cells;
}

std::vector<std::string> pathway_map_ids(std::string_view entry) {
  std::vector<std::string> ids;
  for (auto& [cell, id] : pathway_lines(entry)) ids.push_back(std::move(id));
  return ids;
}

}  // namespace metaweave::KEGG
