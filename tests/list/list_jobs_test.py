#!/usr/bin/env python3
"""ohmpair-list --jobs N from the outside: the same bytes, messages and
exit status as --jobs 1 in every format; memory that stays bounded while
the output is read slowly; a closed pipe ending it as it ends one thread;
answers while the input stays open.

Usage: list_jobs_test.py PATH_TO_OHMPAIR_LIST
"""

import os
import signal
import subprocess
import sys
import tempfile
import threading
import time

from cli_checks import check, report



def identity_input():
    """A few thousand targets with everything a line can be: refused ones
    (a line too long among them, the first ones too, so that the first
    listed target is not in the first batch), blanks, comments, CRLF, a
    byte order mark."""
    lines = ['\ufeff# made for the --jobs test']
    lines += ['bad%d' % n for n in range(150)]
    lines.append('4' * 5000)  # over the line limit
    for n in range(3000):
        target = 99 + n * 661
        if n % 97 == 0:
            lines.append('4m7')
        elif n % 89 == 0:
            lines.append('')
        elif n % 83 == 0:
            lines.append('%dk' % target)  # mostly out of range
        elif n % 5 == 0:
            lines.append('%d.5\r' % target)
        else:
            lines.append(str(target))
    return ('\n'.join(lines) + '\n').encode('utf-8')


def check_identity(binary):
    data = identity_input()
    variants = [['-c3'], ['-s', 'E96', '-p'], ['-s', 'E192', '-u']]
    for options in variants:
        for fmt in ('text', 'csv', 'json'):
            args = [binary] + options + ['-f', fmt]
            one = subprocess.run(args + ['--jobs', '1'], input=data, capture_output=True,
                                 timeout=300)
            check(one.returncode == 1 and one.stderr.count(b'\n') > 150,
                  '%s: the input should refuse lines: %d' % (args, one.returncode))
            for jobs in (['-j2'], ['--jobs=3'], ['-j', '8'], []):
                many = subprocess.run(args + jobs, input=data, capture_output=True, timeout=300)
                where = ' '.join(options + ['-f', fmt] + jobs)
                check(many.returncode == one.returncode,
                      '%s: status %d, one thread %d' % (where, many.returncode, one.returncode))
                check(many.stdout == one.stdout, '%s: stdout differs from --jobs 1' % where)
                check(many.stderr == one.stderr, '%s: stderr differs from --jobs 1' % where)
            # Output and messages in one stream: each message comes after
            # everything listed before its line, as with one thread.
            one = subprocess.run(args + ['-j1'], input=data, stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, timeout=300)
            many = subprocess.run(args + ['-j6'], input=data, stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, timeout=300)
            check(many.stdout == one.stdout,
                  '%s -f %s: stdout and stderr together differ from --jobs 1' % (options, fmt))


def rss_kb(pid):
    with open('/proc/%d/status' % pid) as status:
        for line in status:
            if line.startswith('VmRSS:'):
                return int(line.split()[1])
    return 0


def run_guarded(process, seconds):
    """Kills the process should it hang, so the test fails instead."""
    timer = threading.Timer(seconds, process.kill)
    timer.start()
    return timer


def check_slow_reader(binary, targets_file):
    """Reading a little at a time must not let the output pile up: 300,000
    targets of E12 CSV make about 165 MB."""
    with open(targets_file, 'rb') as targets:
        process = subprocess.Popen([binary, '-c3', '-f', 'csv', '-j4'], stdin=targets,
                                   stdout=subprocess.PIPE)
    timer = run_guarded(process, 120)
    most = 0
    for _ in range(12):
        process.stdout.read(1 << 16)
        time.sleep(0.1)
        most = max(most, rss_kb(process.pid))
    print('slow reader: at most %d KB resident' % most)
    check(most < 64 * 1024, 'slow reader: %d KB resident' % most)
    process.stdout.close()
    status = process.wait()
    timer.cancel()
    check(status == -signal.SIGPIPE, 'slow reader: closed pipe gave status %d' % status)


def closed_pipe_status(binary, jobs, targets_file, ignore_sigpipe):
    """Status and messages when the reader goes away after the first line."""
    def ignore():
        signal.signal(signal.SIGPIPE, signal.SIG_IGN)
    with open(targets_file, 'rb') as targets:
        process = subprocess.Popen([binary, '-c3', jobs], stdin=targets, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE,
                                   preexec_fn=ignore if ignore_sigpipe else None)
    timer = run_guarded(process, 120)
    process.stdout.readline()
    process.stdout.close()
    errors = process.stderr.read()
    status = process.wait()
    timer.cancel()
    return status, errors


def check_closed_pipe(binary, targets_file):
    for ignore in (False, True):
        one = closed_pipe_status(binary, '-j1', targets_file, ignore)
        many = closed_pipe_status(binary, '-j8', targets_file, ignore)
        check(many == one, 'closed pipe (SIGPIPE %s): %r, one thread %r'
              % ('ignored' if ignore else 'default', many, one))
        check(one[0] == (1 if ignore else -signal.SIGPIPE), 'closed pipe: %r' % (one,))


def check_open_input(binary):
    """Each target is answered while the input stays open, by one thread as
    by several."""
    expected = subprocess.run([binary, '-c3', '-j1'], input=b'4700\n100\n',
                              capture_output=True).stdout.splitlines(keepends=True)
    for jobs in ('-j1', '-j4'):
        process = subprocess.Popen([binary, '-c3', jobs], stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE)
        timer = run_guarded(process, 60)
        got = []
        for target in (b'4700\n', b'100\n'):
            process.stdin.write(target)
            process.stdin.flush()
            # The first block is a header and 11 rows; the second has a blank
            # line before its header.
            while len(got) < (12 if target == b'4700\n' else 25):
                got.append(process.stdout.readline())
        process.stdin.close()
        got += process.stdout.readlines()
        status = process.wait()
        timer.cancel()
        check(got == expected and status == 0,
              'open input %s: %r (status %d), want %r' % (jobs, got[:3], status, expected[:3]))


def main():
    binary = sys.argv[1]
    with tempfile.NamedTemporaryFile('w', suffix='.txt', delete=False) as targets:
        for n in range(300000):
            targets.write('%d\n' % (99 + n * 6))
    try:
        check_identity(binary)
        check_slow_reader(binary, targets.name)
        check_closed_pipe(binary, targets.name)
        check_open_input(binary)
    finally:
        os.unlink(targets.name)
    return report()


if __name__ == '__main__':
    sys.exit(main())
