/*
 * Sends page reads and unreadable-page reports to the calling thread's installed source, or to one
 * process-wide network source when none is installed. ScopedPageSource saves the pointer it
 * replaces and puts it back, so installs nest. report_unreadable sorts the failure by its dynamic
 * type into an UnreadablePage and hands it to the current source.
 */
#include "clients/core/page_source.h"

#include <iostream>
#include <mutex>

#include "clients/core/error.h"

namespace metaweave {

namespace {
// Thread-local, so each run's thread sees only its own source; null selects the network source.
thread_local PageSource* installed = nullptr;
}  // namespace

HttpResponse NetworkPageSource::get(const std::string& url) {
  return http_get(url);
}

void NetworkPageSource::download(const std::string& url, const std::filesystem::path& path) {
  http_download(url, path);
}

void NetworkPageSource::absorbed(UnreadablePage page) {
  // One static mutex across threads keeps their lines from interleaving.
  static std::mutex output;
  std::lock_guard lock(output);
  std::cerr << describe(page) << std::endl;
}

PageSource& page_source() {
  static NetworkPageSource network;
  return installed ? *installed : network;
}

ScopedPageSource::ScopedPageSource(PageSource& source) : previous_(installed) {
  installed = &source;
}

ScopedPageSource::~ScopedPageSource() {
  installed = previous_;
}

void report_unreadable(const std::string& accession, const std::string& url,
                       const std::exception& failure) {
  // The status stays 0 unless the failure is a FetchError.
  UnreadablePage page{accession, url, failure.what(), 0};
  if (auto* fetch = dynamic_cast<const FetchError*>(&failure))
    page.http_status = fetch->http_status();
  if (dynamic_cast<const LayoutError*>(&failure)) page.trouble = PageTrouble::Layout;
  if (auto* missing = dynamic_cast<const MissingTableError*>(&failure)) {
    page.tables_found = missing->found();
    page.tables_wanted = missing->wanted();
  }
  page_source().absorbed(std::move(page));
}

std::string describe(const UnreadablePage& page) {
  // With no accession the line starts with the reason itself.
  std::string line = page.accession.empty() ? std::string() : page.accession + ": ";
  line += page.reason;
  // The reason names the address in most cases; say it where it does not.
  if (page.reason.find(page.url) == std::string::npos) line += " (" + page.url + ")";
  return line;
}

}  // namespace metaweave
