// SVG drawings: a network's schematic, a divider, and a part with its colour bands.

import { kBandPaint } from './bands.js';

const kPartWidth = 64; // wire, IEC box, wire
const kBoxWidth = 36;
const kBoxHeight = 12;
const kPartHeight = 32; // box and its label below
const kPartAxis = 9;
const kBusPad = 10;
const kBranchGap = 4;
const kTerminal = 10;
// Drawn a quarter larger than the layout units so the labels read at 12 px.
const kScale = 1.25;

export function escapeXml(text) {
  return String(text).replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);
}

// Sizes each node: w, h and axis (the height of the wire through it).
function measure(node) {
  if (node.kind === 'part') return { ...node, w: kPartWidth, h: kPartHeight, axis: kPartAxis };
  const items = node.items.map(measure);
  if (node.kind === 'series') {
    const axis = Math.max(...items.map((i) => i.axis));
    const below = Math.max(...items.map((i) => i.h - i.axis));
    return { ...node, items, w: items.reduce((s, i) => s + i.w, 0), h: axis + below, axis };
  }
  const inner = Math.max(...items.map((i) => i.w));
  const h = items.reduce((s, i) => s + i.h, 0) + kBranchGap * (items.length - 1);
  let y = 0;
  const axes = items.map((i) => {
    const a = y + i.axis;
    y += i.h + kBranchGap;
    return a;
  });
  const axis = (axes[0] + axes[axes.length - 1]) / 2;
  return { ...node, items, w: inner + 2 * kBusPad, h, axis, axes };
}

function place(node, x, y, out) {
  if (node.kind === 'part') {
    const a = y + node.axis;
    const bx = x + (kPartWidth - kBoxWidth) / 2;
    out.push(`<path d="M${x} ${a}H${bx}M${bx + kBoxWidth} ${a}H${x + kPartWidth}"/>`);
    out.push(`<rect x="${bx}" y="${a - kBoxHeight / 2}" width="${kBoxWidth}" height="${kBoxHeight}"/>`);
    out.push(`<text x="${x + kPartWidth / 2}" y="${y + kPartHeight - 4}">${escapeXml(node.text)}</text>`);
    return;
  }
  if (node.kind === 'series') {
    let at = x;
    for (const item of node.items) {
      const top = y + node.axis - item.axis;
      place(item, at, top, out);
      at += item.w;
    }
    return;
  }
  const left = x + kBusPad;
  const right = x + node.w - kBusPad;
  const first = y + node.axes[0];
  const last = y + node.axes[node.axes.length - 1];
  out.push(`<path d="M${x} ${y + node.axis}H${left}M${left} ${first}V${last}M${right} ${first}V${last}M${right} ${y + node.axis}H${x + node.w}"/>`);
  let top = y;
  node.items.forEach((item, i) => {
    const a = y + node.axes[i];
    place(item, left, top, out);
    out.push(`<path d="M${left + item.w} ${a}H${right}"/>`);
    top += item.h + kBranchGap;
  });
}

// A network drawn left to right between two terminals, parallel branches
// stacked; `tree` comes from parseNetwork with RKM labels.
export function networkSvg(tree, label) {
  const m = measure(tree);
  const w = m.w + 2 * kTerminal + 4;
  const h = m.h + 2;
  const out = [];
  const a = 1 + m.axis;
  out.push(`<path d="M${2 + 3} ${a}H${2 + kTerminal}M${2 + kTerminal + m.w} ${a}H${w - 5}"/>`);
  out.push(`<circle cx="${2 + 1}" cy="${a}" r="2.5"/><circle cx="${w - 3}" cy="${a}" r="2.5"/>`);
  place(m, 2 + kTerminal, 1, out);
  return `<svg class="schematic" role="img" aria-label="${escapeXml(label)}" viewBox="0 0 ${w} ${h}" width="${w * kScale}" height="${h * kScale}">${out.join('')}</svg>`;
}

// A divider: R1 from the top terminal to the tap, R2 from the tap to ground.
export function dividerSvg({ r1, r2, top, tap }) {
  const x = 20;
  const w = 220;
  const out = [];
  const box = (y0, name, value) => {
    out.push(`<rect x="${x - 7}" y="${y0}" width="14" height="36"/>`);
    out.push(`<text class="start" x="${x + 14}" y="${y0 + 22}">${escapeXml(name)} ${escapeXml(value)}</text>`);
  };
  out.push(`<circle cx="${x}" cy="8" r="2.5"/><text class="start" x="${x + 10}" y="12">${escapeXml(top)}</text>`);
  out.push(`<path d="M${x} 10.5V22M${x} 58V82M${x + 2.5} 70H${x + 50}M${x} 118V132"/>`);
  box(22, 'R1', r1);
  out.push(`<circle class="dot" cx="${x}" cy="70" r="2.5"/><circle cx="${x + 52.5}" cy="70" r="2.5"/>`);
  out.push(`<text class="start" x="${x + 60}" y="74">${escapeXml(tap)}</text>`);
  box(82, 'R2', r2);
  out.push(`<path d="M${x - 10} 132H${x + 10}M${x - 6} 136H${x + 6}M${x - 2} 140H${x + 2}"/>`);
  const label = `R1 ${r1} from ${top} to ${tap}, R2 ${r2} from ${tap} to ground`;
  return `<svg class="schematic divider" role="img" aria-label="${escapeXml(label)}" viewBox="0 0 ${w} 144" width="${w * kScale}" height="${144 * kScale}">${out.join('')}</svg>`;
}

// One part with its bands; the colour names go in the title and the text
// beside it, so nobody has to tell the colours apart.
export function partSvg(code) {
  const out = [];
  out.push('<rect class="body" x="6" y="1" width="52" height="14" rx="5"/>');
  const slots = code.bands.length === 3 ? [14, 22, 30, 46] : [12, 19, 26, 33, 47];
  code.bands.forEach((name, i) => {
    out.push(`<rect class="band" x="${slots[i]}" y="1" width="4.5" height="14" fill="${kBandPaint[name]}"/>`);
  });
  if (code.tolerance)
    out.push(`<rect class="band" x="${slots[code.bands.length]}" y="1" width="4.5" height="14" fill="${kBandPaint[code.tolerance]}"/>`);
  else if (!code.toleranceKnown)
    out.push(`<rect class="band unknown" x="${slots[code.bands.length]}" y="1" width="4.5" height="14"/>`);
  return `<svg class="part" aria-hidden="true" viewBox="0 0 64 16" width="64" height="16"><path class="lead" d="M0 8H6M58 8H64"/>${out.join('')}</svg>`;
}

// One arm of a divider or a feedback pair, laid out as networkSvg lays a
// network out; `place` draws it with its top left corner at x, y.
function arm(tree) {
  const m = measure(tree);
  return { ...m, place: (x, y, out) => place(m, x, y, out) };
}

// --natural: the drawn width, which style.css lets a table shrink it from
// only so far.
const svgOf = (cls, label, w, h, out) =>
  `<svg class="schematic ${cls}" role="img" aria-label="${escapeXml(label)}" viewBox="0 0 ${w} ${h}" width="${w * kScale}" height="${h * kScale}" style="--natural: ${w * kScale}px">${out.join('')}</svg>`;

function groundAt(x, y, out) {
  out.push(`<path d="M${x - 8} ${y}H${x + 8}M${x - 5} ${y + 3.5}H${x + 5}M${x - 2} ${y + 7}H${x + 2}"/>`);
}

// A divider whose arms are networks, left to right: the input, R1, the
// tap with the output below it, R2, ground. `r1` and `r2` are parsed
// network trees with RKM labels.
export function armsDividerSvg({ r1, r2, r1Text, r2Text, top, tap }) {
  const a1 = arm(r1);
  const a2 = arm(r2);
  const axis = 14 + Math.max(a1.axis, a2.axis);
  const below = Math.max(a1.h - a1.axis, a2.h - a2.axis);
  const out = [];
  const x1 = 14;
  const xTap = x1 + a1.w + 10;
  const x2 = xTap + 10;
  const xEnd = x2 + a2.w;
  const xGround = xEnd + 10;
  const yOut = axis + below + 12;
  out.push(`<circle cx="6" cy="${axis}" r="2.5"/><text class="start" x="2" y="${yOut + 4}">${escapeXml(top)}</text>`);
  out.push(`<path d="M8.5 ${axis}H${x1}M${x1 + a1.w} ${axis}H${x2}M${xEnd} ${axis}H${xGround}V${axis + 8}M${xTap} ${axis}V${yOut - 2.5}"/>`);
  a1.place(x1, axis - a1.axis, out);
  a2.place(x2, axis - a2.axis, out);
  out.push(`<text class="start" x="${x1 + a1.w / 2 - 6}" y="${axis - a1.axis - 2}">R1</text>`);
  out.push(`<text class="start" x="${x2 + a2.w / 2 - 6}" y="${axis - a2.axis - 2}">R2</text>`);
  groundAt(xGround, axis + 8, out);
  out.push(`<circle class="dot" cx="${xTap}" cy="${axis}" r="2.5"/><circle cx="${xTap}" cy="${yOut}" r="2.5"/>`);
  out.push(`<text class="start" x="${xTap + 8}" y="${yOut + 4}">${escapeXml(tap)}</text>`);
  // Room for the labels below: the input's under its terminal, the tap's beside its own.
  const w = Math.max(xGround + 12, xTap + 8 + 6.2 * tap.length);
  const label = `R1 ${r1Text} from ${top} to ${tap}, R2 ${r2Text} from ${tap} to ground`;
  return svgOf('divider arms', label, w, yOut + 8, out);
}

// An op-amp with its feedback pair: R1 from the output back to the
// inverting input, R2 from that input to ground (non-inverting: the input
// drives +) or to the input (inverting: + sits at ground).
export function opampSvg({ r1, r2, r1Text, r2Text, inverting, gain }) {
  const a1 = arm(r1);
  const a2 = arm(r2);
  const out = [];
  const xLeft = 14; // R2's left end
  const xNode = xLeft + a2.w + 8;
  const triangle = { w: 40, h: 44 };
  const xAmp = xNode + 14;
  const xTip = xAmp + triangle.w;
  const span = Math.max(a1.w + 24, xTip - xNode + 14);
  const xOut = xNode + span;
  const yR1 = 14 + a1.axis; // R1's wire
  const yMinus = Math.max(yR1 + (a1.h - a1.axis) + 16, 14 + a2.axis);
  const yPlus = yMinus + 24;
  const yTip = yMinus + 12;
  const x1 = xNode + (span - a1.w) / 2;
  // Feedback: node up to R1, R1, over and down to the output.
  out.push(`<path d="M${xNode} ${yMinus}V${yR1}H${x1}M${x1 + a1.w} ${yR1}H${xOut}V${yTip}"/>`);
  a1.place(x1, yR1 - a1.axis, out);
  out.push(`<text class="start" x="${x1 + a1.w / 2 - 6}" y="${yR1 - a1.axis - 2}">R1</text>`);
  // R2 into the node, the node into the inverting input.
  a2.place(xLeft, yMinus - a2.axis, out);
  out.push(`<text class="start" x="${xLeft + a2.w / 2 - 6}" y="${yMinus - a2.axis - 2}">R2</text>`);
  out.push(`<path d="M${xLeft + a2.w} ${yMinus}H${xAmp}"/><circle class="dot" cx="${xNode}" cy="${yMinus}" r="2.5"/>`);
  // The amplifier and its inputs' signs.
  const yTop = yTip - triangle.h / 2;
  out.push(`<path d="M${xAmp} ${yTop}V${yTop + triangle.h}L${xTip} ${yTip}Z"/>`);
  out.push(`<text x="${xAmp + 7}" y="${yMinus + 3.5}">−</text><text x="${xAmp + 7}" y="${yPlus + 3.5}">+</text>`);
  out.push(`<path d="M${xTip} ${yTip}H${xOut + 10}"/><circle class="dot" cx="${xOut}" cy="${yTip}" r="2.5"/>`);
  out.push(`<circle cx="${xOut + 12.5}" cy="${yTip}" r="2.5"/><text class="start" x="${xOut + 2}" y="${yTip + 16}">out</text>`);
  // The + input down to the input or ground; R2's far end to the other.
  const yLow = Math.max(yPlus + 14, yMinus - a2.axis + a2.h + 6);
  const xPlus = xAmp - 6;
  out.push(`<path d="M${xAmp} ${yPlus}H${xPlus}V${yLow}"/>`);
  out.push(`<path d="M${xLeft} ${yMinus}H${xLeft - 6}V${yLow}"/>`);
  const input = (x) => out.push(`<circle cx="${x}" cy="${yLow + 2.5}" r="2.5"/><text x="${x}" y="${yLow + 16}">in</text>`);
  if (inverting) {
    input(xLeft - 6);
    groundAt(xPlus, yLow, out);
  } else {
    groundAt(xLeft - 6, yLow, out);
    input(xPlus);
  }
  const w = xOut + 24;
  const h = yLow + 20;
  const kind = inverting ? 'inverting' : 'non-inverting';
  const label = `${kind} amplifier of gain ${gain}: R1 ${r1Text} from the output to the inverting input, R2 ${r2Text} from it to ${inverting ? 'the input' : 'ground'}`;
  return svgOf('opamp', label, w, h, out);
}

// Two resistors (or networks) side by side as a ratio R1 / R2 names them.
export function ratioSvg({ r1, r2, r1Text, r2Text }) {
  const a1 = arm(r1);
  const a2 = arm(r2);
  const out = [];
  const w = Math.max(a1.w, a2.w) + 2 * kTerminal + 30;
  let y = 2;
  for (const [name, a] of [['R1', a1], ['R2', a2]]) {
    const axis = y + a.axis;
    out.push(`<text class="start" x="0" y="${axis + 3.5}">${name}</text>`);
    out.push(`<circle cx="24" cy="${axis}" r="2.5"/><circle cx="${24 + 2 * kTerminal + a.w}" cy="${axis}" r="2.5"/>`);
    out.push(`<path d="M26.5 ${axis}H${24 + kTerminal}M${24 + kTerminal + a.w} ${axis}H${24 + 2 * kTerminal + a.w - 2.5}"/>`);
    a.place(24 + kTerminal, y, out);
    y += a.h + 8;
  }
  return svgOf('ratio', `R1 ${r1Text}, R2 ${r2Text}`, w + 4, y - 6, out);
}
