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

}  // namespace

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
