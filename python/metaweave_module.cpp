// metaweave._metaweave: the native part of the Python module. It runs a metaweave-cli command
// in this process, on a thread of its own, while the calling thread waits without the GIL: it
// hands the run's reports to the caller's progress callback, watches for Ctrl-C, and stops the
// run when asked. The Python part (metaweave/__init__.py) turns the files the command wrote
// into tables.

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
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/cli/cli_app.h"
#include "app/cli/run_observer.h"
#include "app/runs/ids_columns.h"
#include "charts/figure/fonts.h"
#include "clients/core/data_folder.h"
#include "clients/core/result_table.h"
#include "clients/core/version.h"

namespace py = pybind11;

namespace metaweave::python {
namespace {

// One report for the progress callback: (stage, done, total, message).
struct Progress {
  std::string stage;
  long done = 0;
  long total = 0;
  std::string message;
  int percent = 0;  // the bar, as the window shows it
};

// What the run tells, kept for the calling thread, which takes it under the same lock.
class Observer : public cli::RunObserver {
 public:
  void status(const std::string& text) override {
    std::lock_guard lock(mutex_);
    stage_ = text;
    push({stage_, percent_, 100, text, static_cast<int>(percent_)});
  }
  void progress(int value) override {
    std::lock_guard lock(mutex_);
    percent_ = std::max(percent_, static_cast<long>(value));
    push({stage_, value, 100, stage_, static_cast<int>(percent_)});
  }
  void reading(const PagesProgress& pages) override {
    std::lock_guard lock(mutex_);
    percent_ = std::max(percent_, static_cast<long>(pages.bar));
    push({stage_, static_cast<long>(pages.done), static_cast<long>(pages.of), describe(pages),
          static_cast<int>(percent_)});
  }
  void gaps(const std::vector<UnreadablePage>& pages) override {
    std::lock_guard lock(mutex_);
    unreadable_ = pages;
  }
  void notices(const std::vector<std::string>& lines) override {
    std::lock_guard lock(mutex_);
    notices_.insert(notices_.end(), lines.begin(), lines.end());
  }
  void note(const std::string& text) override {
    std::lock_guard lock(mutex_);
    notes_.push_back(text);
  }
  void message(Box kind, const std::string& title, const std::string& text) override {
    std::lock_guard lock(mutex_);
    if (kind == Box::Error) error_box_ = text;
    (void)title;
  }
  void failed(const std::string& description) override {
    std::lock_guard lock(mutex_);
    failure_ = description;
  }
  void ended(const RunEnd& end) override {
    std::lock_guard lock(mutex_);
    end_ = end;
  }
  void stopped(const std::string& progress) override {
    std::lock_guard lock(mutex_);
    stopped_ = progress;
  }
  std::optional<std::string> stop_text() {
    std::lock_guard lock(mutex_);
    return stopped_;
  }

  void finish(int code) {
    std::lock_guard lock(mutex_);
    code_ = code;
    changed_.notify_all();
  }
  // Waits up to `most` for a report or the end; gives the reports since the last call.
  std::deque<Progress> wait(std::chrono::milliseconds most, bool& ended) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, most, [&] { return code_.has_value() || !reports_.empty(); });
    ended = code_.has_value();
    return std::exchange(reports_, {});
  }

  py::dict outcome() {
    std::lock_guard lock(mutex_);
    py::dict result;
    result["code"] = code_.value_or(1);
    py::list pages;
    for (const UnreadablePage& page : unreadable_) {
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
    result["notices"] = notices_;
    result["notes"] = notes_;
    // What became of the list's accessions: those the site does not hold, those not read.
    py::list not_found, not_read;
    py::dict fates;
    if (end_ && end_->fates) {
      fates["read"] = end_->fates->read;
      fates["not found"] = end_->fates->not_found;
      fates["could not be read"] = end_->fates->unreadable;
      fates["laid out otherwise"] = end_->fates->layout;
      for (const AccessionFate& f : end_->not_read) {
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
    result["unread_file"] = end_ ? end_->unread_file : std::string();
    result["error_box"] = error_box_ ? py::cast(*error_box_) : py::none();
    result["failure"] = failure_ ? py::cast(*failure_) : py::none();
    return result;
  }

 private:
  void push(Progress report) {
    reports_.push_back(std::move(report));
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Progress> reports_;
  std::string stage_;
  long percent_ = 0;
  std::vector<UnreadablePage> unreadable_;
  std::vector<std::string> notices_, notes_;
  std::optional<std::string> error_box_, failure_, stopped_;
  std::optional<RunEnd> end_;
  std::optional<int> code_;
};

// The calls under way in this process. As the interpreter ends it stops them and waits until
// each has ended: a thread of the interpreter (a daemon thread's call) that took the GIL once
// the interpreter is being finalized would be ended on the spot, unwinding through this module
// with the command's threads still running, and the process would end while they use what it
// frees. A calling thread that finds the interpreter ending parks instead, without the GIL, and
// the process ends around it.
class Calls {
 public:
  struct Call {
    std::shared_ptr<Observer> observer;
    bool out = false;  // the calling thread has left run(), or parked for good
  };

  // A call begins; none begins once the interpreter is ending.
  std::shared_ptr<Call> begin(std::shared_ptr<Observer> observer) {
    std::lock_guard lock(mutex_);
    if (ending_) throw std::runtime_error("the interpreter is ending: no run starts now");
    auto call = std::make_shared<Call>(Call{std::move(observer)});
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
    for (const auto& call : calls_) call->observer->stop = true;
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

// Runs the command; the caller holds the GIL.
py::dict run(const std::vector<std::string>& args, const py::object& progress) {
  auto observer = std::make_shared<Observer>();
  auto out = std::make_shared<std::ostringstream>();
  auto err = std::make_shared<std::ostringstream>();
  const std::shared_ptr<Calls::Call> call = calls().begin(observer);
  std::thread worker([=] {
    int code = cli::kFailed;
    try {
      code = cli::run_cli(args, *out, *err, observer.get());
    } catch (const std::exception& e) {
      *err << "metaweave-cli: " << e.what() << "\n";
    }
    observer->finish(code);
  });
  // Before each time this thread takes the GIL back: once the interpreter is ending, it waits
  // for the command (stopped by then) and parks.
  const auto park_when_ending = [&] {
    if (!calls().ending()) return;
    if (worker.joinable()) worker.join();
    calls().park(call);
  };

  // A Python error (Ctrl-C, or one raised by the callback) stops the run; it is raised once the
  // run has ended, so that nothing is left running or half written.
  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
  {
    py::gil_scoped_release released;
    for (bool ended = false; !ended;) {
      std::deque<Progress> reports = observer->wait(std::chrono::milliseconds(100), ended);
      park_when_ending();
      py::gil_scoped_acquire held;
      if (!type && !progress.is_none()) {
        // The module's own display takes the bar as the window shows it; a caller's callback
        // the reports as they come.
        const bool shown = py::hasattr(progress, "show_percent");
        for (const Progress& p : reports) {
          try {
            if (shown)
              progress.attr("show_percent")(p.percent, p.message);
            else
              progress(p.stage, p.done, p.total, p.message);
          } catch (py::error_already_set& e) {
            e.restore();
            PyErr_Fetch(&type, &value, &traceback);
            observer->stop = true;
            break;
          }
        }
      }
      if (!type && PyErr_CheckSignals() != 0) {
        PyErr_Fetch(&type, &value, &traceback);
        observer->stop = true;
      }
    }
    worker.join();
    park_when_ending();
  }
  calls().left(call);
  if (type) {
    // Ctrl-C says how far the run came and how to go on.
    const std::optional<std::string> stopped = observer->stop_text();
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
  py::dict result = observer->outcome();
  result["out"] = py::bytes(out->str());
  result["err"] = err->str();
  return result;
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
  module.doc() = "The native part of metaweave: runs a metaweave-cli command in this process.";
  module.attr("version") = kVersion;
  module.def("run", &python::run, py::arg("args"), py::arg("progress") = py::none(),
             "Runs metaweave-cli with `args`; gives its exit code, output and reports.");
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
  module.def("prepare_charts", [] { charts::prepare_chart_facility(); });
}
