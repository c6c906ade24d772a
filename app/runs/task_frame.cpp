#include "app/runs/task_frame.h"

#include <exception>

#include "app/runs/run_pages.h"
#include "clients/core/atomic_file.h"
#include "clients/core/csv.h"

namespace metaweave {

std::string base_name(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

const Form& TaskContext::form() {
  if (!form_) form_ = host.form();
  return *form_;
}

RunOutcome run_task(RunHost& host, const TaskSettings& settings,
                    const std::function<void(TaskContext&)>& work) {
  try {
    std::optional<std::string> folder = host.output_folder();
    if (!folder || folder->empty()) {
      host.message(Box::Error, "Error", kNoFolderText);
      return RunOutcome::Refused;
    }
    // A run killed earlier may have left its temporary files here; they are ours to clear.
    remove_stale_partial_files(*folder, std::filesystem::file_time_type::clock::now());
    if (settings.note) host.message(Box::Information, "Note", kNoteText);
    host.status("Loading");

    // Every page this run's clients read, on this thread, comes through the run's own source.
    RunPages pages(host);
    ScopedPageSource scope(pages);

    TaskContext context(host, *folder);
    if (settings.ids_column) {
      std::optional<std::string> chosen = host.choose_file();
      // The user's own choice: nothing to report, the status stays "Loading".
      if (!chosen || chosen->empty()) return RunOutcome::Cancelled;
      context.ids_file_name = base_name(*chosen);
      context.ids = read_ids_file(*chosen, settings.ids_column);
    }
    work(context);
    host.message(Box::Information, "Result", kResultText);
    return RunOutcome::Done;
  } catch (const RunAborted& e) {
    // The window is gone; there is no one to show a box to.
    try {
      host.failed(std::string(settings.name) + " stopped: " + e.what());
    } catch (...) {
    }
    return RunOutcome::Failed;
  } catch (const std::exception& e) {
    try {
      host.failed(std::string(settings.name) + " failed: " + e.what());
    } catch (...) {
    }
    return RunOutcome::Failed;
  }
}

}  // namespace metaweave
