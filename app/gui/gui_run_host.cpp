#include "app/gui/gui_run_host.h"

#include <QApplication>
#include <QMetaObject>

#include <iostream>

#include "app/gui/dialogs.h"
#include "app/gui/output_folder.h"
#include "app/gui/run_window.h"

namespace metaweave::gui {

GuiRunHost::GuiRunHost(RunWindow* window, std::shared_ptr<std::atomic<bool>> alive)
    : window_(window), alive_(std::move(alive)) {}

void GuiRunHost::require_window() const {
  if (!alive_->load()) throw RunAborted();
}

void GuiRunHost::status(std::string text) {
  require_window();
  QPointer<RunWindow> window = window_;
  QMetaObject::invokeMethod(
      qApp,
      [window, text = QString::fromStdString(text)] {
        if (window) window->set_status(text);
      },
      Qt::QueuedConnection);
}

void GuiRunHost::progress(int value) {
  require_window();
  QPointer<RunWindow> window = window_;
  QMetaObject::invokeMethod(
      qApp,
      [window, value] {
        if (window) window->set_progress(value);
      },
      Qt::QueuedConnection);
}

void GuiRunHost::message(Box kind, std::string title, std::string text) {
  require_window();
  QPointer<RunWindow> window = window_;
  QMetaObject::invokeMethod(
      qApp,
      [window, kind, title = QString::fromStdString(title), text = QString::fromStdString(text)] {
        show_message(window.data(), kind, title, text);
      },
      Qt::BlockingQueuedConnection);
}

std::optional<std::string> GuiRunHost::choose_file() {
  require_window();
  QPointer<RunWindow> window = window_;
  std::optional<QString> answer;
  QMetaObject::invokeMethod(
      qApp, [window, &answer] { answer = choose_open_file(window.data()); },
      Qt::BlockingQueuedConnection);
  if (!answer) return std::nullopt;
  return answer->toStdString();
}

std::optional<std::string> GuiRunHost::output_folder() {
  return gui::output_folder();
}

void GuiRunHost::failed(std::string description) {
  std::cerr << description << std::endl;
  // A run whose window is gone has no one to tell but the error output.
  if (!alive_->load()) return;
  message(Box::Error, "Error", description);
}

}  // namespace metaweave::gui
