#include "app/runs/run_pages.h"

#include "clients/core/address_mask.h"
#include "clients/core/atomic_file.h"
#include "clients/core/table_bytes.h"

namespace metaweave {

namespace {

// What the run keeps in memory of its pages: the tables read from them, and their answers
// where a client reads a page's text. The rest is read again from the run's store.
constexpr std::size_t kPagesBudget = 16u << 20;

HttpResponse response_of(const StoredPage& page) {
  HttpResponse response;
  response.status = page.status;
  response.body = page.body;
  response.content_type = page.content_type;
  response.etag = page.etag;
  response.last_modified = page.last_modified;
  return response;
}

}  // namespace

RunPages::RunPages(RunHost& host, const RunSettings& settings)
    : host_(host),
      max_age_(settings.max_age),
      kept_across_runs_(settings.store_folder),
      reuse_(settings.reuse_pages || settings.offline),
      fetch_ahead_(settings.fetch_ahead),
      offline_(settings.offline),
      tables_budget_(settings.tables_in_memory) {
  if (settings.store_folder) {
    try {
      store_ = std::make_unique<PageStore>(*settings.store_folder);
      store_->set_size_cap(settings.store_size_cap);
    } catch (const FileError& e) {
      // A folder the user named is one they asked for: its failure is the run's. The default
      // folder only stands in for their not saying (a read-only home, a file in its place, on a
      // cluster node or in a container): the run goes on without keeping pages across runs.
      if (settings.store_folder != default_store_folder()) throw;
      store_.reset();
      kept_across_runs_ = false;
      host_.note(std::string(e.what()) + "; this run keeps its pages for itself alone");
    }
  }
  if (!store_) store_ = std::make_unique<TemporaryPageStore>();
}

HttpResponse RunPages::get(const std::string& url) {
  if (!reuse_) return from_network(url, std::nullopt);
  std::optional<FetchError> failed;
  {
    std::lock_guard lock(mutex_);
    if (auto it = failed_.find(url); it != failed_.end()) failed = it->second;
    if (auto it = in_memory_.find(url); it != in_memory_.end()) {
      std::optional<std::chrono::system_clock::time_point> fetched;
      if (auto at = fetched_at_.find(url); at != fetched_at_.end()) fetched = at->second;
      requests_.push_back(
          {url, it->second.status, it->second.body.size(), {}, 0, true, {}, fetched});
      return it->second;
    }
  }
  if (failed) {
    // A page fetched ahead that failed there comes in here: once the plan has settled it (its
    // thread may not have yet), the count of pages in is told, as for every page taken, so
    // that the bar stands where the pages do.
    if (prefetch_) {
      try {
        prefetch_->take(url, [] {});
      } catch (const FetchError&) {
      }
      if (tell_progress_) tell_progress_();
    }
    throw *failed;
  }
  if (prefetch_) {
    const auto tell = [this] {
      if (tell_progress_) tell_progress_();
    };
    std::optional<HttpResponse> taken;
    try {
      taken = prefetch_->take(url, tell);
    } catch (const FetchError&) {
      tell();
      throw;
    }
    if (taken) {
      keep_in_memory(url, *taken);
      tell();
      return std::move(*taken);
    }
  }
  HttpResponse response = obtain(url);
  keep_in_memory(url, response);
  return response;
}

HttpResponse RunPages::obtain(const std::string& url) {
  std::optional<StoredPage> stored;
  bool refused_here = false;
  {
    std::lock_guard lock(mutex_);
    refused_here = refused_.count(url) != 0;
    if (run_only_) stored = run_only_->find(url);
  }
  const bool run_only = stored.has_value();
  if (!stored) stored = store_->find(url);
  const auto now = std::chrono::system_clock::now();
  // The run's own store holds only what this run fetched; a kept page is fresh for max_age,
  // and offline every kept page is the page.
  if (stored && (offline_ || !kept_across_runs_ || run_only || refused_here ||
                 now - stored->fetched < max_age_)) {
    log({url, stored->status, stored->body.size(), {}, 0, true, {}, stored->fetched});
    return response_of(*stored);
  }
  if (offline_) {
    FetchError missing(FetchError::Cause::Connection, url,
                       "offline, and the page is not among the kept pages", 0, 0);
    log({url, 0, 0, {}, 0, false, missing.what()});
    std::lock_guard lock(mutex_);
    failed_.emplace(url, missing);
    throw missing;
  }
  return from_network(url, stored);
}

HttpResponse RunPages::from_network(const std::string& url,
                                    const std::optional<StoredPage>& stale) {
  Validators validators;
  if (stale) validators = {stale->etag, stale->last_modified};
  try {
    Fetched fetched = fetch(url, validators);
    HttpResponse& response = fetched.response;
    const auto now = std::chrono::system_clock::now();
    log({url,
         response.status,
         response.body.size(),
         fetched.elapsed,
         fetched.tries,
         false,
         {},
         now});
    if (response.status == 304 && stale) {
      store_->confirm(url, now);
      return response_of(*stale);
    }
    if (!reuse_) return std::move(response);
    try {
      const StoredPage page{url,           response.status,        response.content_type,
                            response.etag, response.last_modified, now,
                            response.body};
      if (response.no_store && kept_across_runs_)
        run_only_store().put(page);
      else
        store_->put(page);
    } catch (const FileError&) {
      // The page was read; a store that cannot keep it costs only a second request later.
    }
    return std::move(response);
  } catch (const FetchError& e) {
    log({url, e.http_status(), 0, {}, e.tries(), false, e.what()});
    std::lock_guard lock(mutex_);
    if (reuse_) failed_.emplace(url, e);
    throw;
  }
}

void RunPages::download(const std::string& url, const std::filesystem::path& path) {
  if (!reuse_) {
    try {
      http_download(url, path);
      log({url, 200, 0, {}, 1, false, {}, std::chrono::system_clock::now()});
    } catch (const FetchError& e) {
      log({url, e.http_status(), 0, {}, e.tries(), false, e.what()});
      throw;
    }
    return;
  }
  // Through the store like every page, so that a run started again, or offline, has it too.
  const HttpResponse response = get(url);
  // Only the resource itself replaces the file: a final answer outside 2xx carries no copy.
  if (response.status < 200 || response.status > 299)
    throw FetchError(FetchError::Cause::HttpStatus, url, {}, response.status, 1);
  AtomicFile file(path);
  file.write(response.body);
  file.commit();
}

void RunPages::absorbed(UnreadablePage page) {
  // A page had but not the page (no table on it, or fewer than the site's page has: an error
  // page, an empty or cut-short body) must be asked for again by a later run. A whole page
  // that lacks a row is the page, and stays kept.
  bool had = true;
  {
    std::lock_guard lock(mutex_);
    had = !failed_.count(page.url);
  }
  if (had && (page.trouble == PageTrouble::Unreadable || page.tables_wanted > 0)) refused(page.url);
  page.url = masked_addresses(page.url);
  {
    // A page is read once in a run, and named once, however many sections wanted it; a page
    // laid out otherwise is named once for each file whose rows it may have misplaced.
    std::lock_guard lock(mutex_);
    page.file = reading_for_;
    const bool named = page.trouble == PageTrouble::Unreadable
                           ? absorbed_pages_.count({page.url, page.accession}) > 0
                           : absorbed_for_file_.count({page.url, page.accession, page.file}) > 0;
    if (named) return;
    absorbed_pages_.insert({page.url, page.accession});
    absorbed_for_file_.insert({page.url, page.accession, page.file});
    unreadable_.push_back(page);
  }
  // Layout notices are told together at the end; a page that could not be read, at once.
  if (page.trouble == PageTrouble::Unreadable) host_.page_unreadable(page);
}

void RunPages::refused(const std::string& url) {
  if (!reuse_) return;
  {
    std::lock_guard lock(mutex_);
    if (!refused_.insert(url).second) return;
  }
  if (!kept_across_runs_) return;
  try {
    store_->mark_refused(url);
  } catch (const FileError&) {
    // The entry cannot be rewritten: the page is taken again within its max age, as before.
  }
}

PageStore& RunPages::run_only_store() {
  std::lock_guard lock(mutex_);
  if (!run_only_) run_only_ = std::make_unique<TemporaryPageStore>();
  return *run_only_;
}

void RunPages::expect(const std::vector<std::string>& urls) {
  if (!reuse_ || !fetch_ahead_) return;
  {
    std::lock_guard lock(mutex_);
    if (!prefetch_)
      prefetch_ =
          std::make_unique<PagePrefetch>([this](const std::string& url) { return obtain(url); });
  }
  prefetch_->expect(urls, [this](const std::string& url) {
    std::lock_guard lock(mutex_);
    return in_memory_.count(url) || failed_.count(url) || tables_.count({url, false}) ||
           tables_.count({url, true}) || tables_on_disk_.count({url, false}) ||
           tables_on_disk_.count({url, true});
  });
}

PlanCounts RunPages::plan_counts() const {
  return prefetch_ ? prefetch_->counts() : PlanCounts{};
}

void RunPages::reading_for(std::string file) {
  std::lock_guard lock(mutex_);
  reading_for_ = std::move(file);
}

namespace {
// About what the tables take in memory: their cells, the texts the cells hold, the rows.
std::size_t size_of(const std::vector<ResultTable>& tables) {
  std::size_t bytes = 0;
  for (const ResultTable& table : tables) {
    bytes += sizeof(ResultTable) + table.columns.size() * sizeof(ColumnName);
    for (const auto& row : table.rows) {
      bytes += sizeof(row) + sizeof(RowLabel) + row.capacity() * sizeof(Cell);
      for (const Cell& cell : row)
        if (const auto* text = std::get_if<std::string>(&cell))
          bytes += text->capacity() + 1;
        else if (const auto* number = std::get_if<Number>(&cell))
          bytes += number->text.capacity() + 1;
    }
  }
  return bytes;
}
}  // namespace

std::vector<ResultTable> RunPages::tables(
    const std::string& url, bool first_row_header,
    const std::function<std::vector<ResultTable>(const HttpResponse&)>& parse) {
  const TablesKey key(url, first_row_header);
  if (reuse_) {
    if (auto kept = kept_tables(key)) {
      std::optional<std::chrono::system_clock::time_point> fetched;
      {
        std::lock_guard lock(mutex_);
        if (auto it = fetched_at_.find(url); it != fetched_at_.end()) fetched = it->second;
      }
      log({url, 200, 0, {}, 0, true, {}, fetched});
      return std::move(*kept);
    }
  }
  std::vector<ResultTable> read;
  try {
    read = parse(get(url));
  } catch (const FetchError& e) {
    // A page had but not read (no table on it) is no page to keep; one never had is not kept.
    if (e.cause() == FetchError::Cause::NoTable) refused(url);
    throw;
  } catch (const LayoutError&) {
    refused(url);
    throw;
  }
  if (reuse_) keep_tables(key, read);
  return read;
}

namespace {
// Kept tables are entries of a store of their own, under a name no page has.
std::string tables_entry_name(const std::pair<std::string, bool>& key) {
  return std::string(key.second ? "tables+header " : "tables ") + key.first;
}
}  // namespace

std::optional<std::vector<ResultTable>> RunPages::kept_tables(const TablesKey& key) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = tables_.find(key); it != tables_.end()) return it->second;
    if (!tables_on_disk_.count(key)) return std::nullopt;
  }
  // The store checks what it reads back; lost or damaged entries are parsed again.
  if (auto entry = tables_store_->find(tables_entry_name(key))) {
    try {
      return unpack_tables(entry->body);
    } catch (const Error&) {
    }
  }
  std::lock_guard lock(mutex_);
  tables_on_disk_.erase(key);
  return std::nullopt;
}

void RunPages::keep_tables(const TablesKey& key, const std::vector<ResultTable>& tables) {
  const std::size_t bytes = size_of(tables);
  {
    std::lock_guard lock(mutex_);
    if (tables_.count(key) || tables_on_disk_.count(key)) return;
    if (tables_bytes_ + bytes <= tables_budget_) {
      tables_bytes_ += bytes;
      tables_.emplace(key, tables);
      return;
    }
    if (!tables_store_) {
      try {
        tables_store_ = std::make_unique<TemporaryPageStore>("metaweave-tables");
      } catch (const FileError&) {
        return;  // nowhere to keep them: the page is parsed again when read again
      }
    }
  }
  try {
    tables_store_->put({tables_entry_name(key), 200, "", "", "", std::chrono::system_clock::now(),
                        pack_tables(tables)});
  } catch (const FileError&) {
    return;  // a full disk costs a second parse, nothing else
  }
  std::lock_guard lock(mutex_);
  tables_on_disk_.insert(key);
}

void RunPages::keep_in_memory(const std::string& url, const HttpResponse& response) {
  std::lock_guard lock(mutex_);
  if (in_memory_bytes_ + response.body.size() > kPagesBudget || in_memory_.count(url)) return;
  in_memory_bytes_ += response.body.size();
  in_memory_.emplace(url, response);
}

void RunPages::log(PageRequest request) {
  std::lock_guard lock(mutex_);
  if (request.fetched) fetched_at_[request.url] = *request.fetched;
  request.url = masked_addresses(request.url);
  requests_.push_back(std::move(request));
}

std::optional<std::string> RunPages::nothing_reached() const {
  std::lock_guard lock(mutex_);
  if (requests_.empty()) return std::nullopt;
  for (const PageRequest& request : requests_)
    if (request.status != 0 || request.failure.empty()) return std::nullopt;
  return requests_.front().failure;
}

std::size_t RunPages::pages_had() const {
  std::lock_guard lock(mutex_);
  return fetched_at_.size();
}

std::vector<UnreadablePage> RunPages::unreadable() const {
  std::lock_guard lock(mutex_);
  return unreadable_;
}

std::vector<PageRequest> RunPages::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

}  // namespace metaweave
