#include "app/gui/run_window.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "app/gui/gui_run_host.h"
#include "app/gui/images.h"
#include "app/runs/lookup_runs.h"

namespace metaweave::gui {

RunWindow::RunWindow(const WindowDesign& design, QWidget* parent)
    : QWidget(parent), alive_(std::make_shared<std::atomic<bool>>(true)) {
  setObjectName(design.object_name);
  setWindowTitle(design.title);
  setWindowIcon(window_icon());
  setAttribute(Qt::WA_DeleteOnClose);

  auto* grid = new QGridLayout(this);
  // 10 pixels on each side of every button: 20 between neighbours, 10 at the window's edge.
  grid->setContentsMargins(10, 10, 10, 10);
  grid->setHorizontalSpacing(20);
  grid->setVerticalSpacing(20);

  const int button_width = QFontMetrics(font()).averageCharWidth() * design.button_characters + 16;
  for (const ButtonDesign& b : design.buttons) {
    auto* button = new QPushButton(b.text, this);
    button->setObjectName(b.text);
    button->setFixedWidth(button_width);
    if (b.action) {
      auto action = b.action;
      connect(button, &QPushButton::clicked, this, [this, action] { action(*this); });
    } else {
      button->setEnabled(false);
      button->setToolTip("Not available in this version");
    }
    grid->addWidget(button, b.row, b.column);
  }

  status_ = new QLabel(this);
  status_->setObjectName("status");
  status_->setAlignment(Qt::AlignRight | Qt::AlignBottom);
  status_->setContentsMargins(5, 10, 5, 10);
  status_->setMinimumWidth(QFontMetrics(font()).horizontalAdvance("Loading...") + 10);
  grid->addWidget(status_, design.status_row, design.status_column,
                  Qt::AlignRight | Qt::AlignBottom);

  progress_ = new QProgressBar(this);
  progress_->setObjectName("progress");
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  progress_->setFixedWidth(design.progress_length);
  grid->addWidget(progress_, design.progress_row, design.progress_column,
                  Qt::AlignRight | Qt::AlignBottom);
}

RunWindow::~RunWindow() {
  alive_->store(false);
}

void RunWindow::closeEvent(QCloseEvent* event) {
  alive_->store(false);
  QWidget::closeEvent(event);
}

std::shared_ptr<RunHost> RunWindow::make_host() {
  return std::make_shared<GuiRunHost>(this, alive_);
}

void RunWindow::set_status(const QString& text) {
  status_->setText(text);
}
void RunWindow::set_progress(int value) {
  progress_->setValue(value);
}
QString RunWindow::status_text() const {
  return status_->text();
}
int RunWindow::progress_value() const {
  return progress_->value();
}

QIcon window_icon() {
  return QIcon(image_path("logo.v1.ico"));
}

namespace {

// A button that starts a run through its companion, with a host for the window.
template <void (*Companion)(std::shared_ptr<RunHost>)>
std::function<void(RunWindow&)> starts() {
  return [](RunWindow& window) { Companion(window.make_host()); };
}

RunWindow* open(const WindowDesign& design) {
  auto* window = new RunWindow(design);
  window->show();
  return window;
}

// The other buttons of the database windows open dialogs that are not built yet.
const std::function<void(RunWindow&)> kNotBuilt;

}  // namespace

RunWindow* open_all_databases_window() {
  return open({"GUI_ALL",
               "Metaweave",
               30,
               2,
               0,
               2,
               1,
               170,
               {{"Search using IDs", 0, 0, starts<SearchUsingID_all_database_thread>()},
                {"Search using Metabolic Name", 0, 1, kNotBuilt},
                {"Visualize", 1, 0, kNotBuilt}}});
}

RunWindow* open_hmdb_window() {
  return open({"GUI_HMDB",
               "VOZEvedid",
               20,
               2,
               1,
               2,
               2,
               200,
               {{"Search using IDs", 0, 0, starts<SearchUsingID_HMDB_thread>()},
                {"Searching by query", 0, 1, kNotBuilt},
                {"Search by MW", 1, 1, kNotBuilt},
                {"MSS", 0, 2, kNotBuilt},
                {"TMSS", 1, 2, kNotBuilt},
                {"Visualize", 2, 0, kNotBuilt},
                {"Get SMPDB pathway", 1, 0, kNotBuilt}}});
}

RunWindow* open_lmdb_window() {
  return open({"GUI_LMDB",
               "RUVIrazer",
               20,
               2,
               1,
               2,
               2,
               200,
               {{"Search using IDs", 0, 0, starts<SearchUsingID_LMDB_thread>()},
                {"Searching by query", 0, 1, kNotBuilt},
                {"Search by MW", 1, 1, kNotBuilt},
                {"MSS", 0, 2, kNotBuilt},
                {"TMSS", 1, 2, kNotBuilt},
                {"Visualize", 1, 0, kNotBuilt},
                {"KEGG pathways", 2, 0, kNotBuilt}}});
}

RunWindow* open_ymdb_window() {
  return open({"GUI_YMDB",
               "DIZUdaruv",
               20,
               2,
               1,
               2,
               2,
               200,
               {{"Search using IDs", 0, 0, starts<SearchUsingID_YMDB_thread>()},
                {"Searching by query", 1, 1, kNotBuilt},
                {"Search by MW", 0, 1, kNotBuilt},
                {"MSS", 0, 2, kNotBuilt},
                {"TMSS", 1, 2, kNotBuilt},
                {"Visualize", 1, 0, kNotBuilt}}});
}

RunWindow* open_t3db_window() {
  return open({"GUI_T3DB",
               "Z3UVizodi",
               20,
               2,
               1,
               2,
               2,
               200,
               {{"Search using IDs", 0, 0, starts<SearchUsingID_T3DB_thread>()},
                {"Searching by query", 1, 1, kNotBuilt},
                {"Search by MW", 0, 1, kNotBuilt},
                {"MSS", 0, 2, kNotBuilt},
                {"TMSS", 1, 2, kNotBuilt},
                {"Visualize", 1, 0, kNotBuilt},
                {"KEGG pathways", 2, 0, kNotBuilt}}});
}

}  // namespace metaweave::gui
