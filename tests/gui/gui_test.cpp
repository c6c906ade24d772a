// The desktop program's windows, driven as a user would, under the offscreen platform. Boxes
// and choosers are answered through the dialogs' test hooks; runs fetch from the sample sites.

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>

#include <fstream>
#include <memory>
#include <thread>

#include "app/gui/dialogs.h"
#include "app/gui/form_dialog.h"
#include "app/gui/form_reader.h"
#include "app/gui/gui_run_host.h"
#include "app/gui/help_dialog.h"
#include "app/gui/main_window.h"
#include "app/gui/menu_settings.h"
#include "app/gui/output_folder.h"
#include "app/gui/run_window.h"
#include "app/gui/status_panel.h"
#include "app/gui/visual_dialogs.h"
#include "app/runs/run_settings.h"
#include "app/runs/run_table.h"
#include "app/runs/runs_under_way.h"
#include "app/runs/task_frame.h"
#include "clients/core/http.h"
#include "sample_sites/sample_sites.h"
#include "tests/support/temp_dir.h"

using namespace metaweave;
using namespace metaweave::gui;

namespace {

// Looks through the menus of the menu bar for an entry whose text matches exactly, with any "..."
// included, and returns the first match. The tests call trigger() on the result straight away, so
// each entry they use must exist under exactly that text.
QAction* menu_action(QMainWindow& window, const QString& text) {
  for (QAction* menu : window.menuBar()->actions())
    for (QAction* action : menu->menu()->actions())
      if (action->text() == text) return action;
  // No menu holds that entry. Only the layout test checks for this with QVERIFY2 before it relies
  // on the entry.
  return nullptr;
}

// findChild searches all descendants by object name and returns the first match, or nullptr. The
// main window's buttons are named after their picture files ("HMDB.png"); run windows and dialogs
// name theirs after their text ("Search using IDs", "Run").
QPushButton* button(QWidget* window, const QString& name) {
  return window->findChild<QPushButton*>(name);
}

// The grid cell of `widget` in its window's grid.
QPoint cell_of(QWidget* window, QWidget* widget) {
  // Only a window whose own layout is a QGridLayout has cells. Any other window leaves grid null,
  // and the result is (-1, -1), which matches no expected cell.
  auto* grid = qobject_cast<QGridLayout*>(window->layout());
  // indexOf finds only items placed directly in the grid. A widget wrapped in a holder is
  // therefore not found here, and the loop below climbs its parents until one of them is a grid
  // item.
  int index = grid ? grid->indexOf(widget) : -1;
  // A widget with margins stands in a holder of its own, the bar in its cell with the Stop
  // button, perhaps in a holder too.
  for (QWidget* holder = widget ? widget->parentWidget() : nullptr;
       index < 0 && grid && holder && holder != window; holder = holder->parentWidget())
    index = grid->indexOf(holder);
  // Nothing was found: no grid, a widget outside it, or a null widget. (-1, -1) fails every
  // comparison with a real cell.
  if (index < 0) return {-1, -1};
  // The spans are read only because getItemPosition fills all four values. A widget spanning
  // several cells is reported by its top-left cell.
  int row, column, rows, columns;
  grid->getItemPosition(index, &row, &column, &rows, &columns);
  // The result is returned as (column, row), the order of QPoint's x and y. The tables write rows
  // and columns in that order, so a button at row 1, column 2 compares with QPoint(2, 1).
  return {column, row};
}

// Types `text` into `field` as a user would, a line break as the Return key.
void type_lines(QWidget* field, const QString& text) {
  // Splitting on '\n' gives one part more than there are breaks. "181.0707\n147.0764" gives two
  // parts and one Return. An empty text gives one empty part, so nothing is typed.
  const QStringList lines = text.split('\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // Return comes before every part but the first, so there is never a trailing Return. In a
    // QPlainTextEdit this key inserts a line break, which the list areas (Masses, Adducts, Peaks)
    // read as separate entries.
    if (i) QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClicks(field, lines[i]);
  }
}

// Collects every top-level widget with exactly this object name. QApplication::topLevelWidgets
// also lists hidden windows, so an empty result after a close means the window was deleted, not
// just hidden.
std::vector<QWidget*> windows_named(const QString& name) {
  std::vector<QWidget*> out;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name) out.push_back(w);
  return out;
}

}  // namespace

// Each private slot below is one test, run by QTEST_MAIN in the order declared. init and cleanup
// run around every test, and initTestCase runs once before them all.
class GuiTest : public QObject {
  Q_OBJECT

 private:
  // One sample-site server for the whole test case. It is created in initTestCase and shared, so a
  // test that adds failures or delays undoes them before it ends.
  std::unique_ptr<sample_sites::Server> sites_;
  // A fresh folder for each test, replaced in init. The files written there (ids.csv, out/) belong
  // to that test alone.
  std::unique_ptr<testing::TempDir> dir_;
  // The path of the ids.csv written in init. It has an IDs column and an IDs_HMDB column but no
  // IDs_LMDB column, which the LMDB tests rely on to see a run refused.
  QString ids_;
  // Optional, so the settings in force can be ended and replaced within one test. use_settings is
  // the only place that fills it.
  std::optional<ScopedRunSettings> in_force_;

  // The settings the windows' runs start from (in the program, the environment's).
  void use_settings(RunSettings settings) {
    // The old scope ends before the new one opens, so no more than one ScopedRunSettings of this
    // test is alive at a time, and the scopes stay strictly nested.
    in_force_.reset();
    in_force_.emplace(std::move(settings));
  }
  // Starts from the settings already in scope, so the store folder, records and other choices stay
  // as they are, and only the sites change.
  void use_sites(const Sites& sites) {
    RunSettings settings = settings_in_scope();
    settings.sites = sites;
    use_settings(settings);
  }

 private slots:
  // Hooks stay enabled for every test, so boxes, choosers and questions are answered by the hooks
  // and never shown. Each test's init then resets what the hooks record.
  void initTestCase() {
    test_hooks::enable();
    sites_ = std::make_unique<sample_sites::Server>();
  }

  // Every test starts from the environment's settings with no kept-pages folder and every site
  // pointed at the sample server. Menu choices are forgotten and no output folder is set.
  void init() {
    test_hooks::reset();
    forget_menu_choices();
    RunSettings settings = settings_from_environment();
    // No store folder, so runs keep no pages on disk unless a test chooses a folder itself, as the
    // Keep Pages tests do.
    settings.store_folder.reset();
    settings.sites = sites_->sites();
    use_settings(settings);
    // An empty path means no folder. The test that searches without a folder expects the no-folder
    // error box in this state, so every test that writes files sets a folder first.
    set_output_folder("");
    dir_ = std::make_unique<testing::TempDir>();
    // Two rows of accessions. The second row differs between its columns (T3D0001 under IDs,
    // HMDB0000064 under IDs_HMDB). HMDB0000064 is the page one test makes fail with status 503.
    ids_ = QString::fromStdString(
        dir_->write("ids.csv", "IDs,IDs_HMDB\nHMDB0000122,HMDB0000122\nT3D0001,HMDB0000064\n")
            .string());
    // Created empty, so the tests of refused, stopped or cancelled runs can assert with is_empty
    // that nothing was written there.
    std::filesystem::create_directory(*dir_ / "out");
  }

  // Closes the run windows and form dialogs a test left open, including after a failed check. The
  // About, Documentation and chart viewer windows are closed by the tests that open them.
  void cleanup() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<RunWindow*>(w) || qobject_cast<FormDialog*>(w)) w->close();
    // Lets the closes take effect before the next test's init runs.
    QCoreApplication::processEvents();
  }

  // The main window's fixed layout: the title with its version, a 1000 x 600 central area, buttons
  // at exact pixel places with their pictures, four picture labels and the menu entries.
  void mainWindowLayout() {
    MainWindow window;
    // The version shown in the title is the same one the About text is checked for.
    QCOMPARE(window.windowTitle(), QString("Metaweave (V: 1.0.0)"));
    QCOMPARE(window.centralWidget()->size(), QSize(1000, 600));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(window.minimumSize(), window.maximumSize());  // not resizable
    // Each button is named after its picture file. `at` is its pixel position inside the central
    // widget, not a grid cell.
    const struct {
      const char* image;
      QPoint at;
      bool enabled;
    } buttons[] = {{"HMDB.png", {100, 0}, true},      {"LMDB.png", {700, 0}, true},
                   {"YMDB.png", {100, 200}, true},    {"T3DB.png", {700, 200}, true},
                   {"ReSpect.png", {390, 300}, true}, {"logo.v1.png", {390, 80}, true}};
    // Each button must exist, stand at its place, be enabled and carry a non-null icon, that is,
    // its picture was loaded. The missing-picture test below shows the text a button gets instead.
    for (const auto& b : buttons) {
      QPushButton* found = button(window.centralWidget(), b.image);
      QVERIFY2(found, b.image);
      QCOMPARE(found->pos(), b.at);
      QCOMPARE(found->isEnabled(), b.enabled);
      QVERIFY2(!found->icon().isNull(), b.image);
    }
    // The four decorative pictures are labels, found by their object names.
    for (const char* image : {"IM1.png", "IM2.png", "IM3.png", "IM4.png"})
      QVERIFY(window.centralWidget()->findChild<QLabel*>(image));
    // The menu entries are looked up by exact text across all menus, so the "..." is part of the
    // name.
    for (const char* entry : {"Save Result In...", "Exit", "About...", "Documentation"})
      QVERIFY2(menu_action(window, entry), entry);
  }

  // Each click opens a new window: two clicks on HMDB give two GUI_HMDB windows. The chart viewer
  // is different, since it reuses its one window.
  void buttonsOpenNewIndependentWindows() {
    MainWindow window;
    button(window.centralWidget(), "HMDB.png")->click();
    button(window.centralWidget(), "HMDB.png")->click();
    button(window.centralWidget(), "logo.v1.png")->click();
    // Both HMDB windows stay open side by side. Neither replaces the other.
    QCOMPARE(windows_named("GUI_HMDB").size(), std::size_t(2));
    QWidget* all = windows_named("GUI_ALL").front();
    QCOMPARE(all->windowTitle(), QString("Metaweave"));
    // Run-window titles are compared as they stand; the grid test below lists every window's
    // title.
    QCOMPARE(windows_named("GUI_HMDB").front()->windowTitle(), QString("VOZEvedid"));
    // The all-databases window opened from the logo button can start a lookup straight away.
    QVERIFY(button(all, "Search using IDs")->isEnabled());
  }

  // Checks each run window's grid: the buttons' cells, the status label and progress bar, the
  // bar's pixel length and its 0 to 100 range.
  void runWindowGrids() {
    struct Button {
      const char* text;
      int row, column;
    };
    // Each row opens one window with its open function. `status` and `progress` are given as
    // (column, row), the form cell_of returns, while each Button gives its row first.
    const struct {
      RunWindow* (*open)();
      const char* name;
      const char* title;
      std::vector<Button> buttons;
      QPoint status, progress;  // (column, row)
      int bar_length;
    } windows[] = {
        {open_all_databases_window,
         "GUI_ALL",
         "Metaweave",
         {{"Search using IDs", 0, 0}, {"Search using Metabolic Name", 0, 1}, {"Visualize", 1, 0}},
         {0, 2},
         {1, 2},
         170},
        {open_hmdb_window,
         "GUI_HMDB",
         "VOZEvedid",
         {{"Search using IDs", 0, 0},
          {"Searching by query", 0, 1},
          {"Search by MW", 1, 1},
          {"MSS", 0, 2},
          {"TMSS", 1, 2},
          {"Visualize", 2, 0},
          {"Get SMPDB pathway", 1, 0}},
         {1, 2},
         {2, 2},
         200},
        {open_lmdb_window,
         "GUI_LMDB",
         "RUVIrazer",
         {{"Search using IDs", 0, 0},
          {"Searching by query", 0, 1},
          {"Search by MW", 1, 1},
          {"MSS", 0, 2},
          {"TMSS", 1, 2},
          {"Visualize", 1, 0},
          {"KEGG pathways", 2, 0}},
         {1, 2},
         {2, 2},
         200},
        {open_ymdb_window,
         "GUI_YMDB",
         "DIZUdaruv",
         {{"Search using IDs", 0, 0},
          {"Searching by query", 1, 1},
          {"Search by MW", 0, 1},
          {"MSS", 0, 2},
          {"TMSS", 1, 2},
          {"Visualize", 1, 0}},
         {1, 2},
         {2, 2},
         200},
        {open_t3db_window,
         "GUI_T3DB",
         "Z3UVizodi",
         {{"Search using IDs", 0, 0},
          {"Searching by query", 1, 1},
          {"Search by MW", 0, 1},
          {"MSS", 0, 2},
          {"TMSS", 1, 2},
          {"Visualize", 1, 0},
          {"KEGG pathways", 2, 0}},
         {1, 2},
         {2, 2},
         200},
        {open_respect_window,
         "GUI_Res",
         "VerUZirora",
         {{"Search using IDs", 0, 0},
          {"Searching by Keywords", 0, 1},
          {"Draw peaks", 0, 2},
          {"KEGG pathways", 1, 0}},
         {1, 2},
         {2, 2},
         200},
    };
    // Every window is opened, checked and closed before the next one, so button() can only find
    // the buttons of the window under test.
    for (const auto& w : windows) {
      RunWindow* window = w.open();
      QCOMPARE(window->objectName(), QString(w.name));
      QCOMPARE(window->windowTitle(), QString(w.title));
      // The design's buttons, and the Stop button beside the bar.
      QCOMPARE(window->findChildren<QPushButton*>().size(), qsizetype(w.buttons.size()) + 1);
      for (const Button& b : w.buttons) {
        QPushButton* found = button(window, b.text);
        QVERIFY2(found, b.text);
        // Each button must stand in its own cell. In the HMDB window, for example, "Search by MW"
        // is at row 1, column 1, so it compares with QPoint(1, 1).
        QCOMPARE(cell_of(window, found), QPoint(b.column, b.row));
        // A button "N characters wide" still fits its own text ("Searching by Keywords").
        QVERIFY2(found->width() >= found->sizeHint().width(), b.text);
      }
      // The status label and the bar are found by object name. The bar may stand inside a holder
      // with the Stop button, and cell_of climbs to that holder's cell.
      auto* status = window->findChild<QLabel*>("status");
      auto* bar = window->findChild<QProgressBar*>("progress");
      QCOMPARE(cell_of(window, status), w.status);
      QCOMPARE(cell_of(window, bar), w.progress);
      // The bar's width is exact: 170 pixels in the all-databases window and 200 in the others.
      QCOMPARE(bar->width(), w.bar_length);
      // The bar's range is 0 to 100, so every progress value in these tests is a percentage.
      QCOMPARE(bar->minimum(), 0);
      QCOMPARE(bar->maximum(), 100);
      window->close();
    }
  }

  // Builds a dialog from a design, fills it in as a user would, and reads it from a worker thread,
  // as a run does.
  void aDialogFromItsDesignIsReadIntoTheForm() {
    RunWindow* window = open_hmdb_window();
    using Kind = DialogItem::Kind;
    // The two radios share the name "kind" but carry the values 1 and 2. Each becomes a button
    // named "kind:<value>", which is how the test clicks the second one.
    const DialogDesign design{
        .object_name = "test_toplevel_hmdb",
        .title = "VOZEvedid",
        .items = {
            {.kind = Kind::Label, .text = "Start from", .at = {0, 0}},
            {.kind = Kind::TextField, .name = "start", .characters = 8, .at = {0, 1}},
            {.kind = Kind::TextField, .name = "query", .characters = 30, .lines = 10, .at = {1, 1}},
            {.kind = Kind::Radio, .name = "kind", .text = "Molecular", .value = 1, .at = {2, 0}},
            {.kind = Kind::Radio, .name = "kind", .text = "Monoisotopic", .value = 2, .at = {2, 1}},
            {.kind = Kind::CheckBox, .name = "Transparent", .text = "Transparent", .at = {3, 0}},
            {.kind = Kind::TextField,
             .name = "dpi",
             .text = "600",
             .characters = 20,
             .at = {3, 1}}}};
    // The design has no Status item, so the dialog does not get a panel of its own and takes the
    // window's panel.
    FormDialog* dialog = open_dialog(design, window->panel());
    QCOMPARE(dialog->panel(), window->panel());  // no panel of its own: reports to the window
    // No choice is set when the dialog opens.
    QCOMPARE(read_form(*dialog), Form()
                                     .text("start", "")
                                     .text("query", "")
                                     .text("dpi", "600")
                                     .checked("Transparent", false)
                                     .choice("kind", std::nullopt));
    // Spaces typed around the text come back unchanged. read_form returns what was typed and
    // leaves any trimming to the run.
    QTest::keyClicks(dialog->findChild<QLineEdit*>("start"), " 100 ");
    QTest::keyClicks(dialog->findChild<QPlainTextEdit*>("query"), "glucose");
    // Clicking the "Monoisotopic" radio makes the choice 2, its value, not its position among the
    // radios.
    dialog->findChild<QRadioButton*>("kind:2")->click();
    dialog->findChild<QCheckBox*>("Transparent")->click();
    // set_list adds a list that belongs to no widget, and it appears in the form under its name,
    // "ids".
    dialog->set_list("ids", {"HMDB0000122"});
    const Form expected = Form()
                              .text("start", " 100 ")
                              .text("query", "glucose")
                              .text("dpi", "600")
                              .checked("Transparent", true)
                              .choice("kind", 2)
                              .list("ids", {"HMDB0000122"});
    // A run asks from its worker thread; the fields are read on the UI thread meanwhile.
    std::optional<Form> from_run;
    // GuiRunHost is built on the worker thread and asks for the form there. The main thread keeps
    // handling events inside QTRY_VERIFY until the answer arrives. Joining first would block the
    // thread that reads the fields.
    std::thread run([&] { from_run = GuiRunHost(dialog->panel(), dialog).form(); });
    QTRY_VERIFY(from_run.has_value());
    // The join waits only for a thread that has already answered.
    run.join();
    QCOMPARE(*from_run, expected);
    dialog->close();
  }

  // A Status item in the design gives the dialog a panel of its own. Its runs then report there
  // and not to the window that opened it.
  void aDialogWithItsOwnStatusPanelTakesItsRunsReports() {
    RunWindow* window = open_hmdb_window();
    using Kind = DialogItem::Kind;
    const DialogDesign design{.object_name = "test_toplevel_hmdb",
                              .title = "VOZEvedid",
                              .items = {{.kind = Kind::Status, .at = {4, 2}},
                                        {.kind = Kind::Progress, .characters = 100, .at = {4, 3}}}};
    FormDialog* dialog = open_dialog(design, window->panel());
    // A panel of its own, unlike the dialog of the test above.
    QVERIFY(dialog->panel() != window->panel());
    // The Progress item's `characters` value of 100 is the bar's width in pixels.
    QCOMPARE(dialog->findChild<QProgressBar*>("progress")->width(), 100);
    // The progress is reported from a worker thread, as in a real run.
    std::thread run([&] { GuiRunHost(dialog->panel(), dialog).progress(40); });
    run.join();
    // The value is shown only once the UI thread has handled it, hence a retrying check even after
    // the join.
    QTRY_COMPARE(dialog->panel()->progress_value(), 40);
    // The window's own bar is left at 0.
    QCOMPARE(window->progress_value(), 0);
    dialog->close();
  }

  // The status line of one run. A page-count text from show_reading stays until set_progress
  // brings a value different from the run's last one. Then the run's own status, "Loading", comes
  // back.
  void aRunsRepeatedValueLeavesTheCountOfPagesShown() {
    QWidget owner;
    StatusPanel panel(&owner, 100);
    // begin_run hands out the id that every later call for this run names.
    const int run = panel.begin_run();
    panel.set_status(run, "Loading");
    panel.set_progress(run, 20);
    // Shows the page count in the status line while the bar stands at 25.
    panel.show_reading(run, "Loading: 1 of 4 pages", 25);
    panel.set_progress(run, 30);  // a new value of the run: its own status again
    QCOMPARE(panel.status_text(), QString("Loading"));
    // The page-count text is shown again, with the bar back at 25.
    panel.show_reading(run, "Loading: 2 of 4 pages", 25);
    panel.set_progress(run, 30);  // the same value after the next page
    QCOMPARE(panel.status_text(), QString("Loading: 2 of 4 pages"));
    // The last set_progress value was also 30, so the repeat counted as "the same value" even
    // though show_reading had moved the bar to 25 in between. The comparison is with the run's
    // last set_progress value, not with the bar.
    QCOMPARE(panel.progress_value(), 30);
    panel.set_progress(run, 40);
    // 40 is a new value, so the run's own status replaces the page-count text.
    QCOMPARE(panel.status_text(), QString("Loading"));
    QCOMPARE(panel.progress_value(), 40);
    // Ends the run so the panel no longer counts it as under way.
    panel.end_run(run);
  }

  // Both Help entries open windows found by object name. The About text must name the program with
  // its version and each public site the runs read.
  void helpMenuOpensAboutAndDocumentation() {
    MainWindow window;
    menu_action(window, "About...")->trigger();
    QTRY_COMPARE(windows_named("About").size(), std::size_t(1));
    const QString about = windows_named("About").front()->findChild<QLabel*>("about text")->text();
    // The same version as in the main window's title.
    QVERIFY(about.contains("Metaweave 1.0.0"));
    for (const char* site :
         {"https://hmdb.ca", "https://lmdb.ca", "https://www.ymdb.ca", "http://www.t3db.ca",
          "https://smpdb.ca", "https://www.kegg.jp", "http://spectra.psc.riken.jp"})
      QVERIFY2(about.contains(site), site);
    // The sites in force are the sample sites of this test.
    QVERIFY(about.contains(QString::fromStdString(sites_->base())));

    // The Documentation window is opened from the menu, but its text is checked through
    // help_text() below.
    menu_action(window, "Documentation")->trigger();
    QTRY_COMPARE(windows_named("Documentation").size(), std::size_t(1));
    const QString help = help_text();
    // Each file that a row of the run table writes must be named in the help. file_written is
    // given "\x01" in place of the input name, and that character is then replaced with
    // "<i>name</i>", the way the help writes the part a user chooses.
    for (const RunEntry& run : run_table())
      for (const std::string& file : run.files)
        QVERIFY2(
            help.contains(
                QString::fromStdString(file_written(file, "\x01")).replace("\x01", "<i>name</i>")),
            file.c_str());
    // It names the user guide where it lies beside the data folder (here the build folder's).
    QVERIFY2(help.contains(QRegularExpression("share/doc/metaweave/guide\\.md</tt>")),
             qPrintable(help));
    // These two windows are not closed by cleanup, so the test closes them here.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "About" || w->objectName() == "Documentation") w->close();
  }

  // Closing the main window and its Exit entry must both end every window the main window opened.
  void closingTheMainWindowOrExitEndsEveryWindow() {
    for (const char* how : {"close", "Exit"}) {
      // Made on the heap and deleted at the end of each pass, so the second pass begins with a new
      // main window. isVisible is checked before the delete.
      auto* window = new MainWindow;
      window->show();
      button(window->centralWidget(), "HMDB.png")->click();
      button(window->centralWidget(), "logo.v1.png")->click();
      QCOMPARE(windows_named("GUI_HMDB").size(), std::size_t(1));
      // The first pass closes the window; the second triggers Exit.
      if (std::string(how) == "close")
        window->close();
      else
        menu_action(*window, "Exit")->trigger();
      // Both run windows must be gone, not just hidden: windows_named also counts hidden top-level
      // windows.
      QTRY_VERIFY2(windows_named("GUI_HMDB").empty() && windows_named("GUI_ALL").empty(), how);
      QVERIFY(!window->isVisible());
      delete window;
    }
  }

  // Points the program's data folder at an empty folder, so no picture can be found.
  void aMissingPictureGivesAButtonWithItsName() {
    testing::TempDir empty;
    qputenv("METAWEAVE_DATA_DIR", QByteArray::fromStdString(empty.path().string()));
    MainWindow window;
    // The variable is removed right after the window is built. The window keeps what it read,
    // while later tests get the normal data folder back.
    qunsetenv("METAWEAVE_DATA_DIR");
    QPushButton* hmdb = button(window.centralWidget(), "HMDB.png");
    // With no picture, the button shows the file's name without ".png": "HMDB.png" becomes "HMDB".
    QCOMPARE(hmdb->text(), QString("HMDB"));
    // The button still has a size, so it can still be seen and clicked.
    QVERIFY(hmdb->width() > 0 && hmdb->height() > 0);
  }

  // The "Keep Pages In..." chooser sets the store folder of the window's runs, and a cancelled
  // chooser removes it. "Write Run Records" makes a run write a record beside its result.
  void keptPagesAndRunRecordsAreFileMenuSettings() {
    MainWindow window;
    test_hooks::set_next_folder(QString::fromStdString((*dir_ / "pages").string()));
    menu_action(window, "Keep Pages In...")->trigger();
    QCOMPARE(window_run_settings().store_folder.value_or("").string(), (*dir_ / "pages").string());
    // An empty answer is a cancelled chooser.
    test_hooks::set_next_folder("");
    menu_action(window, "Keep Pages In...")->trigger();
    QVERIFY(!window_run_settings().store_folder);

    // The entry switches records on.
    menu_action(window, "Write Run Records")->trigger();
    QVERIFY(window_run_settings().record);
    set_output_folder((*dir_ / "out").string());
    test_hooks::set_next_file(ids_);
    // A lookup of ids.csv in the all-databases window writes Meta_weave_ids.csv. Its record takes
    // the result's name with ".record.json" added.
    RunWindow* lookup = open_all_databases_window();
    button(lookup, "Search using IDs")->click();
    // Runs fetch from the sample sites, so the wait allows up to 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(runs_under_way().empty(), 20000);
    QVERIFY(std::filesystem::exists(*dir_ / "out" / "Meta_weave_ids.csv.record.json"));
  }

  // A page that keeps failing does not fail the run. The Result box keeps its usual text and lists
  // the unread pages in its details.
  void theResultBoxNamesThePagesThatCouldNotBeRead() {
    set_output_folder((*dir_ / "out").string());
    // A 1 ms backoff keeps the retries of the failing page from slowing the test.
    HttpSettings fast = http_settings();
    fast.backoff = std::chrono::milliseconds(1);
    set_http_settings(fast);
    // Every request for this page answers 503. It is the second accession of ids.csv's IDs_HMDB
    // column.
    sites_->fail("/hmdb/metabolites/HMDB0000064", {.status = 503});
    test_hooks::set_next_file(ids_);
    RunWindow* window = open_hmdb_window();
    button(window, "Search using IDs")->click();
    QTRY_VERIFY_WITH_TIMEOUT(runs_under_way().empty(), 20000);
    // The server is shared, so its failures are removed before the next test.
    sites_->clear_failures();
    const auto boxes = test_hooks::shown_messages();
    QCOMPARE(boxes.back().title, QString("Result"));
    QCOMPARE(boxes.back().text, QString(kResultText));  // the box's text as ever
    // The details start with the count of unread pages ("1 page") and name the accession with the
    // HTTP status.
    QVERIFY(boxes.back().details.startsWith("1 page could not be read"));
    QVERIFY(boxes.back().details.contains("HMDB0000064: HTTP status 503"));
  }

  // Checks, for each search dialog, its window title, the cell of its run button, its labels,
  // fields and radios, and that no radio is chosen when it opens.
  void searchDialogsOpenFromTheirButtonsWithTheirGrids() {
    struct Item {
      const char* text;  // a label's or a choice's text, or a field's name
      int row, column;
    };
    const struct {
      RunWindow* (*open)();
      const char* button;
      const char* dialog;
      const char* title;
      const char* run_button;
      // `run_at` is (column, row), while every Item gives its row first.
      QPoint run_at;  // (column, row)
      std::vector<Item> labels, fields, radios;
      // `field_lines` is 10, 3 or 2 for the query dialogs. Only whether it is above 1 is checked:
      // such a query field is a QPlainTextEdit.
      int field_lines;  // of the query field; 0: mass dialogs
    } dialogs[] = {
        {open_hmdb_window,
         "Searching by query",
         "search_toplevel_hmdb",
         "VOZEvedid",
         "Run",
         {1, 3},
         {{"Enter a search query", 0, 0}},
         {{"query", 0, 1}},
         {{"Metabolites", 1, 0},
          {"Diseases", 2, 0},
          {"pathways", 3, 0},
          {"Proteins", 1, 1},
          {"Reactions", 2, 1}},
         10},
        {open_lmdb_window,
         "Searching by query",
         "search_toplevel_lmdb",
         "RUVIrazer",
         "Run",
         {1, 2},
         {{"Enter a search query", 0, 0}},
         {{"query", 0, 1}},
         {},
         2},
        {open_ymdb_window,
         "Searching by query",
         "search_toplevel_ymdb",
         "DIZUdaruv",
         "Run",
         {1, 2},
         {{"Enter a search query", 0, 0}},
         {{"query", 0, 1}},
         {},
         2},
        {open_t3db_window,
         "Searching by query",
         "search_toplevel_t3db",
         "Z3UVizodi",
         "Run",
         {1, 3},
         {{"Enter a search query", 0, 0}},
         {{"query", 0, 1}},
         {},
         3},
        {open_all_databases_window,
         "Search using Metabolic Name",
         "tesxt_toplevel_all",
         "Metaweave",
         "Search",
         {1, 1},
         {{"Enter a search query", 0, 0}},
         {{"query", 0, 1}},
         {},
         3},
        {open_hmdb_window,
         "Search by MW",
         "ChemQuery_toplevel_hmdb",
         "VOZEvedid",
         "Run",
         {3, 2},
         {{"Start from", 0, 0}, {"End at   ", 0, 2}},
         {{"Start from", 0, 1}, {"End at", 0, 3}},
         {{"Molecular", 1, 0},
          {"Monoisotopic", 1, 1},
          {"Quantified", 2, 0},
          {"Detected", 2, 1},
          {"expected", 2, 2}},
         0},
        {open_lmdb_window,
         "Search by MW",
         "ChemQuery_toplevel_lmdb",
         "RUVIrazer",
         "Run",
         {3, 2},
         {{"Start from", 0, 0}, {"End at   ", 0, 2}},
         {{"Start from", 0, 1}, {"End at", 0, 3}},
         {{"Molecular", 1, 0},
          {"Monoisotopic", 1, 1},
          {"Quantified", 2, 0},
          {"Detected", 2, 1},
          {"expected", 2, 2}},
         0},
        {open_ymdb_window,
         "Search by MW",
         "ChemQuery_toplevel_ymdb",
         "DIZUdaruv",
         "Run",
         {3, 1},
         {{"Start from", 0, 0}, {"End at   ", 0, 2}},
         {{"Start from", 0, 1}, {"End at", 0, 3}},
         {{"Molecular", 1, 0}, {"Monoisotopic", 1, 1}},
         0},
        {open_t3db_window,
         "Search by MW",
         "ChemQuery_toplevel_t3db",
         "Z3UVizodi",
         "Run",
         {3, 1},
         {{"Start from", 0, 0}, {"End at   ", 0, 2}},
         {{"Start from", 0, 1}, {"End at", 0, 3}},
         {{"Molecular", 1, 0}, {"Monoisotopic", 1, 1}},
         0},
    };
    // Each dialog is opened from its window's button, checked, and closed with its window before
    // the next one.
    for (const auto& d : dialogs) {
      RunWindow* window = d.open();
      QPushButton* opener = button(window, d.button);
      // A button that is missing or disabled would leave no dialog to check.
      QVERIFY2(opener && opener->isEnabled(), d.button);
      opener->click();
      // The dialog is found by object name once it appears.
      QTRY_COMPARE(windows_named(d.dialog).size(), std::size_t(1));
      QWidget* dialog = windows_named(d.dialog).front();
      QCOMPARE(dialog->windowTitle(), QString(d.title));
      // Mass dialogs put Run at column 3, row 2 or 1; query dialogs put it at column 1.
      QCOMPARE(cell_of(dialog, button(dialog, d.run_button)), d.run_at);
      for (const Item& label : d.labels) {
        // Labels are matched by their exact text. "End at   " keeps its trailing spaces, which is
        // how it differs from the field named "End at".
        QLabel* found = nullptr;
        for (QLabel* l : dialog->findChildren<QLabel*>())
          if (l->text() == label.text) found = l;
        QVERIFY2(found, label.text);
        QCOMPARE(cell_of(dialog, found), QPoint(label.column, label.row));
      }
      for (const Item& field : d.fields) {
        // Fields are found by object name. In the mass dialogs that name matches the label text
        // beside it, such as "Start from".
        QWidget* found = dialog->findChild<QWidget*>(field.text);
        QVERIFY2(found, field.text);
        // The query field stands at column 1, row 0. The bound fields sit at columns 1 and 3 of
        // row 0.
        QCOMPARE(cell_of(dialog, found), QPoint(field.column, field.row));
        // A query of several lines is a text area; the bounds are one-line fields.
        QCOMPARE(qobject_cast<QPlainTextEdit*>(found) != nullptr, d.field_lines > 1);
      }
      for (const Item& radio : d.radios) {
        QRadioButton* found = nullptr;
        for (QRadioButton* r : dialog->findChildren<QRadioButton*>())
          if (r->text() == radio.text) found = r;
        QVERIFY2(found, radio.text);
        QCOMPARE(cell_of(dialog, found), QPoint(radio.column, radio.row));
        // Each radio must start unchecked, so a run cannot take a choice the user never made.
        QVERIFY(!found->isChecked());  // no choice is set when the dialog opens
      }
      // No radio beyond those listed, so a radio added to a design must be added here too.
      QCOMPARE(dialog->findChildren<QRadioButton*>().size(), qsizetype(d.radios.size()));
      dialog->close();
      window->close();
    }
  }

  // A query search from the HMDB dialog writes Search.csv and reports Done to the window that
  // opened the dialog. A refused run after it clears that Done.
  void aQuerySearchRunsFromItsDialogAndReportsToItsWindow() {
    set_output_folder((*dir_ / "out").string());
    RunWindow* window = open_hmdb_window();
    button(window, "Searching by query")->click();
    QTRY_COMPARE(windows_named("search_toplevel_hmdb").size(), std::size_t(1));
    QWidget* dialog = windows_named("search_toplevel_hmdb").front();
    // Leading spaces and a final Return are typed around the query. The run still finds
    // HMDB0000002, so that whitespace does not spoil the search.
    QTest::keyClicks(dialog->findChild<QPlainTextEdit*>("query"), "  glucose");
    QTest::keyClick(dialog->findChild<QPlainTextEdit*>("query"), Qt::Key_Return);
    // Chooses the Diseases radio, matched by its text.
    for (QRadioButton* r : dialog->findChildren<QRadioButton*>())
      if (r->text() == "Diseases") r->click();
    button(dialog, "Run")->click();
    // First wait for the run to end, then for the status it leaves in the window.
    QTRY_VERIFY_WITH_TIMEOUT(runs_under_way().empty(), 20000);
    QTRY_COMPARE(window->status_text(), QString("Done"));
    QCOMPARE(window->progress_value(), 100);
    const std::string saved = testing::read_text(*dir_ / "out" / "Search.csv");
    // The leading "\n" matches the accession at the start of a data row, not anywhere in the text.
    QVERIFY(saved.find("\nHMDB0000002,") != std::string::npos);
    QCOMPARE(test_hooks::shown_messages().back().title, QString("Result"));

    // A run refused after it (an IDs file without its column): the window no longer shows the
    // earlier run's "Done".
    const std::filesystem::path other = *dir_ / "other.csv";
    // The file has an Accession column but no IDs column, so the lookup is refused.
    std::ofstream(other) << "Accession\nHMDB0000122\n";
    test_hooks::set_next_file(QString::fromStdString(other.string()));
    button(window, "Search using IDs")->click();
    QTRY_VERIFY_WITH_TIMEOUT(runs_under_way().empty(), 20000);
    // The refusal is reported in an Error box.
    QTRY_COMPARE(test_hooks::shown_messages().back().title, QString("Error"));
    // The earlier "Done" and its 100 % are cleared.
    QTRY_COMPARE(window->status_text(), QString());
    QCOMPARE(window->progress_value(), 0);
    dialog->close();
  }

  // Checks the MS and MS/MS dialogs of the four database windows: the run button's cell, the
  // fields and their kinds, the labels, the radios and the predicted-spectra box.
  void spectrumDialogsOpenFromMssAndTmssWithTheirGrids() {
    struct Window {
      RunWindow* (*open)();
      const char* suffix;
      const char* title;
    };
    const Window windows[] = {{open_hmdb_window, "hmdb", "VOZEvedid"},
                              {open_lmdb_window, "lmdb", "RUVIrazer"},
                              {open_ymdb_window, "ymdb", "DIZUdaruv"},
                              {open_t3db_window, "t3db", "Z3UVizodi"}};
    struct Place {
      const char* name;  // a field's object name, or a label's or choice's text
      int row, column;
    };
    // Some field names contain "±", which the source holds as UTF-8, so it is decoded with
    // fromUtf8 when looked up.
    const Place ms_fields[] = {{"Masses", 0, 1}, {"Adducts", 0, 3}, {"Tolerance ±", 2, 1}};
    const Place ms_labels[] = {{"Masses", 0, 0}, {"Adducts", 0, 2}, {"Tolerance ±", 2, 0}};
    const Place ms_radios[] = {
        {"Positive", 1, 0}, {"Negative", 1, 1}, {"Neutral", 1, 2}, {"Da", 3, 0}, {"ppm", 3, 1}};
    const Place msms_fields[] = {{"Peaks", 0, 1},
                                 {"Parent Ion Mass (Da)", 1, 1},
                                 {"Parent Ion Mass Tolerance ±", 1, 3},
                                 {"Mass/Charge (m/z) Tolerance ±", 2, 3}};
    // Every MS/MS radio, with its cell and its exact text.
    const Place msms_radios[] = {{"Positive", 2, 0},
                                 {"Negative", 2, 1},
                                 {"Parent ion mass Da tolerance units", 3, 0},
                                 {"parent ion mass ppm tolerance units", 3, 1},
                                 {"CID low", 4, 0},
                                 {"CID med", 4, 1},
                                 {"CID high", 4, 2},
                                 {"Mass/Charge (m/z) Tolerance unit Da", 5, 0},
                                 {"Mass/Charge (m/z) Tolerance unit ppm", 5, 1}};
    for (const Window& w : windows) {
      RunWindow* window = w.open();
      for (bool msms : {false, true}) {
        // The dialog's object name is the prefix for its kind followed by the window's suffix,
        // such as "LCMS_toplevel_hmdb".
        const QString name = QString(msms ? "LCMSMS_toplevel_" : "LCMS_toplevel_") + w.suffix;
        button(window, msms ? "TMSS" : "MSS")->click();
        QTRY_COMPARE(windows_named(name).size(), std::size_t(1));
        QWidget* dialog = windows_named(name).front();
        QCOMPARE(dialog->windowTitle(), QString(w.title));
        // Run stands at column 3, on row 3 in the MS dialog and row 6 in the MS/MS one.
        QCOMPARE(cell_of(dialog, button(dialog, "Run")), QPoint(3, msms ? 6 : 3));
        for (const Place& f :
             msms ? std::vector<Place>(std::begin(msms_fields), std::end(msms_fields))
                  : std::vector<Place>(std::begin(ms_fields), std::end(ms_fields))) {
          QWidget* found = dialog->findChild<QWidget*>(QString::fromUtf8(f.name));
          QVERIFY2(found, f.name);
          QCOMPARE(cell_of(dialog, found), QPoint(f.column, f.row));
          // The lists are text areas of twelve lines; the numbers one-line fields.
          const bool list = f.row == 0;
          QCOMPARE(qobject_cast<QPlainTextEdit*>(found) != nullptr, list);
          // Every field starts empty, whichever kind it is.
          QVERIFY(list ? qobject_cast<QPlainTextEdit*>(found)->toPlainText().isEmpty()
                       : qobject_cast<QLineEdit*>(found)->text().isEmpty());
        }
        // Only the MS dialog's labels are checked, by text and cell.
        if (!msms)
          for (const Place& l : ms_labels) {
            QLabel* found = nullptr;
            for (QLabel* label : dialog->findChildren<QLabel*>())
              if (label->text() == QString::fromUtf8(l.name)) found = label;
            QVERIFY2(found, l.name);
            QCOMPARE(cell_of(dialog, found), QPoint(l.column, l.row));
          }
        const auto radios = msms
                                ? std::vector<Place>(std::begin(msms_radios), std::end(msms_radios))
                                : std::vector<Place>(std::begin(ms_radios), std::end(ms_radios));
        for (const Place& r : radios) {
          QRadioButton* found = nullptr;
          for (QRadioButton* radio : dialog->findChildren<QRadioButton*>())
            if (radio->text() == r.name) found = radio;
          QVERIFY2(found, r.name);
          QCOMPARE(cell_of(dialog, found), QPoint(r.column, r.row));
          QVERIFY(!found->isChecked());
        }
        // The radio count must equal the table's: five for MS and nine for MS/MS.
        QCOMPARE(dialog->findChildren<QRadioButton*>().size(), qsizetype(radios.size()));
        if (msms) {
          // The predicted-spectra box must exist, start unchecked and stand at column 0, row 6.
          QCheckBox* predicted = dialog->findChild<QCheckBox*>("Include predicted spectra");
          QVERIFY(predicted && !predicted->isChecked());
          QCOMPARE(cell_of(dialog, predicted), QPoint(0, 6));
        }
        dialog->close();
      }
      window->close();
    }
  }

  // Two MS dialogs, open at once in different windows, each run with their own fields. The
  // requests show which fields went to which site, and the second run's result replaces the first
  // one's file.
  void twoMsDialogsEachRunWithTheirOwnFields() {
    set_output_folder((*dir_ / "out").string());
    // Fills the two lists line by line, the tolerance with 0.05, and clicks the given ion-mode
    // radio and Da.
    const auto fill = [](QWidget* dialog, const char* masses, const char* adducts,
                         const char* mode) {
      type_lines(dialog->findChild<QPlainTextEdit*>("Masses"), masses);
      type_lines(dialog->findChild<QPlainTextEdit*>("Adducts"), adducts);
      QTest::keyClicks(dialog->findChild<QLineEdit*>(QString::fromUtf8("Tolerance ±")), "0.05");
      for (QRadioButton* r : dialog->findChildren<QRadioButton*>())
        if (r->text() == mode || r->text() == "Da") r->click();
    };
    RunWindow* hmdb = open_hmdb_window();
    RunWindow* lmdb = open_lmdb_window();
    button(hmdb, "MSS")->click();
    button(lmdb, "MSS")->click();
    // The LMDB dialog is opened second, so once it is there the HMDB dialog is taken as open too.
    QTRY_COMPARE(windows_named("LCMS_toplevel_lmdb").size(), std::size_t(1));
    QWidget* first = windows_named("LCMS_toplevel_hmdb").front();
    QWidget* second = windows_named("LCMS_toplevel_lmdb").front();
    // Two masses and two adducts in the first dialog; one of each in the second.
    fill(first, "181.0707\n147.0764", "M+H\nM+Na", "Positive");
    fill(second, "179.0561", "M-H", "Negative");
    // Only this test's requests are counted.
    sites_->clear_requests();
    button(first, "Run")->click();
    QTRY_VERIFY_WITH_TIMEOUT(runs_under_way().empty(), 20000);
    QTRY_COMPARE(hmdb->status_text(), QString("Done"));
    QVERIFY(testing::read_text(*dir_ / "out" / "LCMS.csv").find("M+Na") != std::string::npos);
    button(second, "Run")->click();
    QTRY_VERIFY_WITH_TIMEOUT(runs_under_way().empty(), 20000);
    QTRY_COMPARE(lmdb->status_text(), QString("Done"));
    const auto requests = sites_->requests();
    // Three requests in all: the HMDB run's come first, at index 0, and the LMDB run's last, at
    // index 2.
    QCOMPARE(requests.size(), std::size_t(3));
    // The request must start with the HMDB path and carry the adduct with "+" written as %2B.
    QVERIFY(requests[0].find("/hmdb/") == 0 &&
            requests[0].find("adduct_type=M%2BH") != std::string::npos);
    QVERIFY(requests[2].find("/lmdb/") == 0 &&
            requests[2].find("ms_search_ion_mode=negative") != std::string::npos &&
            requests[2].find("query_masses=179.0561&adduct_type=M%2DH") != std::string::npos);
    // The second run replaced the first one's file.
    const std::string saved = testing::read_text(*dir_ / "out" / "LCMS.csv");
    // The file now holds only the second run's adduct.
    QVERIFY(saved.find("M-H") != std::string::npos && saved.find("M+Na") == std::string::npos);
    QCOMPARE(test_hooks::shown_messages().back().title, QString("Result"));
  }

  // An MS/MS run from the T3DB dialog. Its one request carries the chosen units, ion mode,
  // collision energy, the checked box and both peak lines.
  void anMsMsRunReadsItsChoicesAndCheckBox() {
    set_output_folder((*dir_ / "out").string());
    RunWindow* window = open_t3db_window();
    button(window, "TMSS")->click();
    QTRY_COMPARE(windows_named("LCMSMS_toplevel_t3db").size(), std::size_t(1));
    QWidget* dialog = windows_named("LCMSMS_toplevel_t3db").front();
    // Two peaks, each a mass and an intensity on one line.
    type_lines(dialog->findChild<QPlainTextEdit*>("Peaks"), "41.5 0.2\n57.1 0.5");
    QTest::keyClicks(dialog->findChild<QLineEdit*>("Parent Ion Mass (Da)"), "146");
    QTest::keyClicks(
        dialog->findChild<QLineEdit*>(QString::fromUtf8("Parent Ion Mass Tolerance ±")), "0.1");
    QTest::keyClicks(
        dialog->findChild<QLineEdit*>(QString::fromUtf8("Mass/Charge (m/z) Tolerance ±")), "0.5");
    // One radio from each group, matched by text.
    for (QRadioButton* r : dialog->findChildren<QRadioButton*>())
      if (r->text() == "Positive" || r->text() == "parent ion mass ppm tolerance units" ||
          r->text() == "CID high" || r->text() == "Mass/Charge (m/z) Tolerance unit Da")
        r->click();
    dialog->findChild<QCheckBox*>("Include predicted spectra")->click();
    sites_->clear_requests();
    button(dialog, "Run")->click();
    QTRY_VERIFY_WITH_TIMEOUT(runs_under_way().empty(), 20000);
    QTRY_COMPARE(window->status_text(), QString("Done"));
    // One request for the whole run.
    QCOMPARE(sites_->requests().size(), std::size_t(1));
    const std::string request = sites_->requests().front();
    // The parameters must appear in exactly this order. Spaces are sent as %20, and the Return
    // between the peaks as %0D%0A.
    QVERIFY2(request.find("parent_ion_mass_tolerance_units=ppm&ms_ms_search_ion_mode=positive&"
                          "collision_energy_level=high&mass_charge_tolerance=0.5&"
                          "mass_charge_tolerance_units=Da&predicted=1&"
                          "peaks=41.5%200.2%0D%0A57.1%200.5") != std::string::npos,
             request.c_str());
    QVERIFY(std::filesystem::exists(*dir_ / "out" / "LCMSMS.csv"));
  }

  // The Visualize dialogs of five windows: the cells of Import IDs, Run and Transparent, three
  // settings fields with their defaults, and the parts only the HMDB dialog has.
  void visualizeDialogsOpenWithTheirGridsAndSettings() {
    struct Dialog {
      RunWindow* (*open)();
      const char* name;
      const char* title;
      // The three settings fields sit in column 1 on consecutive rows from this one: row 2 in the
      // HMDB dialog and row 0 in the others.
      int settings_row;  // the row of "Style "
      QPoint import_at, run_at, transparent_at;
    };
    const Dialog dialogs[] = {
        {open_hmdb_window, "visualize_toplevel_hmdb", "VOZEvedid", 2, {3, 1}, {3, 2}, {2, 2}},
        {open_lmdb_window, "visualize_toplevel_lmdb", "RUVIrazer", 0, {3, 0}, {3, 2}, {2, 1}},
        {open_ymdb_window, "visualize_toplevel_ymdb", "DIZUdaruv", 0, {3, 0}, {3, 2}, {2, 1}},
        {open_t3db_window, "visualize_toplevel_t3db", "Z3UVizodi", 0, {3, 0}, {3, 2}, {2, 1}},
        {open_all_databases_window,
         "visualize_toplevel_all_data_base",
         "Metaweave",
         0,
         {3, 0},
         {3, 2},
         {2, 1}},
    };
    for (const Dialog& d : dialogs) {
      RunWindow* window = d.open();
      button(window, "Visualize")->click();
      QTRY_COMPARE(windows_named(d.name).size(), std::size_t(1));
      QWidget* dialog = windows_named(d.name).front();
      QCOMPARE(dialog->windowTitle(), QString(d.title));
      QCOMPARE(cell_of(dialog, button(dialog, "Import IDs")), d.import_at);
      QCOMPARE(cell_of(dialog, button(dialog, "Run")), d.run_at);
      QCOMPARE(cell_of(dialog, dialog->findChild<QCheckBox*>("Transparent")), d.transparent_at);
      QVERIFY(!dialog->findChild<QCheckBox*>("Transparent")->isChecked());
      // The defaults the fields show when the dialog opens.
      const std::pair<const char*, const char*> fields[] = {
          {"Style", "pastel"}, {"dpi", "600"}, {"Color", "blue"}};
      for (int i = 0; i < 3; ++i) {
        auto* field = dialog->findChild<QLineEdit*>(fields[i].first);
        QVERIFY2(field, fields[i].first);
        QCOMPARE(field->text(), QString(fields[i].second));
        QCOMPARE(cell_of(dialog, field), QPoint(1, d.settings_row + i));
      }
      // Only the HMDB dialog has the three section boxes.
      const bool hmdb = QString(d.name).endsWith("hmdb");
      for (const char* box : {"Disposition", "Biological Properties", "Predicted Properties"})
        QCOMPARE(dialog->findChild<QCheckBox*>(box) != nullptr, hmdb);
      // Only the HMDB dialog has a status label and progress bar of its own.
      QCOMPARE(dialog->findChild<QProgressBar*>() != nullptr, hmdb);
      // The HMDB dialog's bar stands at column 3, row 4.
      if (hmdb) QCOMPARE(cell_of(dialog, dialog->findChild<QProgressBar*>()), QPoint(3, 4));
      dialog->close();
      window->close();
    }
  }

  // A Visualize run in the LMDB window. Running before an import is refused with a box, a file
  // without the column imports nothing, and a good file is charted at the chosen dpi and then
  // shown in the chart viewer.
  void aVisualizeRunChartsTheImportedIds() {
    set_output_folder((*dir_ / "out").string());
    RunWindow* window = open_lmdb_window();
    button(window, "Visualize")->click();
    QTRY_COMPARE(windows_named("visualize_toplevel_lmdb").size(), std::size_t(1));
    QWidget* dialog = windows_named("visualize_toplevel_lmdb").front();
    // Run before Import IDs: the box names the column, and the window does not say "Loading"
    // of a run that never began.
    button(dialog, "Run")->click();
    QTRY_VERIFY_WITH_TIMEOUT(runs_under_way().empty(), 20000);
    QTRY_COMPARE(test_hooks::shown_messages().back().text,
                 QString("Please insert the CSV file that contains your IDs with column name "
                         "(IDs_LMDB)"));
    QTRY_COMPARE(window->status_text(), QString());
    // A file without the column loads nothing and says so.
    test_hooks::set_next_file(ids_);
    // ids_ has no IDs_LMDB column, so the import is refused with an Error box and the bar stays at
    // 0.
    button(dialog, "Import IDs")->click();
    QCOMPARE(test_hooks::shown_messages().back().title, QString("Error"));
    QCOMPARE(window->progress_value(), 0);
    const QString lmdb_ids = QString::fromStdString(
        dir_->write("lmdb.csv", "IDs_LMDB\nLMDB00001\nLMDB00005\n").string());
    test_hooks::set_next_file(lmdb_ids);
    // The import is done before click() returns, since the bar is checked without waiting.
    button(dialog, "Import IDs")->click();
    QCOMPARE(window->progress_value(), 100);
    auto* dpi = dialog->findChild<QLineEdit*>("dpi");
    // The default dpi is removed before the new value is typed.
    dpi->clear();
    QTest::keyClicks(dpi, "30");
    button(dialog, "Run")->click();
    QTRY_VERIFY_WITH_TIMEOUT(runs_under_way().empty(), 20000);
    QTRY_COMPARE(window->status_text(), QString("Done"));
    QCOMPARE(test_hooks::shown_messages().back().title, QString("Result"));
    QVERIFY(std::filesystem::exists(*dir_ / "out" / "BioTissloc.png"));
    // The chart's width follows the dpi: 13 times it, 390 pixels at 30.
    QCOMPARE(QImage(QString::fromStdString((*dir_ / "out" / "BioTissloc.png").string())).width(),
             13 * 30);
    // After the box, the chart viewer shows what the run drew.
    QTRY_COMPARE(windows_named("chart_viewer").size(), std::size_t(1));
    // The viewer lists the run's one chart by file name.
    auto* list = windows_named("chart_viewer").front()->findChild<QListWidget*>("charts");
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QString("BioTissloc.png"));
    windows_named("chart_viewer").front()->close();
  }

  // The HMDB Visualize dialog has its own bar. Its import and its run report there, and the
  // window's bar stays at 0.
  void theHmdbVisualizeDialogReportsToItsOwnPanel() {
    set_output_folder((*dir_ / "out").string());
    RunWindow* window = open_hmdb_window();
    button(window, "Visualize")->click();
    QTRY_COMPARE(windows_named("visualize_toplevel_hmdb").size(), std::size_t(1));
    QWidget* dialog = windows_named("visualize_toplevel_hmdb").front();
    test_hooks::set_next_file(ids_);
    button(dialog, "Import IDs")->click();
    // The dialog's own bar, which stands in for the window's during this dialog's runs.
    auto* bar = dialog->findChild<QProgressBar*>();
    QCOMPARE(bar->value(), 100);
    // Charts only the Predicted Properties section.
    dialog->findChild<QCheckBox*>("Predicted Properties")->click();
    auto* dpi = dialog->findChild<QLineEdit*>("dpi");
    dpi->clear();
    QTest::keyClicks(dpi, "20");
    // Box count before the run, so the test can wait for exactly one more.
    const std::size_t boxes = test_hooks::shown_messages().size();
    button(dialog, "Run")->click();
    QTRY_VERIFY_WITH_TIMEOUT(runs_under_way().empty(), 20000);
    QTRY_COMPARE(test_hooks::shown_messages().size(), boxes + 1);
    QCOMPARE(test_hooks::shown_messages().back().title, QString("Result"));
    // The run leaves the dialog's bar at 100.
    QCOMPARE(bar->value(), 100);
    QCOMPARE(window->progress_value(), 0);  // the window's own bar is not the run's
    QVERIFY(std::filesystem::exists(*dir_ / "out" / "pKa_StrongestBasic.png"));
    // Only the charts of this run's section, not the row's others.
    QTRY_COMPARE(windows_named("chart_viewer").size(), std::size_t(1));
    auto* list = windows_named("chart_viewer").front()->findChild<QListWidget*>("charts");
    // Four charts of that section. pKa.png comes second, and it is a different file from
    // pKa_StrongestBasic.png, which the run also wrote.
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->item(1)->text(), QString("pKa.png"));
    windows_named("chart_viewer").front()->close();
  }

  // Runs the SMPDB dialog of the HMDB window, the KEGG button of the LMDB window, and the ReSpect
  // window's lookup and keyword dialog, all with one IDs file.
  void pathwayAndRespectButtonsRunTheirRuns() {
    set_output_folder((*dir_ / "out").string());
    // One row with an ID for each of the three runs' columns.
    const QString ids = QString::fromStdString(
        dir_->write("p.csv", "IDs_HMDB,IDs_LMDB,IDs_respectDB\nHMDB0000064,LMDB00001,PM013507\n")
            .string());
    // The SMPDB dialog: its grid, no filter chosen, its run reporting to the HMDB window.
    RunWindow* hmdb = open_hmdb_window();
    button(hmdb, "Get SMPDB pathway")->click();
    QTRY_COMPARE(windows_named("smpdb_toplevel_hmdb").size(), std::size_t(1));
    QWidget* smpdb = windows_named("smpdb_toplevel_hmdb").front();
    QCOMPARE(smpdb->windowTitle(), QString("VOZEvedid"));
    // The dialog's Run button stands at column 2, row 2.
    QCOMPARE(cell_of(smpdb, button(smpdb, "Run")), QPoint(2, 2));
    for (QRadioButton* r : smpdb->findChildren<QRadioButton*>()) QVERIFY(!r->isChecked());
    // Six filter radios, none chosen at first.
    QCOMPARE(smpdb->findChildren<QRadioButton*>().size(), qsizetype(6));
    auto* images = smpdb->findChild<QCheckBox*>("image_smpdb");
    QCOMPARE(images->text(), QString("Download pathways image"));
    QCOMPARE(cell_of(smpdb, images), QPoint(0, 6));
    // Checking the box makes the run also download each pathway's picture, so an .svg appears
    // beside the table.
    images->click();
    test_hooks::set_next_file(ids);
    button(smpdb, "Run")->click();
    QTRY_VERIFY_WITH_TIMEOUT(runs_under_way().empty(), 20000);
    QTRY_COMPARE(hmdb->status_text(), QString("Done"));
    QVERIFY(std::filesystem::exists(*dir_ / "out" / "SMP0000020.svg"));
    QVERIFY(std::filesystem::exists(*dir_ / "out" / "SMPDB_HMDB_pathway.csv"));

    // "KEGG pathways" of the LMDB window: "Done" comes after the box.
    RunWindow* lmdb = open_lmdb_window();
    test_hooks::set_next_file(ids);
    // The KEGG button asks for its file through the chooser hook and starts the run without a
    // dialog.
    button(lmdb, "KEGG pathways")->click();
    QTRY_VERIFY_WITH_TIMEOUT(runs_under_way().empty(), 20000);
    QTRY_COMPARE(lmdb->status_text(), QString("Done"));
    QCOMPARE(test_hooks::shown_messages().back().title, QString("Result"));
    QVERIFY(std::filesystem::exists(*dir_ / "out" / "Kegg_pathway.csv"));

    // The ReSpect window: records of the IDs file, and the keyword dialog.
    RunWindow* respect = open_respect_window();
    // The same file is read for its respect IDs.
    test_hooks::set_next_file(ids);
    button(respect, "Search using IDs")->click();
    QTRY_VERIFY_WITH_TIMEOUT(runs_under_way().empty(), 20000);
    QTRY_COMPARE(respect->status_text(), QString("Done"));
    // The result file is named after the input file, "p".
    QVERIFY(std::filesystem::exists(*dir_ / "out" / "AccData_p.csv"));
    button(respect, "Searching by Keywords")->click();
    QTRY_COMPARE(windows_named("Keyword_toplevel_res").size(), std::size_t(1));
    QWidget* keyword = windows_named("Keyword_toplevel_res").front();
    QCOMPARE(keyword->windowTitle(), QString("VerUZirora"));
    // The keyword dialog's Search button stands at column 3, row 4.
    QCOMPARE(cell_of(keyword, button(keyword, "Search")), QPoint(3, 4));
    auto* name = keyword->findChild<QLineEdit*>("Compound name");
    QCOMPARE(cell_of(keyword, name), QPoint(1, 0));
    QCOMPARE(cell_of(keyword, keyword->findChild<QLineEdit*>("Compound tolerance")), QPoint(1, 3));
    // The compound name is typed with spaces around it; the saved row for PM013507 shows the
    // search still found it.
    QTest::keyClicks(name, "  naringenin ");
    button(keyword, "Search")->click();
    QTRY_VERIFY_WITH_TIMEOUT(runs_under_way().empty(), 20000);
    QTRY_COMPARE(test_hooks::shown_messages().back().title, QString("Result"));
    QVERIFY(testing::read_text(*dir_ / "out" / "Keyword.csv").find("\nPM013507,") !=
            std::string::npos);
    keyword->close();
    smpdb->close();
  }

  // The folder chooser sets the output folder, and a cancelled chooser removes it again.
  void folderChooserSetsAndCancelClears() {
    MainWindow window;
    test_hooks::set_next_folder(QString::fromStdString(dir_->path().string()));
    menu_action(window, "Save Result In...")->trigger();
    QCOMPARE(output_folder().value_or(""), dir_->path().string());
    test_hooks::set_next_folder("");  // cancelled
    menu_action(window, "Save Result In...")->trigger();
    QVERIFY(!output_folder());
  }

  // Without an output folder, a lookup shows only the no-folder error box. It opens no file
  // chooser and leaves the status and bar untouched.
  void searchWithoutFolderShowsOnlyTheErrorBox() {
    RunWindow* window = open_hmdb_window();
    button(window, "Search using IDs")->click();
    QTRY_COMPARE(test_hooks::shown_messages().size(), std::size_t(1));
    const auto box = test_hooks::shown_messages().front();
    QCOMPARE(box.title, QString("Error"));
    QCOMPARE(box.text, QString(kNoFolderText));
    QTRY_VERIFY(runs_under_way().empty());
    // The folder is checked before any file is asked for.
    QCOMPARE(test_hooks::file_choosers_opened(), 0);
    QCOMPARE(window->status_text(), QString());
    QCOMPARE(window->progress_value(), 0);
  }

  // A whole HMDB lookup ends with Done at 100 %, a Note box followed by the Result box, and one
  // file per section, each named with the input file's name, "ids".
  void wholeHmdbLookupEndsDoneWithItsFiles() {
    set_output_folder((*dir_ / "out").string());
    test_hooks::set_next_file(ids_);
    RunWindow* window = open_hmdb_window();
    button(window, "Search using IDs")->click();
    QTRY_COMPARE_WITH_TIMEOUT(window->status_text(), QString("Done"), 20000);
    QCOMPARE(window->progress_value(), 100);
    QTRY_COMPARE(test_hooks::shown_messages().size(), std::size_t(2));
    QCOMPARE(test_hooks::shown_messages()[0].title, QString("Note"));
    QCOMPARE(test_hooks::shown_messages()[1].title, QString("Result"));
    QCOMPARE(test_hooks::shown_messages()[1].text, QString(kResultText));
    for (const char* prefix : {"Geninfo_", "SynonymsData_", "ExpProp_", "PredProp_", "AConcsData_",
                               "NConcsData_", "Pathways_"})
      QVERIFY2(std::filesystem::exists(*dir_ / "out" / (std::string(prefix) + "ids.csv")), prefix);
  }

  // Two lookups in one window, one slow and one fast. The window says how many runs are under way
  // and says Done only after the last one ends.
  void twoRunsInOneWindowSayDoneOnlyWhenTheLastEnds() {
    set_output_folder((*dir_ / "out").string());
    // The first run waits on a slow site; the second, on another site, ends first.
    sample_sites::Server slow_site;
    // Every request to this server waits 2.5 seconds.
    slow_site.delay_every_request(std::chrono::milliseconds(2500));
    // Only the LMDB site is slow; the others stay on the shared sample server.
    Sites split = current_sites();
    split.lmdb = slow_site.sites().lmdb;
    use_sites(split);
    // The slow file's one accession is an LMDB ID; the fast file's is an HMDB ID.
    const QString slow =
        QString::fromStdString(dir_->write("slow.csv", "IDs\nLMDB00001\n").string());
    const QString fast =
        QString::fromStdString(dir_->write("fast.csv", "IDs\nHMDB0000122\n").string());
    RunWindow* window = open_all_databases_window();
    test_hooks::set_next_file(slow);
    button(window, "Search using IDs")->click();
    // The slow run says what it waits for: its pages, in the status line.
    QTRY_VERIFY_WITH_TIMEOUT(window->status_text().startsWith("Loading: 0 of 1 page"), 5000);
    test_hooks::set_next_file(fast);
    button(window, "Search using IDs")->click();
    // While both runs are under way, the status counts them.
    QTRY_COMPARE_WITH_TIMEOUT(window->status_text(), QString("2 runs under way"), 5000);
    // Counts the Result boxes shown so far.
    const auto results = [] {
      int n = 0;
      for (const auto& box : test_hooks::shown_messages()) n += box.title == "Result";
      return n;
    };
    // The fast run has ended, and the slow run is still waiting.
    QTRY_COMPARE_WITH_TIMEOUT(results(), 1, 10000);
    // Pending events are handled before the status is checked, so a wrong "Done" would already
    // show.
    QCoreApplication::processEvents();
    QVERIFY2(window->status_text() != "Done", qPrintable(window->status_text()));
    QTRY_COMPARE_WITH_TIMEOUT(window->status_text(), QString("Done"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(runs_under_way().empty(), 10000);
    // The local slow server is destroyed at the end of this test, so the settings go back to the
    // shared server first.
    use_sites(sites_->sites());
    // Each box names its run, and where its files went.
    const QString folder = QString::fromStdString((*dir_ / "out").string());
    for (const auto& box : test_hooks::shown_messages())
      if (box.title == "Result") {
        // Each its own file, named.
        QVERIFY2(box.summary.startsWith("Search using IDs (all databases): done, 1 file in " +
                                        folder + ": Meta_weave_"),
                 qPrintable(box.summary));
        // The summary ends with the count of accessions read.
        QVERIFY2(box.summary.endsWith(".csv; 1 accession: 1 read"), qPrintable(box.summary));
      }
  }

  // Keep Pages, Work Offline and Write Tidy Tables are check boxes in the menu. Keep Pages starts
  // checked when the settings already keep pages, and checking it again brings back the same
  // folder.
  void keptPagesAndOfflineAreFileMenuCheckBoxes() {
    // A store folder is set before the window is built, so Keep Pages starts checked.
    RunSettings kept = settings_in_scope();
    kept.store_folder = *dir_ / "kept";
    use_settings(kept);
    MainWindow window;
    QAction* keep = menu_action(window, "Keep Pages");
    QVERIFY(keep->isCheckable() && keep->isChecked());
    // Unchecking removes the folder from the window's run settings.
    keep->trigger();
    QVERIFY(!window_run_settings().store_folder);
    // Checking again restores the folder it had.
    keep->trigger();
    QCOMPARE(window_run_settings().store_folder.value_or("").string(), (*dir_ / "kept").string());
    QAction* offline = menu_action(window, "Work Offline");
    // Offline starts unchecked and switches on when triggered.
    QVERIFY(offline->isCheckable() && !offline->isChecked());
    offline->trigger();
    QVERIFY(window_run_settings().offline);
    QAction* tidy = menu_action(window, "Write Tidy Tables");
    // Tidy tables start unchecked.
    QVERIFY(tidy->isCheckable() && !tidy->isChecked());
    tidy->trigger();
    QVERIFY(window_run_settings().tidy);
  }

  // Two HMDB windows: a run from the first reports only to the first, and the second keeps an
  // empty status and a bar at 0.
  void eachWindowGetsOnlyItsOwnRunsReports() {
    set_output_folder((*dir_ / "out").string());
    test_hooks::set_next_file(ids_);
    RunWindow* first = open_hmdb_window();
    RunWindow* second = open_hmdb_window();
    button(first, "Search using IDs")->click();
    QTRY_COMPARE_WITH_TIMEOUT(first->status_text(), QString("Done"), 20000);
    QCOMPARE(second->status_text(), QString());
    QCOMPARE(second->progress_value(), 0);
  }

  // A cancelled file chooser ends the run with no file written and no box beyond the Note. The
  // status stays at "Loading", and a new run in the same window can still start and finish.
  void cancelledChooserLeavesLoadingAndANewRunCanStart() {
    set_output_folder((*dir_ / "out").string());
    // The chooser answers as if cancelled.
    test_hooks::set_next_file(std::nullopt);
    RunWindow* window = open_t3db_window();
    button(window, "Search using IDs")->click();
    QTRY_COMPARE(window->status_text(), QString("Loading"));
    QTRY_COMPARE(test_hooks::file_choosers_opened(), 1);
    QTRY_VERIFY(runs_under_way().empty());
    // Even after the run has ended, the status still shows "Loading".
    QCOMPARE(window->status_text(), QString("Loading"));
    QVERIFY(std::filesystem::is_empty(*dir_ / "out"));
    QCOMPARE(test_hooks::shown_messages().size(), std::size_t(1));  // the Note only

    test_hooks::set_next_file(
        QString::fromStdString(dir_->write("t3.csv", "IDs_T3DB\nT3D0001\n").string()));
    button(window, "Search using IDs")->click();
    QTRY_COMPARE_WITH_TIMEOUT(window->status_text(), QString("Done"), 20000);
    // The result is named after the second input file, "t3".
    QVERIFY(std::filesystem::exists(*dir_ / "out" / "PredProp_t3.csv"));
  }

  // An LMDB lookup of a file without its IDs_LMDB column fails with an Error box, shown after the
  // Note, that names the missing column.
  void aFailedRunSaysWhyInAnErrorBox() {
    set_output_folder((*dir_ / "out").string());
    test_hooks::set_next_file(ids_);  // has no IDs_LMDB column
    RunWindow* window = open_lmdb_window();
    button(window, "Search using IDs")->click();
    // The Note box first, then the Error box.
    QTRY_COMPARE(test_hooks::shown_messages().size(), std::size_t(2));
    const auto box = test_hooks::shown_messages()[1];
    QCOMPARE(box.title, QString("Error"));
    QVERIFY(box.text.contains("IDs_LMDB"));
    // Refused before it asked for anything: the window shows what it showed before the run.
    QTRY_COMPARE(window->status_text(), QString());
    // The run is waited for, and the status must still be empty once it has ended.
    QTRY_VERIFY_WITH_TIMEOUT(runs_under_way().empty(), 20000);
    QCOMPARE(window->status_text(), QString());
  }

  // Closing a run's window while pages are being fetched stops the run at its next report.
  void aRunWhoseWindowClosedStopsAtItsNextReport() {
    set_output_folder((*dir_ / "out").string());
    test_hooks::set_next_file(ids_);
    // Each request waits 300 ms, so the window can be closed while the run is still fetching.
    sites_->delay_every_request(std::chrono::milliseconds(300));
    sites_->clear_requests();
    QPointer<RunWindow> window = open_hmdb_window();
    button(window, "Search using IDs")->click();
    // The test waits until the run's progress reaches 3 %, so the run has begun fetching before
    // the window is closed.
    QTRY_COMPARE(window->progress_value(), 3);
    window->close();
    // QPointer becomes null when the window is deleted.
    QTRY_VERIFY(!window);
    // The general-information records under way are finished; then the run stops: nothing is
    // written and no further page is asked for.
    QTRY_VERIFY_WITH_TIMEOUT(runs_under_way().empty(), 10000);
    // The delay is removed before the checks, since the server is shared with later tests.
    sites_->delay_every_request(std::chrono::milliseconds(0));
    QVERIFY(std::filesystem::is_empty(*dir_ / "out"));
    // No more than the two records that were under way were requested.
    QVERIFY(sites_->requests().size() <= 2);
    QCOMPARE(test_hooks::shown_messages().size(), std::size_t(1));  // the Note, no Error box
  }

  // The Stop button beside the bar shows while a run is under way, in room the window keeps for
  // it; it stops the run, and the status says how far it came. Closing a window with a run
  // under way asks first.
  void theStopButtonStopsARunAndClosingAsksFirst() {
    // The slow requests keep the run going long enough to stop it and to try closing the window.
    set_output_folder((*dir_ / "out").string());
    sites_->delay_every_request(std::chrono::milliseconds(300));
    QPointer<RunWindow> window = open_hmdb_window();
    auto* stop = window->findChild<QPushButton*>("stop");
    QVERIFY(stop);
    // The Stop button is hidden until a run starts.
    QVERIFY(stop->isHidden());
    // The window's size is kept, so the test can check that showing and hiding Stop does not
    // resize it.
    const QSize size = window->size();

    test_hooks::set_next_file(ids_);
    button(window, "Search using IDs")->click();
    QTRY_COMPARE(window->progress_value(), 3);
    QVERIFY(!stop->isHidden());
    // Stops the run while the first pages are still being fetched.
    stop->click();
    QTRY_VERIFY_WITH_TIMEOUT(runs_under_way().empty(), 10000);
    // The status starts "stopped: " and says how much was read.
    QTRY_VERIFY(window->status_text().startsWith("stopped: "));
    QVERIFY2(window->status_text().contains("read"), qPrintable(window->status_text()));
    QTRY_VERIFY(stop->isHidden());
    QCOMPARE(window->size(), size);
    // A stopped run writes no file.
    QVERIFY(std::filesystem::is_empty(*dir_ / "out"));

    test_hooks::set_next_file(ids_);
    button(window, "Search using IDs")->click();
    QTRY_VERIFY(!stop->isHidden());  // the panel knows the run
    // The next question is answered No.
    test_hooks::set_next_answer(false);
    // close() returns false when the window refuses to close.
    QVERIFY(!window->close());
    // Leaves time for any late close to take effect, so the window's survival is not judged too
    // early.
    QTest::qWait(50);
    QVERIFY(window);  // kept open, the run goes on
    // One question so far, the one answered No.
    QCOMPARE(test_hooks::questions_asked().size(), std::size_t(1));
    window->close();  // Yes, this time
    QTRY_VERIFY(!window);
    QTRY_VERIFY_WITH_TIMEOUT(runs_under_way().empty(), 10000);
    sites_->delay_every_request(std::chrono::milliseconds(0));
    // The second close asked a second question.
    QCOMPARE(test_hooks::questions_asked().size(), std::size_t(2));
  }

  // A run started from a dialog is named after the window's button that opens the dialog: that
  // button stands in the run's row, and it opens that dialog.
  void theButtonARowNamesOpensItsDialog() {
    // Counts the rows checked, so the test also fails if no row names a button.
    int checked = 0;
    for (const RunEntry& entry : run_table()) {
      // A row whose opened_by is empty is not started from a dialog and is skipped.
      if (!*entry.opened_by) continue;
      bool opens = false;
      for (const WindowDesign& design : window_designs())
        for (const WindowButton& b : design.buttons) {
          // Skips a button with another text, a button that opens nothing, or any button once a
          // dialog has already opened.
          if (b.text != entry.opened_by || !b.opens || opens) continue;
          // Builds the window from its design, so every design the program holds is tried, not
          // only the open_* windows.
          QPointer<RunWindow> window = new RunWindow(design);
          window->show();
          button(window, b.text)->click();
          // The dialog must exist straight after the click, since this check does not wait.
          opens = !windows_named(entry.started_from).empty();
          for (QWidget* dialog : windows_named(entry.started_from)) dialog->close();
          window->close();
        }
      // Each row's button must open the dialog its runs start from.
      QVERIFY2(opens, entry.name);
      ++checked;
    }
    // The table must have held at least one row started from a dialog.
    QVERIFY(checked > 0);  // the rows of the dialogs were there to check
  }

  void aButtonOpensADialogOfItsKindByNameWithTheDialogsOwnActions() {
    // A window's button needs no function of its dialog's own: the kind's dialogs open it by
    // name, with its runs and its other buttons ("Import IDs").
    const WindowDesign design{
        .object_name = "GUI_LMDB",
        .title = "a window",
        .buttons = {{"Charts", 0, 0, opens_dialog(visual_dialogs, "visualize_toplevel_lmdb")}}};
    // The only button is "Charts", given by the design above.
    QPointer<RunWindow> window = new RunWindow(design);
    window->show();
    button(window, "Charts")->click();
    QTRY_COMPARE(windows_named("visualize_toplevel_lmdb").size(), std::size_t(1));
    QWidget* dialog = windows_named("visualize_toplevel_lmdb").front();
    test_hooks::set_next_file(
        QString::fromStdString(dir_->write("lmdb.csv", "IDs_LMDB\nLMDB00001\n").string()));
    // The dialog's own Import IDs action works although the window's design supplied only its
    // name.
    button(dialog, "Import IDs")->click();
    QCOMPARE(window->progress_value(), 100);  // the dialog reports to the window that opened it
    dialog->close();
    window->close();
  }

  // An all-databases lookup of ids.csv writes Meta_weave_ followed by the input file's name.
  void allDatabasesLookupWritesItsFile() {
    set_output_folder((*dir_ / "out").string());
    test_hooks::set_next_file(ids_);
    RunWindow* window = open_all_databases_window();
    button(window, "Search using IDs")->click();
    QTRY_COMPARE_WITH_TIMEOUT(window->status_text(), QString("Done"), 20000);
    QVERIFY(std::filesystem::exists(*dir_ / "out" / "Meta_weave_ids.csv"));
  }
};

// Builds the QApplication and runs every test slot of GuiTest in order.
QTEST_MAIN(GuiTest)
#include "gui_test.moc"
