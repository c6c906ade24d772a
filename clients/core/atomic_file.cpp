#include "clients/core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)) {
  std::filesystem::path folder = target_.parent_path();
  if (folder.empty()) folder = ".";
  std::string pattern = (folder / ("." + target_.filename().string() + ".XXXXXX")).string();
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
  bool ok = std::fflush(stream_) == 0 && ::fsync(::fileno(stream_)) == 0;
  ok = (std::fclose(stream_) == 0) && ok;
  stream_ = nullptr;
  if (!ok) throw FileError("cannot write " + target_.string() + ": " + reason());
  if (::rename(temporary_.c_str(), target_.c_str()) != 0)
    throw FileError("cannot write " + target_.string() + ": " + reason());
  committed_ = true;
}

}  // namespace metaweave
