/*
 * Builds the Documentation page as HTML: a fixed introduction, then one list item per run-table
 * entry naming its database, button, command line and files, then a fixed closing part, and last a
 * paragraph pointing to the user guide where one is found. show_help puts that page in a text
 * browser inside a text box.
 */
#include "app/gui/help_dialog.h"

#include <QDialog>
#include <QTextBrowser>

#include <filesystem>

#include "app/gui/text_box.h"
#include "app/runs/run_table.h"
#include "clients/core/data_folder.h"

namespace metaweave::gui {

namespace {

const char* kBefore = R"(
<h2>Metaweave</h2>
<p>Metaweave reads the public pages of HMDB, LMDB, YMDB, T3DB, SMPDB, the KEGG REST service and
ReSpect and writes what they hold as CSV tables and PNG or SVG charts into the output folder.</p>
<h3>Before a run</h3>
<p>Choose the output folder with <b>File &gt; Save Result In...</b>. Every file of a run is
written there; a file of the same name from an earlier run is replaced once the new one is
complete.</p>
<h3>The IDs file</h3>
<p>A CSV file with a header row. Each window reads one column: <b>IDs</b> (all databases),
<b>IDs_HMDB</b>, <b>IDs_LMDB</b>, <b>IDs_YMDB</b> or <b>IDs_T3DB</b>. One file may hold the
columns of several databases; empty cells are skipped.</p>
<h3>Files written</h3>
)";

const char* kAfter = R"(
<p><i>name</i> is the IDs file's name. An accession whose page cannot be read gets a row of
<tt>NaN</tt> (general information) or <tt>NA</tt> (sections) and the run goes on; the error
output names it. A run that cannot go on says why in an <i>Error</i> box; the files it wrote
before stay.</p>
<h3>Demo mode</h3>
<p>Started with <tt>--demo</tt>, Metaweave serves sample pages of the four metabolome sites
itself, so every run works without a network; <tt>demo/ids.csv</tt> lists their accessions.</p>
)";

// The user guide sits beside the data folder, in the documentation folder of the same prefix
// (PREFIX/share/doc/metaweave), installed or built.
QString guide_paragraph() {
  // The path is looked up relative to the data folder. When no guide is found, the paragraph
  // points to the sources instead of giving a path.
  const auto guide = find_data("../doc/metaweave/guide.md");
  if (!guide)
    return "<p>The user guide, <tt>docs/guide.md</tt> of the sources, says more: how to use the "
           "command line program, the exit codes, where pages are kept and how to clear them.</p>";
  // The found path is normalised, which folds away the "../", and then escaped before it goes into
  // the HTML.
  return "<h3>User guide</h3><p>More in the user guide, <tt>" +
         QString::fromStdString(guide->lexically_normal().string()).toHtmlEscaped() +
         "</tt>: what the demo's sample pages answer, the command line program, the exit codes, "
         "where pages are kept and how to clear them.</p>";
}

// Every text from the run table passes through here, so characters such as < or & show as written
// instead of being read as markup.
QString escaped(const std::string& text) {
  return QString::fromStdString(text).toHtmlEscaped();
}

}  // namespace

QString help_text() {
  QString html = kBefore;
  html += "<ul>";
  for (const RunEntry& run : run_table()) {
    QStringList files;
    for (const std::string& file : run.files)
      files << escaped(file_written(file, "\x01")).replace("\x01", "<i>name</i>");
    QString command;
    // Each word gets a leading space, so the words directly follow metaweave-cli. For example,
    // words {"a", "b"} give " a b".
    for (const std::string& word : run.command) command += " " + escaped(word);
    html +=
        QString("<li><b>%1</b>, <i>%2</i> (<tt>metaweave-cli%3</tt>): <tt>%4</tt></li>")
            .arg(escaped(run.database), escaped(run.button), command, files.join("</tt>, <tt>"));
  }
  html += "</ul>";
  html += kAfter;
  html += guide_paragraph();
  return html;
}

void show_help(QWidget* parent) {
  QDialog* box = show_text_box(parent, "Documentation", "Metaweave documentation",
                               [](QWidget* window) -> QWidget* {
                                 auto* text = new QTextBrowser(window);
                                 text->setHtml(help_text());
                                 return text;
                               });
  // The size is set after show_text_box returns.
  box->resize(620, 560);
}

}  // namespace metaweave::gui
