// Where the programs find their data (pictures, the demo's pages and IDs file): the data folder
// setting alone when it is set, else the build folder's share/metaweave above the test program
// (as an installed program finds PREFIX/share/metaweave), the working directory last.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>

#include "app/cli/cli_app.h"
#include "app/demo/demo_mode.h"
#include "app/gui/images.h"
#include "clients/core/data_folder.h"
#include "clients/core/http.h"
#include "clients/core/sites.h"
#include "sample_sites/sample_sites.h"
#include "tests/support/temp_dir.h"

namespace metaweave {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Found paths are compared with fs::equivalent against this source tree, because the build
// folder's share/metaweave entries must name the same files as the sources here.
const fs::path kSource = METAWEAVE_TEST_SOURCE_DIR;

// Sets (or, with nullopt, clears) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied into a std::string at once, because a later setenv may invalidate
    // the pointer getenv returned. If the variable was unset, old_ stays empty and the destructor
    // unsets it again.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the caller's pointer is kept, so the name must outlive the object; the string literals
  // passed here do.
  const char* name_;
  std::optional<std::string> old_;
};

class ScopedCwd {
 public:
  // The working directory is process-wide, so this changes it for every thread until the
  // destructor puts back the saved one.
  explicit ScopedCwd(const fs::path& to) : old_(fs::current_path()) { fs::current_path(to); }
  ~ScopedCwd() { fs::current_path(old_); }

 private:
  fs::path old_;
};

// A data folder with the entry page of one accession whose body is `marker`.
void write_page(const fs::path& fixtures, const std::string& marker) {
  // Makes the folders first, so a caller can pass a folder that does not exist yet, such as data /
  // "sample_sites/fixtures".
  fs::create_directories(fixtures / "hmdb/metabolites");
  std::ofstream(fixtures / "hmdb/metabolites/HMDB0099999.html") << marker;
}

TEST(DataFolder, ASetFolderIsTheOnlyPlaceLookedIn) {
  TempDir data;
  fs::create_directories(data / "logo");
  data.write("logo/HMDB.png", "picture");
  ScopedEnv setting("METAWEAVE_DATA_DIR", data.path().string());

  EXPECT_EQ(find_data("logo/HMDB.png"), data / "logo/HMDB.png");
  // image_path looks under logo/, so "HMDB.png" resolves to data/logo/HMDB.png.
  EXPECT_EQ(gui::image_path("HMDB.png").toStdString(), (data / "logo/HMDB.png").string());
  // The build folder holds these, but a set folder is the only one.
  for (const char* relative : {"logo/LMDB.png", "demo/ids.csv", "sample_sites/fixtures"})
    EXPECT_EQ(find_data(relative), std::nullopt) << relative;
  // When nothing is found, image_path gives an empty string rather than nullopt.
  EXPECT_TRUE(gui::image_path("LMDB.png").isEmpty());
  // With no match, demo_ids_file falls back to the bare relative path.
  EXPECT_EQ(demo_ids_file(), "demo/ids.csv");
  // Unlike find_data on the same name above, default_fixtures gives the set folder's path even
  // though nothing is there.
  EXPECT_EQ(sample_sites::Server::default_fixtures(), data / "sample_sites/fixtures");
}

TEST(DataFolder, WithoutASettingTheBuildFoldersDataIsFoundFromAnyWorkingDirectory) {
  ScopedEnv setting("METAWEAVE_DATA_DIR", std::nullopt);
  TempDir elsewhere;
  // ScopedCwd is declared after the TempDir, so it is destroyed first and the old directory is
  // restored before the temporary folder is removed.
  ScopedCwd cwd(elsewhere.path());
  struct Case {
    const char* relative;
    fs::path source;
  };
  const Case cases[] = {
      {"logo/HMDB.png", kSource / "logo/HMDB.png"},
      {"logo/logo.v1.ico", kSource / "logo/logo.v1.ico"},
      {"demo/ids.csv", kSource / "demo/ids.csv"},
      {"sample_sites/fixtures", kSource / "sample_sites/fixtures"},
  };
  for (const Case& c : cases) {
    const auto found = find_data(c.relative);
    ASSERT_TRUE(found) << c.relative;
    EXPECT_TRUE(found->is_absolute()) << *found;
    // The path must run through share/metaweave, yet the next check shows it names the same file
    // as the source copy.
    EXPECT_NE(found->string().find("share/metaweave/"), std::string::npos) << *found;
    EXPECT_TRUE(fs::equivalent(*found, c.source)) << *found;
  }
  EXPECT_TRUE(fs::equivalent(demo_ids_file(), kSource / "demo/ids.csv"));
  // The sample sites' own lookup, which tests and metaweave-sample-sites use, agrees.
  EXPECT_EQ(sample_sites::Server::default_fixtures(), find_data("sample_sites/fixtures"));
}

TEST(DataFolder, TheWorkingDirectoryComesLast) {
  ScopedEnv setting("METAWEAVE_DATA_DIR", std::nullopt);
  TempDir here;
  fs::create_directories(here / "logo");
  // This copy is a decoy: the build folder is searched before the working directory, so its
  // HMDB.png must win.
  here.write("logo/HMDB.png", "not this one");
  here.write("logo/only-here.png", "picture");
  ScopedCwd cwd(here.path());
  // This picture exists only in the working directory, so the last fallback is what finds it.
  EXPECT_EQ(find_data("logo/only-here.png"), here / "logo/only-here.png");
  const auto hmdb = find_data("logo/HMDB.png");
  ASSERT_TRUE(hmdb);
  EXPECT_TRUE(fs::equivalent(*hmdb, kSource / "logo/HMDB.png")) << *hmdb;
  EXPECT_EQ(find_data("logo/nowhere.png"), std::nullopt);
}

TEST(DemoSites, ServeTheDataFoldersPagesOrThoseOfTheFixturesSetting) {
  TempDir data, fixtures;
  write_page(data / "sample_sites/fixtures", "from the data folder");
  write_page(fixtures.path(), "from the fixtures setting");
  struct Case {
    // nullopt clears a variable, so no value from an earlier case or from the outer environment
    // leaks in.
    std::optional<std::string> data_dir, sample_fixtures;
    const char* page;
  };
  const Case cases[] = {
      {data.path().string(), std::nullopt, "from the data folder"},
      {std::nullopt, fixtures.path().string(), "from the fixtures setting"},
      {data.path().string(), fixtures.path().string(), "from the fixtures setting"},
  };
  for (const Case& c : cases) {
    ScopedEnv data_dir("METAWEAVE_DATA_DIR", c.data_dir);
    ScopedEnv sample("METAWEAVE_SAMPLE_FIXTURES", c.sample_fixtures);
    {
      DemoSites demo;
      EXPECT_EQ(demo.sites().hmdb, demo.base() + "/hmdb");
      EXPECT_EQ(http_get(demo.sites().hmdb + "/metabolites/HMDB0099999").body, c.page);
      close_thread_connections();
    }
  }
}

TEST(DemoSites, WithoutTheirPagesTheDemoSaysSoInsteadOfRunning) {
  TempDir empty, out;
  // The IDs file sits in a data folder that has no sample_sites/fixtures, so the demo has no pages
  // to serve.
  const fs::path ids = empty.write("ids.csv", "IDs_HMDB\nHMDB0000122\n");
  ScopedEnv setting("METAWEAVE_DATA_DIR", empty.path().string());
  ScopedEnv sample("METAWEAVE_SAMPLE_FIXTURES", std::nullopt);
  EXPECT_THROW(DemoSites(), std::runtime_error);

  std::ostringstream stdout_text, stderr_text;
  const int code = cli::run_cli(
      {"--demo", "lookup", "hmdb", "--ids", ids.string(), "--out", out.path().string()},
      stdout_text, stderr_text);
  // Failing runs must report the missing pages on stderr and leave the output folder untouched.
  EXPECT_EQ(code, 1);
  EXPECT_NE(stderr_text.str().find("sample pages"), std::string::npos) << stderr_text.str();
  EXPECT_TRUE(fs::is_empty(out.path()));
}

}  // namespace
}  // namespace metaweave
