// Charts drawn outside the main thread of a program that has no Qt application of its own, and
// the chart font found among the installed fonts. The cases that need a process where Qt has not
// started yet run in a fresh one (a death test in the "threadsafe" style starts the test program
// again); they report what went wrong on standard error and end with a code other than 0.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "charts/figure/chart_error.h"
#include "charts/figure/fonts.h"
#include "charts/plotDB.h"
#include "tests/charts/chart_test_support.h"

namespace metaweave::charts {
namespace {

using testing::read_file;
using testing::TempDir;

plotDB::AllPlotParams chart_to(const std::string& path) {
  plotDB::AllPlotParams p;
  p.plot_data_dict = {{"Blood", 3}, {"Urine", 1}, {"Saliva", 4}};
  p.title = "Disposition";
  p.x_name = "Biofluid";
  p.W_and_H = {3, 2};
  p.dpi = 40;
  p.save = true;
  p.where_to_save = path;
  return p;
}

// Draws the chart on a std::thread of its own: empty when it was drawn, else what failed.
std::string draw_on_worker(const plotDB::AllPlotParams& p) {
  std::string failure;
  std::thread worker([&] {
    try {
      plotDB::all_plot(p);
    } catch (const std::exception& e) {
      failure = std::string("error: ") + e.what();
    }
  });
  worker.join();
  return failure;
}

bool is_png(const std::string& path) {
  return read_file(path).substr(0, 8) == "\x89PNG\r\n\x1a\n";
}

// Qt's complaints about threads (an application made outside the main thread, objects used
// from the wrong one), as the fresh process met them.
std::string g_thread_warnings;

void note_thread_warnings(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (message.contains(QStringLiteral("thread"), Qt::CaseInsensitive))
    g_thread_warnings += message.toStdString() + "\n";
}

int fail(const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  return 1;
}

TEST(WorkerThread, AChartDrawnThereIsTheOneTheMainThreadDraws) {
  prepare_chart_facility();
  TempDir dir;
  const auto on_worker = chart_to(dir.file("worker.png"));
  const auto on_main = chart_to(dir.file("main.png"));
  ASSERT_EQ(draw_on_worker(on_worker), "");
  plotDB::all_plot(on_main);
  ASSERT_TRUE(is_png(on_worker.where_to_save));
  EXPECT_EQ(read_file(on_worker.where_to_save), read_file(on_main.where_to_save));
  EXPECT_NO_THROW(prepare_chart_facility());  // again: nothing changes
}

// In a process without a Qt application: a worker's chart fails with a ChartError that says
// what to do, and works once the main thread has prepared the facility, without a Qt warning.
int worker_before_and_after_preparation() {
  qInstallMessageHandler(note_thread_warnings);
  TempDir dir;
  const auto p = chart_to(dir.file("chart.png"));
  const std::string before = draw_on_worker(p);
  if (before.find("error: ") != 0 || before.find("prepare_chart_facility()") == std::string::npos)
    return fail("drawing before the preparation gave '" + before + "'");
  if (std::filesystem::exists(p.where_to_save)) return fail("a file was written all the same");

  // Preparing it outside the main thread is refused too, and leaves the process as it was.
  std::string off_main;
  std::thread([&] {
    try {
      prepare_chart_facility();
    } catch (const ChartError& e) {
      off_main = e.what();
    }
  }).join();
  if (off_main.find("main thread") == std::string::npos)
    return fail("preparing on a worker gave '" + off_main + "'");

  try {
    prepare_chart_facility();
  } catch (const ChartError& e) {
    return fail(std::string("preparing on the main thread failed: ") + e.what());
  }
  const std::string after = draw_on_worker(p);
  if (!after.empty()) return fail("drawing after the preparation gave '" + after + "'");
  if (!is_png(p.where_to_save)) return fail("no PNG was written");
  if (!g_thread_warnings.empty()) return fail("Qt warned: " + g_thread_warnings);
  return 0;
}

TEST(WorkerThreadDeathTest, WithoutAnApplicationItNeedsThePreparationOnTheMainThread) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(worker_before_and_after_preparation()), ::testing::ExitedWithCode(0), "");
}

// With a font configuration that knows no fonts at all, the facility says which font is
// missing and where it comes from, rather than drawing with whatever font Qt falls back to.
int without_the_font() {
  TempDir dir;
  const auto config = dir.file("fonts.conf");
  {
    std::FILE* f = std::fopen(config.c_str(), "w");
    if (!f) return fail("cannot write " + config);
    std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", f);
    std::fclose(f);
  }
  ::setenv("FONTCONFIG_FILE", config.c_str(), 1);
  for (int attempt = 0; attempt < 2; ++attempt) {  // the second call fails the same way
    try {
      prepare_chart_facility();
      return fail("the facility got ready without its font");
    } catch (const ChartError& e) {
      const std::string expected =
          "the chart font DejaVu Sans is not installed (Debian package fonts-dejavu-core)";
      if (e.what() != expected) return fail(std::string("the error read '") + e.what() + "'");
    }
  }
  const auto p = chart_to(dir.file("chart.png"));
  try {
    plotDB::all_plot(p);
    return fail("a chart was drawn without its font");
  } catch (const ChartError&) {
  }
  if (std::filesystem::exists(p.where_to_save)) return fail("a file was written all the same");
  return 0;
}

TEST(ChartFontDeathTest, AMissingFontIsNamedWithItsPackage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(without_the_font()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace metaweave::charts
