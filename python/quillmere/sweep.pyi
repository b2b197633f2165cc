# Type stub of quillmere.sweep.
import os
from typing import NamedTuple

import pandas as pd

class SweepTables(NamedTuple):
    runs: pd.DataFrame
    series: pd.DataFrame
    groups: pd.DataFrame
    points: pd.DataFrame

def run(
    sweep_file: str | os.PathLike[str], db: str | os.PathLike[str], jobs: int | None = ...
) -> None: ...
def read(db: str | os.PathLike[str]) -> SweepTables: ...
def summary(db: str | os.PathLike[str]) -> pd.DataFrame: ...
