"""Ctrl-C while C++ runs: KeyboardInterrupt within a generation, and a sweep database left
whole, which a second run completes to the content of a sweep run at once."""

import math
import os
import signal
import subprocess
import sys
import time

import pytest

from quillmere import sweep
from conftest import WAIT_SECONDS, call

# Prints "started" as the engine's call named `name` is entered, not before it: a SIGINT
# sent after that line lands inside the call however slowly the machine gets there.
ANNOUNCE = """
import sys
def announce(name):
    def hook(frame, event, arg):
        if event == "c_call" and getattr(arg, "__name__", "") == name:
            sys.setprofile(None)
            print("started", flush=True)
    sys.setprofile(hook)
"""

# About a minute of work for run(); the test ends it once the engine has worked a while.
LONG_RUN = ANNOUNCE + """
import quillmere
announce("run")
quillmere.run(generations=2_000_000, seed=5)
"""

LONG_STEPS = ANNOUNCE + """
import numpy as np
import quillmere
simulation = quillmere.Simulation(seed=8, groups=4)
simulation.step(1)  # a generation done before the signal, however slow the machine
announce("step")
try:
    simulation.step(2_000_000)
except KeyboardInterrupt:
    done = simulation.generation
    whole = quillmere.run(generations=done, seed=8, groups=4)
    same = np.array_equal(whole.shares[-1], simulation.shares)
    print(f"stopped after {done} generations, same as a whole run: {same}", flush=True)
"""

SWEEP = """
import sys
from quillmere import sweep
print("started", flush=True)
sweep.run(sys.argv[1], db=sys.argv[2], jobs=2)
"""


def start(script, *arguments):
    return subprocess.Popen([sys.executable, "-c", script, *map(str, arguments)],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            env=os.environ)


def interrupt_after(child, ready):
    """Waits until ready() (bounded), sends SIGINT, and gives stdout and stderr at the end."""
    assert child.stdout.readline() == "started\n"
    deadline = time.monotonic() + WAIT_SECONDS
    while not ready():
        assert time.monotonic() < deadline, "the child never got under way"
        assert child.poll() is None, child.stderr.read()
        time.sleep(0.05)
    child.send_signal(signal.SIGINT)
    return child.communicate(timeout=WAIT_SECONDS)


def cpu_seconds(pid):
    """The processor time the process has used, from /proc."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def busy_for(child, seconds):
    """A condition that holds once the child has worked `seconds` of processor time past the
    condition's first check (made after the child said "started"): it is then inside the
    engine, however slow or loaded the machine."""
    begin = []

    def holds():
        used = cpu_seconds(child.pid)
        begin[:] = begin or [used]
        return used - begin[0] >= seconds
    return holds


def test_ctrl_c_during_a_run_raises_keyboard_interrupt():
    child = start(LONG_RUN)
    out, err = interrupt_after(child, busy_for(child, 0.3))
    # Python ends on an uncaught KeyboardInterrupt by the signal itself.
    assert child.returncode == -signal.SIGINT
    assert err.startswith("Traceback (most recent call last):")
    # Raised from inside the engine's call, not before it.
    assert "values = _quillmere.run(" in err
    assert err.rstrip().endswith("KeyboardInterrupt")


def test_ctrl_c_during_steps_keeps_the_generations_done():
    child = start(LONG_STEPS)
    out, err = interrupt_after(child, busy_for(child, 0.3))
    assert (child.returncode, err) == (0, "")
    assert out.startswith("stopped after ") and out.endswith("same as a whole run: True\n")
    assert int(out.split()[2]) > 0


def status(sweep_program, database):
    done = call(sweep_program, "status", database)
    assert done.returncode == 0, done.stderr
    return {line.split()[0]: line.split()[1] for line in done.stdout.splitlines()[:4]}


def table_cells(database):
    """Every table's rows, without what depends on the machine and the moment."""
    tables = sweep.read(database)
    result = {}
    for name in tables._fields:
        frame = getattr(tables, name).drop(columns=["seconds", "host"], errors="ignore")
        result[name] = [[None if isinstance(v, float) and math.isnan(v) else v for v in row]
                        for row in frame.itertuples(index=False, name=None)]
    return result


@pytest.fixture
def long_sweep(tmp_path):
    path = tmp_path / "long.toml"
    path.write_text(
        "generations = 800\nreplicates = 50\nseed = 99\n"
        "[parameters]\ngame = [\"punishment\", \"property\"]\n"
        "[record]\nevery = 50\ngroups = 400\n")
    return path


def test_ctrl_c_during_a_sweep_leaves_a_whole_database_that_a_second_run_completes(
        tmp_path, sweep_program, long_sweep):
    database = tmp_path / "interrupted.sqlite"
    child = start(SWEEP, long_sweep, database)

    def some_runs_written():
        return database.exists() and int(status(sweep_program, database)["done"]) >= 2

    out, err = interrupt_after(child, some_runs_written)
    assert child.returncode == -signal.SIGINT
    assert "failed = _quillmere.run_sweep(" in err and err.rstrip().endswith("KeyboardInterrupt")

    counts = status(sweep_program, database)
    assert counts["runs"] == "100" and counts["failed"] == "0"
    assert 2 <= int(counts["done"]) < 100
    assert int(counts["left"]) == 100 - int(counts["done"])

    sweep.run(long_sweep, db=database, jobs=2)
    whole = tmp_path / "whole.sqlite"
    sweep.run(long_sweep, db=whole, jobs=2)
    assert status(sweep_program, database)["done"] == "100"
    assert table_cells(database) == table_cells(whole)


# The main thread ends while a daemon thread is inside the engine's call named by argv[1].
IN_A_DAEMON = """
import sys
import threading
import quillmere
from quillmere import sweep

inside = threading.Event()
name = {"run": "run", "step": "step", "sweep": "run_sweep"}[sys.argv[1]]

def hook(frame, event, arg):
    if event == "c_call" and getattr(arg, "__name__", "") == name:
        sys.setprofile(None)
        inside.set()

def work():
    sys.setprofile(hook)
    if sys.argv[1] == "run":
        quillmere.run(generations=2_000_000, seed=5)
    elif sys.argv[1] == "step":
        quillmere.Simulation(seed=8).step(2_000_000)
    else:
        sweep.run(sys.argv[2], db=sys.argv[3], jobs=2)

threading.Thread(target=work, daemon=True).start()
assert inside.wait(60)
print("leaving", flush=True)
"""


@pytest.mark.parametrize("call_name", ["run", "step", "sweep"])
def test_the_interpreter_exits_while_a_daemon_thread_is_in_the_engine(
        tmp_path, sweep_program, long_sweep, call_name):
    database = tmp_path / "daemon.sqlite"
    child = start(IN_A_DAEMON, call_name, long_sweep, database)
    out, err = child.communicate(timeout=WAIT_SECONDS)
    assert (child.returncode, out, err) == (0, "leaving\n", "")
    if call_name == "sweep" and database.exists():
        # Closed whole: one file, no runs failed, and a second run completes it.
        assert sorted(p.name for p in tmp_path.iterdir()) == ["daemon.sqlite", "long.toml"]
        assert status(sweep_program, database)["failed"] == "0"
        sweep.run(long_sweep, db=database, jobs=2)
        assert status(sweep_program, database)["done"] == "100"
