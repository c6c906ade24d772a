#include "app/gui/status_panel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

#include <algorithm>

namespace metaweave::gui {

StatusPanel::StatusPanel(QWidget* owner, int progress_length)
    : QObject(owner), alive_(std::make_shared<std::atomic<bool>>(true)) {
  setObjectName("status panel");
  label_ = new QLabel(owner);
  label_->setObjectName("status");
  label_->setAlignment(Qt::AlignRight | Qt::AlignBottom);
  // Wide enough for "Loading...", and for the first line of a long list's status ("Loading:
  // 1,234 of 2,000 pages" over "about 10 min left").
  label_->setMinimumWidth(
      QFontMetrics(owner->font()).horizontalAdvance("Loading: 88,888 of 88,888 pages") + 10);

  bar_ = new QProgressBar(owner);
  bar_->setObjectName("progress");
  bar_->setOrientation(Qt::Horizontal);
  bar_->setRange(0, 100);
  bar_->setValue(0);
  bar_->setTextVisible(false);
  bar_->setFixedWidth(progress_length);

  owner->installEventFilter(this);
}

StatusPanel::~StatusPanel() {
  alive_->store(false);
}

bool StatusPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close) alive_->store(false);
  return QObject::eventFilter(watched, event);
}

void StatusPanel::set_status(const QString& text) {
  label_->setText(text);
}
void StatusPanel::set_progress(int value) {
  bar_->setValue(value);
}
QString StatusPanel::status_text() const {
  return label_->text();
}
int StatusPanel::progress_value() const {
  return bar_->value();
}

int StatusPanel::begin_run() {
  const int run = next_run_++;
  // A new run starts from what the window shows until it says otherwise.
  RunView view;
  view.status = view.status_at_start = label_->text();
  view.progress = view.progress_at_start = bar_->value();
  runs_[run] = view;
  show_runs();
  return run;
}

void StatusPanel::end_run(int run) {
  runs_.erase(run);
  if (!runs_.empty()) show_runs();
}

void StatusPanel::set_status(int run, const QString& text) {
  auto it = runs_.find(run);
  if (it == runs_.end()) return set_status(text);
  it->second.status = text;
  it->second.reading.clear();
  show_runs();
}

void StatusPanel::set_progress(int run, int value) {
  auto it = runs_.find(run);
  if (it == runs_.end()) return set_progress(value);
  // A run that sets the same value after each page of a list says nothing new: the count of
  // pages and the time left stay shown.
  if (it->second.own_progress == value) return;
  it->second.own_progress = value;
  it->second.progress = value;
  it->second.reading.clear();
  show_runs();
}

void StatusPanel::show_reading(int run, const QString& text, int bar) {
  auto it = runs_.find(run);
  if (it == runs_.end()) return;
  it->second.reading = text;
  it->second.progress = std::max(it->second.progress, bar);
  show_runs();
}

void StatusPanel::restore_run_start(int run) {
  auto it = runs_.find(run);
  if (it == runs_.end()) return;
  it->second.status = it->second.status_at_start;
  it->second.progress = it->second.progress_at_start;
  it->second.own_progress.reset();
  it->second.reading.clear();
  show_runs();
}

void StatusPanel::show_runs() {
  if (runs_.empty()) return;
  if (runs_.size() == 1) {
    const RunView& view = runs_.begin()->second;
    label_->setText(view.reading.isEmpty() ? view.status : view.reading);
    bar_->setValue(view.progress);
    return;
  }
  int behind = 100;
  for (const auto& [run, view] : runs_) behind = std::min(behind, view.progress);
  label_->setText(QString("%1 runs under way").arg(runs_.size()));
  bar_->setValue(behind);
}

}  // namespace metaweave::gui
