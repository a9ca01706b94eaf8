"""Rows as values, text wherever a number goes, one-line type errors, the
solvers running without the GIL, Ctrl-C during a long call, and the type
stubs of an installed package."""
import os
import shutil
import signal
import subprocess
import sys
import textwrap
import threading
import time
from pathlib import Path

import pytest

import ohmpair


def test_rows_are_values():
    pair = ohmpair.pairs(4700, "E12")[0]
    again = ohmpair.pairs("4k7", "E12")[0]
    assert pair == again and hash(pair) == hash(again) and pair is not again
    assert list(pair) == list(pair.astuple()) and tuple(pair) == pair.astuple()
    first, second, total, error, percent = pair
    assert (first, second, total) == (pair.first_ohms, pair.second_ohms, pair.total_ohms)
    assert len(pair) == 5 and pair[-1] == percent and pair[1:3] == (second, total)
    assert pair._asdict() == dict(zip(ohmpair.Pair._fields, pair))
    assert pair._fields == ("first_ohms", "second_ohms", "total_ohms", "error_ohms",
                            "error_percent")

    rows = ohmpair.networks(27960, resistors=3, series="E24")
    # A list among the fields still hashes: the values count as a tuple.
    assert len(set(rows + ohmpair.networks("27k96", resistors=3, series="E24"))) == len(rows)
    row = rows[0]
    assert row._asdict()["values"] == row.values and list(row)[1] == row.values
    assert repr(row) == "NetworkRow(" + ", ".join(
        f"{name}={getattr(row, name)!r}" for name in row._fields) + ")"
    match row:
        case ohmpair.NetworkRow(network, values):
            assert (network, values) == (row.network, row.values)

    fb = ohmpair.feedback(3.3, 0.8, series="E24")[0]
    assert fb._fields[7:] == ("vout", "actual_vout", "min_vout", "max_vout", "vout_error",
                              "vout_error_percent", "current_amps", "r1_watts",
                              "r2_watts", "r1_network", "r2_network") and len(fb) == 18
    # The arms' networks are fields: 2k over 2k and 1k + 1k over 2k have one
    # total and one band, yet they are other dividers.
    arms = ohmpair.divider(0.5, values=[1000, 2000], tolerance=1, resistors=3, all_scales=True)
    same_totals = [r for r in arms if (r.r1_ohms, r.r2_ohms) == (2000, 2000)]
    assert {r.r1_network for r in same_totals} == {"2000", "1000 + 1000"}
    assert same_totals[0] != same_totals[1] and len(set(arms)) == len(arms)
    div = ohmpair.divider(0.8 / 3.3, series="E24")[0]
    # The same seven leading fields, but a divider row is not a feedback row.
    assert tuple(fb)[:2] == tuple(div)[:2] and fb != div and div != fb
    assert pair != tuple(pair) and rows[0] != rows[1]


# Each case: the call with text, and the same call with numbers.
TEXT_CASES = [
    (lambda: ohmpair.networks("4k7", resistors=3, series="E24", range="10..1M",
                              exclude="4k7,10k"),
     lambda: ohmpair.networks(4700, resistors=3, series="E24", range=(10, 1e6),
                              exclude=[4700, 10000])),
    (lambda: ohmpair.networks(330, range=("100", None), values=["100", "2k2", "0.47k", 1000]),
     lambda: ohmpair.networks(330, range=(100, None), values=[100, 2200, 470, 1000])),
    (lambda: ohmpair.networks(["4k7", 100, "1000M"], resistors=2, exclude="4k7"),
     lambda: ohmpair.networks([4700, 100, 1e9], resistors=2, exclude=4700)),
    (lambda: ohmpair.divider("1/3", series="E24", total="10k..", r2="..4k7", tolerance="2%"),
     lambda: ohmpair.divider(1 / 3, series="E24", total=(1e4, None), r2=(None, 4700),
                             tolerance=2)),
    (lambda: ohmpair.divider("0.25", values="1k,3k3,10k", tolerance="0.5"),
     lambda: ohmpair.divider(0.25, values=[1000, 3300, 10000], tolerance=0.5)),
    (lambda: ohmpair.feedback("3.3V", "800mV", series="E12", range="1k..100k"),
     lambda: ohmpair.feedback(3.3, 0.8, series="E12", range=(1e3, 1e5))),
    (lambda: ohmpair.feedback("3V3", "0V8", series="E24"),
     lambda: ohmpair.feedback(3.3, 0.8, series="E24")),
    (lambda: ohmpair.feedback("1V25", "600mV", values="1k,1k1,2G2,1.5G", tolerance=1),
     lambda: ohmpair.feedback(1.25, 0.6, values=[1e3, 1100, 2.2e9, 1.5e9], tolerance=1)),
    (lambda: ohmpair.networks(["1G", "0.5G"], resistors=2, values="2G2,1.5G,470M",
                              range="1..10G", exclude="1.5G"),
     lambda: ohmpair.networks([1e9, 5e8], resistors=2, values=[2.2e9, 1.5e9, 4.7e8],
                              range=(1, 1e10), exclude=[1.5e9])),
    (lambda: ohmpair.pairs("4k7", mantissas="1,2k2,47"),
     lambda: ohmpair.pairs(4700, [1, 2.2, 4.7])),
]


@pytest.mark.parametrize("text,numbers", TEXT_CASES)
def test_text_wherever_a_number_goes(text, numbers):
    rows = text()
    assert rows and rows == numbers()


def test_mantissas_name_the_pair_lists_own_series():
    own = [1, 2.2, 4.7]
    assert ohmpair.series(mantissas=own) == ohmpair.series(own) == [1.0, 2.2, 4.7]
    assert ohmpair.series(mantissas="10,22,4k7") == [1.0, 2.2, 4.7]
    assert ohmpair.pairs(4700, mantissas=own, parallel=True) == ohmpair.pairs(4700, own, True)


@pytest.mark.parametrize("call,message", [
    (lambda: ohmpair.networks(100, range="10"), "range: '10' is not a range"),
    (lambda: ohmpair.networks(100, range="1M..10"), "range: range '1M..10' is empty"),
    (lambda: ohmpair.networks(100, exclude="4k7,,10k"), "exclude: value list '4k7,,10k' has an"),
    (lambda: ohmpair.networks(100, values=["1k", "4m7"]), "values: '4m7': a lower-case m"),
    (lambda: ohmpair.networks(100, values=["4k7,10k"]), "values: '4k7,10k' is not a resistance"),
    (lambda: ohmpair.networks(["100", "4x7"]), "target '4x7' is not a resistance"),
    (lambda: ohmpair.divider(0.5, tolerance="200%"), "tolerance: tolerance '200%' must be"),
    (lambda: ohmpair.divider(0.5, total=("1k", "x")), "total: 'x' is not a resistance value"),
    (lambda: ohmpair.feedback("3.3V", "800MV"), "'800MV' is not a voltage"),
])
def test_text_refusals_name_the_parameter(call, message):
    with pytest.raises(ValueError) as raised:
        call()
    assert str(raised.value).startswith(message)


@pytest.mark.parametrize("call,message", [
    (lambda: ohmpair.pairs(b"4k7"), "target takes a number of ohms or a text such as '4k7', "
                                    "not bytes"),
    (lambda: ohmpair.pairs(4700, parallel=1), "parallel takes True or False, not int"),
    (lambda: ohmpair.pairs(4700, 12), "series takes a series name such as 'E48' or a list"),
    (lambda: ohmpair.pairs(4700, mantissas=[None]), "mantissas takes a list of numbers"),
    (lambda: ohmpair.networks(None), "target takes a number of ohms, a text such as '4k7' or a "
                                     "list of them, not NoneType"),
    (lambda: ohmpair.networks([100, None]), "target takes"),
    (lambda: ohmpair.networks(100, resistors=2.0), "resistors takes a whole number, not float"),
    (lambda: ohmpair.networks(100, best="10"), "best takes a whole number, not str"),
    (lambda: ohmpair.networks(100, series=24), "series takes a series name such as 'E24'"),
    (lambda: ohmpair.networks(100, exclude=[True]), "exclude takes a list of numbers"),
    (lambda: ohmpair.networks(100, range=(1, 2, 3)), "range takes (min, max) in ohms"),
    (lambda: ohmpair.networks(100, range=[1, [2]]), "range takes (min, max) in ohms"),
    (lambda: ohmpair.networks(100, only=1), "only takes 'series', 'parallel' or None, not int"),
    (lambda: ohmpair.divider([0.5]), "ratio takes a number or a text such as '0.25'"),
    (lambda: ohmpair.divider(0.5, tolerance=[1]), "tolerance takes a percentage"),
    (lambda: ohmpair.feedback(3.3, None), "vref takes a number of volts"),
    (lambda: ohmpair.series(), "series() takes a series name or mantissas=, one of them"),
])
def test_wrong_types_are_one_line_naming_the_parameter(call, message):
    with pytest.raises(TypeError) as raised:
        call()
    assert str(raised.value).startswith(message) and "\n" not in str(raised.value)


def test_threads_get_the_same_answers_and_python_runs_meanwhile():
    targets = [100 + 997.3 * i for i in range(64)]
    expected = [ohmpair.networks(t, resistors=3, series="E48") for t in targets]
    got = [None] * len(targets)

    def solve(i):
        got[i] = ohmpair.networks(targets[i], resistors=3, series="E48")

    threads = [threading.Thread(target=solve, args=(i,)) for i in range(len(targets))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert got == expected

    # A four-resistor E192 call builds tables for a good while; with the
    # GIL held the loop below would not move until it ended.
    done = threading.Event()
    worker = threading.Thread(target=lambda: (ohmpair.networks(
        4700, resistors=4, series="E192", exclude=[1.01]), done.set()))
    worker.start()
    spins = 0
    while not done.is_set():
        spins += 1
        time.sleep(0.001)
    worker.join()
    assert spins >= 10


INTERRUPTED = textwrap.dedent("""
    import os, signal, sys, threading, time
    import ohmpair
    targets = [1000 + 7.1 * i for i in range(400)]
    sent = []
    def interrupt():
        sent.append(time.perf_counter())
        os.kill(os.getpid(), signal.SIGINT)
    threading.Timer(0.3, interrupt).start()
    try:
        ohmpair.networks(targets, resistors=4, series="E96", exclude=[10.2])
        print("finished")
    except KeyboardInterrupt:
        late = time.perf_counter() - sent[0]
        # Nothing half made: the next call answers as a thread's would.
        again = ohmpair.networks(targets[:3], resistors=4, series="E96", exclude=[10.2])
        alone = []
        t = threading.Thread(target=lambda: alone.append(ohmpair.networks(
            targets[:3], resistors=4, series="E96", exclude=[10.2])))
        t.start(); t.join()
        print("interrupted", late, again == alone[0])
""")


def test_ctrl_c_interrupts_a_long_call_promptly():
    done = subprocess.run([sys.executable, "-c", INTERRUPTED], capture_output=True, text=True,
                          timeout=60, env=os.environ)
    assert done.returncode == 0, done.stderr
    word, late, same = done.stdout.split()
    assert word == "interrupted" and same == "True"
    # 100 ms is the aim; a loaded machine gets some slack.
    assert float(late) < 0.5, late


TYPED = """
import ohmpair
rows: list[ohmpair.NetworkRow] = ohmpair.networks("4k7", resistors=3, range="10..1M")
lists: list[list[ohmpair.NetworkRow]] = ohmpair.networks([100, "4k7"], exclude=["4k7", 10])
ratio: float = ohmpair.divider("1/3", tolerance="1%", total=(1e3, None))[0].min_ratio
volts: float = ohmpair.feedback("3.3V", 0.8)[0].max_vout
gain: float = ohmpair.gain("47/4.7", r1=(1e3, None), impedance="10k")[0].max_gain
r1_r2: float = ohmpair.resistor_ratio(2.2, all_scales=True)[0].actual_r1_r2 + \
    ohmpair.inverting_gain(3)[0].error
first: float = ohmpair.pairs(4700, mantissas=[1, 2.2])[0].astuple()[0]
"""
WRONG = {
    "ohmpair.networks(4700, resistor=3)": "No overload variant",
    "ohmpair.divider(0.5, best='ten')": 'Argument "best" to "divider"',
    "x: str = ohmpair.pairs(4700)[0].total_ohms": "Incompatible types in assignment",
    "ohmpair.feedback(3.3)": 'Missing positional argument "vref"',
}


def test_stubs_type_check_an_installed_package(tmp_path):
    if Path(ohmpair.__file__).stem.split(".")[0] != "__init__":
        pytest.skip("the module of a build tree; the stubs come with the package")
    if shutil.which("mypy") is None:
        pytest.skip("no mypy (apt-get install mypy)")
    script = tmp_path / "typed.py"
    script.write_text(TYPED + "".join(f"{line}  # {i}\n" for i, line in enumerate(WRONG)))
    done = subprocess.run(["mypy", "--python-executable", sys.executable, "--strict",
                           "--no-error-summary", str(script)], capture_output=True, text=True)
    errors = [line for line in done.stdout.splitlines() if ": error:" in line]
    lines = len(TYPED.splitlines())
    # Exactly one error for each wrong call, on its own line, none above.
    assert sorted({int(e.split(":")[1]) for e in errors}) == \
        [lines + 1 + i for i in range(len(WRONG))], done.stdout
    for i, (line, message) in enumerate(WRONG.items()):
        assert any(f":{lines + 1 + i}: error: {message}" in e for e in errors), done.stdout
