#!/usr/bin/env python3
"""Terminal faults, end to end: every way out of ohmpair gives the terminal
back exactly as it was, Ctrl-Z and fg, resizing, a broken TERM, and keys
pasted faster than the program draws.

Usage: terminal_e2e.py BINARY SCENARIO

Each run has its own tmux server (tmux -L), never the user's. Every wait
polls with a generous timeout, so a loaded machine only slows it down.
Exit status 0 on success, 1 on failure, 77 when tmux is missing."""

import os
import signal
import subprocess
import sys
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ohmpair_e2e import (LATER_HELP, POLL, TIMEOUT, Failure, Pane, Skip, check,  # noqa: E402
                         enter_tolerance_and_target, expected_screen, main,
                         quit_with_status_zero, shell_quote)

NOTICE = "ohmpair needs at least 80x25; this terminal is "


class FaultPane(Pane):
    """A run under a plain sh wrapper that keeps what the checks need: the
    program's pid, its stderr, the exit status, and `stty -a` before and
    after. The wrapper sets no terminal modes of its own, so any change
    between the two is the program's. env_args go to env(1) in front of the
    program (such as -u TERM)."""

    def __init__(self, binary, args=(), env_args=(), size=(80, 25)):
        self.env_args = list(env_args)
        super().__init__(binary, args, size=size)

    def wrapper(self, binary, args, stdin_file):
        command = " ".join(shell_quote(a) for a in (*self.env_args, binary, *args))
        return ("cd \"$(dirname \"$0\")\"\n"
                "ulimit -c 0\n"  # the crash signals would leave core files
                # Ctrl-C and Ctrl-\ reach the whole process group; the
                # wrapper outlives them (a handler, not an ignore, so the
                # program still gets the default).
                "trap : INT QUIT\n"
                "stty -a > stty-before\n"
                f"sh -c 'echo $$ > pid; exec env \"$@\"' ohmpair {command} 2> stderr\n"
                "echo $? > status\n"
                "stty -a > stty-after\n"
                "echo wrapper-done\n"
                "exec sleep 3600\n")

    def pid(self):
        path = os.path.join(self.dir, "pid")
        deadline = time.monotonic() + TIMEOUT
        while not os.path.exists(path) or not open(path).read().strip():
            if time.monotonic() > deadline:
                raise Failure("the program never started")
            time.sleep(POLL)
        with open(path) as f:
            return int(f.read())

    def stderr(self):
        with open(os.path.join(self.dir, "stderr")) as f:
            return f.read()

    def check_terminal_restored(self):
        super().check_terminal_restored()
        check_modes_off(self, "left")
        # Text written after the program has the terminal's own colours.
        self.wait_for_text("wrapper-done")
        row = next(r for r in self.rows(escapes=True) if "wrapper-done" in r)
        check("\x1b[" not in row, f"colours or attributes left on: {row!r}")


def check_modes_off(pane, when):
    """tmux's view of the modes a full-screen program turns on: all off, and
    the cursor shown."""
    names = ("alternate_on", "cursor_flag", "keypad_cursor_flag", "keypad_flag")
    values = pane.tmux("display-message", "-p", "-t", "e2e",
                       " ".join("#{%s}" % n for n in names)).split()
    flags = dict(zip(names, values))
    check(flags == {"alternate_on": "0", "cursor_flag": "1", "keypad_cursor_flag": "0",
                    "keypad_flag": "0"}, f"terminal modes {when} on: {flags}")


def pane_tty(pane):
    return pane.tmux("display-message", "-p", "-t", "e2e", "#{pane_tty}").strip()


def start(binary, args=(), size=(80, 25)):
    pane = FaultPane(binary, args, size=size)
    pane.wait_for_text("Resistor Tolerance:")
    return pane


def first_page_4700(pane):
    enter_tolerance_and_target(pane, "3", "4700")
    pane.wait_for_screen("series_e12_4700.txt")


# --- every way out -------------------------------------------------------

def by_key(keys):
    return lambda pane: pane.press(*keys)


def by_signal(number):
    return lambda pane: os.kill(pane.pid(), number)


def end_and_check(pane, name, end, want_status):
    """Ends the run one way; the exit status and the terminal must be right."""
    print(f"  {name}", flush=True)
    end(pane)
    status = pane.exit_status()
    check(status == want_status, f"{name}: exit status {status}, not {want_status}")
    try:
        pane.check_terminal_restored()
    except Failure as failure:
        raise Failure(f"{name}: {failure}") from None


def scenario_exit_paths(binary):
    # Each way out from the key loop and from inside an entry, in colour so
    # that colours are on when the program goes.
    ways = [
        ("Q", by_key(["q"]), 0, True),
        ("Ctrl-C", by_key(["C-c"]), 128 + signal.SIGINT, False),
        ("Ctrl-\\", by_key(["C-\\"]), 128 + signal.SIGQUIT, True),
        ("SIGTERM", by_signal(signal.SIGTERM), 128 + signal.SIGTERM, True),
        ("SIGHUP", by_signal(signal.SIGHUP), 128 + signal.SIGHUP, False),
        ("SIGQUIT", by_signal(signal.SIGQUIT), 128 + signal.SIGQUIT, False),
        ("SIGSEGV", by_signal(signal.SIGSEGV), 128 + signal.SIGSEGV, True),
        ("SIGABRT", by_signal(signal.SIGABRT), 128 + signal.SIGABRT, False),
    ]
    for name, end, want_status, in_key_loop in ways:
        pane = start(binary, ["c"])
        try:
            if in_key_loop:
                first_page_4700(pane)
            else:
                pane.type("3")
                pane.press("Enter")
                pane.wait_for_text("Target value? ")
                pane.type("47")
                pane.wait_for_text("Target value? 47")
            end_and_check(pane, name, end, want_status)
        finally:
            pane.close()


# --- Ctrl-Z and fg --------------------------------------------------------

class ShellPane(Pane):
    """An interactive sh (dash: job control, and no terminal modes of its
    own) for Ctrl-Z and fg."""

    def __init__(self, size=(80, 25)):
        super().__init__("sh", size=size)

    def wrapper(self, binary, args, stdin_file):
        return "cd \"$(dirname \"$0\")\"\nPS1='$ ' exec sh -i\n"

    def tty_modes(self):
        """`stty -a` of the pane's terminal, read from outside at this moment."""
        tty = self.tmux("display-message", "-p", "-t", "e2e", "#{pane_tty}").strip()
        return subprocess.run(["stty", "-a", "-F", tty], capture_output=True, text=True,
                              check=True, timeout=30).stdout

    def command(self, text):
        self.type(text)
        self.press("Enter")


def suspend_and_resume(pane, before_modes):
    shown = pane.rows()
    pane.press("C-z")
    pane.wait_for_text("Stopped")
    pane.wait_for("the shell prompt", lambda rows: any(r == "$" for r in rows))
    check_modes_off(pane, "while suspended")
    modes = pane.tty_modes()
    check(modes == before_modes, f"stty -a while suspended:\n{before_modes}\n---\n{modes}")
    pane.command("fg")
    pane.wait_for("the same screen after fg", lambda rows: rows == shown)


def scenario_suspend(binary):
    if "valgrind" in os.environ.get("OHMPAIR_E2E_WRAPPER", ""):
        # Valgrind lets a stop signal's default action go by: the program
        # would never stop.
        raise Skip("valgrind does not stop a program on SIGTSTP")
    pane = ShellPane()
    try:
        pane.wait_for("the shell prompt", lambda rows: rows[0] == "$")
        before = pane.tty_modes()
        pane.command(shell_quote(binary))
        pane.wait_for_text("Resistor Tolerance:")
        pane.type("3")
        pane.press("Enter")
        pane.type("47")
        pane.wait_for_text("Target value? 47")
        # Suspended in the middle of an entry, the entry goes on after fg;
        # Left arrow still erases, so the keypad came back too.
        suspend_and_resume(pane, before)
        pane.press("Left")
        pane.wait_for_text("Target value? 4 ")
        pane.type("700")
        pane.press("Enter")
        pane.wait_for_screen("series_e12_4700.txt")
        suspend_and_resume(pane, before)
        pane.press("q")
        pane.wait_for("the shell prompt", lambda rows: any(r == "$" for r in rows))
        # fg hands on the status of the job it brought back.
        pane.command("echo \"status $?\"")
        pane.wait_for_text("status 0")
        check(pane.tty_modes() == before, "stty -a changed after q")
    finally:
        pane.close()


# --- resizing -------------------------------------------------------------

def resize(pane, columns, rows):
    pane.tmux("resize-window", "-t", "e2e", "-x", str(columns), "-y", str(rows))
    pane.size = (columns, rows)


def wait_for_notice(pane, columns, rows):
    # A pane too narrow for the notice shows as much of it as fits.
    size = f"{columns}x{rows}" if columns >= 40 else "ohmpair"
    pane.wait_for(f"the notice at {columns}x{rows}",
                  lambda shown: any(size in row for row in shown)
                  and all("Resistor" not in row and "│" not in row for row in shown))


def wait_for_4700_later_label(pane):
    """The first page for 4700 with the later-page label that Page Up
    gives it, alone at the top left of the pane."""
    want = expected_screen("series_e12_4700.txt")[:24] + ["Page 1 of 1   " + LATER_HELP]
    want += [""] * (pane.size[1] - 25)
    pane.wait_for(f"the first page under the later-page label at {pane.size}",
                  lambda rows: rows == want)


def scenario_resize(binary):
    pane = start(binary)
    try:
        pane.type("3")
        pane.press("Enter")
        pane.wait_for_text("Target value? ")
        # Too small in either direction, and far too small for the notice.
        for columns, rows in ((79, 25), (80, 24), (12, 3), (60, 20)):
            resize(pane, columns, rows)
            wait_for_notice(pane, columns, rows)
        check(any(NOTICE + "60x20" in row for row in pane.rows()),
              "the notice is not one line:\n" + "\n".join(pane.rows()))
        # Keys typed while it is too small are kept, in order: the target,
        # then Page Up, whose later-page label shows that it came last.
        pane.type("4700")
        pane.press("Enter")
        pane.press("PPage")
        time.sleep(0.5)
        wait_for_notice(pane, 60, 20)
        resize(pane, 80, 25)
        wait_for_4700_later_label(pane)
        # Larger: the same screen at the top left, nothing else.
        resize(pane, 100, 30)
        wait_for_4700_later_label(pane)
        resize(pane, 80, 25)
        wait_for_4700_later_label(pane)
        quit_with_status_zero(pane)
    finally:
        pane.close()


# --- a huge window -----------------------------------------------------------

# The program draws 80x25; a window of 2000x2000 must not make it take more
# than this (curses sized by the window took hundreds of MB).
HUGE = (2000, 2000)
MEMORY_BOUND_KB = 50 * 1024
# AddressSanitizer holds on to freed memory (256 MB of it by default),
# which would hide what the program itself keeps; no other build reads this.
SMALL_QUARANTINE = ["ASAN_OPTIONS=quarantine_size_mb=0"]
# Keys queued without bound grew the program by 20 to 50 MB for this much
# pasted text; a bounded queue needs next to nothing.
FLOOD_BYTES = 8 * 1024 * 1024
FLOOD_GROWTH_BOUND_KB = 8 * 1024


def set_tty_size(pane, columns, rows):
    """The size the terminal reports, set behind tmux's back (tmux keeps
    showing 80x25); the program gets SIGWINCH."""
    subprocess.run(["stty", "-F", pane_tty(pane), "rows", str(rows), "cols", str(columns)],
                   check=True, timeout=30)


def skip_under_wrapper():
    if os.environ.get("OHMPAIR_E2E_WRAPPER"):
        raise Skip("the memory measured would be the wrapper's")


def peak_memory_kb(pane):
    with open(f"/proc/{pane.pid()}/status") as f:
        fields = dict(line.split(":", 1) for line in f)
    return int(fields["VmHWM"].split()[0])


def scenario_huge_window(binary):
    skip_under_wrapper()
    # Grown to a huge size while running, and started at one.
    for started_huge in (False, True):
        env_args = ["sh", "-c", f"stty rows {HUGE[1]} cols {HUGE[0]} && exec \"$0\""] if started_huge else []
        pane = FaultPane(binary, env_args=env_args)
        try:
            pane.wait_for_text("Resistor Tolerance:")
            first_page_4700(pane)
            if not started_huge:
                set_tty_size(pane, *HUGE)
            # Page Up after the resize: once it shows, the resize has been
            # taken in, and the screen is still drawn at the top left.
            pane.press("PPage")
            wait_for_4700_later_label(pane)
            peak = peak_memory_kb(pane)
            print(f"  {'started' if started_huge else 'grown'} at {HUGE[0]}x{HUGE[1]}: "
                  f"peak resident {peak} kB", flush=True)
            check(peak < MEMORY_BOUND_KB, f"peak resident memory {peak} kB at {HUGE[0]}x{HUGE[1]}")
            set_tty_size(pane, 80, 25)
            quit_with_status_zero(pane)
        finally:
            pane.close()


# --- TERM -----------------------------------------------------------------

def scenario_bad_term(binary):
    for env_args in (["-u", "TERM"], ["TERM="], ["TERM=dumb"], ["TERM=no-such-terminal-type"]):
        pane = FaultPane(binary, env_args=env_args)
        try:
            status = pane.exit_status()
            check(status == 1, f"{env_args}: exit status {status}, not 1")
            lines = pane.stderr().split("\n")
            check(len(lines) == 2 and lines[0].startswith("ohmpair: ") and lines[1] == "",
                  f"{env_args}: stderr is not one line: {pane.stderr()!r}")
            # Nothing reached the terminal: only the wrapper's own line shows.
            pane.check_terminal_restored()
            shown = [row for row in pane.rows() if row]
            check(shown == ["wrapper-done"], f"{env_args}: the pane shows {shown}")
        finally:
            pane.close()


# --- pasted keys ----------------------------------------------------------

def scenario_paste(binary):
    pane = start(binary)
    try:
        # One send-keys: rejected entries, an Esc over a typed entry, a new
        # target, a swap and back, new tolerance and target, and paging.
        pane.press("9", "Enter", "12345", "Escape", "3", "Enter", "50", "Enter", "4700", "Enter",
                   "n", "350", "Enter", "s", "s", "t", "2", "Enter", "1000", "Enter",
                   "NPage", "PPage", "Space", "Enter", "PPage", "NPage")
        pane.wait_for_screen("series_e48_1000_page2.txt")
        quit_with_status_zero(pane)
    finally:
        pane.close()


# --- Q on a terminal without an alternate screen --------------------------------

def scenario_quit_clears(binary):
    # Nothing of the last page stays behind: only the wrapper's own line.
    for term in ("linux", "vt100"):
        pane = FaultPane(binary, env_args=[f"TERM={term}"])
        try:
            pane.wait_for_text("Resistor Tolerance:")
            first_page_4700(pane)
            quit_with_status_zero(pane)
            pane.wait_for_text("wrapper-done")
            shown = [row for row in pane.rows() if row]
            check(shown == ["wrapper-done"], f"TERM={term}: after Q the pane shows {shown}")
        finally:
            pane.close()


# --- flow control ------------------------------------------------------------

def scenario_flow_control(binary):
    # Ctrl-S is a plain key while the program runs: the screen goes on
    # changing, and neither a signal nor Q is held up by it.
    ways = [("SIGTERM", by_signal(signal.SIGTERM), 128 + signal.SIGTERM),
            ("Q", by_key(["q"]), 0)]
    for name, end, want_status in ways:
        pane = start(binary)
        try:
            first_page_4700(pane)
            pane.press("C-s")
            pane.type("n")
            pane.wait_for("the target box after Ctrl-S", lambda rows: "Target value?" in rows[6])
            pane.type("4700")
            pane.press("Enter")
            pane.wait_for_screen("series_e12_4700.txt")
            pane.press("C-s")
            end_and_check(pane, f"Ctrl-S, then {name}", end, want_status)
        finally:
            pane.close()
    # Output stopped from outside (as Ctrl-S does where flow control is on):
    # a signal still ends the program and still gives the terminal back.
    pane = start(binary)
    try:
        first_page_4700(pane)
        fd = os.open(pane_tty(pane), os.O_RDWR | os.O_NOCTTY)
        try:
            termios.tcflow(fd, termios.TCOOFF)
        finally:
            os.close(fd)
        end_and_check(pane, "output stopped, then SIGTERM", by_signal(signal.SIGTERM),
                      128 + signal.SIGTERM)
    finally:
        pane.close()


# --- Ctrl-L --------------------------------------------------------------------

def scribble(pane):
    """Writes over the pane from outside, as a stray `write` or a background
    job would."""
    fd = os.open(pane_tty(pane), os.O_WRONLY | os.O_NOCTTY)
    try:
        os.write(fd, b"\x1b[H\x1b[2JSCRIBBLED\r\n")
    finally:
        os.close(fd)
    pane.wait_for("the scribble", lambda rows: rows[0] == "SCRIBBLED")


def scenario_repaint(binary):
    pane = start(binary)
    try:
        first_page_4700(pane)
        scribble(pane)
        pane.press("C-l")
        pane.wait_for_screen("series_e12_4700.txt")
        # In an entry too, and the entry goes on as if nothing was typed.
        pane.type("n47")
        pane.wait_for_text("Target value? 47")
        scribble(pane)
        pane.press("C-l")
        pane.wait_for_text("Target value? 47")
        pane.type("00")
        pane.press("Enter")
        pane.wait_for_screen("series_e12_4700.txt")
        quit_with_status_zero(pane)
    finally:
        pane.close()


# --- escape sequences --------------------------------------------------------

DEFINED_KEY_TERMS = ("xterm-256color", "linux", "ansi", "screen")


def send_hex(pane, data):
    """Raw bytes to the program, as a terminal would send them."""
    pane.tmux("send-keys", "-t", "e2e", "-H", *(f"{b:02x}" for b in data))


def tolerance_entry(rows):
    """What the tolerance box shows typed, None when it is not there."""
    prompt = "Resistor Tolerance: "
    for row in rows:
        if prompt in row:
            return row.split(prompt, 1)[1].split("║", 1)[0].strip()
    return None


def scenario_escape_sequences(binary):
    for term in DEFINED_KEY_TERMS:
        print(f"  TERM={term}", flush=True)
        pane = FaultPane(binary, env_args=[f"TERM={term}"])
        try:
            pane.wait_for_text("Resistor Tolerance:")
            # The line editor's keys: Backspace, Left, Esc alone; then keys
            # whose sequences mean nothing here (Home, F2, F4, Alt with a
            # letter, mouse reports in all three forms) type nothing.
            pane.type("9")
            pane.press("BSpace")
            pane.type("88")
            pane.press("Left")
            pane.wait_for(f"TERM={term}: 98, Backspace, 8, Left", lambda rows: tolerance_entry(rows) == "8")
            pane.press("Escape")
            pane.wait_for(f"TERM={term}: Esc emptying the entry", lambda rows: tolerance_entry(rows) == "")
            pane.press("Home", "F2", "F4", "M-q", "M-u", "End", "Up")
            send_hex(pane, b"\x1b[M !!\x1b[<0;10;5M\x1b[<0;10;5m\x1b[32;10;5M")
            pane.type("2")
            pane.wait_for(f"TERM={term}: only the 2 typed", lambda rows: tolerance_entry(rows) == "2")
            pane.press("Enter")
            pane.wait_for_text("Target value? ")
            pane.type("1000")
            pane.press("Enter")
            first = pane.wait_for("the first page", lambda rows: rows[24].startswith("Page 1 of 2"))
            # F2 (which under linux and ansi no terminfo entry names) must not
            # quit, F4 must not swap, Alt-q, Alt-u, Alt-s must not act.
            pane.press("F2", "F4", "M-q", "M-u", "M-s", "M-t", "M-n", "NPage")
            pane.wait_for_screen("series_e48_1000_page2.txt")
            pane.press("PPage")
            back = pane.wait_for("page 1 again", lambda rows: rows[24].startswith("Page 1 of 2   Pg-dn"))
            check(back[:24] == first[:24], f"TERM={term}: Page Up did not bring back page 1")
            quit_with_status_zero(pane)
        finally:
            pane.close()


def wait_until_read(pane, count):
    """Until the program has read at least count bytes in all."""
    deadline = time.monotonic() + TIMEOUT
    while True:
        with open(f"/proc/{pane.pid()}/io") as f:
            fields = dict(line.split(":", 1) for line in f)
        if int(fields["rchar"]) >= count:
            return
        if time.monotonic() > deadline:
            raise Failure(f"the program read {fields['rchar'].strip()} bytes, not {count}")
        time.sleep(POLL)


def scenario_paste_flood(binary):
    # Megabytes pasted into an entry: the entry keeps its first 255
    # characters, and the keys waiting to be read stay few, so memory does
    # not grow with the paste.
    skip_under_wrapper()
    pane = FaultPane(binary, env_args=SMALL_QUARANTINE)
    pane.wait_for_text("Resistor Tolerance:")
    try:
        first_page_4700(pane)
        pane.type("n")
        pane.wait_for("the target box", lambda rows: "Target value?" in rows[6])
        before = peak_memory_kb(pane)
        path = os.path.join(pane.dir, "flood")
        with open(path, "w") as f:
            f.write("1" * FLOOD_BYTES)
        pane.tmux("load-buffer", path)
        pane.tmux("paste-buffer", "-t", "e2e")
        wait_until_read(pane, FLOOD_BYTES)
        # The entry goes on as ever: Esc empties it (the echo of 255
        # characters ran over the frame) and a new target shows its page.
        pane.press("Escape")
        pane.type("4700")
        pane.press("Enter")
        pane.wait_for("the first page again", lambda rows: rows[24].startswith("Page 1 of 1"))
        peak = peak_memory_kb(pane)
        print(f"  {FLOOD_BYTES} bytes pasted: peak resident {before} kB before, {peak} kB after",
              flush=True)
        check(peak - before < FLOOD_GROWTH_BOUND_KB,
              f"peak resident memory grew from {before} kB to {peak} kB with the paste")
        quit_with_status_zero(pane)
    finally:
        pane.close()


SCENARIOS = {
    "exit_paths": scenario_exit_paths,
    "suspend": scenario_suspend,
    "resize": scenario_resize,
    "bad_term": scenario_bad_term,
    "paste": scenario_paste,
    "escape_sequences": scenario_escape_sequences,
    "flow_control": scenario_flow_control,
    "quit_clears": scenario_quit_clears,
    "repaint": scenario_repaint,
    "huge_window": scenario_huge_window,
    "paste_flood": scenario_paste_flood,
}


if __name__ == "__main__":
    sys.exit(main(SCENARIOS, without_tmux=()))
