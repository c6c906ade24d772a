#include "app/gui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>

#include "app/gui/about_dialog.h"
#include "app/gui/dialogs.h"
#include "app/gui/help_dialog.h"
#include "app/gui/images.h"
#include "app/gui/menu_settings.h"
#include "app/gui/output_folder.h"
#include "app/gui/run_window.h"
#include "app/gui/status_panel.h"
#include "app/runs/runs_under_way.h"
#include "clients/core/sites.h"
#include "clients/core/version.h"

namespace metaweave::gui {

namespace {

// A button that is only its picture, at the picture's own size.
QPushButton* image_button(QWidget* parent, const QString& image, int x, int y) {
  auto* button = new QPushButton(parent);
  button->setObjectName(image);
  QPixmap picture(image_path(image));
  if (picture.isNull()) {
    // Without its picture the button still says what it opens.
    button->setText(QFileInfo(image).completeBaseName());
    button->setFixedSize(120, 40);
  } else {
    button->setIcon(QIcon(picture));
    button->setIconSize(picture.size());
    button->setFixedSize(picture.size());
    button->setFlat(true);
    button->setStyleSheet("QPushButton { border: none; padding: 0; }");
  }
  button->setCursor(Qt::PointingHandCursor);
  button->move(x, y);
  return button;
}

QLabel* picture(QWidget* parent, const QString& image, int x, int y) {
  auto* label = new QLabel(parent);
  label->setObjectName(image);
  QPixmap pixmap(image_path(image));
  label->setPixmap(pixmap);
  label->resize(pixmap.size());
  label->move(x, y);
  return label;
}

// A check box of the File menu that turns one run setting on and off.
QAction* setting_check_box(QMenu* menu, const char* text, const char* tip, bool on,
                           void (*set)(bool)) {
  QAction* action = menu->addAction(text);
  action->setCheckable(true);
  action->setChecked(on);
  action->setToolTip(tip);
  QObject::connect(action, &QAction::toggled, menu, [set](bool checked) { set(checked); });
  return action;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName("MainWindow");
  setWindowTitle(QString("Metaweave (V: %1)").arg(kVersion));
  setWindowIcon(window_icon());

  auto* area = new QWidget(this);
  area->setFixedSize(1000, 600);
  setCentralWidget(area);
  add_pictures(area);
  add_file_menu();
  QMenu* help = menuBar()->addMenu("Help");
  help->addAction("About...", this, &MainWindow::open_about_page);
  help->addSeparator();
  help->addAction("Documentation", this, &MainWindow::open_documentation);

  // The whole window is fixed: the picture area plus the menu bar above it.
  setFixedSize(1000, 600 + menuBar()->sizeHint().height());
}

void MainWindow::add_pictures(QWidget* area) {
  struct Opener {
    const char* image;
    int x, y;
    RunWindow* (*open)();
  };
  const Opener openers[] = {
      {"HMDB.png", 100, 0, open_hmdb_window},
      {"LMDB.png", 700, 0, open_lmdb_window},
      {"YMDB.png", 100, 200, open_ymdb_window},
      {"T3DB.png", 700, 200, open_t3db_window},
      {"logo.v1.png", 390, 80, open_all_databases_window},
      {"ReSpect.png", 390, 300, open_respect_window},
  };
  for (const Opener& o : openers) {
    auto* button = image_button(area, o.image, o.x, o.y);
    auto open = o.open;
    connect(button, &QPushButton::clicked, this, [open] { open(); });
  }
  auto* powered = new QLabel("Powered and supported by:", area);
  powered->move(10, 470);
  picture(area, "IM1.png", 150, 500);
  picture(area, "IM2.png", 400, 510);
  picture(area, "IM4.png", 600, 510);
  picture(area, "IM3.png", 760, 510);
}

void MainWindow::add_file_menu() {
  QMenu* file = menuBar()->addMenu("File");
  file->addAction("Save Result In...", this, &MainWindow::choose_output_folder);
  file->addSeparator();
  // On by default, in the user's cache folder: a long run stopped part-way and started again
  // asks the sites only for what it does not hold yet. Only public pages are ever kept.
  QAction* keep = file->addAction("Keep Pages");
  keep->setObjectName("keep pages");
  keep->setCheckable(true);
  keep->setChecked(window_run_settings().store_folder.has_value());
  keep->setToolTip(
      "Keep the public pages read, so that a run started again reads only what is "
      "not kept yet");
  connect(keep, &QAction::toggled, this, [](bool on) { set_keep_pages(on); });
  file->addAction("Keep Pages In...", this, [this, keep] {
    choose_store_folder();
    keep->setChecked(window_run_settings().store_folder.has_value());
  });
  setting_check_box(file, "Work Offline",
                    "Read only the kept pages; a page that is not kept is named as unread",
                    window_run_settings().offline, set_offline)
      ->setObjectName("work offline");
  setting_check_box(file, "Write Run Records",
                    "Beside each run's first file, a .record.json of every request it made",
                    window_run_settings().record, set_record);
  setting_check_box(file, "Write Tidy Tables",
                    "Beside each run's files, long and typed tables in tidy/ with their data "
                    "package descriptor, for pandas, R and the frictionless tools",
                    window_run_settings().tidy, set_tidy)
      ->setObjectName("write tidy tables");
  file->addSeparator();
  file->addAction("Exit", this, &QWidget::close);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Quitting stops every run under way: asked once here, not again by each window.
  const std::size_t under_way = runs_under_way().size();
  if (under_way > 0 &&
      !ask(this, "Quit Metaweave?",
           QString("%1 under way. Stop %2 and quit? The pages read so far are kept, and the same "
                   "runs go on from there.")
               .arg(under_way == 1 ? QString("A run is") : QString("%1 runs are").arg(under_way))
               .arg(under_way == 1 ? "it" : "them"))) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
  StatusPanel::close_all_windows_without_asking();
  QApplication::quit();
}

void MainWindow::choose_output_folder() {
  // A cancelled chooser answers with an empty path: no folder is chosen then.
  set_output_folder(choose_folder(this).toStdString());
}

void MainWindow::choose_store_folder() {
  // A cancelled chooser keeps no pages across runs.
  const QString folder = choose_folder(this);
  if (folder.isEmpty())
    set_store_folder(std::nullopt);
  else
    set_store_folder(std::filesystem::path(folder.toStdString()));
}

void MainWindow::open_about_page() {
  // The home page where one is set; otherwise our own box, which opens nothing on the web.
  if (const std::string page = window_run_settings().sites.about_page; !page.empty())
    open_url(QUrl(QString::fromStdString(page)));
  else
    show_about(this);
}

void MainWindow::show_demo_notice(const QString& ids_file) {
  setWindowTitle(windowTitle() + " - demo");
  auto* notice = new QLabel(
      "Demo: runs read sample pages served by the program itself; the sample IDs file is " +
          ids_file,
      centralWidget());
  notice->setObjectName("demo notice");
  notice->setWordWrap(true);
  // In the free space left of the ReSpect picture, above "Powered and supported by:".
  notice->setGeometry(10, 395, 370, 70);
  notice->show();
}

void MainWindow::open_documentation() {
  show_help(this);
}

}  // namespace metaweave::gui
