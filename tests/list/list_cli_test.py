#!/usr/bin/env python3
"""ohmpair-list from the outside: formats read back with Python's own csv and
json readers, targets in every notation, many targets on stdin with bad lines
among them, and the exit statuses.

Usage: list_cli_test.py PATH_TO_OHMPAIR_LIST VERSION
"""

import csv
import io
import json
import os
import select
import subprocess
import sys
import time

from cli_checks import check, report, run

CSV_FIELDS = ['target', 'first_ohms', 'second_ohms', 'total_ohms',
              'error_ohms', 'error_percent']
SERIES = ['E12', 'E24', 'E48', 'E96', 'E192']
CLASS_OF = {'E96': 1, 'E48': 2, 'E12': 3}
TARGETS = ['99', '100', '150.5', '999.9', '1000', '4700', '33333.3',
           '500000', '2000000']



def text_numbers(line):
    """The five numbers of a text line ("2,200" reads as 2200)."""
    return [float(field.replace(',', '')) for field in line.split()]


def check_row_arithmetic(where, mode, row):
    """The CSV/JSON figures must be the page's own double arithmetic."""
    t, r1, r2 = row['target'], row['first_ohms'], row['second_ohms']
    if mode == 'series':
        total, error = r2 + r1, (t - r1) - r2
    else:
        total = (r2 * r1) / (r2 + r1)
        error = t - total
    check(row['total_ohms'] == total, '%s: total %r, want %r' % (where, row, total))
    check(row['error_ohms'] == error, '%s: error %r, want %r' % (where, row, error))
    check(row['error_percent'] == error * 100 / t,
          '%s: percent %r, want %r' % (where, row, error * 100 / t))
    for value in (r1, r2):
        # A preferred value has three significant figures (0 stands for no
        # second resistor).
        check(float('%.3g' % value) == value, '%s: %r is no three-figure value' % (where, value))


def check_formats(binary):
    """For every series and mode: CSV and JSON hold the same numbers, which
    obey the page's arithmetic and agree with the text lines."""
    for series in SERIES:
        for mode in ('series', 'parallel'):
            args = ['-s', series] + (['-p'] if mode == 'parallel' else [])
            where = ' '.join(args)
            text = run(binary, args + TARGETS)
            csv_run = run(binary, args + ['-f', 'csv'] + TARGETS)
            json_run = run(binary, args + ['--format=json'] + TARGETS)
            if not check(text.returncode == csv_run.returncode == json_run.returncode == 0,
                         '%s: exit statuses %d %d %d' % (where, text.returncode,
                                                         csv_run.returncode, json_run.returncode)):
                continue
            reader = csv.DictReader(io.StringIO(csv_run.stdout.decode('ascii')))
            check(reader.fieldnames == CSV_FIELDS, '%s: CSV header %r' % (where, reader.fieldnames))
            rows = [{key: float(value) for key, value in row.items()} for row in reader]
            document = json.loads(json_run.stdout)
            check(isinstance(document, list) and len(document) == len(TARGETS),
                  '%s: JSON is not one array of %d targets' % (where, len(TARGETS)))
            json_rows = []
            for target, entry in zip(TARGETS, document):
                check(entry['target'] == float(target), '%s: JSON target %r' % (where, entry['target']))
                check(entry['series'] == series and entry['mode'] == mode
                      and entry['class'] == CLASS_OF.get(series) and entry['sorted'] is True,
                      '%s: JSON target object %r' % (where, {k: v for k, v in entry.items()
                                                             if k != 'matches'}))
                for match in entry['matches']:
                    check(sorted(match) == sorted(CSV_FIELDS), '%s: JSON keys %r' % (where, match))
                    json_rows.append(match)
            check(json_rows == rows, '%s: JSON and CSV matches differ' % where)

            # Text: a header per target, then exactly as many lines as CSV
            # rows, each showing the CSV values rounded as the page rounds.
            blocks = text.stdout.decode('latin-1').split('\n\n')
            check(len(blocks) == len(TARGETS), '%s: %d text blocks' % (where, len(blocks)))
            text_lines = []
            for target, block in zip(TARGETS, blocks):
                lines = block.strip('\n').split('\n')
                name = ('class %d (%s)' % (CLASS_OF[series], series)) if series in CLASS_OF else series
                want = 'target %s ohms, %s, in %s' % (float(target) if '.' in target else target,
                                                      name, mode)
                check(lines[0] == want, '%s: header %r, want %r' % (where, lines[0], want))
                text_lines += lines[1:]
            check(len(text_lines) == len(rows), '%s: %d text lines, %d CSV rows'
                  % (where, len(text_lines), len(rows)))
            for line, row in zip(text_lines, rows):
                check_row_arithmetic(where, mode, row)
                shown = text_numbers(line)
                places = [0, 1 if row['second_ohms'] < 100 else 0, 0, 0, 3]
                values = [row[key] for key in CSV_FIELDS[1:]]
                for got, value, digits in zip(shown, values, places):
                    check(abs(got - value) <= 0.5 * 10 ** -digits + 1e-9,
                          '%s: text %r does not show %r' % (where, line, row))


def check_notation(binary):
    plain = run(binary, ['-c1', '4700'])
    for text in ['4k7', '4K7', '4.7k', '4700.0', '4700ohm', '4k7 ohms', '4.7k\u03a9']:
        result = run(binary, ['-c1', text])
        check(result.returncode == 0 and result.stdout == plain.stdout,
              'target %r does not list as 4700' % text)
    for text, same in [('470R', '470'), ('2M', '2000000'), ('1M5', '1500000'),
                       ('100R5', '100.5'), ('1e3', '1000'), ('4.7E3', '4700'),
                       ('1.0005e3', '1000.5'), ('4k7\tohm', '4700'), ('4.7e3\t\u03a9', '4700')]:
        check(run(binary, [text]).stdout == run(binary, [same]).stdout,
              'target %r does not list as %s' % (text, same))
    # A single target prints the result lines alone, no header.
    check(not plain.stdout.startswith(b'target'), 'a single target got a header')


def check_stdin(binary):
    lines = ['# bill of materials', '4k7', '', '  10k  ', 'abc', '2.2M', '470R\r',
             '4m7', '  # R9', '1M']
    result = run(binary, ['-f', 'csv', '-c3'], '\n'.join(lines))
    check(result.returncode == 1, 'bad stdin lines: exit %d, want 1' % result.returncode)
    errors = result.stderr.decode('utf-8').splitlines()
    check(len(errors) == 3 and [e.split(':')[1].strip() for e in errors]
          == ['line 5', 'line 6', 'line 8'],
          'stdin errors %r, want lines 5, 6 and 8' % errors)
    check(all("'abc'" in e or "'2.2M'" in e or "'4m7'" in e for e in errors),
          'stdin errors do not quote the line: %r' % errors)
    rows = list(csv.DictReader(io.StringIO(result.stdout.decode('ascii'))))
    targets = []
    for row in rows:
        if not targets or targets[-1] != float(row['target']):
            targets.append(float(row['target']))
    check(targets == [4700, 10000, 470, 1000000], 'stdin targets listed: %r' % targets)
    expected = run(binary, ['-f', 'csv', '-c3', '4700', '10000', '470', '1000000'])
    check(result.stdout == expected.stdout, 'stdin CSV differs from the same targets as arguments')

    # A byte order mark in front of the first line is no part of the target.
    marked = run(binary, ['-f', 'csv', '-c3'], '\ufeff4700\r\n10k\r\n')
    check(marked.returncode == 0 and marked.stdout == run(binary, ['-f', 'csv', '-c3', '4700', '10k']).stdout,
          'a file with a byte order mark and CRLF: exit %d' % marked.returncode)
    # Text from stdin always names each target, even just one.
    one = run(binary, ['-c3'], '4700\n')
    check(one.returncode == 0 and one.stdout.startswith(b'target 4700 ohms, class 3 (E12), in series\n'),
          'one stdin target: %r' % one.stdout[:60])
    # JSON stays one valid document around skipped lines.
    mixed = run(binary, ['-f', 'json'], 'x\n4700\ny\n')
    check(mixed.returncode == 1 and len(json.loads(mixed.stdout)) == 1,
          'JSON around bad lines: exit %d' % mixed.returncode)
    only_bad = run(binary, ['-f', 'json'], 'x\n')
    check(only_bad.returncode == 1 and json.loads(only_bad.stdout) == [],
          'JSON with only bad lines: exit %d, %r' % (only_bad.returncode, only_bad.stdout))


def check_hostile_input(binary):
    """Bytes that would act on a terminal are shown escaped, long input is
    quoted as a short excerpt, and a line over the limit is passed over
    without being kept."""
    lines = b'\x1b]0;OWNED\x07\x1b[2J\n4\r7\n\x00x\n\xce\xa9\xff\n4700\n' \
        + b'9' * 4000 + b'\n' + b'4' * 100000 + b'\n1k\n'
    result = subprocess.run([binary, '-f', 'csv'], input=lines, capture_output=True, timeout=60)
    errors = result.stderr.split(b'\n')
    want = [b"ohmpair-list: line 1: target '\\x1b]0;OWNED\\x07\\x1b[2J' is not a resistance",
            b"ohmpair-list: line 2: target '4\\r7' is not a resistance",
            b"ohmpair-list: line 3: target '\\x00x' is not a resistance",
            b"ohmpair-list: line 4: target '\xce\xa9\\xff' is not a resistance",
            b"ohmpair-list: line 6: target '" + b'9' * 40 + b"'... (4000 bytes) is out of range",
            b"ohmpair-list: line 7: too long (over 4096 bytes), skipped", b'']
    check(result.returncode == 1 and len(errors) == len(want)
          and all(e.startswith(w) for e, w in zip(errors, want)),
          'hostile lines: exit %d, stderr %r' % (result.returncode, result.stderr[:600]))
    check(result.stdout == run(binary, ['-f', 'csv', '4700', '1k']).stdout,
          'hostile lines: the good targets are not listed as they should be')
    argument = run(binary, ['\x1b[31m' + '5' * 10000])
    check(argument.returncode == 2 and argument.stderr == b"ohmpair-list: target '\\x1b[31m"
          + b'5' * 35 + b"'... (10005 bytes) is not a resistance (write it like 4700, 4k7, 4.7k, "
          b"2M2 or 470R)\n",
          'hostile argument: %r' % argument.stderr[:200])


def check_streaming(binary):
    """A co-process: each target line written to a pipe that stays open is
    answered at once, not when the input ends or a buffer fills."""
    want = b'target 4700 ohms, class 3 (E12), in series\n' + run(binary, ['-c3', '4700']).stdout
    process = subprocess.Popen([binary, '-c3'], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    try:
        process.stdin.write(b'4700\n')
        process.stdin.flush()
        got = b''
        deadline = time.monotonic() + 5
        while len(got) < len(want) and time.monotonic() < deadline:
            ready, _, _ = select.select([process.stdout], [], [], 0.5)
            if ready:
                chunk = os.read(process.stdout.fileno(), 65536)
                if not chunk:
                    break
                got += chunk
        check(got == want, 'co-process: got %r while the input stays open, want %r'
              % (got[:100], want[:100]))
    finally:
        process.stdin.close()
        process.stdout.read()
        process.wait(timeout=10)
    check(process.returncode == 0, 'co-process: exit %d' % process.returncode)


def check_failed_writes(binary):
    """Output that cannot be written is an error with a message, for the
    usage and version texts too."""
    if not os.path.exists('/dev/full'):
        return
    for args in (['--help'], ['--version'], ['4700']):
        with open('/dev/full', 'wb') as full:
            result = subprocess.run([binary] + args, stdout=full, stderr=subprocess.PIPE, timeout=60)
        check(result.returncode == 1 and result.stderr.startswith(b'ohmpair-list: cannot write'),
              '%r >/dev/full: exit %d, stderr %r' % (args, result.returncode, result.stderr))


def on_terminal(binary, args):
    """What the program writes when its standard output is a terminal."""
    import pty
    pid, fd = pty.fork()
    if pid == 0:
        os.execv(binary, [binary] + args)
    out = b''
    while True:
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        out += chunk
    os.waitpid(pid, 0)
    return out.replace(b'\r\n', b'\n')


def check_column_names(binary):
    """On a terminal the pair list starts with a line naming its columns;
    piped it is the result page's lines alone, and other modes and formats
    gain nothing."""
    names = b'        R1         R2      Total   Error   %Error\n'
    for args in (['-c3', '4700'], ['-p', '4k7', '10k']):
        piped = run(binary, args).stdout
        check(on_terminal(binary, args) == names + piped,
              '%s on a terminal: no column line before the piped output' % args)
        check(not piped.startswith(names), '%s piped: column line' % args)
    for args in (['-f', 'csv', '4700'], ['-n', '2', '4700']):
        check(on_terminal(binary, args) == run(binary, args).stdout,
              '%s on a terminal differs from piped' % args)


def check_exit_statuses(binary, version):
    for args, stdin in [(['abc'], ''), (['4700', '4m7'], ''), (['--series', 'E5', '100'], ''),
                        (['-f', 'xml', '100'], ''), (['-c'], ''), ([], ''),
                        ([], '# nothing\n\n'), (['--bogus'], '4700\n')]:
        result = run(binary, args, stdin)
        stderr = result.stderr.decode('utf-8')
        check(result.returncode == 2 and result.stdout == b'' and stderr.count('\n') == 1,
              '%r with stdin %r: exit %d, stdout %r, stderr %r (want 2, nothing, one line)'
              % (args, stdin, result.returncode, result.stdout[:40], stderr))
    bad = run(binary, ['4m7'])
    check("'4m7'" in bad.stderr.decode('utf-8') and 'milli' in bad.stderr.decode('utf-8'),
          'the milli message: %r' % bad.stderr)
    usage = run(binary, ['--help'])
    check(usage.returncode == 0 and b'Examples:' in usage.stdout and b'Exit status' in usage.stdout,
          '--help: exit %d' % usage.returncode)
    shown = run(binary, ['--version'])
    check(shown.returncode == 0 and shown.stdout.decode() == 'ohmpair-list %s\n' % version,
          '--version printed %r, want version %s' % (shown.stdout, version))


def main():
    if len(sys.argv) != 3:
        print('usage: %s PATH_TO_OHMPAIR_LIST VERSION' % sys.argv[0], file=sys.stderr)
        return 2
    binary, version = sys.argv[1], sys.argv[2]
    check_formats(binary)
    check_notation(binary)
    check_stdin(binary)
    check_exit_statuses(binary, version)
    check_column_names(binary)
    check_hostile_input(binary)
    check_streaming(binary)
    check_failed_writes(binary)
    return report(most=30)


if __name__ == '__main__':
    sys.exit(main())
