#pragma once
// A window that owns runs: a grid of buttons, a status label and a progress bar. The
// all-databases window and the four database windows are this window, described by data.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "app/runs/run_host.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace metaweave::gui {

class RunWindow;

struct ButtonDesign {
  QString text;
  int row;
  int column;
  /// What a click does; an empty action leaves the button disabled (its dialog is not built).
  std::function<void(RunWindow&)> action;
};

struct WindowDesign {
  QString object_name;  // GUI_HMDB, ...
  QString title;
  int button_characters;  // width of every button, in characters
  int status_row, status_column;
  int progress_row, progress_column;
  int progress_length;  // pixels
  std::vector<ButtonDesign> buttons;
};

class RunWindow : public QWidget {
  Q_OBJECT
 public:
  explicit RunWindow(const WindowDesign& design, QWidget* parent = nullptr);
  ~RunWindow() override;

  /// A host for one run started from this window: its reports reach only this window.
  std::shared_ptr<RunHost> make_host();

  void set_status(const QString& text);
  void set_progress(int value);
  QString status_text() const;
  int progress_value() const;

 protected:
  /// From here on the window's runs stop at their next report.
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* status_;
  QProgressBar* progress_;
  // Cleared when the window goes, so that a run on its worker thread can tell without
  // touching the window.
  std::shared_ptr<std::atomic<bool>> alive_;
};

/// The windows opened from the main window; each call opens a new, independent window.
RunWindow* open_all_databases_window();
RunWindow* open_hmdb_window();
RunWindow* open_lmdb_window();
RunWindow* open_ymdb_window();
RunWindow* open_t3db_window();

/// The window icon of every window.
QIcon window_icon();

}  // namespace metaweave::gui
