#pragma once
// The base addresses of the seven web sites and the project's home page. Every URL of the
// program is one of these texts followed by a path: a base address may carry a path prefix
// (a mirror, a proxy, the sample sites), which is kept as it is.

#include <string>

namespace metaweave {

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
};

/// The public sites, overridden by METAWEAVE_HMDB_SITE, METAWEAVE_LMDB_SITE,
/// METAWEAVE_YMDB_SITE, METAWEAVE_T3DB_SITE, METAWEAVE_SMPDB_SITE, METAWEAVE_KEGG_REST,
/// METAWEAVE_RESPECT_SITE and METAWEAVE_ABOUT_PAGE where those are set and not empty.
Sites sites_from_environment();

/// The settings in force (read from the environment at first use).
Sites current_sites();
/// Replaces the settings in force (demo mode, tests). A trailing "/" is dropped.
void set_sites(Sites sites);

std::string hmdb_site();
std::string lmdb_site();
std::string ymdb_site();
std::string t3db_site();
std::string smpdb_site();
std::string kegg_rest();
std::string respect_site();
std::string about_page();

}  // namespace metaweave
