/*
 * Wraps a utility's work in a run's page source and makes output folders that can be removed
 * again. with_run_pages builds a RunPages source from the settings in scope, behind a
 * non-interactive TerminalHost that reports to the terminal's observer. It runs the body inside
 * that scope and writes a run record when the settings ask for one. MadeFolder notes the highest
 * level of a path that did not exist before it creates the folders, so take_back can remove them
 * from the deepest upward.
 */
#include "app/cli/utility_pages.h"

#include <filesystem>

#include "app/cli/terminal_host.h"
#include "app/runs/run_pages.h"
#include "app/runs/run_record.h"
#include "app/runs/run_settings.h"
#include "clients/core/atomic_file.h"

namespace metaweave::cli {

int with_run_pages(Terminal& terminal, const char* name, const std::function<int()>& body) {
  const RunSettings settings = settings_in_scope();
  TerminalHost host(terminal.out, terminal.err, false, std::nullopt, std::nullopt, {},
                    terminal.observer);
  RunPages pages(host, settings);
  RunRecord record;
  record.run = name;
  record.invocation = settings.invocation;
  record.started = std::chrono::system_clock::now();
  // Writes nothing unless both the record flag and a record file are set. It reads the page
  // source's requests and unreadable pages at the moment it is called.
  const auto write = [&](const std::string& outcome) {
    if (!settings.record || !settings.record_file) return;
    record.ended = std::chrono::system_clock::now();
    record.outcome = outcome;
    record.requests = pages.requests();
    record.unreadable = pages.unreadable();
    write_record(record, *settings.record_file);
  };
  int code = kFailed;
  {
    // The page source is in force only inside this block, so it has closed before the success
    // record is written.
    ScopedPageSource scope(pages);
    try {
      code = body();
    } catch (const std::exception& e) {
      write(std::string("failed: ") + e.what());
      throw;
    }
  }
  // For example, code 3 is recorded as "exit 3".
  write(code == kDone ? "done" : "exit " + std::to_string(code));
  return code;
}

MadeFolder::MadeFolder(const std::filesystem::path& folder) {
  if (folder.empty()) return;
  std::error_code error;
  std::filesystem::path missing = std::filesystem::absolute(folder, error).lexically_normal();
  if (missing.filename().empty()) missing = missing.parent_path();
  // This walks upward while the level is absent. With /out existing and /out/x/y asked for,
  // first_made_ ends as /out/x.
  for (std::filesystem::path p = missing; !std::filesystem::exists(p, error); p = p.parent_path()) {
    first_made_ = p;
    if (p == p.parent_path()) break;
  }
  deepest_ = missing;
  // A folder that cannot be made shows as one that cannot be written, when it is written.
  std::filesystem::create_directories(folder, error);
}

void MadeFolder::take_back() const {
  if (first_made_.empty()) return;
  std::error_code error;
  // Removes from the deepest level upward and stops at first_made_, so a folder that existed
  // before is never removed.
  for (std::filesystem::path p = deepest_;; p = p.parent_path()) {
    if (!std::filesystem::remove(p, error)) return;  // not empty, or gone already
    if (p == first_made_) return;
  }
}

MadeFolder require_writable_folder(const std::filesystem::path& folder) {
  MadeFolder made(folder);
  AtomicFile probe(folder / ".metaweave-write-check");
  return made;
}

}  // namespace metaweave::cli
