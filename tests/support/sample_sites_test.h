#pragma once
// A test fixture with the sample sites running and every site setting pointed at them for the
// length of one test.

#include <gtest/gtest.h>

#include "clients/core/sites.h"
#include "sample_sites/sample_sites.h"

namespace metaweave::testing {

class SampleSitesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = current_sites();
    sites.point_settings_here();
  }
  void TearDown() override { set_sites(saved_); }

  sample_sites::Server sites;

 private:
  Sites saved_;
};

}  // namespace metaweave::testing
