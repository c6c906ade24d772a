#pragma once
// The chart viewer: one window listing the chart pictures a run wrote, showing the selected one
// scaled to fit or at 100 %, and handing the picture or its folder to the desktop's own
// applications. It only reads the files.

#include <QWidget>

#include <filesystem>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTimer;

namespace metaweave::gui {

class ChartViewer : public QWidget {
  Q_OBJECT
 public:
  explicit ChartViewer(QWidget* parent = nullptr);

  /// Replaces the list with `pngs`, in the order given, and shows the first scaled to fit.
  void set_charts(const std::vector<std::filesystem::path>& pngs);
  /// The selected chart at 100 % (one picture pixel per screen pixel, scrolled) or fitted.
  void set_actual_size(bool actual);
  bool actual_size() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString selected_file() const;
  // Reads the selected chart anew for the current zoom and area.
  void show_selected();
  void show_text(const QString& text);
  void show_image(QImage image);
  void area_fits_content(bool fits);
  QSize area_in_device_pixels() const;
  void follow_area_size();
  void open_selected(bool folder);

  QListWidget* list_;
  QScrollArea* area_;
  QLabel* chart_;
  QPushButton* zoom_;
  QPushButton* open_folder_;
  QPushButton* open_file_;
  // A window being resized is followed by rescaling the shown picture at once and decoding it
  // anew only once the size has settled ("settle" runs until then).
  QTimer* settle_;
  QSize full_size_;                // of the chart shown; invalid while none is
  bool waiting_for_area_ = false;  // the fitted chart waits for its area to get a size
};

/// Opens the chart viewer on `pngs`: the one viewer of the program, its list replaced when it
/// is already open, raised to the front. Call on the UI thread.
ChartViewer* show_charts(const std::vector<std::filesystem::path>& pngs);

/// For a window whose run has written `pngs`: opens the chart viewer on them. Nothing opens when
/// `pngs` is empty or `window` (null for none) has closed meanwhile; returns the viewer or null.
/// Call on the UI thread, as the run host's boxes are shown.
ChartViewer* offer_charts(QWidget* window, std::vector<std::filesystem::path> pngs);

}  // namespace metaweave::gui
