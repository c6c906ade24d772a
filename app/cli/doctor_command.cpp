// metaweave-cli doctor [SITE…]: reads one known page of each kind the program reads from each
// site (a handful of requests, paced as every run's) and checks what the program relies on
// there: the tables at their places, the labels, the markers. A site that changed its pages
// otherwise shows only as rows of "NaN"; this says where the layout drifted.

#include <functional>

#include "app/cli/cli_app.h"
#include "app/cli/run_observer.h"
#include "app/cli/utility_pages.h"
#include "app/runs/run_settings.h"
#include "clients/HMDB.h"
#include "clients/KEGG.h"
#include "clients/SMPDB.h"
#include "clients/core/accession_scan.h"
#include "clients/core/error.h"
#include "clients/core/html_tables.h"
#include "clients/core/query.h"
#include "clients/core/sites.h"
#include "clients/metabolome/metabolome_site.h"
#include "clients/metabolome/searches.h"
#include "clients/metabolome/spectrum_searches.h"
#include "clients/respectDB.h"

namespace metaweave::cli {

namespace {

// One check: empty when the page holds what the program reads there, else what drifted.
struct Probe {
  const char* site;
  const char* page;
  std::function<std::string()> check;
};

// An entry page: the label/value table first, its identifier row naming the accession, and
// the section tables at their places with their columns.
std::string check_entry(const MetabolomeSite& site, const std::string& accession,
                        std::size_t properties_at) {
  const std::vector<ResultTable> tables = read_page_tables(site.entry_url(accession));
  const ResultTable& first = tables.front();
  if (first.column_count() < 2) return "the first table is no label/value table";
  bool named = false;
  for (const auto& row : first.rows)
    named |= cell_text(row[0]) == site.id_label && cell_text(row[1]) == accession;
  if (!named)
    return std::string("the first table has no row \"") + site.id_label + "\" naming " + accession;
  if (tables.size() < properties_at) return "fewer tables than the sections the lookups read";
  const ResultTable& properties = tables[properties_at - 1];
  if (!properties.find_column(std::string("Property")) ||
      !properties.find_column(std::string("Value")))
    return "table " + std::to_string(properties_at) +
           " is not the predicted properties (columns Property, Value)";
  return {};
}

std::string check_search(const SiteSearches& searches, const std::string& query) {
  const std::vector<std::string> found = text_search(searches, query, "metabolites");
  return found.empty() ? "the results page for \"" + query + "\" names no accession" : "";
}

std::string check_mass_listing(const SiteSearches& searches) {
  // 1-Methylhistidine and its few isomers: a listing of one page.
  return mass_search_accessions(searches, 169.085, 169.0852, "monoisotopic").empty()
             ? "the mass listing of 169.085 to 169.0852 Da names no accession"
             : "";
}

// The MS answer must hold the columns its rows are sorted by (the search says which it misses).
std::string check_ms(const SiteSearches& searches) {
  const MsQuery glucose{{181.0707, 147.0764}, "positive", {"M+H"}, 0.05, "Da"};
  return ms_search(searches, glucose).row_count() == 0
             ? "the answer for 181.0707 and 147.0764 (M+H) lists no compound"
             : "";
}

// The MS/MS answer: its first table with the columns the search removes and those it splits.
std::string check_msms(const SiteSearches& searches) {
  const MsMsQuery glutamine{146, 0.1,  "Da", "positive", "low", {"147.0764 1.0", "130.0499 0.5"},
                            0.5, "ppm"};
  const ResultTable found = msms_search(searches, glutamine);
  for (const char* column : {"Name/CAS Number", "Weight/Formula"})
    if (!found.find_column(std::string(column)))
      return std::string("the answer has no column \"") + column + "\"";
  return found.row_count() == 0 ? "the answer for a parent ion of 146 Da lists no spectrum" : "";
}

// A disease browser page: each table under its panel heading (a page without headings fails
// with the LayoutError that says so).
std::string check_browse() {
  for (BrowseItem& item : HMDB::BroDis({}, {}, {}, {"diabetes"}))
    if (std::holds_alternative<ResultTable>(item)) return {};
  return "the disease browser lists no disease for \"diabetes\"";
}

std::vector<Probe> probes() {
  return {
      {"hmdb", "entry page HMDB0000122", [] { return check_entry(kHmdbSite, "HMDB0000122", 4); }},
      {"hmdb", "text search", [] { return check_search(kHmdbSearches, "glucose"); }},
      {"hmdb", "mass listing", [] { return check_mass_listing(kHmdbSearches); }},
      {"hmdb", "MS search", [] { return check_ms(kHmdbSearches); }},
      {"hmdb", "MS/MS search", [] { return check_msms(kHmdbSearches); }},
      {"hmdb", "disease browser", [] { return check_browse(); }},
      {"lmdb", "entry page LMDB00001", [] { return check_entry(kLmdbSite, "LMDB00001", 4); }},
      {"lmdb", "text search", [] { return check_search(kLmdbSearches, "glucose"); }},
      {"ymdb", "entry page YMDB00001", [] { return check_entry(kYmdbSite, "YMDB00001", 3); }},
      {"ymdb", "text search", [] { return check_search(kYmdbSearches, "glucose"); }},
      {"t3db", "entry page T3D0001", [] { return check_entry(kT3dbSite, "T3D0001", 4); }},
      {"t3db", "text search", [] { return check_search(kT3dbSearches, "glucose"); }},
      {"smpdb", "pathway export SMP0000055",
       [] {
         return SMPDB::get_pathway_name("SMP0000055").empty() ? "the pathway's name is empty" : "";
       }},
      {"kegg", "compound entry C00031",
       [] {
         return KEGG::get_pathway_kegg("C00031", "C00031").row_count() == 0
                    ? "the entry of C00031 lists no pathway"
                    : "";
       }},
      {"respect", "record PM013507",
       [] {
         const respectDB::Spectrum s = respectDB::read_spectrum("PM013507");
         if (s.record.column_count() == 0) return std::string("the page holds no record");
         if (s.peaks.row_count() == 0) return std::string("the record has no peak list");
         return std::string();
       }},
  };
}

// Each probe of `sites` (all when empty), one line each; kFailed when any did not pass.
int run_probes(const std::vector<std::string>& sites, Terminal& terminal) {
  int bad = 0;
  for (const Probe& probe : probes()) {
    if (!sites.empty() && std::find(sites.begin(), sites.end(), probe.site) == sites.end())
      continue;
    std::string verdict;
    try {
      const std::string drift = probe.check();
      verdict = drift.empty() ? "ok" : "drifted: " + drift;
    } catch (const FetchError& e) {
      verdict = std::string(e.cause() == FetchError::Cause::NoTable ? "drifted: " : "unread: ") +
                e.what();
    } catch (const LayoutError& e) {
      verdict = std::string("drifted: ") + e.what();
    }
    if (verdict != "ok") ++bad;
    terminal.out << probe.site << " " << probe.page << ": " << verdict << "\n";
    if (terminal.observer)
      terminal.observer->checked(std::string(probe.site) + " " + probe.page, verdict);
  }
  if (bad)
    terminal.err << "metaweave-cli: " << bad << (bad == 1 ? " check" : " checks")
                 << " did not pass; results from those sites may be empty\n";
  return static_cast<int>(bad ? kFailed : kDone);
}

std::vector<std::string> site_key_list() {
  std::vector<std::string> keys;
  for (const SiteRow& site : site_table()) keys.emplace_back(site.key);
  return keys;
}

}  // namespace

void add_doctor_command(CLI::App& app, Commands& commands) {
  auto sites = std::make_shared<std::vector<std::string>>();
  CLI::App* sub = app.add_subcommand(
      "doctor",
      "Check that the sites still lay out their pages as the program reads them: one known "
      "page of each kind from each site (" +
          site_keys(" ") +
          "; all when none is named). Exits 1 when a page drifted or could not be read.");
  sub->add_option("sites", *sites, "The sites to check")->check(CLI::IsMember(site_key_list()));
  commands[sub] = [sites](Terminal& terminal) {
    // Offline, no request goes out: the checks read the pages kept from earlier runs, through a
    // run's page source, and a page not kept is one that could not be read. Online they ask the
    // sites themselves, whatever is kept: a kept page says nothing of the site today.
    if (settings_in_scope().offline) {
      terminal.err << "metaweave-cli: offline: checking the pages kept from earlier runs, not "
                      "the sites; run doctor with the network to check the sites\n";
      return with_run_pages(terminal, "doctor", [&] { return run_probes(*sites, terminal); });
    }
    return run_probes(*sites, terminal);
  };
}

}  // namespace metaweave::cli
