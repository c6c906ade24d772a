#pragma once
// The failures that clients and runs raise. Every one derives from metaweave::Error, so a run
// can catch one type and write its description to the error output.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace metaweave {

/// Base of every failure this program raises on purpose.
class Error : public std::runtime_error {
 public:
  /// The message with the user information of any address in it masked: an error's text is
  /// shown and written, so a login in a site's address must not reach it.
  explicit Error(const std::string& what);
  explicit Error(const char* what) : Error(std::string(what)) {}
};

/// A caller passed an argument of the wrong kind; the message is the fixed text users see.
class ArgumentError : public Error {
 public:
  using Error::Error;
};

/// A page or resource could not be had: an HTTP error status, a connection failure, or a page
/// that holds none of what was asked of it (no table; `detail`, when given, says what else).
class FetchError : public Error {
 public:
  enum class Cause { HttpStatus, Connection, NoTable };

  FetchError(Cause cause, std::string url, std::string detail, long http_status = 0, int tries = 1);

  Cause cause() const { return cause_; }
  const std::string& url() const { return url_; }
  /// The HTTP status for Cause::HttpStatus, 0 otherwise.
  long http_status() const { return http_status_; }
  /// How many tries the request was given before it failed.
  int tries() const { return tries_; }

 private:
  Cause cause_;
  std::string url_;
  long http_status_;
  int tries_;
};

/// A page was read but does not hold what was asked of it: a table missing at its position,
/// a label/value table without its value column, an identifier row that stands twice.
class LayoutError : public Error {
 public:
  using Error::Error;
};

/// The page holds fewer tables than the position asked for: `found` of the `wanted` at least.
class MissingTableError : public LayoutError {
 public:
  MissingTableError(std::string message, std::size_t found, std::size_t wanted)
      : LayoutError(std::move(message)), found_(found), wanted_(wanted) {}
  std::size_t found() const { return found_; }
  std::size_t wanted() const { return wanted_; }

 private:
  std::size_t found_;
  std::size_t wanted_;
};

/// A run asked for pages and could have none: the site could not be reached.
class SitesUnreachable : public Error {
 public:
  using Error::Error;
};

/// A file could not be read or written.
class FileError : public Error {
 public:
  using Error::Error;
};

}  // namespace metaweave
