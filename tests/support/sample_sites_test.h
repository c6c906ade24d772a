#pragma once
// A test fixture with the sample sites running and every site setting pointed at them for the
// length of one test.

#include <gtest/gtest.h>

#include "app/runs/run_settings.h"
#include "clients/core/http.h"
#include "clients/core/sites.h"
#include "sample_sites/sample_sites.h"

namespace metaweave::testing {

class SampleSitesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  sample_sites::Server sites;

 private:
  Sites saved_;
  HttpSettings saved_http_;
  RunSettings saved_run_;
};

}  // namespace metaweave::testing
