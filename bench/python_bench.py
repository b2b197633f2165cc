"""What a run costs from Python against the same run inside the C++ benchmark.

Times quillmere.run on the parameters of engine_bench's WholeRun cases (the window's
defaults, 10000 generations, seed 1) and runs those cases of engine_bench, in turns, then
prints the fastest of each and their ratio: on a shared machine the fastest time is the one
least disturbed by others. The Python figure is the whole call: the keywords read, the run,
every generation's shares and payoff kept and handed over as numpy arrays.

Usage (from the source folder, after building engine_bench and quillmere_python):
    PYTHONPATH=build/release/python /usr/bin/python3 bench/python_bench.py \\
        build/release/bench/engine_bench [--rounds 5]
"""

import argparse
import json
import statistics
import subprocess
import time

import quillmere

# engine_bench's WholeRun cases by name, as keywords of quillmere.run.
CASES = {
    "punishment_contests": dict(game="punishment", competition=1),
    "property_contests": dict(game="property", competition=1),
    "punishment_no_contests": dict(game="punishment", competition=0),
}
GENERATIONS = 10000


def python_seconds(keywords):
    """The seconds of three calls, as WholeRun makes three iterations."""
    times = []
    for _ in range(3):
        start = time.perf_counter()
        quillmere.run(generations=GENERATIONS, seed=1, **keywords)
        times.append(time.perf_counter() - start)
    return times


def engine_seconds(engine_bench):
    """WholeRun's run_s counter per case: the mean of its three runs, each timed alone."""
    output = subprocess.run(
        [engine_bench, "--benchmark_filter=WholeRun", "--benchmark_format=json"],
        capture_output=True, text=True, check=True).stdout
    return {entry["run_name"].split("/")[1]: entry["run_s"]
            for entry in json.loads(output)["benchmarks"]}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("engine_bench", help="the engine_bench program of the same build")
    parser.add_argument("--rounds", type=int, default=5)
    arguments = parser.parse_args()

    engine = {case: [] for case in CASES}
    ours = {case: [] for case in CASES}
    for _ in range(arguments.rounds):
        for case, seconds in engine_seconds(arguments.engine_bench).items():
            engine[case].append(seconds)
        for case, keywords in CASES.items():
            ours[case].append(statistics.mean(python_seconds(keywords)))
    print(f"{'case':<24}{'C++ run (s)':>12}{'Python (s)':>12}{'ratio':>8}")
    for case in CASES:
        cpp, python = min(engine[case]), min(ours[case])
        print(f"{case:<24}{cpp:>12.4f}{python:>12.4f}{python / cpp:>8.3f}")


if __name__ == "__main__":
    main()
