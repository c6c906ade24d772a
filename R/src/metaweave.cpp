// The native part of the R package: runs a command of the program in R's process, asked for by
// value (its inputs, the accessions as a character vector, the settings from the call's
// arguments over the environment as it is now), on a thread of its own, while R's thread waits:
// it hands the run's reports to the progress function, watches for an interrupt (Ctrl-C, Esc),
// and stops the run when asked. The run's tables and its outcome come back as R values. No R
// object is touched off R's thread.

#include <R_ext/Rdynload.h>
#include <Rcpp.h>

#include <chrono>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/cli/value_call.h"
#include "app/runs/ids_columns.h"
#include "app/runs/task_frame.h"
#include "clients/core/data_folder.h"
#include "clients/core/result_table.h"
#include "clients/core/sites.h"
#include "clients/core/version.h"

using namespace Rcpp;

namespace {

using metaweave::TidyCell;

// Text as R holds it, marked as UTF-8, which every text of the program is, whatever R's locale.
SEXP text(const std::string& value) {
  return Rf_mkCharCE(value.c_str(), CE_UTF8);
}
String text_value(const std::string& value) {
  return String(value, CE_UTF8);
}
CharacterVector texts(const std::vector<std::string>& values) {
  CharacterVector column(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) column[i] = text(values[i]);
  return column;
}

using metaweave::TidyTable;
using metaweave::TidyType;

// A column of a data frame, one R vector per field, NA where a cell is missing.
template <typename Vector, typename Take>
Vector column_of(const TidyTable& table, std::size_t c, Take take) {
  Vector column(table.rows.size());
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const TidyCell empty;
    const TidyCell& cell = c < table.rows[r].size() ? table.rows[r][c] : empty;
    column[r] = take(cell);
  }
  return column;
}

// "2005-11-16T15:48:42Z" as seconds since 1970 in UTC; NA where it does not read.
double utc_seconds(const std::string& text) {
  int y, mo, d, h, mi, s;
  char end = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &end) != 7 ||
      end != 'Z')
    return NA_REAL;
  // Days from the civil date (proleptic Gregorian), as the calendar algorithms count them.
  y -= mo <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153L * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long days = era * 146097 + doe - 719468;
  return static_cast<double>(days) * 86400 + h * 3600 + mi * 60 + s;
}

// Gives R's data frame attributes to a list of equal columns.
List as_data_frame(List columns, CharacterVector names, std::size_t rows) {
  columns.attr("names") = names;
  columns.attr("class") = "data.frame";
  columns.attr("row.names") = IntegerVector::create(NA_INTEGER, -static_cast<int>(rows));
  return columns;
}

// A tidy table as a data frame, typed: character, numeric, integer (numeric where a value is
// beyond R's integers), logical, POSIXct in UTC; its fields' types, units and descriptions in
// its "fields" attribute.
List tidy_frame(const TidyTable& table) {
  static const char* const kTypes[] = {"string", "number", "integer", "boolean", "datetime"};
  const std::size_t width = table.fields.size();
  List columns(width);
  CharacterVector names(width), types(width), units(width), descriptions(width);
  for (std::size_t c = 0; c < width; ++c) {
    const metaweave::TidyField& field = table.fields[c];
    names[c] = text(field.name);
    types[c] = kTypes[static_cast<int>(field.type)];
    units[c] = text(field.unit);
    descriptions[c] = text(field.description);
    switch (field.type) {
      case TidyType::Number:
        columns[c] = column_of<NumericVector>(table, c, [](const TidyCell& cell) {
          if (const double* v = std::get_if<double>(&cell)) return *v;
          if (const long long* v = std::get_if<long long>(&cell)) return static_cast<double>(*v);
          return NA_REAL;
        });
        break;
      case TidyType::Integer: {
        bool fits = true;
        for (const auto& row : table.rows)
          if (c < row.size())
            if (const long long* v = std::get_if<long long>(&row[c]))
              fits = fits && *v > std::numeric_limits<int>::min() &&
                     *v <= std::numeric_limits<int>::max();
        if (fits)
          columns[c] = column_of<IntegerVector>(table, c, [](const TidyCell& cell) {
            if (const long long* v = std::get_if<long long>(&cell)) return static_cast<int>(*v);
            return NA_INTEGER;
          });
        else
          columns[c] = column_of<NumericVector>(table, c, [](const TidyCell& cell) {
            if (const long long* v = std::get_if<long long>(&cell)) return static_cast<double>(*v);
            return NA_REAL;
          });
        break;
      }
      case TidyType::Boolean:
        columns[c] = column_of<LogicalVector>(table, c, [](const TidyCell& cell) {
          if (const bool* v = std::get_if<bool>(&cell)) return static_cast<int>(*v);
          return NA_LOGICAL;
        });
        break;
      case TidyType::Datetime: {
        NumericVector moments = column_of<NumericVector>(table, c, [](const TidyCell& cell) {
          if (const std::string* v = std::get_if<std::string>(&cell)) return utc_seconds(*v);
          return NA_REAL;
        });
        moments.attr("class") = CharacterVector::create("POSIXct", "POSIXt");
        moments.attr("tzone") = "UTC";
        columns[c] = moments;
        break;
      }
      case TidyType::String:
        columns[c] = column_of<CharacterVector>(table, c, [](const TidyCell& cell) -> SEXP {
          if (const std::string* v = std::get_if<std::string>(&cell)) return text(*v);
          return NA_STRING;
        });
        break;
    }
  }
  List frame = as_data_frame(columns, names, table.rows.size());
  List fields =
      as_data_frame(List::create(names, types, units, descriptions),
                    CharacterVector::create("name", "type", "unit", "description"), width);
  frame.attr("fields") = fields;
  frame.attr("description") = text_value(table.description);
  return frame;
}

// A table of the run's files as a data frame: its row labels first (the file's first column,
// named as the file names it, "row_label" where its header leaves it unnamed, as the files'
// do), then each column of numbers (every cell
// that is not empty reads as one) or of texts, NA where a cell is empty.
List files_frame(const metaweave::ResultTable& table) {
  const std::size_t width = table.columns.size(), rows = table.rows.size();
  List columns(width + 1);
  CharacterVector names(width + 1);
  const std::string label_name = table.row_label_name.value_or(std::string());
  names[0] = text(label_name.empty() ? "row_label" : label_name);
  CharacterVector labels(rows);
  for (std::size_t r = 0; r < rows; ++r)
    labels[r] = text(metaweave::row_label_text(table.row_labels[r]));
  columns[0] = labels;
  const std::vector<metaweave::cli::FileColumn> cells_of = metaweave::cli::file_columns(table);
  for (std::size_t c = 0; c < width; ++c) {
    names[c + 1] = text(metaweave::column_name_text(table.columns[c]));
    const metaweave::cli::FileColumn& column = cells_of[c];
    if (column.numeric) {
      NumericVector numbers(rows);
      for (std::size_t r = 0; r < rows; ++r) numbers[r] = column.numbers[r].value_or(NA_REAL);
      columns[c + 1] = numbers;
      continue;
    }
    CharacterVector cells(rows);
    for (std::size_t r = 0; r < rows; ++r)
      cells[r] = column.texts[r].empty() ? NA_STRING : text(column.texts[r]);
    columns[c + 1] = cells;
  }
  return as_data_frame(columns, names, rows);
}

List frames_of(const std::vector<std::pair<std::string, List>>& named) {
  List frames(named.size());
  CharacterVector names(named.size());
  for (std::size_t i = 0; i < named.size(); ++i) {
    names[i] = text(named[i].first);
    frames[i] = named[i].second;
  }
  frames.attr("names") = names;
  return frames;
}

// The outcome as the R part takes it.
List outcome_value(const metaweave::cli::CallOutcome& outcome, bool interrupted) {
  using namespace metaweave;
  const std::size_t pages = outcome.unreadable.size();
  CharacterVector accession(pages), url(pages), reason(pages), file(pages), description(pages);
  IntegerVector status(pages);
  for (std::size_t i = 0; i < pages; ++i) {
    const UnreadablePage& page = outcome.unreadable[i];
    accession[i] = text(page.accession);
    url[i] = text(page.url);
    reason[i] = text(page.reason);
    status[i] = static_cast<int>(page.http_status);
    file[i] = text(page.file);
    description[i] = text(describe(page));
  }
  List unreadable = as_data_frame(
      List::create(accession, url, reason, status, file, description),
      CharacterVector::create("accession", "url", "reason", "http_status", "file", "description"),
      pages);

  const std::optional<RunEnd>& end = outcome.end;
  const std::size_t lacking = end ? end->not_read.size() : 0;
  CharacterVector who(lacking), database(lacking), fate(lacking), why(lacking);
  IntegerVector fate_status(lacking);
  for (std::size_t i = 0; i < lacking; ++i) {
    const AccessionFate& f = end->not_read[i];
    who[i] = text(f.accession);
    database[i] = text(f.database);
    fate[i] = fate_text(f.fate);
    fate_status[i] = static_cast<int>(f.http_status);
    why[i] = text(f.reason);
  }
  List not_read = as_data_frame(
      List::create(who, database, fate, fate_status, why),
      CharacterVector::create("accession", "database", "fate", "http_status", "reason"), lacking);
  IntegerVector counts;
  if (end && end->fates) {
    counts = IntegerVector::create(
        static_cast<int>(end->fates->read), static_cast<int>(end->fates->not_found),
        static_cast<int>(end->fates->unreadable), static_cast<int>(end->fates->layout));
    counts.attr("names") =
        CharacterVector::create("read", "not found", "could not be read", "laid out otherwise");
  }

  std::vector<std::pair<std::string, List>> tidy, tables;
  for (const TidyTable& table : outcome.tidy) tidy.emplace_back(table.name, tidy_frame(table));
  for (const auto& [name, table] : outcome.tables) tables.emplace_back(name, files_frame(table));
  std::vector<std::string> files, probes, verdicts;
  if (end)
    for (const RunEnd::File& written : end->files)
      files.push_back((end->folder / written.name).string());
  for (const auto& [probe, verdict] : outcome.checks) {
    probes.push_back(probe);
    verdicts.push_back(verdict);
  }
  List checks = as_data_frame(List::create(texts(probes), texts(verdicts)),
                              CharacterVector::create("probe", "verdict"), probes.size());

  List value;
  value["code"] = outcome.code;
  value["failure"] = text_value(outcome.failure_text());
  value["unreachable"] = outcome.unreachable;
  value["interrupted"] = interrupted;
  value["stopped"] = text_value(outcome.stopped.value_or(std::string()));
  value["unreadable"] = unreadable;
  value["not_read"] = not_read;
  value["fates"] = counts;
  value["notices"] = texts(outcome.notices);
  value["notes"] = texts(outcome.notes);
  value["tidy"] = frames_of(tidy);
  value["tables"] = frames_of(tables);
  value["files"] = texts(files);
  value["checks"] = checks;
  value["err"] = text_value(outcome.err);
  return value;
}

// The option values by name: a text (a character vector of one), a flag (a logical of one),
// or the texts of an option given several times (a list of a character vector).
std::vector<std::pair<std::string, metaweave::cli::CommandInput>> inputs_of(List inputs) {
  std::vector<std::pair<std::string, metaweave::cli::CommandInput>> values;
  if (inputs.size() == 0) return values;
  const CharacterVector names = inputs.names();
  for (R_xlen_t i = 0; i < inputs.size(); ++i) {
    const std::string name = as<std::string>(names[i]);
    SEXP value = inputs[i];
    if (TYPEOF(value) == LGLSXP)
      values.emplace_back(name, as<bool>(value));
    else if (TYPEOF(value) == VECSXP)
      values.emplace_back(name, as<std::vector<std::string>>(VECTOR_ELT(value, 0)));
    else
      values.emplace_back(name, as<std::string>(value));
  }
  return values;
}

template <typename T>
std::map<std::string, T> named_values(SEXP given) {
  std::map<std::string, T> values;
  if (Rf_isNull(given)) return values;
  const CharacterVector names = Rf_getAttrib(given, R_NamesSymbol);
  const std::vector<T> items = as<std::vector<T>>(given);
  for (std::size_t i = 0; i < items.size(); ++i) values[as<std::string>(names[i])] = items[i];
  return values;
}

metaweave::cli::GivenSettings settings_of(List given) {
  metaweave::cli::GivenSettings settings;
  const auto has = [&](const char* key) {
    return given.containsElementNamed(key) && !Rf_isNull(given[key]);
  };
  const auto flag = [&](const char* key) { return has(key) && as<bool>(given[key]); };
  if (has("sites")) settings.sites = named_values<std::string>(given["sites"]);
  if (has("rates")) settings.rates = named_values<double>(given["rates"]);
  if (has("store")) {
    SEXP store = given["store"];
    if (TYPEOF(store) == LGLSXP)
      settings.store = as<bool>(store);
    else
      settings.store = as<std::string>(store);
  }
  if (has("max_age")) settings.max_age = as<std::string>(given["max_age"]);
  settings.offline = flag("offline");
  settings.strict = flag("strict");
  settings.tidy = flag("tidy");
  settings.demo = flag("demo");
  if (has("record")) settings.record = as<std::string>(given["record"]);
  if (has("invocation")) settings.invocation = as<std::string>(given["invocation"]);
  return settings;
}

void check_interrupt(void*) {
  R_CheckUserInterrupt();
}

// Whether the user asked R to stop (Ctrl-C, Esc): the interrupt is taken here, where no R
// error can jump over this thread's objects.
bool interrupted() {
  return R_ToplevelExec(check_interrupt, nullptr) == FALSE;
}

}  // namespace

// Runs the command; the progress function, when given, is called on R's thread as
// progress(stage, done, total, message, percent). An input refused before anything starts
// comes back as code 2, as the command's own refusals do.
extern "C" SEXP metaweave_run(SEXP command, SEXP inputs, SEXP accessions, SEXP ids_name,
                              SEXP settings, SEXP progress) {
  BEGIN_RCPP
  using namespace metaweave;
  std::optional<cli::CommandCall> asked;
  try {
    std::optional<std::vector<std::string>> listed;
    if (!Rf_isNull(accessions)) listed = as<std::vector<std::string>>(accessions);
    asked = cli::command_call(as<std::vector<std::string>>(command), inputs_of(inputs),
                              std::move(listed), as<std::string>(ids_name), settings_of(settings));
  } catch (const InputRejected& refused) {
    cli::CallOutcome outcome;
    outcome.code = cli::kUsage;
    outcome.failure = refused.what();
    return outcome_value(outcome, false);
  }
  // Stopped and waited for by its destructor, whatever leaves this function: an R error of
  // the progress function unwinds through here as a C++ exception first.
  auto running = std::make_unique<cli::ValueCall>(std::move(*asked));
  const bool shows = !Rf_isNull(progress);
  std::optional<Function> shown;
  if (shows) shown.emplace(progress);
  bool stopped = false;
  for (bool ended = false; !ended;) {
    const auto reports = running->wait(std::chrono::milliseconds(100), ended);
    if (shows && !stopped)
      for (const cli::CallProgress& p : reports)
        (*shown)(text_value(p.stage), static_cast<double>(p.done), static_cast<double>(p.total),
                 text_value(p.message), p.percent);
    if (!stopped && interrupted()) {
      stopped = true;
      running->stop();
    }
  }
  running->join();
  return outcome_value(running->take_outcome(), stopped);
  END_RCPP
}

extern "C" SEXP metaweave_site_keys() {
  BEGIN_RCPP
  std::vector<std::string> keys;
  for (const metaweave::SiteRow& row : metaweave::site_table()) keys.push_back(row.key);
  return texts(keys);
  END_RCPP
}

extern "C" SEXP metaweave_version() {
  BEGIN_RCPP
  return wrap(std::string(metaweave::kVersion));
  END_RCPP
}

extern "C" SEXP metaweave_data_path(SEXP relative) {
  BEGIN_RCPP
  return wrap(text_value(metaweave::data_path(as<std::string>(relative)).string()));
  END_RCPP
}

extern "C" SEXP metaweave_ids_column(SEXP database) {
  BEGIN_RCPP
  if (const char* column = metaweave::ids_column_of(as<std::string>(database)))
    return wrap(std::string(column));
  return R_NilValue;
  END_RCPP
}

// Charts need Qt's application object, made on the process's main thread: R's.
extern "C" SEXP metaweave_prepare_charts() {
  BEGIN_RCPP
  metaweave::cli::prepare_charts();
  return R_NilValue;
  END_RCPP
}

extern "C" void R_init_metaweave(DllInfo* info) {
  static const R_CallMethodDef calls[] = {
      {"metaweave_run", reinterpret_cast<DL_FUNC>(&metaweave_run), 6},
      {"metaweave_site_keys", reinterpret_cast<DL_FUNC>(&metaweave_site_keys), 0},
      {"metaweave_version", reinterpret_cast<DL_FUNC>(&metaweave_version), 0},
      {"metaweave_data_path", reinterpret_cast<DL_FUNC>(&metaweave_data_path), 1},
      {"metaweave_ids_column", reinterpret_cast<DL_FUNC>(&metaweave_ids_column), 1},
      {"metaweave_prepare_charts", reinterpret_cast<DL_FUNC>(&metaweave_prepare_charts), 0},
      {nullptr, nullptr, 0}};
  R_registerRoutines(info, nullptr, calls, nullptr, nullptr);
  R_useDynamicSymbols(info, FALSE);
  R_forceSymbols(info, TRUE);
}
