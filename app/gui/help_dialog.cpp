#include "app/gui/help_dialog.h"

#include <QDialog>
#include <QTextBrowser>

#include "app/gui/text_box.h"
#include "app/runs/run_table.h"

namespace metaweave::gui {

namespace {

const char* kBefore = R"(
<h2>Metaweave</h2>
<p>Metaweave reads the public pages of HMDB, LMDB, YMDB and T3DB and writes what they hold as CSV
files into the output folder.</p>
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
<p>Buttons shown greyed out belong to searches that this version does not offer yet.</p>
<h3>Demo mode</h3>
<p>Started with <tt>--demo</tt>, Metaweave serves sample pages of the four metabolome sites
itself, so every run works without a network; <tt>demo/ids.csv</tt> lists their accessions.</p>
)";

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
    for (const std::string& word : run.command) command += " " + escaped(word);
    html +=
        QString("<li><b>%1</b>, <i>%2</i> (<tt>metaweave-cli%3</tt>): <tt>%4</tt></li>")
            .arg(escaped(run.database), escaped(run.button), command, files.join("</tt>, <tt>"));
  }
  html += "</ul>";
  html += kAfter;
  return html;
}

void show_help(QWidget* parent) {
  QDialog* box = show_text_box(parent, "Documentation", "Metaweave documentation",
                               [](QWidget* window) -> QWidget* {
                                 auto* text = new QTextBrowser(window);
                                 text->setHtml(help_text());
                                 return text;
                               });
  box->resize(620, 560);
}

}  // namespace metaweave::gui
