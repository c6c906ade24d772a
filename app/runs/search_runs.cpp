#include "app/runs/search_runs.h"

#include <cmath>

#include "app/runs/run_table.h"
#include "app/runs/run_thread.h"
#include "clients/All_in_DB.h"
#include "clients/HMDB.h"
#include "clients/LMDB.h"
#include "clients/T3DP.h"
#include "clients/YMDB.h"
#include "clients/core/csv.h"
#include "clients/core/error.h"

namespace metaweave {

std::string trim_field(const std::string& text) {
  const char* space = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(space);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::optional<double> read_decimal(const std::string& text) {
  const std::string t = trim_field(text);
  std::size_t i = 0, digits = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    std::size_t j = i + 1, exponent_digits = 0;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) ++j, ++exponent_digits;
    if (exponent_digits == 0) return std::nullopt;
    i = j;
  }
  if (i != t.size()) return std::nullopt;
  const double value = std::strtod(t.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

namespace {

constexpr const char* kRangeMessage =
    "start and end arguments must be integer, and also the start must be less than the end";

void stack_into(ResultTable& stacked, Generator<ResultTable> records) {
  for (auto& record : records) append_rows_into(stacked, std::move(record));
}

// The stages of a single-database query search, around the site's own search; `check` looks
// at the dialog's choices before anything is asked of the site.
RunOutcome query_run(RunHost& host, const char* name, const char* file,
                     std::vector<std::string> (*search)(const Form&, const std::string& query),
                     Generator<ResultTable> (*geninfo)(std::vector<std::string>),
                     void (*check)(TaskContext&) = nullptr) {
  return run_task(host, {name}, [=](TaskContext& task) {
    if (check) check(task);
    task.host.progress(10);
    const Form& form = task.form();
    const std::vector<std::string> found = search(form, trim_field(form.text(kQueryField)));
    task.host.progress(40);
    ResultTable records;
    stack_into(records, geninfo(found));
    task.host.progress(60);
    write_csv(records, task.output(file));
    task.host.progress(100);
    task.host.status("Done");
  });
}

std::vector<std::string> hmdb_search(const Form& form, const std::string& query) {
  return HMDB::Search(query,
                      kSearchers.at(static_cast<std::size_t>(*form.choice(kSearchKindField) - 1)));
}

// The HMDB dialog opens with no search kind chosen; a run without one writes nothing.
void require_search_kind(TaskContext& task) {
  const auto kind = task.form().choice(kSearchKindField);
  if (!kind || *kind < 1 || *kind > static_cast<int>(kSearchers.size()))
    throw InputRejected(
        "Please choose what to search for: Metabolites, Diseases, pathways, "
        "Proteins or Reactions");
}

// A molecular-weight search: the site's ChemQuery with or without the status filter.
using MassSearch = Generator<ResultTable> (*)(double, double, const std::string&,
                                              const std::vector<std::string>&);

RunOutcome mass_run(RunHost& host, const char* name, bool filters, MassSearch search) {
  return run_task(host, {name}, [=](TaskContext& task) {
    task.host.progress(10);
    const Form& form = task.form();
    const auto start = read_decimal(form.text(kStartField));
    const auto end = read_decimal(form.text(kEndField));
    if (!start || !end) throw ArgumentError(kRangeMessage);
    const std::string type = form.choice(kMassKindField) == 2 ? "monoisotopic" : "molecular";
    std::vector<std::string> status;
    if (filters) {
      const auto chosen = form.choice(kStatusField);
      status = {chosen == 2 ? "detected" : chosen == 3 ? "expected" : "quantified"};
    }
    task.host.progress(40);
    ResultTable records;
    stack_into(records, search(*start, *end, type, status));
    task.host.progress(60);
    task.host.progress(80);
    write_csv(records, task.output("ChemQuery.csv"));
    task.host.progress(100);
    task.host.status("Done");
  });
}

}  // namespace

RunOutcome SearchUsingQuery_HMDB(RunHost& host) {
  return query_run(host, "SearchUsingQuery_HMDB", "Search.csv", hmdb_search, HMDB::Geninfo,
                   require_search_kind);
}

RunOutcome SearchUsingQuery_LMDB(RunHost& host) {
  return query_run(
      host, "SearchUsingQuery_LMDB", "txtsearch.csv",
      [](const Form&, const std::string& query) { return LMDB::txtsearch(query); }, LMDB::Geninfo);
}

RunOutcome SearchUsingQuery_YMDB(RunHost& host) {
  return query_run(
      host, "SearchUsingQuery_YMDB", "txtsearch.csv",
      [](const Form&, const std::string& query) { return YMDB::txtsearch(query); }, YMDB::Geninfo);
}

RunOutcome SearchUsingQuery_T3DB(RunHost& host) {
  return query_run(
      host, "SearchUsingQuery_T3DB", "txtsearch.csv",
      [](const Form&, const std::string& query) { return T3DP::txtsearch(query); }, T3DP::Geninfo);
}

RunOutcome SearchUsingQuery_all_database(RunHost& host) {
  return run_task(host, {"SearchUsingQuery_all_database"}, [](TaskContext& task) {
    task.host.progress(10);
    const std::string query = trim_field(task.form().text(kQueryField));
    if (query.empty()) throw InputRejected("Please insert a search query");
    const std::vector<std::string> found = All_in_DB::get_id_all(query);
    task.host.progress(40);
    ResultTable records = All_in_DB::get_info_ids(found);
    task.host.progress(60);
    write_csv(records, task.output("txtsearch_Metaweave.csv"));
    task.host.progress(100);
    task.host.status("Done");
  });
}

RunOutcome ChemQuery_HMBB_run(RunHost& host) {
  return mass_run(
      host, "ChemQuery_HMBB_run", true,
      [](double a, double b, const std::string& type, const std::vector<std::string>& filters) {
        return HMDB::ChemQuery(a, b, type, filters);
      });
}

RunOutcome ChemQuery_LMBB_run(RunHost& host) {
  return mass_run(
      host, "ChemQuery_LMBB_run", true,
      [](double a, double b, const std::string& type, const std::vector<std::string>& filters) {
        return LMDB::ChemQuery(a, b, type, filters);
      });
}

RunOutcome ChemQuery_YMDB_run(RunHost& host) {
  return mass_run(host, "ChemQuery_YMDB_run", false,
                  [](double a, double b, const std::string& type, const std::vector<std::string>&) {
                    return YMDB::ChemQuery(a, b, type);
                  });
}

RunOutcome ChemQuery_T3DB_run(RunHost& host) {
  return mass_run(host, "ChemQuery_T3DB_run", false,
                  [](double a, double b, const std::string& type, const std::vector<std::string>&) {
                    return T3DP::ChemQuery(a, b, type);
                  });
}

// clang-format off
void SearchUsingQuery_HMDB_thread(std::shared_ptr<RunHost> host) { start_run_thread("SearchUsingQuery_HMDB", SearchUsingQuery_HMDB, std::move(host)); }
void SearchUsingQuery_LMDB_thread(std::shared_ptr<RunHost> host) { start_run_thread("SearchUsingQuery_LMDB", SearchUsingQuery_LMDB, std::move(host)); }
void SearchUsingQuery_YMDB_thread(std::shared_ptr<RunHost> host) { start_run_thread("SearchUsingQuery_YMDB", SearchUsingQuery_YMDB, std::move(host)); }
void SearchUsingQuery_T3DB_thread(std::shared_ptr<RunHost> host) { start_run_thread("SearchUsingQuery_T3DB", SearchUsingQuery_T3DB, std::move(host)); }
void SearchUsingQuery_all_database_thread(std::shared_ptr<RunHost> host) { start_run_thread("SearchUsingQuery_all_database", SearchUsingQuery_all_database, std::move(host)); }
void ChemQuery_HMBB_run_thread(std::shared_ptr<RunHost> host) { start_run_thread("ChemQuery_HMBB_run", ChemQuery_HMBB_run, std::move(host)); }
void ChemQuery_LMBB_run_thread(std::shared_ptr<RunHost> host) { start_run_thread("ChemQuery_LMBB_run", ChemQuery_LMBB_run, std::move(host)); }
void ChemQuery_YMDB_run_thread(std::shared_ptr<RunHost> host) { start_run_thread("ChemQuery_YMDB_run", ChemQuery_YMDB_run, std::move(host)); }
void ChemQuery_T3DB_run_thread(std::shared_ptr<RunHost> host) { start_run_thread("ChemQuery_T3DB_run", ChemQuery_T3DB_run, std::move(host)); }
// clang-format on

std::vector<RunEntry> search_run_entries() {
  const auto row = [](const char* name, RunFunction run, RunCompanion companion, const char* dialog,
                      const char* button, std::vector<std::string> command, const char* database,
                      const char* file) {
    return RunEntry{name, run, companion, dialog, button, std::move(command), database, {file}};
  };
  return {
      row("SearchUsingQuery_all_database", SearchUsingQuery_all_database,
          SearchUsingQuery_all_database_thread, "tesxt_toplevel_all", "Search", {"search", "all"},
          "all databases", "txtsearch_Metaweave.csv"),
      row("SearchUsingQuery_HMDB", SearchUsingQuery_HMDB, SearchUsingQuery_HMDB_thread,
          "search_toplevel_hmdb", "Run", {"search", "hmdb"}, "HMDB", "Search.csv"),
      row("SearchUsingQuery_LMDB", SearchUsingQuery_LMDB, SearchUsingQuery_LMDB_thread,
          "search_toplevel_lmdb", "Run", {"search", "lmdb"}, "LMDB", "txtsearch.csv"),
      row("SearchUsingQuery_YMDB", SearchUsingQuery_YMDB, SearchUsingQuery_YMDB_thread,
          "search_toplevel_ymdb", "Run", {"search", "ymdb"}, "YMDB", "txtsearch.csv"),
      row("SearchUsingQuery_T3DB", SearchUsingQuery_T3DB, SearchUsingQuery_T3DB_thread,
          "search_toplevel_t3db", "Run", {"search", "t3db"}, "T3DB", "txtsearch.csv"),
      row("ChemQuery_HMBB_run", ChemQuery_HMBB_run, ChemQuery_HMBB_run_thread,
          "ChemQuery_toplevel_hmdb", "Run", {"mass", "hmdb"}, "HMDB", "ChemQuery.csv"),
      row("ChemQuery_LMBB_run", ChemQuery_LMBB_run, ChemQuery_LMBB_run_thread,
          "ChemQuery_toplevel_lmdb", "Run", {"mass", "lmdb"}, "LMDB", "ChemQuery.csv"),
      row("ChemQuery_YMDB_run", ChemQuery_YMDB_run, ChemQuery_YMDB_run_thread,
          "ChemQuery_toplevel_ymdb", "Run", {"mass", "ymdb"}, "YMDB", "ChemQuery.csv"),
      row("ChemQuery_T3DB_run", ChemQuery_T3DB_run, ChemQuery_T3DB_run_thread,
          "ChemQuery_toplevel_t3db", "Run", {"mass", "t3db"}, "T3DB", "ChemQuery.csv"),
  };
}

}  // namespace metaweave
