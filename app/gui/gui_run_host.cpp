/*
 * Runs report from their own thread. Each report is wrapped in a lambda and queued onto the
 * application's UI thread, where the panel is reached only through a QPointer, so a panel closed
 * in the meantime is skipped. The constructor queues begin_run first and the destructor queues
 * end_run last, so every report falls between them and reads the run number that begin_run stored
 * in the shared run_ cell. Boxes, the file chooser and form reading block the run until the UI
 * thread answers. Detail lines from note, notices, ended, unwritten and gaps gather in
 * result_details_ and go out with the next "Result" box.
 */
#include "app/gui/gui_run_host.h"

#include <QApplication>
#include <QMetaObject>

#include <iostream>
#include <mutex>

#include "app/gui/chart_viewer.h"
#include "app/gui/dialogs.h"
#include "app/gui/form_reader.h"
#include "app/gui/menu_settings.h"
#include "app/gui/output_folder.h"
#include "app/gui/status_panel.h"
#include "app/runs/run_notices.h"

namespace metaweave::gui {

GuiRunHost::GuiRunHost(StatusPanel* panel, QWidget* dialog)
    : panel_(panel), dialog_(dialog), alive_(panel->alive()), run_(std::make_shared<int>(0)) {
  // The run takes the settings of the moment it starts: the menus' and the environment's.
  set_settings(window_run_settings());
  // Every report is queued after this one, so the panel knows the run before it hears of it.
  QPointer<StatusPanel> target = panel_;
  QMetaObject::invokeMethod(
      qApp,
      [target, run = run_, stop = stop_] {
        // run_ is shared by every queued lambda, so reports queued after this one read the number
        // begin_run returned here.
        if (target) *run = target->begin_run(stop);
      },
      Qt::QueuedConnection);
}

// This is queued like every report, so end_run reaches the panel after all of the run's earlier
// reports.
GuiRunHost::~GuiRunHost() {
  QPointer<StatusPanel> target = panel_;
  QMetaObject::invokeMethod(
      qApp,
      [target, run = run_] {
        if (target) target->end_run(*run);
      },
      Qt::QueuedConnection);
}

void GuiRunHost::require_window() const {
  // alive_ is the panel's own flag, held here by shared pointer so it can still be read after the
  // panel is gone. A closed window aborts with no reason given, and the Stop button aborts with
  // one.
  if (!alive_->load()) throw RunAborted();
  if (stop_->load()) throw RunAborted("its Stop button");
}

void GuiRunHost::stopped(const std::string& run, const std::string& why,
                         const std::string& progress) {
  // Written to the error output even when the window is gone. In that case the QPointer check
  // skips only the panel update.
  std::cerr << run << " stopped (" << why << "): " << progress << std::endl;
  QPointer<StatusPanel> panel = panel_;
  QMetaObject::invokeMethod(
      qApp,
      [panel, run = run_, text = QString::fromStdString("stopped: " + progress)] {
        if (panel) panel->set_status(*run, text);
      },
      Qt::QueuedConnection);
}

void GuiRunHost::status(std::string text) {
  require_window();
  QPointer<StatusPanel> panel = panel_;
  QMetaObject::invokeMethod(
      qApp,
      [panel, run = run_, text = QString::fromStdString(text)] {
        if (panel) panel->set_status(*run, text);
      },
      Qt::QueuedConnection);
}

void GuiRunHost::progress(int value) {
  require_window();
  QPointer<StatusPanel> panel = panel_;
  QMetaObject::invokeMethod(
      qApp,
      [panel, run = run_, value] {
        if (panel) panel->set_progress(*run, value);
      },
      Qt::QueuedConnection);
}

void GuiRunHost::reading(const PagesProgress& progress) {
  require_window();
  QPointer<StatusPanel> panel = panel_;
  // Once the list is in, the run's own status stands again.
  // Two lines, "Loading: 61 of 200 pages" over "about 2 min left": the label's column is a
  // button wide.
  QString text =
      progress.done < progress.of ? QString::fromStdString(describe(progress)) : QString();
  // Every ", about" becomes a line break. An empty text, once done reaches of, is left as it is.
  text.replace(", about", "\nabout");
  QMetaObject::invokeMethod(
      qApp,
      [panel, run = run_, text, bar = progress.bar] {
        if (panel) panel->show_reading(*run, text, bar);
      },
      Qt::QueuedConnection);
}

// This only records what to look for; the check happens at the next "Result" box. The clock is
// read here, so a chart counts as this run's only if it was written after this call.
void GuiRunHost::offer_charts_after_result(std::vector<std::string> files) {
  chart_files_ = std::move(files);
  chart_folder_ = gui::output_folder();
  started_ = std::filesystem::file_time_type::clock::now();
}

namespace {

// The files among `names` in `folder` written since `since`: this run's charts, not those an
// earlier run left there.
std::vector<std::filesystem::path> written_since(const std::optional<std::string>& folder,
                                                 const std::vector<std::string>& names,
                                                 std::filesystem::file_time_type since) {
  // With no output folder there are no charts. A file that is missing or whose time cannot be read
  // sets error and is skipped rather than thrown.
  std::vector<std::filesystem::path> found;
  if (!folder) return found;
  for (const std::string& name : names) {
    const std::filesystem::path path = std::filesystem::path(*folder) / name;
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    // A chart left by an earlier run has a write time before since, so it is not offered.
    if (!error && written >= since) found.push_back(path);
  }
  return found;
}

}  // namespace

void GuiRunHost::message(Box kind, std::string title, std::string text) {
  require_window();
  QPointer<StatusPanel> panel = panel_;
  // Only a box titled exactly "Result" takes the gathered details and summary. std::exchange
  // empties both, so a later box does not repeat them.
  const bool result = title == "Result";
  std::string details = result ? std::exchange(result_details_, {}) : std::string();
  std::string summary = result ? std::exchange(result_summary_, {}) : std::string();
  std::vector<std::filesystem::path> charts;
  if (result) charts = written_since(chart_folder_, chart_files_, started_);
  // The blocking connection holds the run's thread until the box is answered and the charts are
  // offered, so the run cannot go on behind an open box.
  QMetaObject::invokeMethod(
      qApp,
      [panel, kind, title = QString::fromStdString(title), text = QString::fromStdString(text),
       details = QString::fromStdString(details), summary = QString::fromStdString(summary),
       charts = std::move(charts)] {
        // The box's parent is the panel's parent widget, or none once the panel is gone.
        QWidget* window = panel ? qobject_cast<QWidget*>(panel->parent()) : nullptr;
        show_message(window, kind, title, text, details, summary);
        // Once the box is answered, what the run drew is on the screen.
        if (!charts.empty()) offer_charts(window, charts);
      },
      Qt::BlockingQueuedConnection);
}

void GuiRunHost::note(std::string text) {
  // Nothing is posted here; the text waits in result_details_ for the next "Result" box.
  result_details_ += text + "\n";
}

void GuiRunHost::refused() {
  QPointer<StatusPanel> panel = panel_;
  QMetaObject::invokeMethod(
      qApp,
      [panel, run = run_] {
        if (panel) panel->restore_run_start(*run);
      },
      Qt::QueuedConnection);
}

void GuiRunHost::summary(std::string text) {
  result_summary_ = std::move(text);
}

// For example, three lines add "3 pages laid out unlike the site's usual page; the files hold what
// was read from them:" and then each line.
void GuiRunHost::notices(const std::vector<std::string>& lines) {
  result_details_ += std::to_string(lines.size()) + (lines.size() == 1 ? " page" : " pages") +
                     " laid out unlike the site's usual page; the files hold what was read from " +
                     (lines.size() == 1 ? "it:\n" : "them:\n");
  for (const std::string& line : lines) result_details_ += line + "\n";
}

void GuiRunHost::ended(const RunEnd& end) {
  // An end with nothing unread adds no text at all.
  if (end.not_read.empty()) return;
  const std::size_t n = end.not_read.size();
  // Each unread accession then gets its own line: the accession, its fate text, and its reason in
  // brackets when one was given.
  result_details_ += counted(n) + (n == 1 ? " accession was" : " accessions were") + " not read; " +
                     end.unread_file + " lists " + (n == 1 ? "it" : "them") + " to run again:\n";
  for (const AccessionFate& f : end.not_read)
    result_details_ += f.accession + ": " + fate_text(f.fate) +
                       (f.reason.empty() ? std::string() : " (" + f.reason + ")") + "\n";
}

void GuiRunHost::unwritten(const std::vector<std::string>& files) {
  result_details_ += std::to_string(files.size()) +
                     (files.size() == 1 ? " file was" : " files were") +
                     " not written; the result lacks " + (files.size() == 1 ? "it:\n" : "them:\n");
  for (const std::string& file : files) result_details_ += file + "\n";
}

void GuiRunHost::gaps(const std::vector<UnreadablePage>& pages) {
  result_details_ += std::to_string(pages.size()) + (pages.size() == 1 ? " page" : " pages") +
                     " could not be read; the result lacks them:\n";
  for (const UnreadablePage& page : pages) result_details_ += describe(page) + "\n";
}

std::optional<std::string> GuiRunHost::choose_file() {
  require_window();
  QPointer<StatusPanel> panel = panel_;
  std::optional<QString> answer;
  // answer is captured by reference, which works because the blocking connection keeps this frame
  // waiting until the lambda has run.
  QMetaObject::invokeMethod(
      qApp,
      [panel, &answer] {
        answer = choose_open_file(panel ? qobject_cast<QWidget*>(panel->parent()) : nullptr);
      },
      Qt::BlockingQueuedConnection);
  // An empty answer from the chooser becomes nullopt.
  if (!answer) return std::nullopt;
  return answer->toStdString();
}

std::optional<std::string> GuiRunHost::output_folder() {
  return gui::output_folder();
}

Form GuiRunHost::form() {
  require_window();
  // A dialog closed before the UI thread gets here leaves the form empty.
  QPointer<QWidget> dialog = dialog_;
  Form form;
  QMetaObject::invokeMethod(
      qApp,
      [dialog, &form] {
        if (dialog) form = read_form(*dialog);
      },
      Qt::BlockingQueuedConnection);
  return form;
}

void GuiRunHost::page_unreadable(const UnreadablePage& page) {
  // The static mutex keeps lines written by runs on several threads from interleaving in the error
  // output.
  static std::mutex output;
  std::lock_guard lock(output);
  std::cerr << "Metaweave: cannot read " << describe(page) << std::endl;
}

void GuiRunHost::failed(std::string description) {
  std::cerr << description << std::endl;
  // A run whose window is gone has no one to tell but the error output.
  if (!alive_->load()) return;
  // The window must not go on showing "Loading", nor an earlier run's "Done".
  QPointer<StatusPanel> panel = panel_;
  QMetaObject::invokeMethod(
      qApp,
      [panel, run = run_] {
        if (panel) panel->set_status(*run, "Failed");
      },
      Qt::QueuedConnection);
  // message calls require_window again, so a run whose Stop flag is set throws RunAborted here
  // instead of showing the box. The status has already been queued as "Failed" by then.
  message(Box::Error, "Error", description);
}

}  // namespace metaweave::gui
