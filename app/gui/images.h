#pragma once
// The program's pictures live in a folder named "logo", looked for in the working directory
// first, then beside the executable, then in the source tree the program was built from; where
// METAWEAVE_DATA_DIR is set, in its "logo" folder only.

#include <QString>

namespace metaweave::gui {

/// The path of the image `name` in the first logo folder that holds it (the working
/// directory's when none does, so that a missing image shows as an empty button).
QString image_path(const QString& name);

}  // namespace metaweave::gui
