#pragma once
// The task frame: the one way every run checks the output folder, reports its status, asks
// for its IDs file, and ends. A run's own work is a function called in the middle.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/runs/run_entry.h"
#include "app/runs/run_host.h"
#include "app/runs/tidy_table.h"

namespace metaweave {

inline constexpr const char* kNoFolderText = "Please select a folder to save the result in";
inline constexpr const char* kNoteText =
    "This process will take time depending on the data size and the internet connection speed";
inline constexpr const char* kResultText = "All result have been saved";

/// Where the bar stands once a run has read every page it reads: what is left is the writing.
inline constexpr int kPagesRead = 95;

/// How the frame starts a run: its name, the Note box, the IDs column its chooser reads.
struct TaskStart {
  const char* name;                  // the run's name, for the error output
  bool note = false;                 // show the "Note" box before starting
  const char* ids_column = nullptr;  // read this column of a chosen IDs file
};

/// What the run's own work gets from the frame.
struct TaskContext {
  TaskContext(RunHost& host, std::filesystem::path folder)
      : host(host), folder(std::move(folder)) {}

  RunHost& host;
  std::filesystem::path folder;
  std::string ids_file_name;     // base name of the chosen IDs file, extension included
  std::vector<std::string> ids;  // the IDs column, in file order

  /// The path of `file_name` in the output folder. Before the run's first file: when the run
  /// asked for pages and could reach none, it fails here, writing nothing (files of "NaN" would
  /// read as a result).
  std::filesystem::path output(const std::string& file_name) const;
  /// Writes `table` as the output file `file_name`; a host that keeps the run's tables as
  /// values hears it too.
  void write_table(const ResultTable& table, const std::string& file_name);
  /// Writes the tables stacked in `stack` as `file_name`; `kept`, the same tables stacked in
  /// memory where the host keeps tables (stacks are written without holding them otherwise).
  void write_stack(const class StackedCsv& stack, const ResultTable* kept,
                   const std::string& file_name);
  /// How many distinct files the run named with output().
  std::size_t outputs_named() const { return outputs_.size(); }
  /// The files named with output(), in the order named.
  const std::vector<std::string>& outputs_named_in_order() const { return outputs_; }
  /// The files named with output(), in the order named, that were not written since `since`.
  std::vector<std::string> outputs_not_written(std::filesystem::file_time_type since) const;

  /// The pages the run reads next, in the order it reads them: fetched ahead, each site side by
  /// side at its own pace. While they come in, the status says how many are in and how long
  /// the rest will take, and the bar moves from its last value towards `next_progress`, never
  /// past it. Reading pages is most of a run's time: a run whose pages are all its network
  /// work gives kPagesRead, so that the bar follows them; its own later values that lie below
  /// are met already and show nothing new.
  void expect_pages(const std::vector<std::string>& urls,
                    std::optional<int> next_progress = std::nullopt);
  /// The output file that the pages read from now on are read for: a page laid out otherwise
  /// is named with the files whose rows it may have misplaced.
  void reading_for(const std::string& file_name);
  /// The first output file the run named, if any (the run record goes beside it).
  const std::optional<std::filesystem::path>& first_output() const { return first_output_; }

  /// The run's tidy tables are asked for (the setting "tidy"): a run that has them adds them
  /// with write_tidy.
  bool tidy_on() const { return tidy_; }
  /// Adds to the run's tidy tables (the rows of a table of a name it has added before go below
  /// those) and writes them all into tidy/ of the output folder, named after the run and its
  /// IDs file, with their resources in tidy/datapackage.json.
  void write_tidy(std::vector<TidyTable> tables);
  /// What has become of each accession of the run's list so far.
  std::vector<AccessionFate> fates() const;

  /// The fields of the run's dialog, read from the host at the first call, then kept: a run
  /// reads its dialog once.
  const Form& form();

  /// For a run made of sections that each end with their own "Result" box: names the pages
  /// that could not be read since the last box (in its details), then shows the box. Once a run
  /// has called it, or set `boxes_own_results`, the frame shows no box of its own at the end.
  void show_result();
  bool boxes_own_results = false;
  /// For a search: how many entries it found; its summary says when it found none.
  std::optional<std::size_t> found;

 private:
  void tell_pages();

  std::optional<Form> form_;
  std::string run_name_;
  bool tidy_ = false;
  std::vector<TidyTable> tidy_tables_;
  class RunPages* pages_ = nullptr;
  std::size_t gaps_reported_ = 0;
  std::size_t notices_reported_ = 0;
  int plan_from_ = 0, plan_to_ = 0;
  std::size_t told_done_ = 0;
  std::chrono::steady_clock::time_point told_at_{};
  std::function<int()> last_progress_;
  std::function<void(std::size_t gaps, std::size_t notices)> tell_end_;
  std::size_t outputs_told_ = 0;
  friend struct TaskFrameAccess;
  mutable std::optional<std::filesystem::path> first_output_;
  mutable std::vector<std::string> outputs_;
};

/// Thrown by a run's own input check: the frame shows the "Error" box with this text and the
/// run ends, having written nothing.
class InputRejected : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Runs the frame around `work`. `work` sets its own progress values and, at its end, progress
/// 100 and status "Done" in the order its run gives; the frame then shows the "Result" box.
RunOutcome run_task(RunHost& host, const TaskStart& start,
                    const std::function<void(TaskContext&)>& work);

/// The part of a chosen path after its last "/".
std::string base_name(const std::string& path);

}  // namespace metaweave
