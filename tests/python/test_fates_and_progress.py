"""What a run of a list tells in Python: the accessions the site does not hold and those not
read, counted; progress shown without a callback (a tqdm bar, or a line on stderr without
tqdm), none with progress=False; and a Ctrl-C that says how far the run came."""

import os
import signal
import subprocess
import sys
import threading

import pytest

import metaweave


def test_the_fates_of_a_lists_accessions_are_told():
    result = metaweave.lookup("hmdb", ["HMDB0000122", "HMDB9999999", "HMDB0000122"], demo=True,
                              frames=False, tables="files", progress=False)
    assert result.not_found == ["HMDB9999999"]
    assert [(item["accession"], item["fate"], item["database"]) for item in result.not_read] == \
        [("HMDB9999999", "not found", "HMDB")]
    assert result.fates == {"read": 1, "not found": 1, "could not be read": 0,
                            "laid out otherwise": 0}
    # A run of no list has no fates.
    assert metaweave.search("lmdb", "glucose", demo=True, frames=False, tables="files", progress=False).fates == {}


def run_child(code, *, hide_tqdm):
    prelude = "import sys\nsys.modules['tqdm'] = None\n" if hide_tqdm else ""
    return subprocess.run([sys.executable, "-c", prelude + code], capture_output=True, text=True,
                          timeout=120, env=os.environ)


LOOKUP = "import metaweave\nmetaweave.lookup('hmdb', ['HMDB0000122', 'HMDB0000064'], demo=True{})\n"


@pytest.mark.parametrize("hide_tqdm,shown", [(False, "100%|"), (True, "metaweave: 100%")],
                         ids=["tqdm", "no tqdm"])
def test_progress_is_shown_without_a_callback(hide_tqdm, shown):
    done = run_child(LOOKUP.format(""), hide_tqdm=hide_tqdm)
    assert done.returncode == 0, done.stderr
    assert shown in done.stderr, done.stderr
    assert "Done" in done.stderr


def test_progress_false_shows_nothing_and_a_wrong_kind_is_refused():
    done = run_child(LOOKUP.format(", progress=False"), hide_tqdm=False)
    assert done.returncode == 0, done.stderr
    assert done.stderr == ""
    with pytest.raises(TypeError, match="progress= takes"):
        metaweave.lookup("hmdb", ["HMDB0000122"], demo=True, progress="yes")


def test_ctrl_c_says_how_far_the_run_came():
    ids = [f"HMDB{n:07d}" for n in range(1, 41)]
    interrupted = threading.Event()

    def progress(stage, done, total, message):
        if total == 40 and done >= 2 and not interrupted.is_set():
            interrupted.set()
            os.kill(os.getpid(), signal.SIGINT)

    with pytest.raises(KeyboardInterrupt, match=r"^stopped: \d+ of 40 pages read"):
        metaweave.lookup("hmdb", ids, demo=True, rate={"hmdb": 2}, progress=progress)


def test_the_result_shows_what_it_holds_and_what_befell_the_list():
    result = metaweave.lookup("hmdb", ["HMDB0000122", "HMDB9999999"], demo=True, frames=False, tables="files",
                              progress=False)
    shown = result._repr_html_()
    assert "<td>Geninfo_ids.csv</td><td>2</td>" in shown
    assert "2 accessions: 1 read, 1 not found" in shown
    assert "not found: HMDB9999999" in shown
    assert repr(result).startswith("<metaweave.Result: Geninfo_ids.csv (2 rows), ")


def test_a_chart_runs_result_shows_its_charts_under_the_cell(tmp_path):
    result = metaweave.visualize("lmdb", ["LMDB00001"], tmp_path / "charts", dpi=20, demo=True,
                                 progress=False)
    shown = result._repr_html_()
    assert "<img src='data:image/png;base64," in shown
    assert "<figcaption>BioTissloc.png</figcaption>" in shown
