"""The exact solvers from Python: every network read back from its text,
the first against a brute force over a short list of parts; every divider
against trying each pair; the keywords, open range ends and refusals."""
import csv
import itertools
import math
import os
import re
import subprocess

import pytest

import ohmpair

PARTS = [100, 220, 330, 470, 1000, 6800]


def read_network(text):
    """The total and values of a network's text, evaluated as written:
    groups first, each join left to right."""
    tokens = re.findall(r"\(|\)|\|\||[0-9.]+(?:e[+-]?\d+)?|\+|[^\s()|+]+", text)
    values = []

    def operand(i):
        if tokens[i] == "(":
            total, i = join(i + 1)
            assert tokens[i] == ")"
            return total, i + 1
        values.append(float(tokens[i]))
        return values[-1], i + 1

    def join(i):
        total, i = operand(i)
        while i < len(tokens) and tokens[i] in ("+", "||"):
            op = tokens[i]
            other, i = operand(i + 1)
            total = total + other if op == "+" else total * other / (total + other)
        return total, i

    total, end = join(0)
    assert end == len(tokens), text
    return total, values


def every_total(parts, n, only):
    """Totals of every series-parallel network of 1..n parts."""
    of = {1: set(parts)}
    for k in range(2, n + 1):
        of[k] = set()
        for a in range(1, k // 2 + 1):
            for x, y in itertools.product(of[a], of[k - a]):
                if only != "parallel":
                    of[k].add(x + y)
                if only != "series":
                    of[k].add(x * y / (x + y))
    return set().union(*of.values())


@pytest.mark.parametrize("only", [None, "series", "parallel"])
@pytest.mark.parametrize("resistors", [1, 2, 3, 4])
@pytest.mark.parametrize("target,goal", [(0.5, 0.5), (123, 123), (1500, 1500),
                                         ("2k71828", 2718.28), (1e5, 1e5)])
def test_networks_read_back_and_the_first_is_the_best(target, goal, resistors, only):
    rows = ohmpair.networks(target, resistors=resistors, best=7, values=PARTS, only=only)
    assert 0 < len(rows) <= 7
    assert len({r.network for r in rows}) == len(rows)
    for before, row in zip(rows, rows[1:]):
        assert (abs(before.error_ohms), before.resistors) <= (abs(row.error_ohms), row.resistors)
    for row in rows:
        total, values = read_network(row.network)
        assert total == row.total_ohms and values == row.values
        assert row.resistors == len(values) <= resistors and set(values) <= set(PARTS)
        assert row.error_ohms == goal - row.total_ohms
        assert row.error_percent == row.error_ohms * 100 / goal
        assert not (only == "series" and "||" in row.network)
        assert not (only == "parallel" and "+" in row.network)
    closest = min(abs(goal - t) for t in every_total(PARTS, resistors, only))
    assert abs(rows[0].error_ohms) == pytest.approx(closest, abs=1e-9 * goal)


def test_series_union_range_and_exclusions():
    rows = ohmpair.networks("4k7", resistors=3, best=50, series="E6+e12",
                            range=(1000, None), exclude=[4700, 3300])
    allowed = {round(m * 10 ** d, 6) for m in ohmpair.series("E12") for d in range(3, 7)}
    allowed -= {4700, 3300}
    allowed.add(1e7)
    assert len(rows) == 50
    for row in rows:
        assert {round(v, 6) for v in row.values} <= allowed
    # Open below: the default 1 ohm end, so 4R7 parts are there.
    low = ohmpair.networks(4.7, series="E12", range=(None, 100))
    assert low[0].network == "4.7" and low[0].error_ohms == 0


def test_many_targets_at_once():
    targets = [0.1, 27960, 4700, 1e9]
    lists = ohmpair.networks(targets, resistors=3, series="E24")
    assert [[r.network for r in rows] for rows in lists] == \
        [[r.network for r in ohmpair.networks(t, resistors=3, series="E24")] for t in targets]
    with pytest.raises(ValueError, match=r"^target '2e\+09' is out of range"):
        ohmpair.networks([100, 2e9])


def test_row_type_and_default_keywords():
    first = ohmpair.networks(27960, series="E24", only="parallel")[0]
    assert (first.network, first.values, first.resistors) == ("62000 || 51000", [62000, 51000], 2)
    assert repr(first).startswith("NetworkRow(network='62000 || 51000', values=[62000.0, 51000.0]")
    spelled_out = ohmpair.networks(target=27960, resistors=2, best=10, series="E48", values=None,
                                   exclude=(), range=(1, 1e7), only=None)
    assert [r.network for r in spelled_out] == [r.network for r in ohmpair.networks("27k96")]
    assert len(spelled_out) == 10
    with pytest.raises(AttributeError):
        first.network = "1"
    assert ohmpair.lowest_network_target == 0.1 and ohmpair.highest_network_target == 1e9


def every_pair(parts, ratio, total=(1e3, 1e6), r2=(0, math.inf)):
    pairs = [(abs(ratio - b / (a + b)), a + b, a, b) for a in parts for b in parts
             if total[0] <= a + b <= total[1] and r2[0] <= b <= r2[1]]
    return sorted(pairs)


def check_divider(rows, ratio, parts, tolerance, best=10, **bounds):
    tried = every_pair(parts, ratio, **bounds)
    assert len(rows) == min(best, len(tried))
    for row, (error, total, _, _) in zip(rows, tried):
        assert (abs(row.error), row.r1_ohms + row.r2_ohms) == (error, total)
        r1, r2 = row.r1_ohms, row.r2_ohms
        assert row.actual_ratio == r2 / (r1 + r2) and row.error == ratio - row.actual_ratio
        assert row.error_percent == row.error * 100 / ratio
        lo, hi = 1 - tolerance, 1 + tolerance
        assert row.min_ratio == pytest.approx(r2 * lo / (r1 * hi + r2 * lo), rel=1e-15)
        assert row.max_ratio == pytest.approx(r2 * hi / (r1 * lo + r2 * hi), rel=1e-15)


@pytest.mark.parametrize("ratio,value", [(0.01, 0.01), ("1/3", 1 / 3), (0.5, 0.5),
                                         ("0.8/3.3", 0.8 / 3.3), (0.99, 0.99)])
def test_divider_equals_every_pair(ratio, value):
    parts = [1000, 1500, 2200, 3300, 4700, 6800, 10000, 22000, 47000]
    rows = ohmpair.divider(ratio, values=parts, tolerance=1, best=6, all_scales=True)
    check_divider(rows, value, parts, 0.01, best=6)
    bounded = ohmpair.divider(ratio, values=parts, tolerance=1, total=(5000, None),
                              r2=(2200, 4700), all_scales=True)
    check_divider(bounded, value, parts, 0.01, total=(5000, math.inf), r2=(2200, 4700))
    assert ohmpair.divider(ratio, values=parts, tolerance=1, r2=(1e6, None)) == []


def test_open_ends_of_the_divider_bounds_set_no_limit():
    # 1M + 1M lies above the default 1 Mohm bound on R1 + R2.
    assert ohmpair.divider(0.5, values=[1e6], tolerance=1) == []
    for total in ((None, None), (1e3, None)):
        (row,) = ohmpair.divider(0.5, values=[1e6], tolerance=1, total=total)
        assert (row.r1_ohms, row.r2_ohms) == (1e6, 1e6)
    # A range's open end keeps its default: 10 Mohm, so 22M is no part
    # (and 1e+07 is the shortest round-trip text of 10 Mohm).
    assert ohmpair.networks(2.2e7, values=[1e7, 2.2e7], range=(1, None))[0].network == \
        "1e+07 + 1e+07"


E24 = sorted(round(m * d) for m in ohmpair.series("E24") for d in (1e3, 1e4)) + [100000]


@pytest.mark.parametrize("vout,vref,out,ref", [(3.3, 0.8, 3.3, 0.8), ("12V", "1.25V", 12, 1.25),
                                               (0.9, "500mV", 0.9, 0.5), (24, 1.25, 24, 1.25)])
def test_feedback_with_the_series_tolerance(vout, vref, out, ref):
    rows = ohmpair.feedback(vout, vref, series="E24", range=(1000, 100000), all_scales=True)
    check_divider(rows, ref / out, E24, 0.05)
    for row in rows:
        assert row.vout == out and row.actual_vout == ref * (1 + row.r1_ohms / row.r2_ohms)
        assert (row.min_vout, row.max_vout) == (ref / row.max_ratio, ref / row.min_ratio)
    assert isinstance(rows[0], ohmpair.DividerRow) and repr(rows[0]).startswith("FeedbackRow(")


def test_feedback_worked_by_hand():
    # 7k5 over 2k4 gives 3.3 V from 0.8 V exactly; at 5 % the ratio lies
    # between 2280 / 10155 and 2520 / 9645.
    best = ohmpair.feedback(vout=3.3, vref=0.8, series="E24", all_scales=True)[0]
    assert (best.r1_ohms, best.r2_ohms) == (7500, 2400)
    assert best.min_ratio == pytest.approx(2280 / 10155, rel=1e-15)
    assert best.max_vout == pytest.approx(0.8 * 10155 / 2280, rel=1e-15)


@pytest.mark.parametrize("call,message", [
    (lambda: ohmpair.networks(0.09), "target '0.09' is out of range (0.1 to 1000000000 ohms)"),
    (lambda: ohmpair.networks("1001M"), "target '1001M' is out of range (0.1 to 1000000000 ohms)"),
    (lambda: ohmpair.networks("4x7"), "target '4x7' is not a resistance"),
    (lambda: ohmpair.networks(100, resistors=0), "resistors must be 1, 2, 3 or 4, not '0'"),
    (lambda: ohmpair.networks(100, best=0), "best must be a whole number from 1 to 100000"),
    (lambda: ohmpair.divider(0.5, best=100001), "best must be a whole number from 1 to 100000"),
    (lambda: ohmpair.networks(100, series="E7"), "series must be E3, E6, E12, E24, E48, E96 or"),
    (lambda: ohmpair.networks(100, series="E96+"), "series: series 'E96+' has an empty name"),
    (lambda: ohmpair.networks(100, range=(10, 1)), "the part range is empty"),
    (lambda: ohmpair.networks(100, values=[]), "no part values given"),
    (lambda: ohmpair.networks(100, only="both"), "only must be 'series', 'parallel' or None"),
    (lambda: ohmpair.networks(100, rank="best"), "rank must be 'nominal', 'worst' or None"),
    (lambda: ohmpair.networks(100, tolerance="x"), "tolerance: 'x' is not a tolerance"),
    (lambda: ohmpair.divider(0), "ratio '0' must lie between 0 and 1"),
    (lambda: ohmpair.divider("1/0"), "ratio '1/0' divides by zero"),
    (lambda: ohmpair.divider(0.5, total=(2e3, 1e3)), "the R1 + R2 range is empty"),
    (lambda: ohmpair.divider(0.5, r2=(0, None)), "the R2 range must have a positive lower end"),
    (lambda: ohmpair.divider(0.5, values=[1e3]), "own part values need a tolerance"),
    (lambda: ohmpair.divider(0.5, tolerance=-1), "tolerance: tolerance '-1' must be at least 0"),
    (lambda: ohmpair.feedback(0.8, 3.3), "the output voltage (0.8 V) must be above the reference"),
    (lambda: ohmpair.feedback(float("inf"), 0.8), "the output voltage (inf V) must be finite"),
    (lambda: ohmpair.feedback(float("nan"), 0.8), "the output voltage (nan V) must be finite"),
    (lambda: ohmpair.feedback(1e200, 1e-200), "the output voltage (1e+200 V) is too far above"),
    (lambda: ohmpair.feedback("3.3", "0.8MV"), "'0.8MV' is not a voltage"),
    (lambda: ohmpair.feedback(3.3, (0.9, 0.8)), "vref: the range is empty"),
    (lambda: ohmpair.feedback(3.3, "0.7..0.9", vref_tolerance=1), "vref_tolerance: the reference's"),
    (lambda: ohmpair.feedback(3.3, 0.8, vref_tolerance=100), "vref_tolerance: tolerance '100'"),
    (lambda: ohmpair.divider(0.5, vin=-1), "vin: voltage '-1' must be above 0"),
    (lambda: ohmpair.divider(0.5, vin="12 A"), "vin: '12 A' is not a voltage"),
])
def test_refusals(call, message):
    with pytest.raises(ValueError) as raised:
        call()
    assert str(raised.value).startswith(message)


def test_a_drawer_of_stock_as_keywords():
    # One 10k: 20k is no longer 10k + 10k; the second 4k7 line adds up, so
    # 4k7 + 4k7 stays. The divider takes each part's own tolerance.
    stock = ohmpair.read_stock("# drawer\n10k 1% x1\n4k7 0.1% x1\n4k7 x1 0.1%\n", "drawer.txt")
    assert stock == {"values": [10000.0, 4700.0, 4700.0], "tolerances": [1.0, 0.1, 0.1],
                     "quantities": [1, 1, 1]}
    assert [r.network for r in ohmpair.networks(20000, best=3, **stock)] == [
        "10000 + 4700", "10000", "4700 + 4700"]
    assert ohmpair.networks(20000, best=1, values=[10000, 4700])[0].network == "10000 + 10000"
    assert ohmpair.networks(20000, best=1, values=[10000, 4700],
                            each_once=True)[0].network == "10000 + 4700"
    half = ohmpair.divider(0.5, best=1, **stock)[0]
    assert (half.r1_ohms, half.r2_ohms) == (4700, 4700)
    assert half.min_ratio == pytest.approx(4700 * 0.999 / (4700 * 1.001 + 4700 * 0.999))
    # tolerance fills in for a value whose stock gives none.
    rows = ohmpair.divider(0.5, best=2, values=[1000, 2000], tolerances=[1, None], tolerance="5%",
                           all_scales=True)
    assert [(r.r1_ohms, round(r.max_ratio, 6)) for r in rows] == [(1000, 0.505), (2000, 0.525)]


@pytest.mark.parametrize("call,message", [
    (lambda: ohmpair.read_stock("10k foo\n", "a.txt"), "a.txt: line 1: 'foo' is neither"),
    (lambda: ohmpair.networks(100, quantities=[1]), "tolerances, quantities and each_once go"),
    (lambda: ohmpair.networks(100, values=[100], quantities=[-1]), "quantities: a quantity must"),
    (lambda: ohmpair.networks(100, values=[100, 200], quantities=[1]),
     "tolerance_percents and quantities must each be empty or hold one entry per value"),
    (lambda: ohmpair.divider(0.5, values=[1e3, 2e3], tolerances=[1, None]),
     "1 of the 2 own part values has no tolerance"),
    (lambda: ohmpair.divider(0.5, values=[1e3], tolerances=[100]), "tolerance '100' must be"),
])
def test_stock_refusals(call, message):
    with pytest.raises(ValueError) as raised:
        call()
    assert str(raised.value).startswith(message)


OHMPAIR_LIST = os.environ["OHMPAIR_LIST"]


def list_csv(*args):
    done = subprocess.run([OHMPAIR_LIST, "--format", "csv", *args], capture_output=True,
                          text=True)
    if done.returncode == 2 and "unknown option" in done.stderr:
        pytest.skip("this ohmpair-list has no exact modes")
    assert done.returncode == 0, done.stderr
    return list(csv.DictReader(done.stdout.splitlines()))


NETWORK_CASES = [
    (["4k7", "27960", "0.47"], dict(resistors=3, series="E24")),
    (["1234.5", "1000M"], dict(resistors=4, series="E96+E12", range=(10, 1e6))),
    (["33k"], dict(resistors=2, series="E12", only="parallel", exclude=[68000])),
    (["100"], dict(resistors=3, series="E6", only="series", best=25)),
    (["1k6", "27960"], dict(resistors=2, series="E24+E96", rank="worst")),
    (["4k7"], dict(resistors=3, series="E12", tolerance="0.5%", rank="worst", best=30)),
]


@pytest.mark.parametrize("targets,options", NETWORK_CASES)
def test_networks_are_ohmpair_lists(targets, options):
    args = ["--resistors", str(options["resistors"]), "--best", str(options.get("best", 10)),
            "--series", options["series"]]
    if "range" in options:
        args += ["--range", "%r..%r" % options["range"]]
    if "exclude" in options:
        args += ["--exclude", ",".join(map(repr, options["exclude"]))]
    args += {"parallel": ["--parallel"], "series": ["--series-only"]}.get(options.get("only"), [])
    for keyword in ("tolerance", "rank"):
        if keyword in options:
            args += ["--" + keyword, options[keyword]]
    listed = list_csv(*args, "--", *targets)
    rows = [r for t in targets for r in ohmpair.networks(t, **options)]
    assert [(row["network"], int(row["resistors"]), float(row["total_ohms"]),
             float(row["error_ohms"]), float(row["error_percent"]), float(row["min_ohms"]),
             float(row["max_ohms"])) for row in listed] == \
        [(r.network, r.resistors, r.total_ohms, r.error_ohms, r.error_percent, r.min_ohms,
          r.max_ohms) for r in rows]


@pytest.mark.parametrize("args,call", [
    (["--divider", "1/3", "0.25"], lambda: ohmpair.divider("1/3") + ohmpair.divider(0.25)),
    (["--series", "E24", "--total", "10k..", "--r2", "..4k7", "--divider", "0.6"],
     lambda: ohmpair.divider(0.6, series="E24", total=(1e4, None), r2=(None, 4700))),
    (["--series", "E12", "--tolerance", "2", "--vref", "0.8", "--vout", "3.3", "5V"],
     lambda: ohmpair.feedback(3.3, 0.8, series="E12", tolerance=2) +
     ohmpair.feedback("5V", 0.8, series="E12", tolerance=2)),
    (["--series", "E24", "--vref", "0.784..816mV", "--vout", "3.3"],
     lambda: ohmpair.feedback(3.3, (0.784, "816mV"), series="E24")),
    (["--vref", "1.25", "--vref-tolerance", "1.5", "--vout", "12"],
     lambda: ohmpair.feedback("12", 1.25, vref_tolerance="1.5%")),
    (["--series", "E12", "--rank", "worst", "--divider", "0.3", "-b", "20"],
     lambda: ohmpair.divider(0.3, series="E12", rank="worst", best=20)),
    (["--rank", "worst", "--vref", "0.6", "--vout", "1.8"],
     lambda: ohmpair.feedback(1.8, 0.6, rank="worst")),
    (["--divider", "0.2", "--vin", "24V", "--total", "..10k"],
     lambda: ohmpair.divider(0.2, vin="24V", total=(None, 1e4))),
    (["--vref", "0.8", "--vout", "3.3", "--vin", "12"],
     lambda: ohmpair.feedback(3.3, 0.8, vin=12)),
])
def test_dividers_are_ohmpair_lists(args, call):
    listed = list_csv(*args)
    # Every column ohmpair-list's CSV has but the goal, in its order: the
    # row's fields but a current and power that are None without vin and
    # arms' networks that are empty for two parts.
    fields = list(listed[0])[1:]
    first = call()[0]
    assert fields == [f for f in first._fields if getattr(first, f) not in (None, "")]
    assert [[float(row[f]) for f in fields] for row in listed] == \
        [[getattr(r, f) for f in fields] for r in call()]


@pytest.mark.parametrize("args,call,quantity", [
    (["--gain", "10", "47/4.7", "-s", "E24"],
     lambda: ohmpair.gain(10, series="E24") + ohmpair.gain("47/4.7", series="E24"), "gain"),
    (["--inverting-gain", "0.47", "--r1", "10k..", "--r2", "..47k"],
     lambda: ohmpair.inverting_gain(0.47, r1=(1e4, None), r2="..47k"), "gain"),
    (["--ratio", "1/3", "--tolerance", "0.1", "-b", "3"],
     lambda: ohmpair.resistor_ratio("1/3", tolerance=0.1, best=3), "r1_r2"),
])
def test_gains_and_ratios_are_ohmpair_lists(args, call, quantity):
    """Each row is ohmpair-list's, and the rows are the pairs' best by the
    error of the quantity itself."""
    listed = list_csv(*args)
    fields = ["r1_ohms", "r2_ohms", "actual_" + quantity, "error", "error_percent",
              "min_" + quantity, "max_" + quantity]
    rows = call()
    assert [[float(row[f]) for f in fields] + ["", ""] for row in listed] == \
        [list(r) for r in rows]
    first_goal = rows[:3]
    assert all(abs(a.error) <= abs(b.error) for a, b in zip(first_goal, first_goal[1:]))


def test_gain_worked_by_hand_and_refused():
    (row,) = ohmpair.gain(10, values=[1000, 9000], tolerance=1, best=1)
    assert (row.r1_ohms, row.r2_ohms, row.actual_gain, row.error) == (9000, 1000, 10, 0)
    assert row.min_gain == pytest.approx(1 + 8910 / 1010, rel=1e-15)
    assert row.max_gain == pytest.approx(1 + 9090 / 990, rel=1e-15)
    assert ohmpair.inverting_gain(9, values=[1000, 9000], tolerance=1)[0].actual_gain == 9
    assert repr(ohmpair.resistor_ratio(9, values=[1000, 9000], tolerance=1)[0]).startswith(
        "ResistorRatioRow(r1_ohms=9000.0, r2_ohms=1000.0, actual_r1_r2=9.0")
    with pytest.raises(ValueError, match=r"gain '1' must be finite and above 1"):
        ohmpair.gain(1)
    with pytest.raises(ValueError, match=r"ratio '0' must be finite and above 0"):
        ohmpair.resistor_ratio("0")
    with pytest.raises(TypeError, match="gain takes a number or a text"):
        ohmpair.inverting_gain([2])


def test_one_answer_per_ratio_unless_all_scales():
    """By default each ratio comes once, at the scale nearest the middle of
    the total (31.6k for 1k..1M) or the impedance asked for; the rows match
    ohmpair-list's, --all-scales and --impedance too."""
    one = ohmpair.divider(0.25)
    assert (one[0].r1_ohms, one[0].r2_ohms) == (10200, 3400)
    assert len({round(r.actual_ratio, 12) for r in one}) == len(one)
    every = ohmpair.divider(0.25, all_scales=True)
    assert [(r.r1_ohms, r.r2_ohms) for r in every[:3]] == [(1020, 340), (10200, 3400),
                                                           (102000, 34000)]
    assert ohmpair.divider(0.25, impedance="1k")[0].r1_ohms == 1020
    for args, rows in ((["--divider", "0.25", "--all-scales"], every),
                       (["--gain", "10", "--impedance", "200k"], ohmpair.gain(10, impedance=2e5))):
        assert [[float(row[f]) for f in ("r1_ohms", "r2_ohms")] for row in list_csv(*args)] == \
            [[r.r1_ohms, r.r2_ohms] for r in rows]
    with pytest.raises(ValueError, match="impedance_ohms and all_scales exclude each other"):
        ohmpair.divider(0.25, impedance=1e3, all_scales=True)
    with pytest.raises(TypeError, match="all_scales takes True or False"):
        ohmpair.divider(0.25, all_scales=1)


@pytest.mark.parametrize("args,call", [
    (["--vref", "0.8", "--vout", "3.3", "-n", "3", "--vin", "5"],
     lambda: ohmpair.feedback(3.3, 0.8, resistors=3, vin=5)),
    (["--gain", "7.5", "-s", "E24", "-n", "4", "--all-scales", "-b", "6"],
     lambda: ohmpair.gain(7.5, series="E24", resistors=4, all_scales=True, best=6)),
    (["--ratio", "0.37", "-s", "E12", "-n", "3", "--total", ".."],
     lambda: ohmpair.resistor_ratio(0.37, series="E12", resistors=3, total=(None, None))),
    (["--divider", "0.3", "-s", "E24", "-n", "3", "--rank", "worst"],
     lambda: ohmpair.divider(0.3, series="E24", resistors=3, rank="worst")),
])
def test_arms_of_networks_are_ohmpair_lists(args, call):
    """resistors= above 2: the rows' fields and their arms' networks are
    ohmpair-list's, and each network's total is the arm's."""
    listed = list_csv(*args)
    rows = call()
    fields = [f for f in rows[0]._fields if getattr(rows[0], f) is not None]
    assert fields[-2:] == ["r1_network", "r2_network"]
    assert [[float(row[f]) for f in fields[:-2]] + [row[f] for f in fields[-2:]]
            for row in listed] == [[getattr(r, f) for f in fields] for r in rows]
    assert all(read_network(r.r1_network)[0] == r.r1_ohms and
               read_network(r.r2_network)[0] == r.r2_ohms for r in rows)
    assert any(len(read_network(r.r1_network)[1]) + len(read_network(r.r2_network)[1]) > 2
               for r in rows)
    with pytest.raises(ValueError, match="resistors"):
        ohmpair.divider(0.3, resistors=5)
