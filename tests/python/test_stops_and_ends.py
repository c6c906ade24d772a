"""Stops and ends of the module's runs when other threads have runs under way: Ctrl-C stops
a run at once, whatever another thread's run holds (its host's turn, its settings); a program
that ends while a daemon thread's run goes ends cleanly and leaves no scratch folder; and a run
with the default store keeps its pages there, not in the store of another run under way.

Each case runs in a process of its own (a child), against the sample sites of the test, which
log each request as it comes in: the child waits until a request of its first run has reached
them, so that the run is known to hold what it holds."""

import os
import signal
import subprocess
import sys
from pathlib import Path

import pytest

SAMPLE_SITES = os.environ["METAWEAVE_SAMPLE_SITES"]

# What every child begins with: its helpers.
PRELUDE = """
import os, signal, sys, threading, time
import metaweave

# A shell that starts its jobs in the background has them ignore SIGINT, and Python then leaves
# it ignored: the child's own Ctrl-C is Python's, wherever the tests were started from.
signal.signal(signal.SIGINT, signal.default_int_handler)

def requested(path):
    # Until the sample sites have been asked for `path`.
    while True:
        with open(os.environ["SITES_LOG"]) as log:
            if any(line.startswith(path) for line in log):
                return
        time.sleep(0.05)

def under_way(call, path=None):
    # `call` on a daemon thread, once its request for `path` has reached the sites.
    thread = threading.Thread(target=call, daemon=True)
    thread.start()
    if path:
        requested(path)
    return thread

def slow_page(**options):
    # A run of one entry page, which the slow sites answer after their delay (by default, not
    # while the test runs).
    return lambda: metaweave.lookup("hmdb", ["HMDB0000122"], frames=False, tables="files", **options)
"""


@pytest.fixture
def slow_sites(tmp_path):
    """Starts the sample sites, answering every request after `delay` milliseconds and logging
    each request as it comes in; gives the child's environment for them."""

    def start(delay=600_000):
        log = tmp_path / "requests.log"
        log.touch()
        server = subprocess.Popen([SAMPLE_SITES, "--delay", str(delay), "--log", str(log)],
                                  stdout=subprocess.PIPE, text=True)
        servers.append(server)
        lines = [server.stdout.readline().strip() for _ in range(8)]
        return {**dict(line.split("=", 1) for line in lines[1:]), "SITES_LOG": str(log)}

    servers = []
    yield start
    for server in servers:
        server.send_signal(signal.SIGTERM)
        server.wait(timeout=10)


def run_child(code: str, env: dict, tmp_path: Path) -> subprocess.CompletedProcess:
    # The child's scratch folders go to a folder of the test's own, to be looked at afterwards.
    scratch = tmp_path / "tmp"
    scratch.mkdir(exist_ok=True)
    return subprocess.run([sys.executable, "-c", PRELUDE + code], capture_output=True,
                          text=True, env={**os.environ, "TMPDIR": str(scratch), **env},
                          timeout=60)


# Ctrl-C on the main thread's run, which waits for what a daemon thread's run holds: the
# other run, its options, the sites' delay in milliseconds, and the interrupted run's options.
# Neither wait ends while the test runs, so a Ctrl-C that waited would never be raised.
INTERRUPTED = [
    # A request to the host every 100 s: the other run's first page came, its second and this
    # run's page wait their turns. (A request under way holds its host too, but a site that
    # never answers is given up after the stall time-out: the HTTP tests stop that wait.)
    ("its host's turn",
     'lambda: metaweave.lookup("hmdb", ["HMDB0000122", "HMDB0000005"], cache=False, '
     'rate={"hmdb": 0.01})', 0, 'cache=False, rate={"hmdb": 0.01}'),
    ("a run with other settings", "slow_page(cache=False, strict=True)", 600_000, "cache=False"),
]


@pytest.mark.parametrize("held,other,delay,options", INTERRUPTED,
                         ids=[case[0] for case in INTERRUPTED])
def test_ctrl_c_does_not_wait_for_what_another_threads_run_holds(slow_sites, tmp_path, held,
                                                                 other, delay, options):
    done = run_child(f"""
other = under_way({other}, "/hmdb/metabolites/HMDB0000122")
threading.Timer(0.5, os.kill, (os.getpid(), signal.SIGINT)).start()
try:
    metaweave.lookup("hmdb", ["HMDB0000064"], frames=False, tables="files", {options})
except KeyboardInterrupt:
    print("interrupted; the other run still under way:", other.is_alive())
""", slow_sites(delay), tmp_path)
    assert done.returncode == 0, done.stderr
    assert done.stdout.strip() == "interrupted; the other run still under way: True"


# A program that ends while a daemon thread's run is under way.
ENDED = [
    ("waiting for a page", """
under_way(slow_page(cache=False), "/hmdb/metabolites/HMDB0000122")
"""),
    ("paced on the demo's sites", """
read = threading.Event()
under_way(lambda: metaweave.lookup("hmdb", [f"HMDB{n:07d}" for n in range(1, 41)], demo=True,
                                   rate={"hmdb": 2},
                                   progress=lambda stage, done, total, m: done and read.set()))
read.wait()
"""),
    ("waiting for a run with other settings", """
under_way(slow_page(cache=False, strict=True), "/hmdb/metabolites/HMDB0000122")
under_way(slow_page(cache=False))
time.sleep(0.5)  # time for the second to come to its wait; it ends cleanly anyway
"""),
    ("drawing charts into a folder", """
under_way(lambda: metaweave.visualize("hmdb", ["HMDB0000122"], os.environ["CHARTS"],
                                      disposition=True, cache=False),
          "/hmdb/metabolites/HMDB0000122")
"""),
]


@pytest.mark.parametrize("doing,code", ENDED, ids=[case[0] for case in ENDED])
def test_a_program_that_ends_while_a_daemon_threads_run_goes_ends_cleanly(slow_sites, tmp_path,
                                                                          doing, code):
    charts = tmp_path / "charts"
    done = run_child(code + 'print("the program ends")\n',
                     {**slow_sites(), "CHARTS": str(charts)}, tmp_path)
    assert done.returncode == 0, done.stderr
    assert done.stdout == "the program ends\n"
    assert "terminate" not in done.stderr
    assert list((tmp_path / "tmp").iterdir()) == []
    assert not charts.exists() or list(charts.iterdir()) == []


def store_entries_naming(folder: Path, accession: str) -> list:
    # The entry files of a page store that hold a page of `accession` (their URL is plain text).
    return [p.name for p in folder.rglob("*")
            if p.is_file() and accession.encode() in p.read_bytes()]


def test_a_run_with_the_default_store_never_takes_the_store_of_another_run_under_way(
        slow_sites, tmp_path):
    # The other run keeps its pages in a folder of its own; this one, the default, in the
    # user's cache folder. The other's page takes two seconds, so that this run begins while
    # the other is under way.
    other_store, home_cache = tmp_path / "other-store", tmp_path / "home-cache"
    env = {**slow_sites(delay=2000), "XDG_CACHE_HOME": str(home_cache)}
    done = run_child(f"""
os.environ.pop("METAWEAVE_NO_CACHE", None)  # the tests' setting: keep no pages
other = under_way(slow_page(cache={str(other_store)!r}), "/hmdb/metabolites/HMDB0000122")
result = metaweave.lookup("hmdb", ["HMDB0000064"], frames=False, tables="files")
print(list(result["Geninfo_ids.csv"].index))
other.join()
""", env, tmp_path)
    assert done.returncode == 0, done.stderr
    assert done.stdout.strip() == "['HMDB0000064']"
    assert store_entries_naming(home_cache / "metaweave", "HMDB0000064") != []
    assert store_entries_naming(other_store, "HMDB0000064") == []
