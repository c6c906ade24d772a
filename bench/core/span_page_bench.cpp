// Pages whose cells span within HTML's own limits (colspan up to 1000, rowspan up to 65534):
// what reading their tables costs in time and peak memory, and what the reader says.
//
//   build/bench/core/span_page_bench [case=all] [bytes=200000]
//
// Cases, each a page of about `bytes`:
//   hostile   rows of one cell spanning 1000 columns and 65534 rows: billions of cells if laid
//             out, refused at once
//   many      many small tables that each stay under the cap but not together
//   cap       one table that lays out to just under the cap of 64 cells per page byte: the
//             most a page of that size may cost
// Each case runs in a process of its own, so that each peak is its own.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "clients/core/error.h"
#include "clients/core/html_tables.h"

namespace {

std::string page_of(const std::string& kind, std::size_t bytes) {
  std::string page = "<html><body>";
  if (kind == "hostile") {
    page += "<table>";
    while (page.size() < bytes) page += "<tr><td colspan=1000 rowspan=65534>x</td></tr>";
    page += "</table>";
  } else if (kind == "many") {
    // Each table: one row of a cell spanning 1000 columns and 900 rows, 0.9 million cells.
    while (page.size() < bytes)
      page += "<table><tr><td colspan=1000 rowspan=900>x</td></tr></table>";
  } else {
    // Rows of one cell spanning 1000 columns: 1000 cells each, up to 64 per page byte.
    const std::string row = "<tr><td colspan=1000>x</td></tr>";
    const std::size_t rows = bytes * 64 / 1000 - 8;
    page += "<table>";
    for (std::size_t r = 0; r < rows && page.size() + row.size() < bytes; ++r) page += row;
    page += "</table>";
    // The rest of the page's bytes: text outside the table, so the cap is the page's.
    page.append(bytes > page.size() ? bytes - page.size() : 0, ' ');
  }
  return page + "</body></html>";
}

void run_case(const std::string& kind, std::size_t bytes) {
  const std::string page = page_of(kind, bytes);
  const auto start = std::chrono::steady_clock::now();
  std::string outcome;
  try {
    const auto tables = metaweave::parse_page_tables(page);
    std::size_t cells = 0;
    for (const auto& t : tables) cells += t.row_count() * t.column_count();
    outcome =
        "read " + std::to_string(tables.size()) + " tables, " + std::to_string(cells) + " cells";
  } catch (const metaweave::Error& e) {
    outcome = std::string("refused: ") + e.what();
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::cout << kind << ", a page of " << page.size() << " bytes: " << outcome << "; " << ms
            << " ms, peak RSS " << usage.ru_maxrss / 1024 << " MB" << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string which = argc > 1 ? argv[1] : "all";
  const std::size_t bytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 200000;
  for (const char* kind : {"hostile", "many", "cap"}) {
    if (which != "all" && which != kind) continue;
    const pid_t child = fork();
    if (child == 0) {
      run_case(kind, bytes);
      std::_Exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
  }
  return 0;
}
