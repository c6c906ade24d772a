#include "sample_sites/sample_sites.h"

#include <httplib.h>

#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "clients/core/data_folder.h"
#include "sample_sites/routes.h"

namespace metaweave::sample_sites {

namespace {

constexpr const char* kSiteNames[] = {"hmdb", "lmdb", "ymdb", "t3db", "smpdb", "kegg", "respect"};

std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

std::string content_type_of(const std::filesystem::path& file) {
  const auto ext = file.extension().string();
  // A page written in ISO-8859-1, whose charset only the answer's header gives.
  if (file.stem().extension() == ".latin1" && ext == ".html")
    return "text/html; charset=iso-8859-1";
  if (ext == ".html") return "text/html; charset=utf-8";
  if (ext == ".png") return "image/png";
  if (ext == ".svg") return "image/svg+xml";
  if (ext == ".xml" || ext == ".owl" || ext == ".pwml") return "application/xml";
  return "text/plain; charset=utf-8";
}

// A path that stays inside the fixture folder: no "..", no empty or hidden segments.
bool safe_relative(const std::string& rest) {
  std::istringstream parts(rest);
  std::string part;
  while (std::getline(parts, part, '/'))
    if (part.empty() || part[0] == '.') return false;
  return !rest.empty();
}

}  // namespace

struct Server::Impl {
  std::filesystem::path fixtures;
  httplib::Server server;
  std::thread thread;
  int port = 0;

  mutable std::mutex mutex;
  std::condition_variable stopping_cv;
  bool stopping = false;
  std::vector<std::string> log;
  std::vector<std::chrono::steady_clock::time_point> times;
  std::string user_agent;
  std::string accept_encoding;
  std::map<std::string, Failure> failures;
  std::chrono::milliseconds delay_all{0};
  std::map<std::string, std::vector<Route>> routes;  // by site name

  bool stopped() {
    std::lock_guard lock(mutex);
    return stopping;
  }

  // Sleeps, unless the server is being stopped.
  void wait(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex);
    stopping_cv.wait_for(lock, delay, [this] { return stopping; });
  }

  void load_routes() {
    for (const char* site : kSiteNames)
      if (auto text = read_file(fixtures / site / "routes.txt")) routes[site] = parse_routes(*text);
  }

  void handle(const httplib::Request& req, httplib::Response& res) {
    Failure failure;
    std::chrono::milliseconds delay;
    {
      std::lock_guard lock(mutex);
      log.push_back(req.target);
      times.push_back(std::chrono::steady_clock::now());
      user_agent = req.get_header_value("User-Agent");
      accept_encoding = req.get_header_value("Accept-Encoding");
      if (auto it = failures.find(req.path); it != failures.end()) {
        failure = it->second;
        // A failure for the first N requests only: count them down, then serve normally.
        if (it->second.times > 0 && --it->second.times == 0) failures.erase(it);
      }
      delay = delay_all + failure.delay;
    }
    if (delay.count() > 0) wait(delay);
    if (!failure.etag.empty() && req.get_header_value("If-None-Match") == failure.etag) {
      res.status = 304;
      return;
    }
    if (!failure.etag.empty()) res.set_header("ETag", failure.etag);
    if (!failure.cache_control.empty()) res.set_header("Cache-Control", failure.cache_control);
    if (failure.redirect_loop) {
      res.set_redirect(req.path, 302);
      return;
    }
    if (failure.body) {
      send_whole(res, failure.body, "text/html");
      return;
    }
    if (failure.status) {
      res.status = failure.status;
      if (!failure.retry_after.empty()) res.set_header("Retry-After", failure.retry_after);
      res.set_content(
          "<html><body><h1>Error " + std::to_string(failure.status) + "</h1></body></html>",
          "text/html");
      return;
    }
    auto routed = route(req);
    if (routed && routed->redirect) {
      res.set_redirect(*routed->redirect, 301);
      return;
    }
    auto body = routed && routed->fixture ? serve(*routed->fixture) : lookup(req.path);
    if (body && routed && routed->joined.size() > 1)
      for (std::size_t i = 1; i < routed->joined.size(); ++i)
        if (auto more = serve(routed->joined[i])) body->first += more->first;
    if (!body && req.path.rfind("/kegg/", 0) == 0) {
      // The KEGG REST service answers what it does not hold with a bare 404.
      res.status = 404;
      res.set_content("", "text/plain");
      return;
    }
    if (!body) {
      res.status = 404;
      res.set_content(
          "<html><body><h1>The page you were looking for doesn't exist.</h1>"
          "</body></html>",
          "text/html");
      return;
    }
    const std::string type = body->second;
    if (failure.drip) {
      // One byte at a time, every 200 ms: never stalled, never done.
      auto shared = std::make_shared<std::string>(std::move(body->first));
      res.set_content_provider(shared->size(), type,
                               [this, shared](size_t offset, size_t, httplib::DataSink& sink) {
                                 wait(std::chrono::milliseconds(200));
                                 if (stopped()) return false;
                                 sink.write(shared->data() + offset, 1);
                                 return true;
                               });
      return;
    }
    if (failure.reset || failure.truncate) {
      auto shared = std::make_shared<std::string>(std::move(body->first));
      const bool truncate = failure.truncate;
      res.set_content_provider(shared->size(), type,
                               [shared, truncate](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (!truncate || offset > 0)
                                   return false;  // closes the connection
                                 sink.write(shared->data(), shared->size() / 2);
                                 return true;
                               });
      return;
    }
    send_whole(res, std::make_shared<const std::string>(std::move(body->first)), type);
  }

  // Sent as a body of known length, which the server does not compress: gzip of every page
  // would cost the process that runs the sites (a test, the demo) more than all the rest.
  static void send_whole(httplib::Response& res, std::shared_ptr<const std::string> body,
                         const std::string& type) {
    // A provider of no bytes is never asked for any, and the answer never ends.
    if (body->empty()) {
      res.set_content("", type);
      return;
    }
    res.set_content_provider(body->size(), type,
                             [body](size_t offset, size_t length, httplib::DataSink& sink) {
                               sink.write(body->data() + offset, length);
                               return true;
                             });
  }

  // The answer of the site's routes: "/hmdb/unearth/q" is "/unearth/q" of the site "hmdb".
  std::optional<RouteAnswer> route(const httplib::Request& req) const {
    if (req.path.size() < 2 || req.path[0] != '/') return std::nullopt;
    const auto slash = req.path.find('/', 1);
    const std::string site = req.path.substr(1, slash == std::string::npos ? slash : slash - 1);
    auto it = routes.find(site);
    if (it == routes.end()) return std::nullopt;
    const std::string rest = slash == std::string::npos ? "/" : req.path.substr(slash);
    Query query(req.params.begin(), req.params.end());
    auto answer = answer_route(it->second, fixtures / site, rest, query);
    if (answer && answer->redirect) answer->redirect = "/" + site + *answer->redirect;
    return answer;
  }

  static std::optional<std::pair<std::string, std::string>> serve(
      const std::filesystem::path& file) {
    auto text = read_file(file);
    if (!text) return std::nullopt;
    return std::make_pair(std::move(*text), content_type_of(file));
  }

  // The fixture behind a request path: the file itself, or the file with ".html" appended.
  std::optional<std::pair<std::string, std::string>> lookup(const std::string& path) const {
    if (path.size() < 2 || path[0] != '/') return std::nullopt;
    const std::string rest = path.substr(1);
    if (!safe_relative(rest)) return std::nullopt;
    for (const auto& candidate : {fixtures / rest, fixtures / (rest + ".html")}) {
      if (!std::filesystem::is_regular_file(candidate)) continue;
      if (auto text = read_file(candidate))
        return std::make_pair(*text, content_type_of(candidate));
    }
    return std::nullopt;
  }
};

Server::Server() : Server(Options{}) {}

Server::Server(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->fixtures = std::move(options.fixtures);
  if (!options.keep_alive) impl_->server.set_keep_alive_max_count(1);
  // The head and the body of an answer go out in two writes; without this the body of a small
  // page waits for the client's delayed acknowledgement of the head, some 40 ms a request.
  impl_->server.set_tcp_nodelay(true);
  impl_->load_routes();
  impl_->server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    impl_->handle(req, res);
  });
  impl_->port = options.port
                    ? (impl_->server.bind_to_port("127.0.0.1", options.port) ? options.port : -1)
                    : impl_->server.bind_to_any_port("127.0.0.1");
  if (impl_->port <= 0) throw std::runtime_error("the sample sites cannot bind a port");
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  // stop() only reaches a server whose loop has begun; wait for it, so that a Server
  // destroyed at once still shuts down.
  while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

Server::~Server() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->stopping_cv.notify_all();
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

std::filesystem::path Server::default_fixtures() {
  return data_path("sample_sites/fixtures");
}

int Server::port() const {
  return impl_->port;
}

std::string Server::base() const {
  return "http://127.0.0.1:" + std::to_string(port());
}

Sites Server::sites() const {
  Sites s;
  const std::string b = base();
  s.hmdb = b + "/hmdb";
  s.lmdb = b + "/lmdb";
  s.ymdb = b + "/ymdb";
  s.t3db = b + "/t3db";
  s.smpdb = b + "/smpdb";
  s.kegg_rest = b + "/kegg";
  s.respect = b + "/respect";
  // They answer only us: no pacing, unless a test sets a rate.
  s.rates = SiteRates::unlimited();
  return s;
}

std::vector<std::string> Server::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->log;
}

void Server::clear_requests() {
  std::lock_guard lock(impl_->mutex);
  impl_->log.clear();
  impl_->times.clear();
}

std::vector<std::chrono::steady_clock::time_point> Server::request_times() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->times;
}

void Server::fail(const std::string& path, Failure failure) {
  std::lock_guard lock(impl_->mutex);
  impl_->failures[path] = failure;
}

void Server::delay_every_request(std::chrono::milliseconds delay) {
  std::lock_guard lock(impl_->mutex);
  impl_->delay_all = delay;
}

void Server::clear_failures() {
  std::lock_guard lock(impl_->mutex);
  impl_->failures.clear();
  impl_->delay_all = std::chrono::milliseconds{0};
}

std::string Server::last_accept_encoding() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->accept_encoding;
}

std::string Server::last_user_agent() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->user_agent;
}

}  // namespace metaweave::sample_sites
