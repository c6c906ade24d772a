"""The Python module against the sample sites (demo=True): its tables are the files that
metaweave-cli writes for the same input, its failures are exceptions of one hierarchy, its
unreadable pages are listed, Ctrl-C stops a paced run, and runs from two threads at once
give what each gives alone."""

import os
import signal
import subprocess
import sys
import threading
from pathlib import Path

import pytest

import metaweave

CLI = os.environ["METAWEAVE_CLI"]
SAMPLE_SITES = os.environ["METAWEAVE_SAMPLE_SITES"]

IDS = {
    "IDs": ["HMDB0000122", "LMDB00001", "YMDB00001", "T3D0001"],
    "IDs_HMDB": ["HMDB0000122", "HMDB0000064"],
    "IDs_LMDB": ["LMDB00001", "LMDB00005"],
    "IDs_YMDB": ["YMDB00001"],
    "IDs_T3DB": ["T3D0001", "T3D0002"],
    "IDs_respectDB": ["PM013507", "PS058407"],
}
PEAKS = ["--peaks=41.5 0.2", "--parent-mass=146", "--parent-tolerance=0.1", "--parent-unit=Da",
         "--mode=positive", "--cid=low", "--mz-tolerance=1", "--mz-unit=Da"]


def cli_files(tmp_path: Path, args: list, column: str = "") -> dict:
    """The CSV files that metaweave-cli writes for `args` on the sample sites: name -> bytes."""
    out = tmp_path / "cli"
    if column:
        ids = tmp_path / "ids.csv"
        ids.write_text("\n".join([column] + IDS[column]) + "\n")
        args = args + ["--ids", str(ids)]
    done = subprocess.run([CLI, "--demo"] + args + ["--out", str(out)], capture_output=True)
    assert done.returncode == 0, done.stderr.decode()
    return {p.name: p.read_bytes() for p in out.glob("*.csv")}


# Each run: what the module is called with, the same run's command, and its IDs column.
RUNS = [
    ("lookup hmdb", lambda: metaweave.lookup("hmdb", IDS["IDs_HMDB"], demo=True, frames=False, tables="files"),
     ["lookup", "hmdb"], "IDs_HMDB"),
    ("lookup all", lambda: metaweave.lookup("all", IDS["IDs"], demo=True, frames=False, tables="files"),
     ["lookup", "all"], "IDs"),
    ("search lmdb", lambda: metaweave.search("lmdb", "glucose", demo=True, frames=False, tables="files"),
     ["search", "lmdb", "--query", "glucose"], ""),
    ("mass hmdb", lambda: metaweave.mass("hmdb", 50, 200, demo=True, frames=False, tables="files"),
     ["mass", "hmdb", "--from", "50", "--to", "200"], ""),
    ("ms hmdb", lambda: metaweave.ms("hmdb", [181.0707], ["M+H"], "positive", 0.05, "Da",
                                     demo=True, frames=False, tables="files"),
     ["ms", "hmdb", "--masses=181.0707", "--adducts=M+H", "--mode=positive", "--tolerance=0.05",
      "--unit=Da"], ""),
    ("msms hmdb", lambda: metaweave.msms("hmdb", [(41.5, 0.2)], 146, 0.1, "Da", "positive", "low",
                                         1, "Da", demo=True, frames=False, tables="files"),
     ["msms", "hmdb"] + PEAKS, ""),
    ("smpdb", lambda: metaweave.smpdb(IDS["IDs_HMDB"], members=True, demo=True, frames=False, tables="files"),
     ["smpdb", "--members"], "IDs_HMDB"),
    ("kegg lmdb", lambda: metaweave.kegg("lmdb", IDS["IDs_LMDB"], demo=True, frames=False, tables="files"),
     ["kegg", "lmdb"], "IDs_LMDB"),
    ("respect records", lambda: metaweave.respect_records(IDS["IDs_respectDB"], demo=True,
                                                          frames=False, tables="files"),
     ["respect", "records"], "IDs_respectDB"),
    ("respect keyword", lambda: metaweave.respect_keyword(name="naringenin", demo=True,
                                                          frames=False, tables="files"),
     ["respect", "keyword", "--name", "naringenin"], ""),
    ("browse BroComp", lambda: metaweave.browse("BroComp", demo=True, frames=False, tables="files"),
     ["browse", "BroComp"], ""),
    ("browse BroDis", lambda: metaweave.browse("BroDis", demo=True, frames=False, tables="files"),
     ["browse", "BroDis"], ""),
]


@pytest.mark.parametrize("name,call,args,column", RUNS, ids=[r[0] for r in RUNS])
def test_every_runs_tables_are_the_files_the_cli_writes(tmp_path, name, call, args, column):
    expected = cli_files(tmp_path, args, column)
    result = call()
    assert expected, name
    assert sorted(result) == sorted(expected)
    for file_name, table in result.items():
        table.to_csv(tmp_path / file_name)
        assert (tmp_path / file_name).read_bytes() == expected[file_name], file_name
    assert result.unreadable == []


def test_tables_hold_numbers_text_and_missing_cells_and_pandas_frames_the_same():
    tables = metaweave.lookup("hmdb", ["HMDB0000122"], demo=True, frames=False, tables="files")
    frames = metaweave.lookup("hmdb", ["HMDB0000122"], demo=True, frames=True, tables="files")
    table, frame = tables["Geninfo_ids.csv"], frames["Geninfo_ids.csv"]
    assert table.index == ["HMDB0000122"]
    row = dict(zip(table.columns, table.rows[0]))
    assert row["Common Name"] == "D-Glucose"
    assert isinstance(row["Version"], float) and row["Version"].text == "5.0"
    assert list(frame.columns) == table.columns
    assert frame.loc["HMDB0000122", "Common Name"] == "D-Glucose"
    assert frame["Version"].dtype == "float64"
    for c, value in enumerate(table.rows[0]):
        cell = frame.iloc[0, c]
        if value is None:
            assert cell is None or cell != cell  # None, or NaN in a column of numbers
        else:
            assert cell == value


def test_charts_are_written_into_the_folder_and_listed(tmp_path):
    result = metaweave.visualize("hmdb", ["HMDB0000122", "HMDB0000064"], tmp_path / "charts",
                                 predicted=True, dpi=20, demo=True)
    names = sorted(Path(p).name for p in result.files)
    assert names == ["Predicted_Propertie(Water_Solubility1).png", "pKa.png",
                     "pKa_StrongestAcidic.png", "pKa_StrongestBasic.png"]
    assert sorted(p.name for p in (tmp_path / "charts").iterdir()) == names
    assert all(Path(p).read_bytes()[:4] == b"\x89PNG" for p in result.files)


# Each is refused before any request: the record of the run (when one is written) lists none.
REFUSED = [
    ("mass out of order", lambda o: metaweave.mass("hmdb", 190, 170, **o),
     "the start must be less than the end"),
    ("mass not a number", lambda o: metaweave.mass("hmdb", "abc", 2, **o),
     'Start from is not a number: "abc"'),
    ("ms tolerance", lambda o: metaweave.ms("hmdb", [181.07], ["M+H"], "positive", "x", "Da", **o),
     "Tolerance"),
    ("msms unit", lambda o: metaweave.msms("hmdb", [(41.5, 0.2)], 146, 0.1, "Da", "positive",
                                           "low", 1, "parsec", **o), "mz-unit"),
    ("unknown database", lambda o: metaweave.lookup("pubchem", ["x"], **o), "database"),
    ("IDs file without its column", lambda o: metaweave.lookup("hmdb", Path(o.pop("other")), **o),
     "IDs_HMDB"),
]


@pytest.mark.parametrize("name,call,words", REFUSED, ids=[r[0] for r in REFUSED])
def test_bad_input_raises_input_rejected_before_any_request(tmp_path, name, call, words):
    other = tmp_path / "other.csv"
    other.write_text("Accession\nHMDB0000122\n")
    # No demo: a request would go to the public sites, which cannot be reached from here.
    options = {"cache": False, "other": str(other)} if "column" in name else {"cache": False}
    with pytest.raises(metaweave.InputRejected) as refused:
        call(options)
    assert words in str(refused.value)
    assert isinstance(refused.value, metaweave.Error)


def run_child(code: str, env: dict) -> subprocess.CompletedProcess:
    # Site addresses are read once in a process: a run against other sites runs in its own.
    return subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                          env={**os.environ, **env}, timeout=120)


@pytest.fixture
def failing_sites():
    """The sample sites on their own, answering HMDB0000064's page with 503."""
    server = subprocess.Popen([SAMPLE_SITES, "--fail", "/hmdb/metabolites/HMDB0000064=503"],
                              stdout=subprocess.PIPE, text=True)
    lines = [server.stdout.readline().strip() for _ in range(8)]
    env = dict(line.split("=", 1) for line in lines[1:])
    yield env
    server.send_signal(signal.SIGTERM)
    server.wait(timeout=10)


def test_a_page_that_cannot_be_read_is_listed_not_raised(failing_sites):
    done = run_child(
        "import metaweave\n"
        "r = metaweave.lookup('hmdb', ['HMDB0000122', 'HMDB0000064'], cache=False, frames=False, tables='files',"
        " rate={'hmdb': 0})\n"
        "print([(p.accession, p.http_status) for p in r.unreadable])\n"
        "print(r['Geninfo_ids.csv'].index)\n", failing_sites)
    assert done.returncode == 0, done.stderr
    unreadable, index = done.stdout.splitlines()
    assert unreadable == "[('HMDB0000064', 503)]"
    assert "HMDB0000122" in index


def test_a_site_that_cannot_be_reached_raises_site_unreachable():
    done = run_child(
        "import metaweave\n"
        "try:\n"
        "    metaweave.lookup('hmdb', ['HMDB0000122'], cache=False, rate={'hmdb': 0})\n"
        "except metaweave.SiteUnreachable as e:\n"
        "    print('unreachable:', e)\n",
        {"METAWEAVE_HMDB_SITE": "http://127.0.0.1:9"})
    assert done.returncode == 0, done.stderr
    assert done.stdout.startswith("unreachable: ") and "could not be reached" in done.stdout


def test_ctrl_c_stops_a_paced_run_and_writes_nothing(tmp_path):
    # Forty pages at two a second would take twenty seconds; Ctrl-C comes after the first few.
    ids = [f"HMDB{n:07d}" for n in range(1, 41)]
    reports = []

    def progress(stage, done, total, message):
        reports.append((stage, done, total))
        if total == 40 and done >= 2 and not interrupted.is_set():
            interrupted.set()
            os.kill(os.getpid(), signal.SIGINT)

    interrupted = threading.Event()
    with pytest.raises(KeyboardInterrupt):
        metaweave.visualize("hmdb", ids, tmp_path / "charts", disposition=True, dpi=20,
                            demo=True, rate={"hmdb": 2}, progress=progress)
    assert interrupted.is_set()
    pages_read = max(done for stage, done, total in reports if total == 40)
    assert pages_read < 40
    assert list((tmp_path / "charts").iterdir()) == []


def test_progress_reports_stages_and_pages():
    reports = []
    metaweave.lookup("hmdb", IDS["IDs_HMDB"], demo=True,
                     progress=lambda *report: reports.append(report))
    stages = [stage for stage, done, total, message in reports]
    assert "Loading" in stages
    assert reports[-1][1:3] == (100, 100)
    assert any(total == 2 and done == 2 for stage, done, total, message in reports)


def test_two_runs_from_two_threads_at_once_give_what_each_gives_alone(tmp_path):
    def hmdb():
        return metaweave.lookup("hmdb", IDS["IDs_HMDB"], demo=True, frames=False, tables="files")

    def lmdb():
        return metaweave.kegg("lmdb", IDS["IDs_LMDB"], demo=True, frames=False, tables="files")

    def csv(result):
        texts = {}
        for name, table in result.items():
            table.to_csv(tmp_path / name)
            texts[name] = (tmp_path / name).read_bytes()
        return texts

    alone = [csv(hmdb()), csv(lmdb())]
    together = [None, None]
    threads = [threading.Thread(target=lambda i=i, f=f: together.__setitem__(i, csv(f())))
               for i, f in enumerate([hmdb, lmdb])]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert together == alone


def test_other_threads_go_on_while_a_run_waits_for_its_pages():
    # A dozen pages at four a second: with the GIL held for the run, this thread would not
    # take a single turn until it ended.
    ids = [f"HMDB{n:07d}" for n in range(1, 13)]
    run = threading.Thread(target=lambda: metaweave.lookup("hmdb", ids, demo=True,
                                                           rate={"hmdb": 4}, frames=False, tables="files"))
    turns = 0
    run.start()
    while run.is_alive():
        turns += 1
        run.join(0.01)
    assert turns > 10


def test_help_shows_the_docstrings():
    assert "IDs file" in metaweave.lookup.__doc__
    assert "KeyboardInterrupt" in metaweave.__doc__
