"""Each call's settings are its own: the sites and rates given to it, the environment as it is
when it starts, its own demo; two calls with different settings go side by side; the values
of a call reach its run as values (none read as a flag); a keyword of the wrong type is a
TypeError that names it and the forms it takes."""

import os
import subprocess
import threading
import time

import pytest

import metaweave

SAMPLE_SITES = os.environ["METAWEAVE_SAMPLE_SITES"]


@pytest.fixture
def sample_sites(tmp_path):
    """Starts the sample sites (answering each request after `delay` ms, logging it); gives
    their settings by variable name, and the log's path as "LOG"."""
    servers = []

    def start(delay=0):
        log = tmp_path / f"requests-{len(servers)}.log"
        log.touch()
        server = subprocess.Popen([SAMPLE_SITES, "--delay", str(delay), "--log", str(log)],
                                  stdout=subprocess.PIPE, text=True)
        servers.append(server)
        lines = [server.stdout.readline().strip() for _ in range(8)]
        return {**dict(line.split("=", 1) for line in lines[1:]), "LOG": log}

    yield start
    for server in servers:
        server.terminate()
        server.wait()


def requests(site, at_least: int = 0) -> list:
    # The server writes each line as the request comes in: one that came last may take a
    # moment to reach the file.
    for _ in range(200):
        lines = site["LOG"].read_text().splitlines()
        if len(lines) >= at_least:
            break
        time.sleep(0.01)
    return lines


def test_a_site_given_to_one_call_serves_that_call_alone(sample_sites):
    site = sample_sites()
    result = metaweave.lookup("hmdb", ["HMDB0000122"], sites={"hmdb": site["METAWEAVE_HMDB_SITE"]},
                              cache=False, progress=False, frames=False)
    assert [row[0] for row in result["accessions"].rows] == ["HMDB0000122"]
    assert requests(site, 1) == ["/hmdb/metabolites/HMDB0000122"]
    # The next call without it reads its own sites (the demo's), not that one.
    metaweave.lookup("hmdb", ["HMDB0000064"], demo=True, progress=False, frames=False)
    assert requests(site) == ["/hmdb/metabolites/HMDB0000122"]


def test_the_environment_is_read_at_each_call(sample_sites, monkeypatch):
    first, second = sample_sites(), sample_sites()
    # A demo first: it leaves nothing behind for the calls after it.
    metaweave.lookup("hmdb", ["HMDB0000122"], demo=True, progress=False, frames=False)
    for site in (first, second):
        monkeypatch.setenv("METAWEAVE_HMDB_SITE", site["METAWEAVE_HMDB_SITE"])
        metaweave.lookup("hmdb", ["HMDB0000064"], cache=False, progress=False, frames=False)
    assert requests(first, 1) == ["/hmdb/metabolites/HMDB0000064"]
    assert requests(second, 1) == ["/hmdb/metabolites/HMDB0000064"]
    monkeypatch.setenv("METAWEAVE_HMDB_SITE", "http://127.0.0.1:1/nowhere")
    with pytest.raises(metaweave.SiteUnreachable):
        metaweave.lookup("hmdb", ["HMDB0000064"], cache=False, progress=False, frames=False)


def test_calls_with_other_settings_go_side_by_side(sample_sites, tmp_path):
    slow = sample_sites(delay=3000)
    slow_call = threading.Thread(target=lambda: metaweave.lookup(
        "hmdb", ["HMDB0000122"], sites={"hmdb": slow["METAWEAVE_HMDB_SITE"]},
        cache=tmp_path / "slow-store", progress=False, frames=False))
    slow_call.start()
    while not requests(slow):
        time.sleep(0.01)
    # Another store, the demo's sites, another rate: none of it waits for the slow call.
    start = time.monotonic()
    result = metaweave.lookup("hmdb", ["HMDB0000064"], demo=True, rate=50,
                              cache=tmp_path / "fast-store", progress=False, frames=False)
    took = time.monotonic() - start
    assert slow_call.is_alive(), "the slow call ended first: the test shows nothing"
    slow_call.join()
    assert [row[0] for row in result["accessions"].rows] == ["HMDB0000064"]
    assert took < 2.5, f"the fast call waited {took:.1f} s for the slow one"


def test_values_reach_the_run_as_values(sample_sites):
    site = sample_sites()
    # A query that reads as a flag is the query; it is sent to the site as typed.
    metaweave.search("hmdb", "--out=x", sites={"hmdb": site["METAWEAVE_HMDB_SITE"]},
                     cache=False, progress=False, frames=False)
    assert any("--out%3Dx" in r or "--out=x" in r for r in requests(site, 1)), requests(site)
    # A wrong choice is input refused, before any request.
    before = len(requests(site))
    with pytest.raises(metaweave.InputRejected, match="searcher"):
        metaweave.search("hmdb", "glucose", searcher="genes", demo=True, progress=False)
    assert len(requests(site)) == before
    # So is a site the settings do not know, and a rate below 0.
    with pytest.raises(metaweave.InputRejected, match="hmbd"):
        metaweave.lookup("hmdb", ["HMDB0000122"], rate={"hmbd": 1}, demo=True, progress=False)
    with pytest.raises(ValueError, match="0 or more"):
        metaweave.lookup("hmdb", ["HMDB0000122"], rate=-1, demo=True, progress=False)


def test_a_rate_is_a_number_for_every_site_or_a_dict_by_site(sample_sites):
    site = sample_sites()
    ids = [f"HMDB{n:07d}" for n in range(1, 6)]
    start = time.monotonic()
    metaweave.lookup("hmdb", ids, sites={"hmdb": site["METAWEAVE_HMDB_SITE"]}, rate=4,
                     cache=False, progress=False, frames=False)
    paced = time.monotonic() - start
    assert len(requests(site, 5)) == 5
    # Five requests at four a second: the last goes a second after the first.
    assert paced >= 0.9, paced


WRONG_TYPES = [
    ("rate", "x", "a number of requests a second"),
    ("rate", {"hmdb": "2"}, "a number of requests a second"),
    ("rate", True, "a number of requests a second"),
    ("sites", ["https://hmdb.ca"], "a dict from site name to base address"),
    ("sites", {"hmdb": 5}, "a base address"),
    ("cache", 3, "True (the user's cache folder), False (none) or a folder"),
    ("max_age", [7], "a duration"),
    ("offline", "yes", "True or False"),
    ("strict", 1, "True or False"),
    ("demo", "True", "True or False"),
    ("record", 5, "the path of the record to write"),
    ("frames", "no", "None (DataFrames where pandas can be imported), True or False"),
    ("progress", 3, "None (a bar), False (none) or a callable"),
]


@pytest.mark.parametrize("keyword, value, forms", WRONG_TYPES)
def test_a_keyword_of_the_wrong_type_is_a_type_error_naming_its_forms(keyword, value, forms):
    with pytest.raises(TypeError) as raised:
        metaweave.lookup("hmdb", ["HMDB0000122"], **{"demo": True, keyword: value})
    assert f"{keyword}=" in str(raised.value) or f"{keyword}[" in str(raised.value)
    assert forms in str(raised.value)


@pytest.mark.parametrize("call", [
    lambda: metaweave.lookup(5, ["HMDB0000122"], demo=True),
    lambda: metaweave.search("hmdb", 5, demo=True),
    lambda: metaweave.mass("hmdb", "a", [1], demo=True),
    lambda: metaweave.msms("hmdb", 5, 146, 0.1, "Da", "positive", "low", 1, "Da", demo=True),
    lambda: metaweave.visualize("hmdb", ["HMDB0000122"], 5, demo=True),
    lambda: metaweave.lookup("hmdb", ["HMDB0000122"], demo=True, colour="red"),
])
def test_an_argument_of_the_wrong_type_is_a_type_error(call):
    with pytest.raises(TypeError):
        call()
