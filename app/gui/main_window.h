#pragma once
// The main window: six image buttons that open the database windows, the "supported by"
// pictures, and the File and Help menus.

#include <QMainWindow>

namespace metaweave::gui {

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);

  /// Says in the window that runs read the sample sites, and where the sample IDs file is.
  void show_demo_notice(const QString& ids_file);

 protected:
  /// Closing the main window ends the program: every other window closes with it.
  void closeEvent(QCloseEvent* event) override;

 private:
  void add_pictures(QWidget* area);  // the six buttons that open windows, and the pictures
  void add_file_menu();
  void choose_output_folder();
  void choose_store_folder();
  void open_about_page();
  void open_documentation();
};

}  // namespace metaweave::gui
