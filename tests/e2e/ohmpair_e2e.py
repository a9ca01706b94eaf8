#!/usr/bin/env python3
"""Runs the real ohmpair binary in a private tmux server at 80x25, types keys
and compares the captured pane with the screens in screens/.

Usage: ohmpair_e2e.py BINARY SCENARIO

Every wait polls the pane until the expected text shows or a generous
timeout passes, so a loaded machine slows the run down without failing it.
Exit status 0 on success, 1 on failure, 77 when tmux is missing.

OHMPAIR_E2E_WRAPPER runs the binary under another command, such as
valgrind."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TIMEOUT = 60.0
POLL = 0.05
FIRST_HELP = "Pg-dn,space,enter - next page     T - tol   N - new    Q - quit"
LATER_HELP = "Pg-dn - next   Pg-up - Previous   T - tol   N - new    Q - quit"


class Failure(Exception):
    pass


class Skip(Exception):
    """A scenario that cannot run here, such as under a wrapper that does
    not support it."""


def expected_screen(name):
    with open(os.path.join(HERE, "screens", name), encoding="utf-8") as f:
        rows = [row.rstrip() for row in f.read().split("\n")]
    if len(rows) == 26 and rows[-1] == "":
        rows.pop()
    assert len(rows) == 25, f"{name} holds {len(rows)} rows"
    return rows


class Pane:
    """One ohmpair run in its own tmux server. The wrapper records the exit
    status and `stty -a` before and after, then keeps the pane open so the
    restored terminal can still be inspected."""

    def __init__(self, binary, args=(), stdin_file=None, size=(80, 25)):
        self.dir = tempfile.mkdtemp(prefix="ohmpair-e2e-")
        self.socket = f"ohmpair-e2e-{os.getpid()}-{os.path.basename(self.dir)}"
        with open(os.path.join(self.dir, "run.sh"), "w") as f:
            f.write(self.wrapper(binary, args, stdin_file))
        env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        env.pop("TMUX", None)
        self.size = size
        self.tmux("new-session", "-d", "-x", str(size[0]), "-y", str(size[1]), "-s", "e2e",
                  "sh", os.path.join(self.dir, "run.sh"), env=env)

    def wrapper(self, binary, args, stdin_file):
        """The shell script the pane runs, from its own folder."""
        redirect = f" < {stdin_file}" if stdin_file else ""
        quoted = " ".join(shell_quote(a) for a in (binary, *args))
        return ("cd \"$(dirname \"$0\")\"\n"
                "stty -a > stty-before\n"
                f"{quoted}{redirect}\n"
                "echo $? > status\n"
                "stty -a > stty-after\n"
                "exec sleep 3600\n")

    def tmux(self, *args, env=None):
        result = subprocess.run(["tmux", "-u", "-L", self.socket, "-f", "/dev/null", *args],
                                capture_output=True, text=True, env=env, timeout=30)
        if result.returncode != 0:
            raise Failure(f"tmux {' '.join(args)}: {result.stderr.strip()}")
        return result.stdout

    def rows(self, escapes=False):
        text = self.tmux("capture-pane", "-p", *(["-e"] if escapes else []), "-t", "e2e")
        height = self.size[1]
        rows = [row.rstrip() for row in text.split("\n")][:height]
        return rows + [""] * (height - len(rows))

    def type(self, text):
        self.tmux("send-keys", "-t", "e2e", "-l", text)

    def press(self, *keys):
        self.tmux("send-keys", "-t", "e2e", *keys)

    def wait_for(self, what, test):
        deadline = time.monotonic() + TIMEOUT
        while True:
            rows = self.rows()
            if test(rows):
                return rows
            if time.monotonic() > deadline:
                raise Failure(f"timed out waiting for {what}; the pane shows:\n" + "\n".join(rows))
            time.sleep(POLL)

    def wait_for_text(self, text):
        return self.wait_for(repr(text), lambda rows: any(text in row for row in rows))

    def wait_for_screen(self, name):
        # A larger pane shows the screen at its top left and nothing else.
        want = expected_screen(name) + [""] * (self.size[1] - 25)
        try:
            self.wait_for(f"the screen {name}", lambda rows: rows == want)
        except Failure as failure:
            got = self.rows()
            diff = next(i for i in range(len(want)) if got[i] != want[i])
            raise Failure(f"{failure}\nfirst differing row {diff + 1}:\n"
                          f"  expected |{want[diff]}|\n  actual   |{got[diff]}|") from None

    def exit_status(self):
        path = os.path.join(self.dir, "status")
        deadline = time.monotonic() + TIMEOUT
        while not (os.path.exists(path) and os.path.exists(os.path.join(self.dir, "stty-after"))):
            if time.monotonic() > deadline:
                raise Failure("the program did not end; the pane shows:\n" + "\n".join(self.rows()))
            time.sleep(POLL)
        time.sleep(POLL)  # let the shell finish writing stty-after
        with open(path) as f:
            return int(f.read().strip())

    def check_terminal_restored(self):
        with open(os.path.join(self.dir, "stty-before")) as f:
            before = f.read()
        with open(os.path.join(self.dir, "stty-after")) as f:
            after = f.read()
        check(before == after, f"stty -a changed:\n{before}\n---\n{after}")
        cursor = self.tmux("display-message", "-p", "-t", "e2e", "#{cursor_flag}").strip()
        check(cursor == "1", f"cursor left hidden (cursor_flag {cursor})")

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)
        shutil.rmtree(self.dir, ignore_errors=True)


def shell_quote(text):
    return "'" + text.replace("'", "'\\''") + "'"


def check(condition, message):
    if not condition:
        raise Failure(message)


def start(binary, args=(), size=(80, 25)):
    pane = Pane(binary, args, size=size)
    pane.wait_for_text("Resistor Tolerance:")
    return pane


def enter_tolerance_and_target(pane, tolerance, target):
    pane.type(tolerance)
    pane.press("Enter")
    pane.wait_for_text("Target value? ")
    pane.type(target)
    pane.press("Enter")


def quit_with_status_zero(pane, key="q"):
    pane.type(key)
    status = pane.exit_status()
    check(status == 0, f"exit status {status} after {key}")
    pane.check_terminal_restored()


def first_page_then_quit(binary, size):
    pane = start(binary, size=size)
    try:
        enter_tolerance_and_target(pane, "3", "4700")
        pane.wait_for_screen("series_e12_4700.txt")
        quit_with_status_zero(pane)
    finally:
        pane.close()


def scenario_first_page(binary):
    first_page_then_quit(binary, (80, 25))


def scenario_larger_terminal(binary):
    first_page_then_quit(binary, (100, 30))


def scenario_paging(binary):
    pane = start(binary)
    try:
        enter_tolerance_and_target(pane, "2", "1000")
        first = pane.wait_for("the first page", lambda rows: rows[24] == "Page 1 of 2   " + FIRST_HELP)
        pane.press("NPage")
        pane.wait_for_screen("series_e48_1000_page2.txt")
        pane.press("PPage")
        # The first page again, now under the later-page label.
        back = pane.wait_for("page 1 again",
                             lambda rows: rows[24] == "Page 1 of 2   " + LATER_HELP)
        check(back[:24] == first[:24], "Page Up did not bring back the first page")
        quit_with_status_zero(pane, "Q")
    finally:
        pane.close()


def scenario_new_target_and_swap(binary):
    pane = start(binary, ["c"])
    try:
        enter_tolerance_and_target(pane, "3", "4700")
        pane.wait_for_text("Page 1 of 1")
        pane.type("n")
        pane.wait_for("the target box over a blank bottom line",
                      lambda rows: "Target value?" in rows[6] and rows[24] == "")
        pane.type("350")
        pane.press("Enter")
        pane.wait_for("the series list for 350",
                      lambda rows: "SERIES" in rows[14] and rows[5].endswith("        350     │"))
        pane.type("s")
        pane.wait_for_screen("parallel_e12_350.txt")
        # Colour mode: green result lines, cyan headings.
        coloured = pane.rows(escapes=True)
        check("\x1b[32m" in coloured[4], f"row 5 not green: {coloured[4]!r}")
        check("\x1b[36m" in coloured[3], f"row 4 headings not cyan: {coloured[3]!r}")
        quit_with_status_zero(pane)
    finally:
        pane.close()


def scenario_not_a_terminal(binary):
    # No terminal anywhere: input from a pipe, output to pipes.
    for args in ([], ["--help"]):
        result = subprocess.run([binary, *args], input="3\n4700\nq\n", capture_output=True,
                                text=True, timeout=TIMEOUT)
        check(result.returncode == 1, f"{args}: exit status {result.returncode}, not 1")
        check(result.stdout == "", f"{args}: wrote to stdout: {result.stdout!r}")
        lines = result.stderr.split("\n")
        check(len(lines) == 2 and lines[0] and lines[1] == "",
              f"{args}: stderr is not one line: {result.stderr!r}")


def scenario_stdin_redirected(binary):
    # The terminal is there on stdout but stdin is a file: one line, status
    # 1, and the terminal as it was.
    pane = Pane(binary, stdin_file="/dev/null")
    try:
        status = pane.exit_status()
        check(status == 1, f"exit status {status}, not 1")
        shown = [row for row in pane.rows() if row]
        check(len(shown) == 1 and shown[0].startswith("ohmpair: "),
              "expected one line from ohmpair, the pane shows:\n" + "\n".join(pane.rows()))
        pane.check_terminal_restored()
    finally:
        pane.close()


SCENARIOS = {
    "first_page": scenario_first_page,
    "larger_terminal": scenario_larger_terminal,
    "paging": scenario_paging,
    "new_target_and_swap": scenario_new_target_and_swap,
    "not_a_terminal": scenario_not_a_terminal,
    "stdin_redirected": scenario_stdin_redirected,
}


def wrapped(binary, command):
    """A script that runs binary under command (OHMPAIR_E2E_WRAPPER, such as
    "valgrind --error-exitcode=99 --log-file=/tmp/vg.%p"), for scenarios
    that only know one program to start."""
    folder = tempfile.mkdtemp(prefix="ohmpair-e2e-wrapper-")
    path = os.path.join(folder, "ohmpair")
    with open(path, "w") as f:
        f.write(f"#!/bin/sh\nexec {command} {shell_quote(binary)} \"$@\"\n")
    os.chmod(path, 0o755)
    return path


def main(scenarios=SCENARIOS, without_tmux=("not_a_terminal",)):
    if len(sys.argv) != 3 or sys.argv[2] not in scenarios:
        print(f"usage: {sys.argv[0]} BINARY {{{'|'.join(scenarios)}}}", file=sys.stderr)
        return 2
    binary, name = os.path.abspath(sys.argv[1]), sys.argv[2]
    if name not in without_tmux and shutil.which("tmux") is None:
        print("tmux is not installed; skipping", file=sys.stderr)
        return 77
    command = os.environ.get("OHMPAIR_E2E_WRAPPER")
    if command:
        binary = wrapped(binary, command)
    try:
        scenarios[name](binary)
    except Failure as failure:
        print(f"{name}: FAILED\n{failure}", file=sys.stderr)
        return 1
    except Skip as skip:
        print(f"{name}: skipped: {skip}", file=sys.stderr)
        return 77
    finally:
        if command:
            shutil.rmtree(os.path.dirname(binary), ignore_errors=True)
    print(f"{name}: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
