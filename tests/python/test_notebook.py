"""examples/explore.ipynb runs from top to bottom with the module of this build, so that it
never goes stale: every cell without an error, both figures drawn."""

import os
import re
import subprocess
import sys

import nbformat

from conftest import REPOSITORY, WAIT_SECONDS

NOTEBOOK = REPOSITORY / "examples" / "explore.ipynb"


def test_the_example_notebook_runs_and_draws_its_figures(tmp_path):
    # The kernel inherits PYTHONPATH and so imports this build's module.
    environment = dict(os.environ, PYDEVD_DISABLE_FILE_VALIDATION="1")
    done = subprocess.run(
        [sys.executable, "-m", "nbconvert", "--to", "notebook", "--execute", str(NOTEBOOK),
         "--output-dir", str(tmp_path), f"--ExecutePreprocessor.timeout={WAIT_SECONDS}"],
        cwd=NOTEBOOK.parent, env=environment, capture_output=True, text=True,
        timeout=2 * WAIT_SECONDS, check=False)
    assert done.returncode == 0, done.stderr
    executed = nbformat.read(tmp_path / NOTEBOOK.name, as_version=4)
    outputs = [o for cell in executed.cells if cell.cell_type == "code" for o in cell.outputs]
    assert [o for o in outputs if o.output_type == "error"] == []
    figures = [o for o in outputs if "image/png" in o.get("data", {})]
    assert len(figures) == 2
    # Nothing is left beside the notebook: the sweep's database lives in a temporary folder.
    assert sorted(p.name for p in NOTEBOOK.parent.glob("*.sqlite*")) == []


def test_the_notebook_colours_with_the_palette_of_the_plots():
    notebook = nbformat.read(NOTEBOOK, as_version=4)
    code = "\n".join(cell.source for cell in notebook.cells if cell.cell_type == "code")
    assert "quillmere.STRATEGY_COLOURS" in code
    # No colour of its own: every one comes from the module.
    assert re.findall(r"#[0-9A-Fa-f]{6}\b", code) == []
