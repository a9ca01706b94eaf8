"""What the command-line tests of ohmpair-list share: a list of failed
checks that carries on past the first, and one way to run the program."""

import subprocess

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def run(binary, args, stdin='', timeout=60):
    return subprocess.run([binary] + args, input=stdin.encode('utf-8'),
                          capture_output=True, timeout=timeout)
