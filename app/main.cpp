// Metaweave: the desktop program.
//   Metaweave [--demo] [Qt options]
//   Metaweave --help | --version
// --demo serves the sample sites inside the program and points every site setting at them.
// --help and --version print and end before any window or display is asked for; without a
// display, it says so and ends.

#include <QApplication>
#include <QMessageBox>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "app/demo/demo_mode.h"
#include "app/gui/main_window.h"
#include "app/gui/menu_settings.h"
#include "app/runs/runs_under_way.h"
#include "charts/figure/qt_runtime_folder.h"
#include "clients/core/version.h"

namespace {

constexpr const char* kUsage =
    "Usage: Metaweave [--demo] [Qt options]\n"
    "The desktop program of Metaweave: reads HMDB, LMDB, YMDB, T3DB, SMPDB, the KEGG REST\n"
    "service and ReSpect and writes CSV tables and PNG or SVG charts into a folder you choose.\n"
    "\n"
    "  --demo       serve sample pages of every site inside the program and read those\n"
    "               instead of the public sites: every run works without a network\n"
    "  --help       print this and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "Qt's own options (-platform NAME, -style NAME, ...) are taken too. metaweave-cli runs the\n"
    "same runs from a terminal; Help > \"Documentation\" names the user guide.\n";

// --help or --version anywhere before a "--" that ends the options: answered on standard
// output, with no display needed.
bool answered_without_window(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) return false;
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::cout << kUsage;
      return true;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::cout << "Metaweave " << metaweave::kVersion << "\n";
      return true;
    }
  }
  return false;
}

// A display to show the window on, or a platform named for Qt (QT_QPA_PLATFORM, -platform
// NAME), such as offscreen or vnc, which is Qt's to start. Without either, Qt would abort
// with its list of platform plugins.
bool has_display_or_platform(int argc, char** argv) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
      return true;
  }
  return false;
}

}  // namespace

namespace {

// Serves the runs' last reports until none is under way, at most `limit`; true when none is.
bool end_runs_under_way(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!metaweave::runs_under_way().empty()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    metaweave::wait_until_no_runs(std::chrono::milliseconds(50));
  }
  // None is under way: their threads are joined, and none outlives the program's objects.
  return metaweave::join_run_threads(std::chrono::milliseconds(0));
}

}  // namespace

int main(int argc, char** argv) {
  if (answered_without_window(argc, argv)) return 0;
  if (!has_display_or_platform(argc, argv)) {
    std::cerr << "no display: Metaweave needs a graphical session; metaweave-cli runs every run "
                 "from a terminal\n";
    return 1;
  }
  // Started outside a login session (ssh -X, say): no /tmp/runtime-USER left behind.
  metaweave::charts::give_qt_a_runtime_folder();
  QApplication app(argc, argv);
  QApplication::setApplicationName("Metaweave");
  QApplication::setApplicationVersion(metaweave::kVersion);

  std::unique_ptr<metaweave::DemoSites> demo;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--demo") == 0) {
      try {
        demo = std::make_unique<metaweave::DemoSites>();
      } catch (const std::exception& e) {
        // No sample pages: a demo would answer every page with "not found" and look like a
        // result. Say so, and start nothing.
        std::cerr << "Metaweave: " << e.what() << std::endl;
        QMessageBox::critical(nullptr, "Error", QString::fromStdString(e.what()));
        return 1;
      }
      std::cerr << "Demo mode: sample sites at " << demo->base() << "; sample IDs file "
                << metaweave::demo_ids_file() << std::endl;
      // The windows' runs read them, and keep no pages in the user's cache folder.
      metaweave::gui::use_demo_sites(demo->sites());
    }
  }

  metaweave::gui::MainWindow window;
  if (demo) window.show_demo_notice(QString::fromStdString(metaweave::demo_ids_file()));
  window.show();
  const int code = QApplication::exec();
  // The windows are closed, so their runs were told to stop and their requests cut: they end at
  // their next report. They are let end (their last reports served here) before the program
  // does, so that no destructor takes anything down under a live thread.
  if (!end_runs_under_way(std::chrono::seconds(15))) {
    // A run that takes long to stop (a chart half drawn, a request slow to give up): the
    // program still ends only once it has, so that no thread outlives what it uses.
    std::cerr << "Metaweave: waiting for a run under way to stop" << std::endl;
    while (!end_runs_under_way(std::chrono::seconds(60))) {
    }
  }
  return code;
}
