"""What the module takes as a run's accessions: a list of text, or the path of an IDs file
(a pathlib.Path, or a str naming a file, as pandas users write paths). An item that is no
text is refused before any request, and every refusal names what the user gave, never a file
of the module's own; NaN, the gap of a pandas column, is skipped with a note."""

import tempfile

import pytest

import metaweave

NAN = float("nan")

# Each is refused: what is given as `ids`, and the words of the refusal that name it.
REFUSED = [
    ("None among the accessions", ["HMDB0000122", None], "None (item 2)"),
    ("bytes among them", [b"HMDB0000122"], "b'HMDB0000122' (item 1)"),
    ("numbers among them", ["HMDB0000122", 122, 1.5], "122 (item 2), 1.5 (item 3)"),
    ("text no file can hold", ["HMDB\udc80"], "'HMDB\\udc80' (item 1)"),
    ("bytes for the list", b"HMDB0000122", "b'HMDB0000122' is neither a list"),
    ("a number for the list", 122, "122 is neither a list"),
    ("an empty list", [], "the list [] holds no accession"),
    ("blank text only", ["", "  "], "the list ['', '  '] holds no accession"),
    ("missing values only", [NAN, NAN], "holds no accession (missing values only)"),
    ("the path of no file", "no/such/ids.csv", "no/such/ids.csv"),
]


@pytest.mark.parametrize("name,ids,words", REFUSED, ids=[case[0] for case in REFUSED])
def test_what_is_no_accession_is_refused_naming_the_users_input(name, ids, words):
    with pytest.raises(metaweave.InputRejected) as refused:
        metaweave.lookup("hmdb", ids, demo=True, frames=False, tables="files")
    message = str(refused.value)
    assert words in message
    assert tempfile.gettempdir() + "/metaweave-" not in message


def test_a_refused_list_makes_no_folder_for_the_charts(tmp_path):
    with pytest.raises(metaweave.InputRejected):
        metaweave.visualize("hmdb", ["HMDB0000122", None], tmp_path / "charts", predicted=True,
                            demo=True)
    assert not (tmp_path / "charts").exists()


def test_missing_values_are_skipped_with_a_note():
    result = metaweave.lookup("hmdb", ["HMDB0000122", NAN, "HMDB0000064"], demo=True,
                              frames=False, tables="files")
    assert result["Geninfo_ids.csv"].index == ["HMDB0000122", "HMDB0000064"]
    assert "ids: 1 missing value of the list skipped (item 2)" in result.notes


def test_a_pandas_columns_gaps_are_skipped_whatever_its_type():
    pandas = pytest.importorskip("pandas")
    for column in (pandas.Series(["HMDB0000122", NAN, "HMDB0000064"]),
                   pandas.Series(["HMDB0000122", None, "HMDB0000064"], dtype="string")):
        result = metaweave.lookup("hmdb", column, demo=True, frames=False, tables="files")
        assert result["Geninfo_ids.csv"].index == ["HMDB0000122", "HMDB0000064"], column.dtype
        assert any("missing value" in note for note in result.notes)


def test_a_str_that_names_a_file_is_read_as_the_ids_file(tmp_path, monkeypatch):
    (tmp_path / "my_ids.csv").write_text("IDs_HMDB\nHMDB0000122\nHMDB0000064\n")
    monkeypatch.chdir(tmp_path)
    for path in ("my_ids.csv", str(tmp_path / "my_ids.csv")):
        result = metaweave.lookup("hmdb", path, demo=True, frames=False, tables="files")
        # The run's files carry the name of the IDs file it read.
        assert result["Geninfo_my_ids.csv"].index == ["HMDB0000122", "HMDB0000064"], path


def test_a_str_that_names_no_file_is_one_accession():
    result = metaweave.lookup("hmdb", "HMDB0000122", demo=True, frames=False, tables="files")
    assert result["Geninfo_ids.csv"].index == ["HMDB0000122"]
