#pragma once
// A test fixture with the sample sites running and the settings of the test's thread pointed
// at them for the length of one test: a host made on that thread, and a command run there,
// take them.

#include <gtest/gtest.h>

#include <optional>

#include "app/runs/run_settings.h"
#include "clients/core/http.h"
#include "clients/core/sites.h"
#include "sample_sites/sample_sites.h"

namespace metaweave::testing {

class SampleSitesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// The settings in force on the test's thread from now on.
  void use_settings(RunSettings settings);
  /// The same settings with other sites.
  void use_sites(const Sites& sites);
  /// The settings in force on the test's thread.
  RunSettings in_scope() const { return settings_in_scope(); }

  sample_sites::Server sites;

 private:
  HttpSettings saved_http_;
  std::optional<ScopedRunSettings> in_force_;
};

}  // namespace metaweave::testing
