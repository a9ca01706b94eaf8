#!/usr/bin/env python3
"""ohmpair-list's exact modes from the outside. Every network answer is
evaluated again from its text (its values must be allowed parts), the first
answer is compared with an exhaustive search over a short part list, the
order and the absence of repeats are checked; every divider answer is
recomputed from R1 and R2, worst case included, against trying every pair;
and bad input gives one line and exit status 2 with nothing on stdout.

Usage: list_exact_test.py PATH_TO_OHMPAIR_LIST
"""

import csv
import io
import itertools
import functools
import json
import math
import os
import re
import resource
import subprocess
import sys
import tempfile

import cli_checks
from cli_checks import check, report

MANTISSAS = {
    'E3': [100, 220, 470],
    'E6': [100, 150, 220, 330, 470, 680],
    'E12': [100, 120, 150, 180, 220, 270, 330, 390, 470, 560, 680, 820],
}
NETWORK_FIELDS = ['target', 'network', 'resistors', 'total_ohms', 'error_ohms', 'error_percent',
                  'min_ohms', 'max_ohms']
SERIES_TOLERANCE = {'E3': 0.2, 'E6': 0.2, 'E12': 0.1}
DIVIDER_FIELDS = ['ratio', 'r1_ohms', 'r2_ohms', 'actual_ratio', 'error', 'error_percent',
                  'min_ratio', 'max_ratio']
VOUT_FIELDS = ['vout', 'actual_vout', 'min_vout', 'max_vout', 'vout_error', 'vout_error_percent']
POWER_FIELDS = ['current_amps', 'r1_watts', 'r2_watts']

# Four-resistor runs over long part lists take longer than a listing.
run = functools.partial(cli_checks.run, timeout=120)


def close(a, b, rel=1e-12):
    return abs(a - b) <= rel * max(abs(a), abs(b), 1e-300)


def series_values(series, low, high, exclude=()):
    """The parts of a series within [low, high], as the program builds them."""
    values = []
    for decade in range(-3, 8):
        for m in MANTISSAS[series]:
            v = m * 10 ** decade if decade >= 0 else m / 10 ** -decade
            if low * (1 - 1e-9) <= v <= high * (1 + 1e-9) and \
                    not any(close(v, x, 1e-9) for x in exclude):
                values.append(float(v))
    return sorted(set(values))


# --- networks ---------------------------------------------------------------

def parallel(x, y):
    return x * y / (x + y)


def parse_network(text):
    """The text as a tree: a float, or (kind, [children]) with kind '+' or '||'.
    Joins of one kind are n-ary as written; evaluation goes left to right."""
    tokens = re.findall(r'\(|\)|\|\||\+|[0-9.]+(?:e[+-]?\d+)?|\S', text)
    pos = 0

    def operand():
        nonlocal pos
        if tokens[pos] == '(':
            pos += 1
            node = join()
            assert tokens[pos] == ')'
            pos += 1
            return node
        pos += 1
        return float(tokens[pos - 1])

    def join():
        nonlocal pos
        children = [operand()]
        kind = None
        while pos < len(tokens) and tokens[pos] in ('+', '||'):
            assert kind in (None, tokens[pos]), 'mixed joins without parentheses: ' + text
            kind = tokens[pos]
            pos += 1
            children.append(operand())
        return children[0] if kind is None else (kind, children)

    tree = join()
    assert pos == len(tokens), 'trailing text in ' + text
    return tree


def evaluate(tree, part=lambda v: v):
    """The total as written, each value v taken as part(v)."""
    if isinstance(tree, float):
        return part(tree)
    kind, children = tree
    total = evaluate(children[0], part)
    for child in children[1:]:
        next_total = evaluate(child, part)
        total = total + next_total if kind == '+' else parallel(total, next_total)
    return total


def worst_error(target, answer):
    return max(abs(target - answer['min_ohms']), abs(target - answer['max_ohms']))


def leaves(tree):
    return [tree] if isinstance(tree, float) else [v for c in tree[1] for v in leaves(c)]


def canonical(tree):
    """One key for a network however its operands are ordered or grouped."""
    if isinstance(tree, float):
        return repr(tree)
    kind, children = tree
    flat = []
    for child in children:
        if not isinstance(child, float) and child[0] == kind:
            flat.extend(canonical(child)[len(kind) + 1:-1].split('\x00'))
        else:
            flat.append(canonical(child))
    return kind + '[' + '\x00'.join(sorted(flat)) + ']'


def totals_of(parts, only=None):
    """Every total of a network that uses each of `parts` once."""
    if len(parts) == 1:
        return {parts[0]}
    out = set()
    n = len(parts)
    for mask in range(1, 2 ** n - 1):
        left = tuple(parts[i] for i in range(n) if mask >> i & 1)
        right = tuple(parts[i] for i in range(n) if not mask >> i & 1)
        for a in totals_of(left, only):
            for b in totals_of(right, only):
                if only != 'parallel':
                    out.add(a + b)
                if only != 'series':
                    out.add(parallel(a, b))
    return out


def bands_of(parts, only, tolerance):
    """totals_of with each total's band, every part at `tolerance`: (total,
    min, max), each worked out join by join as the total is."""
    if len(parts) == 1:
        v = parts[0]
        return {(v, v * (1 - tolerance), v * (1 + tolerance))}
    out = set()
    n = len(parts)
    for mask in range(1, 2 ** n - 1):
        left = tuple(parts[i] for i in range(n) if mask >> i & 1)
        right = tuple(parts[i] for i in range(n) if not mask >> i & 1)
        for a in bands_of(left, only, tolerance):
            for b in bands_of(right, only, tolerance):
                if only != 'parallel':
                    out.add(tuple(x + y for x, y in zip(a, b)))
                if only != 'series':
                    out.add(tuple(parallel(x, y) for x, y in zip(a, b)))
    return out


def all_totals(values, most, only=None, tolerance=None):
    """Every network of one to `most` resistors from the values (repeats
    allowed), as (total, resistors) pairs; with a tolerance as (total,
    resistors, min, max), the band with every part at that tolerance."""
    result = []
    for count in range(1, most + 1):
        for parts in itertools.combinations_with_replacement(values, count):
            if tolerance is None:
                result.extend((t, count) for t in totals_of(parts, only))
                continue
            # One network regrouped may total a unit in the last place apart.
            by_total = {float('%.12g' % t): (t, count, low, high)
                        for t, low, high in bands_of(parts, only, tolerance)}
            result.extend(by_total.values())
    return result


def check_network_answers(where, target, answers, parts, most, only, tolerance, worst=False):
    """answers: list of dicts with network, total_ohms, error_ohms,
    error_percent, resistors, min_ohms, max_ohms (and values in JSON);
    tolerance: every part's, or a dict of each value's, for the band;
    worst: ranked by the worst case."""
    of = tolerance.get if isinstance(tolerance, dict) else lambda v: tolerance
    keys = set()
    previous = None
    for a in answers:
        tree = parse_network(a['network'])
        used = leaves(tree)
        check(all(any(close(v, p, 1e-9) for p in parts) for v in used),
              '%s: %s uses a value that is no allowed part' % (where, a['network']))
        check(len(used) == a['resistors'] <= most, '%s: %s resistor count %r' %
              (where, a['network'], a['resistors']))
        if 'values' in a:
            check(a['values'] == used, '%s: values %r, text %s' % (where, a['values'], a['network']))
        total = evaluate(tree)
        check(a['total_ohms'] == total, '%s: %s totals %r, printed %r' %
              (where, a['network'], total, a['total_ohms']))
        check(a['error_ohms'] == target - total and
              a['error_percent'] == (target - total) * 100 / target,
              '%s: %s error figures %r' % (where, a['network'], a))
        if only == 'series':
            check('||' not in a['network'], '%s: %s is not all-series' % (where, a['network']))
        if only == 'parallel':
            check('+' not in a['network'].replace('e+', 'e'),
                  '%s: %s is not all-parallel' % (where, a['network']))
        band = (evaluate(tree, lambda v: v * (1 - of(v))),
                evaluate(tree, lambda v: v * (1 + of(v))))
        check((a['min_ohms'], a['max_ohms']) == band, '%s: %s band %r, from its parts %r' %
              (where, a['network'], (a['min_ohms'], a['max_ohms']), band))
        key = canonical(tree)
        check(key not in keys, '%s: %s listed twice' % (where, a['network']))
        keys.add(key)
        rank = (worst_error(target, a),) if worst else (abs(a['error_ohms']), a['resistors'])
        check(previous is None or previous <= rank, '%s: %s out of order' % (where, a['network']))
        previous = rank


def check_networks(binary):
    cases = [
        # (options, parts, most, only, targets)
        (['-s', 'E12', '--range', '10..1k'], series_values('E12', 10, 1000), 2, None,
         ['4k7', '123.4', '0.1', '2500', '1M']),
        (['-s', 'E6', '--range', '100..10k', '-n', '3'], series_values('E6', 100, 10000), 3, None,
         ['4k7', '333', '27960', '50.5']),
        (['-s', 'E3', '--range', '10..1k', '-n', '4'], series_values('E3', 10, 1000), 4, None,
         ['4k7', '123', '7.5', '3333']),
        (['-s', 'E6', '--range', '10..1k', '-n', '3', '--series-only'],
         series_values('E6', 10, 1000), 3, 'series', ['1234', '77']),
        (['-s', 'E6', '--range', '10..1k', '-n', '3', '-p'],
         series_values('E6', 10, 1000), 3, 'parallel', ['12', '77']),
        (['-s', 'E12', '--range', '100..', '--exclude', '4k7,1k', '-n', '1'],
         series_values('E12', 100, 1e7, exclude=(4700, 1000)), 1, None, ['4k7', '1000']),
    ]
    for options, parts, most, only, targets in cases:
        args = options + ['-b', '8']
        where = ' '.join(args)
        csv_run = run(binary, args + ['-f', 'csv'] + targets)
        json_run = run(binary, args + ['-f', 'json'] + targets)
        text_run = run(binary, args + targets)
        if not check(csv_run.returncode == json_run.returncode == text_run.returncode == 0,
                     '%s: exit statuses, %s' % (where, csv_run.stderr)):
            continue
        reader = csv.DictReader(io.StringIO(csv_run.stdout.decode('ascii')))
        check(reader.fieldnames == NETWORK_FIELDS, '%s: CSV header %r' % (where, reader.fieldnames))
        rows = list(reader)
        document = json.loads(json_run.stdout)
        check(len(document) == len(targets), '%s: JSON targets' % where)
        headers = [line for line in text_run.stdout.decode().splitlines()
                   if line.startswith('target ')]
        check(len(headers) == len(targets), '%s: one text header per target' % where)
        brute = all_totals(parts, most, only)
        for target_text, entry in zip(targets, document):
            target = entry['target']
            answers = entry['networks']
            csv_answers = [dict(network=r['network'], resistors=int(r['resistors']),
                                total_ohms=float(r['total_ohms']), error_ohms=float(r['error_ohms']),
                                error_percent=float(r['error_percent']),
                                min_ohms=float(r['min_ohms']), max_ohms=float(r['max_ohms']))
                           for r in rows if float(r['target']) == target]
            check(csv_answers == [{k: a[k] for k in csv_answers[0]} for a in answers]
                  if csv_answers else not answers, '%s %s: CSV and JSON differ' % (where, target_text))
            check(len(answers) == min(8, len(brute)), '%s %s: %d answers' %
                  (where, target_text, len(answers)))
            check_network_answers('%s %s' % (where, target_text), target, answers, parts, most, only,
                                  SERIES_TOLERANCE[options[1]])
            best = min(abs(target - t) for t, _ in brute)
            check(close(abs(answers[0]['error_ohms']), best, 1e-9) or best == answers[0]['error_ohms'],
                  '%s %s: first error %r, exhaustive best %r' %
                  (where, target_text, answers[0]['error_ohms'], best))


def check_worst_ranking(binary):
    """--rank worst: in order of the worst error over each band, the first
    as good as the best of every network, the bands from --tolerance or the
    series."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'stock.txt')
        with open(path, 'w') as f:
            f.write('4k7\n2k2\n1k\n330R\n100R\n')
        cases = [
            # (options, parts, most, only, tolerance, targets)
            (['-s', 'E6', '--range', '10..1k', '-n', '3'], series_values('E6', 10, 1000), 3,
             None, 0.2, ['4k7', '123.4', '2500', '1']),
            (['-s', 'E12', '--range', '10..1k', '--tolerance', '1', '--series-only'],
             series_values('E12', 10, 1000), 2, 'series', 0.01, ['777', '1M']),
            (['--values', path, '--tolerance', '5%', '-n', '3', '-p'],
             [4700.0, 2200.0, 1000.0, 330.0, 100.0], 3, 'parallel', 0.05, ['90', '1k5']),
        ]
        for options, parts, most, only, tolerance, targets in cases:
            args = options + ['--rank', 'worst', '-b', '6', '-f', 'json'] + targets
            where = ' '.join(args)
            result = run(binary, args)
            if not check(result.returncode == 0, '%s: status %d %s' %
                         (where, result.returncode, result.stderr)):
                continue
            brute = all_totals(parts, most, only, tolerance)
            for entry in json.loads(result.stdout):
                target = entry['target']
                answers = entry['networks']
                check_network_answers(where, target, answers, parts, most, only, tolerance, True)
                best = sorted(max(abs(target - low), abs(target - high))
                              for _, _, low, high in brute)[:len(answers)]
                got = [worst_error(target, a) for a in answers]
                check(len(got) == 6 and all(close(x, y, 1e-9) for x, y in zip(got, best)),
                      '%s %r: worst cases %r, exhaustive %r' % (where, target, got, best))
    text = run(binary, ['-s', 'E24', '--rank', 'worst', '-b', '1', '1k'])
    check(text.stdout.decode().startswith(
        'target 1000 ohms: up to 2 resistors, parts E24, 1R to 10M, by the worst case\n'
        'network  total  error  error %  min   max\n'
        '1k        1000      0        0  950  1050\n'), 'worst text: %r' % text.stdout)


def check_network_count_and_file(binary):
    """All distinct networks when fewer than K exist; a values file."""
    # E3 from 10 to 100: 10, 22, 47, 100 -> 4 single, 10 series, 10 parallel.
    result = run(binary, ['-s', 'E3', '--range', '10..100', '-b', '100', '-f', 'json', '50'])
    answers = json.loads(result.stdout)[0]['networks']
    check(len(answers) == 24, 'E3 10..100: %d networks, want 24' % len(answers))
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'stock.txt')
        with open(path, 'w') as f:
            f.write('# my drawer\n4k7\n\n  2.2k  \n1000 ohm\n330R\n')
        result = run(binary, ['--values', path, '-n', '3', '-b', '5', '-f', 'json'], '1234\n5k\n')
        check(result.returncode == 0, 'values file: status %d %s' % (result.returncode, result.stderr))
        parts = [4700.0, 2200.0, 1000.0, 330.0]
        brute = all_totals(parts, 3)
        for entry in json.loads(result.stdout):
            check_network_answers('values file', entry['target'], entry['networks'], parts, 3, None, 0)
            best = min(abs(entry['target'] - t) for t, _ in brute)
            check(close(abs(entry['networks'][0]['error_ohms']), best, 1e-9),
                  'values file %r: first is not the best' % entry['target'])
        with open(path, 'w') as f:
            f.write('4k7\n10k\n4x7\n')
        result = run(binary, ['--values', path, '-b', '3', '100'])
        check(result.returncode == 2 and result.stdout == b'' and
              result.stderr.decode() == 'ohmpair-list: %s: line 3: \'4x7\' is not a resistance value\n'
              % path, 'bad values file: %r' % result.stderr)


# --- dividers ---------------------------------------------------------------

def worst_case(r1, r2, tol):
    lo, hi = 1 - tol, 1 + tol
    return r2 * lo / (r1 * hi + r2 * lo), r2 * hi / (r1 * lo + r2 * hi)


def check_dividers(binary):
    cases = [
        # (options, parts, tolerance, total bounds, r2 bounds, goals, vref, vin)
        (['--divider', '1/3', '-s', 'E12'], series_values('E12', 1, 1e7), 0.10,
         (1e3, 1e6), None, ['0.25', '0.9', '1/7'], None, None),
        # A regulator's input does not reach its feedback divider: the
        # current comes from each answer's Vout, not from 24 V.
        (['--vref', '0.8', '-s', 'E12', '--total', '10k..100k', '--vin', '24'],
         series_values('E12', 1, 1e7), 0.10, (1e4, 1e5), None, ['3.3', '5', '12V', '1800mV'], 0.8,
         24.0),
        (['--vref', '1.25', '-c', '3', '--r2', '1k..2k2', '--tolerance', '2'],
         series_values('E12', 1, 1e7), 0.02, (1e3, 1e6), (1e3, 2200), ['24', '1.8V', '2.5'], 1.25,
         None),
        (['--divider', '0.5', '-s', 'E6', '--range', '100..10k', '--exclude', '1k'],
         series_values('E6', 100, 1e4, exclude=(1000,)), 0.20, (1e3, 1e6), None, ['0.1'], None,
         None),
        (['--divider', '0.2', '-s', 'E6', '--vin', '24V', '--total', '100..10k'],
         series_values('E6', 1, 1e7), 0.20, (100, 1e4), None, ['2/3'], None, 24.0),
        (['--divider', '0.01', '-s', 'E3', '--vin', '3V3', '--range', '10..1M'],
         series_values('E3', 10, 1e6), 0.20, (1e3, 1e6), None, [], None, 3.3),
    ]
    for options, parts, tol, total, bottom, goals, vref, vin in cases:
        args = options + ['-b', '6']
        where = ' '.join(args)
        # A regulator's outputs may come as lines on standard input too.
        stdin_run = run(binary, args + ['-f', 'csv'], '\n'.join(goals)) if vref else None
        result = run(binary, args + ['-f', 'csv'] + goals)
        if not check(result.returncode == 0, '%s: status %d %s' %
                     (where, result.returncode, result.stderr)):
            continue
        reader = csv.DictReader(io.StringIO(result.stdout.decode('ascii')))
        want = DIVIDER_FIELDS + (VOUT_FIELDS if vref else []) + (POWER_FIELDS if vin else [])
        check(reader.fieldnames == want, '%s: CSV header %r' % (where, reader.fieldnames))
        rows = [{k: float(v) for k, v in row.items()} for row in reader]
        if stdin_run is not None:
            check(stdin_run.stdout == result.stdout, '%s: stdin and arguments differ' % where)
        pairs = [(r1, r2) for r1 in parts for r2 in parts
                 if total[0] <= r1 + r2 <= total[1] and
                 (bottom is None or bottom[0] <= r2 <= bottom[1])]
        by_goal = {}
        for row in rows:
            by_goal.setdefault(row['ratio'], []).append(row)
        check(len(by_goal) == len(goals) + (1 if not vref else 0), '%s: %d goals' % (where, len(by_goal)))
        for ratio, answers in by_goal.items():
            previous = None
            for a in answers:
                r1, r2 = a['r1_ohms'], a['r2_ohms']
                check(r1 in parts and r2 in parts and (r1, r2) in pairs,
                      '%s: %r/%r not allowed' % (where, r1, r2))
                actual = r2 / (r1 + r2)
                check(a['actual_ratio'] == actual and a['error'] == ratio - actual and
                      a['error_percent'] == (ratio - actual) * 100 / ratio,
                      '%s: figures of %r' % (where, a))
                low, high = worst_case(r1, r2, tol)
                check(close(a['min_ratio'], low) and close(a['max_ratio'], high),
                      '%s: worst case of %r, want %r %r' % (where, a, low, high))
                if vref:
                    check(close(a['actual_vout'], vref * (1 + r1 / r2)) and
                          close(a['min_vout'], vref / high) and close(a['max_vout'], vref / low) and
                          close(a['vout'] * ratio, vref), '%s: volts of %r' % (where, a))
                    # Wanted minus actual output, in volts and in percent of
                    # the wanted; the ratio's own error keeps the other sign.
                    error = a['vout'] - vref * (1 + r1 / r2)
                    check(close(a['vout_error'], error, 1e-9) and
                          close(a['vout_error_percent'], error * 100 / a['vout'], 1e-9) and
                          (a['vout_error'] == 0 or (a['vout_error'] > 0) != (a['error'] > 0)),
                          '%s: output error of %r' % (where, a))
                if vin:
                    volts = vref * (1 + r1 / r2) if vref else vin
                    current = volts / (r1 + r2)
                    check(close(a['current_amps'], current) and
                          close(a['r1_watts'], current ** 2 * r1) and
                          close(a['r2_watts'], current ** 2 * r2), '%s: power of %r' % (where, a))
                rank = (abs(a['error']), r1 + r2, r1)
                check(previous is None or previous < rank, '%s: %r out of order' % (where, a))
                previous = rank
            best = min(abs(ratio - r2 / (r1 + r2)) for r1, r2 in pairs)
            check(abs(answers[0]['error']) == best, '%s %r: first error %r, every pair gives %r' %
                  (where, ratio, answers[0]['error'], best))
            check(len(answers) == min(6, len(pairs)), '%s: %d answers' % (where, len(answers)))


def one_per_value(ranked, impedance, best):
    """The distinct-value rule from every pair, ranked ones (error, total,
    r1, r2, value): values within a relative 1e-12 are one (a chain of
    ascending values), each kept by its pair nearest the impedance on a log
    scale, then the K best of those."""
    chosen = []
    previous = None
    for pair in sorted(ranked, key=lambda p: (p[4],) + p[:4]):
        distance = abs(math.log(pair[1] / impedance))
        if previous is not None and abs(pair[4] - previous) <= 1e-12 * max(pair[4], previous):
            if (distance,) + pair[:4] < chosen[-1][0]:
                chosen[-1] = ((distance,) + pair[:4], pair)
        else:
            chosen.append(((distance,) + pair[:4], pair))
        previous = pair[4]
    return sorted(pair[:4] for _, pair in chosen)[:best]


def middle_impedance(parts, total):
    return math.sqrt(max(total[0], 2 * min(parts)) * min(total[1], 2 * max(parts)))


def check_gains_and_ratios(binary):
    """--gain, --inverting-gain and --ratio against trying every pair: the
    figures recomputed from R1 and R2, the order by the error of the asked
    quantity itself, and the K best exactly (ties: the smaller total, then
    the smaller R1)."""
    def gain(r1, r2): return 1 + r1 / r2
    def quotient(r1, r2): return r1 / r2
    e12 = series_values('E12', 1, 1e7)
    cases = [
        # (options, quantity, name, parts, tolerance, total, r1 bounds, r2 bounds, goals)
        (['--gain', '10', '-s', 'E12'], gain, 'gain', e12, 0.10, (1e3, 1e6), None, None,
         ['2', '1.0001', '47/10', '1e4']),
        (['--inverting-gain', '4.7', '-s', 'E12', '--r1', '10k..100k'], quotient, 'gain', e12,
         0.10, (1e3, 1e6), (1e4, 1e5), None, ['0.01', '1/3']),
        (['--ratio', '2.2', '-s', 'E12', '--total', '..', '--r2', '100..1k', '--tolerance', '1'],
         quotient, 'r1_r2', e12, 0.01, (0, float('inf')), None, (100, 1e3), ['1e-5', '1e5']),
    ]
    for (options, quantity, name, parts, tol, total, top, bottom, goals), scales in \
            itertools.product(cases, (['--all-scales'], [])):
        args = options + ['-b', '7'] + scales
        where = ' '.join(args)
        result = run(binary, args + ['-f', 'csv'] + goals)
        if not check(result.returncode == 0, '%s: status %d %s' %
                     (where, result.returncode, result.stderr)):
            continue
        reader = csv.DictReader(io.StringIO(result.stdout.decode('ascii')))
        want = [name, 'r1_ohms', 'r2_ohms', 'actual_' + name, 'error', 'error_percent',
                'min_' + name, 'max_' + name]
        check(reader.fieldnames == want, '%s: CSV header %r' % (where, reader.fieldnames))
        rows = [{k: float(v) for k, v in row.items()} for row in reader]
        json_run = run(binary, args + ['-f', 'json'] + goals)
        blocks = json.loads(json_run.stdout)
        check([[float(v) for v in p.values()] for b in blocks for p in b['pairs']] ==
              [list(r.values()) for r in rows] and all(list(b) == [name, 'pairs'] for b in blocks)
              and all(list(p) == want for b in blocks for p in b['pairs']),
              '%s: JSON and CSV differ' % where)
        stdin_run = run(binary, [a if a not in options[1:2] else '-' for a in args] + ['-f', 'csv'],
                        '\n'.join([options[1]] + goals))
        check(stdin_run.stdout == result.stdout, '%s: stdin and arguments differ' % where)
        pairs = [(r1, r2) for r1 in parts for r2 in parts
                 if total[0] <= r1 + r2 <= total[1] and
                 (top is None or top[0] <= r1 <= top[1]) and
                 (bottom is None or bottom[0] <= r2 <= bottom[1])]
        by_goal = {}
        for row in rows:
            by_goal.setdefault(row[name], []).append(row)
        check(len(by_goal) == len(goals) + 1, '%s: %d goals' % (where, len(by_goal)))
        for wanted, answers in by_goal.items():
            every = sorted((abs(wanted - quantity(r1, r2)), r1 + r2, r1, r2, quantity(r1, r2))
                           for r1, r2 in pairs)
            if scales:
                want_pairs = [(r1, r2) for _, _, r1, r2, _ in every[:7]]
            else:
                want_pairs = [(r1, r2) for _, _, r1, r2 in
                              one_per_value(every, middle_impedance(parts, total), 7)]
            check([(a['r1_ohms'], a['r2_ohms']) for a in answers] == want_pairs,
                  '%s %r: answers differ from trying every pair' % (where, wanted))
            for a in answers:
                r1, r2 = a['r1_ohms'], a['r2_ohms']
                actual = quantity(r1, r2)
                check(a['actual_' + name] == actual and a['error'] == wanted - actual and
                      a['error_percent'] == (wanted - actual) * 100 / wanted,
                      '%s: figures of %r' % (where, a))
                low = quantity(r1 * (1 - tol), r2 * (1 + tol))
                high = quantity(r1 * (1 + tol), r2 * (1 - tol))
                check(close(a['min_' + name], low) and close(a['max_' + name], high),
                      '%s: worst case of %r, want %r %r' % (where, a, low, high))
    # The text names the quantity and the parts' roles.
    result = run(binary, ['--gain', '10', '-s', 'E24', '-b', '1'])
    check(result.stdout.decode().splitlines()[:3] == [
        'gain 10: R1 feedback, R2 to ground from E24, 1R to 10M, R1 + R2 1k to 1M, 5 % parts',
        'R1   R2  gain  error  error %  min gain  max gain',
        '27k  3k    10      0        0   9.14286   10.9474'], 'gain text: %r' % result.stdout)


def check_one_answer_per_ratio(binary):
    """By default a divider's ratio (or a regulator's) comes once, at the
    scale nearest the impedance: the geometric middle of --total, or
    --impedance; the K best distinct ratios, against trying every pair."""
    parts = series_values('E12', 1, 1e7)
    for extra, total, impedance in ((['--total', '100..1M'], (100, 1e6), None),
                                    (['--impedance', '2k2'], (1e3, 1e6), 2200),
                                    (['--total', '..', '--impedance', '1M'], (0, math.inf), 1e6)):
        args = ['--divider', '0.25', '1/3', '0.1', '-s', 'E12', '-b', '8', '-f', 'csv'] + extra
        result = run(binary, args)
        if not check(result.returncode == 0, '%s: %r' % (args, result)):
            continue
        rows = [{k: float(v) for k, v in row.items()}
                for row in csv.DictReader(io.StringIO(result.stdout.decode('ascii')))]
        z = impedance or middle_impedance(parts, total)
        for wanted in (0.25, 1 / 3, 0.1):
            every = [(abs(wanted - r2 / (r1 + r2)), r1 + r2, r1, r2, r2 / (r1 + r2))
                     for r1 in parts for r2 in parts if total[0] <= r1 + r2 <= total[1]]
            want = [(r1, r2) for _, _, r1, r2 in one_per_value(every, z, 8)]
            got = [(r['r1_ohms'], r['r2_ohms']) for r in rows if r['ratio'] == wanted]
            check(got == want, '%s %r: %r, want %r' % (args, wanted, got, want))
            check(len({r['actual_ratio'] for r in rows if r['ratio'] == wanted}) == len(got),
                  '%s %r: a ratio listed twice' % (args, wanted))
    for args, words in ((['--divider', '0.5', '--impedance', '10k', '--all-scales'],
                         '--impedance and --all-scales exclude each other'),
                        (['--divider', '0.5', '--impedance', '1k,2k'], 'takes one resistance'),
                        (['--all-scales', '100'], '--all-scales works with')):
        result = run(binary, args)
        check(result.returncode == 2 and words in result.stderr.decode(), '%s: %r' % (args, result))
def check_network_arms(binary):
    """--resistors 3 and 4 in the divider modes: every arm read back from its
    network text (its parts allowed, at most N in all) gives the totals in
    r1_ohms and r2_ohms and the figures, the band comes from the parts at
    their tolerance ends, the order is by error, then fewer parts, then the
    total, R1 and R2, no divider comes twice (however regrouped), and the
    best and the K-th error match trying every divider."""
    parts = series_values('E6', 10, 1000)
    ratio = lambda r1, r2: r2 / (r1 + r2)
    gain = lambda r1, r2: 1 + r1 / r2
    quotient = lambda r1, r2: r1 / r2
    cases = [
        # (options, most, quantity, goals, total bounds, r2 bounds, vref, vin, all scales)
        (['--divider', '0.2424', '1/7', '--total', '..', '--all-scales'], 3, ratio,
         [0.2424, 1 / 7], (0, math.inf), None, None, None, True),
        (['--vref', '0.8', '3.3', '--total', '20..2k', '--all-scales', '--vin', '5'], 4, ratio,
         [0.8 / 3.3], (20, 2000), None, 0.8, 5.0, True),
        (['--gain', '7.5', '--r2', '20..200', '--total', '..', '--all-scales'], 4, gain, [7.5],
         (0, math.inf), (20, 200), None, None, True),
        (['--ratio', '0.37', '--total', '..'], 4, quotient, [0.37], (0, math.inf), None, None,
         None, False),
    ]
    networks = {most: [(t, n) for t, n in all_totals(parts, most - 1)] for most in (3, 4)}
    for options, most, quantity, goals, total, bottom, vref, vin, every_scale in cases:
        args = options + ['-s', 'E6', '--range', '10..1k', '-n', str(most), '-b', '7', '-f', 'csv']
        where = ' '.join(args)
        result = run(binary, args)
        if not check(result.returncode == 0, '%s: %r' % (where, result)):
            continue
        reader = csv.DictReader(io.StringIO(result.stdout.decode('ascii')))
        head = reader.fieldnames
        want = [head[0]] + DIVIDER_FIELDS[1:3] + [head[3]] + DIVIDER_FIELDS[4:6] + head[6:8] + \
            (VOUT_FIELDS if vref else []) + ['r1_network', 'r2_network'] + \
            (POWER_FIELDS if vin else [])
        check(head == want, '%s: CSV header %r' % (where, head))
        rows = list(reader)
        for wanted in goals:
            answers = [r for r in rows if close(float(r[head[0]]), wanted)]
            check(len(answers) == 7, '%s %r: %d answers' % (where, wanted, len(answers)))
            seen, previous = set(), None
            for a in answers:
                trees = [parse_network(a['r1_network']), parse_network(a['r2_network'])]
                r1, r2 = (evaluate(t) for t in trees)
                count = sum(len(leaves(t)) for t in trees)
                check(r1 == float(a['r1_ohms']) and r2 == float(a['r2_ohms']) and count <= most and
                      all(v in parts for t in trees for v in leaves(t)),
                      '%s: arms of %r' % (where, a))
                check(total[0] <= r1 + r2 <= total[1] and
                      (bottom is None or bottom[0] <= r2 <= bottom[1]), '%s: bounds of %r' % (where, a))
                actual = quantity(r1, r2)
                error = wanted - actual
                check(float(a[head[3]]) == actual and close(float(a['error']), error, 1e-9),
                      '%s: figures of %r' % (where, a))
                lo = [evaluate(t, lambda v: v * 0.8) for t in trees]
                hi = [evaluate(t, lambda v: v * 1.2) for t in trees]
                band = (ratio(hi[0], lo[1]), ratio(lo[0], hi[1])) if quantity is ratio else \
                    (quantity(lo[0], hi[1]), quantity(hi[0], lo[1]))
                check(close(float(a[head[6]]), band[0]) and close(float(a[head[7]]), band[1]),
                      '%s: band of %r, want %r' % (where, a, band))
                if vref:
                    check(close(float(a['actual_vout']), vref * (1 + r1 / r2)), '%s: Vout %r' % (where, a))
                if vin:
                    current = (vref * (1 + r1 / r2) if vref else vin) / (r1 + r2)
                    check(close(float(a['current_amps']), current) and
                          close(float(a['r1_watts']), current ** 2 * r1), '%s: power %r' % (where, a))
                key = (canonical(trees[0]), canonical(trees[1]))
                check(key not in seen, '%s: %r listed twice' % (where, a))
                seen.add(key)
                rank = (abs(float(a['error'])), count, r1 + r2, r1, r2)
                check(previous is None or previous <= rank, '%s: %r out of order' % (where, a))
                previous = rank
            if not every_scale:
                check(len({a[head[3]] for a in answers}) == len(answers),
                      '%s %r: a value listed twice' % (where, wanted))
                continue
            errors = sorted(abs(wanted - quantity(t1, t2))
                            for t1, n1 in networks[most] for t2, n2 in networks[most]
                            if n1 + n2 <= most and total[0] <= t1 + t2 <= total[1] and
                            (bottom is None or bottom[0] <= t2 <= bottom[1]))
            got = [abs(float(a['error'])) for a in answers]
            check(close(got[0], errors[0], 1e-9) and got[-1] <= errors[6] * (1 + 1e-9),
                  '%s %r: errors %r, every divider gives %r' % (where, wanted, got, errors[:7]))
    # By the worst case: in order of the band's worst error, which none
    # left out beats (the nominal best's band bounds the first).
    args = ['--vref', '0.8', '3.3', '-s', 'E12', '-n', '3', '--rank', 'worst', '-b', '8', '-f',
            'csv']
    rows = list(csv.DictReader(io.StringIO(run(binary, args).stdout.decode())))
    worst = [max(abs(float(r['ratio']) - float(r['min_ratio'])),
                 abs(float(r['ratio']) - float(r['max_ratio']))) for r in rows]
    nominal = list(csv.DictReader(io.StringIO(run(binary, args[:-6] + ['-b', '1', '-f', 'csv'])
                                              .stdout.decode())))[0]
    check(len(rows) == 8 and worst == sorted(worst) and
          worst[0] <= max(abs(float(nominal['ratio']) - float(nominal[k]))
                          for k in ('min_ratio', 'max_ratio')),
          '%s: worst errors %r' % (' '.join(args), worst))
    # Three parts reach what two cannot.
    two, three = (run(binary, ['--vref', '0.8', '3.3', '-s', 'E12', '-b', '1', '-n', n, '-f', 'csv'])
                  for n in ('2', '3'))
    errors = [abs(float(list(csv.DictReader(io.StringIO(r.stdout.decode())))[0]['error']))
              for r in (two, three)]
    check(errors[1] < errors[0], '3 parts no better than 2: %r' % errors)
    with tempfile.TemporaryDirectory() as folder:
        stock = os.path.join(folder, 'stock.txt')
        with open(stock, 'w') as f:
            f.write('1k x2\n2k2\n4k7 x1\n')
        # No divider uses a part more often in both arms than the stock has.
        for goal in ('0.5', '0.3', '0.7'):
            result = run(binary, ['--divider', goal, '--values', stock, '-n', '4', '--tolerance',
                                  '1', '--total', '..', '--all-scales', '-b', '50', '-f', 'csv'])
            if not check(result.returncode == 0, 'stock with 4 parts: %r' % (result,)):
                continue
            rows = list(csv.DictReader(io.StringIO(result.stdout.decode())))
            check(len(rows) > 5, 'stock with 4 parts: %d rows' % len(rows))
            for row in rows:
                used = leaves(parse_network(row['r1_network'])) + \
                    leaves(parse_network(row['r2_network']))
                check(used.count(1000.0) <= 2 and used.count(4700.0) <= 1,
                      'stock %s: %r uses more than there are' % (goal, row))


def check_dividers_by_worst_case(binary):
    """--rank worst: the pairs in order of the worst ratio error over their
    band, the same worst cases as the best of trying every pair."""
    parts = series_values('E12', 1, 1e7)
    pairs = [(r1, r2) for r1 in parts for r2 in parts if 1e3 <= r1 + r2 <= 1e6]
    for options, goals, ratio_of in (
            (['--divider', '1/3', '-s', 'E12'], ['0.05', '0.7'], None),
            (['--vref', '0.8', '-s', 'E12', '--vref-tolerance', '1'], ['3.3', '12'], 0.8)):
        args = options + ['--rank', 'worst', '-b', '8', '-f', 'json', '--all-scales'] + goals
        where = ' '.join(args)
        result = run(binary, args)
        if not check(result.returncode == 0, '%s: %s' % (where, result.stderr)):
            continue
        for entry in json.loads(result.stdout):
            ratio = entry['ratio']
            got = [max(abs(ratio - a['min_ratio']), abs(ratio - a['max_ratio']))
                   for a in entry['pairs']]
            every = sorted(max(abs(ratio - lo), abs(ratio - hi))
                           for lo, hi in (worst_case(r1, r2, 0.1) for r1, r2 in pairs))[:8]
            check(len(got) == 8 and all(close(x, y, 1e-9) for x, y in zip(got, every)),
                  '%s %r: worst cases %r, every pair %r' % (where, ratio, got, every))
    text = run(binary, ['--divider', '0.5', '-s', 'E24', '--rank', 'worst', '-b', '1'])
    check(text.stdout.decode().split('\n')[0].endswith(', 5 % parts, by the worst case'),
          'divider worst text: %r' % text.stdout)


def check_worst_case_by_hand(binary):
    # 10k over 10k at 1 %: 9.9k / (10.1k + 9.9k) = 0.495 and 0.505 the other way.
    result = run(binary, ['--divider', '0.5', '--values', '/dev/stdin', '--tolerance', '1',
                          '-b', '1', '-f', 'json'], '10k\n')
    pair = json.loads(result.stdout)[0]['pairs'][0]
    check(close(pair['min_ratio'], 0.495) and close(pair['max_ratio'], 0.505), 'by hand: %r' % pair)
    # 0.8 V reference, 33k over 10k at 5 %: 0.8 x (1 + 34.65/9.5) and 0.8 x (1 + 31.35/10.5).
    result = run(binary, ['--vref', '0.8', '--vout', '3.44', '--values', '/dev/stdin',
                          '--tolerance', '5', '-b', '1', '-f', 'json'], '33k\n10k\n')
    pair = json.loads(result.stdout)[0]['pairs'][0]
    check(close(pair['max_vout'], 0.8 * (1 + 34.65 / 9.5)) and
          close(pair['min_vout'], 0.8 * (1 + 31.35 / 10.5)), 'by hand, volts: %r' % pair)
    # The reference's own spread widens the band: the lowest Vref with the
    # lowest gain, the highest with the highest; the middle of MIN..MAX is
    # the nominal, and the two ways of saying 2 % agree.
    for spread, vref in ([['--vref', '0.8', '--vref-tolerance', '2'], 0.8],
                         [['--vref', '0.784..0.816'], 0.784 + (0.816 - 0.784) / 2]):
        result = run(binary, spread + ['--vout', '3.44', '--values', '/dev/stdin',
                                       '--tolerance', '5', '-b', '1', '-f', 'json'], '33k\n10k\n')
        goal = json.loads(result.stdout)[0]
        pair = goal['pairs'][0]
        check(goal['vref'] == vref and close(goal['vref_min'], 0.784) and
              close(goal['vref_max'], 0.816) and
              close(pair['max_vout'], 0.816 * (1 + 34.65 / 9.5)) and
              close(pair['min_vout'], 0.784 * (1 + 31.35 / 10.5)) and
              close(pair['actual_vout'], vref * 4.3), 'Vref spread %r: %r' % (spread, goal))
        text = run(binary, spread + ['--vout', '3.44', '--values', '/dev/stdin', '--tolerance', '5',
                                     '-b', '1'], '33k\n10k\n')
        check(text.stdout.decode().startswith('Vout 3.44 V from Vref 0.8 V (0.784 to 0.816 V): '),
              'Vref spread %r, text: %r' % (spread, text.stdout))


def check_divider_columns(binary):
    """Each format names the same columns: the text a regulator's errors as
    the output's, JSON a pair's fields by CSV's names in CSV's order."""
    text_ratio = ['R1', 'R2', 'ratio', 'error', 'error %', 'min ratio', 'max ratio']
    text_vout = ['R1', 'R2', 'Vout', 'Vout err', 'Vout err %', 'min Vout', 'max Vout']
    text_power = ['current mA', 'R1 mW', 'R2 mW']
    cases = [
        (['--divider', '0.3'], text_ratio, DIVIDER_FIELDS),
        (['--divider', '0.3', '--vin', '5'], text_ratio + text_power, DIVIDER_FIELDS + POWER_FIELDS),
        (['--vref', '0.8', '--vout', '3.3'], text_vout, DIVIDER_FIELDS + VOUT_FIELDS),
        (['--vref', '0.8', '--vout', '3.3', '--vin', '5'], text_vout + text_power,
         DIVIDER_FIELDS + VOUT_FIELDS + POWER_FIELDS),
    ]
    for args, text, fields in cases:
        lines = run(binary, args + ['-b', '2']).stdout.decode().splitlines()
        check(re.split(r'  +', lines[1].strip()) == text, '%s: text columns %r' % (args, lines[1]))
        header = run(binary, args + ['-b', '2', '-f', 'csv']).stdout.decode().splitlines()[0]
        check(header.split(',') == fields, '%s: CSV columns %r' % (args, header))
        pairs = json.loads(run(binary, args + ['-b', '2', '-f', 'json']).stdout)[0]['pairs']
        check(all(list(p) == fields for p in pairs), '%s: JSON fields %r' % (args, pairs[0]))


# --- no good answer ---------------------------------------------------------

NOTE = re.compile(r"ohmpair-list: (.+): no pair comes within the parts' ([0-9.e+-]+) % "
                  r"\(the best is ([0-9.e+-]+) % off\); the pairs within the bounds give "
                  r"(ratios )?([0-9.e+-]+)( V)? to ([0-9.e+-]+)( V)?\n")


def check_no_good_answer(binary):
    """When even the best answer is further off than the parts' tolerance,
    one note on stderr names the lowest and highest ratio (or Vout) that any
    pair within the bounds gives; the output and the status stay as they
    were."""
    e12 = series_values('E12', 1, 1e7)
    cases = [
        # (options, parts, total bounds, tolerance, goal, vref, stdin); parts None: no note
        (['--divider', '0.0001', '-s', 'E12', '--total', '1k..10k'], e12, (1e3, 1e4), 0.1,
         0.0001, None, ''),
        (['--divider', '0.99999', '-s', 'E12', '--total', '1k..10k', '--tolerance', '0.001'], e12,
         (1e3, 1e4), 0.00001, 0.99999, None, ''),
        (['--vref', '0.8', '--vout', '1000', '-s', 'E6', '--tolerance', '1'],
         series_values('E6', 1, 1e7), (1e3, 1e6), 0.01, 1000, 0.8, ''),
        # Two parts and three ratios: 0.3 is 67 % off the nearest, 1k over 1k.
        (['--divider', '0.3', '--values', '/dev/stdin', '--tolerance', '5'], [1e3, 1e4],
         (1e3, 1e6), 0.05, 0.3, None, '1k\n10k\n'),
        # Within the tolerance, exact with ideal parts, or on the edge: no note.
        (['--divider', '0.25'], None, None, None, None, None, ''),
        (['--vref', '0.8', '--vout', '3.3', '-s', 'E12'], None, None, None, None, None, ''),
        (['--divider', '0.5', '--tolerance', '0'], None, None, None, None, None, ''),
        (['--divider', '0.5', '--values', '/dev/stdin', '--tolerance', '50'], None, None, None,
         None, None, '1k\n3k\n'),
    ]
    for options, parts, total, tol, goal, vref, stdin in cases:
        for fmt in ('text', 'csv', 'json'):
            args = options + ['-b', '2', '-f', fmt]
            where = ' '.join(args)
            result = run(binary, args, stdin)
            err = result.stderr.decode()
            if parts is None:
                check(result.returncode == 0 and err == '', '%s: %r' % (where, result))
                continue
            match = NOTE.fullmatch(err)
            if not check(result.returncode == 0 and result.stdout and match,
                         '%s: %r' % (where, result)):
                continue
            # Parts as loose as the error: no note.
            quiet = run(binary, args + ['--tolerance', '99'], stdin)
            check(quiet.returncode == 0 and quiet.stderr == b'', '%s: at 99 %%: %r' % (where, quiet))
            if vref:
                pairs = [vref * (1 + r1 / r2) for r1 in parts for r2 in parts
                         if total[0] <= r1 + r2 <= total[1]]
            else:
                pairs = [r2 / (r1 + r2) for r1 in parts for r2 in parts
                         if total[0] <= r1 + r2 <= total[1]]
            off = min(abs(goal - x) for x in pairs) * 100 / goal
            check(close(float(match.group(2)), tol * 100) and
                  close(float(match.group(3)), off, 1e-5) and off > tol * 100,
                  '%s: off by %s, every pair gives %r' % (where, match.group(3), off))
            check((match.group(4) is None) == (vref is not None) and
                  (match.group(6) is None) == (vref is None), '%s: units in %r' % (where, err))
            check(close(float(match.group(5)), min(pairs), 1e-5) and
                  close(float(match.group(7)), max(pairs), 1e-5),
                  '%s: the range %s to %s, every pair gives %r to %r' %
                  (where, match.group(5), match.group(7), min(pairs), max(pairs)))
    # A note a goal, after that goal's answers, the same on any number of
    # threads, and the status as without it.
    goals = '0.3\n0.5\n0.0001\n0.5\n'
    runs = [run(binary, ['--divider', '-', '-s', 'E12', '--total', '1k..10k', '-j', jobs],
                goals * 30) for jobs in ('1', '4')]
    check(runs[0].returncode == runs[1].returncode == 0 and runs[0].stdout == runs[1].stdout and
          runs[0].stderr == runs[1].stderr and runs[0].stderr.count(b'\n') == 30 and
          runs[0].stderr.count(b'ratio 0.0001: no pair comes within') == 30,
          'notes on stdin: %r' % (runs[0].stderr[:300],))
    for source in ('arguments', 'stdin'):
        goals = ['0.0001', '0.5', '0.0001']
        args = ['--divider', '-'] if source == 'stdin' else ['--divider'] + goals
        merged = subprocess.run([binary] + args + ['-s', 'E12', '-b', '1', '--total', '1k..10k',
                                                   '-f', 'csv'],
                                input='\n'.join(goals).encode(), stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, check=False)
        lines = merged.stdout.decode().splitlines()
        check(merged.returncode == 0 and len(lines) == 6 and
              [line.startswith('ohmpair-list: ') for line in lines] ==
              [False, False, True, False, False, True],
              '%s: a note after its answers: %r' % (source, lines))


NETWORK_NOTE = re.compile(r"ohmpair-list: target ([0-9.]+) ohms: no network comes within the "
                          r"parts' ([0-9.]+) % \(the best is ([0-9.e+-]+) % off\); the parts "
                          r"reach ([0-9.e+-]+) to ([0-9.e+-]+) ohms with (.+)\n")


def check_no_good_network(binary):
    """Networks too: the note when the best is further off than the
    series' (or the class's) tolerance, with the lowest and highest total
    the allowed networks reach; none for a values file, which promises no
    tolerance."""
    cases = [
        # (options, target, parts, resistors, only, tolerance); parts None: no note
        (['-n', '2', '-s', 'E12', '--range', '100..10k'], '10', series_values('E12', 100, 1e4),
         2, None, 0.10),
        (['-n', '3', '-p', '-s', 'E6', '--range', '100..1k'], '5k', series_values('E6', 100, 1e3),
         3, 'parallel', 0.20),
        (['-n', '3', '--series-only', '-s', 'E3', '--range', '10..1k'], '1M',
         series_values('E3', 10, 1e3), 3, 'series', 0.20),
        # 1330 is 9.8 % above 1200: within E12's 10 %, not within class 3's 5 %.
        (['-n', '1', '-c', '3', '--range', '1k..10k'], '1330', series_values('E12', 1e3, 1e4), 1,
         None, 0.05),
        (['-n', '1', '-s', 'E12', '--range', '1k..10k'], '1330', None, 1, None, None),
        (['-n', '2', '-s', 'E24'], '4k7', None, 2, None, None),
        (['-n', '2', '--values', '/dev/stdin'], '1M', None, 2, None, None),
    ]
    for options, target, parts, most, only, tol in cases:
        for fmt in ('text', 'csv'):
            args = options + ['-b', '3', '-f', fmt, target]
            where = ' '.join(args)
            result = run(binary, args, '100\n')
            err = result.stderr.decode()
            if parts is None:
                check(result.returncode == 0 and err == '', '%s: %r' % (where, result))
                continue
            match = NETWORK_NOTE.fullmatch(err)
            if not check(result.returncode == 0 and result.stdout and match,
                         '%s: %r' % (where, result)):
                continue
            totals = [t for t, _ in all_totals(parts, most, only)]
            goal = float(match.group(1))
            off = min(abs(goal - t) for t in totals) * 100 / goal
            check(close(float(match.group(2)), tol * 100) and
                  close(float(match.group(3)), off, 1e-5) and off > tol * 100,
                  '%s: off by %s, every network gives %r' % (where, match.group(3), off))
            check(close(float(match.group(4)), min(totals), 1e-5) and
                  close(float(match.group(5)), max(totals), 1e-5),
                  '%s: the range %s to %s, every network gives %r to %r' %
                  (where, match.group(4), match.group(5), min(totals), max(totals)))


# --- headers ----------------------------------------------------------------

def check_header_numbers(binary):
    # Open ends read as open, goals near 0 or 1 keep the figures that tell
    # them apart from 0 or 1, and no number runs to dozens of digits.
    cases = [
        (['--total', '..', '--vout', '5', '--vref', '0.8'], ', R1 + R2 any, 1 % parts'),
        (['--divider', '0.3', '--r2', '..20k'], ', R1 + R2 1k to 1M, R2 up to 20k, 1 % parts'),
        (['--divider', '0.3', '--total', '10k..'], ', R1 + R2 10k to any, 1 % parts'),
        (['--divider', '1e-30'], 'ratio 1e-30: '),
        (['--divider', '0.9999999'], 'ratio 0.9999999: '),
        (['--vout', '5', '--vref', '1e-12'], 'Vout 5 V from Vref 1e-12 V: '),
        (['--divider', '0.5', '--tolerance', '1e-20'], ', 1e-20 % parts'),
    ]
    for args, words in cases:
        result = run(binary, args + ['-b', '2'])
        lines = result.stdout.decode().splitlines()
        check(result.returncode == 0 and len(lines) == 4 and words in lines[0] and
              all(len(line) <= 120 for line in lines), '%s: %r' % (args, result))
    # The error % of that tiny ratio, some 1e26, in six figures.
    result = run(binary, ['--divider', '1e-30', '-b', '1'])
    check(re.search(r'  -1\.\d{1,5}e\+26  ', result.stdout.decode()), 'error %%: %r' % result)


# --- errors -----------------------------------------------------------------

def check_errors(binary):
    cases = [
        (['--range', '10..1', '-b', '3', '100'], 'empty'),
        (['--best', '0', '100'], '--best'),
        (['--resistors', '5', '100'], '--resistors'),
        (['-n', '2', '2000M'], 'out of range'),
        (['-n', '2', '0.05'], 'out of range'),
        (['--divider', '1.5'], 'between 0 and 1'),
        (['--divider', '0'], 'between 0 and 1'),
        (['--vref', '1.25', '--vout', '0.9'], 'above the reference'),
        (['--vref', '1.25', '1.25'], 'above the reference'),
        (['--vref', '1e-200', '--vout', '1e200'], 'too far above the reference'),
        (['--divider', '0.5', '--total', '10k..1k'], 'empty'),
        (['--divider', '0.5', '--r2', '..'], None),
        (['--vout', '3.3'], '--vref'),
        (['-n', '2', '--vin', '5', '100'], '--vin works with --divider and --vref only'),
        (['--gain', '10', '--vin', '5'], '--vin works with --divider and --vref only'),
        (['--divider', '0.5', '--vin', '0'], 'above 0'),
        (['--divider', '0.5', '--vin', '12', '-f', 'csv'], None),
        (['--gain', '1'], 'above 1'),
        (['--gain', '10/0'], 'divides by zero'),
        (['--inverting-gain', '0'], 'above 0'),
        (['--ratio', '-2'], 'above 0'),
        (['--ratio', 'two'], 'is not a ratio'),
        (['--gain', '2', '--ratio', '3'], '--gain and --ratio exclude each other'),
        (['--divider', '0.5', '--inverting-gain', '3'], 'exclude each other'),
        (['--gain', '2', '--vref', '0.8'], '--gain and --vout/--vref exclude each other'),
        (['--gain', '-', '3'], '--gain - reads the gains from standard input'),
        (['--ratio', '2', '--r1', '10k..1k'], 'empty'),
        (['-n', '2', '--r1', '1k..10k', '100'], '--r1 works with'),
        (['--gain', '2', '--values', '/dev/null'], 'no values'),
        (['--gain', '2', '-n', '1'], '--resistors in the divider modes counts both arms'),
        # Ratios on standard input and as arguments: the arguments would
        # be listed and standard input never read.
        (['--divider', '-', '--divider', '0.3'], 'standard input'),
        (['--divider', '0.3', '2/3', '--divider', '-'], 'standard input'),
        (['--series-only', '-p', '100'], 'exclude each other'),
        (['-s', 'E96+E24', '100'], 'union'),
        (['--values', '/dev/null', '100'], '--values'),
        (['--range', '10..1k', '100'], None),
        (['--exclude', '4k7', '100'], None),
        (['-b', '3', '--total', '1k..2k', '100'], '--total'),
        # 673 parts: four resistors need about 14 MiB of tables.
        (['-n', '4', '-s', 'E96', '--memory', '8', '100'],
         '673 distinct parts would need 14 MiB for the solver\'s tables, more than the memory '
         'budget of 8 MiB'),
        (['-n', '4', '-s', 'E96', '--memory', '0', '100'], '--memory'),
        (['--divider', '0.5', '--memory', '64'], '--memory works with networks'),
        (['-n', '4', '-s', 'E96', '--memory', '16', '100'], None),
        # Parts near 1e155 summed to inf; every mode keeps within the bounds.
        (['-n', '2', '--range', '1..1e300', '100'], 'within 0.001 to 1000000000000 ohms'),
        (['-n', '2', '--range', '1e-300..1', '0.1'], 'within 0.001 to 1000000000000 ohms'),
        (['--divider', '0.5', '--range', '..1.1e12'], 'within 0.001 to 1000000000000 ohms'),
        (['--range', '1..1e13', '4k7'], 'within 0.001 to 1000000000000 ohms'),
        (['-n', '3', '-s', 'E12', '--range', '0.001..1e12', '100'], None),
    ]
    for args, words in cases:
        result = run(binary, args)
        err = result.stderr.decode()
        if words is None:  # a good run, as a control
            check(result.returncode == 0, '%s: status %d %s' % (args, result.returncode, err))
            continue
        check(result.returncode == 2 and result.stdout == b'' and err.count('\n') == 1 and
              err.startswith('ohmpair-list: ') and words in err,
              '%s: status %d, stdout %r, stderr %r' % (args, result.returncode, result.stdout, err))
    # Bounds that leave no pair: a notice and status 1.
    result = run(binary, ['--divider', '0.5', '--total', '1..1.5'])
    check(result.returncode == 1 and result.stdout == b'' and
          result.stderr.decode().count('\n') == 1, 'no pair: %r' % (result,))
    # Bad lines on stdin are refused by number, the others listed, the same
    # on one thread as on several.
    lines = '4k7\n5T\n\n# note\n0.01\n100\n'
    result = run(binary, ['-n', '2', '-f', 'csv', '-j', '1'], lines)
    for args, text in ((['-n', '3', '-f', 'csv'], lines * 20),
                       (['--vref', '0.8', '-f', 'json'], '3.3\n0.5\n5\n12V\n' * 20)):
        runs = [run(binary, args + ['-j', jobs], text) for jobs in ('1', '4')]
        check(runs[0].returncode == runs[1].returncode == 1 and
              runs[0].stdout == runs[1].stdout and runs[0].stderr == runs[1].stderr,
              '%s: --jobs 1 and 4 differ' % args)
    check(result.returncode == 1 and
          result.stderr.decode() == "ohmpair-list: line 2: target '5T' is not a resistance "
          "(write it like 4700, 4k7, 4.7k, 2M2 or 470R)\nohmpair-list: line 5: target '0.01' "
          "is out of range (0.1 to 1000000000 ohms)\n" and
          {row['target'] for row in csv.DictReader(io.StringIO(result.stdout.decode()))} ==
          {'4700', '100'}, 'stdin refusals: %r' % (result,))


def check_values_file_faults(binary):
    """A values file that cannot be read, or read whole, is refused with its
    name and the reason (status 2), never taken as a shorter list."""
    with tempfile.TemporaryDirectory() as folder:
        locked = os.path.join(folder, 'locked.txt')
        with open(locked, 'w') as f:
            f.write('100\n')
        os.chmod(locked, 0)
        cases = [
            (['/nonexistent/stock.txt'], '',
             '/nonexistent/stock.txt: cannot read it: No such file or directory'),
            (['/proc/self/mem'], '', '/proc/self/mem: cannot read it: Input/output error'),
        ]
        if os.geteuid() != 0:  # root reads it anyway
            cases.append(([locked], '', locked + ': cannot read it: Permission denied'))
        lines = os.path.join(folder, 'lines.txt')
        with open(lines, 'w') as f:
            f.write('100\n' * 1000001)
        cases += [
            ([lines], '', lines + ': too many lines (a values file holds at most 1000000)'),
            (['/dev/zero'], '', '/dev/zero: too big (a values file holds at most 64 MiB)'),
            (['/dev/stdin'], 'yes', '/dev/stdin: too big (a values file holds at most 64 MiB)'),
        ]
        # A byte order mark is read past, as on stdin.
        marked = os.path.join(folder, 'marked.txt')
        runs = []
        for text in (b'\xef\xbb\xbf4k7\r\n10k\r\n', b'4k7\r\n10k\r\n'):
            with open(marked, 'wb') as f:
                f.write(text)
            runs.append(run(binary, ['--values', marked, '-n', '2', '100']))
        check(runs[0].returncode == 0 and runs[0].stdout == runs[1].stdout and
              runs[0].stderr == b'', 'byte order mark: %r' % (runs[0],))
        # More parts than a network can name: the file's fault, status 2.
        many = os.path.join(folder, 'many.txt')
        with open(many, 'w') as f:
            f.write(''.join('%g\n' % (1000 + i / 100) for i in range(100000)))
        result = run(binary, ['--values', many, '-n', '1', '100'])
        check(result.returncode == 2 and result.stdout == b'' and
              result.stderr.startswith(('ohmpair-list: %s: ' % many).encode()) and
              result.stderr.count(b'\n') == 1, '100,000 parts: %r' % (result,))
        # A name with bytes a terminal would act on is quoted, in messages
        # and in the header; a plain name (all of the above) is not.
        odd = os.path.join(folder, 'x\x1b[31mRED\n2nd')
        shown = ("'" + odd + "'").replace('\x1b', '\\x1b').replace('\n', '\\n')
        with open(odd, 'w') as f:
            f.write('100\n')
        result = run(binary, ['--values', odd, '-n', '2', '100'])
        check(result.returncode == 0 and
              result.stdout.startswith(('target 100 ohms: up to 2 resistors, parts %s, 1R to 10M\n'
                                        % shown).encode()), 'odd name, header: %r' % (result,))
        with open(odd, 'w') as f:
            f.write('4x7\n')
        result = run(binary, ['--values', odd, '-n', '2', '100'])
        check(result.returncode == 2 and result.stderr == (
            "ohmpair-list: %s: line 1: '4x7' is not a resistance value\n" % shown).encode(),
            'odd name, bad line: %r' % (result,))
        result = run(binary, ['--values', '/x\x1b[31mRED\n2nd', '-n', '2', '100'])
        check(result.returncode == 2 and result.stderr == b"ohmpair-list: '/x\\x1b[31mRED\\n2nd': "
              b'cannot read it: No such file or directory\n', 'odd name, missing: %r' % (result,))
        with open(binary, 'rb') as f:
            sanitized = b'__asan_init' in f.read()

        def limited():
            # A reader without a cap would take all the memory there is; under
            # a limit it fails (or, worse, stops short) instead. AddressSanitizer
            # maps more than any such limit, and the caps hold there too.
            if not sanitized:
                resource.setrlimit(resource.RLIMIT_AS, (1 << 30, 1 << 30))

        for values, stdin, want in cases:
            feed = subprocess.Popen(['yes', '100'], stdout=subprocess.PIPE) if stdin == 'yes' else None
            result = subprocess.run([binary, '--values'] + values + ['-n', '2', '100'],
                                    stdin=feed.stdout if feed else subprocess.DEVNULL,
                                    capture_output=True, timeout=60, preexec_fn=limited)
            if feed:
                feed.kill()
                feed.wait()
            check(result.returncode == 2 and result.stdout == b'' and
                  result.stderr == ('ohmpair-list: %s\n' % want).encode(),
                  '--values %r: status %d, stdout %r, stderr %r' %
                  (values, result.returncode, result.stdout[:80], result.stderr[:300]))


def main():
    binary = sys.argv[1]
    check_networks(binary)
    check_network_count_and_file(binary)
    check_worst_ranking(binary)
    check_dividers(binary)
    check_gains_and_ratios(binary)
    check_one_answer_per_ratio(binary)
    check_network_arms(binary)
    check_worst_case_by_hand(binary)
    check_dividers_by_worst_case(binary)
    check_divider_columns(binary)
    check_no_good_answer(binary)
    check_no_good_network(binary)
    check_header_numbers(binary)
    check_errors(binary)
    check_values_file_faults(binary)
    return report()


if __name__ == '__main__':
    sys.exit(main())
