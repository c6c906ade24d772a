#pragma once
// A status label and a progress bar that runs report to, with the flag that tells a run on its
// worker thread whether their window is still there. The database windows embed one, and so do
// the dialogs that report for themselves; the GUI run host serves either.

#include <QObject>
#include <QPointer>

#include <QString>

#include <atomic>
#include <map>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace metaweave::gui {

class StatusPanel : public QObject {
  Q_OBJECT
 public:
  /// The label and the bar (`progress_length` pixels long, range 0 to 100) are made children of
  /// `owner`, which places them in its layout; the panel lives as long as `owner`.
  StatusPanel(QWidget* owner, int progress_length);
  ~StatusPanel() override;

  QLabel* label() const { return label_; }
  /// The label's margins, with room kept for its two lines inside them.
  void set_label_margins(const QMargins& margins);
  QProgressBar* bar() const { return bar_; }
  /// The bar with the Stop button beside it, for the bar's cell of the owner's layout. The
  /// button shows while a run of this panel is under way; its room is kept when it is hidden,
  /// so the window keeps its size.
  QWidget* bar_cell() const { return bar_cell_; }
  QPushButton* stop_button() const { return stop_; }
  /// Whether a run of this panel is under way.
  bool runs_under_way() const { return !runs_.empty(); }

  void set_status(const QString& text);
  void set_progress(int value);
  QString status_text() const;
  int progress_value() const;

  /// A run that reports here begins: the panel shows its status and bar while it is the only
  /// one, and "2 runs under way" (with the bar of the one furthest behind) while several are.
  /// Returns the run's number for the calls below.
  int begin_run(std::shared_ptr<std::atomic<bool>> stop = nullptr);
  /// The run has ended; its last status and bar stay shown if it was the last one under way.
  void end_run(int run);
  void set_status(int run, const QString& text);
  void set_progress(int run, int value);
  /// While a long list of pages comes in: a status such as "Loading: 12 of 200 pages, about
  /// 1 min left" and the bar in between the run's own values, until its next own value. An
  /// empty text ends it.
  void show_reading(int run, const QString& text, int bar);
  /// The run was refused before it began: its status and bar are again what the window showed
  /// when it started.
  void restore_run_start(int run);

  /// Closes every window, none asking first (the program is quitting, and has asked).
  static void close_all_windows_without_asking();

  /// Cleared when the owner closes or goes: its runs stop at their next report.
  std::shared_ptr<std::atomic<bool>> alive() const { return alive_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct RunView {
    QString status;
    QString reading;  // shown instead of the status while not empty
    int progress = 0;
    std::optional<int> own_progress;  // the run's last own value
    QString status_at_start;
    int progress_at_start = 0;
    std::shared_ptr<std::atomic<bool>> stop;  // turned true to stop it
  };
  void stop_runs();
  void show_runs();

  QLabel* label_;
  QProgressBar* bar_;
  QPushButton* stop_;
  QWidget* bar_cell_;
  std::map<int, RunView> runs_;
  int next_run_ = 1;
  std::shared_ptr<std::atomic<bool>> alive_;
};

}  // namespace metaweave::gui
