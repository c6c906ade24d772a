#pragma once
// Files are written whole: into a temporary file beside the target, renamed over it only once
// everything is written, so a failed or killed run never leaves a half-written file behind.

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace metaweave {

/// In the name of every temporary file: ".NAME.metaweave-partial-PID-XXXXXX", beside NAME.
inline constexpr const char* kPartialMarker = ".metaweave-partial-";

/// Removes the temporary files of ours in `folder` that a process which no longer runs left
/// behind (it was killed) and that are older than `older_than`; returns how many.
int remove_stale_partial_files(const std::filesystem::path& folder,
                               std::filesystem::file_time_type older_than);

class AtomicFile {
 public:
  /// Creates the temporary file in the folder of `target`; fails with FileError.
  /// `synced`: the bytes reach the disk before the rename (a result file); a scratch file whose
  /// loss in a power cut costs only a new fetch may skip that.
  explicit AtomicFile(std::filesystem::path target, bool synced = true);
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  /// Removes the temporary file unless commit() succeeded.
  ~AtomicFile();

  std::FILE* stream() { return stream_; }
  void write(std::string_view bytes);
  /// Flushes, syncs and renames the temporary file over the target; fails with FileError.
  void commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::FILE* stream_ = nullptr;
  bool committed_ = false;
  bool synced_ = true;
};

}  // namespace metaweave
