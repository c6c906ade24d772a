// Loaded into the desktop program with LD_PRELOAD (scripts/check-install does so with the
// installed Metaweave): once the event loop has started, it looks at the main window as the
// program built it, says which of its pictures were loaded, and ends the program, with exit
// code 0 only when every picture was. The program itself carries no hook for this.
//   pictures: 11 of 11 loaded
//   demo IDs file: /usr/share/metaweave/demo/ids.csv

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <cstdio>

namespace {

QMainWindow* main_window() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == "MainWindow" && widget->isVisible())
      return qobject_cast<QMainWindow*>(widget);
  return nullptr;
}

void report(QMainWindow* window) {
  // Every picture of the window is a button or a label named after its file; the window's
  // icon is the last one.
  QStringList missing;
  int pictures = 0;
  for (QPushButton* button : window->findChildren<QPushButton*>()) {
    if (!button->objectName().endsWith(".png")) continue;
    ++pictures;
    if (button->icon().isNull()) missing << button->objectName();
  }
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (!label->objectName().endsWith(".png")) continue;
    ++pictures;
    if (label->pixmap().isNull()) missing << label->objectName();
  }
  ++pictures;
  if (window->windowIcon().pixmap(QSize(32, 32)).isNull()) missing << "window icon";
  std::printf("pictures: %d of %d loaded\n", pictures - int(missing.size()), pictures);
  if (!missing.isEmpty()) std::printf("missing: %s\n", qPrintable(missing.join(", ")));

  // In demo mode, the notice names the sample IDs file, which must be there.
  bool demo_ok = true;
  if (auto* notice = window->findChild<QLabel*>("demo notice")) {
    const auto match = QRegularExpression("IDs file is (.+)$").match(notice->text());
    const QString file = match.hasMatch() ? match.captured(1) : QString();
    demo_ok = !file.isEmpty() && QFileInfo(file).isFile();
    std::printf("demo IDs file: %s%s\n", qPrintable(file), demo_ok ? "" : " (not found)");
  }
  std::fflush(stdout);
  QApplication::exit(missing.isEmpty() && demo_ok ? 0 : 1);
}

// Waits for the main window to be shown, for at most ten seconds.
void look(int tries_left) {
  if (QMainWindow* window = main_window()) return report(window);
  if (tries_left == 0) {
    std::printf("no main window\n");
    std::fflush(stdout);
    QApplication::exit(1);
    return;
  }
  QTimer::singleShot(100, qApp, [tries_left] { look(tries_left - 1); });
}

// Called as the program's application object is made; the event loop runs the look.
void start() {
  QMetaObject::invokeMethod(
      qApp, [] { look(100); }, Qt::QueuedConnection);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(start)
