#include "app/gui/images.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace metaweave::gui {

QString image_path(const QString& name) {
  // A data folder that is set is the one place the pictures are.
  if (const QString data = qEnvironmentVariable("METAWEAVE_DATA_DIR"); !data.isEmpty())
    return QDir(data).filePath("logo/" + name);
  const QString here = QDir::current().filePath("logo/" + name);
  const QStringList candidates = {
      here,
      QDir(QCoreApplication::applicationDirPath()).filePath("logo/" + name),
#ifdef METAWEAVE_SOURCE_LOGO
      QDir(METAWEAVE_SOURCE_LOGO).filePath(name),
#endif
  };
  for (const QString& path : candidates)
    if (QFileInfo::exists(path)) return path;
  return here;
}

}  // namespace metaweave::gui
