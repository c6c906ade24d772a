"""metaweave-cli stopped by a signal: it ends the run as a closed window does, removes the
scratch folders of the pages it read, and says so; a later run removes the scratch folders that
killed runs left behind, and no folder of a live process."""

import os
import signal
import subprocess
import time

import pytest

CLI = os.environ["METAWEAVE_CLI"]


def scratch_in(folder):
    return sorted(p.name for p in folder.iterdir() if p.name.startswith("metaweave-"))


@pytest.mark.parametrize("number", [signal.SIGINT, signal.SIGTERM], ids=["INT", "TERM"])
def test_a_signal_stops_the_run_and_leaves_no_scratch(tmp_path, number):
    temporary = tmp_path / "tmp"
    temporary.mkdir()
    ids = tmp_path / "ids.csv"
    # Forty pages at two a second: twenty seconds, stopped after two.
    ids.write_text("IDs_HMDB\n" + "".join(f"HMDB{n:07d}\n" for n in range(1, 41)))
    run = subprocess.Popen(
        [CLI, "--demo", "--no-cache", "--rate", "hmdb=2", "lookup", "hmdb", "--ids", str(ids),
         "--out", str(tmp_path / "out")],
        env={**os.environ, "TMPDIR": str(temporary)}, stderr=subprocess.PIPE, text=True)
    time.sleep(2)
    assert scratch_in(temporary), "the run keeps its pages in a scratch folder"
    started = time.monotonic()
    run.send_signal(number)
    _, err = run.communicate(timeout=30)
    assert time.monotonic() - started < 5
    assert run.returncode == 128 + number, err
    assert "stopped" in err, err
    assert scratch_in(temporary) == []


def test_a_later_run_removes_the_scratch_that_a_killed_run_left(tmp_path):
    temporary = tmp_path / "tmp"
    gone = subprocess.Popen(["true"])
    gone.wait()
    orphan = temporary / f"metaweave-pages-{gone.pid}-aB3dE6"
    live = temporary / f"metaweave-pages-{os.getpid()}-xY7zW9"
    other_kind = temporary / f"metaweave-pagesX-{gone.pid}-aB3dE6"
    for folder in (orphan, live, other_kind):
        folder.mkdir(parents=True)
        (folder / "0123456789abcdef.page").write_bytes(b"kept")
    ids = tmp_path / "ids.csv"
    ids.write_text("IDs_HMDB\nHMDB0000122\n")
    done = subprocess.run(
        [CLI, "--demo", "--no-cache", "lookup", "hmdb", "--ids", str(ids), "--out",
         str(tmp_path / "out")],
        env={**os.environ, "TMPDIR": str(temporary)}, capture_output=True, text=True, timeout=60)
    assert done.returncode == 0, done.stderr
    assert scratch_in(temporary) == sorted([live.name, other_kind.name])
