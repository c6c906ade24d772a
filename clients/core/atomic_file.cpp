#include "clients/core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "clients/core/error.h"

namespace metaweave {

namespace {
std::string reason() {
  return std::strerror(errno);
}

// The process's file-creation mask, read once: reading it means setting it, which must not
// race with other threads creating files later on.
mode_t creation_mask() {
  static const mode_t mask = [] {
    mode_t m = ::umask(022);
    ::umask(m);
    return m;
  }();
  return mask;
}
}  // namespace

namespace {

// The process that writes a partial file named ".NAME.metaweave-partial-PID-XXXXXX", or 0 when
// the name is not of that pattern.
pid_t writer_of(const std::string& name) {
  if (name.empty() || name[0] != '.') return 0;
  const auto marker = name.rfind(kPartialMarker);
  if (marker == std::string::npos) return 0;
  const std::string rest = name.substr(marker + std::strlen(kPartialMarker));
  const auto dash = rest.find('-');
  if (dash == std::string::npos || dash == 0 || rest.size() - dash - 1 != 6) return 0;
  for (std::size_t i = 0; i < dash; ++i)
    if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return 0;
  try {
    return static_cast<pid_t>(std::stol(rest.substr(0, dash)));
  } catch (const std::exception&) {
    return 0;
  }
}

bool process_alive(pid_t pid) {
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

int remove_stale_partial_files(const std::filesystem::path& folder,
                               std::filesystem::file_time_type older_than) {
  int removed = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const pid_t writer = writer_of(entry.path().filename().string());
    // A file of this process, or of one still running, may be a run's file under way.
    if (writer <= 0 || writer == ::getpid() || process_alive(writer)) continue;
    std::error_code entry_ec;
    if (!entry.is_regular_file(entry_ec) || entry.last_write_time(entry_ec) >= older_than) continue;
    if (std::filesystem::remove(entry.path(), entry_ec)) ++removed;
  }
  return removed;
}

AtomicFile::AtomicFile(std::filesystem::path target, bool synced)
    : target_(std::move(target)), synced_(synced) {
  std::filesystem::path folder = target_.parent_path();
  if (folder.empty()) folder = ".";
  std::string pattern = (folder / ("." + target_.filename().string() + kPartialMarker +
                                   std::to_string(::getpid()) + "-XXXXXX"))
                            .string();
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) throw FileError("cannot create " + target_.string() + ": " + reason());
  // mkstemp creates the file 0600; give it the mode an ordinary new file gets.
  ::fchmod(fd, 0666 & ~creation_mask());
  temporary_ = pattern;
  stream_ = ::fdopen(fd, "wb");
  if (!stream_) {
    ::close(fd);
    std::filesystem::remove(temporary_);
    throw FileError("cannot write " + target_.string() + ": " + reason());
  }
}

AtomicFile::~AtomicFile() {
  if (stream_) std::fclose(stream_);
  if (!committed_) {
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
  }
}

void AtomicFile::write(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size())
    throw FileError("cannot write " + target_.string() + ": " + reason());
}

void AtomicFile::commit() {
  bool ok = std::fflush(stream_) == 0 && (!synced_ || ::fsync(::fileno(stream_)) == 0);
  ok = (std::fclose(stream_) == 0) && ok;
  stream_ = nullptr;
  if (!ok) throw FileError("cannot write " + target_.string() + ": " + reason());
  if (::rename(temporary_.c_str(), target_.c_str()) != 0)
    throw FileError("cannot write " + target_.string() + ": " + reason());
  committed_ = true;
}

}  // namespace metaweave
