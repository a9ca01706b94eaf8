#!/usr/bin/env python3
"""What an idle ohmpair costs: the CPU time it uses while it waits, at the
tolerance prompt and in the key loop, and its resident memory.

Usage: bench/idle_cost.py BINARY [SECONDS]

Runs the program in a private tmux server at 80x25, lets it sit for
SECONDS (10 by default) in each state, and prints the CPU time (user and
system, from /proc/PID/stat) spent during the wait and the resident set
size (VmRSS, VmHWM) at its end. A report, not a test: nothing is judged."""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from terminal_e2e import start  # noqa: E402


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks  # utime, stime


def run_ns(pid):
    """Time on the CPU in nanoseconds, finer than the clock ticks of stat."""
    with open(f"/proc/{pid}/schedstat") as f:
        return int(f.read().split()[0])


def status(pid):
    values = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM", "voluntary_ctxt_switches", "nonvoluntary_ctxt_switches"):
                values[key] = int(value.split()[0])
    return values


def idle(pid, what, seconds):
    before = cpu_seconds(pid), run_ns(pid), status(pid)
    time.sleep(seconds)
    after = cpu_seconds(pid), run_ns(pid), status(pid)
    # Every wake-up of a waiting process is a voluntary switch back in.
    wakeups = sum(after[2][k] - before[2][k]
                  for k in ("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches"))
    print(f"{what}: {after[0] - before[0]:.2f} s CPU ({(after[1] - before[1]) / 1000:.0f} us) "
          f"and {wakeups} wake-ups in {seconds:g} s idle; "
          f"RSS {after[2]['VmRSS']} kB, peak {after[2]['VmHWM']} kB")


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    binary = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) == 3 else 10.0
    pane = start(binary)
    try:
        pid = pane.pid()
        print(f"start-up: {cpu_seconds(pid):.2f} s CPU")
        idle(pid, "tolerance prompt", seconds)
        pane.type("2")
        pane.press("Enter")
        pane.wait_for_text("Target value? ")
        pane.type("1000")
        pane.press("Enter")
        pane.wait_for_text("Page 1 of 2")
        idle(pid, "key loop", seconds)
        pane.type("q")
        pane.exit_status()
    finally:
        pane.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
