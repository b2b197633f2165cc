"""Writes the package's type stub from its template: every keyword of run() and Simulation()
that the signature leaves to **parameters, with its type, read from the parameter table.

Usage: make_stub.py PACKAGE_DIR TEMPLATE OUTPUT  (PACKAGE_DIR: the built package quillmere)
"""

import inspect
import os
import sys

package_dir, template, output = sys.argv[1:]
sys.path.insert(0, os.path.dirname(os.path.abspath(package_dir)))

import quillmere  # noqa: E402  (from the build tree, found through the path just set)

TYPES = {
    "game": 'Literal["punishment", "property"]',
    "competition": "int",
    "integer": "int",
    "truncated integer": "float",
    "decimal": "float",
}


def keyword_lines(function, indent):
    named = inspect.signature(function).parameters
    return "\n".join(
        f"{indent}{p.keyword}: {TYPES[p.kind]} = ...,"
        for p in quillmere.PARAMETERS
        if p.keyword not in named
    )


with open(template, encoding="utf-8") as file:
    parts = file.read().split("@KEYWORDS@\n")
run_part, simulation_part, rest = parts
text = (
    run_part
    + keyword_lines(quillmere.run, "    ")
    + "\n"
    + simulation_part
    + keyword_lines(quillmere.Simulation.__init__, "        ")
    + "\n"
    + rest
)
with open(output, "w", encoding="utf-8") as file:
    file.write(text)
