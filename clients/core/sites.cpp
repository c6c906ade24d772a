/*
 * Works out the site base addresses and request rates from built-in defaults, environment
 * variables, or a set installed on the current thread. site_table pairs each of the seven sites
 * with pointers to its fields in Sites and SiteRates, so reading the environment, setting a rate
 * by name and trimming base addresses all loop over that one table instead of naming fields.
 * current_sites prefers the Sites a ScopedSites installed on this thread and otherwise rereads the
 * environment on every call. ScopedSites objects nest: each one restores the pointer it found when
 * it was made.
 */
#include "clients/core/sites.h"

#include <cstdlib>

namespace metaweave {

namespace {

// The sites installed on this thread, if any.
thread_local const Sites* sites_in_scope = nullptr;

void drop_trailing_slashes(std::string& s) {
  while (!s.empty() && s.back() == '/') s.pop_back();
}

Sites normalised(Sites s) {
  // Only the seven base addresses are trimmed; about_page is left as given.
  for (const SiteRow& site : site_table()) drop_trailing_slashes(s.*site.base);
  return s;
}

void override_from(const char* variable, std::string& field) {
  const char* value = std::getenv(variable);
  // An unset or empty variable leaves the field's current value in place.
  if (value && *value) field = value;
}

void rate_from(const char* variable, double& field) {
  const char* value = std::getenv(variable);
  if (!value || !*value) return;
  char* end = nullptr;
  const double rate = std::strtod(value, &end);
  // The rate is taken only when strtod consumed the whole text and the value lies in [0, 1e9):
  // "2.5" is taken, while "2x", "-1", "inf" and "nan" are ignored (NaN fails both comparisons).
  if (end != value && *end == '\0' && rate >= 0 && rate < 1e9) field = rate;
}

}  // namespace

const std::vector<SiteRow>& site_table() {
  // Built once, on the first call; the order here is the order that site_keys and every other loop
  // over the table use.
  static const std::vector<SiteRow> table = {
      {"hmdb", "HMDB, the Human Metabolome Database", "https://hmdb.ca", "METAWEAVE_HMDB_SITE",
       "METAWEAVE_HMDB_RATE", &Sites::hmdb, &SiteRates::hmdb},
      {"lmdb", "LMDB, the Livestock Metabolome Database", "https://lmdb.ca", "METAWEAVE_LMDB_SITE",
       "METAWEAVE_LMDB_RATE", &Sites::lmdb, &SiteRates::lmdb},
      {"ymdb", "YMDB, the Yeast Metabolome Database", "https://www.ymdb.ca", "METAWEAVE_YMDB_SITE",
       "METAWEAVE_YMDB_RATE", &Sites::ymdb, &SiteRates::ymdb},
      {"t3db", "T3DB, the Toxin and Toxin Target Database", "http://www.t3db.ca",
       "METAWEAVE_T3DB_SITE", "METAWEAVE_T3DB_RATE", &Sites::t3db, &SiteRates::t3db},
      {"smpdb", "SMPDB, the Small Molecule Pathway Database", "https://smpdb.ca",
       "METAWEAVE_SMPDB_SITE", "METAWEAVE_SMPDB_RATE", &Sites::smpdb, &SiteRates::smpdb},
      {"kegg", "KEGG, through its REST service", "https://www.kegg.jp", "METAWEAVE_KEGG_REST",
       "METAWEAVE_KEGG_RATE", &Sites::kegg_rest, &SiteRates::kegg},
      {"respect", "ReSpect, MSn spectra for phytochemicals", "http://spectra.psc.riken.jp",
       "METAWEAVE_RESPECT_SITE", "METAWEAVE_RESPECT_RATE", &Sites::respect, &SiteRates::respect},
  };
  return table;
}

std::string site_keys(const std::string& separator) {
  std::string keys;
  // The separator goes only between keys, so with ", " the result never starts with a comma.
  for (const SiteRow& site : site_table()) keys += (keys.empty() ? "" : separator) + site.key;
  return keys;
}

bool set_site_rate(SiteRates& rates, const std::string& site, double rate) {
  for (const SiteRow& row : site_table()) {
    // Exact, case-sensitive match on the key; when no key matches, `rates` is left untouched. The
    // value itself is not checked here.
    if (site != row.key) continue;
    rates.*row.rate = rate;
    return true;
  }
  return false;
}

Sites sites_from_environment() {
  Sites s;
  for (const SiteRow& site : site_table()) {
    override_from(site.site_variable, s.*site.base);
    rate_from(site.rate_variable, s.rates.*site.rate);
  }
  override_from("METAWEAVE_ABOUT_PAGE", s.about_page);
  // Trimming comes after the overrides, so addresses taken from the environment lose their
  // trailing slashes too.
  return normalised(std::move(s));
}

Sites current_sites() {
  // Returns a copy, so the caller's value stays valid after the installing ScopedSites is gone.
  return sites_in_scope ? *sites_in_scope : sites_from_environment();
}

ScopedSites::ScopedSites(Sites sites)
    : sites_(normalised(std::move(sites))), previous_(sites_in_scope) {
  sites_in_scope = &sites_;
}

ScopedSites::~ScopedSites() {
  // Restores the pointer of the calling thread only, since sites_in_scope is thread_local.
  sites_in_scope = previous_;
}

// Each accessor builds a whole Sites to return one field; outside a scope, that means reading
// every variable again.
std::string hmdb_site() {
  return current_sites().hmdb;
}
std::string lmdb_site() {
  return current_sites().lmdb;
}
std::string ymdb_site() {
  return current_sites().ymdb;
}
std::string t3db_site() {
  return current_sites().t3db;
}
std::string smpdb_site() {
  return current_sites().smpdb;
}
std::string kegg_rest() {
  return current_sites().kegg_rest;
}
std::string respect_site() {
  return current_sites().respect;
}
std::string about_page() {
  return current_sites().about_page;
}

}  // namespace metaweave
