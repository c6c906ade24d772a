#include "app/runs/run_pages.h"

namespace metaweave {

HttpResponse RunPages::get(const std::string& url) {
  return http_get(url);
}

void RunPages::download(const std::string& url, const std::filesystem::path& path) {
  http_download(url, path);
}

void RunPages::absorbed(UnreadablePage page) {
  host_.page_unreadable(page);
  std::lock_guard lock(mutex_);
  unreadable_.push_back(std::move(page));
}

std::vector<UnreadablePage> RunPages::unreadable() const {
  std::lock_guard lock(mutex_);
  return unreadable_;
}

}  // namespace metaweave
