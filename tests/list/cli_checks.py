"""What the command-line tests of ohmpair-list share: a list of failed
checks that carries on past the first, one way to run the program, and
one way to report."""

import subprocess

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def run(binary, args, stdin='', timeout=60):
    return subprocess.run([binary] + args, input=stdin.encode('utf-8'),
                          capture_output=True, timeout=timeout)


def report(most=None):
    """Prints the failed checks (the first `most` of them) and their count;
    the exit status for the test."""
    for failure in failures[:most]:
        print('FAIL:', failure)
    print('%d failures' % len(failures))
    return 1 if failures else 0
