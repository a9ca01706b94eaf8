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
