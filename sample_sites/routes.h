#pragma once
// How a sample site answers: a list of routes per site, read from fixtures/<site>/routes.txt,
// each mapping a request path (and its query) to a fixture file. A route whose fixture does not
// exist, and that has no empty fixture, leaves the request to the routes after it: a few queries
// of one path can be answered another way (a clamped pager) ahead of the general route. A
// request that no route takes is answered with the fixture file at its path, if there is one.
//
// routes.txt holds one route a line ("#" starts a comment):
//   redirect PATH TARGET                  a 301 to TARGET (a path of the same site)
//   page PATH FIXTURE [OPTION...]         the fixture named by FIXTURE
// PATH is the request path after the site's prefix; a "*" segment matches any one segment.
// FIXTURE names a file under fixtures/<site>/; in it "{1}" stands for the segment that the
// first "*" matched, "{name}" for the query parameter `name` (made safe as a file name; an
// absent parameter reads as empty), and "{page}" for the page number of a paged listing.
// Options:
//   paged=PARAMETER   a paged listing: the page number comes from the query parameter
//                     (1 when absent)
//   after-last=empty  a page past the last one answers the empty fixture (the default)
//   after-last=last   a page past the last one answers the last page again (a clamped pager)
//   empty=FIXTURE     the answer where the fixture does not exist: a results page without hits
//   join=SEPARATOR    the segment that the first "*" matched names several entries, split at
//                     SEPARATOR: the answer is their fixtures one after another, in the order
//                     asked, those that do not exist left out (the KEGG service's "get" of
//                     several entries); none exists: not this route's request

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace metaweave::sample_sites {

struct Route {
  enum class Kind { Redirect, Page };
  enum class AfterLast { Empty, Last };

  Kind kind = Kind::Page;
  std::vector<std::string> path;  // segments; "*" matches any one
  std::string target;             // redirect target, or the fixture template
  std::string page_parameter;     // empty: not a paged listing
  AfterLast after_last = AfterLast::Empty;
  std::string empty_fixture;
  std::string join;  // empty: one fixture per request
};

/// What a route gives for one request.
struct RouteAnswer {
  std::optional<std::string> redirect;  // a path of the same site
  std::optional<std::filesystem::path> fixture;
  /// A route with join=: every fixture of the answer, in order (`fixture` is the first).
  std::vector<std::filesystem::path> joined;
};

using Query = std::multimap<std::string, std::string>;

/// Reads a routes.txt text; fails with std::runtime_error naming the line it cannot read.
std::vector<Route> parse_routes(const std::string& text);

/// The answer of the first route that takes `path` (after the site's prefix) with `query` and
/// has a fixture for it, for the site whose fixtures lie in `site_fixtures`; nullopt when no
/// route takes it.
std::optional<RouteAnswer> answer_route(const std::vector<Route>& routes,
                                        const std::filesystem::path& site_fixtures,
                                        const std::string& path, const Query& query);

/// `value` as one safe file-name piece: characters other than letters, digits, "-", "_" and "."
/// become "_", and a leading "." becomes "_".
std::string safe_file_piece(const std::string& value);

}  // namespace metaweave::sample_sites
