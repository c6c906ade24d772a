#include "app/gui/status_panel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

namespace metaweave::gui {

StatusPanel::StatusPanel(QWidget* owner, int progress_length)
    : QObject(owner), alive_(std::make_shared<std::atomic<bool>>(true)) {
  setObjectName("status panel");
  label_ = new QLabel(owner);
  label_->setObjectName("status");
  label_->setAlignment(Qt::AlignRight | Qt::AlignBottom);
  label_->setMinimumWidth(QFontMetrics(owner->font()).horizontalAdvance("Loading...") + 10);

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

}  // namespace metaweave::gui
