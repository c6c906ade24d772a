#pragma once
// The page source of one run: every page the run's clients read comes through here, and every
// page they could not read is told to the run's host and kept, so that the run can name them.

#include <mutex>
#include <vector>

#include "app/runs/run_host.h"
#include "clients/core/page_source.h"

namespace metaweave {

class RunPages : public PageSource {
 public:
  explicit RunPages(RunHost& host) : host_(host) {}

  HttpResponse get(const std::string& url) override;
  void download(const std::string& url, const std::filesystem::path& path) override;
  void absorbed(UnreadablePage page) override;

  /// The pages absorbed so far, in the order they were.
  std::vector<UnreadablePage> unreadable() const;

 private:
  RunHost& host_;
  mutable std::mutex mutex_;
  std::vector<UnreadablePage> unreadable_;
};

}  // namespace metaweave
