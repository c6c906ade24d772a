#pragma once
// The program's pictures live in the "logo" folder of its data folder, found as find_data
// (app/demo/demo_mode.h) says: only in METAWEAVE_DATA_DIR where that is set; otherwise as
// installed beside the executable, in the build folder, or in the working directory.

#include <QIcon>
#include <QString>

namespace metaweave::gui {

/// The path of the image `name` in the first logo folder that holds it; empty when none does,
/// so that a missing image shows as an empty button.
QString image_path(const QString& name);

/// The window icon of every window and dialog.
QIcon window_icon();

}  // namespace metaweave::gui
