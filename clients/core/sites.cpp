#include "clients/core/sites.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace metaweave {

namespace {

std::mutex sites_mutex;
std::optional<Sites> sites_in_force;

void drop_trailing_slashes(std::string& s) {
  while (!s.empty() && s.back() == '/') s.pop_back();
}

Sites normalised(Sites s) {
  for (std::string* field :
       {&s.hmdb, &s.lmdb, &s.ymdb, &s.t3db, &s.smpdb, &s.kegg_rest, &s.respect})
    drop_trailing_slashes(*field);
  return s;
}

void override_from(const char* variable, std::string& field) {
  const char* value = std::getenv(variable);
  if (value && *value) field = value;
}

void rate_from(const char* variable, double& field) {
  const char* value = std::getenv(variable);
  if (!value || !*value) return;
  char* end = nullptr;
  const double rate = std::strtod(value, &end);
  if (end != value && *end == '\0' && rate >= 0 && rate < 1e9) field = rate;
}

}  // namespace

bool set_site_rate(SiteRates& rates, const std::string& site, double rate) {
  double* field = site == "hmdb"      ? &rates.hmdb
                  : site == "lmdb"    ? &rates.lmdb
                  : site == "ymdb"    ? &rates.ymdb
                  : site == "t3db"    ? &rates.t3db
                  : site == "smpdb"   ? &rates.smpdb
                  : site == "kegg"    ? &rates.kegg
                  : site == "respect" ? &rates.respect
                                      : nullptr;
  if (!field) return false;
  *field = rate;
  return true;
}

Sites sites_from_environment() {
  Sites s;
  override_from("METAWEAVE_HMDB_SITE", s.hmdb);
  override_from("METAWEAVE_LMDB_SITE", s.lmdb);
  override_from("METAWEAVE_YMDB_SITE", s.ymdb);
  override_from("METAWEAVE_T3DB_SITE", s.t3db);
  override_from("METAWEAVE_SMPDB_SITE", s.smpdb);
  override_from("METAWEAVE_KEGG_REST", s.kegg_rest);
  override_from("METAWEAVE_RESPECT_SITE", s.respect);
  override_from("METAWEAVE_ABOUT_PAGE", s.about_page);
  rate_from("METAWEAVE_HMDB_RATE", s.rates.hmdb);
  rate_from("METAWEAVE_LMDB_RATE", s.rates.lmdb);
  rate_from("METAWEAVE_YMDB_RATE", s.rates.ymdb);
  rate_from("METAWEAVE_T3DB_RATE", s.rates.t3db);
  rate_from("METAWEAVE_SMPDB_RATE", s.rates.smpdb);
  rate_from("METAWEAVE_KEGG_RATE", s.rates.kegg);
  rate_from("METAWEAVE_RESPECT_RATE", s.rates.respect);
  return normalised(std::move(s));
}

Sites current_sites() {
  std::lock_guard lock(sites_mutex);
  if (!sites_in_force) sites_in_force = sites_from_environment();
  return *sites_in_force;
}

void set_sites(Sites sites) {
  std::lock_guard lock(sites_mutex);
  sites_in_force = normalised(std::move(sites));
}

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
