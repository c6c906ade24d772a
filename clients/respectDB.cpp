/*
 * Reads ReSpect record pages and keyword-search answers. read_spectrum fetches a record page and
 * takes its second table as the tag table. Every row but the last becomes a field of the record
 * through record_from_tag_table. The last row's Data text is parsed as the peak list, and the KEGG
 * link ids are gathered. AccData and linked_kegg_compounds read the accessions one at a time as
 * items are asked for, with an empty record as the fallback. Keyword sends one query and takes the
 * linked accessions out of the answer with a regex.
 */
#include "clients/respectDB.h"

#include <algorithm>

#include <map>
#include <regex>

#include "clients/core/error.h"
#include "clients/core/html_tables.h"
#include "clients/core/page_source.h"
#include "clients/core/query.h"
#include "clients/core/sites.h"
#include "clients/core/text.h"

namespace metaweave::respectDB {

namespace {

constexpr std::string_view kPeakMarker = "rel.int.";
// Replaced by a plain blank only in the three header pieces of a peak list, not in the peak
// values.
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
constexpr std::size_t kPeakValues = 3;  // m/z, intensity, relative intensity

// The record gets exactly one row, labelled with the accession and holding no cells; peaks and
// kegg_compounds stay empty.
Spectrum empty_spectrum(const std::string& accession) {
  Spectrum s;
  s.record.add_row(accession, {});
  return s;
}

// The search resumes after the inserted text, so a `to` that contains `from` is not replaced
// again: "a" to "aa" in "a" gives "aa" and stops.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

struct TagColumns {
  std::size_t tag, sub_tag, data;
};

// Looks up Tag, Sub Tag and Data in that order and throws for the first one that is missing.
TagColumns tag_columns(const ResultTable& tags, const std::string& accession) {
  TagColumns c{};
  for (auto [name, at] : {std::pair{"Tag", &c.tag}, {"Sub Tag", &c.sub_tag}, {"Data", &c.data}}) {
    auto found = tags.find_column(std::string(name));
    if (!found)
      throw LayoutError("the record page of " + accession +
                        " has a tag table without the column \"" + name + "\"");
    *at = *found;
  }
  return c;
}

}  // namespace

std::string record_url(const std::string& accession) {
  return respect_site() + "/menta.cgi/respect/datail/datail?" +
         encode_query({{std::string("accession"), accession}});
}

// "PM013507": the letters stop at 2 and the digits run to 8, which equals the size, so it is true.
// "PM" has no digits, "123" has no letters, and "PM12x" stops short of its end, so all three are
// false.
bool is_respect_accession(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] >= 'A' && text[i] <= 'Z') ++i;
  const std::size_t letters = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  return letters > 0 && i > letters && i == text.size();
}

void require_respect_accession(const std::string& accession, const char* operation) {
  if (!is_respect_accession(accession))
    throw ArgumentError(std::string(operation) + ": \"" + accession +
                        "\" is not a ReSpect accession (capital letters followed by digits)");
}

ResultTable parse_peak_list(const std::string& text, const std::string& accession) {
  ResultTable peaks;
  const auto marker = text.find(kPeakMarker);
  // Without the marker the table has neither columns nor rows.
  if (marker == std::string::npos) return peaks;
  // The marker ends the line "m/z int. rel.int."; one separator follows it.
  const std::size_t from = marker + kPeakMarker.size() + 1;
  // A marker at the very end leaves `from` past the text, so the rest is empty and no peaks
  // follow.
  const std::string rest = from < text.size() ? trim_white_space(text.substr(from)) : "";

  std::vector<std::string> pieces;
  // Splits only at the space character; runs of spaces give no empty pieces.
  for (std::size_t at = 0; at < rest.size();) {
    const auto blank = rest.find(' ', at);
    const std::size_t end = blank == std::string::npos ? rest.size() : blank;
    if (end > at) pieces.push_back(rest.substr(at, end - at));
    at = end + 1;
  }
  if (pieces.empty()) return peaks;
  // For example, seven pieces leave 7 % 3 = 1 and throw "a group of 1 of its 3 values".
  if (const std::size_t left = pieces.size() % kPeakValues)
    throw LayoutError("the peak list of " + accession + " ends in a group of " +
                      std::to_string(left) + " of its " + std::to_string(kPeakValues) + " values");

  // The first three pieces name the columns; every later group of three is one peak row, so nine
  // pieces give the header and two rows.
  for (std::size_t i = 0; i < kPeakValues; ++i)
    peaks.columns.emplace_back(replace_all(pieces[i], kNoBreakSpace, " "));
  for (std::size_t at = kPeakValues; at < pieces.size(); at += kPeakValues)
    peaks.add_row(accession, {pieces[at], pieces[at + 1], pieces[at + 2]});
  return peaks;
}

ResultTable record_from_tag_table(const ResultTable& tags, const std::string& accession) {
  const TagColumns c = tag_columns(tags, accession);
  std::optional<std::string> label;
  std::vector<std::string> names;
  std::vector<Cell> cells;
  // The last row holds the peak list, which is no field of the record.
  for (std::size_t r = 0; r + 1 < tags.row_count(); ++r) {
    const auto& row = tags.rows[r];
    const std::string tag = cell_text(row[c.tag]);
    // Only the first ACCESSION row gives the label; every ACCESSION row is left out of the
    // columns.
    if (tag == "ACCESSION") {
      if (!label) label = cell_text(row[c.data]);
      continue;
    }
    names.push_back(is_missing(row[c.sub_tag]) ? tag : tag + "_" + cell_text(row[c.sub_tag]));
    cells.push_back(row[c.data]);
  }
  // An ACCESSION row whose data is empty fails as if it were absent.
  if (!label || label->empty())
    throw LayoutError("the record page of " + accession + " has no ACCESSION row");

  std::map<std::string, int> occurrences;
  for (const std::string& name : names) ++occurrences[name];
  // A single counter serves all repeated names: [A, B, A, B, C] gives A_1, B_2, A_3, B_4, C.
  int counter = 0;
  ResultTable record;
  for (const std::string& name : names)
    record.columns.emplace_back(occurrences[name] > 1 ? name + "_" + std::to_string(++counter)
                                                      : name);
  record.add_row(*label, std::move(cells));
  return record;
}

Spectrum read_spectrum(const std::string& accession) {
  std::vector<ResultTable> tables = read_page_tables(record_url(accession));
  // The site's answer for a record it does not hold: its frame, without the tag table.
  if (tables.size() < 2) return empty_spectrum(accession);
  const ResultTable& tags = tables[1];
  Spectrum s;
  // Fails on a tag table without its columns or its ACCESSION row, so rows are there below.
  s.record = record_from_tag_table(tags, accession);
  // This lookup cannot fail here, because record_from_tag_table has just found the same columns.
  const TagColumns c = tag_columns(tags, accession);
  try {
    s.peaks = parse_peak_list(cell_text(tags.rows.back()[c.data]), accession);
  } catch (const LayoutError& e) {
    // Only the peaks are unusable: the record's other fields and its links stand, and the
    // record is named for its peak list.
    report_unreadable(accession, record_url(accession), e);
    s.peaks = {};
  }
  // The same range as the record, leaving out the peak-list row.
  for (std::size_t r = 0; r + 1 < tags.row_count(); ++r) {
    const auto& row = tags.rows[r];
    if (cell_text(row[c.tag]) != "CH$ LINK" || cell_text(row[c.sub_tag]) != "KEGG") continue;
    // Ids are trimmed, empty ones are skipped, and repeats are kept.
    if (std::string id = trim_white_space(cell_text(row[c.data])); !id.empty())
      s.kegg_compounds.push_back(std::move(id));
  }
  return s;
}

// The vector is taken by value, so the coroutine frame owns it and `accession` stays valid across
// each suspension.
Generator<Spectrum> AccData(std::vector<std::string> accessions) {
  for (const std::string& accession : accessions) {
    // One unreadable record stands as the empty record, so that a long list goes on; the run
    // names it.
    co_yield read_or_absorb(
        accession, record_url(accession), [&] { return read_spectrum(accession); },
        [&] { return empty_spectrum(accession); });
  }
}

Generator<KeggLinks> linked_kegg_compounds(std::vector<std::string> accessions) {
  Generator<Spectrum> spectra = AccData(std::move(accessions));
  while (std::optional<Spectrum> s = spectra.next()) {
    // Both read_spectrum and the empty fallback build a record of one row, so front() has a label
    // to read.
    KeggLinks links{row_label_text(s->record.row_labels.front()), std::move(s->kegg_compounds)};
    co_yield std::move(links);
  }
}

KeywordResult Keyword(const std::string& name, const std::string& formula,
                      const std::string& exactmass, const std::string& tolerance) {
  const std::string url = respect_site() + "/menta.cgi/respect/search/keyword?" +
                          encode_query({{std::string("name"), name},
                                        {std::string("formula"), formula},
                                        {std::string("exactmass"), exactmass},
                                        {std::string("tolerance"), tolerance},
                                        {std::string("hideGraph"), std::string("hideGraph")}});
  const std::string page = fetch_page_text(url);
  // The site's own link form; its dots match any character, as the site's pattern has it.
  static const std::regex link("menta.cgi/respect/datail/datail\\?accession=([A-Z]+[0-9]+)");
  std::vector<std::string> linked;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator();
       ++it)
    linked.push_back((*it)[1].str());
  KeywordResult result;
  // A record the answer links twice is one record, at its first place.
  result.accessions = first_of_each(linked);
  // no_match comes only from an empty link list; the page text is never searched for kNoMatchText.
  if (result.accessions.empty()) {
    result.no_match = true;
    result.message = kNoMatchText;
  }
  return result;
}

}  // namespace metaweave::respectDB
