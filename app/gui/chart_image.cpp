#include "app/gui/chart_image.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace metaweave::gui {

namespace {

QString file_name(const QString& file) {
  return QFileInfo(file).fileName();
}

ChartImage problem(const QString& file, const QString& why) {
  return {.problem = file_name(file) + " cannot be shown: " + why};
}

// Qt refuses to decode images above a process-wide limit (256 MB by default), which a 600-dpi
// chart of 14 x 14 inches passes. The limit is raised for one read of a picture whose size is
// known and below our own ceiling, and put back after it.
class AllocationLimitAtLeast {
 public:
  explicit AllocationLimitAtLeast(int megabytes) : saved_(QImageReader::allocationLimit()) {
    // 0 stands for no limit at all.
    if (saved_ != 0 && saved_ < megabytes) QImageReader::setAllocationLimit(megabytes);
  }
  ~AllocationLimitAtLeast() { QImageReader::setAllocationLimit(saved_); }
  AllocationLimitAtLeast(const AllocationLimitAtLeast&) = delete;
  AllocationLimitAtLeast& operator=(const AllocationLimitAtLeast&) = delete;

 private:
  int saved_;
};

// Opens `file` and reads its size from the header, or says why it cannot.
ChartImage open_chart(QImageReader& reader, const QString& file) {
  if (!QFileInfo(file).isFile()) return problem(file, "the file is missing");
  reader.setFileName(file);
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) return problem(file, "not a readable picture");
  return {.full_size = size};
}

ChartImage decode(QImageReader& reader, const QString& file, ChartImage opened) {
  opened.image = reader.read();
  if (opened.image.isNull()) return problem(file, reader.errorString());
  return opened;
}

}  // namespace

QSize fitted_size(QSize full, QSize bounds) {
  if (full.isEmpty() || bounds.isEmpty()) return {};
  if (full.width() <= bounds.width() && full.height() <= bounds.height()) return full;
  return full.scaled(bounds, Qt::KeepAspectRatio).expandedTo({1, 1});
}

ChartImage read_chart_fitted(const QString& file, QSize bounds) {
  QImageReader reader;
  ChartImage opened = open_chart(reader, file);
  if (!opened.problem.isEmpty()) return opened;
  const QSize target = fitted_size(opened.full_size, bounds);
  if (target.isEmpty()) return {.full_size = opened.full_size};
  if (target != opened.full_size) reader.setScaledSize(target);
  return decode(reader, file, std::move(opened));
}

ChartImage read_chart_full(const QString& file) {
  QImageReader reader;
  ChartImage opened = open_chart(reader, file);
  if (!opened.problem.isEmpty()) return opened;
  const qint64 bytes = qint64(opened.full_size.width()) * opened.full_size.height() * 4;
  const qint64 megabytes = bytes / (1024 * 1024) + 1;
  if (megabytes > kLargestChartMegabytes)
    return problem(file, QString("%1 x %2 pixels is too large to show at 100 %")
                             .arg(opened.full_size.width())
                             .arg(opened.full_size.height()));
  const AllocationLimitAtLeast limit{int(megabytes)};
  return decode(reader, file, std::move(opened));
}

}  // namespace metaweave::gui
