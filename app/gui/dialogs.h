#pragma once
// Every message box, file chooser and hand-over to the desktop's own applications goes through
// here, so tests can answer them: a test sets the next answers, and boxes and opened addresses
// are then recorded instead of shown.

#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>
#include <vector>

#include "app/runs/run_host.h"

namespace metaweave::gui {

/// A modal box with one OK button.
/// `details`, where not empty, is the box's detailed text (shown on request, resizable);
/// `summary`, where not empty, a line under the text that names the run and how it ended.
void show_message(QWidget* parent, Box kind, const QString& title, const QString& text,
                  const QString& details = {}, const QString& summary = {});
/// A question with Yes and No buttons; true for Yes.
bool ask(QWidget* parent, const QString& title, const QString& question);
/// The open-file chooser for one existing file; nullopt when cancelled.
std::optional<QString> choose_open_file(QWidget* parent);
/// The folder chooser; an empty text when cancelled.
QString choose_folder(QWidget* parent);
/// Opens `url` in the desktop's default application for it (a folder in the file manager, a
/// picture in the picture viewer, a web page in the browser); false when the desktop could not.
bool open_url(const QUrl& url);

/// Test hooks. In test mode no box or chooser is shown and nothing is opened: boxes and
/// addresses are recorded, and choosers take the next scripted answer (a cancel when none is
/// left).
namespace test_hooks {
struct ShownMessage {
  Box kind;
  QString title;
  QString text;
  QString details;
  QString summary;
};
void enable();
void set_next_file(std::optional<QString> answer);
void set_next_folder(QString answer);
/// The answer to the next question (Yes when none is scripted).
void set_next_answer(bool yes);
/// The questions asked, in order.
std::vector<QString> questions_asked();
std::vector<ShownMessage> shown_messages();
int file_choosers_opened();
/// The addresses given to open_url, in order.
std::vector<QUrl> opened_urls();
void reset();
}  // namespace test_hooks

}  // namespace metaweave::gui
