#pragma once
// Where the clients' pages come from. Every page the clients read goes through the page source
// of the calling thread: the task frame installs one for each run, on the run's thread, so that
// what a run fetches and what it could not read stay with that run; the client signatures need
// not carry it. Lazy sequences (Generator) resume on the thread that pulls them, which is the
// run's thread, so they see the run's source too. A thread with no source installed reads the
// network directly.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "clients/core/error.h"
#include "clients/core/http.h"
#include "clients/core/result_table.h"

namespace metaweave {

/// What befell a page that a client absorbed into a not-found record or a placeholder.
enum class PageTrouble {
  Unreadable,  // not had, after its tries: the result lacks it
  Layout,      // had, but laid out unlike the site's usual page: the files hold what was read
};

/// A page that a client could not read, or read but found laid out otherwise, and absorbed.
struct UnreadablePage {
  std::string accession;  // as asked
  std::string url;
  std::string reason;    // the failure's description: HTTP status, connection error, layout
  long http_status = 0;  // 0 when the failure was not an HTTP status
  PageTrouble trouble = PageTrouble::Unreadable;
  /// For a page with fewer tables than asked for: how many it has, and the position asked.
  std::size_t tables_found = 0, tables_wanted = 0;
  /// The output file the run was reading the page for, when it said (set by the run's source).
  std::string file = {};
};

class PageSource {
 public:
  virtual ~PageSource() = default;
  /// One page; fails with FetchError as http_get does.
  virtual HttpResponse get(const std::string& url) = 0;
  /// The tables of the page at `url` as `parse` reads them from its answer; a source may keep
  /// them for a later read of the same page with the same `first_row_header`. The default
  /// parses every time.
  virtual std::vector<ResultTable> tables(
      const std::string& url, bool first_row_header,
      const std::function<std::vector<ResultTable>(const HttpResponse&)>& parse) {
    (void)first_row_header;
    return parse(get(url));
  }
  /// One resource saved to `path`, whole; fails with FetchError or FileError.
  virtual void download(const std::string& url, const std::filesystem::path& path) = 0;
  /// A client absorbed the failure to read `page`.
  virtual void absorbed(UnreadablePage page) = 0;
  /// The answer at `url` was had but its reader could not use it (an error page sent as a
  /// page, an export that is not one): a source that keeps pages across runs must not serve it
  /// to a later run as the page.
  virtual void refused(const std::string& url) { (void)url; }
};

/// Reads the network directly and writes one line per absorbed page to `std::cerr`: the source
/// of threads that are not runs (the client library called on its own).
class NetworkPageSource : public PageSource {
 public:
  HttpResponse get(const std::string& url) override;
  void download(const std::string& url, const std::filesystem::path& path) override;
  void absorbed(UnreadablePage page) override;
};

/// The page source of the calling thread.
PageSource& page_source();

/// Installs `source` for the calling thread for the life of this object.
class ScopedPageSource {
 public:
  explicit ScopedPageSource(PageSource& source);
  ~ScopedPageSource();
  ScopedPageSource(const ScopedPageSource&) = delete;
  ScopedPageSource& operator=(const ScopedPageSource&) = delete;

 private:
  PageSource* previous_;
};

/// Tells the calling thread's source that the page of `accession` at `url` could not be read.
void report_unreadable(const std::string& accession, const std::string& url,
                       const std::exception& failure);

/// `read()`, or, where the page cannot be read (FetchError) or lacks what was asked of it
/// (LayoutError), the failure reported for `accession` and `fallback()` in its stead. Every
/// other failure propagates. A LayoutError is reported as PageTrouble::Layout: the page was
/// read, and the fallback is what the result holds for it.
template <typename Read, typename Fallback>
auto read_or_absorb(const std::string& accession, const std::string& url, Read read,
                    Fallback fallback) -> decltype(read()) {
  try {
    return read();
  } catch (const FetchError& e) {
    report_unreadable(accession, url, e);
  } catch (const LayoutError& e) {
    report_unreadable(accession, url, e);
  }
  return fallback();
}

/// "HMDB0000122: HTTP status 503 for http://…": the line written to the error output.
std::string describe(const UnreadablePage& page);

}  // namespace metaweave
