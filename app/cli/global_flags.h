#pragma once
// The flags of metaweave-cli that hold for every subcommand (--demo, --rate, the page store,
// --offline, --strict, --record): added to the program, read into the settings of one call,
// and in force for that call only.

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/runs/run_settings.h"
#include "clients/core/sites.h"

namespace metaweave::cli {

/// "12h", "30m", "90s", "7d" or "7" (days): a --max-age.
std::optional<std::chrono::seconds> parse_duration(const std::string& text);
/// "hmdb=0.5": a --rate.
std::optional<std::pair<std::string, double>> parse_rate(const std::string& text);
/// "2G", "500M", "64k", "1048576": bytes (K, M, G, T are powers of 1024; a B after them may
/// stand); nullopt when it is none.
std::optional<std::uintmax_t> parse_size(const std::string& text);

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

/// The flags read; a flag that does not read is said on `err`, and gives nothing. Without a
/// store flag, the call keeps its pages where the program does (METAWEAVE_CACHE, the user's
/// cache folder, none), never in the store of another call under way.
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
  /// The settings that were in force before.
  const RunSettings& saved_settings() const { return saved_settings_; }

 private:
  RunSettings saved_settings_;
  Sites saved_sites_;
};

/// The settings of a call in force for its length, shared by the calls at once that have the
/// same flags (threads of one program, each running a command): the first puts them in force
/// and starts the demo's sample sites, the last puts back what was before. A call with other
/// flags waits until those have ended, or gives up with Error soon after `*stop` turns true.
class CallSettingsInForce {
 public:
  CallSettingsInForce(const CallSettings& call, bool demo, const std::atomic<bool>* stop = nullptr);
  ~CallSettingsInForce();
  CallSettingsInForce(const CallSettingsInForce&) = delete;
  CallSettingsInForce& operator=(const CallSettingsInForce&) = delete;
  /// "http://127.0.0.1:<port>": where the demo's sample sites answer.
  std::string demo_base() const;
};

}  // namespace metaweave::cli
