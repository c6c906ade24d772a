#pragma once
// The run host of the desktop program: every report is posted to the UI thread in order;
// boxes, the file chooser and the reading of the dialog's fields happen there while the run
// waits for the answer. A run whose window is gone stops at its next report.

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/runs/run_host.h"

namespace metaweave::gui {

class StatusPanel;

class GuiRunHost : public RunHost {
 public:
  /// Reports go to `panel`; form() reads the fields of `dialog` (none: an empty form).
  explicit GuiRunHost(StatusPanel* panel, QWidget* dialog = nullptr);
  /// The run's reports end: the panel shows the others under way, or this one's last.
  ~GuiRunHost() override;

  void status(std::string text) override;
  void progress(int value) override;
  void message(Box kind, std::string title, std::string text) override;
  std::optional<std::string> choose_file() override;
  std::optional<std::string> output_folder() override;
  void failed(std::string description) override;
  Form form() override;
  void page_unreadable(const UnreadablePage& page) override;
  /// Named in the detailed text of the "Result" box that follows.
  void gaps(const std::vector<UnreadablePage>& pages) override;
  /// Added to the detailed text of the "Result" box that follows.
  void note(std::string text) override;
  /// The status line and the bar, until the run's next own value.
  void reading(const PagesProgress& progress) override;
  /// Listed in the detailed text of the "Result" box that follows.
  void notices(const std::vector<std::string>& lines) override;
  void unwritten(const std::vector<std::string>& files) override;
  void ended(const RunEnd& end) override;
  /// The "Result" box that follows names its run so.
  void summary(std::string text) override;
  /// The window shows again what it showed before the run.
  void refused() override;

  /// After each "Result" box, on the UI thread: the charts among `files` (names in the output
  /// folder) that this run wrote are offered in the chart viewer.
  void offer_charts_after_result(std::vector<std::string> files);

  /// The status line says how far the run came and how to go on.
  void stopped(const std::string& run, const std::string& why,
               const std::string& progress) override;
  /// The run in the user's words, from its row: the window or dialog that starts it says.
  void set_run_title(std::string title) { title_ = std::move(title); }
  std::string run_title() const override { return title_; }
  /// Set by the window's Stop button, and when the window closes.
  const std::atomic<bool>* stop_flag() const override { return stop_.get(); }

 private:
  void require_window() const;

  // Read on the UI thread only.
  QPointer<StatusPanel> panel_;
  QPointer<QWidget> dialog_;
  std::shared_ptr<std::atomic<bool>> alive_;
  std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<int> run_;
  std::string title_;           // the panel's number of this run, set on the UI thread
  std::string result_details_;  // the run's own thread only
  std::string result_summary_;  // the run's own thread only
  std::vector<std::string> chart_files_;
  std::optional<std::string> chart_folder_;
  std::filesystem::file_time_type started_{};
};

}  // namespace metaweave::gui
