#pragma once
// A command asked for by value and run on a thread of its own, for the front ends that live in
// another program's process (the Python module, the R package). The caller builds the call from
// its language's arguments, waits on the call's reports from its own thread (where its progress
// display, its interrupt and its language's objects live), and takes the outcome as plain
// values when the run has ended. Nothing here knows Python or R.

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "app/cli/cli_app.h"
#include "app/runs/run_host.h"
#include "app/runs/tidy_table.h"
#include "clients/core/result_table.h"

namespace metaweave::cli {

/// The settings a caller gives as values; what it leaves out is the environment's as it is at
/// the call.
struct GivenSettings {
  std::map<std::string, std::string> sites;  // by site key ("hmdb"): this call's base address
  std::map<std::string, double> rates;       // by site key, over the sites (the demo's too)
  /// Keep pages: unset for the default folder, false for none, or a folder.
  std::optional<std::variant<bool, std::string>> store;
  std::optional<std::string> max_age;  // "12h", "30m", "7d", "3600s"
  bool offline = false, strict = false, tidy = false, demo = false;
  std::optional<std::string> record;      // the run record's path
  std::optional<std::string> invocation;  // the call as its user wrote it, for the record
};

/// The call as its values give it. A setting that does not read is refused (InputRejected),
/// before anything starts.
CommandCall command_call(std::vector<std::string> command,
                         std::vector<std::pair<std::string, CommandInput>> inputs,
                         std::optional<std::vector<std::string>> accessions,
                         const std::string& ids_name, const GivenSettings& settings);

/// One report for a progress display: the stage, done of total, a message, and the bar as the
/// window shows it (0 to 100, never going back).
struct CallProgress {
  std::string stage;
  long done = 0;
  long total = 0;
  std::string message;
  int percent = 0;
};

/// What a run told and left, once it has ended.
struct CallOutcome {
  int code = kFailed;
  std::vector<UnreadablePage> unreadable;
  std::vector<std::string> notices, notes;
  std::optional<RunEnd> end;
  std::optional<std::string> error_box, failure;
  bool unreachable = false;  // failed because not one page could be had
  std::vector<std::pair<std::string, std::string>> checks;  // doctor: probe, verdict
  std::vector<std::pair<std::string, ResultTable>> tables;  // by file name, as last written
  std::vector<TidyTable> tidy;
  std::optional<std::string> stopped;  // stopped: how far the run came and how to go on
  std::string err;                     // what the command printed on its error output
  /// The failure in one line: the Error box, the failure, or the last line printed.
  std::string failure_text() const;
};

/// A column of a table of the run's files as the front ends give it: each cell's text (empty
/// where the cell is), and, where every cell that is not empty reads as a number (and one
/// does), `numeric` with those numbers; the same rule for every front end.
struct FileColumn {
  std::vector<std::string> texts;
  std::vector<std::optional<double>> numbers;  // beside the texts; none where empty
  bool numeric = false;
};
std::vector<FileColumn> file_columns(const ResultTable& table);

class ValueCall {
 public:
  /// Starts the command on a thread of its own.
  explicit ValueCall(CommandCall call);
  /// Stops the command if it still runs, and waits for it.
  ~ValueCall();
  ValueCall(const ValueCall&) = delete;
  ValueCall& operator=(const ValueCall&) = delete;

  /// Waits up to `most` for a report or the end; gives the reports since the last call, and
  /// `ended` once the command has ended.
  std::deque<CallProgress> wait(std::chrono::milliseconds most, bool& ended);
  /// Asks the command to stop: its requests end soon and it stops at its next report, writing
  /// no file half.
  void stop();
  /// Waits until the command's thread has ended.
  void join();
  /// What the command told and left, handed over once it has ended (after join()): its
  /// tables are moved out, not copied, so it is taken once.
  CallOutcome take_outcome();

 private:
  class Observer;
  std::shared_ptr<Observer> observer_;
  std::thread worker_;
};

/// Makes the chart facility ready; called once on the process's main thread before a chart run.
void prepare_charts();

}  // namespace metaweave::cli
