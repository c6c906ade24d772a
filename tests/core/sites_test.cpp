/*
 * Checks that sites_from_environment takes each METAWEAVE_* variable as an override of its own
 * Sites field, with trailing slashes dropped. It also checks that the accessors and current_sites
 * read the Sites that ScopedSites puts in force. The kSettings table drives every test, linking
 * each variable to a member pointer and an accessor. SitesEnvironment clears those variables
 * before each test and restores them after it, so results do not depend on the calling shell.
 */
#include "clients/core/sites.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace metaweave {
namespace {

// Each setting: its variable, its field, its accessor, a value to set and what it reads as.
// Every value differs from the others, so a variable or accessor wired to the wrong field shows.
struct Setting {
  const char* variable;
  // A pointer to a Sites member, read and written through .* so that one loop covers every field.
  std::string Sites::*field;
  std::string (*accessor)();
  const char* value;
  // This is the value with all trailing slashes removed: "…/ymdb//" reads as "…/ymdb", and a value
  // with no slash is unchanged.
  const char* reads;
};
const Setting kSettings[] = {
    {"METAWEAVE_HMDB_SITE", &Sites::hmdb, hmdb_site, "http://127.0.0.1:1/hmdb/",
     "http://127.0.0.1:1/hmdb"},
    {"METAWEAVE_LMDB_SITE", &Sites::lmdb, lmdb_site, "http://127.0.0.1:2/lmdb/",
     "http://127.0.0.1:2/lmdb"},
    {"METAWEAVE_YMDB_SITE", &Sites::ymdb, ymdb_site, "http://127.0.0.1:3/ymdb//",
     "http://127.0.0.1:3/ymdb"},
    {"METAWEAVE_T3DB_SITE", &Sites::t3db, t3db_site, "http://127.0.0.1:4/t3db",
     "http://127.0.0.1:4/t3db"},
    {"METAWEAVE_SMPDB_SITE", &Sites::smpdb, smpdb_site, "http://127.0.0.1:5/smpdb/",
     "http://127.0.0.1:5/smpdb"},
    {"METAWEAVE_KEGG_REST", &Sites::kegg_rest, kegg_rest, "http://127.0.0.1:6/kegg/",
     "http://127.0.0.1:6/kegg"},
    {"METAWEAVE_RESPECT_SITE", &Sites::respect, respect_site, "http://127.0.0.1:7/respect/",
     "http://127.0.0.1:7/respect"},
    {"METAWEAVE_ABOUT_PAGE", &Sites::about_page, about_page, "http://127.0.0.1:8/about",
     "http://127.0.0.1:8/about"},
};

// Clears every variable of the table for the length of a test and puts them back after it.
class SitesEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const Setting& s : kSettings) {
      const char* v = std::getenv(s.variable);
      // saved_ follows the order of kSettings. nullopt marks a variable that was unset, so
      // TearDown unsets it again rather than setting it empty.
      saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
      ::unsetenv(s.variable);
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i])
        ::setenv(kSettings[i].variable, saved_[i]->c_str(), 1);
      else
        ::unsetenv(kSettings[i].variable);
    }
  }

 private:
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(SitesEnvironment, EachVariableOverridesItsOwnSiteOnly) {
  const Sites defaults;
  const Sites unset = sites_from_environment();
  // With nothing set, every field equals that of a default Sites.
  for (const Setting& s : kSettings) EXPECT_EQ(unset.*s.field, defaults.*s.field) << s.variable;
  for (const Setting& s : kSettings) {
    SCOPED_TRACE(s.variable);
    ::setenv(s.variable, s.value, 1);
    const Sites read = sites_from_environment();
    ::setenv(s.variable, "", 1);  // an empty variable is no override
    const Sites read_empty = sites_from_environment();
    ::unsetenv(s.variable);

    EXPECT_EQ(read.*s.field, s.reads);
    EXPECT_EQ(read_empty.*s.field, defaults.*s.field);
    // Fields are told apart by member pointer, so a variable that also changed another field would
    // fail here.
    for (const Setting& other : kSettings) {
      if (other.field == s.field) continue;
      EXPECT_EQ(read.*other.field, defaults.*other.field) << other.variable;
    }
  }
}

TEST(Sites, EveryAccessorReadsItsOwnSetting) {
  Sites set;
  // The raw values are set directly, trailing slashes and all. Both the accessors and
  // current_sites return them trimmed for as long as in_force lives.
  for (const Setting& s : kSettings) set.*s.field = s.value;
  const ScopedSites in_force(set);
  for (const Setting& s : kSettings) EXPECT_EQ(s.accessor(), s.reads) << s.variable;
  for (const Setting& s : kSettings) EXPECT_EQ(current_sites().*s.field, s.reads) << s.variable;
}

TEST_F(SitesEnvironment, APathPrefixIsKept) {
  ::setenv("METAWEAVE_HMDB_SITE", "https://proxy.example.org/hmdb/", 1);
  // A path after the host is kept, and only the trailing slash goes.
  EXPECT_EQ(sites_from_environment().hmdb, "https://proxy.example.org/hmdb");
}

}  // namespace
}  // namespace metaweave
