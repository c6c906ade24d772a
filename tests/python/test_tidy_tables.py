"""--tidy: beside the run's own files, which stay byte for byte what a run without it writes,
long and typed tables in tidy/ and their data package descriptor; every cell of every table
reads as its field's type, the keys hold, and runs into one folder keep each other's tables."""

import csv
import json
import os
import re
import subprocess
from pathlib import Path

import pytest

CLI = os.environ["METAWEAVE_CLI"]
IDS = {
    "hmdb": ("IDs_HMDB", ["HMDB0000122", "HMDB0000064", "HMDB0000001", "HMDB9999999"]),
    "lmdb": ("IDs_LMDB", ["LMDB00001", "LMDB00005", "LMDB99999"]),
    "ymdb": ("IDs_YMDB", ["YMDB00001", "YMDB00002"]),
    "t3db": ("IDs_T3DB", ["T3D0001", "T3D0002"]),
}


def lookup(db: str, out: Path, tmp_path: Path, *flags) -> None:
    column, accessions = IDS[db]
    ids = tmp_path / "ids.csv"
    ids.write_text("\n".join([column] + accessions) + "\n")
    done = subprocess.run([CLI, "--demo", *flags, "lookup", db, "--ids", str(ids), "--out",
                           str(out)], capture_output=True, text=True)
    assert done.returncode in (0, 3), done.stderr


def files(folder: Path) -> dict:
    # The demo's sites answer on a new port at every start, which the list of the accessions
    # not read names.
    return {p.name: re.sub(rb"127\.0\.0\.1:\d+", b"127.0.0.1:PORT", p.read_bytes())
            for p in folder.iterdir() if p.is_file()}


# How a cell of each Table Schema type is written: missing is an empty cell, which every
# type takes.
FORMS = {
    "string": re.compile(r".*", re.S),
    "number": re.compile(r"-?(\d+(\.\d*)?|\.\d+)([eE][-+]?\d+)?"),
    "integer": re.compile(r"-?\d+"),
    "boolean": re.compile(r"true|false"),
    "datetime": re.compile(r"\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z"),
}


def check_package(tidy: Path) -> dict:
    """Reads every resource by its own schema; gives the rows of each, by resource name."""
    package = json.loads((tidy / "datapackage.json").read_text())
    assert package["profile"] == "tabular-data-package"
    rows = {}
    for resource in package["resources"]:
        assert re.fullmatch(r"[-a-z0-9._/]+", resource["name"]), resource["name"]
        schema = resource["schema"]
        names = [field["name"] for field in schema["fields"]]
        assert len(set(names)) == len(names), resource["name"]
        with open(tidy / resource["path"], newline="", encoding="utf-8") as table:
            records = list(csv.reader(table))
        assert records[0] == names, resource["name"]
        for record in records[1:]:
            assert len(record) == len(names), (resource["name"], record)
            for field, cell in zip(schema["fields"], record):
                assert cell == "" or FORMS[field["type"]].fullmatch(cell), \
                    (resource["name"], field["name"], cell)
                assert cell not in ("NaN", "Not Available"), (resource["name"], field["name"])
        rows[resource["name"]] = [dict(zip(names, r)) for r in records[1:]]
        key = schema.get("primaryKey")
        if key:
            keys = [tuple(r[k] for k in key) for r in rows[resource["name"]]]
            assert len(set(keys)) == len(keys), resource["name"]
    for resource in package["resources"]:
        for foreign in resource["schema"].get("foreignKeys", []):
            target = foreign["reference"]["resource"]
            known = {r[foreign["reference"]["fields"]] for r in rows[target]}
            for row in rows[resource["name"]]:  # missing refers to nothing, as in SQL
                assert row[foreign["fields"]] in known | {""}, (resource["name"], row)
    return rows


def test_the_runs_own_files_stay_as_they_are_and_the_tidy_tables_read_by_their_schema(tmp_path):
    plain, tidy = tmp_path / "plain", tmp_path / "tidy"
    for db in IDS:
        lookup(db, plain / db, tmp_path)
        lookup(db, tidy, tmp_path, "--tidy")
        written = files(tidy)
        assert {name: written[name] for name in files(plain / db)} == files(plain / db), db
    assert not (plain / "hmdb" / "tidy").exists()
    rows = check_package(tidy / "tidy")
    # Four runs into one folder: each keeps its tables, the descriptor lists them all.
    for run in ("searchusingid-hmdb-ids", "searchusingid-lmdb-ids", "searchusingid-ymdb-ids",
                "searchusingid-t3db-ids"):
        assert f"{run}-accessions" in rows and f"{run}-properties" in rows, run

    accessions = {r["accession"]: r for r in rows["searchusingid-hmdb-ids-accessions"]}
    assert list(accessions) == IDS["hmdb"][1]  # one row per accession asked, in its order
    assert accessions["HMDB9999999"]["fate"] == "not found"
    assert accessions["HMDB9999999"]["common_name"] == ""  # missing, not "NaN"
    assert accessions["HMDB0000122"]["average_molecular_weight"] == "180.1559"
    assert accessions["HMDB0000122"]["creation_date"] == "2005-11-16T15:48:42Z"
    properties = rows["searchusingid-hmdb-ids-properties"]
    solubility = next(r for r in properties if r["accession"] == "HMDB0000122"
                      and r["property"] == "Water Solubility" and r["kind"] == "experimental")
    assert (solubility["value"], solubility["unit"], solubility["condition"]) == \
        ("1200", "mg/mL", "at 30 °C")
    concentrations = rows["searchusingid-hmdb-ids-concentrations"]
    csf = next(r for r in concentrations if r["biospecimen"] == "Cerebrospinal Fluid (CSF)")
    assert (csf["value"], csf["low"], csf["high"], csf["unit"], csf["kind"]) == \
        ("3300", "2800", "4400", "uM", "normal")


def test_the_pages_own_lists_and_ids_come_from_the_pages_read_without_a_request(tmp_path):
    counts = {}
    for flags in ([], ["--tidy"]):
        record = tmp_path / f"record{len(flags)}.json"
        lookup("hmdb", tmp_path / f"out{len(flags)}", tmp_path, "--record", str(record), *flags)
        counts[bool(flags)] = json.loads(record.read_text())["pages"]
    assert counts[True]["from_network"] == counts[False]["from_network"], counts
    rows = check_package(tmp_path / "out1" / "tidy")
    locations = [(r["list"], r["location"]) for r in rows["searchusingid-hmdb-ids-locations"]
                 if r["accession"] == "HMDB0000122"]
    # Items of many words, each whole, as the page lists them.
    assert ("Biospecimen Locations", "Cerebrospinal Fluid (CSF)") in locations
    assert ("Biospecimen Locations", "Breast Milk") in locations
    pathways = {r["pathway"]: (r["smpdb_id"], r["kegg_map_id"])
                for r in rows["searchusingid-hmdb-ids-pathways"] if r["accession"] == "HMDB0000122"}
    assert pathways["Glycolysis"] == ("SMP0000040", "map00010")
    assert pathways["Lactose Degradation"] == ("SMP0000457", "")


def test_a_run_again_replaces_its_own_tables_and_keeps_the_others(tmp_path):
    out = tmp_path / "out"
    lookup("hmdb", out, tmp_path, "--tidy")
    lookup("lmdb", out, tmp_path, "--tidy")
    lookup("hmdb", out, tmp_path, "--tidy")
    names = [r["name"] for r in json.loads((out / "tidy" / "datapackage.json").read_text())
             ["resources"]]
    assert len(names) == len(set(names))
    assert sum(n.startswith("searchusingid-hmdb-ids-") for n in names) == 6
    assert sum(n.startswith("searchusingid-lmdb-ids-") for n in names) == 6
    check_package(out / "tidy")


def test_a_descriptor_that_is_not_one_is_left_as_it_was(tmp_path):
    out = tmp_path / "out"
    (out / "tidy").mkdir(parents=True)
    (out / "tidy" / "datapackage.json").write_text("a lab's own notes\n")
    column, accessions = IDS["hmdb"]
    ids = tmp_path / "ids.csv"
    ids.write_text("\n".join([column] + accessions) + "\n")
    done = subprocess.run([CLI, "--demo", "--tidy", "lookup", "hmdb", "--ids", str(ids), "--out",
                           str(out)], capture_output=True, text=True)
    assert done.returncode == 1, done.stderr
    assert "not a data package descriptor" in done.stderr
    assert (out / "tidy" / "datapackage.json").read_text() == "a lab's own notes\n"


# The other table runs, each with the ids file it reads (when it reads one).
OTHER_RUNS = [
    (["lookup", "all"], ("IDs", ["HMDB0000122", "LMDB00001", "YMDB00001", "T3D0001"]),
     "searchusingid-all-database-ids-accessions"),
    (["search", "hmdb", "--query", "glucose"], None, "searchusingquery-hmdb-results"),
    (["mass", "hmdb", "--from", "50", "--to", "200"], None, "chemquery-hmbb-run-results"),
    (["ms", "hmdb", "--masses=181.0707,147.0764", "--adducts=M+H", "--mode=positive",
      "--tolerance=0.05", "--unit=Da"], None, "ms-hmdb-ms-matches"),
    (["kegg", "lmdb"], ("IDs_LMDB", ["LMDB00001", "LMDB00005"]), "kegg-pathway-lmdb-ids-kegg-pathways"),
    (["smpdb", "--members"], ("IDs_HMDB", ["HMDB0000122", "HMDB0000064"]),
     "smpdb-pathway-ids-smpdb-members"),
    (["respect", "records"], ("IDs_respectDB", ["PM013507", "PS058407"]), "respect_fields"),
    (["respect", "peaks", "--dpi", "20"], ("IDs_respectDB", ["PM013507"]), "respect_peaks"),
    (["visualize", "hmdb", "--disposition", "--predicted", "--dpi", "20"],
     ("IDs_HMDB", ["HMDB0000122", "HMDB0000064"]), "chart_counts"),
    (["visualize", "lmdb", "--dpi", "20"], ("IDs_LMDB", ["LMDB00001", "LMDB00005"]),
     "chart_counts"),
    (["browse", "BroComp"], None, "brocomp"),
]


@pytest.mark.parametrize("args, ids, resource", OTHER_RUNS, ids=lambda v: str(v)[:30])
def test_every_table_run_writes_its_tidy_tables_beside_its_own_files(tmp_path, args, ids,
                                                                      resource):
    extra = []
    if ids:
        (tmp_path / "ids.csv").write_text("\n".join([ids[0]] + ids[1]) + "\n")
        extra = ["--ids", str(tmp_path / "ids.csv")]
    written = {}
    for flags, out in (([], tmp_path / "plain"), (["--tidy"], tmp_path / "tidy")):
        done = subprocess.run([CLI, "--demo", *flags, *args, *extra, "--out", str(out)],
                              capture_output=True, text=True)
        assert done.returncode in (0, 3), done.stderr
        written[out.name] = files(out)
    assert {k: written["tidy"][k] for k in written["plain"]} == written["plain"]
    rows = check_package(tmp_path / "tidy" / "tidy")
    if args[:2] == ["lookup", "all"]:
        accessions = next(rows[n] for n in rows if n.endswith("accessions"))
        assert [r["database"] for r in accessions] == ["HMDB", "LMDB", "YMDB", "T3DB"]
    if resource.endswith("kegg-pathways"):
        kegg = next(rows[n] for n in rows if n.endswith("kegg-pathways"))
        assert all(re.fullmatch(r"map\d{5}", r["kegg_map_id"]) for r in kegg), kegg
        assert all(r["pathway"] == r["pathway"].strip() for r in kegg)
    wanted = resource.replace("_", "-").split("-")[-2:]
    names = [name for name in rows if name.split("-")[-len(wanted):] == wanted]
    assert names and any(rows[name] for name in names), (resource, list(rows))


def test_the_python_module_gives_the_tidy_tables_typed_by_default():
    pandas = pytest.importorskip("pandas")
    import metaweave

    result = metaweave.lookup("hmdb", ["HMDB0000122", "HMDB9999999"], demo=True, progress=False)
    assert {"accessions", "properties", "concentrations", "synonyms", "pathways"} <= set(result)
    accessions = result["accessions"]
    assert list(accessions["accession"]) == ["HMDB0000122", "HMDB9999999"]
    assert list(accessions["fate"]) == ["read", "not found"]
    assert accessions["average_molecular_weight"].dtype == "float64"
    assert pandas.isna(accessions.loc[1, "average_molecular_weight"])
    assert accessions.loc[1, "common_name"] is None  # missing, never the text "NaN"
    assert str(accessions["creation_date"].dtype).startswith("datetime64")
    for frame in result.values():
        for column in frame.columns:
            if frame[column].dtype == object:
                assert "NaN" not in set(frame[column].dropna()), column
    properties = result["properties"]
    assert properties["value"].dtype == "float64"
    ranked = properties[properties["property"] == "Water Solubility"].sort_values("value")
    assert not ranked.empty
    # The same tables as values without pandas, and the run's own files on request.
    tables = metaweave.lookup("hmdb", ["HMDB0000122"], demo=True, progress=False, frames=False)
    assert tables["accessions"].rows[0][:3] == ["HMDB0000122", "HMDB", "read"]
    files = metaweave.lookup("hmdb", ["HMDB0000122"], demo=True, progress=False, tables="files")
    assert "Geninfo_ids.csv" in files
    with pytest.raises(TypeError, match="tables="):
        metaweave.lookup("hmdb", ["HMDB0000122"], demo=True, tables="wide")
