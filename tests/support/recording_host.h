#pragma once
// A run host for tests: records every call in order, answers the file chooser from a script,
// and notes each file that appears in the output folder at the point where it appeared.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/runs/run_host.h"

namespace metaweave::testing {

class RecordingHost : public RunHost {
 public:
  explicit RecordingHost(std::optional<std::string> folder = std::nullopt) : folder_(folder) {}

  /// The output folder it answers with from now on.
  void set_folder(std::string folder) {
    std::lock_guard lock(mutex_);
    folder_ = std::move(folder);
  }
  /// The next answers of the file chooser, in order; an empty optional is a cancel.
  void answer_files(std::vector<std::optional<std::string>> answers) {
    std::lock_guard lock(mutex_);
    for (auto& a : answers) file_answers_.push_back(std::move(a));
  }

  void status(std::string text) override { record("status " + text); }
  void progress(int value) override { record("progress " + std::to_string(value)); }
  void message(Box kind, std::string title, std::string text) override {
    record(std::string(kind == Box::Error ? "error box " : "box ") + title + ": " + text);
  }
  std::optional<std::string> choose_file() override {
    record("chooser");
    std::unique_lock lock(mutex_);
    gate_cv_.wait(lock, [this] { return !chooser_held_; });
    if (file_answers_.empty()) return std::nullopt;
    auto answer = file_answers_.front();
    file_answers_.pop_front();
    return answer;
  }
  std::optional<std::string> output_folder() override {
    std::lock_guard lock(mutex_);
    return folder_;
  }
  void failed(std::string description) override { record("failed " + description); }
  /// Recorded as "form"; answers with the form given to answer_form.
  Form form() override {
    record("form");
    std::lock_guard lock(mutex_);
    return form_;
  }
  /// Kept apart from the events, which stay the run's timeline.
  void page_unreadable(const UnreadablePage& page) override {
    std::lock_guard lock(mutex_);
    unreadable_.push_back(page);
  }

  /// Kept apart from the events too.
  void gaps(const std::vector<UnreadablePage>& pages) override {
    std::lock_guard lock(mutex_);
    gaps_ = pages;
  }
  std::vector<UnreadablePage> gaps() const {
    std::lock_guard lock(mutex_);
    return gaps_;
  }

  /// Kept apart from the events too.
  void note(std::string text) override {
    std::lock_guard lock(mutex_);
    notes_.push_back(std::move(text));
  }
  std::vector<std::string> notes() const {
    std::lock_guard lock(mutex_);
    return notes_;
  }
  /// Kept apart from the events too, every one in order.
  void reading(const PagesProgress& progress) override {
    std::lock_guard lock(mutex_);
    reading_ = {progress.done, progress.of};
    readings_.push_back(progress);
  }
  /// The last reading() told: pages read, of how many.
  std::pair<std::size_t, std::size_t> last_reading() const {
    std::lock_guard lock(mutex_);
    return reading_;
  }
  std::vector<PagesProgress> readings() const {
    std::lock_guard lock(mutex_);
    return readings_;
  }
  /// Kept apart from the events too.
  void notices(const std::vector<std::string>& lines) override {
    std::lock_guard lock(mutex_);
    notices_.insert(notices_.end(), lines.begin(), lines.end());
  }
  std::vector<std::string> notices() const {
    std::lock_guard lock(mutex_);
    return notices_;
  }
  /// The run in the user's words, as a front end would give it from the run's row.
  void set_run_title(std::string title) {
    std::lock_guard lock(mutex_);
    title_ = std::move(title);
  }
  std::string run_title() const override {
    std::lock_guard lock(mutex_);
    return title_;
  }
  /// Kept apart from the events too.
  void unwritten(const std::vector<std::string>& files) override {
    std::lock_guard lock(mutex_);
    unwritten_ = files;
  }
  std::vector<std::string> unwritten() const {
    std::lock_guard lock(mutex_);
    return unwritten_;
  }
  void summary(std::string text) override {
    std::lock_guard lock(mutex_);
    summary_ = std::move(text);
  }
  std::string summary() const {
    std::lock_guard lock(mutex_);
    return summary_;
  }

  /// The fields of the dialog the run reads.
  void answer_form(Form form) {
    std::lock_guard lock(mutex_);
    form_ = std::move(form);
  }
  /// The pages the run's clients could not read, in order.
  std::vector<UnreadablePage> unreadable() const {
    std::lock_guard lock(mutex_);
    return unreadable_;
  }

  /// Every call so far, with "file NAME" where a file appeared in the output folder.
  std::vector<std::string> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }

  /// The chooser waits (as a real one waits for the user) until release_chooser().
  void hold_chooser() {
    std::lock_guard lock(mutex_);
    chooser_held_ = true;
  }
  void release_chooser() {
    std::lock_guard lock(mutex_);
    chooser_held_ = false;
    gate_cv_.notify_all();
  }

  /// Waits until `event` has been recorded.
  bool wait_for_event(const std::string& event,
                      std::chrono::seconds limit = std::chrono::seconds(30)) {
    std::unique_lock lock(mutex_);
    return ended_cv_.wait_for(lock, limit, [&] {
      return std::find(events_.begin(), events_.end(), event) != events_.end();
    });
  }

  /// Waits until the run has shown its "Result" box or failed.
  bool wait_for_end(std::chrono::seconds limit = std::chrono::seconds(30)) {
    std::unique_lock lock(mutex_);
    return ended_cv_.wait_for(lock, limit, [this] { return ended_; });
  }

 private:
  void record(std::string event) {
    std::lock_guard lock(mutex_);
    note_new_files();
    const bool end = event.rfind("box Result", 0) == 0 || event.rfind("failed", 0) == 0;
    events_.push_back(std::move(event));
    if (end) ended_ = true;
    ended_cv_.notify_all();
  }
  void note_new_files() {
    if (!folder_ || !std::filesystem::is_directory(*folder_)) return;
    // Several files may have come since the last call: in the order they were written.
    std::vector<std::pair<std::filesystem::file_time_type, std::string>> fresh;
    for (const auto& entry : std::filesystem::directory_iterator(*folder_)) {
      std::string name = entry.path().filename().string();
      std::error_code ignored;
      if (seen_.insert(name).second) fresh.emplace_back(entry.last_write_time(ignored), name);
    }
    std::sort(fresh.begin(), fresh.end());
    for (auto& [written, name] : fresh) events_.push_back("file " + name);
  }

  mutable std::mutex mutex_;
  std::condition_variable ended_cv_;  // an event was recorded
  std::condition_variable gate_cv_;
  bool chooser_held_ = false;
  bool ended_ = false;
  std::optional<std::string> folder_;
  Form form_;
  std::vector<UnreadablePage> unreadable_;
  std::vector<UnreadablePage> gaps_;
  std::vector<std::string> notes_;
  std::pair<std::size_t, std::size_t> reading_{0, 0};
  std::vector<PagesProgress> readings_;
  std::vector<std::string> notices_;
  std::string summary_;
  std::vector<std::string> unwritten_;
  std::string title_;
  std::deque<std::optional<std::string>> file_answers_;
  std::vector<std::string> events_;
  std::set<std::string> seen_;
};

}  // namespace metaweave::testing
