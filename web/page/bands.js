// The colour bands of a part after IEC 60062 (the 2016 edition's tolerance colours).

const kDigitColours = ['black', 'brown', 'red', 'orange', 'yellow', 'green', 'blue', 'violet', 'grey', 'white'];
const kMultiplierColours = new Map([[-2, 'silver'], [-1, 'gold'], ...kDigitColours.map((c, i) => [i, c])]);
// Percent -> colour. ±20 % has no band at all. Grey meant ±0.05 % before
// 2016; the current edition moved that to orange.
const kToleranceColours = [
  [20, null], [10, 'silver'], [5, 'gold'], [2, 'red'], [1, 'brown'], [0.5, 'green'],
  [0.25, 'blue'], [0.1, 'violet'], [0.05, 'orange'], [0.02, 'yellow'], [0.01, 'grey'],
];

export const kBandPaint = {
  black: '#000000', brown: '#7b3f12', red: '#d1161b', orange: '#f07d0a', yellow: '#f5d31b',
  green: '#1d9a3a', blue: '#1f5fd6', violet: '#8437c4', grey: '#8a8a8a', white: '#ffffff',
  gold: '#c69b2b', silver: '#c4c8cc',
};

function toleranceColour(percent) {
  for (const [p, colour] of kToleranceColours) {
    if (Math.abs(p - percent) <= 1e-9 * p) return { known: true, colour };
  }
  return { known: false, colour: null };
}

// The bands for `ohms` at `percent` tolerance: two value digits for 5 % and
// wider (four bands), three for 2 % and finer (five bands), as E48's three-
// digit values need; a value with a third digit at a wider tolerance gets
// five bands too rather than a wrong code. Returns {bands: [names], digits,
// tolerance: name | null, note} or {bands: null, note} when no code fits.
export function colourCode(ohms, percent) {
  const [mantissa, exponentText] = ohms.toExponential().split('e');
  const significant = mantissa.replace('.', '');
  const wanted = percent >= 5 ? 2 : 3;
  const digits = Math.max(wanted, significant.length);
  if (digits > 3) return { bands: null, note: 'no colour code: more than three significant digits' };
  const multiplier = Number(exponentText) - (digits - 1);
  if (!kMultiplierColours.has(multiplier)) return { bands: null, note: 'no colour code: out of the multipliers' };
  const padded = significant.padEnd(digits, '0');
  const bands = [...padded].map((d) => kDigitColours[Number(d)]);
  bands.push(kMultiplierColours.get(multiplier));
  const tolerance = toleranceColour(percent);
  let note = '';
  if (!tolerance.known) note = `no IEC colour for ±${percent} %`;
  else if (tolerance.colour === null) note = 'no tolerance band (±20 %)';
  if (digits > wanted) note = (note ? note + '; ' : '') + 'three digits need five bands';
  return { bands, digits, tolerance: tolerance.colour, toleranceKnown: tolerance.known, note };
}
