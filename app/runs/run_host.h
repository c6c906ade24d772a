#pragma once
// What a run needs of the window that owns it. The GUI posts these to its UI thread, the CLI
// prints them, tests record them. Nothing here knows a widget.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/runs/fates.h"
#include "app/runs/form.h"
#include "app/runs/run_settings.h"
#include "app/runs/tidy_table.h"
#include "clients/core/page_source.h"
#include "clients/core/result_table.h"

namespace metaweave {

enum class Box { Error, Information };

/// Thrown by a host whose window is gone: the run stops at its next report.
class RunAborted : public std::runtime_error {
 public:
  RunAborted() : std::runtime_error("the window of the run was closed") {}
  /// Stopped for another reason (Ctrl-C, a caller's stop), which `why` names.
  explicit RunAborted(const std::string& why) : std::runtime_error(why) {}
};

/// Where the run stands in a long list of pages, between two of its own progress values.
struct PagesProgress {
  std::size_t done = 0;  // pages had (from the sites or the store), or failed for good
  std::size_t of = 0;
  /// The rest at the sites' pace, each site side by side; none when it cannot be told.
  std::optional<std::chrono::seconds> left = {};
  /// The bar meanwhile: from the run's last value towards its next, never past it.
  int bar = 0;
};

/// How a run ended, for the host to tell where its user looks: the files, the accessions' fates.
struct RunEnd {
  std::string run;  // in the user's words: "Search using IDs (HMDB)"
  std::filesystem::path folder;
  struct File {
    std::string name;
    std::optional<std::size_t> rows;  // a table's rows, header left out; none for a chart
  };
  std::vector<File> files;             // written by the run, in the order named
  std::vector<std::string> unwritten;  // named and not written
  /// For a run of a list: the counts, and the accessions the result lacks with their fates.
  std::optional<FateCounts> fates;
  std::vector<AccessionFate> not_read;
  std::string unread_file;  // the file that lists them, in `folder`; empty when none
};

/// The accessions a caller gave as values, in place of an IDs file: `name` stands for the file's
/// name in the run's file names ("Geninfo_ids.csv").
struct GivenAccessions {
  std::string name = "ids.csv";
  std::vector<std::string> accessions;
};

/// "Loading: 123 of 2,000 pages, about 8 min left".
std::string describe(const PagesProgress& progress);

struct RunHost {
  virtual ~RunHost() = default;
  /// Everything the run needs from outside (sites, rates, store, offline, strict, record), as
  /// its front end built them; by default those in scope on the thread that made the host.
  virtual RunSettings settings() const { return settings_; }
  void set_settings(RunSettings settings) { settings_ = std::move(settings); }
  /// The window's status label.
  virtual void status(std::string text) = 0;
  /// The window's progress bar, 0 to 100.
  virtual void progress(int value) = 0;
  /// A modal box with one OK button; returns once it is closed.
  virtual void message(Box kind, std::string title, std::string text) = 0;
  /// The open-file chooser; nullopt when cancelled.
  virtual std::optional<std::string> choose_file() = 0;
  /// The accessions of the run's list as its caller gave them (Python, R), read instead of
  /// asking the chooser for an IDs file; none: the chooser answers.
  virtual std::optional<GivenAccessions> given_accessions() { return std::nullopt; }
  /// A caller that takes the run's tables as values (Python, R) hears each as it is written.
  virtual bool keeps_tables() const { return false; }
  virtual void table(const std::string& file, const ResultTable& table) { (void)file, (void)table; }
  /// The same of a tidy table, by its name ("properties"), each time the run writes it.
  virtual void tidy_table(const TidyTable& table) { (void)table; }
  /// The output folder chosen for the program, if any.
  virtual std::optional<std::string> output_folder() = 0;
  /// The fields of the dialog whose button started the run, read now (an empty form for a run
  /// started from a window).
  virtual Form form() = 0;
  /// A page the run's clients could not read and absorbed; hosts write it to the error output.
  virtual void page_unreadable(const UnreadablePage& page) = 0;
  /// Before the "Result" box of a run whose result has gaps: the pages that could not be read
  /// after their tries (not those the site said it does not hold). The box's text stays as it
  /// is; hosts name these pages beside it.
  virtual void gaps(const std::vector<UnreadablePage>& pages) = 0;
  /// A fact to tell beside the result ("the site has more results than were read"): the
  /// terminal prints it at once, the window adds it to the "Result" box's detailed text.
  virtual void note(std::string text) = 0;
  /// How far a long list of pages has come: the status line and the bar follow it until the
  /// run's next own status or progress value.
  virtual void reading(const PagesProgress& progress) = 0;
  /// Before the "Result" box: the pages that were read but laid out unlike the site's usual
  /// page, one line each ("HMDB0000002: 4 tables, not 8: its rows in … may be misplaced").
  /// The files hold what was read from them; hosts name them beside the result.
  virtual void notices(const std::vector<std::string>& lines) = 0;
  /// Before the "Result" box: the files the run named for its result and did not write (a chart
  /// that could not be drawn), by name. The result lacks them: hosts name them beside it, and a
  /// run that ends so has gaps, as one with pages that could not be read.
  virtual void unwritten(const std::vector<std::string>& files) { (void)files; }
  /// Before the "Result" box: the run in the user's words and how it ended ("Search using IDs
  /// (HMDB): done, 7 files in /data/out"), for a host that shows several runs' boxes.
  virtual void summary(std::string text) { (void)text; }
  /// Before the "Result" box: what the run wrote and what became of its list's accessions.
  virtual void ended(const RunEnd& end) { (void)end; }
  /// After the "Error" box of a run refused by its own input check: the run never started, so
  /// a window shows again what it showed before the run ("Loading" would say otherwise).
  virtual void refused() {}
  /// The run was stopped (its window closed, its Stop button, Ctrl-C): `why` says by what and
  /// `progress` how far it came and how to go on ("60 of 300 pages read and kept; the same
  /// command goes on from there"). By default told as a failure.
  virtual void stopped(const std::string& run, const std::string& why,
                       const std::string& progress) {
    failed(run + " stopped (" + why + "): " + progress);
  }
  /// The run in the user's words ("Search using IDs (HMDB)"), as the front end that started it
  /// knows it from the run's row; empty: the frame names the run by its function's name.
  virtual std::string run_title() const { return {}; }
  /// Turned true when the run is to stop: the frame then cuts its requests under way too.
  virtual const std::atomic<bool>* stop_flag() const { return nullptr; }
  /// A run stopped by a failure it did not absorb; `description` says why. Hosts show it (the
  /// user must not be left with "Loading" and no word) and write it to the error output.
  virtual void failed(std::string description) = 0;
  /// The run failed because not one page could be had: the site could not be reached. Told as
  /// any failure, unless the host tells it apart.
  virtual void unreachable(std::string description) { failed(std::move(description)); }

 private:
  RunSettings settings_ = settings_in_scope();
};

}  // namespace metaweave
