"""Metaweave from Python: the program's runs, in this process, returning tables.

Each function runs what the metaweave-cli subcommand of the same name runs, paced, retried
and with its pages kept as the program keeps them, and returns what the run would write: a
``Result``, a dict from the file name the run would write ("Geninfo_ids.csv") to its table.
A table is a ``pandas.DataFrame`` when pandas can be imported (``frames=False`` asks for the
small ``Table`` type instead, whose ``to_csv`` writes byte for byte the file the run writes).

Every function takes the program's options as keyword arguments:

    rate={"hmdb": 2}      at most 2 requests a second to HMDB (0: no limit)
    cache=True|False|dir  keep pages across runs (the default), keep none, or keep them in dir
    max_age="7d"          a kept page older than this is asked for again
    offline=True          read only kept pages
    strict=True           pages laid out unlike the site's usual page count as unreadable
    record="run.json"     write a record of the run
    demo=True             the bundled sample sites instead of the public ones
    progress=None|False|callback
                          None (the default): a tqdm bar (tqdm.auto, so a widget in a notebook)
                          where tqdm can be imported, else a line on stderr every few seconds;
                          False: nothing; a callable: called as
                          callback(stage, done, total, message) while the run goes
    frames=None|bool      pandas DataFrames (None: when pandas can be imported) or Tables

Pages that could not be read are listed in ``result.unreadable`` and pages laid out unlike
the site's usual page in ``result.notices``; neither raises. Of a list's accessions,
``result.not_found`` names those the site does not hold, ``result.not_read`` each one the
result lacks with its fate and reason, and ``result.fates`` counts them all. Input refused before any request
raises ``InputRejected``; a run whose sites cannot be reached raises ``SiteUnreachable``; any
other failure ``Error``. Ctrl-C stops a run within about a second and raises
``KeyboardInterrupt`` ("stopped: 60 of 300 pages read and kept; the same command goes on from
there": the same call goes on from there), leaving no file half written, whatever the runs of other threads hold.
The GIL is released while a run goes. Runs of other threads with the same options go side by
side; one with other options waits until those have ended. As the program ends, the runs that
daemon threads have under way are stopped and their scratch folders removed.

    >>> import metaweave
    >>> result = metaweave.lookup("hmdb", ["HMDB0000122"], demo=True)
    >>> result["Geninfo_ids.csv"].loc["HMDB0000122", "Common Name"]
    'D-Glucose'
"""

from __future__ import annotations

import atexit as _atexit
import contextlib as _contextlib
import csv as _csv
import io as _io
import os as _os
import shutil as _shutil
import sys as _sys
import tempfile as _tempfile
import threading as _threading
import time as _time
from pathlib import Path as _Path
from typing import NamedTuple, Optional, Sequence, Union


def _find_data_folder() -> None:
    # The program's data (the sample sites of demo=True, their IDs file) lies in share/metaweave
    # beside the installed module's prefix, or at the top of the build folder.
    if _os.environ.get("METAWEAVE_DATA_DIR"):
        return
    here = _Path(__file__).resolve().parent
    for candidate in (here.parents[3] / "share/metaweave" if len(here.parents) > 3 else None,
                      here.parents[1] / "share/metaweave"):
        if candidate is not None and (candidate / "demo/ids.csv").is_file():
            _os.environ["METAWEAVE_DATA_DIR"] = str(candidate)
            return


_find_data_folder()

from . import _metaweave  # noqa: E402

__version__ = _metaweave.version

try:  # charts need Qt's application object, which is made on the main thread
    if _threading.current_thread() is _threading.main_thread():
        _metaweave.prepare_charts()
except Exception:  # no chart font: the charts say so when they are drawn
    pass


class Error(Exception):
    """A run failed; the message is the run's own."""


class InputRejected(Error):
    """The input was refused before any request (a field, a flag, the IDs)."""


class SiteUnreachable(Error):
    """No page could be read: the site could not be reached."""


class UnreadablePage(NamedTuple):
    """A page that could not be read after its tries: the result lacks it."""

    accession: str
    url: str
    reason: str
    http_status: int
    file: str
    description: str


class Number(float):
    """A number of a table, which remembers how the site wrote it (``text``)."""

    text: str

    def __new__(cls, value: float, text: str) -> "Number":
        number = super().__new__(cls, value)
        number.text = text
        return number


Cell = Union[str, float, None]


def _csv_field(text: str) -> str:
    # Quoted where it holds a comma, a double quote or a line break, inner quotes doubled.
    if any(c in text for c in ',"\n\r'):
        return '"' + text.replace('"', '""') + '"'
    return text


def _cell_text(cell: Cell) -> str:
    if cell is None:
        return ""
    if isinstance(cell, Number):
        return cell.text
    if isinstance(cell, float):
        return repr(cell)
    return str(cell)


class Table:
    """A table as the run writes it: ``columns``, the row labels ``index`` (the file's first
    column, named ``index_name``), and ``rows``, lists of str, float or None (missing). A
    column whose cells all read as numbers holds numbers."""

    def __init__(self, index_name: str, columns: list[str], index: list[str],
                 rows: list[list[Cell]]):
        self.index_name = index_name
        self.columns = columns
        self.index = index
        self.rows = rows

    @classmethod
    def _from_csv(cls, text: str) -> "Table":
        records = list(_csv.reader(_io.StringIO(text, newline="")))
        # A table without columns or rows is one empty line: the row labels' empty name.
        header = records[0] if records and records[0] else [""]
        body = records[1:]
        width = len(header) - 1
        cells: list[list[Cell]] = [[(r[c + 1] if c + 1 < len(r) else "") or None
                                    for c in range(width)] for r in body]
        for c in range(width):
            present = [row for row in cells if row[c] is not None]
            numbers = [_metaweave.parse_number(row[c]) for row in present]
            if present and all(n is not None for n in numbers):
                for row, number in zip(present, numbers):
                    row[c] = Number(number, row[c])
        return cls(header[0], header[1:], [r[0] if r else "" for r in body], cells)

    def to_csv(self, path: Union[str, _os.PathLike]) -> None:
        """Writes the table as the run writes it: the same bytes, unless it was changed."""
        with open(path, "w", encoding="utf-8", newline="") as out:
            out.write(self._csv_text())

    def _csv_text(self) -> str:
        lines = [",".join([_csv_field(self.index_name)] + [_csv_field(c) for c in self.columns])]
        for label, row in zip(self.index, self.rows):
            lines.append(",".join([_csv_field(label)] + [_csv_field(_cell_text(c)) for c in row]))
        return "\n".join(lines) + "\n"

    def to_pandas(self):
        """The table as a pandas DataFrame, its row labels as the index."""
        import pandas

        # Columns of numbers as floats (NaN where missing), the others as Python objects.
        data = {}
        for c in range(len(self.columns)):
            column = [row[c] for row in self.rows]
            if any(isinstance(v, float) for v in column):
                data[c] = pandas.array([float(v) if v is not None else None for v in column],
                                       dtype="Float64").astype("float64")
            else:
                data[c] = pandas.array(column, dtype=object)
        index = pandas.Index(self.index, name=self.index_name or None, dtype="object")
        frame = pandas.DataFrame(data, index=index)
        frame.columns = list(self.columns)
        return frame

    def __len__(self) -> int:
        return len(self.rows)

    def __repr__(self) -> str:
        return f"<metaweave.Table: {len(self.rows)} rows, {len(self.columns)} columns>"


class Result(dict):
    """What a run would write: file name -> table, in the order of the names. Also:
    ``unreadable`` (UnreadablePage each), ``notices`` (pages laid out unlike the site's usual
    page), ``notes`` (facts told beside the result), ``files`` (paths of the charts and images
    written to disk)."""

    def __init__(self):
        super().__init__()
        self.unreadable: list[UnreadablePage] = []
        self.notices: list[str] = []
        self.notes: list[str] = []
        self.files: list[str] = []
        #: Of a list's accessions: those the site does not hold.
        self.not_found: list[str] = []
        #: Each accession the result lacks: accession, database, fate, http_status, reason.
        self.not_read: list[dict] = []
        #: How many of the list's accessions were read, not found, could not be read, or were
        #: laid out otherwise (empty for a run of no list).
        self.fates: dict[str, int] = {}

    def _summary_lines(self) -> list[str]:
        lines = []
        if self.fates:
            counts = ", ".join(f"{n} {fate}" for fate, n in self.fates.items() if n)
            lines.append(f"{sum(self.fates.values())} accessions: {counts or 'none read'}")
        if self.not_found:
            lines.append("not found: " + ", ".join(self.not_found))
        for page in self.unreadable:
            lines.append("not read: " + page.description)
        lines += ["laid out otherwise: " + notice for notice in self.notices]
        lines += self.notes
        return lines

    def __repr__(self) -> str:
        tables = ", ".join(f"{name} ({len(table)} rows)" for name, table in self.items())
        lines = [f"<metaweave.Result: {tables or 'no table'}>"] + self._summary_lines()
        if self.files:
            lines.append(f"{len(self.files)} files written: " + ", ".join(self.files))
        return "\n".join(lines)

    def _repr_html_(self) -> str:
        """What a notebook shows under the cell: the tables with their rows, what became of
        the list's accessions, the pages not read, the notices, where files went."""
        import html
        parts = ["<div class='metaweave-result'><table><tr><th>table</th><th>rows</th></tr>"]
        for name, table in self.items():
            parts.append(f"<tr><td>{html.escape(name)}</td><td>{len(table)}</td></tr>")
        parts.append("</table>")
        lines = self._summary_lines()
        if lines:
            parts.append("<ul>" + "".join(f"<li>{html.escape(line)}</li>" for line in lines) +
                         "</ul>")
        if self.files:
            parts.append("<p>files written:</p><ul>" +
                         "".join(f"<li>{html.escape(str(f))}</li>" for f in self.files) + "</ul>")
            parts += self._charts_html()
        parts.append("</div>")
        return "".join(parts)

    # A chart run's charts under the cell: the first few, each shown at a notebook's width (a
    # 600-dpi chart is megabytes, and a notebook keeps what it shows).
    _CHARTS_SHOWN = 12

    def _charts_html(self) -> list[str]:
        import base64
        import html
        shown = []
        for path in [f for f in self.files if str(f).lower().endswith(".png")][:self._CHARTS_SHOWN]:
            try:
                data = base64.b64encode(_Path(path).read_bytes()).decode("ascii")
            except OSError:
                continue
            name = html.escape(_Path(path).name)
            shown.append(f"<figure><img src='data:image/png;base64,{data}' alt='{name}' "
                         f"style='max-width:640px'><figcaption>{name}</figcaption></figure>")
        return shown


# ---------------------------------------------------------------------------------------------
# Running a command

# The scratch folders of the runs under way. A run that a daemon thread has under way as the
# interpreter ends is stopped, and its thread never comes back to remove its folder: the
# interpreter's end does.
_scratch_folders: set[str] = set()


@_contextlib.contextmanager
def _scratch_folder(**where):
    with _tempfile.TemporaryDirectory(ignore_cleanup_errors=True, **where) as folder:
        _scratch_folders.add(folder)
        try:
            yield _Path(folder)
        finally:
            _scratch_folders.discard(folder)


def _end_runs() -> None:
    # Runs after the threads that are no daemons have ended, while the interpreter still works.
    if not _metaweave.end_calls(10):
        print("metaweave: a run under way did not stop as the program ended", file=_sys.stderr)
    for folder in list(_scratch_folders):
        _shutil.rmtree(folder, ignore_errors=True)


_atexit.register(_end_runs)


def _global_args(rate=None, cache=True, max_age=None, offline=False, strict=False, record=None,
                 demo=False) -> list[str]:
    args = []
    if demo:
        args.append("--demo")
    for site, value in (rate or {}).items():
        args += ["--rate", f"{site}={value}"]
    if cache is False:
        args.append("--no-cache")
    elif cache is not True and cache is not None:
        args += ["--cache", _os.fspath(cache)]
    if max_age is not None:
        args += ["--max-age", str(max_age)]
    if offline:
        args.append("--offline")
    if strict:
        args.append("--strict")
    if record is not None:
        args += ["--record", _os.fspath(record)]
    return args


_OPTIONS = ("rate", "cache", "max_age", "offline", "strict", "record", "demo")


def _failure(outcome: dict) -> str:
    if outcome["error_box"]:
        return outcome["error_box"]
    if outcome["failure"]:
        return outcome["failure"]
    lines = [line for line in outcome["err"].splitlines() if line.startswith("metaweave-cli: ")]
    return lines[-1][len("metaweave-cli: "):] if lines else outcome["err"].strip()


class _ShownProgress:
    """The progress a user sees without asking: a tqdm bar where tqdm can be imported
    (``tqdm.auto``: a widget in a notebook, text in a terminal), else one line on stderr at
    most every few seconds. Given the bar as the window shows it, never going back."""

    _EVERY = 5.0  # seconds between two lines on stderr

    def __init__(self):
        try:
            from tqdm.auto import tqdm
        except ImportError:
            tqdm = None
        self._bar = tqdm(total=100, unit="%", leave=True, dynamic_ncols=True,
                         bar_format="{percentage:3.0f}%|{bar}| {desc}") if tqdm else None
        self._percent = 0
        self._said = 0.0
        self._message = ""
        self._printed = None  # the last line on stderr

    def show_percent(self, percent: int, message: str) -> None:
        percent = max(self._percent, min(100, int(percent)))
        if self._bar is not None:
            self._bar.update(percent - self._percent)
            if message != self._message:
                self._bar.set_description_str(message, refresh=True)
        else:
            now = _time.monotonic()
            if now - self._said >= self._EVERY:
                self._print(percent, message)
                self._said = now
        self._percent = percent
        self._message = message

    def _print(self, percent: int, message: str) -> None:
        if self._printed != (percent, message):
            print(f"metaweave: {percent:3d}%  {message}", file=_sys.stderr, flush=True)
            self._printed = (percent, message)

    def close(self) -> None:
        if self._bar is not None:
            self._bar.close()
        elif self._printed is not None:
            self._print(self._percent, self._message)  # where the run ended


def _progress_of(progress):
    if progress is None:
        return _ShownProgress()
    if progress is False:
        return None
    if not callable(progress):
        raise TypeError("progress= takes None (a bar), False (none) or a callable, not "
                        f"{type(progress).__name__}")
    return progress


def _run(command: list[str], options: dict, failures_raise: bool = True) -> dict:
    progress = _progress_of(options.pop("progress", None))
    unknown = set(options) - set(_OPTIONS) - {"frames"}
    if unknown:
        raise TypeError("unknown options: " + ", ".join(sorted(unknown)))
    args = _global_args(**{k: v for k, v in options.items() if k in _OPTIONS}) + command
    try:
        outcome = _metaweave.run(args, progress)
    finally:
        if isinstance(progress, _ShownProgress):
            progress.close()
    code = outcome["code"]
    if code == 2:
        raise InputRejected(_failure(outcome))
    if code == 1 and failures_raise:
        message = _failure(outcome)
        if "could not be reached" in message:
            raise SiteUnreachable(message)
        raise Error(message)
    return outcome


def _frames(options: dict) -> bool:
    frames = options.get("frames")
    if frames is None:
        try:
            import pandas  # noqa: F401
        except ImportError:
            return False
        return True
    return bool(frames)


def _result(outcome: dict, folder: Optional[_Path], frames: bool) -> Result:
    result = Result()
    result.unreadable = [UnreadablePage(**page) for page in outcome["unreadable"]]
    result.notices = list(outcome["notices"])
    result.notes = list(outcome["notes"])
    result.not_found = list(outcome["not_found"])
    result.not_read = [dict(item) for item in outcome["not_read"]]
    result.fates = dict(outcome["fates"])
    if folder is not None:
        for path in sorted(folder.glob("*.csv"), key=lambda p: (p.stat().st_mtime_ns, p.name)):
            table = Table._from_csv(path.read_text(encoding="utf-8"))
            result[path.name] = table.to_pandas() if frames else table
    return result


class _Accessions(NamedTuple):
    """What a run's `ids` names: the user's IDs file (path), or accessions to write into one
    (listed), with notes of what was skipped."""

    path: Optional[str]
    listed: list[str]
    notes: list[str]


_WHITE_SPACE = " \t\r\n\f\v"  # what the IDs file's reader trims from an accession


def _shown(value, most: int = 60) -> str:
    # The user's value as Python writes it, cut short.
    text = repr(value)
    return text if len(text) <= most else text[:most - 3] + "..."


def _numbers(items: list[int]) -> str:
    shown = ", ".join(str(n) for n in items[:5])
    return shown + (f" and {len(items) - 5} more" if len(items) > 5 else "")


def _is_gap(item) -> bool:
    # A missing value of a pandas column: a float NaN (numpy's too), or pandas.NA.
    if isinstance(item, float):
        return item != item
    return type(item).__name__ == "NAType"


def _is_text(item) -> bool:
    if not isinstance(item, str):
        return False
    try:
        item.encode("utf-8")
    except UnicodeEncodeError:  # a lone surrogate: no file can hold it
        return False
    return True


def _looks_like_a_path(text: str) -> bool:
    # No accession holds a slash or ends as a table file's name does.
    return ("/" in text or _os.sep in text
            or text.lower().endswith((".csv", ".tsv", ".txt")))


def _accessions(ids) -> _Accessions:
    # The path of an IDs file (a pathlib.Path, or a str that names a file or looks like a
    # path), or a list of accessions, of which each is text; NaN, a pandas column's gap, is
    # skipped with a note. Anything else is refused, naming what the user gave.
    if isinstance(ids, _os.PathLike):
        return _Accessions(_os.fspath(ids), [], [])
    if isinstance(ids, str):
        if _os.path.exists(ids) or _looks_like_a_path(ids):
            return _Accessions(ids, [], [])
        items = [ids]
    elif isinstance(ids, (bytes, bytearray)) or not hasattr(ids, "__iter__"):
        raise InputRejected(f"ids: {_shown(ids)} is neither a list of accessions nor the path "
                            "of an IDs file")
    else:
        items = list(ids)
    listed, refused, gaps = [], [], []
    for number, item in enumerate(items, 1):
        if _is_gap(item):
            gaps.append(number)
        elif not _is_text(item):
            refused.append(f"{_shown(item)} (item {number})")
        else:
            listed.append(item)
    if refused:
        more = f" and {len(refused) - 5} more" if len(refused) > 5 else ""
        raise InputRejected("ids: an accession is text (str), and the list holds "
                            + ", ".join(refused[:5]) + more)
    if not any(item.strip(_WHITE_SPACE) for item in listed):
        raise InputRejected(f"ids: the list {_shown(ids if isinstance(ids, list) else items)} "
                            "holds no accession"
                            + (" (missing values only)" if gaps else ""))
    notes = []
    if gaps:
        notes.append(f"ids: {len(gaps)} missing value{'s' if len(gaps) > 1 else ''} of the "
                     f"list skipped (item{'s' if len(gaps) > 1 else ''} {_numbers(gaps)})")
    return _Accessions(None, listed, notes)


def _ids_file(folder: _Path, column: str, accessions: _Accessions) -> str:
    # The run's IDs file: the user's own, or one written from the list, as "ids.csv", which
    # the run's file names then carry ("Geninfo_ids.csv").
    if accessions.path is not None:
        return accessions.path
    path = folder / "ids.csv"
    with open(path, "w", encoding="utf-8", newline="") as out:
        out.write(_csv_field(column) + "\n")
        for accession in accessions.listed:
            out.write(_csv_field(accession) + "\n")
    return str(path)


def _ids_column(database: str) -> str:
    """The IDs file's column of a database, as the commands read it; "" for an unknown name
    (the command then refuses the name itself)."""
    return _metaweave.ids_column(database) or ""


def _run_into(scratch: _Path, command: list, options: dict,
              accessions: Optional[_Accessions], column: str):
    # The command with its IDs file and output folder in `scratch`: its outcome and that folder.
    out = scratch / "out"
    args = list(command)
    if accessions is not None:
        args += ["--ids", _ids_file(scratch, column, accessions)]
    outcome = _run(args + ["--out", str(out)], options)
    if accessions is not None:
        outcome["notes"] = accessions.notes + list(outcome["notes"])
    return outcome, out


def _tables_run(command: list, options: dict, ids=None, column: str = "") -> Result:
    accessions = None if ids is None else _accessions(ids)
    frames = _frames(options)
    with _scratch_folder(prefix="metaweave-") as scratch:
        outcome, out = _run_into(scratch, command, options, accessions, column)
        return _result(outcome, out, frames)


def _files_run(command: list, options: dict, out, ids=None, column: str = "",
               suffixes=(".png", ".svg")) -> Result:
    # Files the user keeps (charts, images): written in a scratch folder inside `out`, then
    # moved into it whole, so that `files` lists exactly what the run wrote.
    accessions = None if ids is None else _accessions(ids)
    frames = _frames(options)
    target = _Path(out)
    target.mkdir(parents=True, exist_ok=True)
    with _scratch_folder(prefix=".metaweave-", dir=target) as scratch:
        outcome, written = _run_into(scratch, command, options, accessions, column)
        result = _result(outcome, written, frames)
        if written.is_dir():
            for path in sorted(written.iterdir()):
                if path.suffix in suffixes:
                    _os.replace(path, target / path.name)
                    result.files.append(str(target / path.name))
        return result


# ---------------------------------------------------------------------------------------------
# The runs


def lookup(db: str, ids, **options) -> Result:
    """Every entry-page section of each accession (``metaweave-cli lookup``).

    db: "hmdb", "lmdb", "ymdb", "t3db" or "all" (each accession from its own database).
    ids: a list of accessions (text; NaN, a pandas column's gap, is skipped with a note), or
    the path (``pathlib.Path``, or a ``str`` that names a file) of an IDs file. Every function
    that takes ``ids`` takes them so.
    """
    return _tables_run(["lookup", db], options, ids, _ids_column(db))


def search(db: str, query: str, searcher: Optional[str] = None, **options) -> Result:
    """What the site's text search finds (``metaweave-cli search``).

    db: "hmdb", "lmdb", "ymdb", "t3db" or "all"; searcher (hmdb only): "metabolites" (the
    default), "diseases", "pathways", "proteins" or "reactions".
    """
    command = ["search", db, "--query", query]
    if searcher is not None:
        command += ["--searcher", searcher]
    return _tables_run(command, options)


def mass(db: str, lo, hi, type: Optional[str] = None, status: Optional[str] = None,
         **options) -> Result:
    """The metabolites whose mass lies from ``lo`` to ``hi`` daltons (``metaweave-cli mass``).

    type: "molecular" (average mass, the default) or "monoisotopic"; status (hmdb, lmdb):
    "quantified" (the default), "detected" or "expected".
    """
    command = ["mass", db, "--from", str(lo), "--to", str(hi)]
    if type is not None:
        command += ["--type", type]
    if status is not None:
        command += ["--status", status]
    return _tables_run(command, options)


def _list_text(values) -> str:
    return values if isinstance(values, str) else ",".join(str(v) for v in values)


def ms(db: str, masses, adducts, mode: str, tolerance, unit: str, **options) -> Result:
    """The site's MS search (``metaweave-cli ms``).

    masses: daltons (a list, or text separated by commas or line breaks; at most 700);
    adducts: as the site names them ("M+H"); mode: "positive", "negative" or "neutral";
    unit: "Da" or "ppm".
    """
    return _tables_run(["ms", db, "--masses", _list_text(masses), "--adducts",
                        _list_text(adducts), "--mode", mode, "--tolerance", str(tolerance),
                        "--unit", unit], options)


def msms(db: str, peaks, parent_mass, parent_tolerance, parent_unit: str, mode: str, cid: str,
         mz_tolerance, mz_unit: str, predicted: bool = False, **options) -> Result:
    """The site's MS/MS search (``metaweave-cli msms``).

    peaks: (m/z, intensity) pairs, or text ("41.5 0.2, 60.1 1"); mode: "positive" or
    "negative"; cid: "low", "med" or "high"; units: "Da" or "ppm".
    """
    if not isinstance(peaks, str):
        peaks = ",".join(f"{mz} {intensity}" for mz, intensity in peaks)
    command = ["msms", db, "--peaks", peaks, "--parent-mass", str(parent_mass),
               "--parent-tolerance", str(parent_tolerance), "--parent-unit", parent_unit,
               "--mode", mode, "--cid", cid, "--mz-tolerance", str(mz_tolerance),
               "--mz-unit", mz_unit]
    if predicted:
        command.append("--predicted")
    return _tables_run(command, options)


def smpdb(ids, filter: Optional[str] = None, images_to=None, members: bool = False,
          **options) -> Result:
    """The SMPDB pathways of HMDB accessions (``metaweave-cli smpdb``).

    filter: "physiological", "metabolic", "signaling", "drug-metabolism", "drug-action" or
    "disease"; images_to: a folder for each pathway's image (SMP….svg, listed in
    ``result.files``); members: list each pathway's small molecules too.
    """
    command = ["smpdb"]
    if filter is not None:
        command += ["--filter", filter]
    if members:
        command.append("--members")
    if images_to is None:
        return _tables_run(command, options, ids, _ids_column("hmdb"))
    return _files_run(command + ["--images"], options, images_to, ids, _ids_column("hmdb"),
                      (".svg",))


def kegg(source: str, ids, **options) -> Result:
    """The KEGG pathways of the compounds of LMDB, T3DB or ReSpect accessions
    (``metaweave-cli kegg``); source: "lmdb", "t3db" or "respect"."""
    return _tables_run(["kegg", source], options, ids, _ids_column(source))


def respect_records(ids, **options) -> Result:
    """The ReSpect spectrum records of the accessions (``metaweave-cli respect records``)."""
    return _tables_run(["respect", "records"], options, ids, "IDs_respectDB")


def respect_keyword(name: Optional[str] = None, formula: Optional[str] = None,
                    exactmass=None, tolerance=None, **options) -> Result:
    """The ReSpect records that the keyword search finds (``metaweave-cli respect keyword``)."""
    command = ["respect", "keyword"]
    for flag, value in (("--name", name), ("--formula", formula), ("--exactmass", exactmass),
                        ("--tolerance", tolerance)):
        if value is not None:
            command += [flag, str(value)]
    return _tables_run(command, options)


def respect_peaks(ids, out, dpi: Optional[int] = None, **options) -> Result:
    """The peak chart of each ReSpect accession, as ACCESSION.png in ``out``
    (``metaweave-cli respect peaks``); their paths in ``result.files``. dpi: a whole number
    (600)."""
    command = ["respect", "peaks"] + (["--dpi", str(dpi)] if dpi is not None else [])
    return _files_run(command, options, out, ids, "IDs_respectDB")


def browse(operation: str, **filters) -> Result:
    """A browse catalogue of the sites (``metaweave-cli browse``): "BroDis", "Biospecimen",
    "Bioclass", "BioBro", "MetaboBro", "ClassBro", "BroComp", "BroCat"; its filters as keyword
    arguments (``status="x"`` for ``--status x``, a list for a flag repeated, ``True`` for a
    flag alone). "structures" takes
    ``accession`` and ``out``, and lists the image in ``result.files``."""
    options = {k: filters.pop(k) for k in list(filters) if k in _OPTIONS + ("progress", "frames")}
    out = filters.pop("out", None)
    command = ["browse", operation]
    for key, value in filters.items():
        flag = "--" + key.replace("_", "-")
        if value is True:
            command.append(flag)
        elif isinstance(value, (list, tuple)):
            for item in value:
                command += [flag, str(item)]
        elif value is not False and value is not None:
            command += [flag, str(value)]
    if out is not None:
        return _files_run(command, options, out)
    return _tables_run(command, options)


def visualize(db: str, ids, out, disposition: bool = False, biological: bool = False,
              predicted: bool = False, style: Optional[str] = None, dpi: Optional[int] = None,
              color: Optional[str] = None, transparent: bool = False, **options) -> Result:
    """The charts of where the metabolites occur and of their predicted properties, as PNG
    files in ``out`` (``metaweave-cli visualize``); their paths in ``result.files``.

    db: "hmdb" (with at least one of disposition, biological, predicted), "lmdb", "ymdb",
    "t3db" or "all"; style: "pastel" (the default), "classic", "whitegrid", "grayscale" or
    "dark_background"; dpi: a whole number (600); color: a name or #rrggbb (blue).
    """
    command = ["visualize", db]
    for flag, on in (("--disposition", disposition), ("--biological", biological),
                     ("--predicted", predicted), ("--transparent", transparent)):
        if on:
            command.append(flag)
    for flag, value in (("--style", style), ("--dpi", dpi), ("--color", color)):
        if value is not None:
            command += [flag, str(value)]
    return _files_run(command, options, out, ids, _ids_column(db))


def doctor(sites: Optional[Sequence[str]] = None, **options) -> dict:
    """Checks what each site's pages hold (``metaweave-cli doctor``): probe -> "ok" or what
    is wrong with it."""
    # A probe that fails is part of the report, not an error of the call.
    outcome = _run(["doctor"] + list(sites or []), options, failures_raise=False)
    report = {}
    for line in outcome["out"].decode("utf-8").splitlines():
        probe, sep, verdict = line.rpartition(": ")
        if sep:
            report[probe] = verdict
    if not report and outcome["code"] != 0:
        raise Error(_failure(outcome))
    return report


def demo_ids_file() -> str:
    """The bundled sample IDs file, with a column for every database (for demo=True)."""
    return _metaweave.data_path("demo/ids.csv")


__all__ = ["Error", "InputRejected", "SiteUnreachable", "UnreadablePage", "Number", "Table",
           "Result", "lookup", "search", "mass", "ms", "msms", "smpdb", "kegg",
           "respect_records", "respect_keyword", "respect_peaks", "browse", "visualize", "doctor",
           "demo_ids_file"]
