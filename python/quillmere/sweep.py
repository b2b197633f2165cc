"""Sweeps from Python: the C++ runner of quillmere-sweep, its database read through its store.

    >>> from quillmere import sweep
    >>> sweep.run("examples/tiny-sweep.toml", db="tiny.sqlite")
    >>> tables = sweep.read("tiny.sqlite")
    >>> tables.runs.groupby("game").punisher_share_mean.mean()
    >>> sweep.summary("tiny.sqlite")
    >>> sweep.replay("tiny.sqlite", 5).shares[-1]

A sweep run from Python gives the same database as ``quillmere-sweep run``: the same seeds,
the same content, the same resume. The file format and the tables are described in
docs/sweeps.md.
"""

from __future__ import annotations

import collections
import math
import operator
import os

from . import _quillmere

__all__ = ["SweepTables", "read", "replay", "run", "summary"]

SweepTables = collections.namedtuple("SweepTables", "runs series groups points")
SweepTables.__doc__ = """The tables of a sweep database as pandas DataFrames.

runs: one row per run: run, point, replicate, the swept parameters, the fixed ones, seed,
    status, message, seconds, host, the run metrics.
series: run, generation, grabber, sharer, punisher, payoff.
groups: run, generation, grp, grabber, sharer, punisher, mean_payoff.
points: point and every parameter of the point, by keyword (rounds: the generations).
"""

_MOST_JOBS = 1024


def run(sweep_file, db, jobs=None):
    """Runs every run of the sweep file not yet done in the database db.

    The C++ runner of ``quillmere-sweep run`` does the work on jobs threads (default: one
    per processor); the database, its seeds and its content are the command's, and calling
    again continues a sweep that stopped. Ctrl-C stops handing out runs, abandons the runs
    under way (they are run again next time), waits until every finished run is written and
    raises KeyboardInterrupt: the database stays whole.

    Raises ValueError for a sweep file or a database that is refused (the message names the
    file, its line and key), OSError when the database cannot be written, and RuntimeError
    when runs failed (their messages are in the runs table).
    """
    if jobs is None:
        jobs = os.cpu_count() or 1
    if isinstance(jobs, bool) or not isinstance(jobs, int):
        raise TypeError(f"run() argument 'jobs' must be int or None, not {type(jobs).__name__}")
    if not 1 <= jobs <= _MOST_JOBS:
        raise ValueError(f"jobs must be 1 to {_MOST_JOBS}, not {jobs}")
    failed = _quillmere.run_sweep(os.fspath(sweep_file), os.fspath(db), jobs)
    if failed:
        raise RuntimeError(f"{failed} runs failed; their messages are in the runs table")


def _tables(db):
    import pandas as pd

    raw = _quillmere.read_sweep(os.fspath(db))
    frames = {}
    for name in SweepTables._fields:
        names, columns = raw[name]
        frames[name] = pd.DataFrame(columns, columns=names)
    return frames, raw["swept"]


def read(db):
    """The tables of the sweep database db as a SweepTables of pandas DataFrames.

    They are read through the program's own store, as ``quillmere-sweep export`` reads them:
    the same rows in the same order, every number exact. ``runs`` carries the parameters of
    each run's point, the swept ones first, as the export does.
    """
    frames, _ = _tables(db)
    return SweepTables(**frames)


def replay(db, run, record_groups=False):
    """Run number run of the sweep database db, made again in this process: a RunResult.

    The run's parameters and seed are read from the database, which is only read, as
    ``quillmere-sweep replay`` and the desktop program's --replay read them, and the run is
    made as ``quillmere.run`` makes it, every generation kept: the rows of the database's
    series table are the result's rows at their generations, to the last bit.
    record_groups=True keeps every group's shares and mean payoff as well.

    Raises ValueError with the program's message for a run the database does not hold, a
    file that is not a sweep database, and a run whose stored values a run refuses or would
    not read back exactly, and TypeError for a run that is not an integer.

        >>> result = sweep.replay("tiny.sqlite", 5)
        >>> result.shares[::10]        # the series table's rows of run 5
    """
    from . import RunResult

    number = operator.index(run)
    return RunResult(**_quillmere.replay(os.fspath(db), number, bool(record_groups)))


def summary(db):
    """Per point and run metric, the statistics of ``quillmere-sweep summary``, computed by the
    program's own code.

    A tidy pandas DataFrame with one row per point and metric and the summary's columns:
    point, the swept parameters, metric, n, missing, mean, sd, q1, median, q3, count, share,
    ci_low, ci_high, cut (see docs/sweeps.md for which are filled for each kind of metric) and
    warmup_late, the point's runs whose warm-up outlasts the record window's start.
    Only done runs count; a run without a finite value of a metric counts apart, in missing.
    """
    import pandas as pd

    frames, swept = _tables(db)
    runs = frames["runs"]
    done = runs[runs["status"] == "done"]
    window = _quillmere.window_start(str(db))
    rows = []
    for point, replicates in done.groupby("point", sort=True):
        setting = {name: replicates[name].iloc[0] for name in swept}
        ends = [None if pd.isna(v) else float(v) for v in replicates["warmup_end"].tolist()]
        late = _quillmere.warmup_late(ends, window)
        for metric in _quillmere.metric_names():
            values = [None if pd.isna(v) else float(v) for v in replicates[metric].tolist()]
            rows.append({"point": point, **setting, "metric": metric,
                         **_quillmere.metric_statistics(metric, values), "warmup_late": late})
    columns = ["point", *swept, "metric", "n", "missing", "mean", "sd", "q1", "median", "q3",
               "count", "share", "ci_low", "ci_high", "cut", "warmup_late"]
    return pd.DataFrame(rows, columns=columns)
