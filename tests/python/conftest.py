"""Shared pieces of the Python module's tests: the programs to compare with, run with a
bounded wait, and their files read back."""

import csv
import os
import pathlib
import subprocess

import pytest

REPOSITORY = pathlib.Path(__file__).resolve().parents[2]
WAIT_SECONDS = 120  # every wait has a bound; a healthy run of these tests takes seconds


def program(variable):
    path = os.environ.get(variable)
    if not path:
        pytest.fail(f"{variable} must name the program (ctest sets it)")
    return path


@pytest.fixture(scope="session")
def cli():
    return program("QUILLMERE_CLI")


@pytest.fixture(scope="session")
def sweep_program():
    return program("QUILLMERE_SWEEP")


def call(*arguments, cwd=None):
    """Runs a program to its end; gives the completed process."""
    return subprocess.run(
        [str(a) for a in arguments],
        cwd=cwd,
        capture_output=True,
        text=True,
        timeout=WAIT_SECONDS,
        check=False,
    )


def read_csv_cells(path):
    """The header and the rows of a CSV file, each cell as the number it writes (int or
    float, exact: the programs write the shortest round-trip forms), None when empty, else
    the text."""

    def cell(text):
        if text == "":
            return None
        for number in (int, float):
            try:
                return number(text)
            except ValueError:
                pass
        return text

    with open(path, newline="", encoding="utf-8") as file:
        rows = list(csv.reader(file))
    return rows[0], [[cell(text) for text in row] for row in rows[1:]]
