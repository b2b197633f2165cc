"""Sweeps from Python: the C++ runner of quillmere-sweep, its database read through its store.

    >>> from quillmere import sweep
    >>> sweep.run("examples/tiny-sweep.toml", db="tiny.sqlite")
    >>> tables = sweep.read("tiny.sqlite")
    >>> tables.runs.groupby("game").punisher_share_mean.mean()
    >>> sweep.summary("tiny.sqlite")

A sweep run from Python gives the same database as ``quillmere-sweep run``: the same seeds,
the same content, the same resume. The file format and the tables are described in
docs/sweeps.md.
"""

from __future__ import annotations

import collections
import math
import os

from . import _quillmere

__all__ = ["SweepTables", "read", "run", "summary"]

SweepTables = collections.namedtuple("SweepTables", "runs series groups points")
SweepTables.__doc__ = """The tables of a sweep database as pandas DataFrames.

runs: one row per run (run, point, the swept parameters, replicate, seed, status, message,
    seconds, host, the run metrics), then the point's other parameters, joined on point.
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
    the same rows in the same order, every number exact. ``runs`` has the parameters of each
    run's point joined in, the swept ones right after ``point``.
    """
    frames, swept = _tables(db)
    runs, points = frames["runs"], frames["points"]
    fixed = [c for c in points.columns if c != "point" and c not in swept]
    joined = runs.merge(points[["point", *swept, *fixed]], on="point", how="left")
    first = ["run", "point", *swept]
    frames["runs"] = joined[first + [c for c in joined.columns if c not in first]]
    return SweepTables(**frames)


def _statistics(values):
    # Summed in the database's order, as the command's summary sums them, so that the mean
    # and the standard deviation are its numbers to the last bit.
    n = len(values)
    if n == 0:
        return n, math.nan, math.nan, math.nan, math.nan
    total = 0.0
    for value in values:
        total += value
    mean = total / n
    if n < 2:
        return n, mean, math.nan, math.nan, math.nan
    squares = 0.0
    for value in values:
        squares += (value - mean) * (value - mean)
    sd = math.sqrt(squares / (n - 1))
    half = _quillmere.t_quantile(0.975, n - 1) * sd / math.sqrt(n)
    return n, mean, sd, mean - half, mean + half


def summary(db):
    """Per point and run metric, the replicates' n, mean, sd and 95 % confidence interval.

    A tidy pandas DataFrame with one row per point and metric and the columns point, the
    swept parameters, metric, n, missing, mean, sd, ci_low and ci_high: the table of
    ``quillmere-sweep summary``. Only done runs count: n of them with a finite value of the
    metric, missing those without one (NULL or infinite). sd is the sample standard deviation;
    the interval is mean -+ t * sd / sqrt(n) with Student's t quantile 0.975 for n - 1
    degrees of freedom (from the program's analysis library); sd and the interval are NaN
    for a single replicate.
    """
    import pandas as pd

    frames, swept = _tables(db)
    runs = frames["runs"].merge(frames["points"], on="point", how="left")
    done = runs[runs["status"] == "done"]
    rows = []
    for point, replicates in done.groupby("point", sort=True):
        setting = {name: replicates[name].iloc[0] for name in swept}
        for metric in _quillmere.metric_names():
            values = replicates[metric].tolist()
            finite = [v for v in values if v is not None and math.isfinite(v)]
            n, mean, sd, low, high = _statistics(finite)
            rows.append(
                {"point": point, **setting, "metric": metric, "n": n,
                 "missing": len(values) - n, "mean": mean, "sd": sd, "ci_low": low,
                 "ci_high": high}
            )
    columns = ["point", *swept, "metric", "n", "missing", "mean", "sd", "ci_low", "ci_high"]
    return pd.DataFrame(rows, columns=columns)
