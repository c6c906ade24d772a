// metaweave-cli browse OPERATION [--FILTER VALUE ...] --out DIR: the browse catalogues of the
// HMDB, LMDB, YMDB and T3DB clients, and the structure images, which no window offers. Each
// table an operation returns is written as CSV into DIR; the texts that stand for an empty
// result go to standard output.

#include <filesystem>
#include <ostream>
#include <variant>

#include "app/cli/cli_app.h"
#include "app/cli/run_command.h"
#include "app/cli/run_observer.h"
#include "app/cli/utility_pages.h"
#include "app/runs/run_settings.h"
#include "app/runs/task_frame.h"
#include "app/runs/tidy_records.h"
#include "app/runs/tidy_table.h"
#include "clients/HMDB.h"
#include "clients/LMDB.h"
#include "clients/T3DP.h"
#include "clients/YMDB.h"
#include "clients/core/csv.h"
#include "clients/core/error.h"

namespace metaweave::cli {

namespace {

using List = std::vector<std::string>;

// Every flag of every operation; each operation reads its own.
struct BrowseOptions {
  // One BrowseOptions is shared by every operation's subcommand. Because browse requires exactly
  // one subcommand, only the fields bound by the chosen operation's flags are ever filled; the
  // rest stay empty.
  List status, biospecimen, biofluid, species, strain, category;
  List metabolite, disease, compound, protein, pathway, reaction;
  // Only BroDis binds this flag, and it stays false unless --inborn-errors is given.
  bool inborn_errors = false;
  // accession is read only by structures. out is bound by the --out of every subcommand, so it
  // always holds the folder of the one that ran.
  std::string accession, out;
};

// What an operation returned, ready to be written.
struct Answer {
  // table_file numbers these from 1 in vector order, so the first table becomes OPERATION_1.csv.
  std::vector<ResultTable> tables;  // written OPERATION.csv, or OPERATION_1.csv, … when numbered
  // An answer can hold both a text and tables, when a generator yields both. write_answer writes
  // the tables and then prints the text.
  std::optional<std::string> text;  // a fixed text instead of tables
};

Answer answer_of(ResultTable table) {
  Answer answer;
  answer.tables.push_back(std::move(table));
  return answer;
}

// A text item gives an answer with no tables, only that text. Any other item is taken as its
// ResultTable.
Answer answer_of(BrowseItem item) {
  if (auto* text = std::get_if<std::string>(&item)) return {{}, std::move(*text)};
  Answer answer;
  answer.tables.push_back(std::move(std::get<ResultTable>(item)));
  return answer;
}

// Drains the generator in order. For BrowseItem, texts and tables may be mixed, and a later text
// replaces an earlier one. For any other item type, every item is a table.
template <typename Item>
Answer answer_of(Generator<Item> items) {
  Answer answer;
  for (auto& item : items) {
    if constexpr (std::is_same_v<Item, BrowseItem>) {
      if (auto* text = std::get_if<std::string>(&item)) {
        answer.text = std::move(*text);
        continue;
      }
      answer.tables.push_back(std::move(std::get<ResultTable>(item)));
    } else {
      answer.tables.push_back(std::move(item));
    }
  }
  return answer;
}

struct Operation {
  const char* name;
  const char* description;
  // When false, table_file ignores the number, so the file is always OPERATION.csv.
  bool numbered;  // several tables: OPERATION_1.csv, OPERATION_2.csv, …
  // The flags the operation takes; each adds itself to `sub`.
  void (*add_flags)(CLI::App* sub, BrowseOptions& o);
  // Reads only the options; the caller writes the Answer it returns.
  Answer (*call)(const BrowseOptions& o);
};

// Flags whose values come from a vocabulary take a comma list as well as repeats; the free
// lists (names may hold commas) take repeats only.
void vocabulary_flag(CLI::App* sub, const char* flag, List& values, const Vocabulary& vocabulary) {
  // The help lists every vocabulary value. For example, two values a and b give "One or more of: a
  // b (repeat the flag, or give a comma list)".
  std::string help = "One or more of:";
  for (const std::string& value : vocabulary.values) help += " " + value;
  help += " (repeat the flag, or give a comma list)";
  // take_all keeps the values of every repeat, and the delimiter splits each one on commas. So
  // "--status a,b --status c" yields {a, b, c}. CLI11 does not check the values against the
  // vocabulary here.
  sub->add_option(flag, values, help)->expected(1)->take_all()->delimiter(',');
}

// There is no delimiter, so a name holding a comma reaches the client whole.
void list_flag(CLI::App* sub, const char* flag, List& items, const char* what) {
  sub->add_option(flag, items, std::string(what) + " (repeat the flag for each)")
      ->expected(1)
      ->take_all();
}

// clang-format off
const Operation kOperations[] = {
    {"BroDis", "HMDB disease browser: one table per disease, its rows labelled with the disease",
     true,
     [](CLI::App* s, BrowseOptions& o) {
       vocabulary_flag(s, "--status", o.status, kHmdbStatus);
       vocabulary_flag(s, "--biospecimen", o.biospecimen, kHmdbBiospecimen);
       list_flag(s, "--metabolite", o.metabolite, "A metabolite (accession or name)");
       list_flag(s, "--disease", o.disease, "A disease name");
       s->add_flag("--inborn-errors", o.inborn_errors, "Inborn errors of metabolism only");
     },
     [](const BrowseOptions& o) {
       // The lists are passed as given; empty lists mean the flag was not used.
       return answer_of(HMDB::BroDis(o.status, o.biospecimen, o.metabolite, o.disease,
                                     o.inborn_errors));
     }},
    {"Biospecimen", "HMDB biofluid browser: one table per biofluid, its rows labelled with it",
     true,
     [](CLI::App* s, BrowseOptions& o) {
       vocabulary_flag(s, "--status", o.status, kHmdbStatus);
       vocabulary_flag(s, "--biospecimen", o.biospecimen, kHmdbBiospecimen);
       list_flag(s, "--metabolite", o.metabolite, "A metabolite (accession or name)");
       list_flag(s, "--disease", o.disease, "A disease name");
     },
     [](const BrowseOptions& o) {
       return answer_of(HMDB::Biospecimen(o.status, o.biospecimen, o.metabolite, o.disease));
     }},
    {"Bioclass", "HMDB classification browser, every page: one table", false,
     [](CLI::App* s, BrowseOptions& o) {
       vocabulary_flag(s, "--status", o.status, kHmdbStatus);
       vocabulary_flag(s, "--biospecimen", o.biospecimen, kHmdbBiospecimen);
     },
     [](const BrowseOptions& o) { return answer_of(HMDB::Bioclass(o.status, o.biospecimen)); }},
    {"BioBro", "LMDB biofluid browser: every table of the page", true,
     [](CLI::App* s, BrowseOptions& o) {
       vocabulary_flag(s, "--status", o.status, kLmdbStatus);
       vocabulary_flag(s, "--biofluid", o.biofluid, kLmdbBiofluid);
       list_flag(s, "--metabolite", o.metabolite, "A metabolite (accession or name)");
       list_flag(s, "--disease", o.disease, "A disease name");
     },
     [](const BrowseOptions& o) {
       return answer_of(LMDB::BioBro(o.status, o.biofluid, o.metabolite, o.disease));
     }},
    {"MetaboBro", "LMDB metabolite browser, every page: one table", false,
     [](CLI::App* s, BrowseOptions& o) {
       // MetaboBro fills the same biofluid field as BioBro and ClassBro, but offers a vocabulary
       // of its own in the help.
       vocabulary_flag(s, "--biofluid", o.biofluid, kLmdbMetaboliteBiofluid);
       vocabulary_flag(s, "--species", o.species, kLmdbSpecies);
     },
     [](const BrowseOptions& o) { return answer_of(LMDB::MetaboBro(o.biofluid, o.species)); }},
    {"ClassBro", "LMDB classification browser: one table", false,
     [](CLI::App* s, BrowseOptions& o) {
       vocabulary_flag(s, "--status", o.status, kLmdbStatus);
       vocabulary_flag(s, "--biofluid", o.biofluid, kLmdbBiofluid);
     },
     [](const BrowseOptions& o) { return answer_of(LMDB::ClassBro(o.status, o.biofluid)); }},
    {"BroComp", "YMDB compound browser: one table, formula and weight split", false,
     [](CLI::App* s, BrowseOptions& o) {
       vocabulary_flag(s, "--strain", o.strain, kYmdbStrain);
       vocabulary_flag(s, "--status", o.status, kYmdbStatus);
       list_flag(s, "--compound", o.compound, "A compound (accession or name)");
       list_flag(s, "--protein", o.protein, "A protein");
       list_flag(s, "--pathway", o.pathway, "A pathway");
       list_flag(s, "--reaction", o.reaction, "A reaction");
     },
     [](const BrowseOptions& o) {
       // YMDB::BroComp takes strain before status, the reverse of the flags' HMDB and LMDB order.
       return answer_of(YMDB::BroComp(o.strain, o.status, o.compound, o.protein, o.pathway,
                                      o.reaction));
     }},
    {"BroCat", "T3DB category browser, every page: one table", false,
     [](CLI::App* s, BrowseOptions& o) {
       // T3DB's catalogue takes a single filter, its category list.
       vocabulary_flag(s, "--category", o.category, kT3dbCategory);
     },
     [](const BrowseOptions& o) { return answer_of(T3DP::BroCat(o.category)); }},
};
// clang-format on

std::filesystem::path table_file(const std::string& folder, const Operation& op,
                                 std::size_t number) {
  // For example, BroDis with number 2 gives "BroDis_2.csv", while Bioclass gives "Bioclass.csv"
  // whatever the number.
  const std::string name =
      op.numbered ? std::string(op.name) + "_" + std::to_string(number) : std::string(op.name);
  return std::filesystem::path(folder) / (name + ".csv");
}

// The folder holds one answer of each operation: the files of an earlier, longer answer (or of
// one with tables where this one has a text) are removed.
void remove_earlier_files(const std::string& folder, const Operation& op, std::size_t written,
                          std::ostream& err) {
  // An unnumbered operation that wrote a table has just overwritten its one file, so there is
  // nothing to remove. With a text answer (written 0), its OPERATION.csv is removed.
  if (!op.numbered && written > 0) return;
  // Numbered files are removed one by one from written+1 until the first missing one. For example,
  // an earlier answer of 5 tables and a new one of 3 removes _4 and _5 and stops at _6.
  for (std::size_t number = written + 1;; ++number) {
    const std::filesystem::path file = table_file(folder, op, number);
    if (!std::filesystem::exists(file)) break;
    std::filesystem::remove(file);
    err << "removed " << file.string() << ", a table of an earlier answer\n";
    // For an unnumbered operation, every number maps to the same path, so the loop must stop after
    // one removal.
    if (!op.numbered) break;
  }
}

// Writes in a fixed order: the CSV files, then the text on out, then the removal of older files
// (once the count is known), then the tidy tables. It returns kDone in every case that does not
// throw.
int write_answer(Terminal& terminal, const Operation& op, const Answer& answer,
                 const std::string& folder) {
  std::size_t written = 0;
  for (const ResultTable& table : answer.tables) {
    const std::filesystem::path file = table_file(folder, op, ++written);
    write_csv(table, file);
    // The observer gets only the file name, not the folder.
    if (terminal.observer && terminal.observer->wants_tables())
      terminal.observer->table(file.filename().string(), table);
    // Paths go to err, which keeps out for the answer's text.
    terminal.err << file.string() << "\n";
  }
  if (answer.text) terminal.out << *answer.text << "\n";
  remove_earlier_files(folder, op, written, terminal.err);
  // The catalogues' tidy tables: each column typed as the runs' records are.
  if (settings_in_scope().tidy && !answer.tables.empty()) {
    // Tidy tables are made only when the run's settings ask for them and there are tables, so a
    // text-only answer writes none. Each is named after the operation, with _1, _2 … when
    // numbered, and its row labels become a string field named "row".
    std::vector<TidyTable> tidy;
    for (std::size_t i = 0; i < answer.tables.size(); ++i)
      tidy.push_back(tidy_records(
          tidy_field_name(op.name) + (op.numbered ? "_" + std::to_string(i + 1) : ""),
          std::string("The ") + op.name + " catalogue as the site lists it", answer.tables[i],
          TidyField{"row", TidyType::String, "the row's label as the site gives it"}));
    // All of the operation's tidy tables go under the prefix "browse_" plus the operation's name.
    write_tidy_tables(folder, std::string("browse_") + op.name, tidy);
    if (terminal.observer && terminal.observer->wants_tables())
      for (const TidyTable& table : tidy) terminal.observer->tidy_table(table);
  }
  return kDone;
}

// Joins the names in kOperations order, giving "BroDis, Biospecimen, …, BroCat" for the browse
// help.
std::string operation_names() {
  std::string names;
  for (const Operation& op : kOperations)
    names += (names.empty() ? "" : ", ") + std::string(op.name);
  return names;
}

// An operation's line in `browse --help`: what it reads, and the files it writes.
std::string described_with_files(const Operation& op) {
  // For example, BroDis gives its description followed by "(BroDis_1.csv, BroDis_2.csv, …)", and
  // Bioclass gives "(Bioclass.csv)".
  return op.description + std::string(" (") + op.name +
         (op.numbered ? "_1.csv, " + std::string(op.name) + "_2.csv, …)" : ".csv)");
}

}  // namespace

void add_browse_command(CLI::App& app, Commands& commands) {
  // Held by shared_ptr because CLI11 writes into it during the parse, and every action lambda
  // reads it after this function has returned.
  auto options = std::make_shared<BrowseOptions>();
  CLI::App* browse = app.add_subcommand(
      "browse",
      "Read a browse catalogue of HMDB, LMDB, YMDB or T3DB and write its tables as CSV into "
      "--out DIR; an empty result prints its text (\"No diseases found\", \"No Data available "
      "for this query\") instead. `metaweave-cli browse --help` lists the operations (" +
          operation_names() + ", structures) and the files they write");
  // Exactly one operation must be named after browse.
  browse->require_subcommand(1);
  // Keyed by subcommand pointer so the browse action can find the chosen one; the map is moved
  // into that action at the end.
  std::map<const CLI::App*, std::function<int(Terminal&)>> actions;

  for (const Operation& op : kOperations) {
    CLI::App* sub = browse->add_subcommand(op.name, described_with_files(op));
    op.add_flags(sub, *options);
    add_out_option(sub, options->out);
    // Capturing op by reference is sound because it refers into the static kOperations array.
    actions[sub] = [options, &op](Terminal& terminal) {
      // The folder is made or checked before any page is read.
      const MadeFolder made = require_writable_folder(options->out);
      try {
        return with_run_pages(terminal, op.name, [&] {
          const Answer answer = op.call(*options);
          return write_answer(terminal, op, answer, options->out);
        });
      } catch (const ArgumentError&) {
        // Only an ArgumentError undoes the folder. Other exceptions leave it in place and
        // propagate.
        made.take_back();  // refused: nothing left behind
        throw;
      }
    };
  }

  CLI::App* structures = browse->add_subcommand(
      "structures",
      "Download the structure image of one LMDB or YMDB accession into --out (ACCESSION.png)");
  structures
      ->add_option("--accession", options->accession,
                   "One LMDB or YMDB accession: LMDB or YMDB and 5 digits")
      ->required();
  add_out_option(structures, options->out);
  actions[structures] = [options](Terminal& terminal) {
    const std::string& accession = options->accession;
    // rfind at position 0 is a prefix test: "YMDB…" goes to YMDB and "LMDB…" to LMDB. Only the
    // prefix is checked here, and anything else is refused before the folder is touched.
    const bool ymdb = accession.rfind("YMDB", 0) == 0;
    if (!ymdb && accession.rfind("LMDB", 0) != 0) {
      throw InputRejected("structures takes one LMDB or YMDB accession, not \"" + accession + "\"");
    }
    // The MadeFolder is discarded, so unlike the operations nothing is taken back on a failure.
    require_writable_folder(options->out);
    return with_run_pages(terminal, "structures", [&] {
      const std::filesystem::path file = ymdb ? YMDB::structures(accession, options->out)
                                              : LMDB::structures(accession, options->out);
      terminal.err << file.string() << "\n";
      return static_cast<int>(kDone);
    });
  };

  // Dispatches to the action of the operation that the parse chose.
  commands[browse] = [browse, actions = std::move(actions)](Terminal& terminal) {
    const auto chosen = browse->get_subcommands();
    // Returns kUsage when no operation was chosen or its action is unknown.
    if (chosen.empty() || !actions.count(chosen.front())) return static_cast<int>(kUsage);
    try {
      // An ArgumentError becomes InputRejected. run_action catches that, reports it on err and to
      // the observer, and returns kUsage (exit code 2).
      return actions.at(chosen.front())(terminal);
    } catch (const ArgumentError& e) {
      // A filter value outside its vocabulary, an accession of another form: bad input.
      throw InputRejected(e.what());
    }
  };
}

}  // namespace metaweave::cli
