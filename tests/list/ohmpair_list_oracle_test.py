#!/usr/bin/env python3
"""Cross-check of ohmpair-list against the independent model in oracle.py.

Usage: ohmpair_list_oracle_test.py PATH_TO_OHMPAIR_LIST

Runs the program for a broad sample of targets in every tolerance class,
both connection modes, sorted and unsorted, and compares every line byte
for byte with the model.  Also checks the command-line contract: bad
arguments exit 2 with nothing on stdout and one line on stderr.
"""

import os
import random
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import oracle  # noqa: E402

MIN_TARGET = 99.0
MAX_TARGET = 2000000.0
RANDOM_SEED = 60063
RANDOM_TARGETS = 150


def fixed_targets():
    targets = [
        # Range ends and the values just inside them.
        '99', '99.05', '99.5', '99.99', '1999999.99', '2000000',
        # Powers of ten, twice and five times them (decade edges of both
        # searches: 2T is a power of ten at 500, 5000, ...).
        '100', '1000', '10000', '100000', '1000000',
        '200', '2000', '20000', '200000',
        '500', '5000', '50000', '500000',
        '499.9', '4999.9', '49999.9', '499999.9',
        '999.9', '9999.9', '99999.5', '999999.5',
        # Worked cases: single-value windows, wraps past the top entry,
        # partners below 1 ohm, exact partners.
        '350', '450', '480', '970', '1005', '1100', '2246', '4700',
        '100.5', '150.5', '1000.5', '999995', '4699.99', '1234.5',
        '101', '110', '100.01', '100.001', '1000.0005', '333.3333',
        # Just below a preferred value: huge parallel partners, up to
        # values that overflow the ten-column field or need exponent text.
        '999.999', '4699.9999', '1999999.9999999', '97599.99999',
        # A hair below a power of ten, where a rounded logarithm would
        # already give the next decade.
        '99.99999999999999', '999.9999999999999', '499.9999999999999',
        '99999.99999999999',
        # Exponent forms read as the same decimal.
        '1e3', '4.7E3', '1.0005e3', '9.99999e2', '2e6', '99e0', '12345678e-4',
    ]
    # Every E96 mantissa as a target, spread over the decades (E48 and E12
    # are subsets of E96, so every preferred value of every class appears).
    for k, mantissa in enumerate(oracle.E96_VALUES):
        decade = k % 5
        if mantissa * 10 ** decade > MAX_TARGET:
            decade = 4 if mantissa <= 200 else 3
        targets.append(str(mantissa * 10 ** decade))
    return targets


def random_targets():
    rng = random.Random(RANDOM_SEED)
    targets = []
    while len(targets) < RANDOM_TARGETS:
        kind = rng.randrange(4)
        if kind == 3:
            # Near a preferred value, a little above or below it.
            mantissa = rng.choice(oracle.E96_VALUES)
            base = mantissa * 10 ** rng.randrange(-1, 5)
            offset = rng.choice([-0.001, -0.3, 0.05, 0.7, 3, 9.99, -7])
            value = base + offset
            text = ('%.3f' % value).rstrip('0').rstrip('.')
        else:
            value = 10 ** rng.uniform(1.9956, 6.30103)
            text = '%.*f' % (kind, value)
        if MIN_TARGET <= float(text) <= MAX_TARGET:
            targets.append(text)
    return targets


CLASSES = (1, 2, 3)
MODES = ((oracle.SERIES, []), (oracle.PARALLEL, ['--parallel']))
ORDERS = ((True, []), (False, ['--unsorted']))


def expected_outputs(target_text, tolerance_class, mode):
    """Sorted and unsorted lines from one model search, or None where the
    lines are not determined (an infinite parallel partner)."""
    target = float(target_text)
    try:
        rec = oracle.run_search(target, tolerance_class, mode)
    except oracle.InfinitePartner:
        return None
    lines = [oracle.result_line(row, target, mode) for row in rec.rows]
    index = oracle.identity_index()
    oracle.sort_matches(index, rec.keys, len(rec.rows))
    return {True: [lines[index[p] - 1] for p in range(1, len(lines) + 1)],
            False: lines}


def run(binary, args):
    return subprocess.run([binary] + args, capture_output=True, timeout=30)


def compare_lines(args, expected, stdout):
    """First difference as a report text, or None."""
    text = stdout.decode('latin-1')
    actual = text.split('\n')
    if actual and actual[-1] == '':
        actual.pop()
    elif text:
        return 'output does not end with a line feed'
    for number, (want, got) in enumerate(zip(expected, actual), start=1):
        if want != got:
            return ('line %d differs\n  expected: %r\n  actual:   %r'
                    % (number, want, got))
    if len(expected) != len(actual):
        return ('%d lines expected, %d printed (first missing or extra: %r)'
                % (len(expected), len(actual),
                   (expected + actual)[min(len(expected), len(actual))]))
    return None


def check_matches(binary):
    targets = fixed_targets() + random_targets()
    jobs = []
    undetermined = []
    for target in targets:
        for tolerance_class in CLASSES:
            for mode, mode_args in MODES:
                outputs = expected_outputs(target, tolerance_class, mode)
                for sort_enabled, order_args in ORDERS:
                    args = (['--class', str(tolerance_class)] + mode_args
                            + order_args + [target])
                    if outputs is not None:
                        jobs.append((args, outputs[sort_enabled]))
                if outputs is None and target not in undetermined:
                    undetermined.append(target)

    failures = []
    compared = 0
    with ThreadPoolExecutor(max_workers=min(16, (os.cpu_count() or 2) * 2)) \
            as pool:
        results = pool.map(lambda job: run(binary, job[0]), jobs)
        for (args, expected), result in zip(jobs, results):
            problem = None
            if result.returncode != 0:
                problem = 'exit status %d, stderr %r' % (
                    result.returncode, result.stderr.decode('latin-1'))
            else:
                problem = compare_lines(args, expected, result.stdout)
            if problem:
                failures.append('ohmpair-list %s: %s' % (' '.join(args),
                                                         problem))
            else:
                compared += len(expected)
    return failures, compared, len(jobs), undetermined


BAD_ARGUMENTS = [
    ['abc'], ['1e3k'], ['1e'], ['98.99'], ['2000000.5'], [''], ['--bogus', '1000'],
    ['--class', '4', '1000'], ['--class'], [],
]


def check_command_line(binary):
    failures = []
    for args in BAD_ARGUMENTS:
        result = run(binary, args)
        stderr = result.stderr.decode('latin-1')
        one_line = stderr.endswith('\n') and stderr.count('\n') == 1 \
            and stderr.strip() != ''
        if result.returncode != 2 or result.stdout or not one_line:
            failures.append('ohmpair-list %r: exit %d, stdout %r, stderr %r '
                            '(want exit 2, empty stdout, one stderr line)'
                            % (args, result.returncode, result.stdout,
                               stderr))
    result = run(binary, ['--help'])
    if result.returncode != 0 or not result.stdout.strip():
        failures.append('ohmpair-list --help: exit %d, stdout %r (want exit 0 '
                        'and the usage)' % (result.returncode, result.stdout))
    return failures


def main():
    if len(sys.argv) != 2:
        print('usage: %s PATH_TO_OHMPAIR_LIST' % sys.argv[0], file=sys.stderr)
        return 2
    binary = sys.argv[1]

    model_problems = oracle.self_check()
    if model_problems:
        print('the model itself disagrees with its worked examples:')
        for problem in model_problems:
            print('  ' + problem)
        return 1

    failures, compared, runs, undetermined = check_matches(binary)
    if undetermined:
        print('not compared: --parallel for %s (1/T equals 1/R1 in double '
              'precision, the ideal partner is 1/0)' % ', '.join(undetermined))
    failures += check_command_line(binary)
    for failure in failures[:20]:
        print('MISMATCH ' + failure)
    if failures:
        print('%d of %d checks failed' % (len(failures),
                                          runs + len(BAD_ARGUMENTS) + 1))
        return 1
    print('ohmpair-list matches the model: %d lines in %d runs, %d '
          'command-line checks' % (compared, runs, len(BAD_ARGUMENTS) + 1))
    return 0


if __name__ == '__main__':
    sys.exit(main())
