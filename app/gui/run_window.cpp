/*
 * Builds database windows from WindowDesign data and opens them. The constructor lays out a grid
 * of buttons next to the window's status panel. Each button does one of three things: it starts
 * the run that the run table names for this window's object name and the button's text, it opens a
 * dialog, or it is greyed out. Runs and dialogs both report through the window's StatusPanel,
 * which every new GuiRunHost is given. The six designs are defined below, and each open_* function
 * shows a new window built from one of them.
 */
#include "app/gui/run_window.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

#include "app/gui/dialog_catalogue.h"
#include "app/gui/form_dialog.h"
#include "app/gui/gui_run_host.h"
#include "app/gui/images.h"
#include "app/gui/pathway_dialogs.h"
#include "app/gui/respect_dialogs.h"
#include "app/gui/search_dialogs.h"
#include "app/gui/spectrum_dialogs.h"
#include "app/gui/status_panel.h"
#include "app/gui/visual_dialogs.h"
#include "app/runs/run_table.h"

namespace metaweave::gui {

// WA_DeleteOnClose frees the window when it closes. The panel is made before the buttons because
// their click handlers, and the grid placement at the end, use panel_.
RunWindow::RunWindow(const WindowDesign& design, QWidget* parent) : QWidget(parent) {
  setObjectName(design.object_name);
  setWindowTitle(design.title);
  setWindowIcon(window_icon());
  setAttribute(Qt::WA_DeleteOnClose);
  panel_ = new StatusPanel(this, design.progress_length);

  auto* grid = new QGridLayout(this);
  // 10 pixels on each side of every button: 20 between neighbours, 10 at the window's edge.
  grid->setContentsMargins(10, 10, 10, 10);
  grid->setHorizontalSpacing(20);
  grid->setVerticalSpacing(20);

  // One minimum width for all buttons, taken from the design's character count: 30 for the
  // all-databases window, 20 by default.
  const int button_width = character_width(*this, design.button_characters);
  for (const WindowButton& b : design.buttons) {
    auto* button = new QPushButton(b.text, this);
    button->setObjectName(b.text);
    // The design's width in characters, or the button's own text where that is wider.
    button->setFixedWidth(std::max(button_width, button->sizeHint().width()));
    // The run table is keyed by the window's object name and the button's text, so renaming either
    // one changes which run, if any, the button starts.
    const std::string window = design.object_name.toStdString();
    if (const RunEntry* run = run_started_by(window, b.text.toStdString())) {
      // The companion and its title are copied out now, so the click handler keeps no pointer into
      // the run table.
      const RunCompanion companion = run->companion;
      connect(button, &QPushButton::clicked, this, [this, companion, title = run_title(*run)] {
        // Each click makes a fresh host on this window's panel, so every run started here gets its
        // own host but reports to the same panel.
        auto host = std::make_shared<GuiRunHost>(panel_);
        host->set_run_title(title);
        companion(std::move(host));
      });
    } else if (b.opens) {
      auto opens = b.opens;
      connect(button, &QPushButton::clicked, this, [this, opens] { opens(*this); });
    } else {
      // The button has neither a run nor a dialog: it stays visible but cannot be pressed.
      button->setEnabled(false);
      button->setToolTip("Not available in this version");
    }
    grid->addWidget(button, b.row, b.column);
  }

  // set_label_margins also raises the label's minimum height by the top and bottom margins,
  // keeping room for two lines of status.
  panel_->set_label_margins(design.status.margins);
  grid->addWidget(panel_->label(), design.status.row, design.status.column, design.status.anchor);
  // The margins go on the cell, which holds both the bar and the Stop button, so the two keep them
  // together.
  panel_->bar_cell()->setContentsMargins(design.progress.margins);
  grid->addWidget(panel_->bar_cell(), design.progress.row, design.progress.column,
                  design.progress.anchor);
}

// The same kind of host the buttons make, bound to this window's panel.
std::shared_ptr<RunHost> RunWindow::make_host() {
  return std::make_shared<GuiRunHost>(panel_);
}

QString RunWindow::status_text() const {
  return panel_->status_text();
}
int RunWindow::progress_value() const {
  return panel_->progress_value();
}

// kind is called only at click time, so the catalogue is first built when a dialog is first
// opened. object_name is copied into the action.
std::function<void(RunWindow&)> opens_dialog(const DialogCatalogue& (*kind)(),
                                             QString object_name) {
  return [kind, object_name](RunWindow& window) { kind().open(object_name, *window.panel()); };
}

namespace {

// A button that opens its dialog, reporting to the window.
template <FormDialog* (*Open)(StatusPanel&)>
void opens(RunWindow& window) {
  // Open is fixed at compile time, so opens<f> is a plain function with no capture, and it fits
  // WindowButton::opens directly.
  Open(*window.panel());
}

// The status label and bar of the database windows: lower right, 10 pixels of vertical and 5 of
// horizontal spacing around the label.
constexpr Qt::Alignment kLowerRight = Qt::AlignRight | Qt::AlignBottom;
// These are shared by the four database windows: the label goes in column 1 and the bar in column
// 2 of row 2, which leaves column 0 of that row for a button.
const GridPlace kStatus{.row = 2, .column = 1, .anchor = kLowerRight, .margins = {5, 10, 5, 10}};
const GridPlace kProgress{.row = 2, .column = 2, .anchor = kLowerRight};

// This design has only two button columns, so its label and bar sit one column further left, and
// its bar is 170 pixels wide. 'Search using IDs' has no opens action, so it is live only if the
// run table names a run for it.
const WindowDesign kAllDatabases{
    .object_name = "GUI_ALL",
    .title = "Metaweave",
    .button_characters = 30,
    .status = {.row = 2, .column = 0, .anchor = kLowerRight, .margins = {5, 10, 5, 10}},
    .progress = {.row = 2, .column = 1, .anchor = kLowerRight},
    .progress_length = 170,
    .buttons = {{"Search using IDs", 0, 0},
                {"Search using Metabolic Name", 0, 1, opens<tesxt_toplevel_all>},
                {"Visualize", 1, 0, opens<visualize_toplevel_all_data_base>}}};

// Seven buttons over three rows. The SMPDB button opens the dialog defined in pathway_dialogs.
const WindowDesign kHmdb{.object_name = "GUI_HMDB",
                         .title = "VOZEvedid",
                         .status = kStatus,
                         .progress = kProgress,
                         .buttons = {{"Search using IDs", 0, 0},
                                     {"Searching by query", 0, 1, opens<search_toplevel_hmdb>},
                                     {"Search by MW", 1, 1, opens<ChemQuery_toplevel_hmdb>},
                                     {"MSS", 0, 2, opens<LCMS_toplevel_hmdb>},
                                     {"TMSS", 1, 2, opens<LCMSMS_toplevel_hmdb>},
                                     {"Visualize", 2, 0, opens<visualize_toplevel_hmdb>},
                                     {"Get SMPDB pathway", 1, 0, opens<smpdb_toplevel_hmdb>}}};

// As in every design, a button without opens, such as 'KEGG pathways' here, is greyed out unless
// the run table names a run for it.
const WindowDesign kLmdb{.object_name = "GUI_LMDB",
                         .title = "RUVIrazer",
                         .status = kStatus,
                         .progress = kProgress,
                         .buttons = {{"Search using IDs", 0, 0},
                                     {"Searching by query", 0, 1, opens<search_toplevel_lmdb>},
                                     {"Search by MW", 1, 1, opens<ChemQuery_toplevel_lmdb>},
                                     {"MSS", 0, 2, opens<LCMS_toplevel_lmdb>},
                                     {"TMSS", 1, 2, opens<LCMSMS_toplevel_lmdb>},
                                     {"Visualize", 1, 0, opens<visualize_toplevel_lmdb>},
                                     {"KEGG pathways", 2, 0}}};

// The query and MW buttons swap rows compared with HMDB and LMDB: MW is on row 0 and the query
// button on row 1.
const WindowDesign kYmdb{.object_name = "GUI_YMDB",
                         .title = "DIZUdaruv",
                         .status = kStatus,
                         .progress = kProgress,
                         .buttons = {{"Search using IDs", 0, 0},
                                     {"Searching by query", 1, 1, opens<search_toplevel_ymdb>},
                                     {"Search by MW", 0, 1, opens<ChemQuery_toplevel_ymdb>},
                                     {"MSS", 0, 2, opens<LCMS_toplevel_ymdb>},
                                     {"TMSS", 1, 2, opens<LCMSMS_toplevel_ymdb>},
                                     {"Visualize", 1, 0, opens<visualize_toplevel_ymdb>}}};

// Laid out like YMDB, plus a 'KEGG pathways' button on row 2.
const WindowDesign kT3db{.object_name = "GUI_T3DB",
                         .title = "Z3UVizodi",
                         .status = kStatus,
                         .progress = kProgress,
                         .buttons = {{"Search using IDs", 0, 0},
                                     {"Searching by query", 1, 1, opens<search_toplevel_t3db>},
                                     {"Search by MW", 0, 1, opens<ChemQuery_toplevel_t3db>},
                                     {"MSS", 0, 2, opens<LCMS_toplevel_t3db>},
                                     {"TMSS", 1, 2, opens<LCMSMS_toplevel_t3db>},
                                     {"Visualize", 1, 0, opens<visualize_toplevel_t3db>},
                                     {"KEGG pathways", 2, 0}}};

// The ReSpect window: its own status label and 200-pixel bar, 5 pixels left and right and 10
// above and below.
const WindowDesign kRespect{
    .object_name = "GUI_Res",
    .title = "VerUZirora",
    .status = {.row = 2, .column = 1, .anchor = kLowerRight, .margins = {5, 10, 5, 10}},
    .progress = {.row = 2, .column = 2, .anchor = kLowerRight, .margins = {5, 10, 5, 10}},
    .progress_length = 200,
    .buttons = {{"Search using IDs", 0, 0},
                {"Searching by Keywords", 0, 1, opens<Keyword_toplevel_res>},
                {"Draw peaks", 0, 2},
                {"KEGG pathways", 1, 0}}};

// The window has no parent and deletes itself on close, so the returned pointer must not be used
// after the window closes.
RunWindow* open(const WindowDesign& design) {
  auto* window = new RunWindow(design);
  window->show();
  return window;
}

}  // namespace

// Built once, on the first call, as copies of the six designs in this order: all databases, HMDB,
// LMDB, YMDB, T3DB, ReSpect.
const std::vector<WindowDesign>& window_designs() {
  static const std::vector<WindowDesign> designs = {kAllDatabases, kHmdb, kLmdb,
                                                    kYmdb,         kT3db, kRespect};
  return designs;
}

RunWindow* open_all_databases_window() {
  return open(kAllDatabases);
}
RunWindow* open_hmdb_window() {
  return open(kHmdb);
}
RunWindow* open_lmdb_window() {
  return open(kLmdb);
}
RunWindow* open_ymdb_window() {
  return open(kYmdb);
}
RunWindow* open_respect_window() {
  return open(kRespect);
}
RunWindow* open_t3db_window() {
  return open(kT3db);
}

}  // namespace metaweave::gui
