// Pages whose cells span within HTML's own limits (colspan up to 1000, rowspan up to 65534):
// what reading their tables costs in time and peak memory, and what the reader says.
//
//   build/bench/core/span_page_bench [case=all] [bytes=200000] [how=both]
//
// How: "held", the tables read into memory as the runs read them; "written", each table
// written as CSV as it is laid out, as `metaweave-cli tables` writes them (the bytes are
// counted, not kept); "both", one after the other, each in a process of its own.
//
// Cases, each a page of about `bytes`:
//   hostile   rows of one cell spanning 1000 columns and 65534 rows: billions of cells if laid
//             out, refused at once
//   many      many small tables that each stay under the cap but not together
//   cap       one table that lays out to just under the cap of cells for a page of that size
//             read that way (64 cells per page byte, at most 3 million held or 20 million
//             written): the most such a page may cost
//   text      the same with a text of 16 bytes in every cell, the shortest text that a cell
//             held in memory keeps outside itself, up to the cap of text too (64 bytes per
//             page byte, at least 16 MB, at most 32 MB held or 512 MB written)
// Each case runs in a process of its own, so that each peak is its own.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "clients/core/error.h"
#include "clients/core/html_tables.h"

namespace {

std::string page_of(const std::string& kind, std::size_t bytes, const std::string& how) {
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
    // Rows of one cell spanning 1000 columns: 1000 cells each.
    const bool text = kind == "text";
    const std::string row =
        std::string("<tr><td colspan=1000>") + (text ? "0123456789abcdef" : "x") + "</td></tr>";
    // The reader's caps: cells, then text.
    const bool held = how == "held";
    std::size_t cells = std::min<std::size_t>(bytes * 64, held ? 3'000'000 : 20'000'000);
    if (text)
      cells = std::min(
          cells,
          std::clamp<std::size_t>(bytes * 64, 16'000'000, held ? 32'000'000 : 512'000'000) / 16);
    const std::size_t rows = cells / 1000 - 8;
    page += "<table>";
    for (std::size_t r = 0; r < rows && page.size() + row.size() < bytes; ++r) page += row;
    page += "</table>";
    // The rest of the page's bytes: text outside the table, so the cap is the page's.
    page.append(bytes > page.size() ? bytes - page.size() : 0, ' ');
  }
  return page + "</body></html>";
}

std::string held(const std::string& page) {
  const auto tables = metaweave::parse_page_tables(page);
  std::size_t cells = 0;
  for (const auto& t : tables) cells += t.row_count() * t.column_count();
  return "held " + std::to_string(tables.size()) + " tables, " + std::to_string(cells) + " cells";
}

std::string written(const std::string& page) {
  metaweave::HttpResponse answer;
  answer.body = page;
  std::size_t bytes = 0;
  const std::size_t tables = metaweave::write_answer_tables_csv(
      answer, false, [&](std::size_t, const metaweave::TableCsv& table) {
        table.write([&](std::string_view text) { bytes += text.size(); });
      });
  return "wrote " + std::to_string(tables) + " tables, " + std::to_string(bytes) + " bytes of CSV";
}

void run_case(const std::string& kind, std::size_t bytes, const std::string& how) {
  const std::string page = page_of(kind, bytes, how);
  const auto start = std::chrono::steady_clock::now();
  std::string outcome;
  try {
    outcome = how == "held" ? held(page) : written(page);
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
  const std::string how = argc > 3 ? argv[3] : "both";
  for (const char* kind : {"hostile", "many", "cap", "text"})
    for (const char* way : {"held", "written"}) {
      if ((which != "all" && which != kind) || (how != "both" && how != way)) continue;
      const pid_t child = fork();
      if (child == 0) {
        run_case(kind, bytes, way);
        std::_Exit(0);
      }
      int status = 0;
      waitpid(child, &status, 0);
    }
  return 0;
}
