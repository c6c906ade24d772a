"""The user guide's worked example runs as written, and gives what the same analysis gives
from the run's own files, which takes their reshaping first."""

import re
import subprocess
import os
from pathlib import Path

import pytest

pandas = pytest.importorskip("pandas")

GUIDE = Path(__file__).resolve().parents[2] / "docs" / "guide.md"
CLI = os.environ["METAWEAVE_CLI"]


def example() -> str:
    text = GUIDE.read_text()
    marker = text.index("<!-- worked example")
    return re.search(r"```python\n(.*?)```", text[marker:], re.S).group(1)


def from_the_files(folder: Path):
    # The same analysis from the run's own files: a pathway column per accession, and the
    # values' units and ranges inside their cells.
    wide = pandas.read_csv(folder / "Pathways_ids.csv", index_col=0)
    long = wide.melt(var_name="accession", value_name="pathway").dropna()
    shared = long.groupby("pathway")["accession"].nunique().loc[lambda n: n > 1]

    predicted = pandas.read_csv(folder / "PredProp_ids.csv", index_col=0)
    predicted = predicted[predicted.Property == "Water Solubility"].copy()
    parts = predicted.Value.str.extract(r"^\s*([-+]?\d*\.?\d+(?:[eE][-+]?\d+)?)\s*(.*?)\s*$")
    predicted["value"], predicted["unit"] = parts[0].astype(float), parts[1]
    solubility = predicted.sort_values("value", ascending=False)

    normal = pandas.read_csv(folder / "NConcsData_ids.csv", index_col=0)
    parts = normal.Value.str.extract(
        r"^\s*([-+]?\d*\.?\d+)\s*(?:\+/-\s*[\d.]+\s*)?(?:\([\d.]+-[\d.]+\)\s*)?(.*?)\s*$")
    normal["value"], normal["unit"] = parts[0].astype(float), parts[1].replace("", None)
    by_biospecimen = normal.groupby(["Biospecimen", "unit"])["value"].agg(["count", "median"])
    return shared, solubility, by_biospecimen


def test_the_worked_example_runs_and_agrees_with_the_runs_own_files(tmp_path):
    code = example()
    found: dict = {}
    exec(compile(code, str(GUIDE), "exec"), found)
    shared, solubility, by_biospecimen = (found[name] for name in
                                          ("shared", "solubility", "by_biospecimen"))
    assert list(shared.index) == ["Gluconeogenesis", "Glycolysis", "Lactose Degradation"]
    assert solubility["value"].dtype == "float64" and solubility["value"].is_monotonic_decreasing
    assert ("Cerebrospinal Fluid (CSF)", "uM") in by_biospecimen.index

    ids = tmp_path / "ids.csv"
    ids.write_text("IDs_HMDB\n" + "\n".join(found["ids"]) + "\n")
    done = subprocess.run([CLI, "--demo", "lookup", "hmdb", "--ids", str(ids), "--out",
                           str(tmp_path / "out")], capture_output=True, text=True)
    assert done.returncode in (0, 3), done.stderr
    files_shared, files_solubility, files_by = from_the_files(tmp_path / "out")
    assert shared.to_dict() == files_shared.to_dict()
    assert list(solubility["value"]) == list(files_solubility["value"])
    assert by_biospecimen.to_dict() == files_by.rename_axis(["biospecimen", "unit"]).to_dict()
