/*
 * Reads routes.txt text into Route records and answers one request path by trying those routes in
 * file order. segments splits a path into its non-empty pieces, match lines them up with a route
 * and collects what each "*" took, and fill turns the route's target into a fixture file name from
 * those pieces, the query and a page number. answer_route checks each name against the site's
 * fixture folder. A route whose file is missing, and that has no empty fixture either, passes the
 * request on to the routes after it.
 */
#include "sample_sites/routes.h"

#include <sstream>
#include <stdexcept>

namespace metaweave::sample_sites {

namespace {

// Empty pieces are dropped, so "/a//b/" and "a/b" both give {"a", "b"}, and "/" gives no segments
// at all.
std::vector<std::string> segments(const std::string& path) {
  std::vector<std::string> out;
  std::istringstream parts(path);
  std::string part;
  while (std::getline(parts, part, '/'))
    if (!part.empty()) out.push_back(part);
  return out;
}

// The segments that the "*" of the route matched, or nullopt when the path is not the route's.
std::optional<std::vector<std::string>> match(const Route& route,
                                              const std::vector<std::string>& path) {
  // The segment counts must be equal, so a "*" takes exactly one segment, never zero or several.
  if (route.path.size() != path.size()) return std::nullopt;
  std::vector<std::string> wild;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (route.path[i] == "*")
      wild.push_back(path[i]);
    else if (route.path[i] != path[i])
      return std::nullopt;
  }
  // For route {"compound", "*"} and path "/compound/C001" this returns {"C001"}; a route without
  // "*" returns an empty vector, which is still a match and differs from nullopt.
  return wild;
}

// Example: pattern "entry_{1}_{page}.html" with wild {"C001"} and page 3 gives
// "entry_C001_3.html"; text outside braces is copied as it is.
std::string fill(const std::string& pattern, const std::vector<std::string>& wild,
                 const Query& query, int page) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '{') {
      out += pattern[i];
      continue;
    }
    const auto close = pattern.find('}', i);
    // Text after an unclosed "{" is not copied literally: the whole route answer throws instead.
    if (close == std::string::npos) throw std::runtime_error("unclosed { in " + pattern);
    const std::string name = pattern.substr(i + 1, close - i - 1);
    if (name == "page") {
      out += std::to_string(page);
    } else if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) {
      // The placeholders are 1-based: "{2}" with one wildcard, or "{0}", expands to an empty piece
      // and does not throw.
      const std::size_t n = std::stoul(name);
      out += n >= 1 && n <= wild.size() ? safe_file_piece(wild[n - 1]) : std::string();
    } else {
      auto it = query.find(name);
      out += it == query.end() ? std::string() : safe_file_piece(it->second);
    }
    // Moves onto the "}" itself; the loop's ++i then steps past it.
    i = close;
  }
  return out;
}

// Examples: no parameter gives 1, "0" or "-2" give 1 through max, "abc" makes stoi throw and gives
// 1, and "3x" gives 3 because stoi stops at the first non-digit.
int page_number(const Route& route, const Query& query) {
  auto it = query.find(route.page_parameter);
  if (it == query.end()) return 1;
  try {
    return std::max(1, std::stoi(it->second));
  } catch (const std::exception&) {
    return 1;
  }
}

}  // namespace

// Example: "../x y" becomes ".._x_y" in the loop, and then its leading dot makes it "_._x_y"; only
// the first character is checked for a dot.
std::string safe_file_piece(const std::string& value) {
  std::string out = value;
  for (char& c : out) {
    const bool kept =
        std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    if (!kept) c = '_';
  }
  if (!out.empty() && out[0] == '.') out[0] = '_';
  return out;
}

std::vector<Route> parse_routes(const std::string& text) {
  std::vector<Route> routes;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // A "#" anywhere cuts off the rest of the line, including one inside a path or an option.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string kind, path, target;
    // Blank and comment-only lines are skipped, but number still counts them, so error messages
    // give the line of the file.
    if (!(words >> kind)) continue;
    // fail always throws, so the first bad word ends parsing and no route of that line is kept.
    const auto fail = [&](const std::string& why) {
      throw std::runtime_error("routes.txt line " + std::to_string(number) + ": " + why);
    };
    if (!(words >> path >> target)) fail("a route needs a path and a target");
    Route route;
    route.path = segments(path);
    route.target = target;
    if (kind == "redirect") {
      route.kind = Route::Kind::Redirect;
    } else if (kind == "page") {
      route.kind = Route::Kind::Page;
    } else {
      fail("unknown kind " + kind);
    }
    // An option without "=" has an empty value, and every key rejects that; after-last takes only
    // "empty" or "last".
    for (std::string option; words >> option;) {
      const auto eq = option.find('=');
      const std::string key = option.substr(0, eq),
                        value = eq == std::string::npos ? std::string() : option.substr(eq + 1);
      if (key == "paged" && !value.empty())
        route.page_parameter = value;
      else if (key == "after-last" && (value == "empty" || value == "last"))
        route.after_last = value == "last" ? Route::AfterLast::Last : Route::AfterLast::Empty;
      else if (key == "empty" && !value.empty())
        route.empty_fixture = value;
      else if (key == "join" && !value.empty())
        route.join = value;
      else
        fail("unknown option " + option);
    }
    routes.push_back(std::move(route));
  }
  return routes;
}

std::optional<RouteAnswer> answer_route(const std::vector<Route>& routes,
                                        const std::filesystem::path& site_fixtures,
                                        const std::string& path, const Query& query) {
  const std::vector<std::string> asked = segments(path);
  // Routes are tried in the order of the file, so an earlier line with the same path takes
  // priority.
  for (const Route& route : routes) {
    auto wild = match(route, asked);
    if (!wild) continue;
    RouteAnswer answer;
    if (route.kind == Route::Kind::Redirect) {
      // The target is returned as written: placeholders are not filled for a redirect.
      answer.redirect = route.target;
      return answer;
    }
    // A name too long for the file system (700 masses in one query) names no fixture.
    const auto exists = [&](const std::string& name) {
      std::error_code error;
      // The error_code overload turns a file-system error, such as an over-long name, into false
      // instead of an exception.
      return std::filesystem::is_regular_file(site_fixtures / name, error);
    };
    if (!route.join.empty() && !wild->empty()) {
      // One fixture per entry named in the segment, in the order asked.
      const std::string names = wild->front();
      for (std::size_t from = 0;;) {
        const auto cut = names.find(route.join, from);
        (*wild)[0] = names.substr(from, cut == std::string::npos ? cut : cut - from);
        const std::string name = fill(route.target, *wild, query, 1);
        if (exists(name)) answer.joined.push_back(site_fixtures / name);
        if (cut == std::string::npos) break;
        from = cut + route.join.size();
      }
      // No piece had a fixture: the request falls through to the later routes.
      if (answer.joined.empty()) continue;
      answer.fixture = answer.joined.front();
      return answer;
    }
    int page = route.page_parameter.empty() ? 1 : page_number(route, query);
    std::string name = fill(route.target, *wild, query, page);
    // Example: page 5 asked, only pages 1 to 3 exist: the loop tries 4, then 3, and serves page 3.
    // If no page exists, it stops at page 1's name and falls to the checks below.
    if (!exists(name) && !route.page_parameter.empty() && page > 1 &&
        route.after_last == Route::AfterLast::Last) {
      // A clamped pager: the last page that exists answers every page past it.
      while (page > 1 && !exists(name)) name = fill(route.target, *wild, query, --page);
    }
    // This also covers unpaged routes and after-last=empty, where a missing file means the empty
    // fixture or the next route.
    if (exists(name))
      answer.fixture = site_fixtures / name;
    else if (!route.empty_fixture.empty() && exists(route.empty_fixture))
      answer.fixture = site_fixtures / route.empty_fixture;
    else
      continue;  // not this route's request: a later route of the same path may have it
    return answer;
  }
  return std::nullopt;
}

}  // namespace metaweave::sample_sites
