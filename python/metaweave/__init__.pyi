# Type hints of the metaweave module.
import os
from typing import Any, Callable, Iterable, NamedTuple, Optional, Sequence, Union

import pandas

__version__: str

Progress = Union[None, bool, Callable[[str, int, int, str], None]]  # None: a bar; False: none
Ids = Union[Iterable[str], str, os.PathLike]
Cache = Union[bool, str, os.PathLike]

class Error(Exception): ...
class InputRejected(Error, ValueError): ...
class SiteUnreachable(Error): ...

class UnreadablePage(NamedTuple):
    accession: str
    url: str
    reason: str
    http_status: int
    file: str
    description: str

class Number(float):
    text: str
    def __new__(cls, value: float, text: str) -> Number: ...

Cell = Union[str, float, None]

class Table:
    index_name: str
    columns: list[str]
    index: list[str]
    rows: list[list[Cell]]
    def __init__(self, index_name: str, columns: list[str], index: list[str],
                 rows: list[list[Cell]]) -> None: ...
    def to_csv(self, path: Union[str, os.PathLike]) -> None: ...
    def to_pandas(self) -> pandas.DataFrame: ...
    def __len__(self) -> int: ...

class Result(dict[str, Union[Table, pandas.DataFrame]]):
    unreadable: list[UnreadablePage]
    notices: list[str]
    notes: list[str]
    files: list[str]
    not_found: list[str]
    not_read: list[dict[str, Any]]
    fates: dict[str, int]

# Every run also takes: sites: dict[str, str] = ..., rate: float | dict[str, float] = ...,
# cache: Cache = True, max_age: str | float | datetime.timedelta = "7d", offline: bool = False,
# strict: bool = False, record: str | os.PathLike = ..., demo: bool = False,
# progress: Progress = ..., frames: bool | None = None.

def lookup(db: str, ids: Ids, **options: Any) -> Result: ...
def search(db: str, query: str, searcher: Optional[str] = None, **options: Any) -> Result: ...
def mass(db: str, lo: Union[float, str], hi: Union[float, str], type: Optional[str] = None,
         status: Optional[str] = None, **options: Any) -> Result: ...
def ms(db: str, masses: Union[str, Iterable[float]], adducts: Union[str, Iterable[str]],
       mode: str, tolerance: Union[float, str], unit: str, **options: Any) -> Result: ...
def msms(db: str, peaks: Union[str, Iterable[tuple[float, float]]],
         parent_mass: Union[float, str], parent_tolerance: Union[float, str], parent_unit: str,
         mode: str, cid: str, mz_tolerance: Union[float, str], mz_unit: str,
         predicted: bool = False, **options: Any) -> Result: ...
def smpdb(ids: Ids, filter: Optional[str] = None,
          images_to: Union[str, os.PathLike, None] = None, members: bool = False,
          **options: Any) -> Result: ...
def kegg(source: str, ids: Ids, **options: Any) -> Result: ...
def respect_records(ids: Ids, **options: Any) -> Result: ...
def respect_keyword(name: Optional[str] = None, formula: Optional[str] = None,
                    exactmass: Union[float, str, None] = None,
                    tolerance: Union[float, str, None] = None, **options: Any) -> Result: ...
def respect_peaks(ids: Ids, out: Union[str, os.PathLike], dpi: Optional[int] = None,
                  **options: Any) -> Result: ...
def browse(operation: str, **filters: Any) -> Result: ...
def visualize(db: str, ids: Ids, out: Union[str, os.PathLike], disposition: bool = False,
              biological: bool = False, predicted: bool = False, style: Optional[str] = None,
              dpi: Optional[int] = None, color: Optional[str] = None, transparent: bool = False,
              **options: Any) -> Result: ...
def doctor(sites: Optional[Sequence[str]] = None, **options: Any) -> dict[str, str]: ...
def demo_ids_file() -> str: ...
