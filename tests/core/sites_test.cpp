#include "clients/core/sites.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace metaweave {
namespace {

TEST(Sites, EnvironmentOverridesTheDefaultsAndKeepsPathPrefixes) {
  ::setenv("METAWEAVE_HMDB_SITE", "https://proxy.example.org/hmdb/", 1);
  ::setenv("METAWEAVE_KEGG_REST", "", 1);
  Sites s = sites_from_environment();
  ::unsetenv("METAWEAVE_HMDB_SITE");
  ::unsetenv("METAWEAVE_KEGG_REST");
  EXPECT_EQ(s.hmdb, "https://proxy.example.org/hmdb");
  EXPECT_EQ(s.kegg_rest, Sites{}.kegg_rest);  // an empty variable is no override
  EXPECT_EQ(s.lmdb, "https://lmdb.ca");
}

TEST(Sites, SettingThemChangesEveryAccessor) {
  const Sites saved = current_sites();
  Sites s;
  s.t3db = "http://127.0.0.1:1/t3db/";
  set_sites(s);
  EXPECT_EQ(t3db_site(), "http://127.0.0.1:1/t3db");
  set_sites(saved);
}

}  // namespace
}  // namespace metaweave
