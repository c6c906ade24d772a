#pragma once
// A window that owns runs: a grid of buttons, a status label and a progress bar. The
// all-databases window and the four database windows are this window, described by data; a
// button starts the run that the run table names for it, or opens its dialog.

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "app/gui/dialog_design.h"
#include "app/runs/run_host.h"

namespace metaweave::gui {

class RunWindow;
class StatusPanel;

struct WindowButton {
  QString text = {};
  int row = 0;
  int column = 0;
  /// Opens the button's dialog. A button with no run in the run table and nothing to open is
  /// greyed out (its dialog is not built yet).
  std::function<void(RunWindow&)> opens = {};
};

class DialogCatalogue;

/// A button's action that opens the dialog `object_name` of a kind's dialogs (visual_dialogs,
/// search_dialogs, …), reporting to the window: a new dialog needs no function of its own.
std::function<void(RunWindow&)> opens_dialog(const DialogCatalogue& (*kind)(), QString object_name);

struct WindowDesign {
  QString object_name = {};  // GUI_HMDB, ...: names its runs in the run table
  QString title = {};
  int button_characters = 20;  // width of every button
  GridPlace status = {};
  GridPlace progress = {};
  int progress_length = 200;  // pixels
  std::vector<WindowButton> buttons = {};
};

class RunWindow : public QWidget {
  Q_OBJECT
 public:
  explicit RunWindow(const WindowDesign& design, QWidget* parent = nullptr);

  /// A host for one run started from this window: its reports reach only this window.
  std::shared_ptr<RunHost> make_host();
  /// The panel that this window's runs, and those of its dialogs, report to.
  StatusPanel* panel() const { return panel_; }

  QString status_text() const;
  int progress_value() const;

 private:
  StatusPanel* panel_;
};

/// The windows opened from the main window; each call opens a new, independent window.
RunWindow* open_all_databases_window();
RunWindow* open_hmdb_window();
RunWindow* open_lmdb_window();
RunWindow* open_ymdb_window();
RunWindow* open_t3db_window();
/// The ReSpect window ("GUI_Res").
RunWindow* open_respect_window();

/// The designs of those windows, by object name, for the tests of their grids.
const std::vector<WindowDesign>& window_designs();

}  // namespace metaweave::gui
