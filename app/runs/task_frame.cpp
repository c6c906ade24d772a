#include "app/runs/task_frame.h"

#include <exception>

#include "app/runs/run_pages.h"
#include "app/runs/run_record.h"
#include "app/runs/run_settings.h"
#include "clients/core/atomic_file.h"
#include "clients/core/csv.h"

namespace metaweave {

std::string base_name(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::filesystem::path TaskContext::output(const std::string& file_name) const {
  if (!first_output_ && pages_)
    if (auto failure = pages_->nothing_reached())
      throw Error("no page could be read, the site could not be reached: " + *failure);
  if (!first_output_) first_output_ = folder / file_name;
  return folder / file_name;
}

struct TaskFrameAccess {
  static void set_pages(TaskContext& context, const RunPages& pages) { context.pages_ = &pages; }
  static std::size_t gaps_reported(const TaskContext& context) { return context.gaps_reported_; }
};

const Form& TaskContext::form() {
  if (!form_) form_ = host.form();
  return *form_;
}

namespace {

// Pages that could not be read although the site may hold them: the result has gaps.
std::vector<UnreadablePage> gaps_of(const RunPages& pages) {
  std::vector<UnreadablePage> gaps;
  for (UnreadablePage& page : pages.unreadable())
    if (!not_held(page)) gaps.push_back(std::move(page));
  return gaps;
}

// Tells the host of the gaps after the first `reported`; returns how many there are in all.
std::size_t report_gaps(RunHost& host, const RunPages& pages, std::size_t reported) {
  std::vector<UnreadablePage> gaps = gaps_of(pages);
  if (gaps.size() > reported)
    host.gaps(std::vector<UnreadablePage>(gaps.begin() + static_cast<std::ptrdiff_t>(reported),
                                          gaps.end()));
  return gaps.size();
}

}  // namespace

void TaskContext::show_result() {
  boxes_own_results = true;
  if (pages_) gaps_reported_ = report_gaps(host, *pages_, gaps_reported_);
  host.message(Box::Information, "Result", kResultText);
}

namespace {

// The frame's steps; `pages` is made once the folder check has passed.
RunOutcome frame(RunHost& host, const TaskSettings& settings, const RunSettings& run,
                 const std::function<void(TaskContext&)>& work, std::optional<RunPages>& pages,
                 std::optional<TaskContext>& context) {
  try {
    std::optional<std::string> folder = host.output_folder();
    if (!folder || folder->empty()) {
      host.message(Box::Error, "Error", kNoFolderText);
      return RunOutcome::Refused;
    }
    // A run killed earlier may have left its temporary files here; they are ours to clear.
    remove_stale_partial_files(*folder, std::filesystem::file_time_type::clock::now());
    // A folder the run cannot write into fails it now, before it asks the sites for anything.
    { AtomicFile probe(std::filesystem::path(*folder) / ".metaweave-write-check"); }
    if (settings.note) host.message(Box::Information, "Note", kNoteText);
    host.status("Loading");

    // Every page this run's clients read, on this thread, comes through the run's own source.
    pages.emplace(host, run);
    ScopedPageSource scope(*pages);

    context.emplace(host, *folder);
    TaskFrameAccess::set_pages(*context, *pages);
    if (settings.ids_column) {
      std::optional<std::string> chosen = host.choose_file();
      // The user's own choice: nothing to report, the status stays "Loading".
      if (!chosen || chosen->empty()) return RunOutcome::Cancelled;
      context->ids_file_name = base_name(*chosen);
      context->ids = read_ids_file(*chosen, settings.ids_column);
    }
    work(*context);
    if (context->boxes_own_results) {
      // A run that boxes its own results may still have read pages since its last box.
      report_gaps(host, *pages, TaskFrameAccess::gaps_reported(*context));
      return RunOutcome::Done;
    }
    report_gaps(host, *pages, 0);
    host.message(Box::Information, "Result", kResultText);
    return RunOutcome::Done;
  } catch (const InputRejected& e) {
    try {
      host.message(Box::Error, "Error", e.what());
    } catch (...) {
    }
    return RunOutcome::Rejected;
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

const char* outcome_text(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Refused:
      return "refused: no output folder";
    case RunOutcome::Rejected:
      return "rejected: an input of the run";
    case RunOutcome::Cancelled:
      return "cancelled: no IDs file chosen";
    case RunOutcome::Failed:
      return "failed";
    case RunOutcome::Done:
      return "done";
  }
  return "";
}

}  // namespace

RunOutcome run_task(RunHost& host, const TaskSettings& settings,
                    const std::function<void(TaskContext&)>& work) {
  const RunSettings run = run_settings();
  RunRecord record;
  record.run = settings.name;
  record.invocation = run.invocation;
  record.started = std::chrono::system_clock::now();
  std::optional<RunPages> pages;
  std::optional<TaskContext> context;
  const RunOutcome outcome = frame(host, settings, run, work, pages, context);
  if (!run.record || !pages) return outcome;

  record.ended = std::chrono::system_clock::now();
  record.outcome = outcome_text(outcome);
  record.accessions = context->ids;
  record.requests = pages->requests();
  record.unreadable = pages->unreadable();
  std::optional<std::filesystem::path> path = run.record_file;
  if (!path && context->first_output()) path = context->first_output()->string() + ".record.json";
  if (!path) return outcome;
  try {
    write_record(record, *path);
  } catch (const std::exception& e) {
    try {
      host.failed(std::string(settings.name) + ": the run record cannot be written: " + e.what());
    } catch (...) {
    }
  }
  return outcome;
}

}  // namespace metaweave
