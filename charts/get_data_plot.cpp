#include "charts/get_data_plot.h"

#include <optional>
#include <string_view>

#include "clients/core/error.h"
#include "clients/core/html_tables.h"
#include "clients/core/page_source.h"
#include "clients/metabolome/metabolome_site.h"

namespace metaweave::get_data_plot {

// ---------------------------------------------------------------------------------------------
// Field fetchers: one engine; the four fetchers differ in their site and in whether an entry
// page without the field is worth a notice. Every fetcher absorbs a page that cannot be read:
// one page must not cost the charts of the whole list.

namespace {

struct FieldFetcher {
  const char* operation;  // the name a failure carries
  const MetabolomeSite& site;
  /// HMDB's entry pages all carry their charts' fields: one without is laid out otherwise,
  /// and named. The other sites' entries often leave a field out: that is an answer.
  bool names_missing_field;
};

const FieldFetcher kHmdbFetcher{"Geninfo_HMDB", kHmdbSite, true};
const FieldFetcher kLmdbFetcher{"Geninfo_LMDB", kLmdbSite, false};
const FieldFetcher kYmdbFetcher{"Geninfo_YMDB", kYmdbSite, false};
const FieldFetcher kT3dbFetcher{"Geninfo_T3DB", kT3dbSite, false};

// A cell as the field table holds it: text, or missing where the page's cell is empty.
metaweave::Cell as_text(const metaweave::Cell& cell) {
  if (is_missing(cell)) return cell;
  return cell_text(cell);
}

// The rows labelled `what_to_get` of the page's first table; nullopt when it has none.
std::optional<ResultTable> field_table(const std::string& accession, const std::string& url,
                                       const std::string& what_to_get) {
  std::vector<ResultTable> tables = read_page_tables(url);
  if (tables.empty() || tables.front().column_count() < 2)
    throw LayoutError("the entry page of " + accession + " has no label/value table");
  const ResultTable& first = tables.front();
  ResultTable field;
  field.columns = {"col1", "col2"};
  for (std::size_t r = 0; r < first.row_count(); ++r) {
    const metaweave::Cell& label = first.rows[r][0];
    // A missing label cell is no text, so it equals no label asked for (not even "").
    if (is_missing(label) || cell_text(label) != what_to_get) continue;
    const RowLabel row_label =
        field.row_count() == 0 ? RowLabel{accession} : RowLabel{static_cast<long long>(r)};
    field.add_row(row_label, {as_text(label), as_text(first.rows[r][1])});
  }
  if (field.row_count() == 0) return std::nullopt;
  return field;
}

ResultTable not_found_field(const std::string& accession) {
  return filled_record({"col1", "col2"}, "NaN", accession);
}

Generator<ResultTable> field_tables(const FieldFetcher& fetcher,
                                    std::vector<std::string> accessions, std::string what_to_get) {
  for (const std::string& accession : accessions) {
    require_accession(accession, fetcher.operation);
    const std::string url = fetcher.site.entry_url(accession);
    // An entry without the field gives the not-found record: the accession has no data for the
    // chart, and the others are drawn.
    co_yield read_or_absorb(
        accession, url,
        [&] {
          std::optional<ResultTable> field = field_table(accession, url, what_to_get);
          if (field) return std::move(*field);
          if (fetcher.names_missing_field)
            throw LayoutError("the entry page of " + accession + " has no row \"" + what_to_get +
                              "\"; the accession is left out of its chart");
          return not_found_field(accession);
        },
        [&] { return not_found_field(accession); });
  }
}

}  // namespace

Generator<ResultTable> Geninfo_HMDB(std::vector<std::string> accessions, std::string what_to_get) {
  return field_tables(kHmdbFetcher, std::move(accessions), std::move(what_to_get));
}

Generator<ResultTable> Geninfo_LMDB(std::vector<std::string> accessions, std::string what_to_get) {
  return field_tables(kLmdbFetcher, std::move(accessions), std::move(what_to_get));
}

Generator<ResultTable> Geninfo_YMDB(std::vector<std::string> accessions, std::string what_to_get) {
  return field_tables(kYmdbFetcher, std::move(accessions), std::move(what_to_get));
}

Generator<ResultTable> Geninfo_T3DB(std::vector<std::string> accessions, std::string what_to_get) {
  return field_tables(kT3dbFetcher, std::move(accessions), std::move(what_to_get));
}

std::vector<std::string> field_values(const ResultTable& field_tables) {
  std::vector<std::string> texts;
  const auto col2 = field_tables.find_column("col2");
  if (!col2) return texts;
  texts.reserve(field_tables.row_count());
  for (const auto& row : field_tables.rows) texts.push_back(cell_text(row[*col2]));
  return texts;
}

// ---------------------------------------------------------------------------------------------
// Category counters: one counting rule over a table of vocabularies.

namespace {

enum class Searched { WholeText, SourceSection, LocationSection };

struct Vocabulary {
  Searched part;
  std::vector<std::string_view> categories;
};

// The Disposition field reads "Route of exposure: … Source: … Biological location: …"; the
// section markers cut it into the parts that the charts name.
constexpr std::string_view kSourceMarker = "Source";
constexpr std::string_view kLocationMarker = "Biological location";

std::string_view searched_part(std::string_view text, Searched part) {
  switch (part) {
    case Searched::WholeText:
      return text;
    case Searched::SourceSection: {
      const auto from = text.find(kSourceMarker);
      if (from == std::string_view::npos) return {};
      const auto to = text.find(kLocationMarker);
      if (to == std::string_view::npos) return text.substr(from);
      if (to < from) return {};
      return text.substr(from, to - from);
    }
    case Searched::LocationSection: {
      const auto from = text.find(kLocationMarker);
      if (from == std::string_view::npos) return {};
      return text.substr(from);
    }
  }
  return {};
}

CategoryCounts count(const Vocabulary& vocabulary, const std::vector<std::string>& texts) {
  CategoryCounts counts;
  counts.reserve(vocabulary.categories.size());
  for (std::string_view name : vocabulary.categories) counts.emplace_back(std::string(name), 0);
  for (const std::string& text : texts) {
    const std::string_view part = searched_part(text, vocabulary.part);
    if (part.empty()) continue;
    for (auto& [name, n] : counts)
      if (part.find(name) != std::string_view::npos) ++n;
  }
  return counts;
}

const Vocabulary kRoute{Searched::WholeText, {"Enteral", "Parenteral"}};
const Vocabulary kSource{
    Searched::SourceSection,
    {"Endogenous", "Synthetic", "Environmental", "Animal", "Plant", "Microbe"}};
const Vocabulary kOrganC{Searched::LocationSection,
                         {"Gonad", "Mouth", "Lung", "Pancreas", "Prostate", "Intestine", "Testicle",
                          "Spleen", "Bladder", "Brain", "Liver", "Kidney"}};
const Vocabulary kSubC{Searched::LocationSection,
                       {"Myelin sheath", "Cytoplasm", "Mitochondria", "Nucleus", "Lysosome", "ER",
                        "Peroxisome", "Golgi"}};
const Vocabulary kCell{Searched::LocationSection, {"Nerve cell", "Beta cell", "Fibroblast"}};
const Vocabulary kBioF{
    Searched::LocationSection,
    {"Sweat", "Breast milk", "Urine", "Saliva", "Feces", "Blood", "Cerebrospinal fluid"}};
const Vocabulary kBioSloc{Searched::WholeText,
                          {"Blood", "Breast Milk", "Cerebrospinal Fluid", "Feces", "Saliva",
                           "Sweat", "Urine", "Amniotic Fluid"}};
const Vocabulary kCellloc{Searched::WholeText,
                          {"Myelin sheath", "Cytoplasm", "Mitochondria", "Nucleus", "Lysosome",
                           "ER", "Peroxisome", "Golgi apparatus", "Extracellular", "Membrane"}};
const Vocabulary kCelllocYmdb{Searched::WholeText,
                              {"Myelin sheath", "Cytoplasm", "Mitochondria", "Vacuole", "Lysosome",
                               "ER", "Peroxisome", "Golgi apparatus", "Extracellular", "Nucleus"}};
const Vocabulary kBioTisslocLmdb{
    Searched::WholeText,
    {"CSF", "Colostrum", "Feces", "Follicular Fluid", "Kidney perfusate", "Lung", "Meat", "Milk",
     "Plasma", "Ruminal Fluid", "Serum", "Synovial Fluid", "Urine", "Vitreous Humour"}};
const Vocabulary kTissloc{
    Searched::WholeText,
    {"Beta Cell",     "Brain Plaques",  "Eye Lens",        "Fetus",         "Gonads",
     "Gut reticulum", "Intestine",      "Liver",           "Lung",          "Mouth",
     "Prostate",      "Adipose Tissue", "Adrenal Cortex",  "Adrenal Gland", "Adrenal Medulla",
     "Bladder",       "Brain",          "Epidermis",       "Fibroblasts",   "Kidney",
     "Muscle",        "Myelin",         "Nerve Cells",     "Neuron",        "Pancreas",
     "Placenta",      "Platelet",       "Skeletal Muscle", "Spleen",        "Striatum",
     "Testes"}};

}  // namespace

CategoryCounts Route(const std::vector<std::string>& texts) {
  return count(kRoute, texts);
}
CategoryCounts Source(const std::vector<std::string>& texts) {
  return count(kSource, texts);
}
CategoryCounts organC(const std::vector<std::string>& texts) {
  return count(kOrganC, texts);
}
CategoryCounts subC(const std::vector<std::string>& texts) {
  return count(kSubC, texts);
}
CategoryCounts Cell(const std::vector<std::string>& texts) {
  return count(kCell, texts);
}
CategoryCounts BioF(const std::vector<std::string>& texts) {
  return count(kBioF, texts);
}
CategoryCounts BioSloc(const std::vector<std::string>& texts) {
  return count(kBioSloc, texts);
}
CategoryCounts Cellloc(const std::vector<std::string>& texts) {
  return count(kCellloc, texts);
}
CategoryCounts Tissloc(const std::vector<std::string>& texts) {
  return count(kTissloc, texts);
}
CategoryCounts BioTissloc_LMDB(const std::vector<std::string>& texts) {
  return count(kBioTisslocLmdb, texts);
}
CategoryCounts Cellloc_YMDB(const std::vector<std::string>& texts) {
  return count(kCelllocYmdb, texts);
}
CategoryCounts Cellloc_T3DB(const std::vector<std::string>& texts) {
  return count(kCellloc, texts);
}
CategoryCounts Tissloc_T3DB(const std::vector<std::string>& texts) {
  return count(kTissloc, texts);
}

}  // namespace metaweave::get_data_plot
