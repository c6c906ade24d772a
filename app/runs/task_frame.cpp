#include "app/runs/task_frame.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>

#include "app/runs/fates.h"
#include "app/runs/run_notices.h"
#include "app/runs/run_pages.h"
#include "app/runs/run_record.h"
#include "app/runs/run_settings.h"
#include "app/runs/tidy_table.h"
#include "clients/core/atomic_file.h"
#include "clients/core/csv.h"
#include "clients/core/http.h"
#include "clients/core/stacked_csv.h"
#include "clients/core/text.h"

namespace metaweave {

std::string base_name(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::filesystem::path TaskContext::output(const std::string& file_name) const {
  if (!first_output_ && pages_)
    if (auto failure = pages_->nothing_reached())
      throw SitesUnreachable("no page could be read, the site could not be reached: " + *failure);
  if (!first_output_) first_output_ = folder / file_name;
  if (std::find(outputs_.begin(), outputs_.end(), file_name) == outputs_.end())
    outputs_.push_back(file_name);
  return folder / file_name;
}

std::vector<AccessionFate> TaskContext::fates() const {
  return accession_fates(ids, pages_ ? pages_->unreadable() : std::vector<UnreadablePage>{});
}

void TaskContext::write_tidy(std::vector<TidyTable> tables) {
  if (!tidy_) return;
  for (TidyTable& table : tables) {
    auto same = std::find_if(tidy_tables_.begin(), tidy_tables_.end(),
                             [&](const TidyTable& t) { return t.name == table.name; });
    if (same == tidy_tables_.end())
      tidy_tables_.push_back(std::move(table));
    else
      same->rows.insert(same->rows.end(), std::make_move_iterator(table.rows.begin()),
                        std::make_move_iterator(table.rows.end()));
  }
  std::string ids = std::filesystem::path(ids_file_name).stem().string();
  const std::string prefix = run_name_ + (ids.empty() ? "" : "_" + ids);
  write_tidy_tables(folder, prefix, tidy_tables_);
  if (host.keeps_tables())
    for (const TidyTable& table : tidy_tables_) host.tidy_table(table);
}

void TaskContext::write_table(const ResultTable& table, const std::string& file_name) {
  write_csv(table, output(file_name));
  if (host.keeps_tables()) host.table(file_name, table);
}

void TaskContext::write_stack(const StackedCsv& stack, const ResultTable* kept,
                              const std::string& file_name) {
  stack.write(output(file_name));
  if (kept && host.keeps_tables()) host.table(file_name, *kept);
}

std::vector<std::string> TaskContext::outputs_not_written(
    std::filesystem::file_time_type since) const {
  std::vector<std::string> missing;
  for (const std::string& name : outputs_) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(folder / name, error);
    // A file an earlier run left there is no file of this run's.
    if (error || written < since) missing.push_back(name);
  }
  return missing;
}

void TaskContext::expect_pages(const std::vector<std::string>& urls,
                               std::optional<int> next_progress) {
  if (!pages_ || urls.empty()) return;
  plan_from_ = last_progress_ ? last_progress_() : 0;
  plan_to_ = std::max(plan_from_, next_progress.value_or(plan_from_));
  told_done_ = static_cast<std::size_t>(-1);
  pages_->expect(urls);
  tell_pages();
}

void TaskContext::reading_for(const std::string& file_name) {
  if (pages_) pages_->reading_for(file_name);
}

void TaskContext::tell_pages() {
  const PlanCounts counts = pages_->plan_counts();
  if (counts.of == 0) return;
  // Each page that comes in, and the time left about once a second while the run waits.
  const auto now = std::chrono::steady_clock::now();
  if (counts.done == told_done_ && now - told_at_ < std::chrono::seconds(1)) return;
  told_done_ = counts.done;
  told_at_ = now;
  PagesProgress progress{counts.done, counts.of, counts.left, plan_from_};
  progress.bar =
      plan_from_ + static_cast<int>((plan_to_ - plan_from_) * static_cast<double>(counts.done) /
                                    static_cast<double>(counts.of));
  host.reading(progress);
}

struct TaskFrameAccess {
  static void set_pages(TaskContext& context, RunPages& pages) {
    context.pages_ = &pages;
    pages.on_plan_progress([&context] { context.tell_pages(); });
  }
  static void set_progress_source(TaskContext& context, std::function<int()> last) {
    context.last_progress_ = std::move(last);
  }
  static void set_end_teller(TaskContext& context,
                             std::function<void(std::size_t, std::size_t)> tell) {
    context.tell_end_ = std::move(tell);
  }
  static std::size_t& outputs_told(TaskContext& context) { return context.outputs_told_; }
  static void set_run(TaskContext& context, const char* name, bool tidy) {
    context.run_name_ = name;
    context.tidy_ = tidy;
  }
  static std::size_t gaps_reported(const TaskContext& context) { return context.gaps_reported_; }
  static std::size_t& notices_reported(TaskContext& context) { return context.notices_reported_; }
};

const Form& TaskContext::form() {
  if (!form_) form_ = host.form();
  return *form_;
}

namespace {

// Tells the host of the gaps after the first `reported`; returns how many there are in all.
std::size_t report_gaps(RunHost& host, const RunPages& pages, std::size_t reported) {
  std::vector<UnreadablePage> gaps = gaps_among(pages.unreadable());
  if (gaps.size() > reported)
    host.gaps(std::vector<UnreadablePage>(gaps.begin() + static_cast<std::ptrdiff_t>(reported),
                                          gaps.end()));
  return gaps.size();
}

// Tells the host of the layout notices after the first `reported`; returns how many in all.
std::size_t report_notices(RunHost& host, const RunPages& pages, std::size_t reported) {
  std::vector<std::string> lines = layout_notices(pages.unreadable());
  if (lines.size() > reported)
    host.notices(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(reported),
                                          lines.end()));
  return lines.size();
}

// The run in the user's words, as the front end names it, else by its function's name.
std::string title_of(const TaskStart& start, const RunHost& host) {
  std::string title = host.run_title();
  return title.empty() ? std::string(start.name) : title;
}

// "PR010006.png, PR010007.png": the first ten names, then how many more.
std::string names_of(const std::vector<std::string>& files) {
  constexpr std::size_t kNamed = 10;
  std::string text;
  for (std::size_t i = 0; i < files.size() && i < kNamed; ++i) text += (i ? ", " : "") + files[i];
  if (files.size() > kNamed) text += " and " + counted(files.size() - kNamed) + " more";
  return text;
}

// "60 of 300 pages read and kept; the same command goes on from there".
std::string stop_text(const std::optional<RunPages>& pages) {
  if (!pages) return "nothing was read";
  const std::size_t had = pages->pages_had();
  const std::size_t of = pages->plan_counts().of;
  std::string text = counted(had) + (of > had ? " of " + counted(of) : std::string()) +
                     (had == 1 && of <= had ? " page read" : " pages read");
  if (pages->keeps_pages() && had > 0) text += " and kept; the same command goes on from there";
  return text;
}

// The records of a CSV file written by the run, its header left out: its line breaks outside
// quoted fields. Nothing for a file that is no table, nor for one so large that reading it
// again would cost the end of the run seconds (a long list's Pathways_ file: gigabytes).
std::optional<std::size_t> rows_of(const std::filesystem::path& file) {
  constexpr std::uintmax_t kLargestCounted = std::uintmax_t{256} << 20;
  std::error_code error;
  if (file.extension() != ".csv" || std::filesystem::file_size(file, error) > kLargestCounted ||
      error)
    return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::size_t lines = 0;
  bool quoted = false;
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i) {
      if (chunk[i] == '"') quoted = !quoted;
      if (chunk[i] == '\n' && !quoted) ++lines;
    }
  }
  return lines == 0 ? 0 : lines - 1;
}

// What the run wrote, and the fates of its list's accessions: the Unread_ file is written, or
// an earlier run's taken away, when the run read a list.
RunEnd end_of(const TaskStart& start, TaskContext& task, const RunPages& pages,
              const std::vector<std::string>& unwritten) {
  RunEnd end;
  end.run = title_of(start, task.host);
  end.folder = task.folder;
  end.unwritten = unwritten;
  // A section's box names the files written since the box before.
  const std::vector<std::string>& named = task.outputs_named_in_order();
  std::size_t& told = TaskFrameAccess::outputs_told(task);
  for (std::size_t i = told; i < named.size(); ++i)
    if (std::find(unwritten.begin(), unwritten.end(), named[i]) == unwritten.end())
      end.files.push_back({named[i], rows_of(task.folder / named[i])});
  told = named.size();
  if (!start.ids_column || task.ids.empty()) return end;
  const std::vector<AccessionFate> fates = accession_fates(task.ids, pages.unreadable());
  end.fates = count_fates(fates);
  for (const AccessionFate& f : fates)
    if (lacking(f.fate)) end.not_read.push_back(f);
  const std::string unread = unread_file_name(task.ids_file_name);
  if (end.not_read.empty()) {
    // An earlier run's list in this folder would be taken for this one's.
    std::error_code ignored;
    std::filesystem::remove(task.folder / unread, ignored);
    return end;
  }
  write_unread(fates, start.ids_column, task.folder / unread);
  end.unread_file = unread;
  end.files.push_back({unread, end.not_read.size()});
  return end;
}

// "Search using IDs (HMDB): done, 7 files in /data/out".
std::string summary_of(const TaskStart& start, const TaskContext& task, std::size_t gaps,
                       std::size_t notices, const std::vector<std::string>& unwritten,
                       const RunEnd& end) {
  std::string text = title_of(start, task.host) + ": ";
  if (gaps)
    text += counted(gaps) + (gaps == 1 ? " page" : " pages") + " could not be read";
  else if (!unwritten.empty())
    text +=
        counted(unwritten.size()) + (unwritten.size() == 1 ? " file" : " files") + " not written";
  else if (task.found && *task.found == 0)
    text += "nothing found";
  else if (task.found)
    text +=
        "done, " + counted(*task.found) + (*task.found == 1 ? " entry found" : " entries found");
  else
    text += "done";
  const std::size_t files = end.files.size();
  text += ", " + counted(files) + (files == 1 ? " file in " : " files in ") + task.folder.string();
  // A few files are named: "1 file" alone does not say which.
  constexpr std::size_t kNamedFiles = 3;
  if (files > 0 && files <= kNamedFiles) {
    std::vector<std::string> names;
    for (const RunEnd::File& file : end.files) names.push_back(file.name);
    text += ": " + names_of(names);
  }
  if (!unwritten.empty()) text += " (not written: " + names_of(unwritten) + ")";
  if (end.fates) text += "; " + describe(*end.fates);
  if (notices)
    text += "; " + counted(notices) + (notices == 1 ? " page" : " pages") +
            " laid out unlike the site's usual page";
  return text;
}

// The host as the run sees it: every call goes through, and the bar never goes back. A run
// reads its pages up front, so the pages move the bar across most of its span; a stage's own
// value that the pages have already passed is a lower bound met, and shows nothing new. A
// "Result" box ends a section: the next one's bar starts again.
class WatchedHost : public RunHost {
 public:
  explicit WatchedHost(RunHost& host) : host_(host) {}
  int last_progress() const { return shown_; }

  void status(std::string text) override { host_.status(std::move(text)); }
  void progress(int value) override {
    if (value < shown_) return;
    shown_ = value;
    host_.progress(value);
  }
  void message(Box kind, std::string title, std::string text) override {
    if (kind == Box::Information && title == "Result") shown_ = 0;
    host_.message(kind, std::move(title), std::move(text));
  }
  std::optional<std::string> choose_file() override { return host_.choose_file(); }
  std::optional<std::string> output_folder() override { return host_.output_folder(); }
  Form form() override { return host_.form(); }
  void page_unreadable(const UnreadablePage& page) override { host_.page_unreadable(page); }
  void gaps(const std::vector<UnreadablePage>& pages) override { host_.gaps(pages); }
  void note(std::string text) override { host_.note(std::move(text)); }
  void reading(const PagesProgress& progress) override {
    if (progress.bar > shown_) shown_ = progress.bar;
    host_.reading(progress);
  }
  void notices(const std::vector<std::string>& lines) override { host_.notices(lines); }
  void summary(std::string text) override { host_.summary(std::move(text)); }
  void unwritten(const std::vector<std::string>& files) override { host_.unwritten(files); }
  void ended(const RunEnd& end) override { host_.ended(end); }
  void refused() override { host_.refused(); }
  void failed(std::string description) override { host_.failed(std::move(description)); }
  void stopped(const std::string& run, const std::string& why,
               const std::string& progress) override {
    host_.stopped(run, why, progress);
  }
  const std::atomic<bool>* stop_flag() const override { return host_.stop_flag(); }
  std::string run_title() const override { return host_.run_title(); }
  RunSettings settings() const override { return host_.settings(); }
  std::optional<GivenAccessions> given_accessions() override { return host_.given_accessions(); }
  bool keeps_tables() const override { return host_.keeps_tables(); }
  void table(const std::string& file, const ResultTable& table) override {
    host_.table(file, table);
  }
  void tidy_table(const TidyTable& table) override { host_.tidy_table(table); }
  void unreachable(std::string description) override { host_.unreachable(std::move(description)); }

 private:
  RunHost& host_;
  std::atomic<int> shown_{0};
};

}  // namespace

void TaskContext::show_result() {
  boxes_own_results = true;
  const std::size_t gaps_before = gaps_reported_, notices_before = notices_reported_;
  if (pages_) {
    gaps_reported_ = report_gaps(host, *pages_, gaps_reported_);
    notices_reported_ = report_notices(host, *pages_, notices_reported_);
  }
  // Each section's box names its run and what it wrote, as the run's one box does.
  if (tell_end_) tell_end_(gaps_reported_ - gaps_before, notices_reported_ - notices_before);
  host.message(Box::Information, "Result", kResultText);
}

namespace {

// The frame's steps; `pages` is made once the folder check has passed.
RunOutcome frame(RunHost& outer, const TaskStart& start, const RunSettings& run,
                 const std::function<void(TaskContext&)>& work, std::optional<RunPages>& pages,
                 std::optional<TaskContext>& context) {
  WatchedHost host(outer);
  // A host that can be told to stop cuts the run's own requests under way as well.
  std::optional<ScopedRequestStop> stop_requests;
  if (const std::atomic<bool>* stop = host.stop_flag()) stop_requests.emplace(*stop);
  // Files written from here on are this run's; the file system's clock may lag a little.
  const auto started =
      std::filesystem::file_time_type::clock::now() - std::chrono::milliseconds(50);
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
    if (start.note) host.message(Box::Information, "Note", kNoteText);
    host.status("Loading");

    // Every page this run's clients read, on this thread, comes through the run's own source.
    pages.emplace(host, run);
    ScopedPageSource scope(*pages);

    context.emplace(host, *folder);
    TaskFrameAccess::set_pages(*context, *pages);
    TaskFrameAccess::set_run(*context, start.name, run.tidy);
    // Before a "Result" box: the files not written (a gap of the result), what was written and
    // the fates of the list's accessions, and the summary line that names the run.
    std::vector<std::string> unwritten_told;
    const auto tell_end = [&](std::size_t gaps, std::size_t notices) {
      std::vector<std::string> unwritten;
      for (const std::string& name : context->outputs_not_written(started))
        if (std::find(unwritten_told.begin(), unwritten_told.end(), name) == unwritten_told.end())
          unwritten.push_back(name);
      unwritten_told.insert(unwritten_told.end(), unwritten.begin(), unwritten.end());
      if (!unwritten.empty()) host.unwritten(unwritten_told);
      const RunEnd end = end_of(start, *context, *pages, unwritten);
      host.ended(end);
      host.summary(summary_of(start, *context, gaps, notices, unwritten, end));
    };
    TaskFrameAccess::set_end_teller(*context, tell_end);
    TaskFrameAccess::set_progress_source(*context, [&host] { return host.last_progress(); });
    if (start.ids_column) {
      if (std::optional<GivenAccessions> given = host.given_accessions()) {
        // A list its caller gave: read as the IDs file's column is, each trimmed, blanks left out.
        context->ids_file_name = given->name;
        for (const std::string& accession : given->accessions)
          if (std::string id = trim_white_space(accession); !id.empty())
            context->ids.push_back(std::move(id));
        if (context->ids.empty()) throw InputRejected("the list of accessions holds none");
      }
    }
    if (start.ids_column && context->ids_file_name.empty()) {
      std::optional<std::string> chosen = host.choose_file();
      // The user's own choice: nothing to report, the status stays "Loading".
      if (!chosen || chosen->empty()) return RunOutcome::Cancelled;
      context->ids_file_name = base_name(*chosen);
      try {
        context->ids = read_ids_file(*chosen, start.ids_column);
      } catch (const Error& e) {
        // An IDs file that cannot be read, or lacks its column, is input refused before any
        // request, as every other input of a run is.
        throw InputRejected(e.what());
      }
    }
    work(*context);
    // A run that named its files before it asked for anything (one chart per accession) is
    // told here that no page could be had: that is no result either.
    if (auto failure = pages->nothing_reached())
      throw SitesUnreachable("no page could be read, the site could not be reached: " + *failure);
    if (context->boxes_own_results) {
      // A run that boxes its own results may still have read pages since its last box.
      report_gaps(host, *pages, TaskFrameAccess::gaps_reported(*context));
      report_notices(host, *pages, TaskFrameAccess::notices_reported(*context));
      return RunOutcome::Done;
    }
    const std::size_t gaps = report_gaps(host, *pages, 0);
    const std::size_t notices = report_notices(host, *pages, 0);
    tell_end(gaps, notices);
    host.message(Box::Information, "Result", kResultText);
    return RunOutcome::Done;
  } catch (const InputRejected& e) {
    try {
      host.message(Box::Error, "Error", e.what());
      host.refused();
    } catch (...) {
    }
    return RunOutcome::Rejected;
  } catch (const ArgumentError& e) {
    // A field of the wrong kind, found by the run or a client's own check: before any request
    // it is input refused, as InputRejected is; after one, the run failed part-way.
    if (pages && pages->requests().empty()) {
      try {
        host.message(Box::Error, "Error", e.what());
        host.refused();
      } catch (...) {
      }
      return RunOutcome::Rejected;
    }
    try {
      host.failed(title_of(start, host) + " failed: " + e.what());
    } catch (...) {
    }
    return RunOutcome::Failed;
  } catch (const RunAborted& e) {
    // The window is gone, or the caller stopped the run: no box, but the word of how to go on.
    try {
      host.stopped(title_of(start, host), e.what(), stop_text(pages));
    } catch (...) {
    }
    return RunOutcome::Failed;
  } catch (const SitesUnreachable& e) {
    try {
      host.unreachable(title_of(start, host) + " failed: " + e.what());
    } catch (...) {
    }
    return RunOutcome::Failed;
  } catch (const std::exception& e) {
    try {
      host.failed(title_of(start, host) + " failed: " + e.what());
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

RunOutcome run_task(RunHost& host, const TaskStart& start,
                    const std::function<void(TaskContext&)>& work) {
  // The run's settings are in force on its thread for its length: its clients read its sites,
  // its pacer their rates.
  const ScopedRunSettings in_force(host.settings());
  const RunSettings& run = in_force.settings();
  RunRecord record;
  record.run = start.name;
  record.invocation = run.invocation;
  record.started = std::chrono::system_clock::now();
  std::optional<RunPages> pages;
  std::optional<TaskContext> context;
  const RunOutcome outcome = frame(host, start, run, work, pages, context);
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
      host.failed(std::string(start.name) + ": the run record cannot be written: " + e.what());
    } catch (...) {
    }
  }
  return outcome;
}

}  // namespace metaweave
