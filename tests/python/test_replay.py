"""quillmere.sweep.replay against the database it reads: a stored run made again in process
gives the run's series and groups rows exactly, and every refusal is the program's."""

import contextlib
import re
import shutil
import sqlite3

import pytest

import quillmere
from quillmere import sweep

GENERATIONS = 90
EVERY = 7  # not a divisor of the generations, so the last recorded generation is not the last
GROUPS_EVERY = 30
# Runs 0-1 play the punishment game, 2-3 the property game; run = point * 2 + replicate.
SWEEP = f"""generations = {GENERATIONS}
replicates = 2
seed = 515
[parameters]
game = ["punishment", "property"]
competition = 3
migration = 0.15
groups = 6
group-size = 8
[record]
every = {EVERY}
groups = {GROUPS_EVERY}
"""


@pytest.fixture(scope="module")
def database(tmp_path_factory):
    folder = tmp_path_factory.mktemp("replay")
    (folder / "s.toml").write_text(SWEEP)
    sweep.run(folder / "s.toml", db=folder / "r.sqlite", jobs=1)
    return folder / "r.sqlite"


def rows_of(frame, run):
    """The table's rows of the run, without the run column, as tuples of Python numbers."""
    return list(frame[frame["run"] == run].drop(columns="run").itertuples(index=False, name=None))


@pytest.mark.parametrize("run", [1, 2], ids=["punishment", "property"])
def test_a_replay_gives_the_runs_series_and_groups_rows(database, run):
    tables = sweep.read(database)
    result = sweep.replay(database, run, record_groups=True)
    stored = tables.runs.set_index("run").loc[run]
    assert (result.generations, result.seed) == (GENERATIONS, stored["seed"])
    assert result.parameters["game"] == stored["game"]

    series = [(g, *result.shares[g].tolist(), result.payoff[g].item())
              for g in range(0, GENERATIONS, EVERY)]
    assert len(series) == 13
    assert rows_of(tables.series, run) == series

    groups = [(g, grp, *result.group_shares[g, grp].tolist(), result.group_payoff[g, grp].item())
              for g in range(0, GENERATIONS, GROUPS_EVERY) for grp in range(6)]
    assert len(groups) == 3 * 6
    assert rows_of(tables.groups, run) == groups


def test_a_replay_is_the_run_made_with_its_parameters_and_seed(database):
    replayed = sweep.replay(database, 3)
    made = quillmere.run(generations=GENERATIONS, seed=replayed.seed, **replayed.parameters)
    assert replayed.shares.tolist() == made.shares.tolist()
    assert replayed.payoff.tolist() == made.payoff.tolist()
    assert replayed.parameters == made.parameters
    assert (replayed.group_shares, replayed.group_payoff) == (None, None)


def test_a_run_is_any_integer_and_nothing_else(database):
    run = sweep.read(database).runs["run"].iloc[2]
    assert sweep.replay(database, run).shares.tolist() == sweep.replay(database, 2).shares.tolist()
    with pytest.raises(TypeError, match="'float' object cannot be interpreted as an integer"):
        sweep.replay(database, 2.0)


def test_a_replay_leaves_the_database_as_it_was(database):
    before = database.read_bytes()
    sweep.replay(database, 0)
    assert database.read_bytes() == before


REFUSALS = [
    # (the edit of run 1's point, the file, the run, the message)
    (None, "r.sqlite", 4, "run 4 is not in r.sqlite"),
    (None, "r.sqlite", -1, "run -1 is not in r.sqlite"),
    (None, "missing.sqlite", 0, "missing.sqlite does not exist"),
    (None, "s.toml", 0, "s.toml is not a Quillmere sweep database"),
    ("groups = 30", "r.sqlite", 1,
     "run 1 of r.sqlite: --groups: Number of groups must be between 1 and 25!"),
    ("value = 2.5", "r.sqlite", 1, "run 1 of r.sqlite: --value: '2.5' cannot be shown exactly "
                                   "in its box"),
    ("game = 'chess'", "r.sqlite", 1,
     "run 1 of r.sqlite: --game: 'chess' is not punishment or property"),
]


@pytest.mark.parametrize("edit, file, run, message", REFUSALS)
def test_refusals_raise_with_the_programs_words(database, tmp_path, monkeypatch, edit, file, run,
                                                message):
    shutil.copy(database, tmp_path / "r.sqlite")
    (tmp_path / "s.toml").write_text(SWEEP)
    if edit:
        with contextlib.closing(sqlite3.connect(tmp_path / "r.sqlite")) as connection, connection:
            connection.execute(f"UPDATE points SET {edit} "
                               "WHERE point = (SELECT point FROM runs WHERE run = 1)")
    monkeypatch.chdir(tmp_path)
    with pytest.raises(ValueError, match=f"^{re.escape(message)}$"):
        sweep.replay(file, run)

