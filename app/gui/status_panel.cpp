#include "app/gui/status_panel.h"

#include "app/gui/dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace metaweave::gui {

namespace {
bool closing_all = false;  // the UI thread's only
}  // namespace

void StatusPanel::close_all_windows_without_asking() {
  closing_all = true;
  QApplication::closeAllWindows();
  closing_all = false;
}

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
  // And high enough for its two lines from the start: the window keeps its size.
  label_->setMinimumHeight(2 * QFontMetrics(owner->font()).lineSpacing() + 4);

  bar_cell_ = new QWidget(owner);
  bar_cell_->setObjectName("progress cell");
  auto* row = new QHBoxLayout(bar_cell_);
  row->setContentsMargins(0, 0, 0, 0);
  bar_ = new QProgressBar(bar_cell_);
  bar_->setObjectName("progress");
  bar_->setOrientation(Qt::Horizontal);
  bar_->setRange(0, 100);
  bar_->setValue(0);
  bar_->setTextVisible(false);
  bar_->setFixedWidth(progress_length);
  row->addWidget(bar_);
  stop_ = new QPushButton("Stop", bar_cell_);
  stop_->setObjectName("stop");
  stop_->setToolTip("Stop the run: the pages read are kept, and the same run goes on from there");
  QSizePolicy keep = stop_->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  stop_->setSizePolicy(keep);
  stop_->hide();
  row->addWidget(stop_);
  connect(stop_, &QPushButton::clicked, this, [this] { stop_runs(); });

  owner->installEventFilter(this);
}

StatusPanel::~StatusPanel() {
  alive_->store(false);
}

bool StatusPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close) {
    // A run under way is the user's work of minutes: closing asks first.
    if (!runs_.empty() && !closing_all &&
        !ask(qobject_cast<QWidget*>(watched), "Stop the run?",
             "A run is under way in this window. Stop it and close the window? The pages read "
             "so far are kept, and the same run goes on from there.")) {
      event->ignore();
      return true;
    }
    alive_->store(false);
    // Their requests under way end too, not only their next report.
    for (auto& [run, view] : runs_)
      if (view.stop) view.stop->store(true);
  }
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

void StatusPanel::set_label_margins(const QMargins& margins) {
  label_->setContentsMargins(margins);
  label_->setMinimumHeight(2 * QFontMetrics(label_->font()).lineSpacing() + 4 + margins.top() +
                           margins.bottom());
}

int StatusPanel::begin_run(std::shared_ptr<std::atomic<bool>> stop) {
  const int run = next_run_++;
  // A new run starts from what the window shows until it says otherwise.
  RunView view;
  view.status = view.status_at_start = label_->text();
  view.progress = view.progress_at_start = bar_->value();
  view.stop = std::move(stop);
  runs_[run] = view;
  stop_->setEnabled(true);
  stop_->show();
  show_runs();
  return run;
}

void StatusPanel::end_run(int run) {
  runs_.erase(run);
  if (!runs_.empty()) return show_runs();
  stop_->hide();
}

void StatusPanel::stop_runs() {
  for (auto& [run, view] : runs_)
    if (view.stop) view.stop->store(true);
  stop_->setEnabled(false);  // once is enough: they stop at their next report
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
  // What the window showed before, but never an earlier run's end: this run did not end so.
  const QString& before = it->second.status_at_start;
  const bool an_end = before == "Done" || before == "Failed" || before.startsWith("stopped");
  it->second.status = an_end ? QString() : before;
  it->second.progress = an_end ? 0 : it->second.progress_at_start;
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
