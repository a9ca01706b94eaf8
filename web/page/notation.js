// The command line's notations on the page: RKM values and the text of a network.

// A value in RKM form exactly as ohmpair-list writes it (R below 1k, k below
// 1M, M from there up, the letter standing for the decimal point). Works on
// the digits of the shortest round-trip form so that no division by 1000
// can smear the last digit.
export function rkm(ohms) {
  if (!(ohms > 0) || !Number.isFinite(ohms)) return String(ohms);
  const [mantissa, exponentText] = ohms.toExponential().split('e');
  const digits = mantissa.replace('.', '');
  const exponent = Number(exponentText);
  const shift = ohms < 1e3 ? 0 : ohms < 1e6 ? 3 : 6;
  const letter = shift === 0 ? 'R' : shift === 3 ? 'k' : 'M';
  const before = exponent - shift + 1;
  if (before <= 0) return '0' + letter + '0'.repeat(-before) + digits;
  if (before >= digits.length) return digits + '0'.repeat(before - digits.length) + letter;
  return digits.slice(0, before) + letter + digits.slice(before);
}

// Parses "4k7 + (2k2 || 1k)" into {kind: 'part', text} leaves joined by
// {kind: 'series' | 'parallel', items}. The command line only ever mixes the
// two joins through parentheses, so one level holds one kind of join.
export function parseNetwork(text) {
  const tokens = text.match(/\|\||[+()]|[^\s+()|]+/g) || [];
  let at = 0;
  function operand() {
    const token = tokens[at++];
    if (token === '(') {
      const inner = join();
      if (tokens[at++] !== ')') throw new Error(`unbalanced network text: ${text}`);
      return inner;
    }
    if (token === undefined || token === ')' || token === '+' || token === '||')
      throw new Error(`bad network text: ${text}`);
    return { kind: 'part', text: token };
  }
  function join() {
    const items = [operand()];
    let kind = null;
    while (tokens[at] === '+' || tokens[at] === '||') {
      const next = tokens[at] === '+' ? 'series' : 'parallel';
      if (kind && kind !== next) throw new Error(`mixed joins without parentheses: ${text}`);
      kind = next;
      at++;
      items.push(operand());
    }
    return kind ? { kind, items } : items[0];
  }
  const tree = join();
  if (at !== tokens.length) throw new Error(`bad network text: ${text}`);
  return tree;
}

// The parts of a parsed network, left to right as written.
export function partsOf(tree) {
  return tree.kind === 'part' ? [tree] : tree.items.flatMap(partsOf);
}

// Numbers for people: six significant digits as %g prints them, without
// the exponent for the sizes a resistor or a ratio has.
export function people(x) {
  if (!Number.isFinite(x)) return String(x);
  if (x === 0) return '0';
  return String(Number(x.toPrecision(6)));
}
