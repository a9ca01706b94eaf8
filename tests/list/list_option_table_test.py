#!/usr/bin/env python3
"""ohmpair-list's option table against everything else that names its
options: --help, the man page and the bash, zsh and fish completions must
name exactly the table's options, long and short, with a value where the
table has one and the same words to offer; every word a completion offers
must be one the program takes, and every pair of options zsh declares
exclusive must be a pair the program refuses together.

Usage: list_option_table_test.py OPTION_TABLE_DUMP OHMPAIR_LIST SOURCE_DIR
"""

import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

from cli_checks import check, report, run


def forms(option):
    """The names an option goes by: --long and, if it has one, -x."""
    names = {'--' + option['long']}
    if option['short']:
        names.add('-' + option['short'])
    return names


def offered(option):
    """The words a shell should offer for the option's value."""
    return option['choices'] + option['suggestions']


def table_forms(table):
    return set().union(*(forms(option) for option in table))


def check_names(where, found, table):
    """`found` maps each name a document gives to what it says of the
    option; every table name must be there and nothing else."""
    expected = table_forms(table)
    for name in sorted(expected - set(found)):
        check(False, '%s: %s is missing (the option table has it)' % (where, name))
    for name in sorted(set(found) - expected):
        check(False, '%s: %s is not in the option table' % (where, name))


def by_name(table):
    index = {}
    for option in table:
        for name in forms(option):
            index[name] = option
    return index


def check_help(binary, table):
    usage = run(binary, ['--help']).stdout.decode('utf-8')
    lines = usage.split('\n')
    head = re.compile(r'^(?:  -(\S), |      )--([a-z0-9-]+)(?: (\S+))? +(\S.*)$')
    found = {}
    for i, line in enumerate(lines):
        m = head.match(line)
        if not m:
            continue
        short, long, value, first = m.groups()
        help_lines = [first]
        for further in lines[i + 1:]:
            if not further.startswith(' ' * 21) or head.match(further):
                break
            help_lines.append(further.strip())
        entry = {'value': value or '', 'help': '\n'.join(help_lines)}
        found['--' + long] = entry
        if short:
            found['-' + short] = entry
    check_names('--help', found, table)
    options = by_name(table)
    for name, entry in found.items():
        option = options.get(name)
        if option is None:
            continue
        check(entry['value'] == option['value_name'],
              '--help: %s shows value %r, the table %r' % (name, entry['value'],
                                                          option['value_name']))
        check(entry['help'] == option['help'],
              '--help: %s says %r, the table %r' % (name, entry['help'], option['help']))
    # The prose may only name options that exist.
    for name in sorted(set(re.findall(r'--[a-z][a-z0-9-]*', usage)) - table_forms(table)):
        check(False, '--help mentions %s, which is not in the option table' % name)


def man_text(text):
    """A man page line with its escapes and font changes taken out."""
    text = re.sub(r'\\f[BIRP]', '', text).replace('\\-', '-')
    return text


def check_man(path, table):
    with open(path, encoding='utf-8') as f:
        page = f.read()
    section = page.split('\n.SH OPTIONS\n', 1)[1].split('\n.SH ', 1)[0]
    entries = ('\n' + section).split('\n.TP\n')[1:]
    found = {}
    for entry in entries:
        lines = entry.split('\n')
        head = man_text(lines[0])
        body = []
        for line in lines[1:]:
            if line.startswith(('.PP', '.SH', '.TP')):
                break
            body.append(line)
        bold = set()
        for line in body:
            m = re.match(r'^\.B[IR]? +"?([^ "]+)', line)
            if m:
                bold.add(m.group(1))
            bold.update(re.findall(r'\\fB(.*?)\\f[RP]', line))
        info = {'valued': '\\fI' in lines[0], 'bold': {man_text(w) for w in bold}}
        for long in re.findall(r'--([a-z0-9-]+)', head):
            found['--' + long] = info
        for short in re.findall(r'(?<![-\w])-([A-Za-z])(?![\w-])', head):
            found['-' + short] = info
    check_names('man page', found, table)
    for option in table:
        name = '--' + option['long']
        info = found.get(name)
        if info is None:
            continue
        check(info['valued'] == (option['kind'] != 'none'),
              'man page: %s %s a value' % (name, 'shows' if info['valued'] else 'lacks'))
        for word in option['choices']:
            check(word in info['bold'], 'man page: %s does not name its value %s in bold'
                  % (name, word))
    mentioned = {'--' + n for n in re.findall(r'\\-\\-([a-z](?:[a-z0-9]|\\-)*)', page)}
    for name in sorted({n.replace('\\-', '-') for n in mentioned} - table_forms(table)):
        check(False, 'man page mentions %s, which is not in the option table' % name)


def check_value_words(where, name, option, words, is_files):
    """What a completion offers after an option against the table."""
    if option['kind'] == 'file':
        check(is_files, '%s: %s does not complete file names' % (where, name))
        return
    check(not is_files, '%s: %s completes file names' % (where, name))
    check(words == offered(option), '%s: %s offers %s, the table %s'
          % (where, name, words, offered(option)))


def check_bash(path, table):
    with open(path, encoding='utf-8') as f:
        script = f.read()
    cases = script.split('case $prev in', 1)[1].split('esac', 1)[0]
    options = by_name(table)
    seen = {}
    for m in re.finditer(r'^\s+([-\w| ]+)\)\n(.*?);;', cases, re.M | re.S):
        names = [n.strip() for n in m.group(1).split('|')]
        body = m.group(2)
        words = re.search(r"compgen -W '([^']*)'", body)
        for name in names:
            seen[name] = names
            option = options.get(name)
            if option is None:
                continue
            check(option['kind'] != 'none',
                  'bash: %s takes no value but is completed as if it did' % name)
            check(set(names) >= forms(option),
                  'bash: %s shares no branch with its other name' % name)
            check_value_words('bash', name, option, words.group(1).split() if words else [],
                              'compgen -f' in body)
    for option in table:
        if option['kind'] != 'none':
            for name in forms(option):
                check(name in seen, 'bash: no value branch for %s' % name)
    listed = re.search(r"if \[\[ \$cur == -\* \]\]; then\s+COMPREPLY=\(\$\(compgen -W '([^']*)'",
                       script)
    check_names('bash option words', {n: None for n in listed.group(1).split()}, table)


def zsh_words(line):
    """The words of one line of the _arguments call after the shell's
    quote removal and brace expansion."""
    variants = ['']
    for part in re.split(r"('[^']*')", line):
        if part.startswith("'"):
            variants = [v + part[1:-1] for v in variants]
        elif part:
            braces = re.fullmatch(r'\{([^}]*)\}', part)
            alternatives = braces.group(1).split(',') if braces else [part]
            variants = [v + a for v in variants for a in alternatives]
    return variants


def zsh_value_words(action):
    if action.startswith('(('):
        return re.sub(r'\\:"[^"]*"', '', action[2:-2]).split()
    if action.startswith('('):
        return action[1:-1].split()
    return []


def check_zsh(path, table):
    """Returns the pairs of options zsh declares exclusive."""
    with open(path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    word_form = re.compile(r'^(?:\(([^)]*)\))?(--?[\w-]+)([+=]?)(?:\[[^\]]*\])?(?::([^:]*):(.*))?$')
    options = by_name(table)
    found = {}
    exclusive = set()
    for line in lines:
        line = line.strip().rstrip('\\').strip()
        if not line.startswith("'") or line.startswith("'*"):
            continue
        for word in zsh_words(line):
            m = word_form.match(word)
            if not check(m is not None, 'zsh: cannot read %r' % word):
                continue
            excluded, name, marker, _, action = m.groups()
            found[name] = True
            option = options.get(name)
            if option is None:
                continue
            valued = bool(marker) and action is not None
            check(valued == (option['kind'] != 'none'),
                  'zsh: %s %s a value' % (name, 'takes' if valued else 'lacks'))
            if valued:
                check_value_words('zsh', name, option, zsh_value_words(action),
                                  action == '_files')
            for other in (excluded or '').split():
                if other in options and options[other] is not option:
                    exclusive.add(tuple(sorted((option['long'], options[other]['long']))))
    check_names('zsh', found, table)
    return exclusive


def check_fish(path, table):
    with open(path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    options = by_name(table)
    found = {}
    for line in lines:
        if not line.startswith('complete '):
            continue
        words = shlex.split(line)
        flags = {}
        i = 1
        while i < len(words):
            if words[i] in ('-c', '-s', '-l', '-a', '-d'):
                flags[words[i]] = words[i + 1]
                i += 2
            else:
                flags[words[i]] = True
                i += 1
        names = []
        if '-l' in flags:
            names.append('--' + flags['-l'])
        if '-s' in flags:
            names.append('-' + flags['-s'])
        valued = '-x' in flags or '-r' in flags
        values = re.sub(r'\\t"[^"]*"', '', flags.get('-a', '')).split()
        for name in names:
            found[name] = True
            option = options.get(name)
            if option is None:
                continue
            check(valued == (option['kind'] != 'none'),
                  'fish: %s %s a value' % (name, 'takes' if valued else 'lacks'))
            if valued:
                check_value_words('fish', name, option, values, '-F' in flags)
    check_names('fish', found, table)


def sample(option, values_file):
    """A value the program takes for the option in some mode."""
    samples = {'file': values_file, 'value-list': '4k7', 'range': '10..1M', 'ratio': '0.5',
               'voltage': '0.8', 'count': '1', 'percent': '1'}
    if option['kind'] == 'choice':
        return [option['choices'][0]]
    return [samples[option['kind']]] if option['kind'] in samples else []


def check_offered_words_are_taken(binary, table):
    # Networks take every option but the divider's; a divider takes those,
    # and a regulator its reference's.
    contexts = [['-b', '1', '4700'], ['--divider', '0.5', '-b', '1'],
                ['--vref', '0.8', '-b', '1', '3.3']]
    for option in table:
        for word in offered(option):
            args = ['--%s=%s' % (option['long'], word)]
            ok = any(run(binary, args + c).returncode == 0 for c in contexts)
            check(ok, 'the completions offer %s, which ohmpair-list refuses' % ' '.join(args))


def check_exclusions_are_real(binary, table, exclusive, values_file):
    options = {option['long']: option for option in table}
    for first, second in sorted(exclusive):
        args = []
        for long in (first, second):
            args += ['--' + long] + sample(options[long], values_file)
        result = run(binary, args + ['4700'])
        message = result.stderr.decode('utf-8', 'replace')
        check(result.returncode == 2 and '--' + first in message and '--' + second in message,
              'zsh declares --%s and --%s exclusive, but ohmpair-list %s' %
              (first, second, 'takes them together' if result.returncode == 0
               else 'says: ' + message.strip()))


def main():
    dump, binary, source = sys.argv[1:4]
    table = json.loads(subprocess.run([dump], capture_output=True, check=True).stdout)
    check(len(table) > 0, 'the option table dump is empty')
    completions = os.path.join(source, 'completions')
    check_help(binary, table)
    check_man(os.path.join(source, 'man', 'ohmpair-list.1'), table)
    check_bash(os.path.join(completions, 'ohmpair-list.bash'), table)
    exclusive = check_zsh(os.path.join(completions, '_ohmpair-list'), table)
    check_fish(os.path.join(completions, 'ohmpair-list.fish'), table)
    check_offered_words_are_taken(binary, table)
    with tempfile.NamedTemporaryFile('w', suffix='.txt') as values:
        values.write('100\n220\n470\n1k\n')
        values.flush()
        check_exclusions_are_real(binary, table, exclusive, values.name)
    return report()


if __name__ == '__main__':
    sys.exit(main())
