#!/usr/bin/env python3
"""ohmpair-list with the parts as they are in stock: values files whose
lines give a tolerance and a quantity, CSV and tab-separated tables, and
--each-once. Every network answer is held to the quantities and its first
answer to an exhaustive search that respects them; every divider is
compared with trying each allowed pair, its worst case worked out from each
part's own tolerance; bad stock lines give one line naming the file and
line, and exit status 2.

Usage: list_stock_test.py PATH_TO_OHMPAIR_LIST
"""

import collections
import csv
import io
import itertools
import json
import os
import random
import sys
import tempfile

import cli_checks
from cli_checks import check, report
from list_exact_test import check_network_answers, close, leaves, parse_network, totals_of


def write(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)
    return path


def allowed_totals(stock, most):
    """Every total of a network of up to `most` parts that uses no value more
    often than `stock` (value -> count, None for no limit) has of it."""
    totals = []
    for count in range(1, most + 1):
        for parts in itertools.combinations_with_replacement(sorted(stock), count):
            used = collections.Counter(parts)
            if all(stock[v] is None or n <= stock[v] for v, n in used.items()):
                totals.extend(totals_of(parts))
    return totals


def check_networks_keep_to_the_quantities(binary):
    rng = random.Random(18)
    with tempfile.TemporaryDirectory() as folder:
        for case in range(12):
            values = sorted({round(10 ** rng.uniform(1, 4), 1) for _ in range(2 + case % 4)})
            stock = {v: rng.choice([None, 1, 1, 2, 3]) for v in values}
            lines = ['# case %d' % case]
            # A line's own tolerance makes its part's band; one without is exact.
            tolerance = {}
            for v, q in stock.items():
                lines.append('%r%s' % (v, '' if q is None else rng.choice([' x%d', '\tx%d 1%%']) % q))
                tolerance[v] = 0.01 if lines[-1].endswith('%') else 0
            each_once = case % 3 == 2
            if each_once:
                stock = {v: 1 if q is None else q for v, q in stock.items()}
            path = write(folder, 'stock%d.txt' % case, '\n'.join(lines) + '\n')
            most = 1 + case % 4
            targets = ['%.1f' % (10 ** rng.uniform(1, 4.5)) for _ in range(3)]
            args = ['--values', path, '-n', str(most), '-b', '6', '-f', 'json'] + targets
            result = cli_checks.run(binary, args + (['--each-once'] if each_once else []),
                                    timeout=120)
            where = 'stock case %d (%s)' % (case, ' '.join(lines[1:]))
            if not check(result.returncode == 0, '%s: %r' % (where, result.stderr)):
                continue
            brute = allowed_totals(stock, most)
            for entry in json.loads(result.stdout):
                target = entry['target']
                check_network_answers(where, target, entry['networks'], values, most, None,
                                      tolerance)
                for a in entry['networks']:
                    used = collections.Counter(leaves(parse_network(a['network'])))
                    check(all(stock[v] is None or n <= stock[v] for v, n in used.items()),
                          '%s: %s uses a value more often than its quantity' % (where, a['network']))
                # The k-th answer is no worse than the k-th distinct error the
                # brute force reaches (one network summed in another order
                # counts once): no search stopped short of it.
                errors = sorted(set(round(abs(target - t), 6) for t in brute))
                for k, a in enumerate(entry['networks']):
                    check(abs(a['error_ohms']) <= errors[k] + 1e-6,
                          '%s %r: answer %d (%s) is worse than the brute force\'s %r' %
                          (where, target, k, a['network'], errors[k]))
                best = min(abs(target - t) for t in brute)
                check(close(abs(entry['networks'][0]['error_ohms']), best, 1e-9),
                      '%s %r: first %s, the brute force reaches %r' %
                      (where, target, entry['networks'][0]['network'], best))


def check_the_limit_changes_the_answer(binary):
    # 20k is 10k + 10k with plenty, 10k + 4k7 with one 10k; --each-once
    # makes the plain line one part too, and a second line adds one.
    with tempfile.TemporaryDirectory() as folder:
        cases = [
            ('10k\n4k7\n', [], '10k + 10k'),
            ('10k x1\n4k7\n', [], '10k + 4k7'),
            ('10k\n4k7\n', ['--each-once'], '10k + 4k7'),
            ('10k\n4k7\n10k\n', ['--each-once'], '10k + 10k'),
            ('value,quantity\n10k,1\n4k7,\n', [], '10k + 4k7'),
            ('10k x0\n4k7\n', [], '4k7 + 4k7'),
        ]
        for text, extra, first in cases:
            path = write(folder, 'drawer.txt', text)
            result = cli_checks.run(binary, ['--values', path, '-n', '3', '-b', '1'] + extra +
                                    ['20000'])
            lines = result.stdout.decode().splitlines()
            check(result.returncode == 0 and len(lines) == 3 and lines[2].startswith(first + ' '),
                  '%r %r: %r' % (text, extra, result))
        # The divider: half is 1k over 1k unless there is one 1k.
        path = write(folder, 'drawer.txt', '1k 1% x1\n2k2 1%\n')
        result = cli_checks.run(binary, ['--divider', '0.5', '--values', path, '-b', '1', '-f',
                                         'csv'])
        rows = list(csv.DictReader(io.StringIO(result.stdout.decode())))
        check(result.returncode == 0 and [(r['r1_ohms'], r['r2_ohms']) for r in rows] ==
              [('2200', '2200')], 'divider with one 1k: %r' % (result,))


def worst_case(r1, r2, t1, t2):
    return (r2 * (1 - t2) / (r1 * (1 + t1) + r2 * (1 - t2)),
            r2 * (1 + t2) / (r1 * (1 - t1) + r2 * (1 + t2)))


def check_dividers_take_each_parts_tolerance(binary):
    stock = {1000: (0.01, 1), 2200: (0.05, None), 4700: (None, 2), 10000: (0.001, 1)}
    text = ''.join('%d%s%s\n' % (v, '' if t is None else ' %g%%' % (t * 100),
                                 '' if q is None else ' x%d' % q) for v, (t, q) in stock.items())
    with tempfile.TemporaryDirectory() as folder:
        path = write(folder, 'mixed.txt', text)
        result = cli_checks.run(binary, ['--divider', '0.5', '--values', path])
        check(result.returncode == 2 and result.stdout == b'' and result.stderr.decode() ==
              'ohmpair-list: %s: 1 of the 4 part values has no tolerance (give one on each '
              'line, or --tolerance PCT for the rest)\n' % path, 'one without: %r' % (result,))
        for ratio in ['0.5', '0.3', '0.8']:
            # Every scale: the quantities are what is checked here.
            result = cli_checks.run(binary, ['--divider', ratio, '--values', path, '--tolerance',
                                             '2', '-b', '50', '-f', 'csv', '--all-scales'])
            if not check(result.returncode == 0, 'mixed %s: %r' % (ratio, result)):
                continue
            rows = list(csv.DictReader(io.StringIO(result.stdout.decode())))
            pairs = [(a, b) for a in stock for b in stock
                     if 1e3 <= a + b <= 1e6 and (a != b or stock[a][1] is None or stock[a][1] >= 2)]
            got = [(float(r['r1_ohms']), float(r['r2_ohms'])) for r in rows]
            want = sorted(pairs, key=lambda p: (abs(float(ratio) - p[1] / (p[0] + p[1])),
                                                p[0] + p[1], p[0]))
            check(got == want, 'mixed %s: pairs %r, want %r' % (ratio, got, want))
            for r in rows:
                r1, r2 = float(r['r1_ohms']), float(r['r2_ohms'])
                t1, t2 = (stock[r1][0] or 0.02), (stock[r2][0] or 0.02)
                low, high = worst_case(r1, r2, t1, t2)
                check(close(float(r['min_ratio']), low) and close(float(r['max_ratio']), high),
                      'mixed %s: worst case of %r, want %r %r' % (ratio, r, low, high))
        # Every line with its own: no --tolerance needed, the header says the range.
        path = write(folder, 'own.txt', '1k 1%\n2k2 0.1 %\n')
        result = cli_checks.run(binary, ['--divider', '0.5', '--values', path, '-b', '1'])
        check(result.returncode == 0 and
              result.stdout.decode().splitlines()[0].endswith(', 0.1 to 1 % parts'),
              'own tolerances: %r' % (result,))
        # None has one: as before, --tolerance is needed.
        path = write(folder, 'plain.txt', '1k\n2k2\n')
        result = cli_checks.run(binary, ['--divider', '0.5', '--values', path])
        check(result.returncode == 2 and result.stderr ==
              b'ohmpair-list: --values needs --tolerance PCT in divider mode (your own parts '
              b'have no series tolerance)\n', 'no tolerance: %r' % (result,))


def check_bad_stock_lines(binary):
    cases = [
        ('1k\n4k7 foo\n', "line 2: 'foo' is neither a tolerance (such as 1%) nor a quantity "
                          "(such as x3)"),
        ('1k 1% 2%\n', "line 1: a second tolerance '2%'"),
        ('1k x1 x2\n', "line 1: a second quantity 'x2'"),
        ('1k x1.5\n', "line 1: 'x1.5' is not a quantity (write x and a whole number, such as x3)"),
        ('1k 150%\n', "line 1: tolerance '150%' must be at least 0 and below 100 percent"),
        ('# a\n\n1k 5\n', "line 3: '5' is neither a tolerance (such as 1%) nor a quantity "
                          "(such as x3)"),
        ('Part,Resistance\nR1,1k\n', "line 1: the header has no 'value' column (its columns: "
                                     "'Part,Resistance')"),
        ('value,quantity\n1k,some\n', "line 2: 'some' is not a quantity (write a whole number, "
                                      "such as 3)"),
        ('value\t tolerance\n1k\tone\n', "line 2: 'one' is not a tolerance (write a percentage "
                                         "such as 1, 0.5 or 5%)"),
        ('part,value\nR1,"1k\n', 'line 2: a quoted field has no closing quote'),
        ('1k x0\n', 'no part value in range is in stock (each has a quantity of 0)'),
    ]
    with tempfile.TemporaryDirectory() as folder:
        path = write(folder, 'bad.txt', '')
        for text, error in cases:
            write(folder, 'bad.txt', text)
            for args in (['-n', '2', '100'], ['--divider', '0.5', '--tolerance', '1']):
                result = cli_checks.run(binary, ['--values', path] + args)
                check(result.returncode == 2 and result.stdout == b'' and
                      result.stderr.decode() == 'ohmpair-list: %s: %s\n' % (path, error),
                      '%r %s: %r' % (text, args[0], result))
    result = cli_checks.run(binary, ['--each-once', '-n', '2', '100'])
    check(result.returncode == 2 and result.stderr == b'ohmpair-list: --each-once works with '
          b'--values only\n', '--each-once alone: %r' % (result,))


def main():
    binary = sys.argv[1]
    check_networks_keep_to_the_quantities(binary)
    check_the_limit_changes_the_answer(binary)
    check_dividers_take_each_parts_tolerance(binary)
    check_bad_stock_lines(binary)
    return report()


if __name__ == '__main__':
    sys.exit(main())
