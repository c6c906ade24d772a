#pragma once
// Settings that every run of the process reads when it starts: the store of pages kept across
// runs, and the run record. The command line sets them from its flags, the desktop program from
// its File menu; METAWEAVE_CACHE gives the store's folder where neither does.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace metaweave {

struct RunSettings {
  /// Pages kept across runs, in this folder; none: each run keeps its pages to itself.
  std::optional<std::filesystem::path> store_folder;
  /// A kept page older than this is asked for again (revalidated where the site gave an ETag
  /// or a Last-Modified date).
  std::chrono::seconds max_age = std::chrono::hours(24 * 7);
  /// Within a run, each distinct URL is fetched once and its page kept for the run's later
  /// reads; off, every read is a request of its own (a check that reuse changes no result).
  bool reuse_pages = true;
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

/// The settings in force: METAWEAVE_CACHE sets the store's folder at first use.
RunSettings run_settings();
void set_run_settings(RunSettings settings);

}  // namespace metaweave
