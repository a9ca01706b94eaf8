"""Independent model of ohmpair's engine, used to cross-check ohmpair-list.

Written from the description of the calculator alone, in plain Python, so
that a fault in either this model or the C++ engine shows up as a
difference.  It covers the preferred-value tables, both pair searches, the
single-precision sort key, the match sort and the rendering of one result
line through its digit-position mask.

Floating point: Python floats are IEEE 754 doubles, so every double
operation below (sums, products, the divisions of the parallel partner)
rounds exactly as the C++ code's does.  Where the rules work on decimal
text (the 16-digit plain text of a number, the rounding to a field's
places) the decimal module does the work exactly.
"""

import struct
from decimal import Decimal, ROUND_HALF_UP
from fractions import Fraction

# ---------------------------------------------------------------------------
# Preferred values: mantissas of E12, E48 and E96, entry 0 holding 0.

E96_VALUES = [
    100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130,
    133, 137, 140, 143, 147, 150, 154, 158, 162, 165, 169, 174,
    178, 182, 187, 191, 196, 200, 205, 210, 215, 221, 226, 232,
    237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
    316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412,
    422, 432, 442, 453, 464, 475, 487, 499, 511, 523, 536, 549,
    562, 576, 590, 604, 619, 634, 649, 665, 681, 698, 715, 732,
    750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976,
]
E48_VALUES = [
    100, 105, 110, 115, 121, 127, 133, 140, 147, 154, 162, 169,
    178, 187, 196, 205, 215, 226, 237, 249, 261, 274, 287, 301,
    316, 332, 348, 365, 383, 402, 422, 442, 464, 487, 511, 536,
    562, 590, 619, 649, 681, 715, 750, 787, 825, 866, 909, 953,
]
E12_VALUES = [100, 120, 150, 180, 220, 270, 330, 390, 470, 560, 680, 820]

E12 = [0] + E12_VALUES
E48 = [0] + E48_VALUES
E96 = [0] + E96_VALUES

# Tolerance class -> table.
TABLE_FOR_CLASS = {1: E96, 2: E48, 3: E12}

SERIES = 0
PARALLEL = 1

SINGLE_VALUE_WINDOW = 10.0


def ohms(mantissa, decade):
    """mantissa x 10^decade as a double, the power of ten exact: a
    negative decade divides, so 953 at decade -1 is the double nearest 95.3."""
    if decade >= 0:
        return float(mantissa * 10 ** decade)
    return float(mantissa) / float(10 ** -decade)


def floor_log10(x):
    """Integer part of log10(x) for x >= 1, decided by exact comparison
    with powers of ten (1000 gives 3, never 2.999...)."""
    exact = Fraction(x)
    k = 0
    while Fraction(10) ** (k + 1) <= exact:
        k += 1
    return k


def truncated_log10(x):
    """log10(x) with its integer part taken toward zero, for any x > 0.

    For x >= 1 this is floor(log10 x); below 1 it rounds toward zero, so
    every x in (0.1, 1] gives 0 and x in (0.01, 0.1] gives -1."""
    if x >= 1:
        return floor_log10(x)
    exact = Fraction(x)
    k = 0  # largest k with x <= 10^-k
    while exact <= Fraction(1, 10 ** (k + 1)):
        k += 1
    return -k


def starting_decade(target, mode):
    base = target if mode == SERIES else 2 * target
    return floor_log10(base) - 2


# ---------------------------------------------------------------------------
# The ladder of preferred values: a position is (index, decade).

class Ladder:
    def __init__(self, table):
        self.table = table
        self.n = len(table) - 1

    def value(self, pos):
        index, decade = pos
        return ohms(self.table[index], decade)

    def up(self, pos):
        index, decade = pos
        if index < self.n:          # also takes index 0 to entry 1
            return (index + 1, decade)
        return (1, decade + 1)

    def down(self, pos):
        index, decade = pos
        if index > 1:
            return (index - 1, decade)
        return (self.n, decade - 1)

    def climb_to(self, pos, limit):
        """Step up while the value is below limit (strict)."""
        while self.value(pos) < limit:
            pos = self.up(pos)
        return pos


# ---------------------------------------------------------------------------
# Match table: rows of (first mantissa, first decade, second mantissa,
# second decade) and the single-precision sort key of each.

def to_single(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


class MatchTable:
    def __init__(self, target, mode, table):
        self.target = target
        self.mode = mode
        self.table = table
        self.rows = []          # rows[r - 1] is row r
        self.keys = [0.0]       # keys[0] belongs to row 0, never written

    def record(self, first, second):
        """first and second are (index, decade) positions; index 0 stands
        for the mantissa 0 of a single-value row (decade forced to 0)."""
        m1 = self.table[first[0]]
        d1 = first[1]
        if second is None:
            m2, d2 = 0, 0
        else:
            m2, d2 = self.table[second[0]], second[1]
        self.rows.append((m1, d1, m2, d2))
        r1 = ohms(m1, d1)
        r2 = ohms(m2, d2)
        if self.mode == SERIES:
            error = (r2 + r1) - self.target
        else:
            error = (r2 * r1) / (r2 + r1) - self.target
        self.keys.append(to_single(error))


def search_series(target, table):
    rec = MatchTable(target, SERIES, table)
    ladder = Ladder(table)
    d = starting_decade(target, SERIES)

    # Phase 1: the smallest preferred value at or above the target, alone.
    first = ladder.climb_to((1, d), target)
    if abs(target - ladder.value(first)) < SINGLE_VALUE_WINDOW:
        rec.record(first, None)
    first = ladder.down(first)

    # Phase 2: the first R1, second cursor placed by a logarithm.
    partner = target - ladder.value(first)
    second = (0, truncated_log10(partner) - 2)
    second = ladder.climb_to(second, partner)
    rec.record(first, second)
    second = ladder.down(second)
    rec.record(first, second)

    # Phase 3: walk R1 down until the lower partner exceeds it.
    while not ladder.value(second) > ladder.value(first):
        first = ladder.down(first)
        partner = target - ladder.value(first)
        second = ladder.climb_to(second, partner)
        rec.record(first, second)
        second = ladder.down(second)
        rec.record(first, second)
    return rec


class InfinitePartner(Exception):
    """1/T and 1/R1 are the same double, so the ideal partner is 1/0.

    Happens for a target a hair below a preferred value, such as
    999.9999999999999 below 1000.  The partner is then infinite, the
    second cursor would climb until its values overflow, and no rendering
    of the infinite and undefined values that follow is laid down, so the
    model refuses to guess."""

    def __init__(self, target, r1):
        super().__init__('ideal partner of R1 = %r for target %r is 1/0'
                         % (r1, target))


def search_parallel(target, table):
    rec = MatchTable(target, PARALLEL, table)
    ladder = Ladder(table)
    d = starting_decade(target, PARALLEL)
    first = (1, d)
    second = (0, d)

    # Phase 1: the two preferred values around 2T.
    v0 = ladder.climb_to(first, 2 * target)
    rec.record(v0, v0)
    first = ladder.down(v0)
    rec.record(v0, first)
    rec.record(first, first)

    # Phase 2: R1 from below V1 down to the first value not above T.
    while not ladder.value(first) < target:
        first = ladder.down(first)
        r1 = ladder.value(first)
        if r1 > target:
            difference = 1.0 / target - 1.0 / r1
            if difference == 0:
                raise InfinitePartner(target, r1)
            partner = 1.0 / difference
            second = ladder.climb_to(second, partner)
        rec.record(first, second)
        second = ladder.down(second)
        rec.record(first, second)
    return rec


def run_search(target, tolerance_class, mode):
    table = TABLE_FOR_CLASS[tolerance_class]
    if mode == SERIES:
        return search_series(target, table)
    return search_parallel(target, table)


# ---------------------------------------------------------------------------
# Match sort: iterative quicksort over list positions of the sort index.

INDEX_SIZE = 193


def identity_index():
    return list(range(INDEX_SIZE))


def partition_range(index, keys, low, high):
    v = keys[index[high]]
    i = low - 1
    j = high
    while True:
        i += 1
        while keys[index[i]] < v:
            i += 1
        j -= 1
        while keys[index[j]] > v and j != 0:
            j -= 1
        t = index[i]
        index[i], index[j] = index[j], index[i]
        if i >= j:
            break
    # The last exchange was one too many: undo it and place the pivot.
    index[j] = index[i]
    index[i] = index[high]
    index[high] = t
    return i


def sort_matches(index, keys, count):
    low, high = 1, count
    stack = []
    while True:
        if high >= low:
            p = partition_range(index, keys, low, high)
            if (p - low) > (high - p):
                stack.append(low)
                stack.append(p - 1)
                low = p + 1
            else:
                stack.append(p + 1)
                stack.append(high)
                high = p - 1
        elif stack:
            high = stack.pop()
            low = stack.pop()
        else:
            return


def sorted_rows_for_keys(keys):
    """Order that the sort gives to rows 1..len(keys) with these keys."""
    all_keys = [0.0] + [to_single(k) for k in keys]
    index = identity_index()
    sort_matches(index, all_keys, len(keys))
    assert index[0] == 0
    return index[1:len(keys) + 1]


# ---------------------------------------------------------------------------
# Number text and masks.

def free_number_text(x):
    """Plain text form: sign or blank, the number, one blank."""
    sign = '-' if x < 0 else ' '
    return sign + _magnitude_text(abs(x)) + ' '


def _magnitude_text(a):
    if a == int(a) and a < 1e16:
        return str(int(a))
    digits, exponent = _sixteen_digits(a)
    if a == int(a) or a < 0.1:
        return _exponent_form(digits, exponent)
    return _plain_form(digits, exponent)


def _sixteen_digits(a):
    """The 16 significant digits of a (nearest, exact halves to even on the
    binary value) and the decimal exponent of the first digit."""
    mantissa, exp_text = ('%.15e' % a).split('e')
    return mantissa.replace('.', ''), int(exp_text)


def _exponent_form(digits, exponent):
    rest = digits[1:].rstrip('0')
    text = digits[0] + ('.' + rest if rest else '')
    return '%sE%s%03d' % (text, '+' if exponent >= 0 else '-', abs(exponent))


def _plain_form(digits, exponent):
    point = exponent + 1            # digits before the point
    if point <= 0:
        whole, fraction = '', '0' * -point + digits
    elif point >= len(digits):
        whole, fraction = digits + '0' * (point - len(digits)), ''
    else:
        whole, fraction = digits[:point], digits[point:]
    fraction = fraction.rstrip('0')
    return whole + ('.' + fraction if fraction else '')


def _text_to_decimal(text):
    """Sign and exact magnitude of a free number text (either form)."""
    body = text.strip()
    negative = body.startswith('-')
    body = body.lstrip('-')
    if 'E' in body:
        mantissa, exponent = body.split('E')
        if int(exponent) < -36:
            return False, Decimal(0)
        return negative, Decimal(mantissa).scaleb(int(exponent))
    return negative, Decimal(body)


FIELD_CHARS = '#,.-'


class Field:
    def __init__(self, text):
        self.width = len(text)
        self.sign_column = text.startswith('-')
        self.integer_positions = 0
        self.places = 0
        self.grouping = False
        seen_point = False
        for ch in text[1:] if self.sign_column else text:
            if ch == '#':
                if seen_point:
                    self.places += 1
                else:
                    self.integer_positions += 1
            elif ch == ',':
                if not seen_point:
                    self.integer_positions += 1
                    self.grouping = True
            elif ch == '.':
                seen_point = True

    def render(self, x):
        text = free_number_text(x)
        negative, magnitude = _text_to_decimal(text)
        quantum = Decimal(1).scaleb(-self.places)
        rounded = magnitude.quantize(quantum, rounding=ROUND_HALF_UP)
        whole_text, _, fraction = ('{:f}'.format(rounded)).partition('.')
        whole_digits = whole_text.lstrip('0')
        if len(whole_digits) > self.integer_positions:
            return self._overflow(text)
        if not whole_digits:
            integer_part = '0'
        elif (self.grouping and len(whole_digits) + len(whole_digits) // 3
              <= self.integer_positions):
            integer_part = '{:,}'.format(int(whole_digits))
        else:
            integer_part = whole_digits
        composed = integer_part
        if self.places:
            composed += '.' + fraction
        if negative:
            composed = '-' + composed
        if len(composed) > self.width:
            return self._overflow(text)
        return composed.rjust(self.width)

    @staticmethod
    def _overflow(text):
        return '%' + text[1:]


def parse_mask(mask):
    """Split a mask into [literal, field, literal, field, ..., literal]."""
    parts = []
    current = ''
    in_field = False
    for ch in mask:
        is_field_char = ch in FIELD_CHARS
        if is_field_char != in_field:
            parts.append(Field(current) if in_field else current)
            current = ''
            in_field = is_field_char
        current += ch
    parts.append(Field(current) if in_field else current)
    if in_field:
        parts.append('')
    return parts


def format_with_mask(mask, numbers):
    parts = parse_mask(mask)
    fields = parts[1::2]
    assert len(fields) == len(numbers), 'one number per field'
    out = parts[0]
    for field, literal, number in zip(fields, parts[2::2], numbers):
        out += field.render(number) + literal
    return out


# ---------------------------------------------------------------------------
# Result lines.

WHOLE_OHMS_LINE_MASK = "########,. ########,. ########,. -######  -##.###"
TENTH_OHMS_LINE_MASK = "########,.    ###.#,. ########,. -######  -##.###"


def result_line(row, target, mode):
    m1, d1, m2, d2 = row
    r1 = ohms(m1, d1)
    r2 = ohms(m2, d2)
    mask = TENTH_OHMS_LINE_MASK if r2 < 100 else WHOLE_OHMS_LINE_MASK
    if mode == SERIES:
        total = r2 + r1
        error = (target - r1) - r2
        percent = ((target - r1) - r2) * 100 / target
    else:
        total = (r2 * r1) / (r2 + r1)
        error = target - total
        percent = (target - total) * 100 / target
    return format_with_mask(mask, [r1, r2, total, error, percent])


def list_lines(target, tolerance_class, mode, sort_enabled=True):
    """The lines that ohmpair-list prints for one target, in list order."""
    rec = run_search(target, tolerance_class, mode)
    count = len(rec.rows)
    index = identity_index()
    if sort_enabled:
        sort_matches(index, rec.keys, count)
    return [result_line(rec.rows[index[p] - 1], target, mode)
            for p in range(1, count + 1)]


# ---------------------------------------------------------------------------
# Checks of this model against the worked examples it was written from.
# A model that fails these would make every comparison meaningless.

def self_check():
    failures = []

    def expect(what, got, want):
        if got != want:
            failures.append('%s: got %r, want %r' % (what, got, want))

    expect('E12[12]', E12[12], 820)
    expect('E48[48]', E48[48], 953)
    expect('E96[96]', E96[96], 976)
    expect('E48 = odd E96', E48[1:], E96[1::2])
    expect('E48[24], E96[47], E96[48]', (E48[24], E96[47], E96[48]),
           (301, 301, 309))
    expect('E96[18], E96[64], E12[3]', (E96[18], E96[64], E12[3]),
           (150, 453, 150))

    for target, series_d, parallel_d in [
            (99, -1, 0), (100, 0, 0), (499.9, 0, 0), (500, 0, 1),
            (999.9, 0, 1), (1000, 1, 1), (5000, 1, 2), (50000, 2, 3),
            (500000, 3, 4), (1000000, 4, 4), (2000000, 4, 4)]:
        expect('decades of %r' % target,
               (starting_decade(target, SERIES),
                starting_decade(target, PARALLEL)), (series_d, parallel_d))

    def pairs(rec):
        return [(ohms(m1, d1), ohms(m2, d2)) for m1, d1, m2, d2 in rec.rows]

    rec = search_series(99.0, E12)
    expect('series E12 99', pairs(rec),
           [(100, 0), (82, 18), (82, 15), (68, 33), (68, 27), (56, 47),
            (56, 39), (47, 56), (47, 47), (39, 68), (39, 56)])
    expect('series E12 99 keys', rec.keys[1:],
           [1, 1, -2, 2, -4, 4, -4, 4, -5, 8, -4])
    rec = search_series(4700.0, E12)
    expect('series E12 4700', pairs(rec),
           [(4700, 0), (3900, 820), (3900, 680), (3300, 1500), (3300, 1200),
            (2700, 2200), (2700, 1800), (2200, 2700), (2200, 2200),
            (1800, 3300), (1800, 2700)])
    rec = search_series(1000.0, E48)
    expect('series E48 1000 count', len(rec.rows), 31)
    expect('series E48 1000 head', pairs(rec)[:6],
           [(1000, 0), (953, 48.7), (953, 46.4), (909, 95.3), (909, 90.9),
            (866, 140)])
    expect('series E48 1000 tail', pairs(rec)[-2:], [(487, 536), (487, 511)])
    expect('series E48 1000 keys', rec.keys[2:4],
           [to_single(1.7), to_single(-0.6)])
    rec = search_series(970.0, E48)
    expect('series E48 970', (len(rec.rows), pairs(rec)[:2]),
           (32, [(953, 17.8), (953, 16.9)]))
    expect('series E48 1005', pairs(search_series(1005.0, E48))[:2],
           [(1000, 5.11), (1000, 4.87)])
    expect('series E48 2246', pairs(search_series(2246.0, E48))[:4],
           [(2150, 100), (2150, 95.3), (2050, 196), (2050, 187)])
    expect('series E12 1100', pairs(search_series(1100.0, E12))[:2],
           [(1000, 100), (1000, 82)])
    rec = search_series(100.5, E48)
    expect('series E48 100.5', (len(rec.rows), pairs(rec)[:5]),
           (33, [(105, 0), (100, 1.0), (100, 0.953), (95.3, 5.36),
                 (95.3, 5.11)]))
    expect('series E12 1000.5', pairs(search_series(1000.5, E12))[:2],
           [(1000, 1.0), (1000, 0.82)])
    for table in (E12, E48, E96):
        expect('series 999995', pairs(search_series(999995.0, table))[0],
               (1000000, 0))

    rec = search_parallel(350.0, E12)
    expect('parallel E12 350', pairs(rec),
           [(820, 820), (820, 680), (680, 680), (560, 1000), (560, 820),
            (470, 1500), (470, 1200), (390, 3900), (390, 3300),
            (330, 3300), (330, 2700)])
    expect('parallel E48 500', pairs(search_parallel(500.0, E48))[:5],
           [(1000, 1000), (1000, 953), (953, 953), (909, 1150), (909, 1100)])
    expect('parallel E12 450', pairs(search_parallel(450.0, E12))[:3],
           [(1000, 1000), (1000, 820), (820, 820)])
    rec = search_parallel(1000.0, E48)
    expect('parallel E48 1000', (len(rec.rows), pairs(rec)[:3],
                                 pairs(rec)[-4:]),
           (33, [(2050, 2050), (2050, 1960), (1960, 1960)],
            [(1000, 20500), (1000, 19600), (953, 19600), (953, 18700)]))
    expect('parallel E48 1000 at R1 1100',
           [(p, rec.keys[r + 1] == 0) for r, p in enumerate(pairs(rec))
            if p[0] == 1100],
           [((1100, 11000), True), ((1100, 10500), False)])
    expect('parallel E48 99 last', search_parallel(99.0, E48).rows[-1][:2],
           (953, -1))
    expect('parallel E96 2000000 V0',
           search_parallel(2000000.0, E96).rows[0][:2], (402, 4))

    for keys, order in [
            ([3, 1, 2], [2, 3, 1]), ([-50, -10, 5, 20], [1, 2, 3, 4]),
            ([20, 5, -10, -50], [4, 3, 2, 1]), ([5, 5, 5], [2, 3, 1]),
            ([7] * 5, [3, 4, 5, 2, 1]), ([2, 1, 2, 1], [2, 4, 1, 3]),
            ([2, 2, 1, 1, 3, 3], [3, 4, 2, 1, 6, 5]), ([], []), ([4], [1])]:
        expect('sort %r' % keys, sorted_rows_for_keys(keys), order)

    whole = '########,.'
    for mask, number, text in [
            (whole, 0, '0'), (whole, 0.4, '0'), (whole, 0.5, '1'),
            (whole, 999.5, '1,000'), (whole, 1234.4, '1,234'),
            (whole, 1234.5, '1,235'), (whole, 2000000, '2,000,000'),
            (whole, -1234567, '-1,234,567'), (whole, 12345678, '12345678'),
            (whole, -123456789, '-123456789'),
            (whole, 1234567890, '%1234567890 '),
            ('###.#,.', 97.6, '97.6'), ('###.#,.', 4.7, '4.7'),
            ('###.#,.', 100, '100.0'), ('###.#,.', 0, '0.0'),
            ('-######', 5, '5'), ('-######', -5, '-5'),
            ('-######', -123456, '-123456'),
            ('-######', 1234567, '%1234567 '),
            ('-##.###', 20 / 7, '2.857'), ('-##.###', -2, '-2.000'),
            ('-##.###', -12.3456, '-12.346'),
            ('-##.###', 99.9995, '%99.9995 '),
            ('-##.###', -0.0001, '-0.000'), ('-##.###', 0.5, '0.500'),
            ('-##.###', 2.0005, '2.001'), ('-##.###', 2.0004, '2.000'),
            ('-######', -2.5, '-3'), ('#', 3, '3'), ('#', 10, '%10 ')]:
        got = format_with_mask(mask, [number])
        want = text if text.startswith('%') else text.rjust(len(mask))
        expect('mask %r with %r' % (mask, number), got, want)
    for number, text in [(1e22, ' 1E+022 '), (0.05, ' 5E-002 '),
                         (0.5, ' .5 '), (-37, '-37 '), (-0.0, ' 0 ')]:
        expect('free text of %r' % number, free_number_text(number), text)
    expect('whole line', format_with_mask(WHOLE_OHMS_LINE_MASK,
                                          [390, 120, 510, -10, -2]),
           '       390        120        510     -10   -2.000')
    expect('page mask', format_with_mask('Page # of #', [10, 3]),
           'Page %10  of 3')
    expect('series 390 + 120 at 500',
           result_line((390, 0, 120, 0), 500.0, SERIES),
           '       390        120        510     -10   -2.000')
    expect('parallel 680 | 680 at 350',
           result_line((680, 0, 680, 0), 350.0, PARALLEL),
           '       680        680        340      10    2.857')
    expect('single-value row', result_line((470, 1, 0, 0), 4700.0, SERIES),
           '     4,700        0.0      4,700       0    0.000')
    return failures


if __name__ == '__main__':
    problems = self_check()
    for problem in problems:
        print(problem)
    print('model self-check: %d problem(s)' % len(problems))
