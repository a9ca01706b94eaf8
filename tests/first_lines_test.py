#!/usr/bin/env python3
"""Every C++ header and source opens with a line saying what it is for: its
first line is a `// ` comment. Fails naming each file whose first line is not.

The files are those git lists in a checkout, tracked or new but not ignored,
so a file fails before it is ever committed; outside a checkout (a source
tarball), every .h and .cpp under the folders that hold the C++ code.

Usage: first_lines_test.py SOURCE_DIR
"""

import os
import subprocess
import sys

SUFFIXES = ('.h', '.cpp')
FOLDERS = ('src', 'include', 'tests', 'bench', 'fuzz', 'web/engine')


def git_files(root):
    """The C++ files git knows of under root, or None when root is no checkout."""
    try:
        top = subprocess.run(['git', '-C', root, 'rev-parse', '--show-toplevel'],
                             capture_output=True, text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return None
    # A tarball unpacked inside some other checkout is not this one.
    if os.path.realpath(top) != os.path.realpath(root):
        return None
    listed = subprocess.run(['git', '-C', root, 'ls-files', '-z', '--cached', '--others',
                             '--exclude-standard', '--', '*.h', '*.cpp'],
                            capture_output=True, check=True).stdout
    names = {name.decode() for name in listed.split(b'\0') if name}
    # Deleted in the worktree but not yet in the index: nothing to read.
    return sorted(name for name in names if os.path.isfile(os.path.join(root, name)))


def walked_files(root):
    found = []
    for folder in FOLDERS:
        for directory, subdirectories, files in os.walk(os.path.join(root, folder)):
            subdirectories.sort()
            found.extend(os.path.relpath(os.path.join(directory, name), root)
                         for name in sorted(files) if name.endswith(SUFFIXES))
    return found


def first_line(path):
    with open(path, 'rb') as file:
        return file.readline().rstrip(b'\r\n')


def opens_with_purpose(line):
    """`// ` and some text after it: an empty `//` says nothing."""
    return line.startswith(b'// ') and line[3:].strip() != b''


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    files = git_files(root)
    source = 'git'
    if files is None:
        files, source = walked_files(root), 'the source folders'
    if not files:
        sys.exit(f'no .h or .cpp files found in {root} (through {source})')
    missing = [name for name in files if not opens_with_purpose(first_line(os.path.join(root, name)))]
    for name in missing:
        print(f'{name}: the first line is not a `// ` comment saying what the file is for')
    if missing:
        print(f'{len(missing)} of {len(files)} files ({source}) open without one')
        return 1
    print(f'all {len(files)} files ({source}) open with a `// ` line')
    return 0


if __name__ == '__main__':
    sys.exit(main())
