#pragma once
// The flags of metaweave-cli that hold for every subcommand (--demo, --rate, the page store,
// --offline, --strict, --record): added to the program, read into the settings of one call,
// and in force for that call only.

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/runs/run_settings.h"
#include "clients/core/sites.h"

namespace metaweave::cli {

/// The flags as given.
struct GlobalFlags {
  bool demo = false;
  std::vector<std::string> rates;
  std::string store, max_age = "7d", record, cache_size = "2G";
  bool no_cache = false, offline = false, strict = false;
};

void add_global_flags(CLI::App& app, GlobalFlags& flags);

/// What the flags ask of one call: the run settings, and the rates by site.
struct CallSettings {
  RunSettings run;
  std::vector<std::pair<std::string, double>> rates;
};

/// The flags read; a flag that does not read is said on `err`, and gives nothing.
std::optional<CallSettings> call_settings(const GlobalFlags& flags,
                                          const std::vector<std::string>& args, std::ostream& err);

/// The settings of one call in force for its length: the program's, or a test's, are back as
/// they were afterwards.
class ScopedCallSettings {
 public:
  explicit ScopedCallSettings(const CallSettings& call);
  ~ScopedCallSettings();
  ScopedCallSettings(const ScopedCallSettings&) = delete;
  ScopedCallSettings& operator=(const ScopedCallSettings&) = delete;
  /// The rates asked for, over the sites in force (the demo's, once they are up).
  void apply_rates(const CallSettings& call) const;

 private:
  RunSettings saved_settings_;
  Sites saved_sites_;
};

}  // namespace metaweave::cli
