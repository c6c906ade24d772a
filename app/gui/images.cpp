#include "app/gui/images.h"

#include "clients/core/data_folder.h"

namespace metaweave::gui {

QString image_path(const QString& name) {
  const auto found = find_data(std::filesystem::path("logo") / name.toStdString());
  return found ? QString::fromStdString(found->string()) : QString();
}

}  // namespace metaweave::gui
