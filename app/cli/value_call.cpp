/*
 * Runs a command given as values on a worker thread and hands its reports and outcome to the
 * caller's thread. command_call starts from the environment's settings, lays the given values over
 * them, and refuses unreadable ones with InputRejected before anything runs. ValueCall's worker
 * runs run_call with a shared Observer that records every report under one mutex. The caller
 * drains queued progress with wait, then takes the CallOutcome once the run has ended.
 * file_columns and failure_text shape the results for each front end alike.
 */
#include "app/cli/value_call.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <sstream>

#include "app/cli/global_flags.h"
#include "app/cli/run_observer.h"
#include "app/runs/task_frame.h"
#include "charts/figure/fonts.h"

namespace metaweave::cli {

CommandCall command_call(std::vector<std::string> command,
                         std::vector<std::pair<std::string, CommandInput>> inputs,
                         std::optional<std::vector<std::string>> accessions,
                         const std::string& ids_name, const GivenSettings& given) {
  CommandCall call;
  call.command = std::move(command);
  call.inputs = std::move(inputs);
  if (accessions) call.accessions = GivenAccessions{ids_name, std::move(*accessions)};
  call.demo = given.demo;

  RunSettings& settings = call.settings;
  settings = settings_from_environment();
  // A given site key replaces the base of the site_table row with that key, through the row's
  // member pointer; keys matching no row are ignored.
  for (const auto& [key, base] : given.sites)
    for (const SiteRow& row : site_table())
      if (key == row.key) settings.sites.*row.base = base;
  // A store of true keeps the environment's folder, false drops it, and a string names a new
  // folder.
  if (given.store) {
    if (const bool* keep = std::get_if<bool>(&*given.store)) {
      if (!*keep) settings.store_folder.reset();
    } else {
      settings.store_folder = std::get<std::string>(*given.store);
    }
  } else if (given.demo) {
    // The sample sites answer on a new port at every start: their pages are never asked again.
    settings.store_folder.reset();
  }
  if (given.max_age) {
    const auto age = parse_duration(*given.max_age);
    if (!age)
      throw InputRejected("max_age: not a duration: \"" + *given.max_age +
                          "\" (12h, 30m, 7d or days)");
    settings.max_age = *age;
  }
  settings.offline = given.offline;
  settings.strict = given.strict;
  settings.tidy = given.tidy;
  // This is checked after the store is settled, so offline with store false, or with demo and no
  // store given, is refused.
  if (settings.offline && !settings.store_folder)
    throw InputRejected("offline: only kept pages are read, and no page store is in use");
  if (given.record) {
    settings.record = true;
    settings.record_file = *given.record;
  }
  if (given.invocation) settings.invocation = *given.invocation;
  // Applied over the sites the call reads, the demo's too.
  for (const auto& [key, rate] : given.rates) call.rates.emplace_back(key, rate);
  return call;
}

// The priority is the Error box, then the failure, then the last non-blank line of err. For
// example, err "warn\nboom\n  \n" gives "boom".
std::string CallOutcome::failure_text() const {
  if (error_box) return *error_box;
  if (failure) return *failure;
  std::istringstream lines(err);
  std::string line, last;
  while (std::getline(lines, line))
    if (line.find_first_not_of(" \t\r") != std::string::npos) last = line;
  return last.empty() ? "the run failed" : last;
}

std::vector<FileColumn> file_columns(const ResultTable& table) {
  std::vector<FileColumn> columns(table.columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) {
    FileColumn& column = columns[c];
    bool any = false, all_numbers = true;
    for (const auto& row : table.rows) {
      // A row shorter than the table counts as an empty cell.
      std::string text = c < row.size() ? cell_text(row[c]) : std::string();
      std::optional<double> number = text.empty() ? std::nullopt : parse_number(text);
      any = any || !text.empty();
      all_numbers = all_numbers && (text.empty() || number);
      column.texts.push_back(std::move(text));
      column.numbers.push_back(number);
    }
    // Empty cells do not break the rule, but at least one cell must have text. "1", "" and "2" is
    // numeric; "1" and "x" is not; an all-empty column is not.
    column.numeric = any && all_numbers;
  }
  return columns;
}

// What the run tells, kept for the calling thread, which takes it under the same lock.
class ValueCall::Observer : public RunObserver {
 public:
  // Repeats the current percent as done of 100, so a display keeps its bar while the stage text
  // changes.
  void status(const std::string& text) override {
    std::lock_guard lock(mutex_);
    stage_ = text;
    push({stage_, percent_, 100, text, static_cast<int>(percent_)});
  }
  void progress(int value) override {
    std::lock_guard lock(mutex_);
    // The bar never goes back. After 40 then 30, percent stays 40 while done shows 30.
    percent_ = std::max(percent_, static_cast<long>(value));
    push({stage_, value, 100, stage_, static_cast<int>(percent_)});
  }
  void reading(const PagesProgress& pages) override {
    std::lock_guard lock(mutex_);
    percent_ = std::max(percent_, static_cast<long>(pages.bar));
    push({stage_, static_cast<long>(pages.done), static_cast<long>(pages.of), describe(pages),
          static_cast<int>(percent_)});
  }
  void gaps(const std::vector<UnreadablePage>& pages) override {
    std::lock_guard lock(mutex_);
    // Each gaps report replaces the earlier list, while notices and notes accumulate.
    outcome_.unreadable = pages;
  }
  void notices(const std::vector<std::string>& lines) override {
    std::lock_guard lock(mutex_);
    outcome_.notices.insert(outcome_.notices.end(), lines.begin(), lines.end());
  }
  void note(const std::string& text) override {
    std::lock_guard lock(mutex_);
    outcome_.notes.push_back(text);
  }
  void message(Box kind, const std::string&, const std::string& text) override {
    std::lock_guard lock(mutex_);
    if (kind == Box::Error) outcome_.error_box = text;
  }
  void failed(const std::string& description) override {
    std::lock_guard lock(mutex_);
    outcome_.failure = description;
  }
  void unreachable(const std::string& description) override {
    std::lock_guard lock(mutex_);
    // Unreachable also counts as a failure, so failure_text gives its description.
    outcome_.failure = description;
    outcome_.unreachable = true;
  }
  void checked(const std::string& probe, const std::string& verdict) override {
    std::lock_guard lock(mutex_);
    outcome_.checks.emplace_back(probe, verdict);
  }
  bool wants_tables() const override { return true; }
  void tidy_table(const TidyTable& table) override {
    std::lock_guard lock(mutex_);
    // Written again as the run adds to it: its last rows are the table.
    for (auto& kept : outcome_.tidy)
      if (kept.name == table.name) {
        kept = table;
        return;
      }
    outcome_.tidy.push_back(table);
  }
  void table(const std::string& file, const ResultTable& table) override {
    std::lock_guard lock(mutex_);
    // A file written again (a section's retry) holds its last table.
    for (auto& [name, kept] : outcome_.tables)
      if (name == file) {
        kept = table;
        return;
      }
    outcome_.tables.emplace_back(file, table);
  }
  void ended(const RunEnd& end) override {
    std::lock_guard lock(mutex_);
    outcome_.end = end;
  }
  void stopped(const std::string& progress) override {
    std::lock_guard lock(mutex_);
    outcome_.stopped = progress;
  }

  // Sets ended_ and wakes any waiter under the lock, so wait cannot miss the end.
  void finish(int code, std::string err) {
    std::lock_guard lock(mutex_);
    outcome_.code = code;
    outcome_.err = std::move(err);
    ended_ = true;
    changed_.notify_all();
  }
  std::deque<CallProgress> wait(std::chrono::milliseconds most, bool& ended) {
    std::unique_lock lock(mutex_);
    // Returns early on the end or on any queued report. On a timeout the deque is empty and ended
    // is false.
    changed_.wait_for(lock, most, [&] { return ended_ || !reports_.empty(); });
    ended = ended_;
    // Empties the queue, so each report is handed out once.
    return std::exchange(reports_, {});
  }
  CallOutcome take_outcome() {
    std::lock_guard lock(mutex_);
    // Moves the outcome out; a second call gets what is left after the move.
    return std::move(outcome_);
  }

 private:
  // Called only with mutex_ already held by the reporting method.
  void push(CallProgress report) {
    reports_.push_back(std::move(report));
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<CallProgress> reports_;
  std::string stage_;
  long percent_ = 0;
  bool ended_ = false;
  CallOutcome outcome_;
};

ValueCall::ValueCall(CommandCall call) : observer_(std::make_shared<Observer>()) {
  // The lambda holds its own shared_ptr to the observer, so the observer lives until the thread
  // finishes.
  worker_ = std::thread([observer = observer_, call = std::move(call)] {
    std::ostringstream out, err;
    int code = kFailed;
    try {
      // An exception leaves code at kFailed and its message ends up in err. finish runs either
      // way, so a waiter always learns of the end.
      code = run_call(call, out, err, observer.get());
    } catch (const std::exception& e) {
      err << "metaweave-cli: " << e.what() << "\n";
    }
    observer->finish(code, err.str());
  });
}

ValueCall::~ValueCall() {
  // Stopping before joining keeps the destructor from waiting out a whole run.
  stop();
  join();
}

std::deque<CallProgress> ValueCall::wait(std::chrono::milliseconds most, bool& ended) {
  return observer_->wait(most, ended);
}

void ValueCall::stop() {
  // Only sets the flag and returns at once; join waits for the thread.
  observer_->stop = true;
}

void ValueCall::join() {
  if (worker_.joinable()) worker_.join();
}

CallOutcome ValueCall::take_outcome() {
  return observer_->take_outcome();
}

void prepare_charts() {
  charts::prepare_chart_facility();
}

}  // namespace metaweave::cli
