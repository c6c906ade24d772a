// metaweave-cli tables URL [--first-row-header] [--out DIR]: every table of a page as CSV.

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "app/cli/cli_app.h"
#include "app/cli/utility_pages.h"
#include "clients/core/csv.h"
#include "clients/core/html_tables.h"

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
    std::vector<ResultTable> tables;
    const int read = with_run_pages(terminal, "tables", [&] {
      tables = read_page_tables(options->url, options->first_row_header);
      return static_cast<int>(kDone);
    });
    if (read != kDone) return read;
    if (options->out.empty()) {
      terminal.out << csv_text(tables.front());
      return static_cast<int>(kDone);
    }
    std::filesystem::create_directories(options->out);
    for (std::size_t i = 0; i < tables.size(); ++i) {
      auto path = std::filesystem::path(options->out) / ("table_" + std::to_string(i + 1) + ".csv");
      write_csv(tables[i], path);
      terminal.err << path.string() << "\n";
    }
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
          number.size() > 9 || std::stoul(number) <= tables.size())
        continue;
      std::filesystem::remove(entry.path());
      terminal.err << "removed " << entry.path().string() << ", a table of an earlier page\n";
    }
    return static_cast<int>(kDone);
  };
}

}  // namespace metaweave::cli
