#include "app/gui/dialogs.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTextEdit>

#include <algorithm>

#include <deque>
#include <mutex>

namespace metaweave::gui {

namespace {

struct Script {
  std::mutex mutex;
  bool enabled = false;
  std::deque<QString> files;  // a null text stands for a cancel
  std::deque<QString> folders;
  std::vector<test_hooks::ShownMessage> messages;
  int file_choosers = 0;
  std::vector<QUrl> opened_urls;
  std::deque<bool> answers;
  std::vector<QString> questions;
};

Script& script() {
  static Script s;
  return s;
}

}  // namespace

namespace {

// A box whose details are a list of accessions and file names: wide enough to read them without
// scrolling sideways, and resizable, which a plain message box is not.
class DetailedBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

  void fit_details() {
    auto* area = findChild<QTextEdit*>();
    if (!area) return;
    area->setLineWrapMode(QTextEdit::NoWrap);
    const QFontMetrics metrics(area->font());
    int widest = 0;
    for (const QString& line : detailedText().split('\n'))
      widest = std::max(widest, metrics.horizontalAdvance(line));
    area->setMinimumSize(std::clamp(widest + 40, 480, 1100), 12 * metrics.lineSpacing());
    setSizeGripEnabled(true);
  }

 protected:
  // QMessageBox fixes its size at every layout; let the user's size stand instead.
  bool event(QEvent* e) override {
    const bool result = QMessageBox::event(e);
    if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Resize) {
      setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      if (auto* area = findChild<QTextEdit*>()) {
        area->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
      }
    }
    return result;
  }
};

}  // namespace

void show_message(QWidget* parent, Box kind, const QString& title, const QString& text,
                  const QString& details, const QString& summary) {
  {
    Script& s = script();
    std::lock_guard lock(s.mutex);
    if (s.enabled) {
      s.messages.push_back({kind, title, text, details, summary});
      return;
    }
  }
  DetailedBox box(kind == Box::Error ? QMessageBox::Critical : QMessageBox::Information, title,
                  text, QMessageBox::Ok, parent);
  if (!summary.isEmpty()) {
    box.setInformativeText(summary);
    // Wide enough that its first part, which ends with the folder (and the files' names, when
    // they are few), reads on one line; the counts after it may wrap.
    if (auto* line = box.findChild<QLabel*>("qt_msgbox_informativelabel")) {
      const QString first = summary.section(';', 0, 0);
      line->setMinimumWidth(
          std::clamp(QFontMetrics(line->font()).horizontalAdvance(first) + 20, 300, 1000));
    }
  }
  if (!details.isEmpty()) {
    box.setDetailedText(details);
    box.fit_details();
  }
  box.exec();
}

namespace {
// Whether the desktop names an application for folders (xdg-mime, as xdg-open itself asks).
bool folders_can_be_opened() {
  QProcess query;
  query.start("xdg-mime", {"query", "default", "inode/directory"});
  if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit ||
      query.exitCode() != 0)
    return false;
  return !query.readAllStandardOutput().trimmed().isEmpty();
}
}  // namespace

bool ask(QWidget* parent, const QString& title, const QString& question) {
  {
    Script& s = script();
    std::lock_guard lock(s.mutex);
    if (s.enabled) {
      s.questions.push_back(question);
      if (s.answers.empty()) return true;
      const bool yes = s.answers.front();
      s.answers.pop_front();
      return yes;
    }
  }
  return QMessageBox::question(parent, title, question, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> choose_open_file(QWidget* parent) {
  {
    Script& s = script();
    std::lock_guard lock(s.mutex);
    if (s.enabled) {
      ++s.file_choosers;
      if (s.files.empty()) return std::nullopt;
      QString answer = s.files.front();
      s.files.pop_front();
      if (answer.isNull()) return std::nullopt;
      return answer;
    }
  }
  QString path = QFileDialog::getOpenFileName(parent);
  if (path.isEmpty()) return std::nullopt;
  return path;
}

QString choose_folder(QWidget* parent) {
  {
    Script& s = script();
    std::lock_guard lock(s.mutex);
    if (s.enabled) {
      if (s.folders.empty()) return {};
      QString answer = s.folders.front();
      s.folders.pop_front();
      return answer;
    }
  }
  return QFileDialog::getExistingDirectory(parent);
}

bool open_url(const QUrl& url) {
  {
    Script& s = script();
    std::lock_guard lock(s.mutex);
    if (s.enabled) {
      s.opened_urls.push_back(url);
      return true;
    }
  }
  // The desktop's opener starts detached and says nothing when it has no application for a
  // folder (a bare window manager, a cluster's remote desktop): ask it first.
  if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir() && !folders_can_be_opened())
    return false;
  return QDesktopServices::openUrl(url);
}

namespace test_hooks {
void enable() {
  std::lock_guard lock(script().mutex);
  script().enabled = true;
}
void set_next_file(std::optional<QString> answer) {
  std::lock_guard lock(script().mutex);
  script().files.push_back(answer ? *answer : QString());
}
void set_next_folder(QString answer) {
  std::lock_guard lock(script().mutex);
  script().folders.push_back(std::move(answer));
}
std::vector<ShownMessage> shown_messages() {
  std::lock_guard lock(script().mutex);
  return script().messages;
}
int file_choosers_opened() {
  std::lock_guard lock(script().mutex);
  return script().file_choosers;
}
std::vector<QUrl> opened_urls() {
  std::lock_guard lock(script().mutex);
  return script().opened_urls;
}
void set_next_answer(bool yes) {
  std::lock_guard lock(script().mutex);
  script().answers.push_back(yes);
}

std::vector<QString> questions_asked() {
  std::lock_guard lock(script().mutex);
  return script().questions;
}

void reset() {
  std::lock_guard lock(script().mutex);
  script().answers.clear();
  script().questions.clear();
  script().files.clear();
  script().folders.clear();
  script().messages.clear();
  script().file_choosers = 0;
  script().opened_urls.clear();
}
}  // namespace test_hooks

}  // namespace metaweave::gui
