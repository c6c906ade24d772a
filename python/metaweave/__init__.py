"""Metaweave from Python: the program's runs, in this process, returning tables.

Each function runs what the metaweave-cli subcommand of the same name runs, paced, retried
and with its pages kept as the program keeps them, and returns a ``Result``: by default a dict
from the name of each of the run's tidy tables ("accessions", "properties",
"concentrations", ...) to the table, long and typed (numbers apart from their units, missing
as missing, identifiers as text, one row per accession asked with its fate), as
``metaweave-cli --tidy`` writes them; with ``tables="files"``, from the file name the run
writes ("Geninfo_ids.csv") to that file's table. A table is a ``pandas.DataFrame`` when
pandas can be imported (``frames=False`` asks for the small ``TidyTable`` and ``Table``
types instead; a ``Table``'s ``to_csv`` writes byte for byte the file the run writes).

Every function takes the program's options as keyword arguments:

    sites={"hmdb": "https://mirror.example/hmdb"}
                          this call's base address of a site (the others: the
                          environment's METAWEAVE_*_SITE, read at each call, else the public
                          sites)
    rate=2 | {"hmdb": 2}  at most 2 requests a second to every site of the call, or to HMDB
                          (0: no limit)
    cache=True|False|dir  keep pages across runs (the default), keep none, or keep them in dir
    max_age="7d"          a kept page older than this is asked for again (text, a number of
                          days, or a datetime.timedelta)
    offline=True          read only kept pages
    strict=True           pages laid out unlike the site's usual page count as unreadable
    record="run.json"     write a record of the run
    demo=True             the bundled sample sites instead of the public ones
    progress=None|False|callback
                          None (the default): a tqdm bar (tqdm.auto, so a widget in a notebook)
                          where tqdm can be imported, else a line on stderr every few seconds;
                          False: nothing; a callable: called as
                          callback(stage, done, total, message) while the run goes
    tables="tidy"|"files" the tidy tables (the default) or those of the run's own files
    frames=None|bool      pandas DataFrames (None: when pandas can be imported) or Tables

Pages that could not be read are listed in ``result.unreadable`` and pages laid out unlike
the site's usual page in ``result.notices``; neither raises. Of a list's accessions,
``result.not_found`` names those the site does not hold, ``result.not_read`` each one the
result lacks with its fate and reason, and ``result.fates`` counts them all. Input refused
before any request raises ``InputRejected`` (a ``ValueError`` too); a run whose sites cannot be reached raises ``SiteUnreachable``; any
other failure ``Error``. Ctrl-C stops a run within about a second and raises
``KeyboardInterrupt`` ("stopped: 60 of 300 pages read and kept; the same command goes on from
there": the same call goes on from there), leaving no file half written, whatever the runs
of other threads hold.
The GIL is released while a run goes. Each call's settings are its own: calls of other threads
go side by side whatever their settings (only a site's pace is shared, so that together they
stay polite). A keyword of the wrong type raises ``TypeError`` naming it and the forms it
takes. As the program ends, the runs that daemon threads have under way are stopped and their
scratch folders removed.

    >>> import metaweave
    >>> result = metaweave.lookup("hmdb", ["HMDB0000122"], demo=True)
    >>> result["accessions"].loc[0, "common_name"]
    'D-Glucose'
"""

from __future__ import annotations

import atexit as _atexit
import contextlib as _contextlib
import os as _os
import shutil as _shutil
import sys as _sys
import tempfile as _tempfile
import threading as _threading
import time as _time
from pathlib import Path as _Path
from typing import Iterable, NamedTuple, Optional, Sequence, Union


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


class InputRejected(Error, ValueError):
    """The input was refused before any request (a field, a setting, the IDs)."""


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
#: The accessions of a run: a list of text, or the path of an IDs file.
Ids = Union[Iterable[str], str, _os.PathLike]
Folder = Union[str, _os.PathLike]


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
    def _from_value(cls, value: dict) -> "Table":
        # The run's own table: a column whose every cell reads as a number holds numbers (each
        # with the text the site wrote it as), the others texts; None where a cell is empty.
        width = len(value["columns"])
        rows: list[list[Cell]] = [[None] * width for _ in value["index"]]
        for c, (numeric, cells) in enumerate(value["data"]):
            for r, cell in enumerate(cells):
                if cell is not None:
                    rows[r][c] = Number(*cell) if numeric else cell
        return cls(value["index_name"], list(value["columns"]), list(value["index"]), rows)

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


class TidyTable:
    """A tidy table: one row per fact, ``fields`` of (name, type, unit, description) with the
    Table Schema types string, number, integer, boolean and datetime, and ``rows`` whose cells
    are str, float, int, bool or None (missing). Its resource, with the same fields, is in the
    run's ``tidy/datapackage.json``."""

    def __init__(self, name: str, description: str, fields: list, rows: list):
        self.name = name
        self.description = description
        self.fields = fields
        self.rows = rows

    @classmethod
    def _from_value(cls, value: dict) -> "TidyTable":
        columns = value["columns"]
        rows = [list(cells) for cells in zip(*columns)] if columns else []
        return cls(value["name"], value["description"], [tuple(f) for f in value["fields"]],
                   rows)

    @property
    def columns(self) -> list:
        return [field[0] for field in self.fields]

    def to_pandas(self):
        """The table as a typed pandas DataFrame: float64 numbers (NaN where missing), Int64
        whole numbers, boolean, datetime64 in UTC, and text as str (None where missing)."""
        import pandas

        data = {}
        for c, (name, kind, _unit, _description) in enumerate(self.fields):
            values = [row[c] for row in self.rows]
            if kind == "number":
                data[name] = pandas.Series(values, dtype="float64")
            elif kind == "integer":
                data[name] = pandas.Series(values, dtype="Int64")
            elif kind == "boolean":
                data[name] = pandas.Series(values, dtype="boolean")
            elif kind == "datetime":
                data[name] = pandas.to_datetime(pandas.Series(values, dtype="object"), utc=True)
            else:
                data[name] = pandas.Series(values, dtype="object")
        return pandas.DataFrame(data, columns=self.columns)

    def to_csv(self, path: Union[str, _os.PathLike]) -> None:
        """Writes the table as the run writes it in tidy/."""
        def text(cell) -> str:
            if cell is None:
                return ""
            if isinstance(cell, bool):
                return "true" if cell else "false"
            return repr(cell) if isinstance(cell, float) else str(cell)

        lines = [",".join(_csv_field(name) for name in self.columns)]
        lines += [",".join(_csv_field(text(cell)) for cell in row) for row in self.rows]
        with open(path, "w", encoding="utf-8", newline="") as out:
            out.write("\n".join(lines) + "\n")

    def __len__(self) -> int:
        return len(self.rows)

    def __repr__(self) -> str:
        return f"<metaweave.TidyTable {self.name}: {len(self.rows)} rows, {len(self.fields)} fields>"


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


_OPTIONS = ("sites", "rate", "cache", "max_age", "offline", "strict", "record", "demo")


def _type_error(keyword: str, forms: str, value) -> TypeError:
    return TypeError(f"{keyword}= takes {forms}, not {type(value).__name__} {_shown(value)}")


def _is_number(value) -> bool:
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def _site_key(keyword: str, key) -> str:
    if not isinstance(key, str):
        raise _type_error(keyword, "a dict keyed by site name (str)", key)
    if key not in _metaweave.site_keys():
        raise InputRejected(f"{keyword}=: no site \"{key}\"; the sites are "
                            + ", ".join(_metaweave.site_keys()))
    return key


def _settings(function: str, shown_args: str, options: dict) -> dict:
    """The call's settings as values, each keyword checked; the rest is the environment's as it
    is now, read by the run."""
    settings: dict = {}
    sites = options.get("sites")
    if sites is not None:
        if not isinstance(sites, dict):
            raise _type_error("sites", 'a dict from site name to base address, such as '
                              '{"hmdb": "https://mirror.example/hmdb"}', sites)
        settings["sites"] = {}
        for key, base in sites.items():
            if not isinstance(base, str):
                raise _type_error(f"sites[{key!r}]", "a base address (str)", base)
            settings["sites"][_site_key("sites", key)] = base
    rate = options.get("rate")
    if rate is not None:
        forms = ('a number of requests a second (every site of the call; 0: no limit) or a dict '
                 'from site name to that number, such as {"hmdb": 2}')
        if _is_number(rate):
            rates = {key: rate for key in _metaweave.site_keys()}
        elif isinstance(rate, dict):
            rates = {_site_key("rate", key): value for key, value in rate.items()}
        else:
            raise _type_error("rate", forms, rate)
        for key, value in rates.items():
            if not _is_number(value):
                raise _type_error(f"rate[{key!r}]", "a number of requests a second", value)
            if not value >= 0:
                raise InputRejected(f"rate=: {value} requests a second for {key}; 0 or more")
        settings["rates"] = {key: float(value) for key, value in rates.items()}
    cache = options.get("cache", True)
    if cache is False:
        settings["store"] = False
    elif isinstance(cache, (str, _os.PathLike)):
        settings["store"] = _os.fspath(cache)
    elif cache is not True and cache is not None:
        raise _type_error("cache", "True (the user's cache folder), False (none) or a folder "
                          "(str or os.PathLike)", cache)
    max_age = options.get("max_age")
    if max_age is not None:
        import datetime
        if isinstance(max_age, datetime.timedelta):
            settings["max_age"] = f"{int(max_age.total_seconds())}s"
        elif _is_number(max_age):
            settings["max_age"] = f"{int(max_age * 86400)}s"
        elif isinstance(max_age, str):
            settings["max_age"] = max_age
        else:
            raise _type_error("max_age", 'a duration: text ("12h", "30m", "7d"), a number of '
                              'days or a datetime.timedelta', max_age)
    for flag in ("offline", "strict", "demo"):
        value = options.get(flag, False)
        if not isinstance(value, bool):
            raise _type_error(flag, "True or False", value)
        settings[flag] = value
    record = options.get("record")
    if record is not None:
        if not isinstance(record, (str, _os.PathLike)):
            raise _type_error("record", "the path of the record to write (str or os.PathLike)",
                              record)
        settings["record"] = _os.fspath(record)
    given = ", ".join(f"{k}={options[k]!r}" for k in _OPTIONS if k in options)
    settings["invocation"] = f"metaweave.{function}({shown_args}{', ' if given else ''}{given})"
    return settings


def _failure(outcome: dict) -> str:
    return outcome["failure_text"]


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


class _Call(NamedTuple):
    """A command asked for by value: its words, its inputs (name, value), and the function of
    the module that asks, with its arguments as a reader would write them (for the record)."""

    command: list
    inputs: list
    function: str
    shown: str


def _run(call: _Call, options: dict, accessions: Optional["_Accessions"] = None,
         failures_raise: bool = True) -> dict:
    progress = _progress_of(options.pop("progress", None))
    unknown = set(options) - set(_OPTIONS) - {"frames", "tables"}
    if unknown:
        raise TypeError(f"{call.function}() got unknown keywords: " + ", ".join(sorted(unknown))
                        + "; the settings are " + ", ".join(_OPTIONS)
                        + ", progress and frames")
    settings = _settings(call.function, call.shown, options)
    settings["tidy"] = _tables(options) == "tidy"
    inputs = list(call.inputs)
    listed = None
    if accessions is not None:
        if accessions.path is not None:
            inputs.append(("ids", accessions.path))
        else:
            listed = accessions.listed
    try:
        try:
            outcome = _metaweave.run(call.command, inputs, listed, "ids.csv", settings, progress)
        except _metaweave.InputRejectedError as refused:
            raise InputRejected(str(refused)) from None
    finally:
        if isinstance(progress, _ShownProgress):
            progress.close()
    code = outcome["code"]
    if code == 2:
        raise InputRejected(_failure(outcome))
    if code == 1 and failures_raise:
        if outcome["unreachable"]:
            raise SiteUnreachable(_failure(outcome))
        raise Error(_failure(outcome))
    return outcome


def _tables(options: dict) -> str:
    tables = options.get("tables", "tidy")
    if tables not in ("tidy", "files"):
        raise _type_error("tables", '"tidy" (the tidy tables, typed) or "files" (the tables of '
                          "the run's own files)", tables)
    return tables


def _frames(options: dict) -> bool:
    frames = options.get("frames")
    if frames is not None and not isinstance(frames, bool):
        raise _type_error("frames", "None (DataFrames where pandas can be imported), True or "
                          "False", frames)
    if frames is None:
        try:
            import pandas  # noqa: F401
        except ImportError:
            return False
        return True
    return bool(frames)


def _result(outcome: dict, frames: bool, tidy: bool = False) -> Result:
    result = Result()
    result.unreadable = [UnreadablePage(**page) for page in outcome["unreadable"]]
    result.notices = list(outcome["notices"])
    result.notes = list(outcome["notes"])
    result.not_found = list(outcome["not_found"])
    result.not_read = [dict(item) for item in outcome["not_read"]]
    result.fates = dict(outcome["fates"])
    if tidy and outcome["tidy"]:
        # The tidy tables by their names ("accessions", "properties"); a run that has none
        # (a catalogue that answered with a text) gives its own files' tables.
        for value in outcome["tidy"]:
            table = TidyTable._from_value(value)
            result[table.name] = table.to_pandas() if frames else table
        return result
    for name, value in outcome["tables"]:
        table = Table._from_value(value)
        result[name] = table.to_pandas() if frames else table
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


def _tables_run(call: _Call, options: dict, ids=None) -> Result:
    # The run writes its files into a scratch folder, which goes with the call; its tables come
    # back as values.
    accessions = None if ids is None else _accessions(ids)
    frames = _frames(options)
    with _scratch_folder(prefix="metaweave-") as scratch:
        call = call._replace(inputs=call.inputs + [("out", str(scratch / "out"))])
        outcome = _run(call, options, accessions)
        result = _result(outcome, frames, _tables(options) == "tidy")
    if accessions is not None:
        result.notes = accessions.notes + result.notes
    return result


def _files_run(call: _Call, options: dict, out, ids=None, suffixes=(".png", ".svg")) -> Result:
    # Files the user keeps (charts, images): written in a scratch folder inside `out`, then
    # moved into it whole; ``files`` lists exactly what the run wrote.
    if not isinstance(out, (str, _os.PathLike)):
        raise _type_error("out", "a folder (str or os.PathLike)", out)
    accessions = None if ids is None else _accessions(ids)
    frames = _frames(options)
    target = _Path(out)
    target.mkdir(parents=True, exist_ok=True)
    with _scratch_folder(prefix=".metaweave-", dir=target) as scratch:
        call = call._replace(inputs=call.inputs + [("out", str(scratch / "out"))])
        outcome = _run(call, options, accessions)
        result = _result(outcome, frames, _tables(options) == "tidy")
        for written in outcome["files"]:
            path = _Path(written)
            if path.suffix in suffixes and path.is_file():
                _os.replace(path, target / path.name)
                result.files.append(str(target / path.name))
    if accessions is not None:
        result.notes = accessions.notes + result.notes
    return result


def _text(keyword: str, value, forms: str = "text (str)") -> str:
    if not isinstance(value, str):
        raise _type_error(keyword, forms, value)
    return value


def _number_text(keyword: str, value) -> str:
    # A number goes as the dialog's field would hold it typed; text as it is.
    if _is_number(value):
        return repr(value) if isinstance(value, float) else str(value)
    if isinstance(value, str):
        return value
    raise _type_error(keyword, "a number (int, float) or its text", value)


def _texts(keyword: str, values, forms: str) -> str:
    # A list of items, or text separated by commas or line breaks: as the dialog's field holds
    # it, one item a line.
    if isinstance(values, str):
        return values
    if not hasattr(values, "__iter__") or isinstance(values, (bytes, bytearray, dict)):
        raise _type_error(keyword, forms, values)
    return "\n".join(_number_text(keyword, v) if not isinstance(v, str) else v for v in values)


def _flag(keyword: str, value) -> bool:
    if not isinstance(value, bool):
        raise _type_error(keyword, "True or False", value)
    return value


def _inputs(**given) -> list:
    # The inputs that were given, by the option's name ("parent_mass" -> "parent-mass").
    return [(name.replace("_", "-"), value) for name, value in given.items()
            if value is not None and value is not False]


def _shown_args(*args) -> str:
    return ", ".join(_shown(a, 40) for a in args)


# ---------------------------------------------------------------------------------------------
# The runs


def _db(db, keyword: str = "db") -> str:
    return _text(keyword, db, 'a database name (str), such as "hmdb"')


def lookup(db: str, ids: Ids, **options) -> Result:
    """Every entry-page section of each accession (``metaweave-cli lookup``).

    db: "hmdb", "lmdb", "ymdb", "t3db" or "all" (each accession from its own database).
    ids: a list of accessions (text; NaN, a pandas column's gap, is skipped with a note), or
    the path (``pathlib.Path``, or a ``str`` that names a file) of an IDs file. Every function
    that takes ``ids`` takes them so.
    """
    call = _Call(["lookup"], _inputs(database=_db(db)), "lookup", _shown_args(db, ids))
    return _tables_run(call, options, ids)


def search(db: str, query: str, searcher: Optional[str] = None, **options) -> Result:
    """What the site's text search finds (``metaweave-cli search``).

    db: "hmdb", "lmdb", "ymdb", "t3db" or "all"; searcher (hmdb only): "metabolites" (the
    default), "diseases", "pathways", "proteins" or "reactions".
    """
    inputs = _inputs(database=_db(db), query=_text("query", query),
                     searcher=None if searcher is None else _text("searcher", searcher))
    return _tables_run(_Call(["search"], inputs, "search", _shown_args(db, query)), options)


def mass(db: str, lo, hi, type: Optional[str] = None, status: Optional[str] = None,
         **options) -> Result:
    """The metabolites whose mass lies from ``lo`` to ``hi`` daltons (``metaweave-cli mass``).

    type: "molecular" (average mass, the default) or "monoisotopic"; status (hmdb, lmdb):
    "quantified" (the default), "detected" or "expected".
    """
    inputs = _inputs(database=_db(db), **{"from": _number_text("lo", lo)},
                     to=_number_text("hi", hi),
                     type=None if type is None else _text("type", type),
                     status=None if status is None else _text("status", status))
    return _tables_run(_Call(["mass"], inputs, "mass", _shown_args(db, lo, hi)), options)


def ms(db: str, masses, adducts, mode: str, tolerance, unit: str, **options) -> Result:
    """The site's MS search (``metaweave-cli ms``).

    masses: daltons (a list, or text separated by commas or line breaks; at most 700);
    adducts: as the site names them ("M+H"); mode: "positive", "negative" or "neutral";
    unit: "Da" or "ppm".
    """
    inputs = _inputs(database=_db(db),
                     masses=_texts("masses", masses, "a list of masses or their text"),
                     adducts=_texts("adducts", adducts, 'a list of adducts ("M+H") or their '
                                    "text"),
                     mode=_text("mode", mode), tolerance=_number_text("tolerance", tolerance),
                     unit=_text("unit", unit))
    return _tables_run(_Call(["ms"], inputs, "ms", _shown_args(db, masses, adducts)), options)


def msms(db: str, peaks, parent_mass, parent_tolerance, parent_unit: str, mode: str, cid: str,
         mz_tolerance, mz_unit: str, predicted: bool = False, **options) -> Result:
    """The site's MS/MS search (``metaweave-cli msms``).

    peaks: (m/z, intensity) pairs, or text ("41.5 0.2, 60.1 1"); mode: "positive" or
    "negative"; cid: "low", "med" or "high"; units: "Da" or "ppm".
    """
    if not isinstance(peaks, str):
        forms = 'a list of (m/z, intensity) pairs, or their text ("41.5 0.2, 60.1 1")'
        try:
            pairs = [(mz, intensity) for mz, intensity in peaks]
        except (TypeError, ValueError):
            raise _type_error("peaks", forms, peaks) from None
        peaks = "\n".join(f"{_number_text('peaks', mz)} {_number_text('peaks', intensity)}"
                          for mz, intensity in pairs)
    inputs = _inputs(database=_db(db), peaks=peaks,
                     parent_mass=_number_text("parent_mass", parent_mass),
                     parent_tolerance=_number_text("parent_tolerance", parent_tolerance),
                     parent_unit=_text("parent_unit", parent_unit), mode=_text("mode", mode),
                     cid=_text("cid", cid), mz_tolerance=_number_text("mz_tolerance", mz_tolerance),
                     mz_unit=_text("mz_unit", mz_unit), predicted=_flag("predicted", predicted))
    return _tables_run(_Call(["msms"], inputs, "msms", _shown_args(db, peaks)), options)


def smpdb(ids: Ids, filter: Optional[str] = None, images_to: Optional[Folder] = None,
          members: bool = False, **options) -> Result:
    """The SMPDB pathways of HMDB accessions (``metaweave-cli smpdb``).

    filter: "physiological", "metabolic", "signaling", "drug-metabolism", "drug-action" or
    "disease"; images_to: a folder for each pathway's image (SMP….svg, listed in
    ``result.files``); members: list each pathway's small molecules too.
    """
    inputs = _inputs(filter=None if filter is None else _text("filter", filter),
                     members=_flag("members", members), images=images_to is not None)
    call = _Call(["smpdb"], inputs, "smpdb", _shown_args(ids))
    if images_to is None:
        return _tables_run(call, options, ids)
    return _files_run(call, options, images_to, ids, (".svg",))


def kegg(source: str, ids: Ids, **options) -> Result:
    """The KEGG pathways of the compounds of LMDB, T3DB or ReSpect accessions
    (``metaweave-cli kegg``); source: "lmdb", "t3db" or "respect"."""
    call = _Call(["kegg"], _inputs(database=_db(source, "source")), "kegg",
                 _shown_args(source, ids))
    return _tables_run(call, options, ids)


def respect_records(ids: Ids, **options) -> Result:
    """The ReSpect spectrum records of the accessions (``metaweave-cli respect records``)."""
    return _tables_run(_Call(["respect", "records"], [], "respect_records", _shown_args(ids)),
                       options, ids)


def respect_keyword(name: Optional[str] = None, formula: Optional[str] = None,
                    exactmass=None, tolerance=None, **options) -> Result:
    """The ReSpect records that the keyword search finds (``metaweave-cli respect keyword``)."""
    inputs = _inputs(name=None if name is None else _text("name", name),
                     formula=None if formula is None else _text("formula", formula),
                     exactmass=None if exactmass is None else _number_text("exactmass", exactmass),
                     tolerance=None if tolerance is None else _number_text("tolerance", tolerance))
    call = _Call(["respect", "keyword"], inputs, "respect_keyword",
                 _shown_args(*[v for v in (name, formula, exactmass, tolerance) if v is not None]))
    return _tables_run(call, options)


def respect_peaks(ids: Ids, out: Folder, dpi: Optional[int] = None, **options) -> Result:
    """The peak chart of each ReSpect accession, as ACCESSION.png in ``out``
    (``metaweave-cli respect peaks``); their paths in ``result.files``. dpi: a whole number
    (600)."""
    inputs = _inputs(dpi=None if dpi is None else _number_text("dpi", dpi))
    call = _Call(["respect", "peaks"], inputs, "respect_peaks", _shown_args(ids, out))
    return _files_run(call, options, out, ids)


def browse(operation: str, **filters) -> Result:
    """A browse catalogue of the sites (``metaweave-cli browse``): "BroDis", "Biospecimen",
    "Bioclass", "BioBro", "MetaboBro", "ClassBro", "BroComp", "BroCat"; its filters as keyword
    arguments (``status="x"`` for ``--status x``, a list for a filter of several values,
    ``True`` for a filter alone). "structures" takes
    ``accession`` and ``out``, and lists the image in ``result.files``."""
    options = {k: filters.pop(k) for k in list(filters)
               if k in _OPTIONS + ("progress", "frames", "tables")}
    out = filters.pop("out", None)
    inputs = []
    for key, value in filters.items():
        if isinstance(value, bool) or isinstance(value, str):
            inputs.append((key.replace("_", "-"), value))
        elif isinstance(value, (list, tuple)) and all(isinstance(v, str) for v in value):
            inputs.append((key.replace("_", "-"), list(value)))
        elif value is not None:
            raise _type_error(key, "text (str), a list of texts, or True", value)
    call = _Call(["browse", _text("operation", operation)], inputs, "browse",
                 _shown_args(operation))
    if out is not None:
        return _files_run(call, options, out)
    return _tables_run(call, options)


def visualize(db: str, ids: Ids, out: Folder, disposition: bool = False,
              biological: bool = False, predicted: bool = False, style: Optional[str] = None,
              dpi: Optional[int] = None, color: Optional[str] = None, transparent: bool = False, **options) -> Result:
    """The charts of where the metabolites occur and of their predicted properties, as PNG
    files in ``out`` (``metaweave-cli visualize``); their paths in ``result.files``.

    db: "hmdb" (with at least one of disposition, biological, predicted), "lmdb", "ymdb",
    "t3db" or "all"; style: "pastel" (the default), "classic", "whitegrid", "grayscale" or
    "dark_background"; dpi: a whole number (600); color: a name or #rrggbb (blue).
    """
    inputs = _inputs(database=_db(db), disposition=_flag("disposition", disposition),
                     biological=_flag("biological", biological),
                     predicted=_flag("predicted", predicted),
                     transparent=_flag("transparent", transparent),
                     style=None if style is None else _text("style", style),
                     dpi=None if dpi is None else _number_text("dpi", dpi),
                     color=None if color is None else _text("color", color))
    call = _Call(["visualize"], inputs, "visualize", _shown_args(db, ids, out))
    return _files_run(call, options, out, ids)


def doctor(sites: Optional[Sequence[str]] = None, **options) -> dict:
    """Checks what each site's pages hold (``metaweave-cli doctor``): probe -> "ok" or what
    is wrong with it."""
    if isinstance(sites, dict):  # the sites' addresses, as every function takes them
        options["sites"], sites = sites, None
    names = [] if sites is None else sites
    if isinstance(names, str) or not all(isinstance(n, str) for n in names):
        raise _type_error("sites", 'a list of site names, such as ["hmdb", "kegg"]', sites)
    inputs = [("sites", list(names))] if names else []
    # A probe that fails is part of the report, not an error of the call.
    outcome = _run(_Call(["doctor"], inputs, "doctor", _shown_args(*names)), options,
                   failures_raise=False)
    report = dict(outcome["checks"])
    if not report and outcome["code"] != 0:
        raise Error(_failure(outcome))
    return report


def demo_ids_file() -> str:
    """The bundled sample IDs file, with a column for every database (for demo=True)."""
    return _metaweave.data_path("demo/ids.csv")


# What the module offers: every name of its own that is not private (a new function is in it
# without a list to keep).
__all__ = [name for name, value in list(globals().items())
           if not name.startswith("_") and getattr(value, "__module__", None) == __name__]
