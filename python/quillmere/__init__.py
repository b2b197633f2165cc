"""Quillmere from Python: runs of the model on the same C++ engine as the command line.

    >>> import quillmere
    >>> result = quillmere.run(generations=1000, seed=1, game="property")
    >>> result.shares[-1]          # Grabber, Sharer, Punisher shares after the last generation
    >>> result.to_pandas()         # one row per generation

``run`` makes one whole run, ``Simulation`` advances one step by step, and
``quillmere.sweep`` runs a sweep file into a database and reads it back. The keywords of
both come from the one parameter table of the program (``PARAMETERS``); their values are
read with the command line's conversions and checks, so a run with the same seed and values
gives the command line's numbers to the last bit. Ctrl-C stops a run between two
generations with KeyboardInterrupt.
"""

from __future__ import annotations

import collections
from dataclasses import dataclass

import numpy as np

from . import _quillmere
from . import sweep

__all__ = [
    "CATEGORY_COLOURS",
    "PARAMETERS",
    "Parameter",
    "RunResult",
    "STRATEGY_COLOURS",
    "Simulation",
    "run",
    "sweep",
]

Parameter = collections.namedtuple("Parameter", "keyword option kind default help")
Parameter.__doc__ = """A row of the parameter table: the Python keyword, the command line's
option (without "--"), the kind of value, the default as the command line's text, and help."""

#: The keywords of run() and Simulation(), in the order of the main window.
PARAMETERS = tuple(Parameter(*row) for row in _quillmere.parameters())

#: The colour of each strategy in quillmere-sweep's plots (Okabe and Ito's colour-blind-safe
#: palette), by the column name: {"grabber": "#009E73", ...}, as matplotlib takes colours.
STRATEGY_COLOURS = _quillmere.strategy_colours()

#: The colours quillmere-sweep's plots give unordered values such as the games, first to last
#: in the values' sorted order.
CATEGORY_COLOURS = _quillmere.category_colours()

_PYTHON_TYPES = {
    "game": "str",
    "competition": "int",
    "integer": "int",
    "truncated integer": "float",
    "decimal": "float",
}


def _parameter_help():
    return "\n".join(
        f"    {p.keyword} ({_PYTHON_TYPES[p.kind]}, default {p.default}): {p.help}"
        for p in PARAMETERS
    )


@dataclass(frozen=True)
class RunResult:
    """One whole run, generation by generation (generation g's row is the state after it).

    Attributes:
        shares: generations x 3 array, the Grabber, Sharer and Punisher shares of the
            population (the mean of the groups' shares), the numbers of the command line's log.
        payoff: the average payoff per game of each generation (the groups' mean payoffs
            summed, divided by the groups and by the games per generation).
        group_shares: generations x groups x 3 array of every group's shares, or None unless
            the run was made with record_groups=True.
        group_payoff: generations x groups array of every group's mean payoff (the command
            line's --groups-csv column meanPayoff), or None without record_groups.
        parameters: the run's values by keyword, as the checks read them (value and cost
            truncated, for instance).
        generations: the number of generations run.
        seed: the generator's start state.
    """

    shares: np.ndarray
    payoff: np.ndarray
    parameters: dict
    generations: int
    seed: int
    group_shares: np.ndarray | None = None
    group_payoff: np.ndarray | None = None

    def to_pandas(self, groups=False):
        """The run as a tidy pandas DataFrame, one row per observation.

        By default one row per generation with the columns generation, grabber, sharer,
        punisher and payoff, as a sweep's series table has them. With groups=True (for a run
        made with record_groups=True) one row per generation and group with the columns
        generation, grp, grabber, sharer, punisher and mean_payoff, as a sweep's groups table.
        """
        import pandas as pd

        if not groups:
            return pd.DataFrame(
                {
                    "generation": np.arange(len(self.payoff), dtype=np.int64),
                    "grabber": self.shares[:, 0],
                    "sharer": self.shares[:, 1],
                    "punisher": self.shares[:, 2],
                    "payoff": self.payoff,
                }
            )
        if self.group_shares is None:
            raise ValueError("to_pandas(groups=True) needs a run made with record_groups=True")
        generations, n_groups, _ = self.group_shares.shape
        return pd.DataFrame(
            {
                "generation": np.repeat(np.arange(generations, dtype=np.int64), n_groups),
                "grp": np.tile(np.arange(n_groups, dtype=np.int64), generations),
                "grabber": self.group_shares[:, :, 0].ravel(),
                "sharer": self.group_shares[:, :, 1].ravel(),
                "punisher": self.group_shares[:, :, 2].ravel(),
                "mean_payoff": self.group_payoff.ravel(),
            }
        )


def run(
    generations=10000,
    seed=1,
    game="punishment",
    competition=1,
    record_groups=False,
    **parameters,
):
    """One whole run of the model; gives a RunResult with numpy arrays.

    generations is the command line's --rounds and seed its --seed (1 to 2147483646); game
    is "punishment" or "property"; competition the "Group War" item: 0 none, 1 to 4 every
    one to four generations. record_groups=True keeps every group's shares and mean payoff
    as well. These two and the other parameters are the keywords of the parameter table
    (``PARAMETERS``):

{parameters}

    Every value becomes the text the command line would be given (an int its decimal
    digits, a float its shortest round-trip form) and goes through the command line's
    checks: a refused value raises ValueError with the command line's message, e.g.
    "--group-size: Group size must be even number!"; a keyword the table lacks raises
    TypeError. The GIL is released while the run goes; Ctrl-C raises KeyboardInterrupt
    within a generation.

        >>> result = quillmere.run(generations=500, seed=7, migration=0.05)
        >>> result.shares.shape
        (500, 3)
    """
    values = _quillmere.run(
        generations,
        seed,
        bool(record_groups),
        {"game": game, "competition": competition, **parameters},
    )
    return RunResult(**values)


class Simulation:
    """A run advanced step by step, its state read between steps.

    Takes the same keywords as run() except generations and record_groups; a run stepped
    in pieces of any sizes gives exactly the run made at once with the same seed and values.

        >>> simulation = quillmere.Simulation(seed=3, game="property")
        >>> simulation.step(100)
        >>> simulation.generation, simulation.shares
    """

    def __init__(self, seed=1, game="punishment", competition=1, **parameters):
        self._engine = _quillmere.Simulation(
            seed, {"game": game, "competition": competition, **parameters}
        )
        self._seed = seed

    def step(self, n=1):
        """Advances n generations (the GIL released; Ctrl-C stops between two of them with
        KeyboardInterrupt, keeping the generations done)."""
        self._engine.step(n)

    @property
    def generation(self):
        """The number of generations done so far."""
        return self._engine.generation

    @property
    def shares(self):
        """The Grabber, Sharer and Punisher shares of the population now (array of 3)."""
        return self._engine.shares

    @property
    def payoff(self):
        """The average payoff per game of the last generation (0 before the first)."""
        return self._engine.payoff

    @property
    def group_shares(self):
        """Every group's Grabber, Sharer and Punisher shares now (groups x 3 array)."""
        return self._engine.group_shares

    @property
    def group_payoff(self):
        """Every group's mean payoff in the last generation (array of groups)."""
        return self._engine.group_payoff

    @property
    def parameters(self):
        """The run's values by keyword, as the checks read them."""
        return self._engine.parameters

    def __repr__(self):
        return f"<quillmere.Simulation seed={self._seed} generation={self.generation}>"


if run.__doc__:
    run.__doc__ = run.__doc__.format(parameters=_parameter_help())
