/*
 * Looks up the program's pictures in the logo folder of the data folder. An image that is not
 * found gives an empty path, and so an empty icon.
 */
#include "app/gui/images.h"

#include "clients/core/data_folder.h"

namespace metaweave::gui {

QString image_path(const QString& name) {
  const auto found = find_data(std::filesystem::path("logo") / name.toStdString());
  return found ? QString::fromStdString(found->string()) : QString();
}

QIcon window_icon() {
  return QIcon(image_path("logo.v1.ico"));
}

}  // namespace metaweave::gui
