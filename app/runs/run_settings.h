#pragma once
// Settings that every run of the process reads when it starts: the store of pages kept across
// runs, and the run record. The command line sets them from its flags, the desktop program from
// its File menu. By default the pages are kept in the user's cache folder; METAWEAVE_CACHE
// names another folder, METAWEAVE_NO_CACHE=1 keeps none.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace metaweave {

struct RunSettings {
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
  /// How the run was asked for, for the record ("metaweave-cli lookup hmdb --ids …").
  std::string invocation;
};

/// "$XDG_CACHE_HOME/metaweave", else "$HOME/.cache/metaweave"; nothing when neither is set.
std::optional<std::filesystem::path> default_store_folder();

/// The settings in force: at first use, the store's folder is METAWEAVE_CACHE's, none with
/// METAWEAVE_NO_CACHE=1, else the default.
RunSettings run_settings();
void set_run_settings(RunSettings settings);

}  // namespace metaweave
