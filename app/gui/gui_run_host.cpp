#include "app/gui/gui_run_host.h"

#include <QApplication>
#include <QMetaObject>

#include <iostream>
#include <mutex>

#include "app/gui/dialogs.h"
#include "app/gui/form_reader.h"
#include "app/gui/output_folder.h"
#include "app/gui/status_panel.h"

namespace metaweave::gui {

GuiRunHost::GuiRunHost(StatusPanel* panel, QWidget* dialog)
    : panel_(panel), dialog_(dialog), alive_(panel->alive()) {}

void GuiRunHost::require_window() const {
  if (!alive_->load()) throw RunAborted();
}

void GuiRunHost::status(std::string text) {
  require_window();
  QPointer<StatusPanel> panel = panel_;
  QMetaObject::invokeMethod(
      qApp,
      [panel, text = QString::fromStdString(text)] {
        if (panel) panel->set_status(text);
      },
      Qt::QueuedConnection);
}

void GuiRunHost::progress(int value) {
  require_window();
  QPointer<StatusPanel> panel = panel_;
  QMetaObject::invokeMethod(
      qApp,
      [panel, value] {
        if (panel) panel->set_progress(value);
      },
      Qt::QueuedConnection);
}

void GuiRunHost::message(Box kind, std::string title, std::string text) {
  require_window();
  QPointer<StatusPanel> panel = panel_;
  std::string details = title == "Result" ? std::exchange(result_details_, {}) : std::string();
  QMetaObject::invokeMethod(
      qApp,
      [panel, kind, title = QString::fromStdString(title), text = QString::fromStdString(text),
       details = QString::fromStdString(details)] {
        show_message(panel ? qobject_cast<QWidget*>(panel->parent()) : nullptr, kind, title, text,
                     details);
      },
      Qt::BlockingQueuedConnection);
}

void GuiRunHost::note(std::string text) {
  result_details_ += text + "\n";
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
  QMetaObject::invokeMethod(
      qApp,
      [panel, &answer] {
        answer = choose_open_file(panel ? qobject_cast<QWidget*>(panel->parent()) : nullptr);
      },
      Qt::BlockingQueuedConnection);
  if (!answer) return std::nullopt;
  return answer->toStdString();
}

std::optional<std::string> GuiRunHost::output_folder() {
  return gui::output_folder();
}

Form GuiRunHost::form() {
  require_window();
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
  static std::mutex output;
  std::lock_guard lock(output);
  std::cerr << "Metaweave: cannot read " << describe(page) << std::endl;
}

void GuiRunHost::failed(std::string description) {
  std::cerr << description << std::endl;
  // A run whose window is gone has no one to tell but the error output.
  if (!alive_->load()) return;
  message(Box::Error, "Error", description);
}

}  // namespace metaweave::gui
