#include "app/gui/help_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/gui/run_window.h"

namespace metaweave::gui {

namespace {
const char* kHelp = R"(
<h2>Metaweave</h2>
<p>Metaweave reads the public pages of HMDB, LMDB, YMDB and T3DB (and, in later versions,
SMPDB, KEGG and ReSpect) and writes what they hold as CSV files into the output folder.</p>
<h3>Before a run</h3>
<p>Choose the output folder with <b>File &gt; Save Result In...</b>. Every file of a run is
written there; a file of the same name from an earlier run is replaced once the new one is
complete.</p>
<h3>The IDs file</h3>
<p>A CSV file with a header row. Each window reads one column: <b>IDs</b> (all databases),
<b>IDs_HMDB</b>, <b>IDs_LMDB</b>, <b>IDs_YMDB</b> or <b>IDs_T3DB</b>. One file may hold the
columns of several databases; empty cells are skipped.</p>
<h3>The windows</h3>
<p><b>Metaweave logo</b> (all databases): <i>Search using IDs</i> writes
<tt>Meta_weave_</tt><i>name</i> with the general information of every accession, HMDB first,
then LMDB, YMDB and T3DB.</p>
<p><b>HMDB</b>: <i>Search using IDs</i> writes <tt>Geninfo_</tt>, <tt>SynonymsData_</tt>,
<tt>ExpProp_</tt>, <tt>PredProp_</tt>, <tt>AConcsData_</tt>, <tt>NConcsData_</tt> and
<tt>Pathways_</tt> followed by the IDs file's name.</p>
<p><b>LMDB</b>: <tt>Geninfo_</tt>, <tt>SynonymsData_</tt>, <tt>ExpProp_</tt>,
<tt>PredProp_</tt> and <tt>ConcsData_</tt>.</p>
<p><b>YMDB</b> and <b>T3DB</b>: <tt>Geninfo_</tt>, <tt>ExpProp_</tt> and <tt>PredProp_</tt>.</p>
<p>An accession whose page cannot be read gets a row of <tt>NaN</tt> (general information) or
<tt>NA</tt> (sections) and the run goes on. A run that cannot go on says why in an
<i>Error</i> box; the files it wrote before stay.</p>
<p>Buttons shown greyed out belong to searches that this version does not offer yet.</p>
<h3>Demo mode</h3>
<p>Started with <tt>--demo</tt>, Metaweave serves sample pages of the four metabolome sites
itself, so every run works without a network; <tt>demo/ids.csv</tt> lists their accessions.</p>
)";
}  // namespace

void show_help(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  dialog->setObjectName("Documentation");
  dialog->setWindowTitle("Metaweave documentation");
  dialog->setWindowIcon(window_icon());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(dialog);
  auto* text = new QTextBrowser(dialog);
  text->setHtml(kHelp);
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
  layout->addWidget(buttons);
  dialog->resize(620, 560);
  dialog->show();
}

}  // namespace metaweave::gui
