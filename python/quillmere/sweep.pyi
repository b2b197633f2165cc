# Type stub of quillmere.sweep.
import os
from typing import NamedTuple

import pandas as pd

from . import RunResult

class SweepTables(NamedTuple):
    runs: pd.DataFrame
    series: pd.DataFrame
    groups: pd.DataFrame
    points: pd.DataFrame

def run(
    sweep_file: str | os.PathLike[str], db: str | os.PathLike[str], jobs: int | None = ...
) -> None: ...
def read(db: str | os.PathLike[str]) -> SweepTables: ...
def replay(
    db: str | os.PathLike[str], run: int, record_groups: bool = ...
) -> RunResult: ...
def summary(db: str | os.PathLike[str]) -> pd.DataFrame: ...
