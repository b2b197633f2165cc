"""quillmere.sweep against quillmere-sweep: the same database from run, the same tables from
read as from export, the same summary."""

import math
import shutil

import pytest

from quillmere import sweep
from conftest import REPOSITORY, call, read_csv_cells

SWEEP_FILE = REPOSITORY / "examples" / "tiny-sweep.toml"
TABLES = ["runs", "series", "groups", "points"]
# What depends on the machine and the moment, not on the sweep.
UNSTABLE = ["seconds", "host"]


@pytest.fixture(scope="module")
def databases(tmp_path_factory, sweep_program):
    """The tiny sweep run by Python, with two threads, and by the program, with one."""
    folder = tmp_path_factory.mktemp("sweeps")
    ours, theirs = folder / "python.sqlite", folder / "program.sqlite"
    sweep.run(SWEEP_FILE, db=ours, jobs=2)
    done = call(sweep_program, "run", SWEEP_FILE, "--db", theirs, "--jobs", 1, "--quiet")
    assert done.returncode == 0, done.stderr
    return ours, theirs


def cells(frame, columns):
    """The rows of the columns as Python values, NaN as None."""
    return [[None if isinstance(v, float) and math.isnan(v) else v for v in row]
            for row in frame[columns].itertuples(index=False, name=None)]


def exported(sweep_program, database, table, tmp_path):
    path = tmp_path / f"{table}.csv"
    done = call(sweep_program, "export", database, "--table", table, "--csv", path)
    assert done.returncode == 0, done.stderr
    return read_csv_cells(path)


@pytest.mark.parametrize("table", TABLES)
def test_read_gives_the_exports_tables(databases, sweep_program, tmp_path, table):
    database = databases[0]
    header, rows = exported(sweep_program, database, table, tmp_path)
    frame = getattr(sweep.read(database), table)
    assert cells(frame, header) == rows
    assert len(rows) == {"runs": 32, "series": 32 * 30, "groups": 32 * 25, "points": 8}[table]


def test_read_keeps_the_kinds_of_the_columns(databases):
    tables = sweep.read(databases[0])
    assert str(tables.runs["seed"].dtype) == "int64"
    assert str(tables.runs["punisher_share_mean"].dtype) == "float64"
    assert tables.runs["status"].tolist() == ["done"] * 32
    assert tables.runs["message"].tolist() == [None] * 32
    assert str(tables.series["generation"].dtype) == "int64"
    assert str(tables.points["migration"].dtype) == "float64"


def test_runs_have_their_points_parameters_joined_the_swept_first(databases):
    tables = sweep.read(databases[0])
    runs, points = tables.runs, tables.points
    assert list(runs.columns[:5]) == ["run", "point", "replicate", "game", "migration"]
    parameters = [c for c in points.columns if c != "point"]
    assert set(parameters) <= set(runs.columns)
    by_point = points.set_index("point")
    for run in runs.itertuples(index=False):
        assert [getattr(run, c) for c in parameters] == by_point.loc[run.point, parameters].tolist()
    assert sorted(set(zip(runs.game, runs.migration))) == [
        (game, migration) for game in ("property", "punishment")
        for migration in (0.0, 0.1, 0.2, 0.3)]


@pytest.mark.parametrize("table", TABLES)
def test_a_sweep_run_from_python_is_the_programs_sweep(databases, table):
    ours, theirs = (getattr(sweep.read(d), table) for d in databases)
    columns = [c for c in ours.columns if c not in UNSTABLE]
    assert list(ours.columns) == list(theirs.columns)
    assert cells(ours, columns) == cells(theirs, columns)


def test_running_a_finished_sweep_again_changes_nothing(databases, tmp_path):
    database = tmp_path / "again.sqlite"
    shutil.copy(databases[0], database)
    sweep.run(SWEEP_FILE, db=database, jobs=1)
    before, after = sweep.read(databases[0]).runs, sweep.read(database).runs
    assert cells(before, list(before.columns)) == cells(after, list(after.columns))


def test_summary_is_the_programs_summary(databases, sweep_program, tmp_path):
    database = databases[0]
    path = tmp_path / "summary.csv"
    done = call(sweep_program, "summary", database, "--csv", path)
    assert done.returncode == 0, done.stderr
    header, rows = read_csv_cells(path)
    ours = sweep.summary(database)
    assert list(ours.columns) == header == [
        "point", "game", "migration", "metric", "n", "missing", "mean", "sd", "q1", "median", "q3",
        "count", "share", "ci_low", "ci_high", "cut", "warmup_late"]
    assert len(ours) == len(rows) == 8 * len(sweep._quillmere.metric_names())
    assert cells(ours, header) == rows


def test_a_single_replicate_has_no_spread(tmp_path):
    sweep_file = tmp_path / "single.toml"
    sweep_file.write_text("generations = 20\nreplicates = 1\n[parameters]\ngroups = [2, 3]\n")
    sweep.run(sweep_file, db=tmp_path / "single.sqlite", jobs=1)
    summary = sweep.summary(tmp_path / "single.sqlite")
    assert list(summary.columns[:3]) == ["point", "groups", "metric"]
    assert (summary["n"] == 1).all()
    means = summary[summary["metric"].str.endswith("_mean")]
    assert means[["sd", "ci_low", "ci_high"]].isna().all().all()


def test_refused_inputs_raise_with_the_programs_words(databases, tmp_path):
    bad = tmp_path / "bad.toml"
    bad.write_text("generations = 10\n[parameters]\ngroup-size = 21\n")
    with pytest.raises(ValueError, match=r"bad\.toml:3: group-size: Group size must be even"):
        sweep.run(bad, db=tmp_path / "bad.sqlite")
    assert not (tmp_path / "bad.sqlite").exists()

    other = tmp_path / "other.toml"
    other.write_text("generations = 10\n")
    with pytest.raises(ValueError, match="holds a sweep this file does not only extend"):
        sweep.run(other, db=databases[0])
    with pytest.raises(ValueError, match="not a Quillmere sweep database"):
        sweep.read(other)
    with pytest.raises(ValueError, match="jobs must be 1 to 1024, not 0"):
        sweep.run(SWEEP_FILE, db=tmp_path / "jobs.sqlite", jobs=0)
    with pytest.raises(TypeError, match="'jobs' must be int or None, not float"):
        sweep.run(SWEEP_FILE, db=tmp_path / "jobs.sqlite", jobs=2.0)


def test_the_python_docs_list_the_run_metrics_in_their_column_order():
    text = (REPOSITORY / "docs" / "python.md").read_text()
    listed = text.split("defines each):\n", 1)[1].split(".\n", 1)[0]
    assert [name.strip().strip("`") for name in listed.split(",")] == \
        sweep._quillmere.metric_names()


def test_an_unknown_metric_is_refused_with_the_programs_words():
    with pytest.raises(ValueError, match=r"^unknown metric 'luck' \(one of grabber_share_mean, "
                                         r".*, warmup_end\)$"):
        sweep._quillmere.metric_statistics("luck", [])
