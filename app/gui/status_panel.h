#pragma once
// A status label and a progress bar that runs report to, with the flag that tells a run on its
// worker thread whether their window is still there. The database windows embed one, and so do
// the dialogs that report for themselves; the GUI run host serves either.

#include <QObject>
#include <QPointer>

#include <atomic>
#include <memory>

class QLabel;
class QProgressBar;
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
  QProgressBar* bar() const { return bar_; }

  void set_status(const QString& text);
  void set_progress(int value);
  QString status_text() const;
  int progress_value() const;

  /// Cleared when the owner closes or goes: its runs stop at their next report.
  std::shared_ptr<std::atomic<bool>> alive() const { return alive_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* label_;
  QProgressBar* bar_;
  std::shared_ptr<std::atomic<bool>> alive_;
};

}  // namespace metaweave::gui
