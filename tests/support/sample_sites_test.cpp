#include "tests/support/sample_sites_test.h"

namespace metaweave::testing {

void SampleSitesTest::SetUp() {
  saved_ = current_sites();
  saved_http_ = http_settings();
  saved_run_ = run_settings();
  // The sample sites' pages are never kept in, or read from, the user's cache folder, however
  // the test program was started; a test that wants a store names one of its own.
  RunSettings no_store = saved_run_;
  no_store.store_folder.reset();
  set_run_settings(no_store);
  sites.point_settings_here();
  // Retries as in the program, but without its seconds of back-off.
  HttpSettings fast = saved_http_;
  fast.backoff = std::chrono::milliseconds(5);
  set_http_settings(fast);
}

void SampleSitesTest::TearDown() {
  set_sites(saved_);
  set_http_settings(saved_http_);
  set_run_settings(saved_run_);
}

}  // namespace metaweave::testing
