// The WebAssembly module against the native ohmpair-list: random questions
// of every mode, good and bad, asked of both; the CSV (and, for some, the
// text and JSON), the note beside them and every refusal's words must
// agree byte for byte.
// Usage: node --no-experimental-fetch compare_cli.js OHMPAIR_JS OHMPAIR_LIST [COUNT] [SEED]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');

const [moduleJs, listPath, countArg, seedArg] = process.argv.slice(2);
if (!moduleJs || !listPath) {
  console.error('usage: compare_cli.js OHMPAIR_JS OHMPAIR_LIST [COUNT] [SEED]');
  process.exit(2);
}
const count = Number(countArg || 1200);
let seed = Number(seedArg || 20240611) >>> 0;

// A small seeded generator, so a failure can be asked again.
function random() {
  seed = (seed + 0x6d2b79f5) >>> 0;
  let t = seed;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const pick = (list) => list[Math.floor(random() * list.length)];
const chance = (p) => random() < p;

// A resistance in one of the notations the command line reads.
function ohms(low, high) {
  const value = Math.exp(Math.log(low) + random() * (Math.log(high) - Math.log(low)));
  const digits = pick([2, 3, 4, 6]);
  const rounded = Number(value.toPrecision(digits));
  switch (pick(['plain', 'plain', 'rkm', 'suffix', 'exp', 'unit'])) {
    case 'rkm': {
      const [scale, letter] = rounded >= 1e6 ? [1e6, 'M'] : rounded >= 1e3 ? [1e3, 'k'] : [1, 'R'];
      const text = String(Number((rounded / scale).toPrecision(digits)));
      return text.includes('.') ? text.replace('.', letter) : text + letter;
    }
    case 'suffix':
      return rounded >= 1e6 ? `${Number((rounded / 1e6).toPrecision(digits))}M`
                            : `${Number((rounded / 1e3).toPrecision(digits))}k`;
    case 'exp':
      return rounded.toExponential(digits - 1);
    case 'unit':
      return `${rounded}${pick(['ohm', ' ohm', 'Ω'])}`;
    default:
      return String(rounded);
  }
}
const badOhms = () => pick(['4m7', 'abc', '4k7k', '-5', '1e99', '0', '', ' ', '4,7k', '1..2']);
const allSeries = ['E3', 'E6', 'E12', 'E24', 'E48', 'E96', 'E192'];
const small = ['E3', 'E6', 'E12'];

function seriesText(choices) {
  if (chance(0.06)) return pick(['E7', 'E96+', 'e24', 'E24+E7', 'x', 'E12+E12']);
  if (chance(0.25)) return `${pick(choices)}+${pick(choices)}`;
  return pick(choices);
}
// A stock file: plain lines with a tolerance and a quantity now and then,
// or a supplier's table with a header; a bad field sometimes.
function valuesText() {
  const n = 1 + Math.floor(random() * 12);
  const tolerance = () => pick(['1%', '0.5 %', '5%', '±2%', '10%']);
  const quantity = () => pick(['x1', 'x2', 'x3', 'x5']);
  const lines = [];
  if (chance(0.2)) {
    lines.push(pick(['value,tolerance,quantity', 'Value\tTolerance\tQuantity', 'part,value,quantity,note',
                     'value,tolerance']));
    const separator = lines[0].includes('\t') ? '\t' : ',';
    const names = lines[0].split(separator).map((x) => x.toLowerCase());
    for (let i = 0; i < n; ++i) {
      lines.push(names.map((name) => {
        if (name === 'value') return ohms(1, 1e6);
        if (name === 'tolerance') return chance(0.8) ? tolerance() : '';
        if (name === 'quantity') return chance(0.7) ? String(1 + Math.floor(random() * 4)) : '';
        return pick(['R0603', 'x', '']);
      }).join(separator));
    }
    if (chance(0.1)) lines.push(pick(['abc,1%,2', '10k,zz,1', '4k7,1%,-1']));
  } else {
    lines.push('# stock');
    for (let i = 0; i < n; ++i) {
      const fields = [ohms(1, 1e6)];
      if (chance(0.3)) fields.push(tolerance());
      if (chance(0.3)) fields.push(quantity());
      if (chance(0.1)) fields.push('# drawer');
      lines.push(fields.join(' '));
    }
    if (chance(0.1)) lines.splice(1 + Math.floor(random() * n), 0, badOhms() || 'zz');
    if (chance(0.05)) lines.push(pick(['4k7 1% x2 spare', '10k x0', '1k x2 x3', '2k2 %']));
  }
  if (chance(0.2)) lines.push('');
  return lines.join(chance(0.1) ? '\r\n' : '\n') + '\n';
}
function partOptions(question, args, choices) {
  if (chance(0.12)) {
    question.values = valuesText();
    args.push('--values=values');
    if (question.series === undefined && chance(0.1)) {  // and a series: refused
      question.series = pick(choices);
      args.unshift(`--series=${question.series}`);
    }
  }
  // Without a file: refused.
  if (chance(question.values ? 0.3 : 0.03)) question.each_once = true;
  if (chance(0.25)) {
    question.exclude = chance(0.1) ? badOhms() || 'q'
                                   : Array.from({ length: 1 + Math.floor(random() * 3) },
                                                () => ohms(10, 1e5)).join(',');
    args.push(`--exclude=${question.exclude}`);
  }
  if (chance(0.25)) {
    question.range = pick([`${ohms(1, 100)}..${ohms(1e4, 1e7)}`, `..${ohms(1e3, 1e6)}`,
                           `${ohms(1, 1e3)}..`, '1M..10', 'abc', '10..4m7']);
    args.push(`--range=${question.range}`);
  }
}

function networkQuestion() {
  const question = { mode: 'networks' };
  const args = [];
  const resistors = chance(0.08) ? pick(['5', 'x', '0', '+2'])
                                 : pick(['1', '2', '2', '3', '3', '3', '4', '']);
  const choices = resistors === '4' ? small : resistors === '3' ? allSeries.slice(0, 6) : allSeries;
  if (chance(0.85)) {
    question.series = seriesText(choices);
    args.push(`--series=${question.series}`);
  }
  question.resistors = resistors;
  question.best = resistors === '' || chance(0.5) ? pick(['1', '3', '10', '25', '100000', '7', '0', '100001', 'x'])
                                                  : '';
  if (question.resistors) args.push(`--resistors=${question.resistors}`);
  if (question.best) args.push(`--best=${question.best}`);
  question.only = pick(['any', 'any', 'series', 'parallel']);
  if (question.only === 'series') args.push('--series-only');
  if (question.only === 'parallel') args.push('--parallel');
  if (!question.series && resistors === '4') {  // E48 would be slow: a small default
    question.series = 'E12';
    args.unshift('--series=E12');
  }
  partOptions(question, args, choices);
  if (chance(0.3)) {
    question.tolerance = pick(['1', '0.5', '5', '20', 'x', '-1']);
    args.push(`--tolerance=${question.tolerance}`);
  }
  if (chance(0.3)) {
    question.rank = pick(['worst', 'worst', 'nominal', 'best']);
    args.push(`--rank=${question.rank}`);
  }
  if (question.each_once) args.push('--each-once');
  question.target = chance(0.1) ? badOhms() : pick([ohms(0.1, 1e9), ohms(100, 1e6)]);
  args.push('--', question.target);
  return { question, args };
}

// A goal of each kind the divider view asks: a ratio, a regulator's Vout,
// a gain either way or R1/R2; the options in the order the module reads
// them, so that the first bad one is the same one.
function dividerQuestion() {
  const question = { mode: 'divider' };
  const args = [];
  // Most questions keep to good values, so the answers get compared too.
  const good = chance(0.6);
  const either = (fine, bad) => pick(good ? fine : [...fine, ...bad]);
  const resistors = either(['', '', '2', '3', '3', '4'], ['1', '5', 'x']);
  const rank = chance(0.3) ? either(['worst', 'worst', 'nominal'], ['best']) : undefined;
  // Four parts over E192 would take seconds a question, and so would some
  // bounds over three of E192. The worst case of a series ranks as fast as
  // the nominal order (its parts share one tolerance).
  const choices = {
    3: allSeries.slice(0, 6),
    4: allSeries.slice(0, 6),
  }[resistors] ?? allSeries;
  if (chance(0.8) || resistors === '4') {
    question.series = seriesText(choices);
    args.push(`--series=${question.series}`);
  }
  partOptions(question, args, choices);
  for (const [name, make] of [
    ['best', () => either(['1', '5', '20'], ['0', 'x'])],
    ['total', () => either(['10k..100k', '..50k', '1k..', '1..10'], ['100k..1k', 'zz'])],
    ['r2', () => either(['1k..10k', '..4k7', '10k..'], ['q'])],
    ['tolerance', () => either(['1', '0.5', '5'], ['x', '-1', '200'])],
  ]) {
    if (chance(name === 'tolerance' && question.values ? 0.8 : 0.25)) {
      question[name] = make();
      args.push(`--${name}=${question[name]}`);
    }
  }
  if (resistors) {
    question.resistors = resistors;
    args.push(`--resistors=${resistors}`);
  }
  const kind = pick(['ratio', 'regulator', 'regulator', 'gain', 'inverting_gain', 'r1_r2']);
  for (const [name, option, make, p] of [
    ['rank', 'rank', () => rank, rank === undefined ? 0 : 1],
    ['r1', 'r1', () => either(['1k..10k', '..47k', '2k..'], ['10..1', 'q']), 0.15],
    ['vin', 'vin', () => either(['5', '12V', '3300mV'], ['0', 'x']), kind === 'ratio' || kind === 'regulator' ? 0.3 : 0.04],
    ['impedance', 'impedance', () => either(['10k', '4k7', '1M', '100'], ['x', '1k,2k']), 0.15],
    ['vref_tolerance', 'vref-tolerance', () => either(['1', '2', '0.5'], ['x']), kind === 'regulator' ? 0.3 : 0.02],
  ]) {
    if (chance(p)) {
      question[name] = make();
      args.push(`--${option}=${question[name]}`);
    }
  }
  if (chance(0.15)) {
    question.all_scales = true;
    args.push('--all-scales');
  }
  if (question.each_once) args.push('--each-once');
  if (kind === 'regulator') {
    question.vref = either(['0.8', '1.25V', '800mV', '0.6', '0.78..0.82', '1.2..1.3V'], ['x', '0', '0.9..0.8']);
    args.push(`--vref=${question.vref}`);
    question.vout = either(['3.3', '5V', '1.8', '12', '3300mV'], ['0.5', 'x']);
    args.push(`--vout=${question.vout}`);
    if (!good && chance(0.1)) {
      question.ratio = '0.5';
      args.push('--divider=0.5');
    }
  } else {
    const goals = {
      ratio: () => either(['0.25', '1/3', '2/7', ' 0.5 ', '+0.3', '3e-1',
                           String(Number(random().toPrecision(4)) || 0.1)], ['1.5', '0', '1/0', 'abc']),
      gain: () => either(['10', '2', '1.5', '101', '47/4.7', String(Number((1 + random() * 50).toPrecision(4)))],
                         ['1', '0.5', 'x']),
      inverting_gain: () => either(['10', '0.5', '3.3', String(Number((random() * 20).toPrecision(3)) || 1)],
                                   ['0', '-2', 'x']),
      r1_r2: () => either(['2', '0.1', '47/10', '1', String(Number((random() * 10).toPrecision(3)) || 3)],
                          ['0', 'x']),
    };
    const options = { ratio: 'divider', gain: 'gain', inverting_gain: 'inverting-gain', r1_r2: 'ratio' };
    question[kind] = goals[kind]();
    args.push(`--${options[kind]}=${question[kind]}`);
    if (!good && chance(0.1)) {  // two kinds at once: refused
      const other = pick(Object.keys(goals).filter((k) => k !== kind));
      question[other] = goals[other]();
      // The module reads them in its order; the command line in the order given.
      const order = Object.keys(goals);
      if (order.indexOf(other) < order.indexOf(kind)) args.splice(args.length - 1, 0, `--${options[other]}=${question[other]}`);
      else args.push(`--${options[other]}=${question[other]}`);
    }
    if (!good && chance(0.1)) {
      question.vout = '3.3';
      args.push('--vout=3.3');
    }
  }
  return { question, args };
}

function pairsQuestion() {
  const question = { mode: 'pairs' };
  const args = [];
  if (chance(0.5)) {
    question.class = pick(['1', '2', '3', '3', '4']);
    args.push(`--class=${question.class}`);
  }
  if (chance(0.5)) {
    question.series = chance(0.1) ? 'E96+E24' : seriesText(allSeries);
    args.push(`--series=${question.series}`);
  }
  if (chance(0.4)) {
    question.parallel = true;
    args.push('--parallel');
  }
  if (chance(0.2)) {
    question.unsorted = true;
    args.push('--unsorted');
  }
  question.target = chance(0.1) ? badOhms() : ohms(99, 2e6);
  args.push('--', question.target);
  return { question, args };
}

async function main() {
  const createOhmpair = require(path.resolve(moduleJs));
  const m = await createOhmpair();
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ohmpair-web-'));
  const failures = [];
  const seen = { ok: 0, refused: 0 };
  const kinds = {};
  for (let i = 0; i < count; ++i) {
    const make = pick([networkQuestion, networkQuestion, dividerQuestion, dividerQuestion, pairsQuestion]);
    const { question, args } = make();
    if (question.values !== undefined) fs.writeFileSync(path.join(dir, 'values'), question.values);
    const answer = JSON.parse(m.solve(JSON.stringify(question)));
    const formats = i % 4 === 0 ? ['csv', 'text', 'json'] : ['csv'];
    for (const format of formats) {
      const run = spawnSync(path.resolve(listPath), ['-f', format, ...args], { cwd: dir, encoding: 'utf8', maxBuffer: 1 << 28 });
      let problem = null;
      if (run.status === 0) {
        if (!answer.ok) problem = `module refused: ${answer.message}`;
        else if (answer[format] !== run.stdout) problem = `${format} differs`;
        else {
          const stderr = [answer.warning, answer.note].filter(Boolean).map((line) => `ohmpair-list: ${line}\n`).join('');
          if (stderr !== run.stderr) problem = `stderr differs: ${JSON.stringify(stderr)} vs ${JSON.stringify(run.stderr)}`;
        }
      } else if (answer.ok) {
        problem = `command line refused (${run.status}): ${run.stderr.trim()}`;
      } else if (`ohmpair-list: ${answer.message}\n` !== run.stderr) {
        problem = `messages differ: ${JSON.stringify(answer.message)} vs ${JSON.stringify(run.stderr)}`;
      }
      if (format === 'csv') {
        seen[answer.ok ? 'ok' : 'refused'] += 1;
        // How many of each kind came back with answers, so a run shows it
        // reached every mode and not only its refusals.
        const kind = question.mode !== 'divider' ? question.mode
          : ['gain', 'inverting_gain', 'r1_r2'].find((k) => question[k] !== undefined)
            ?? (question.vref !== undefined ? 'regulator' : 'ratio');
        const arms = question.mode === 'divider' && Number(question.resistors) > 2 ? ` ${question.resistors} parts` : '';
        const key = kind + arms;
        kinds[key] = kinds[key] || [0, 0];
        kinds[key][answer.ok ? 0 : 1] += 1;
      }
      if (problem) {
        failures.push({ problem, question, args: ['-f', format, ...args],
                        module: answer[format], list: run.stdout });
        break;
      }
    }
  }
  fs.rmSync(dir, { recursive: true, force: true });
  for (const f of failures.slice(0, 10)) console.error(JSON.stringify(f));
  console.log(`${count} questions: ${seen.ok} answered, ${seen.refused} refused, ` +
              `${failures.length} differ`);
  console.log(Object.keys(kinds).sort().map((k) => `${k}: ${kinds[k][0]}/${kinds[k][0] + kinds[k][1]}`).join(', '));
  process.exitCode = failures.length === 0 ? 0 : 1;
}
main().catch((error) => {
  console.error(error);
  process.exit(1);
});
