// The WebAssembly module against the native ohmpair-list: random questions
// of every mode, good and bad, asked of both; the CSV (and, for some, the
// text and JSON) and every refusal's words must agree byte for byte.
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
function valuesText() {
  const lines = ['# stock'];
  const n = 1 + Math.floor(random() * 12);
  for (let i = 0; i < n; ++i) lines.push(ohms(1, 1e6));
  if (chance(0.1)) lines.splice(1 + Math.floor(random() * n), 0, badOhms() || 'zz');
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
  question.target = chance(0.1) ? badOhms() : pick([ohms(0.1, 1e9), ohms(100, 1e6)]);
  args.push('--', question.target);
  return { question, args };
}

function dividerQuestion() {
  const question = { mode: 'divider' };
  const args = [];
  if (chance(0.8)) {
    question.series = seriesText(allSeries);
    args.push(`--series=${question.series}`);
  }
  partOptions(question, args, allSeries);
  for (const [name, make] of [
    ['best', () => pick(['1', '5', '20', '0', 'x'])],
    ['total', () => pick(['10k..100k', '..50k', '1k..', '1..10', '100k..1k', 'zz'])],
    ['r2', () => pick(['1k..10k', '..4k7', '10k..', 'q'])],
    ['tolerance', () => pick(['1', '0.5', '5', 'x', '-1', '200'])],
  ]) {
    if (chance(name === 'tolerance' && question.values ? 0.8 : 0.25)) {
      question[name] = make();
      args.push(`--${name}=${question[name]}`);
    }
  }
  if (chance(0.5)) {
    question.vref = pick(['0.8', '1.25V', '800mV', '0.6', 'x', '0']);
    args.push(`--vref=${question.vref}`);
    question.vout = pick(['3.3', '5V', '1.8', '12', '0.5', 'x', '3300mV']);
    args.push(`--vout=${question.vout}`);
    if (chance(0.05)) {
      question.ratio = '0.5';
      args.push('--divider=0.5');
    }
  } else {
    question.ratio = pick(['0.25', '1/3', '2/7', ' 0.5 ', '1.5', '0', '1/0', 'abc', '+0.3',
                           '3e-1', String(Number(random().toPrecision(4)) || 0.1)]);
    args.push(`--divider=${question.ratio}`);
    if (chance(0.05)) {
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
  for (let i = 0; i < count; ++i) {
    const make = pick([networkQuestion, networkQuestion, dividerQuestion, pairsQuestion]);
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
      } else if (answer.ok) {
        problem = `command line refused (${run.status}): ${run.stderr.trim()}`;
      } else if (`ohmpair-list: ${answer.message}\n` !== run.stderr) {
        problem = `messages differ: ${JSON.stringify(answer.message)} vs ${JSON.stringify(run.stderr)}`;
      }
      if (format === 'csv') seen[answer.ok ? 'ok' : 'refused'] += 1;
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
  process.exit(failures.length === 0 ? 0 : 1);
}
main().catch((error) => {
  console.error(error);
  process.exit(1);
});
