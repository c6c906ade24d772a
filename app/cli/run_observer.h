#pragma once
// What a caller in the same process learns of a command as it goes, beside what the terminal
// prints: the Python module's progress callback, its list of unreadable pages, its exceptions.
// Called from the run's threads (a page may fail on a thread that reads ahead), so an observer
// guards what it keeps.

#include <atomic>
#include <string>
#include <vector>

#include "app/runs/run_host.h"
#include "clients/core/result_table.h"

namespace metaweave::cli {

class RunObserver {
 public:
  virtual ~RunObserver() = default;
  virtual void status(const std::string& text) { (void)text; }
  virtual void progress(int value) { (void)value; }
  virtual void reading(const PagesProgress& pages) { (void)pages; }
  virtual void page_unreadable(const UnreadablePage& page) { (void)page; }
  virtual void gaps(const std::vector<UnreadablePage>& pages) { (void)pages; }
  virtual void notices(const std::vector<std::string>& lines) { (void)lines; }
  virtual void unwritten(const std::vector<std::string>& files) { (void)files; }
  virtual void ended(const RunEnd& end) { (void)end; }
  /// The run was stopped: how far it came and how to go on.
  virtual void stopped(const std::string& progress) { (void)progress; }
  virtual void note(const std::string& text) { (void)text; }
  virtual void message(Box kind, const std::string& title, const std::string& text) {
    (void)kind, (void)title, (void)text;
  }
  virtual void failed(const std::string& description) { (void)description; }
  /// The run failed because not one page could be had (after failed(description)).
  virtual void unreachable(const std::string& description) { (void)description; }
  /// doctor: one page checked, and what it found ("ok", or what is wrong with it).
  virtual void checked(const std::string& probe, const std::string& verdict) {
    (void)probe, (void)verdict;
  }
  /// A caller that takes the run's tables as values hears each as it is written, by file name.
  virtual bool wants_tables() const { return false; }
  virtual void table(const std::string& file, const ResultTable& table) { (void)file, (void)table; }
  virtual void tidy_table(const TidyTable& table) { (void)table; }

  /// Turned true to stop the command: its requests end soon (see ScopedRequestStop) and the run
  /// stops at its next report, as a run whose window was closed, writing no file half.
  std::atomic<bool> stop{false};
};

}  // namespace metaweave::cli
