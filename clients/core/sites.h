#pragma once
// The base addresses of the seven web sites and the project's home page. Every URL of the
// program is one of these texts followed by a path: a base address may carry a path prefix
// (a mirror, a proxy, the sample sites), which is kept as it is.

#include <string>
#include <vector>

namespace metaweave {

/// Requests a second to each site, at most; 0 means no limit.
struct SiteRates {
  double hmdb = 2;
  double lmdb = 2;
  double ymdb = 2;
  double t3db = 2;
  double smpdb = 2;
  double kegg = 3;  // what the KEGG REST service asks of its users
  double respect = 2;
  /// Every rate 0: the sample sites, which answer only us.
  static SiteRates unlimited() { return {0, 0, 0, 0, 0, 0, 0}; }
};

struct Sites {
  std::string hmdb = "https://hmdb.ca";
  std::string lmdb = "https://lmdb.ca";
  std::string ymdb = "https://www.ymdb.ca";
  std::string t3db = "http://www.t3db.ca";
  std::string smpdb = "https://smpdb.ca";
  std::string kegg_rest = "https://rest.kegg.jp";
  std::string respect = "http://spectra.psc.riken.jp";
  /// The project's home page, opened by Help > "About..." where set; empty: the About box.
  std::string about_page = "";
  SiteRates rates;
};

/// One of the seven sites, as every part of the program names it: its short name (--rate,
/// doctor), its full name and home page (the About box), the settings that point it elsewhere
/// or pace it, and its fields in Sites.
struct SiteRow {
  const char* key;            // "hmdb"
  const char* title;          // "HMDB, the Human Metabolome Database"
  const char* home_page;      // "https://hmdb.ca"
  const char* site_variable;  // "METAWEAVE_HMDB_SITE"
  const char* rate_variable;  // "METAWEAVE_HMDB_RATE"
  std::string Sites::*base;
  double SiteRates::*rate;
};

/// The seven sites, in the order the program lists them.
const std::vector<SiteRow>& site_table();

/// Their short names, "hmdb, lmdb, ymdb, t3db, smpdb, kegg, respect" (or with another
/// separator).
std::string site_keys(const std::string& separator = ", ");

/// The public sites, overridden by METAWEAVE_HMDB_SITE, METAWEAVE_LMDB_SITE,
/// METAWEAVE_YMDB_SITE, METAWEAVE_T3DB_SITE, METAWEAVE_SMPDB_SITE, METAWEAVE_KEGG_REST,
/// METAWEAVE_RESPECT_SITE and METAWEAVE_ABOUT_PAGE where those are set and not empty; the rates
/// by METAWEAVE_HMDB_RATE, METAWEAVE_LMDB_RATE, METAWEAVE_YMDB_RATE, METAWEAVE_T3DB_RATE,
/// METAWEAVE_SMPDB_RATE, METAWEAVE_KEGG_RATE and METAWEAVE_RESPECT_RATE (requests a second, 0
/// for no limit; a value that is not a number of 0 or more is ignored).
Sites sites_from_environment();

/// The sites of the calling thread: those a ScopedSites installed on it (a run's, for the
/// length of the run), else the environment's as it is now. Nothing process-wide is kept, so
/// calls with different sites run side by side, and a call started after the environment
/// changed reads the new value.
Sites current_sites();

/// Installs `sites` for the calling thread for the life of this object (a trailing "/" of a
/// base address dropped); the previous ones come back after.
class ScopedSites {
 public:
  explicit ScopedSites(Sites sites);
  ~ScopedSites();
  ScopedSites(const ScopedSites&) = delete;
  ScopedSites& operator=(const ScopedSites&) = delete;

 private:
  Sites sites_;
  const Sites* previous_;
};

std::string hmdb_site();
std::string lmdb_site();
std::string ymdb_site();
std::string t3db_site();
std::string smpdb_site();
std::string kegg_rest();
std::string respect_site();
std::string about_page();

/// Sets the rate of one site by its name ("hmdb", "lmdb", "ymdb", "t3db", "smpdb", "kegg",
/// "respect"); false when the name is none of these.
bool set_site_rate(SiteRates& rates, const std::string& site, double rate);

}  // namespace metaweave
