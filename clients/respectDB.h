#pragma once
// The ReSpect client: spectrum records and their peak lists, read from the record pages, and
// the keyword search. The peak chart of an accession (draw_peak) is drawn in
// charts/peak_chart.h, on the peak tables read here.

#include <string>
#include <string_view>
#include <vector>

#include "clients/core/generator.h"
#include "clients/core/result_table.h"

namespace metaweave::respectDB {

/// What the site's keyword search answers when it finds no record.
inline constexpr const char* kNoMatchText =
    "Your search did not match any documents in ReSpect database";

/// One accession's record page, read.
struct Spectrum {
  /// One row labelled with the record's accession (its "ACCESSION" field), one column per other
  /// field of the tag table; a row without columns, labelled with the accession asked for, for
  /// a page that holds no record.
  ResultTable record;
  /// The peak list: the columns its own header names ("m/z", "Intensity", "Relative
  /// intensity"), one row of texts per peak, every row labelled with the accession asked for.
  /// Neither columns nor rows when the page holds no record or no peak list.
  ResultTable peaks;
  /// The KEGG compound ids the record links to (its "CH$ LINK" fields of sub tag "KEGG"), in
  /// page order: none, one, or more.
  std::vector<std::string> kegg_compounds;
};

/// The record page of `accession`: respect_site() + "/menta.cgi/respect/datail/datail?" and the
/// encoded pair "accession" = accession.
std::string record_url(const std::string& accession);

/// True for a ReSpect accession: ASCII capital letters followed by ASCII digits (PM013507).
bool is_respect_accession(std::string_view text);
/// Fails with ArgumentError naming `accession` (and `operation`) when it is not one.
void require_respect_accession(const std::string& accession, const char* operation);

/// Reads the record page of one accession. A page with fewer than two tables gives the empty
/// record. Fails with FetchError when the page cannot be read or holds no table, and with
/// LayoutError when its tag table lacks the column "Tag", "Sub Tag" or "Data" or the
/// "ACCESSION" row, or when its peak list ends in a peak of fewer values than its header names.
Spectrum read_spectrum(const std::string& accession);

/// The spectrum of each accession, in list order, each page read when its item is asked for.
/// An accession whose page read_spectrum cannot read gives the empty record, which carries the
/// accession, and is told to the calling thread's page source (read_or_absorb); the list goes
/// on.
Generator<Spectrum> AccData(std::vector<std::string> accessions);

/// The KEGG compound ids that one record links to.
struct KeggLinks {
  std::string accession;  // the record's row label
  std::vector<std::string> compounds;
};

/// The KEGG links of each accession's record, as AccData reads them.
Generator<KeggLinks> linked_kegg_compounds(std::vector<std::string> accessions);

/// The answer of a keyword search.
struct KeywordResult {
  /// The accessions the answer links to, in page order, repeats included.
  std::vector<std::string> accessions;
  /// The answer links to no record; `accessions` is then empty.
  bool no_match = false;
  /// kNoMatchText when no_match, else empty.
  std::string message;
};

/// The site's keyword search, one request with the four texts as given (each may be empty) and
/// "hideGraph" = "hideGraph". Fails with FetchError when the answer cannot be read.
KeywordResult Keyword(const std::string& name, const std::string& formula,
                      const std::string& exactmass, const std::string& tolerance);

/// The peak list of a record's "Data" text: the text after the first "rel.int." and the
/// character that follows it, split at blanks into groups of three, the first group the header
/// (no-break spaces in it read as blanks). A text without "rel.int." holds no peaks: a table
/// without columns or rows. Fails with LayoutError when the last group is short.
ResultTable parse_peak_list(const std::string& text, const std::string& accession);

/// The record of a tag table (columns "Tag", "Sub Tag", "Data") without its last row: each
/// field one column named tag, or tag "_" sub tag where the sub tag holds text; names that occur
/// more than once numbered "_1", "_2", … with one counter for the whole record, left to right.
/// The "ACCESSION" row gives the row label. Fails with LayoutError without the three columns or
/// the "ACCESSION" row.
ResultTable record_from_tag_table(const ResultTable& tags, const std::string& accession);

}  // namespace metaweave::respectDB
