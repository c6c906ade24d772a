#include "tests/support/sample_sites_test.h"

namespace metaweave::testing {

void SampleSitesTest::SetUp() {
  saved_http_ = http_settings();
  // The sample sites' pages are never kept in, or read from, the user's cache folder, however
  // the test program was started; a test that wants a store names one of its own.
  RunSettings settings = settings_in_scope();
  settings.store_folder.reset();
  settings.sites = sites.sites();
  use_settings(settings);
  // Retries as in the program, but without its seconds of back-off.
  HttpSettings fast = saved_http_;
  fast.backoff = std::chrono::milliseconds(5);
  set_http_settings(fast);
}

void SampleSitesTest::TearDown() {
  in_force_.reset();
  set_http_settings(saved_http_);
}

void SampleSitesTest::use_settings(RunSettings settings) {
  in_force_.reset();
  in_force_.emplace(std::move(settings));
}

void SampleSitesTest::use_sites(const Sites& sites) {
  RunSettings settings = settings_in_scope();
  settings.sites = sites;
  use_settings(std::move(settings));
}

}  // namespace metaweave::testing
