#pragma once
// The run host of the command line: status and progress on standard error (a bar redrawn in
// place on a terminal, plain lines otherwise), boxes printed, the file chooser answered by a
// flag.

#include <chrono>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

#include "app/cli/run_observer.h"
#include "app/runs/run_host.h"

namespace metaweave::cli {

class TerminalHost : public RunHost {
 public:
  TerminalHost(std::ostream& out, std::ostream& err, bool interactive,
               std::optional<std::string> folder, std::optional<std::string> ids_file,
               Form form = {}, RunObserver* observer = nullptr);

  void status(std::string text) override;
  void progress(int value) override;
  void message(Box kind, std::string title, std::string text) override;
  std::optional<std::string> choose_file() override;
  /// The accessions the caller gave as values, when it gave them.
  std::optional<GivenAccessions> given_accessions() override;
  void give_accessions(GivenAccessions given) { given_ = std::move(given); }
  /// The observer's wish.
  bool keeps_tables() const override;
  void table(const std::string& file, const ResultTable& table) override;
  void tidy_table(const TidyTable& table) override;
  void unreachable(std::string description) override;
  std::optional<std::string> output_folder() override;
  void failed(std::string description) override;
  /// "… stopped (asked to stop): 60 of 300 pages read and kept; the same command goes on from
  /// there" on the error output; the observer hears how far it came.
  void stopped(const std::string& run, const std::string& why,
               const std::string& progress) override;
  /// The dialog's fields, as the subcommand's flags gave them.
  Form form() override;
  /// One line on the error output per page that could not be read.
  void page_unreadable(const UnreadablePage& page) override;
  /// Lists them on the error output, and the run then exits 3.
  void gaps(const std::vector<UnreadablePage>& pages) override;
  /// Printed at once, on the error output.
  void note(std::string text) override;
  /// "Loading: 40 of 120 pages, about 1 min left": on a terminal in the bar's line, redrawn in
  /// place; otherwise a line at most every tenth of the list or every 10 seconds.
  void reading(const PagesProgress& progress) override;
  /// Listed on the error output.
  void notices(const std::vector<std::string>& lines) override;
  /// Listed on the error output, and the run then exits 3.
  void unwritten(const std::vector<std::string>& files) override;
  /// How many pages the result lacks.
  std::size_t gap_count() const;
  /// How many files the run was asked for and did not write.
  std::size_t unwritten_count() const;
  /// Kept for the end summary.
  void ended(const RunEnd& end) override;
  /// The run in the user's words, from its row.
  void set_run_title(std::string title) { title_ = std::move(title); }
  std::string run_title() const override { return title_; }
  /// The end of the run, once it is done: the folder, each file with its rows (their count
  /// alone past ten), the accessions' fates and the list of those not read.
  void print_end_summary();
  /// How many pages were laid out unlike the site's usual page.
  std::size_t notice_count() const;

 private:
  void draw();
  void end_bar_line();
  // A report the observer hears too; a stop it asked for ends the run here.
  template <typename Tell>
  void tell(Tell&& what);

  mutable std::mutex mutex_;
  std::ostream& out_;
  std::ostream& err_;
  bool interactive_;
  std::optional<std::string> folder_;
  std::optional<std::string> ids_file_;
  std::optional<GivenAccessions> given_;
  Form form_;
  RunObserver* observer_;
  std::string status_;        // the run's own
  std::string reading_text_;  // shown instead while a list of pages comes in
  int progress_ = 0;
  std::optional<int> own_progress_;  // the run's last own value
  std::string last_logged_;          // the last line a log got, while no other came after it
  bool bar_open_ = false;            // the bar's line is on screen without its line feed
  std::size_t gaps_ = 0;
  std::size_t notices_ = 0;
  std::size_t unwritten_ = 0;
  std::optional<RunEnd> end_;
  std::string title_;
  std::size_t printed_done_ = 0;
  std::chrono::steady_clock::time_point printed_at_{};
};

}  // namespace metaweave::cli
