#pragma once
// The pages of the command line's utilities (tables, browse), which are no runs of the task
// frame: they come through a run's page source all the same, so that --cache, --no-cache,
// --offline and --record hold for them as for every run.

#include <filesystem>
#include <functional>

#include "app/cli/cli_app.h"

namespace metaweave::cli {

/// Runs `body` with the calling thread's pages read through a run's page source made from the
/// settings in force; with --record FILE, writes the record of what it asked for under `name`.
int with_run_pages(Terminal& terminal, const char* name, const std::function<int()>& body);

/// An output folder, made for a run or utility when it is not there yet. One refused for its
/// input leaves no trace: take_back() removes the folders made for it, those still empty.
class MadeFolder {
 public:
  explicit MadeFolder(const std::filesystem::path& folder);
  void take_back() const;

 private:
  std::filesystem::path first_made_, deepest_;
};

/// The folder, made if missing; fails with FileError when files cannot be written into it:
/// checked before any request, as the runs check their output folder.
MadeFolder require_writable_folder(const std::filesystem::path& folder);

}  // namespace metaweave::cli
