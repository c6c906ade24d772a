#include "charts/figure/qt_runtime_folder.h"

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace metaweave::charts {

// Qt's platform start looks into the session's runtime folder (for a sandbox's marker file),
// and without XDG_RUNTIME_DIR warns and makes /tmp/runtime-USER for good.
void give_qt_a_runtime_folder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return;
  const char* tmp = std::getenv("TMPDIR");
  static std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/metaweave-run-XXXXXX";
  if (::mkdtemp(folder.data()) == nullptr) return;  // then Qt warns, as it would have
  ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  // The desktop program may end with std::quick_exit (a run that would not stop), which runs no
  // std::atexit handler.
  std::atexit([] { ::rmdir(folder.c_str()); });
  std::at_quick_exit([] { ::rmdir(folder.c_str()); });
}

}  // namespace metaweave::charts
