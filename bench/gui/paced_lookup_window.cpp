// What a user sees of a long run: the HMDB window running a lookup of N accessions against a
// sample site paced as the public sites are (2 requests a second), its window saved as a
// picture after S seconds, with the status line and the bar printed.
//
//   xvfb-run build/bench/gui/paced_lookup_window [accessions=200] [seconds=30] [out=window.png]

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <iostream>

#include "app/gui/dialogs.h"
#include "app/gui/output_folder.h"
#include "app/gui/run_window.h"
#include "app/runs/run_settings.h"
#include "bench/runs/bench_support.h"
#include "sample_sites/sample_sites.h"
#include "tests/support/temp_dir.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int count = argc > 1 ? std::atoi(argv[1]) : 200;
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 30;
  const QString out = argc > 3 ? argv[3] : "window.png";

  metaweave::testing::TempDir fixtures, folder;
  const std::string ids =
      metaweave::bench::write_entry_pages(fixtures.path(), METAWEAVE_SAMPLE_PAGE, count);
  metaweave::sample_sites::Server sites({.fixtures = fixtures.path(), .keep_alive = true});
  metaweave::Sites settings = sites.sites();
  settings.rates = metaweave::SiteRates{};  // the public sites' pace
  metaweave::RunSettings run;               // nothing kept: every page from the paced site
  run.store_folder.reset();
  run.sites = settings;
  const metaweave::ScopedRunSettings in_force(run);

  // The boxes and the chooser answered as a user would: "OK", and the IDs file.
  metaweave::gui::test_hooks::enable();
  metaweave::gui::test_hooks::set_next_file(
      QString::fromStdString(fixtures.write("ids.csv", ids).string()));
  metaweave::gui::set_output_folder(folder.path().string());

  metaweave::gui::RunWindow* window = metaweave::gui::open_hmdb_window();
  window->findChild<QPushButton*>("Search using IDs")->click();
  QTimer::singleShot(seconds * 1000, [&] {
    window->grab().save(out);
    std::cout << "after " << seconds << " s: status \""
              << window->findChild<QLabel*>("status")->text().toStdString() << "\", bar "
              << window->findChild<QProgressBar*>("progress")->value() << " %; saved "
              << out.toStdString() << std::endl;
    // The run is not waited for.
    std::quick_exit(0);
  });
  return QApplication::exec();
}
