/*
 * Answers a run's host calls on the command line. It serves the answers given at construction
 * (folder, IDs file, form), draws progress on stderr as a bar redrawn in place or as log lines
 * that skip repeats, prints failures, gaps, notices and unwritten files, and keeps counts that
 * run_with_terminal_host reads afterwards to choose the exit code. Each report goes first to an
 * optional RunObserver. A mutex guards the drawing state and counts, since reports may arrive from
 * several threads. Reports sent through tell also check the observer's stop flag and end the run
 * by throwing RunAborted.
 */
#include "app/cli/terminal_host.h"

#include <algorithm>
#include <utility>

#include "app/runs/run_notices.h"

namespace metaweave::cli {

TerminalHost::TerminalHost(std::ostream& out, std::ostream& err, bool interactive,
                           std::optional<std::string> folder, std::optional<std::string> ids_file,
                           Form form, RunObserver* observer)
    : out_(out),
      err_(err),
      interactive_(interactive),
      folder_(std::move(folder)),
      ids_file_(std::move(ids_file)),
      form_(std::move(form)),
      observer_(observer) {}

// Only the run's own reports stop it: a page may fail, and a box be shown, on a thread that
// must not throw.
template <typename Tell>
void TerminalHost::tell(Tell&& what) {
  // With no observer there is nobody to tell and no stop flag to read.
  if (!observer_) return;
  what(*observer_);
  // The observer has already heard the report when the stop flag is read. status, progress, note,
  // reading and ended come through here.
  if (observer_->stop.load()) throw RunAborted("asked to stop");
}

void TerminalHost::draw() {
  const std::string& shown = reading_text_.empty() ? status_ : reading_text_;
  if (interactive_) {
    constexpr int kWidth = 30;
    // Assumes a value from 0 to 100: 45 gives 45*30/100 = 13 '#' and 17 blanks.
    const int filled = progress_ * kWidth / 100;
    // "\r\033[K" returns to the start of the line and clears it, so each draw overwrites the last.
    // The percentage is padded to three columns: 5 shows as "  5".
    err_ << "\r\033[K[" << std::string(filled, '#') << std::string(kWidth - filled, ' ') << "] "
         << (progress_ < 10    ? "  "
             : progress_ < 100 ? " "
                               : "")
         << progress_ << "%  " << shown << std::flush;
    // Records that the cursor sits at the end of the bar, so that end_bar_line knows to add a
    // newline before other output.
    bar_open_ = true;
  } else {
    std::string line = std::string("[") +
                       (progress_ < 10    ? "  "
                        : progress_ < 100 ? " "
                                          : "") +
                       std::to_string(progress_) + "%] " + shown + "\n";
    // A log gets no line that only says again what the line before it said.
    if (line == last_logged_) return;
    err_ << line;
    last_logged_ = std::move(line);
  }
}

void TerminalHost::end_bar_line() {
  last_logged_.clear();  // other lines come between
  // The newline is only needed when a bar was left unfinished on its line.
  if (bar_open_) err_ << "\n";
  bar_open_ = false;
}

void TerminalHost::status(std::string text) {
  // The observer is told before the lock is taken, so a throw for a stop request leaves the mutex
  // and the drawn state untouched.
  tell([&](RunObserver& o) { o.status(text); });
  std::lock_guard lock(mutex_);
  status_ = std::move(text);
  // A new status replaces any page-reading text on the line.
  reading_text_.clear();
  draw();
}

void TerminalHost::progress(int value) {
  tell([&](RunObserver& o) { o.progress(value); });
  std::lock_guard lock(mutex_);
  // A run that sets the same value after each page of a list says nothing new: the line of
  // pages stays, and a log gets no line per page.
  if (value == own_progress_) return;
  // own_progress_ is kept apart from progress_ because reading may push the bar higher. If the run
  // sets 40, a reading raises the bar to 55, and the run sets 40 again, the call is skipped and
  // the bar stays at 55.
  own_progress_ = value;
  progress_ = value;
  reading_text_.clear();
  draw();
}

void TerminalHost::message(Box kind, std::string title, std::string text) {
  // Told directly rather than through tell, so a stop request never throws from here.
  if (observer_) observer_->message(kind, title, text);
  std::lock_guard lock(mutex_);
  end_bar_line();
  (kind == Box::Error ? err_ : out_) << title << ": " << text << std::endl;
}

// After the first call ids_file_ is empty, so any later chooser gets nullopt.
std::optional<std::string> TerminalHost::choose_file() {
  std::lock_guard lock(mutex_);
  // The flag answers the one chooser of a run.
  return std::exchange(ids_file_, std::nullopt);
}

std::optional<GivenAccessions> TerminalHost::given_accessions() {
  std::lock_guard lock(mutex_);
  return given_;
}

bool TerminalHost::keeps_tables() const {
  return observer_ && observer_->wants_tables();
}

void TerminalHost::table(const std::string& file, const ResultTable& table) {
  if (observer_) observer_->table(file, table);
}

void TerminalHost::tidy_table(const TidyTable& table) {
  if (observer_) observer_->tidy_table(table);
}

void TerminalHost::unreachable(std::string description) {
  // Printed through failed first, then also reported to the observer as unreachable.
  failed(description);
  if (observer_) observer_->unreachable(description);
}

std::optional<std::string> TerminalHost::output_folder() {
  std::lock_guard lock(mutex_);
  return folder_;
}

Form TerminalHost::form() {
  std::lock_guard lock(mutex_);
  // Returns a copy taken under the lock, so the run may keep it across threads.
  return form_;
}

void TerminalHost::page_unreadable(const UnreadablePage& page) {
  if (observer_) observer_->page_unreadable(page);
  std::lock_guard lock(mutex_);
  end_bar_line();
  err_ << "metaweave-cli: cannot read " << describe(page) << std::endl;
  // Only the terminal bar is redrawn below the message; a log gets its next line at the next
  // report.
  if (interactive_) draw();
}

void TerminalHost::gaps(const std::vector<UnreadablePage>& pages) {
  if (observer_) observer_->gaps(pages);
  std::lock_guard lock(mutex_);
  end_bar_line();
  // Assigned, not added, so the last list reported is the one counted.
  gaps_ = pages.size();
  err_ << "metaweave-cli: " << pages.size() << (pages.size() == 1 ? " page" : " pages")
       << " could not be read; the result lacks them:\n";
  for (const UnreadablePage& page : pages) err_ << "  " << describe(page) << "\n";
  err_ << std::flush;
}

void TerminalHost::note(std::string text) {
  tell([&](RunObserver& o) { o.note(text); });
  std::lock_guard lock(mutex_);
  end_bar_line();
  err_ << "metaweave-cli: " << text << std::endl;
}

void TerminalHost::reading(const PagesProgress& pages) {
  tell([&](RunObserver& o) { o.reading(pages); });
  std::lock_guard lock(mutex_);
  // The max keeps a page list from moving the bar backwards.
  progress_ = std::max(progress_, pages.bar);
  reading_text_ = describe(pages);
  if (interactive_) {
    draw();
  } else {
    // A log file gets a line now and then, not one per page.
    const auto now = std::chrono::steady_clock::now();
    // A log line is due at every tenth of the list: of=250 gives a step of 25. The max keeps a
    // list shorter than 10 from giving a step of 0.
    const std::size_t step = std::max<std::size_t>(1, pages.of / 10);
    // A default time point means nothing has been printed yet for this list.
    const bool first = printed_at_ == std::chrono::steady_clock::time_point{};
    const bool tenth_more = pages.done >= printed_done_ + step;
    const bool ten_seconds = now - printed_at_ >= std::chrono::seconds(10);
    if (first || tenth_more || ten_seconds ||
        (pages.done == pages.of && pages.done != printed_done_)) {
      printed_done_ = pages.done;
      printed_at_ = now;
      draw();
    }
  }
  // Once the list is in, the run's own status stands again.
  if (pages.done >= pages.of) {
    reading_text_.clear();
    // Reset so that the next list starts again with a printed first line.
    printed_at_ = {};
    printed_done_ = 0;
  }
}

void TerminalHost::notices(const std::vector<std::string>& lines) {
  if (observer_) observer_->notices(lines);
  std::lock_guard lock(mutex_);
  end_bar_line();
  // Added across calls, unlike gaps_ and unwritten_.
  notices_ += lines.size();
  err_ << "metaweave-cli: " << lines.size() << (lines.size() == 1 ? " page" : " pages")
       << " laid out unlike the site's usual page; the files hold what was read from "
       << (lines.size() == 1 ? "it" : "them") << ":\n";
  for (const std::string& line : lines) err_ << "  " << line << "\n";
  err_ << std::flush;
}

void TerminalHost::stopped(const std::string& run, const std::string& why,
                           const std::string& progress) {
  // Told only: a stopped run must not be stopped again by its own report.
  if (observer_) observer_->stopped(progress);
  // Printed through failed, which does not check the stop flag.
  failed(run + " stopped (" + why + "): " + progress);
}

void TerminalHost::unwritten(const std::vector<std::string>& files) {
  if (observer_) observer_->unwritten(files);
  std::lock_guard lock(mutex_);
  end_bar_line();
  unwritten_ = files.size();
  err_ << "metaweave-cli: " << files.size() << (files.size() == 1 ? " file was" : " files were")
       << " not written; the result lacks " << (files.size() == 1 ? "it" : "them") << ":\n";
  for (const std::string& file : files) err_ << "  " << file << "\n";
  err_ << std::flush;
}

void TerminalHost::ended(const RunEnd& end) {
  tell([&](RunObserver& o) { o.ended(end); });
  std::lock_guard lock(mutex_);
  // Kept for print_end_summary, which run_with_terminal_host calls only for a Done outcome.
  end_ = end;
}

void TerminalHost::print_end_summary() {
  std::lock_guard lock(mutex_);
  if (!end_) return;
  end_bar_line();
  const RunEnd& end = *end_;
  constexpr std::size_t kListed = 10;
  const std::size_t files = end.files.size();
  err_ << "metaweave-cli: " << end.run << ": " << files << (files == 1 ? " file" : " files")
       << " in " << end.folder.string() << (files > 0 && files <= kListed ? ":\n" : "\n");
  if (files <= kListed)
    for (const RunEnd::File& file : end.files) {
      err_ << "  " << file.name;
      if (file.rows) err_ << " (" << counted(*file.rows) << (*file.rows == 1 ? " row)" : " rows)");
      err_ << "\n";
    }
  // The fates line is printed only when the run reported them, and it names the unread file only
  // when the run gave one.
  if (end.fates) {
    err_ << "metaweave-cli: " << describe(*end.fates);
    if (!end.unread_file.empty())
      err_ << "; those not read are listed in " << (end.folder / end.unread_file).string()
           << ", which --ids takes as it is";
    err_ << "\n";
  }
  err_ << std::flush;
}

std::size_t TerminalHost::unwritten_count() const {
  std::lock_guard lock(mutex_);
  return unwritten_;
}

std::size_t TerminalHost::notice_count() const {
  std::lock_guard lock(mutex_);
  return notices_;
}

std::size_t TerminalHost::gap_count() const {
  std::lock_guard lock(mutex_);
  return gaps_;
}

void TerminalHost::failed(std::string description) {
  if (observer_) observer_->failed(description);
  std::lock_guard lock(mutex_);
  end_bar_line();
  err_ << "metaweave-cli: " << description << std::endl;
}

}  // namespace metaweave::cli
