"""quillmere.run and quillmere.Simulation against the command line: the same numbers to the
last bit, the same refusals in the same words."""

import numpy as np
import pytest

import quillmere
import quillmere.sweep
from conftest import call, read_csv_cells

OPTIONS = {p.keyword: p.option for p in quillmere.PARAMETERS}

# (seed, generations, keywords): both games, every competition setting, groups of other sizes.
CASES = {
    "punishment-every1": (1, 120, dict(game="punishment", competition=1)),
    "property-every1": (5, 120, dict(game="property", competition=1)),
    "punishment-none": (7, 120, dict(game="punishment", competition=0, migration=0.0)),
    "property-every2-size8": (11, 120, dict(game="property", competition=2, group_size=8,
                                            groups=6)),
    "punishment-every3-size50": (13, 60, dict(game="punishment", competition=3, group_size=50,
                                              groups=10, second_order_cost=0.5)),
    "property-every4-size2": (17, 120, dict(game="property", competition=4, group_size=2,
                                            groups=4, ambiguity=0.3, value=5.9)),
    "punishment-every4-conformism3": (2147483646, 120, dict(game="punishment", competition=4,
                                                            conformism=3, mutation=0.05)),
}


def cli_arguments(seed, generations, keywords):
    arguments = ["--seed", seed, "--rounds", generations, "--quiet"]
    for keyword, value in keywords.items():
        arguments += ["--" + OPTIONS[keyword], repr(value) if isinstance(value, float) else value]
    return arguments


def cli_run(cli, tmp_path, seed, generations, keywords):
    """The command line's log rows (without line ends) and its groups CSV rows."""
    log, groups = tmp_path / "log.txt", tmp_path / "groups.csv"
    done = call(cli, *cli_arguments(seed, generations, keywords), "--log", log,
                "--groups-csv", groups)
    assert done.returncode == 0, done.stderr
    lines = log.read_bytes().decode().split("\r\n")
    rows = lines[lines.index("Round||frequency of G||frequency of S||frequency of P") + 1:-1]
    return rows, read_csv_cells(groups)


@pytest.mark.parametrize("case", CASES)
def test_a_run_gives_the_command_lines_numbers(cli, tmp_path, case):
    seed, generations, keywords = CASES[case]
    log_rows, (header, csv_rows) = cli_run(cli, tmp_path, seed, generations, keywords)
    result = quillmere.run(generations=generations, seed=seed, record_groups=True, **keywords)

    # The log prints with the stream's default precision, as %g does.
    assert [f"{g},{a:g},{b:g},{c:g}" for g, (a, b, c) in enumerate(result.shares)] == log_rows

    assert header == ["run", "generation", "group", "freqGrabber", "freqSharer",
                      "freqPunisher", "meanPayoff"]
    groups = result.parameters["groups"]
    assert result.group_shares.shape == (generations, groups, 3)
    ours = [[1, g, k, *result.group_shares[g, k], result.group_payoff[g, k]]
            for g in range(generations) for k in range(groups)]
    assert ours == csv_rows

    # The population's shares are the mean of the groups' and the payoff per game their
    # mean payoffs summed in group order over groups times games.
    games = result.parameters["games"]
    for g in range(generations):
        rows = csv_rows[g * groups:(g + 1) * groups]
        payoff = 0.0
        for row in rows:
            payoff += row[6]
        assert result.payoff[g] == payoff / (groups * games)
        grabber = 0.0
        for row in rows:
            grabber += row[3]
        assert result.shares[g, 0] == grabber / groups


def test_floats_become_their_shortest_text_and_are_read_as_the_command_line_reads_them():
    as_floats = quillmere.run(generations=50, seed=3, group_size=20.0, conformism=3.0,
                              value=2.9, cost=-3.7)
    as_ints = quillmere.run(generations=50, seed=3, group_size=20, conformism=3, value=2,
                            cost=-3)
    assert np.array_equal(as_floats.shares, as_ints.shares)
    assert as_floats.parameters["value"] == 2 and as_floats.parameters["cost"] == -3
    assert np.array_equal(quillmere.run(generations=50, seed=3, migration=np.float64(0.05)).shares,
                          quillmere.run(generations=50, seed=3, migration=0.05).shares)


def default_value(parameter):
    """The row's default text as the value a run reports."""
    if parameter.kind == "game":
        return parameter.default
    return (float if parameter.kind == "decimal" else int)(float(parameter.default))


def test_the_result_describes_its_run():
    result = quillmere.run(generations=7, seed=9, game="property", competition=0, migration=0.25)
    assert result.generations == 7 and result.seed == 9
    assert result.group_shares is None and result.group_payoff is None
    assert result.shares.shape == (7, 3) and result.payoff.shape == (7,)
    given = {"game": "property", "competition": 0, "migration": 0.25}
    assert result.parameters == {p.keyword: given.get(p.keyword, default_value(p))
                                 for p in quillmere.PARAMETERS}
    # The command line runs no generation for a count below one.
    assert quillmere.run(generations=-3).shares.shape == (0, 3)


def test_to_pandas_gives_tidy_tables_of_the_arrays():
    result = quillmere.run(generations=4, seed=2, groups=3, record_groups=True)
    series = result.to_pandas()
    assert list(series.columns) == ["generation", "grabber", "sharer", "punisher", "payoff"]
    assert series["generation"].tolist() == [0, 1, 2, 3]
    assert np.array_equal(series[["grabber", "sharer", "punisher"]].to_numpy(), result.shares)
    assert np.array_equal(series["payoff"].to_numpy(), result.payoff)

    groups = result.to_pandas(groups=True)
    assert list(groups.columns) == ["generation", "grp", "grabber", "sharer", "punisher",
                                    "mean_payoff"]
    row = groups.iloc[2 * 3 + 1]
    assert (row.generation, row.grp) == (2, 1)
    assert (row.grabber, row.sharer, row.punisher) == tuple(result.group_shares[2, 1])
    assert row.mean_payoff == result.group_payoff[2, 1]
    with pytest.raises(ValueError, match="record_groups=True"):
        quillmere.run(generations=2).to_pandas(groups=True)


@pytest.mark.parametrize("pieces", [[1] * 40, [3, 7, 1, 29], [0, 40, 0]])
def test_a_run_stepped_in_pieces_is_the_run_made_at_once(pieces):
    keywords = dict(game="property", competition=3, groups=7, migration=0.2)
    whole = quillmere.run(generations=40, seed=21, record_groups=True, **keywords)
    simulation = quillmere.Simulation(seed=21, **keywords)
    assert simulation.generation == 0
    done = 0
    for n in pieces:
        simulation.step(n)
        done += n
        assert simulation.generation == done
        if done:
            assert np.array_equal(simulation.shares, whole.shares[done - 1])
            assert simulation.payoff == whole.payoff[done - 1]
            assert np.array_equal(simulation.group_shares, whole.group_shares[done - 1])
            assert np.array_equal(simulation.group_payoff, whole.group_payoff[done - 1])
    assert simulation.parameters == whole.parameters


def test_a_simulation_before_its_first_step_shows_the_drawn_population(cli, tmp_path):
    simulation = quillmere.Simulation(seed=4, groups=5)
    assert simulation.group_shares.shape == (5, 3)
    assert np.allclose(simulation.group_shares.sum(axis=1), 1.0)
    assert np.allclose(simulation.shares, simulation.group_shares.mean(axis=0))
    simulation.step()
    log_rows, _ = cli_run(cli, tmp_path, 4, 1, dict(groups=5))
    assert log_rows == ["0,{:g},{:g},{:g}".format(*simulation.shares)]


# (keywords, the command line's arguments for the same texts, its message). The command line
# checks the competition, the game and the seed before the boxes, and the boxes in a fixed
# order; a value that is not a number of the kind is named with its text.
REFUSALS = [
    (dict(group_size=21), ["--group-size", "21"], "--group-size: Group size must be even number!"),
    (dict(group_size=52), ["--group-size", "52"],
     "--group-size: Group size must be between 2 and 50!"),
    (dict(groups=26), ["--groups", "26"], "--groups: Number of groups must be between 1 and 25!"),
    (dict(groups=0, group_size=21), ["--groups", "0", "--group-size", "21"],
     "--group-size: Group size must be even number!"),
    (dict(conformism=0), ["--conformism", "0"],
     "--conformism: Level of Conformism must be a positive integer!!"),
    (dict(conformism=1.5), ["--conformism", "1.5"],
     "--conformism: '1.5' is not a valid integer value"),
    (dict(second_order_cost=-0.5), ["--second-order-cost", "-0.5"],
     "--second-order-cost: Cost for 2nd Order Punishment must be positive!!"),
    (dict(migration=float("nan")), ["--migration", "nan"],
     "--migration: 'nan' is not a valid floating point value"),
    (dict(mutation=float("inf")), ["--mutation", "inf"],
     "--mutation: 'inf' is not a valid floating point value"),
    (dict(value=3e9), ["--value", "3e+09"], "--value: '3e+09' does not fit a 32-bit integer"),
    (dict(games=2**40), ["--games", str(2**40)],
     "--games: '1099511627776' is not a valid integer value"),
    (dict(generations=2.5), ["--rounds", "2.5"], "--rounds: '2.5' is not a valid integer value"),
    (dict(competition=5, group_size=21), ["--competition", "5", "--group-size", "21"],
     "--competition: '5' is not in 0 to 4"),
    (dict(competition=-1), ["--competition", "-1"], "--competition: '-1' is not in 0 to 4"),
    (dict(competition=1.5), ["--competition", "1.5"],
     "--competition: '1.5' is not a decimal integer"),
    (dict(game="chess", seed=0), ["--game", "chess", "--seed", "0"],
     "--game: 'chess' is not punishment or property"),
    (dict(game="line\nbreak"), ["--game", "line\nbreak"],
     "--game: 'line\\nbreak' is not punishment or property"),
    (dict(seed=0), ["--seed", "0"], "--seed: '0' is not in 1 to 2147483646"),
    (dict(seed=2**31 - 1), ["--seed", "2147483647"],
     "--seed: '2147483647' is not in 1 to 2147483646"),
    (dict(seed=2**64), ["--seed", str(2**64)],
     "--seed: '18446744073709551616' is not in 1 to 2147483646"),
]


@pytest.mark.parametrize("keywords, arguments, message", REFUSALS,
                         ids=[r[2] for r in REFUSALS])
def test_a_refused_value_raises_the_command_lines_message(cli, tmp_path, keywords, arguments,
                                                         message):
    with pytest.raises(ValueError) as refused:
        quillmere.run(**keywords)
    assert str(refused.value) == message
    simulation_keywords = {k: v for k, v in keywords.items() if k != "generations"}
    if simulation_keywords:
        with pytest.raises(ValueError) as refused:
            quillmere.Simulation(**simulation_keywords)
        assert str(refused.value) == message

    rounds = [] if "generations" in keywords else ["--rounds", "1"]
    done = call(cli, *arguments, *rounds, "--quiet", "--log", tmp_path / "log.txt")
    assert (done.returncode, done.stderr) == (2, f"error: {message}\n")
    assert not (tmp_path / "log.txt").exists()


@pytest.mark.parametrize("call_with, message", [
    (lambda: quillmere.run(colour=1), "run() got an unexpected keyword argument 'colour'"),
    (lambda: quillmere.run(rounds=5), "run() got an unexpected keyword argument 'rounds'"),
    (lambda: quillmere.run(**{"group-size": 20}),
     "run() got an unexpected keyword argument 'group-size'"),
    (lambda: quillmere.Simulation(generations=5),
     "Simulation() got an unexpected keyword argument 'generations'"),
    (lambda: quillmere.run(group_size="20"),
     "run() argument 'group_size' must be a number, not str"),
    (lambda: quillmere.run(seed=True), "run() argument 'seed' must be a number, not bool"),
    (lambda: quillmere.run(generations=None),
     "run() argument 'generations' must be a number, not NoneType"),
    (lambda: quillmere.run(game=1), "run() argument 'game' must be str, not int"),
])
def test_a_keyword_the_table_lacks_or_a_value_of_another_type_raises_type_error(call_with,
                                                                              message):
    with pytest.raises(TypeError) as refused:
        call_with()
    assert str(refused.value) == message


def test_the_keywords_are_the_parameter_tables_columns(sweep_program, tmp_path):
    # The points table of a sweep database holds the same columns in the same order, and
    # the number of generations apart.
    (tmp_path / "s.toml").write_text("replicates = 1\ngenerations = 2\n")
    call(sweep_program, "run", "s.toml", "--db", "s.sqlite", "--quiet", cwd=tmp_path)
    points = quillmere.sweep.read(str(tmp_path / "s.sqlite")).points
    assert [p.keyword for p in quillmere.PARAMETERS] == [
        c for c in points.columns if c not in ("point", "rounds")]
    assert OPTIONS["group_size"] == "group-size"
    for p in quillmere.PARAMETERS:
        assert p.keyword in quillmere.run.__doc__


def test_the_palette_is_the_one_quillmere_sweep_plots_with():
    # Okabe and Ito's bluish green, vermillion and blue; orange and sky blue for the first
    # two unordered values, as a line plot coloured by game draws them.
    assert quillmere.STRATEGY_COLOURS == {
        "grabber": "#009E73", "sharer": "#D55E00", "punisher": "#0072B2"}
    assert quillmere.CATEGORY_COLOURS == (
        "#E69F00", "#56B4E9", "#009E73", "#D55E00", "#0072B2", "#CC79A7", "#000000", "#F0E442")
