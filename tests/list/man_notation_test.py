#!/usr/bin/env python3
"""The NOTATION tables of ohmpair-list(1) against the program: every example
is read as its row says (or refused where the row says refused), so the
table cannot drift from the readers.

Usage: man_notation_test.py PATH_TO_OHMPAIR_LIST PATH_TO_OHMPAIR_LIST_1
"""

import csv
import io
import os
import re
import sys
import tempfile

from cli_checks import check, report, run


def unescape(cell):
    return (cell.replace('\\&', '').replace('\\-', '-').replace('\\(*W', '\u03a9')
            .replace('\\e', '\\'))


def notation_tables(page):
    """{subsection: [(form, example, value), ...]} from the NOTATION section,
    and that section's own lines."""
    section = page.split('\n.SH NOTATION\n', 1)[1].split('\n.SH ', 1)[0]
    tables, lines = {}, section.split('\n')
    name, rows, in_table, in_format, header = None, None, False, False, False
    for line in lines:
        if line.startswith('.SS '):
            name = line[4:].strip()
        elif line == '.TS':
            rows, in_table, in_format = tables.setdefault(name, []), True, True
        elif line == '.TE':
            in_table = False
        elif in_table and in_format:
            # Format lines up to the one ending in a point; the next row is
            # the heading.
            if line.endswith('.'):
                in_format, header = False, True
        elif in_table and header:
            header = False
        elif in_table:
            rows.append(tuple(unescape(cell) for cell in line.split('\t')))
    return tables, lines


def csv_rows(result):
    return list(csv.DictReader(io.StringIO(result.stdout.decode())))


# The note that even the best answer misses the parts' tolerance: what a
# notation test's far targets and single parts may well give.
NO_GOOD_ANSWER = re.compile(rb"ohmpair-list: [^\n]*: no (network|pair) comes within the parts' "
                            rb"[^\n]*\n")


def good_run(where, result):
    """Exit status 0 and nothing on standard error but that note."""
    return check(result.returncode == 0 and NO_GOOD_ANSWER.sub(b'', result.stderr) == b'',
                 '%s: status %d, stderr %r' % (where, result.returncode, result.stderr))


def numbers(value):
    return [float(number) for number in re.findall(r'[0-9][0-9.e+-]*', value)]


def main():
    binary, page_path = sys.argv[1], sys.argv[2]
    with open(page_path, encoding='utf-8') as page:
        tables, section = notation_tables(page.read())
    check(set(tables) == {'resistances', 'voltages', 'ratios', 'tolerances', 'ranges',
                          'value lists'}, 'tables: %s' % sorted(tables))
    work = tempfile.TemporaryDirectory(prefix='ohmpair-notation-')
    values_file = os.path.join(work.name, 'values.txt')

    def resistance(example):
        # A values file takes a resistance of any size; its one part is then
        # the only network.
        with open(values_file, 'w', encoding='utf-8') as out:
            out.write(example + '\n')
        return run(binary, ['-n', '1', '-b', '1', '-f', 'csv', '--values', values_file,
                            '--range', '1e-3..1e12', '1k'])

    # How each table's example is run, and the figure its value must equal.
    runners = {
        'resistances': (resistance, 'network'),
        'voltages': (lambda e: run(binary, ['--vref', '0.001', '--vout', e, '-b', '1',
                                            '-f', 'csv']), 'vout'),
        'ratios': (lambda e: run(binary, ['--divider', e, '-b', '1', '-f', 'csv']), 'ratio'),
        'tolerances': (lambda e: run(binary, ['--divider', '0.5', '--tolerance', e, '-b', '1',
                                              '-f', 'csv']), None),
        'ranges': (lambda e: run(binary, ['-n', '1', '-b', '1', '--range', e, '4k7']), None),
    }
    count = 0
    for name, rows in tables.items():
        for row in rows:
            count += 1
            if not check(len(row) == 3, '%s: row %r is not form, example, value' % (name, row)):
                continue
            form, example, value = row
            where = '%s %r (%s)' % (name, example, form)
            if name == 'value lists':
                # Left out of a values file holding them and 1k: exactly
                # the values the row names must go.
                stock = [4700.0, 10000.0, 2.2e9, 1000.0]
                with open(values_file, 'w', encoding='utf-8') as out:
                    out.write('4k7\n10k\n2G2\n1k\n')
                result = run(binary, ['-n', '1', '-b', '4', '-f', 'csv', '--values', values_file,
                                      '--range', '1..1e12', '--exclude', example, '1k'])
                if good_run(where, result):
                    left = sorted(float(r['network']) for r in csv_rows(result))
                    check(left == sorted(set(stock) - set(numbers(value))),
                          '%s: left %r' % (where, left))
                continue
            result = runners[name][0](example)
            if value == 'refused':
                check(result.returncode == 2 and result.stdout == b'' and
                      result.stderr.decode().count('\n') == 1,
                      '%s: status %d, stderr %r' % (where, result.returncode, result.stderr))
                continue
            if not good_run(where, result):
                continue
            column = runners[name][1]
            if column:
                check(float(csv_rows(result)[0][column]) == float(value),
                      '%s: %s %r, the table says %s' % (where, column,
                                                        csv_rows(result)[0][column], value))
            elif name == 'tolerances':
                # R1 = R2 for a half: the lowest ratio is R2 low over R1 high.
                tolerance = float(value) / 100
                lowest = float(csv_rows(result)[0]['min_ratio'])
                check(abs(lowest - (1 - tolerance) / 2) <= 1e-12,
                      '%s: min_ratio %r for %s %%' % (where, lowest, value))
    check(count >= 40, 'only %d rows in the tables' % count)

    # The two matches the section spells out: a bound a hair below a part
    # admits it, an exclusion a hair above one removes it.
    text = '\n'.join(section)
    bound = re.search(r'\.B \\-\\-range (\S+)', text)
    exclusion = re.search(r'\.B \\-\\-exclude (\S+)', text)
    if check(bound and exclusion, 'the matching examples are gone from NOTATION'):
        result = run(binary, ['-n', '1', '-b', '1', '-f', 'csv', '-s', 'E12',
                              '--range', bound.group(1), '47'])
        check(good_run('range', result) and csv_rows(result)[0]['network'] == '47',
              '--range %s: %r' % (bound.group(1), result.stdout))
        result = run(binary, ['-n', '1', '-b', '3', '-f', 'csv', '-s', 'E12',
                              '--exclude', exclusion.group(1), '4k7'])
        check(good_run('exclude', result) and
              '4700' not in [r['network'] for r in csv_rows(result)],
              '--exclude %s: %r' % (exclusion.group(1), result.stdout))

    # Giga: a network target up to 1G, never a pair target, and the networks'
    # RKM column writes G.
    result = run(binary, ['-n', '2', '-b', '1', '1G'])
    check(good_run('-n 2 1G', result) and
          result.stdout.decode().startswith('target 1000000000 ohms: up to 2 resistors'),
          '-n 2 1G: %r' % (result,))
    result = run(binary, ['1G'])
    check(result.returncode == 2 and result.stderr ==
          b"ohmpair-list: target '1G' is out of range (99 to 2000000 ohms)\n",
          'pair target 1G: %r' % (result,))
    with open(values_file, 'w', encoding='utf-8') as out:
        out.write('2G2\n1.5G\n470M\n')
    result = run(binary, ['-n', '1', '-b', '3', '--values', values_file, '--range', '1..1e12',
                          '1G'])
    check(good_run('values in G', result) and
          [line.split()[0] for line in result.stdout.decode().splitlines()[2:]] ==
          ['1G5', '470M', '2G2'] and 'to 1000G' in result.stdout.decode(),
          'RKM of G values: %r' % (result.stdout,))
    work.cleanup()
    return report()


if __name__ == '__main__':
    sys.exit(main())
