#pragma once
// Everything a run needs from outside, as one value: the sites and their rates, the store of
// pages kept across runs, offline, strict, the run record. The front end builds it for each run
// (the window from its menus, the command line from its flags, Python from its arguments) and
// hands it to the run's host; the task frame puts it in force on the run's thread for the
// length of the run. Nothing of it is process-wide, so runs with different settings go side by
// side. By default the pages are kept in the user's cache folder; METAWEAVE_CACHE names another
// folder, METAWEAVE_NO_CACHE=1 keeps none.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "clients/core/sites.h"

namespace metaweave {

struct RunSettings {
  /// The seven sites and their rates.
  Sites sites;
  /// Pages kept across runs, in this folder; none: each run keeps its pages to itself. Only
  /// public pages are ever asked for, so what is kept is what a browser would keep.
  std::optional<std::filesystem::path> store_folder;
  /// The kept pages take about this much of the disk at most; the oldest go first. 0: no cap.
  std::uintmax_t store_size_cap = std::uintmax_t{2} << 30;
  /// Read only the kept pages: nothing goes to the network, and a page the store lacks is a
  /// page that could not be read.
  bool offline = false;
  /// Pages laid out unlike the site's usual page count as gaps of the result (exit 3), not as
  /// notices beside it.
  bool strict = false;
  /// A kept page older than this is asked for again (revalidated where the site gave an ETag
  /// or a Last-Modified date).
  std::chrono::seconds max_age = std::chrono::hours(24 * 7);
  /// Within a run, each distinct URL is fetched once and its page kept for the run's later
  /// reads; off, every read is a request of its own (a check that reuse changes no result).
  bool reuse_pages = true;
  /// The pages a run says it will read are fetched ahead of it, each site side by side; off,
  /// they are fetched as the run asks, one after another (a benchmark's baseline).
  bool fetch_ahead = true;
  /// The tables read from the run's pages are kept in memory up to this many bytes, the rest on
  /// disk in the run's scratch folder, so that a later read parses no page a second time.
  std::size_t tables_in_memory = std::size_t{64} << 20;
  /// Write a run record: to this file, or, when empty, beside the run's first output file as
  /// "<first output file>.record.json".
  bool record = false;
  std::optional<std::filesystem::path> record_file;
  /// Beside the run's files, long and typed tables in tidy/ with their data package descriptor.
  bool tidy = false;
  /// How the run was asked for, for the record ("metaweave-cli lookup hmdb --ids …").
  std::string invocation;
};

/// "$XDG_CACHE_HOME/metaweave", else "$HOME/.cache/metaweave"; nothing when neither is set.
std::optional<std::filesystem::path> default_store_folder();

/// The settings as the environment gives them now: the sites of METAWEAVE_HMDB_SITE and the
/// others, the store's folder METAWEAVE_CACHE's, none with METAWEAVE_NO_CACHE=1, else the
/// default.
RunSettings settings_from_environment();

/// What a front end starts from when it builds a run's settings: those a ScopedRunSettings put
/// in force on the calling thread (a run's, a test's), else the environment's as it is now.
RunSettings settings_in_scope();

/// Puts `settings` in force on the calling thread for the life of this object, its sites too
/// (which the clients and the pacer read).
class ScopedRunSettings {
 public:
  explicit ScopedRunSettings(RunSettings settings);
  ~ScopedRunSettings();
  ScopedRunSettings(const ScopedRunSettings&) = delete;
  ScopedRunSettings& operator=(const ScopedRunSettings&) = delete;
  const RunSettings& settings() const { return settings_; }

 private:
  RunSettings settings_;
  ScopedSites sites_;
  const RunSettings* previous_;
};

}  // namespace metaweave
