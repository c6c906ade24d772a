// metaweave._metaweave: the native part of the Python module. It runs a command of the program
// in this process, asked for by value (its inputs, the accessions as a list, the settings built
// from the call's arguments and the environment as it is now), on a thread of its own, while
// the calling thread waits without the GIL: it hands the run's reports to the caller's progress
// callback, watches for Ctrl-C, and stops the run when asked. The run's tables and its outcome
// come back as values.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/cli/cli_app.h"
#include "app/cli/value_call.h"
#include "app/runs/ids_columns.h"
#include "app/runs/task_frame.h"
#include "clients/core/data_folder.h"
#include "clients/core/result_table.h"
#include "clients/core/version.h"

namespace py = pybind11;

namespace metaweave::python {
namespace {

// A table as the Python part takes it: its header and labels as the file has them, and each
// column either of numbers (every cell that is not empty reads as one; each with the text it
// was written as) or of texts, None where a cell is empty.
py::dict table_value(const ResultTable& table) {
  py::dict value;
  value["index_name"] = table.row_label_name.value_or(std::string());
  py::list columns, index;
  for (const ColumnName& name : table.columns) columns.append(column_name_text(name));
  for (const RowLabel& label : table.row_labels) index.append(row_label_text(label));
  value["columns"] = columns;
  value["index"] = index;
  py::list data;
  for (const cli::FileColumn& column : cli::file_columns(table)) {
    py::list cells(column.texts.size());
    for (std::size_t r = 0; r < column.texts.size(); ++r) {
      const std::string& text = column.texts[r];
      if (text.empty())
        cells[r] = py::none();
      else if (column.numeric)
        cells[r] = py::make_tuple(*column.numbers[r], text);
      else
        cells[r] = py::str(text);
    }
    data.append(py::make_tuple(column.numeric, cells));
  }
  value["data"] = data;
  return value;
}

// A tidy table as the Python part takes it: its name, its fields (name, type, unit,
// description) and each column's cells, None where missing.
py::dict tidy_value(const TidyTable& table) {
  static const char* const kTypes[] = {"string", "number", "integer", "boolean", "datetime"};
  py::dict value;
  value["name"] = table.name;
  value["description"] = table.description;
  py::list fields, columns;
  for (std::size_t c = 0; c < table.fields.size(); ++c) {
    const TidyField& f = table.fields[c];
    fields.append(py::make_tuple(f.name, kTypes[static_cast<int>(f.type)], f.unit, f.description));
    py::list cells(table.rows.size());
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      const TidyCell empty;
      const TidyCell& cell = c < table.rows[r].size() ? table.rows[r][c] : empty;
      cells[r] = std::visit(
          [](const auto& v) -> py::object {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>)
              return py::none();
            else
              return py::cast(v);
          },
          cell);
    }
    columns.append(cells);
  }
  value["fields"] = fields;
  value["columns"] = columns;
  return value;
}

// The files a run wrote, as paths.
py::list files_of(const RunEnd& end) {
  py::list files;
  for (const RunEnd::File& file : end.files) files.append((end.folder / file.name).string());
  return files;
}

// The outcome as the Python part takes it.
py::dict outcome_value(const cli::CallOutcome& outcome) {
  py::dict result;
  result["code"] = outcome.code;
  py::list pages;
  for (const UnreadablePage& page : outcome.unreadable) {
    py::dict item;
    item["accession"] = page.accession;
    item["url"] = page.url;
    item["reason"] = page.reason;
    item["http_status"] = page.http_status;
    item["file"] = page.file;
    item["description"] = describe(page);
    pages.append(item);
  }
  result["unreadable"] = pages;
  result["notices"] = outcome.notices;
  result["notes"] = outcome.notes;
  // What became of the list's accessions: those the site does not hold, those not read.
  py::list not_found, not_read;
  py::dict fates;
  const std::optional<RunEnd>& end = outcome.end;
  if (end && end->fates) {
    fates["read"] = end->fates->read;
    fates["not found"] = end->fates->not_found;
    fates["could not be read"] = end->fates->unreadable;
    fates["laid out otherwise"] = end->fates->layout;
    for (const AccessionFate& f : end->not_read) {
      if (f.fate == Fate::NotFound) not_found.append(f.accession);
      py::dict item;
      item["accession"] = f.accession;
      item["database"] = f.database;
      item["fate"] = fate_text(f.fate);
      item["http_status"] = f.http_status;
      item["reason"] = f.reason;
      not_read.append(item);
    }
  }
  result["not_found"] = not_found;
  result["not_read"] = not_read;
  result["fates"] = fates;
  result["unread_file"] = end ? end->unread_file : std::string();
  result["error_box"] = outcome.error_box ? py::cast(*outcome.error_box) : py::none();
  result["failure"] = outcome.failure ? py::cast(*outcome.failure) : py::none();
  result["failure_text"] = outcome.failure_text();
  result["unreachable"] = outcome.unreachable;
  result["checks"] = outcome.checks;
  py::list tables;
  for (const auto& [file, table] : outcome.tables)
    tables.append(py::make_tuple(file, table_value(table)));
  result["tables"] = tables;
  py::list tidy;
  for (const TidyTable& table : outcome.tidy) tidy.append(tidy_value(table));
  result["tidy"] = tidy;
  result["files"] = end ? files_of(*end) : py::list();
  result["err"] = outcome.err;
  return result;
}

// The calls under way in this process. As the interpreter ends it stops them and waits until
// each has ended: a thread of the interpreter (a daemon thread's call) that took the GIL once
// the interpreter is being finalized would be ended on the spot, unwinding through this module
// with the command's threads still running, and the process would end while they use what it
// frees. A calling thread that finds the interpreter ending parks instead, without the GIL, and
// the process ends around it.
class Calls {
 public:
  struct Call {
    std::shared_ptr<cli::ValueCall> running;
    bool out = false;  // the calling thread has left run(), or parked for good
  };

  // A call begins; none begins once the interpreter is ending.
  std::shared_ptr<Call> begin(std::shared_ptr<cli::ValueCall> running) {
    std::lock_guard lock(mutex_);
    if (ending_) throw std::runtime_error("the interpreter is ending: no run starts now");
    auto call = std::make_shared<Call>(Call{std::move(running)});
    calls_.push_back(call);
    return call;
  }
  bool ending() {
    std::lock_guard lock(mutex_);
    return ending_;
  }
  // The calling thread leaves run(), the GIL held: it goes back to the interpreter.
  void left(const std::shared_ptr<Call>& call) {
    std::lock_guard lock(mutex_);
    call->out = true;
    calls_.remove(call);
    changed_.notify_all();
  }
  // The calling thread, its command ended, stays here until the process ends.
  [[noreturn]] void park(const std::shared_ptr<Call>& call) {
    {
      std::lock_guard lock(mutex_);
      call->out = true;
      changed_.notify_all();
    }
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
  }
  // Stops every call under way and waits up to `most` until their calling threads are out;
  // false when one is not by then. The caller has released the GIL.
  bool end(std::chrono::milliseconds most) {
    std::unique_lock lock(mutex_);
    ending_ = true;
    for (const auto& call : calls_) call->running->stop();
    return changed_.wait_for(lock, most, [&] {
      return std::all_of(calls_.begin(), calls_.end(), [](const auto& call) { return call->out; });
    });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool ending_ = false;
  std::list<std::shared_ptr<Call>> calls_;
};

// Never destroyed: a parked thread outlives the module's static objects.
Calls& calls() {
  static Calls* const all = new Calls;
  return *all;
}

// The call as its values give it; the settings refused raise before anything starts.
cli::CommandCall call_of(const std::vector<std::string>& command, const py::list& inputs,
                         const py::object& accessions, const std::string& ids_name,
                         const py::dict& given) {
  std::vector<std::pair<std::string, cli::CommandInput>> values;
  for (const py::handle item : inputs) {
    const auto pair = item.cast<py::tuple>();
    const std::string name = pair[0].cast<std::string>();
    const py::object value = pair[1];
    if (py::isinstance<py::bool_>(value))
      values.emplace_back(name, value.cast<bool>());
    else if (py::isinstance<py::str>(value))
      values.emplace_back(name, value.cast<std::string>());
    else
      values.emplace_back(name, value.cast<std::vector<std::string>>());
  }
  const auto has = [&](const char* key) { return given.contains(key) && !given[key].is_none(); };
  const auto flag = [&](const char* key) { return has(key) && given[key].cast<bool>(); };
  cli::GivenSettings settings;
  if (has("sites")) settings.sites = given["sites"].cast<std::map<std::string, std::string>>();
  if (has("rates")) settings.rates = given["rates"].cast<std::map<std::string, double>>();
  if (has("store")) {
    if (py::isinstance<py::bool_>(given["store"]))
      settings.store = given["store"].cast<bool>();
    else
      settings.store = given["store"].cast<std::string>();
  }
  if (has("max_age")) settings.max_age = given["max_age"].cast<std::string>();
  settings.offline = flag("offline");
  settings.strict = flag("strict");
  settings.tidy = flag("tidy");
  settings.demo = flag("demo");
  if (has("record")) settings.record = given["record"].cast<std::string>();
  if (has("invocation")) settings.invocation = given["invocation"].cast<std::string>();
  std::optional<std::vector<std::string>> listed;
  if (!accessions.is_none()) listed = accessions.cast<std::vector<std::string>>();
  return cli::command_call(command, std::move(values), std::move(listed), ids_name, settings);
}

// Runs the call; the caller holds the GIL.
py::dict run(const std::vector<std::string>& command, const py::list& inputs,
             const py::object& accessions, const std::string& ids_name, const py::dict& settings,
             const py::object& progress) {
  // Read while the GIL is held; the settings refused raise before anything starts.
  const cli::CommandCall asked = call_of(command, inputs, accessions, ids_name, settings);
  auto running = std::make_shared<cli::ValueCall>(asked);
  const std::shared_ptr<Calls::Call> call = calls().begin(running);
  // Before each time this thread takes the GIL back: once the interpreter is ending, it waits
  // for the command (stopped by then) and parks.
  const auto park_when_ending = [&] {
    if (!calls().ending()) return;
    running->join();
    calls().park(call);
  };

  // A Python error (Ctrl-C, or one raised by the callback) stops the run; it is raised once the
  // run has ended, so that nothing is left running or half written.
  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
  {
    py::gil_scoped_release released;
    for (bool ended = false; !ended;) {
      std::deque<cli::CallProgress> reports = running->wait(std::chrono::milliseconds(100), ended);
      park_when_ending();
      py::gil_scoped_acquire held;
      if (!type && !progress.is_none()) {
        // The module's own display takes the bar as the window shows it; a caller's callback
        // the reports as they come.
        const bool shown = py::hasattr(progress, "show_percent");
        for (const cli::CallProgress& p : reports) {
          try {
            if (shown)
              progress.attr("show_percent")(p.percent, p.message);
            else
              progress(p.stage, p.done, p.total, p.message);
          } catch (py::error_already_set& e) {
            e.restore();
            PyErr_Fetch(&type, &value, &traceback);
            running->stop();
            break;
          }
        }
      }
      if (!type && PyErr_CheckSignals() != 0) {
        PyErr_Fetch(&type, &value, &traceback);
        running->stop();
      }
    }
    running->join();
    park_when_ending();
  }
  calls().left(call);
  cli::CallOutcome outcome = running->take_outcome();
  if (type) {
    // Ctrl-C says how far the run came and how to go on.
    const std::optional<std::string>& stopped = outcome.stopped;
    if (stopped && PyErr_GivenExceptionMatches(type, PyExc_KeyboardInterrupt)) {
      Py_XDECREF(type);
      Py_XDECREF(value);
      Py_XDECREF(traceback);
      PyErr_SetString(PyExc_KeyboardInterrupt, ("stopped: " + *stopped).c_str());
      throw py::error_already_set();
    }
    PyErr_Restore(type, value, traceback);
    throw py::error_already_set();
  }
  return outcome_value(outcome);
}

// As the interpreter ends: stops the calls under way and waits for them.
bool end_calls(double seconds) {
  py::gil_scoped_release released;
  return calls().end(std::chrono::milliseconds(static_cast<long long>(seconds * 1000)));
}

}  // namespace
}  // namespace metaweave::python

PYBIND11_MODULE(_metaweave, module) {
  using namespace metaweave;
  module.doc() = "The native part of metaweave: runs a command of the program in this process.";
  module.attr("version") = kVersion;
  module.def("run", &python::run, py::arg("command"), py::arg("inputs"), py::arg("accessions"),
             py::arg("ids_name"), py::arg("settings"), py::arg("progress") = py::none(),
             "Runs the command `command` with its `inputs` (name, value) and `settings`, the "
             "accessions (a list, or None) in place of an IDs file; gives its exit code, its "
             "tables and its reports.");
  module.def("site_keys", [] {
    std::vector<std::string> keys;
    for (const SiteRow& row : site_table()) keys.push_back(row.key);
    return keys;
  });
  py::register_exception<InputRejected>(module, "InputRejectedError", PyExc_ValueError);
  module.def("end_calls", &python::end_calls, py::arg("seconds"),
             "Stops the runs under way, refuses new ones, and waits up to `seconds` until each "
             "has ended; False when one has not. For the interpreter's end.");
  module.def(
      "parse_number",
      [](const std::string& text) -> py::object {
        if (auto value = parse_number(text)) return py::float_(*value);
        return py::none();
      },
      py::arg("text"), "The text as a number, as the tables read it; None when it is none.");
  module.def(
      "data_path", [](const std::string& relative) { return data_path(relative).string(); },
      py::arg("relative"), "Where a file of the program's data is.");
  module.def(
      "ids_column",
      [](const std::string& database) -> py::object {
        if (const char* column = ids_column_of(database)) return py::str(column);
        return py::none();
      },
      py::arg("database"),
      "The IDs file's column of a database by its command name; None for any other name.");
  // Charts need Qt's application object, made on the main thread: the module is imported there.
  module.def("prepare_charts", [] { cli::prepare_charts(); });
}
