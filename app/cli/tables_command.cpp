// metaweave-cli tables URL [--first-row-header] [--out DIR]: every table of a page as CSV.

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "app/cli/cli_app.h"
#include "app/cli/utility_pages.h"
#include "clients/core/atomic_file.h"
#include "clients/core/error.h"
#include "clients/core/html_tables.h"
#include "clients/core/page_source.h"

namespace metaweave::cli {

void add_tables_command(CLI::App& app, Commands& commands) {
  struct Options {
    std::string url;
    bool first_row_header = false;
    std::string out;
  };
  auto options = std::make_shared<Options>();
  CLI::App* sub =
      app.add_subcommand("tables",
                         "Write every table of a web page as CSV (table_1.csv, ... in DIR; without "
                         "--out, the first table to standard output)");
  sub->add_option("url", options->url, "Address of the page")->required();
  sub->add_flag("--first-row-header", options->first_row_header,
                "Take the first row of every table as its header");
  sub->add_option("--out", options->out, "Folder to write the tables into");
  commands[sub] = [options](Terminal& terminal) {
    // A folder that cannot be written fails the command before it asks for the page.
    if (!options->out.empty()) require_writable_folder(options->out);
    // Each table is written as it is laid out, not held: a page of a few hundred kilobytes
    // may span out to tens of megabytes of CSV.
    std::size_t tables = 0;
    const int read = with_run_pages(terminal, "tables", [&] {
      const HttpResponse page = page_source().get(options->url);
      tables = write_answer_tables_csv(
          page, options->first_row_header, [&](std::size_t i, const TableCsv& table) {
            if (options->out.empty()) {
              if (i == 0) table.write([&](std::string_view text) { terminal.out << text; });
              return;
            }
            if (i == 0) std::filesystem::create_directories(options->out);
            const auto path =
                std::filesystem::path(options->out) / ("table_" + std::to_string(i + 1) + ".csv");
            AtomicFile file(path);
            table.write([&](std::string_view text) { file.write(text); });
            file.commit();
            terminal.err << path.string() << "\n";
          });
      if (tables == 0) throw FetchError(FetchError::Cause::NoTable, options->url, {});
      return static_cast<int>(kDone);
    });
    if (read != kDone || options->out.empty()) return read;
    // The folder holds one page's tables: those an earlier, longer page left are removed.
    for (const auto& entry : std::filesystem::directory_iterator(options->out)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("table_", 0) != 0 || name.size() < 11 ||
          name.compare(name.size() - 4, 4, ".csv") != 0)
        continue;
      const std::string number = name.substr(6, name.size() - 10);
      if (number.empty() || number[0] == '0' ||
          !std::all_of(number.begin(), number.end(),
                       [](unsigned char c) { return std::isdigit(c); }) ||
          number.size() > 9 || std::stoul(number) <= tables)
        continue;
      std::filesystem::remove(entry.path());
      terminal.err << "removed " << entry.path().string() << ", a table of an earlier page\n";
    }
    return static_cast<int>(kDone);
  };
}

}  // namespace metaweave::cli
