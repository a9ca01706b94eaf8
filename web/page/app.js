// The page: three views over the WebAssembly engine, their state in the address bar.

import { rkm, parseNetwork, partsOf, people } from './notation.js';
import { colourCode } from './bands.js';
import { networkSvg, dividerSvg, armsDividerSvg, opampSvg, ratioSvg, partSvg, escapeXml } from './draw.js';

const kStockKey = 'ohmpair.stock';
// Rows drawn at most; the downloads always hold every answer.
const kMaxRows = 250;

// A view's own fields, beyond the defaults the engine reports, with the
// examples it opens with so there is an answer before anyone types.
const kViews = {
  networks: {
    fields: ['target', 'resistors', 'only', 'rank', 'best', 'source', 'each_once', 'series', 'range', 'exclude', 'tolerance'],
    start: { target: '4k7', source: 'series', only: 'any', rank: 'nominal' },
    goal: 'target',
  },
  divider: {
    fields: ['kind', 'ratio', 'vref', 'vout', 'vref_tolerance', 'power', 'gain', 'inverting_gain', 'r1_r2', 'vin',
      'resistors', 'rank', 'total', 'r1', 'r2', 'tolerance', 'best', 'impedance', 'all_scales', 'source', 'each_once',
      'series', 'range', 'exclude'],
    start: { kind: 'ratio', ratio: '1/3', vref: '0.8', vout: '3.3', gain: '10', inverting_gain: '10', r1_r2: '2',
      rank: 'nominal', source: 'series' },
    goal: 'ratio',
  },
  pairs: {
    fields: ['target', 'set', 'parallel', 'unsorted'],
    start: { target: '4k7', parallel: 'series', unsorted: '' },
    goal: 'target',
  },
};

// The divider view's kinds of goal: the field that holds each, the option
// ohmpair-list takes it by, and what the answers' figure is called.
const kDividerKinds = {
  ratio: { field: 'ratio', option: '--divider', figure: 'Ratio' },
  regulator: { field: 'vout', option: '--vout', figure: 'Vout' },
  gain: { field: 'gain', option: '--gain', figure: 'Gain' },
  inverting: { field: 'inverting_gain', option: '--inverting-gain', figure: 'Gain' },
  r1r2: { field: 'r1_r2', option: '--ratio', figure: 'R1/R2' },
};
const dividerKind = (s) => kDividerKinds[s.kind] || kDividerKinds.ratio;
const goalField = (view, s) => (view === 'divider' ? dividerKind(s).field : kViews[view].goal);

const page = {
  engine: null,
  defaults: {},
  view: 'networks',
  state: {},
  stock: '',
  last: {},
  updates: 0,
  firstAnswerMs: null,
  pending: false,
  timer: null,
  solveMs: {}, // each view's last two solves, to choose between answering at once and after a pause
};
// What tests and the benchmark read.
window.ohmpairPage = page;

const $ = (id) => document.getElementById(id);

function controlsOf(view) {
  const form = $(`view-${view}`).querySelector('form');
  return form;
}

// Reads a view's controls into its state.
function readControls(view) {
  const form = controlsOf(view);
  const state = {};
  for (const field of kViews[view].fields) {
    const radios = form.querySelectorAll(`input[type=radio][name="${view}-${field}"]`);
    if (radios.length) {
      state[field] = [...radios].find((r) => r.checked)?.value ?? '';
      continue;
    }
    const control = $(`${view}-${field}`);
    state[field] = control.type === 'checkbox' ? (control.checked ? '1' : '') : control.value;
  }
  return state;
}

function writeControls(view, state) {
  const form = controlsOf(view);
  for (const field of kViews[view].fields) {
    const value = state[field] ?? '';
    const radios = form.querySelectorAll(`input[type=radio][name="${view}-${field}"]`);
    if (radios.length) {
      for (const r of radios) r.checked = r.value === value;
      continue;
    }
    const control = $(`${view}-${field}`);
    if (control.type === 'checkbox') control.checked = value !== '';
    else control.value = value;
  }
  showKind(view, state);
}

// The regulator's fields only while a regulator is asked for, the series
// field only while the parts come from a series.
function showKind(view, state) {
  const form = controlsOf(view);
  for (const el of form.querySelectorAll('[data-kind]')) el.hidden = el.dataset.kind !== state.kind;
  for (const el of form.querySelectorAll('[data-source]')) el.hidden = el.dataset.source !== state.source;
  const series = $(`${view}-series`);
  if (series) series.closest('.field').hidden = state.source === 'stock';
  const stock = $('stock');
  stock.hidden = !(view === 'networks' || view === 'divider');
  if (!stock.hidden) {
    // One list for both views; it sits under the question it serves.
    if (stock.previousElementSibling !== form) form.after(stock);
    if (state.source === 'stock') stock.open = true;
  }
}

function startState(view) {
  const d = page.defaults[view] || {};
  const state = {};
  for (const field of kViews[view].fields) state[field] = d[field] ?? '';
  Object.assign(state, kViews[view].start);
  if (view === 'pairs') state.set = d.class ? `c${d.class}` : d.series || 'c2';
  return state;
}

// --- the question as the engine and the command line take it ------------

function quoteArg(arg) {
  return /^[\w@%+=:,./-]+$/.test(arg) ? arg : `'${arg.replace(/'/g, `'\\''`)}'`;
}

function requestOf(view, s) {
  const stock = s.source === 'stock';
  if (view === 'networks') {
    return {
      mode: 'networks', target: s.target, resistors: s.resistors, series: stock ? '' : s.series,
      only: s.only, rank: s.rank, best: s.best, range: s.range, exclude: s.exclude,
      values: stock ? page.stock : '', tolerance: s.tolerance, each_once: stock && s.each_once !== '',
    };
  }
  if (view === 'divider') {
    const kind = dividerKind(s);
    const goal = s.kind === 'regulator'
      // A feedback divider has Vout across it: that is its Vin.
      ? { vref: s.vref, vout: s.vout, vref_tolerance: s.vref_tolerance, vin: s.power ? s.vout : '' }
      : { [kind.field]: s[kind.field], vin: s.kind === 'ratio' ? s.vin : '' };
    return {
      mode: 'divider', ...goal, total: s.total, r1: s.r1, r2: s.r2, tolerance: s.tolerance,
      series: stock ? '' : s.series, values: stock ? page.stock : '', exclude: s.exclude,
      range: s.range, best: s.best, resistors: s.resistors, rank: s.rank, impedance: s.impedance,
      all_scales: s.all_scales !== '', each_once: stock && s.each_once !== '',
    };
  }
  const set = s.set || 'c2';
  return {
    mode: 'pairs', target: s.target, class: set.startsWith('c') ? set.slice(1) : '',
    series: set.startsWith('c') ? '' : set, parallel: s.parallel === 'parallel', unsorted: s.unsorted !== '',
  };
}

// The ohmpair-list command that asks the same question (CSV and JSON match
// its output byte for byte).
function commandOf(view, s) {
  const args = ['ohmpair-list'];
  const opt = (flag, value) => { if (value !== '') args.push(flag, value); };
  const goal = (value) => { if (value.startsWith('-')) args.push('--'); args.push(value); };
  if (view === 'networks') {
    opt('-n', s.resistors);
    if (s.source === 'stock') args.push('--values', 'stock.txt'); else opt('-s', s.series);
    if (s.source === 'stock' && s.each_once) args.push('--each-once');
    if (s.only === 'series') args.push('--series-only');
    if (s.only === 'parallel') args.push('-p');
    if (s.rank === 'worst') args.push('--rank', 'worst');
    opt('-b', s.best); opt('--range', s.range); opt('--exclude', s.exclude);
    opt('--tolerance', s.tolerance);
    goal(s.target);
  } else if (view === 'divider') {
    const kind = dividerKind(s);
    if (s.kind === 'regulator') {
      opt('--vref', s.vref); opt('--vout', s.vout); opt('--vref-tolerance', s.vref_tolerance);
    } else {
      opt(kind.option, s[kind.field]);
    }
    if (s.resistors && s.resistors !== '2') args.push('-n', s.resistors);
    if (s.source === 'stock') args.push('--values', 'stock.txt'); else opt('-s', s.series);
    if (s.source === 'stock' && s.each_once) args.push('--each-once');
    opt('--total', s.total); opt('--r1', s.r1); opt('--r2', s.r2); opt('--tolerance', s.tolerance);
    if (s.rank === 'worst') args.push('--rank', 'worst');
    if (s.kind === 'ratio') opt('--vin', s.vin);
    if (s.kind === 'regulator' && s.power) opt('--vin', s.vout);
    opt('--impedance', s.impedance);
    if (s.all_scales) args.push('--all-scales');
    opt('-b', s.best); opt('--range', s.range); opt('--exclude', s.exclude);
  } else {
    const set = s.set || 'c2';
    if (set.startsWith('c')) args.push('-c', set.slice(1)); else args.push('-s', set);
    if (s.parallel === 'parallel') args.push('-p');
    if (s.unsorted) args.push('-u');
    goal(s.target);
  }
  return args.map(quoteArg).join(' ');
}

// --- the address bar -------------------------------------------------------

function hashOf(view, s) {
  const params = new URLSearchParams();
  for (const field of kViews[view].fields) params.set(field, s[field] ?? '');
  if (s.source === 'stock') params.set('values', page.stock);
  return `#${view}?${params}`;
}

function readHash() {
  const hash = decodeURIComponent(location.hash.slice(1).split('?')[0] || '');
  const view = kViews[hash] ? hash : null;
  if (!view) return null;
  const params = new URLSearchParams(location.hash.slice(location.hash.indexOf('?') + 1));
  const state = startState(view);
  if (location.hash.includes('?')) {
    for (const field of kViews[view].fields) if (params.has(field)) state[field] = params.get(field);
  }
  return { view, state, values: params.get('values') };
}

function saveHash() {
  history.replaceState(null, '', hashOf(page.view, page.state[page.view]));
}

// --- showing answers ---------------------------------------------------------

function clearMessages(view) {
  for (const el of $(`view-${view}`).querySelectorAll('.msg')) el.textContent = '';
  for (const el of $(`view-${view}`).querySelectorAll('[aria-invalid]')) el.removeAttribute('aria-invalid');
  $('stock-msg').textContent = '';
  $('stock-text').removeAttribute('aria-invalid');
}

function fieldControl(view, field) {
  if (field === 'values') return $('stock-text');
  // The regulator's --vin is its Vout.
  if (view === 'divider' && field === 'vin' && page.state.divider?.kind === 'regulator') return $('divider-vout');
  if (view === 'pairs' && (field === 'class' || field === 'series')) return $('pairs-set');
  return $(`${view}-${field}`);
}

function showError(view, field, message) {
  const control = field && fieldControl(view, field);
  const messageBox = control && $(control.id === 'stock-text' ? 'stock-msg' : `${control.id}-msg`);
  if (messageBox && !control.closest('[hidden]')) {
    control.setAttribute('aria-invalid', 'true');
    messageBox.textContent = message;
  } else {
    $(`${view}-msg`).textContent = message;
  }
  const where = control ? (control.labels?.[0]?.textContent ?? field) : 'the question';
  noAnswer(view, 'error', `No answer: ${where} needs fixing (see the message there).`);
}

function noAnswer(view, state, text) {
  const box = $(`results-${view}`);
  box.dataset.state = state;
  box.removeAttribute('aria-busy');
  box.innerHTML = `<p class="no-answer">${escapeXml(text)}</p>`;
  page.last[view] = null;
}

// `tolerances`, where the engine gives them, are each value's own (a
// union's series, a stock line's) as fractions, beside `values`.
function partsCell(values, tolerancePercent, tolerances) {
  const seen = new Map();
  const own = new Map();
  values.forEach((v, i) => {
    seen.set(v, (seen.get(v) || 0) + 1);
    if (tolerances && tolerances.length === values.length) own.set(v, tolerances[i] * 100);
  });
  const items = [...seen].map(([ohms, count]) => {
    const code = colourCode(ohms, own.get(ohms) ?? tolerancePercent);
    const name = rkm(ohms) + (count > 1 ? ` ×${count}` : '');
    if (!code.bands) return `<li><span class="value">${name}</span> <small>${escapeXml(code.note)}</small></li>`;
    const colours = [...code.bands, ...(code.tolerance ? [code.tolerance] : [])].join(' ');
    const note = code.note ? `; ${code.note}` : '';
    return `<li title="${escapeXml(colours + note)}">${partSvg(code)} <span class="value">${name}</span> <small class="colours">${colours}${escapeXml(note)}</small></li>`;
  });
  return `<ul class="bands">${items.join('')}</ul>`;
}

const ohmsText = (x) => `${people(x)} Ω`;

// `mark` is 'best' for the answer that stands first, 'again' for the best
// pair where the calculator's order puts it.
function rowHtml(index, mark, cells) {
  const badge = mark === 'best' ? ' <span class="badge">best</span>' : '';
  // The roles keep the table a table for screen readers where phone width
  // lays its rows out as cards.
  const head = `<th scope="row" role="rowheader" data-label="#">${index}${badge}</th>`;
  const body = cells.map(([label, html, cls]) => `<td role="cell" data-label="${label}"${cls ? ` class="${cls}"` : ''}>${html}</td>`);
  return `<tr role="row"${mark ? ` class="${mark}"` : ''}>${head}${body.join('')}</tr>`;
}

function networkRow(a, i, tol) {
  const tree = parseNetwork(a.network);
  const ohms = partsOf(parseNetwork(a.network_ohms)).map((p) => Number(p.text));
  const values = a.values && a.values.length === ohms.length ? a.values : ohms;
  const t = a.tolerance ?? tol;
  return rowHtml(i + 1, i === 0 ? 'best' : '', [
    ['Network', `<div><code class="net">${escapeXml(a.network)}</code>${networkSvg(tree, a.network)}</div>`, 'net-cell'],
    ['Parts', partsCell(values, t * 100, a.values && a.values.length === ohms.length ? a.tolerances : null)],
    ['Total', ohmsText(a.total_ohms), 'num'],
    ['Error', ohmsText(a.error_ohms), 'num'],
    ['Error %', people(a.error_percent), 'num'],
    ['Worst case', `${people(a.min_ohms)} .. ${ohmsText(a.max_ohms)}`, 'num'],
  ]);
}

// The drawing of one divider-view answer: the divider (its arms as their
// networks once any arm is one), the op-amp and its feedback pair, or the
// two resistors of a ratio.
function dividerDrawing(a, s, ratio) {
  const regulator = s.kind === 'regulator';
  const r1 = parseNetwork(a.r1);
  const r2 = parseNetwork(a.r2);
  if (s.kind === 'gain' || s.kind === 'inverting') {
    return opampSvg({ r1, r2, r1Text: a.r1, r2Text: a.r2, inverting: s.kind === 'inverting',
      gain: `${s.kind === 'inverting' ? '−' : ''}${people(ratio)}` });
  }
  if (s.kind === 'r1r2') return ratioSvg({ r1, r2, r1Text: a.r1, r2Text: a.r2 });
  const vref = regulator ? people(a.actual_vout / (1 + a.r1_ohms / a.r2_ohms)) : '';
  const top = regulator ? `Vout ${people(a.actual_vout)} V` : 'Vin';
  const tap = regulator ? `FB ${vref} V` : `Vout ${people(ratio)} × Vin`;
  if (r1.kind === 'part' && r2.kind === 'part') return dividerSvg({ r1: a.r1, r2: a.r2, top, tap });
  return armsDividerSvg({ r1, r2, r1Text: a.r1, r2Text: a.r2, top, tap });
}

const milli = (x) => people(x * 1e3);

function dividerRow(a, i, tol, s) {
  const t = a.tolerance ?? tol;
  const regulator = s.kind === 'regulator';
  // The engine's "ratio" is the pair's own figure (ratio, gain or R1/R2),
  // as actual_ratio is in the files.
  const ratio = a.actual_ratio ?? a.ratio;
  const values = [...(a.r1_values || [a.r1_ohms]), ...(a.r2_values || [a.r2_ohms])];
  const cells = [
    ['R1, R2', `<div><code class="net">R1 ${escapeXml(a.r1)}, R2 ${escapeXml(a.r2)}</code>${dividerDrawing(a, s, ratio)}</div>`, 'net-cell'],
    ['Parts', partsCell(values, t * 100, [...(a.r1_tolerances || []), ...(a.r2_tolerances || [])])],
  ];
  if (regulator) {
    const errorV = a.vout - a.actual_vout;
    cells.push(['Vout', `${people(a.actual_vout)} V`, 'num'], ['Error', `${people(errorV)} V`, 'num'],
      ['Error %', people((errorV * 100) / a.vout), 'num'],
      ['Worst case', `${people(a.min_vout)} .. ${people(a.max_vout)} V`, 'num']);
  } else {
    cells.push([dividerKind(s).figure, people(ratio), 'num'], ['Error', people(a.error), 'num'],
      ['Error %', people(a.error_percent), 'num'],
      ['Worst case', `${people(a.min_ratio)} .. ${people(a.max_ratio)}`, 'num']);
  }
  if (a.current_amps !== undefined) {
    cells.push(['Current, power', `${milli(a.current_amps)} mA<br>R1 ${milli(a.r1_watts)} mW<br>R2 ${milli(a.r2_watts)} mW`, 'num']);
  }
  return rowHtml(i + 1, i === 0 ? 'best' : '', cells);
}

function pairRow(a, label, mark, tol, parallel) {
  const parts = [a.first_ohms, a.second_ohms].filter((v) => v > 0);
  const text = parts.map(rkm).join(parallel ? ' || ' : ' + ');
  const t = a.tolerance ?? tol;
  return rowHtml(label, mark, [
    ['Pair', `<div><code class="net">${escapeXml(text)}</code>${networkSvg(parseNetwork(text), text)}</div>`, 'net-cell'],
    ['Parts', partsCell(parts, t * 100)],
    ['Total', ohmsText(a.total_ohms), 'num'],
    ['Error', ohmsText(a.error_ohms), 'num'],
    ['Error %', people(a.error_percent), 'num'],
    ['Worst case', `${people(a.total_ohms * (1 - t))} .. ${ohmsText(a.total_ohms * (1 + t))}`, 'num'],
  ]);
}

function showAnswers(view, s, response) {
  const box = $(`results-${view}`);
  const answers = response.answers || [];
  if (!answers.length) {
    noAnswer(view, 'none', view === 'divider'
      ? 'No pair: the bounds leave none. Widen R1 + R2, the R2 bounds or the part range.'
      : 'No answer: nothing fits these parts.');
    return;
  }
  const tol = response.tolerance;
  let heads;
  let rows;
  const shown = answers.slice(0, kMaxRows);
  if (view === 'networks') {
    heads = ['#', 'Network', 'Parts and bands', 'Total', 'Error', 'Error %', 'Worst case'];
    rows = shown.map((a, i) => networkRow(a, i, tol));
  } else if (view === 'divider') {
    const arms = { gain: 'R1 (feedback), R2 (to ground)', inverting: 'R1 (feedback), R2 (input)', r1r2: 'R1, R2' };
    heads = ['#', arms[s.kind] || 'R1 (top), R2 (bottom)', 'Parts and bands', dividerKind(s).figure, 'Error',
      'Error %', 'Worst case'];
    if (answers[0].current_amps !== undefined) heads.push('Current, power');
    rows = shown.map((a, i) => dividerRow(a, i, tol, s));
  } else {
    const parallel = s.parallel === 'parallel';
    heads = ['#', 'Pair', 'Parts and bands', 'Total', 'Error', 'Error %', 'Worst case'];
    let best = 0;
    answers.forEach((a, i) => { if (Math.abs(a.error_ohms) < Math.abs(answers[best].error_ohms)) best = i; });
    rows = [pairRow(answers[best], 'closest', 'best', tol, parallel)];
    rows.push(...shown.map((a, i) => pairRow(a, i + 1, i === best ? 'again' : '', tol, parallel)));
  }
  const more = answers.length > shown.length
    ? `<p class="note">The first ${shown.length} of ${answers.length} answers; the downloads hold all.</p>` : '';
  const caption = response.header ? `<caption>${escapeXml(response.header)}</caption>` : '';
  // What ohmpair-list would say on stderr beside the same answers.
  const notes = [response.warning, response.note].filter(Boolean)
    .map((line) => `<p class="note cli-note">${escapeXml(line)}</p>`).join('');
  const first = answers[0];
  const summary = view === 'pairs'
    ? `${answers.length} pairs.`
    : `${answers.length} answer${answers.length > 1 ? 's' : ''}. Best: ${view === 'networks' ? first.network : `R1 ${first.r1}, R2 ${first.r2}`}.`;
  box.dataset.state = 'answer';
  box.removeAttribute('aria-busy');
  box.innerHTML = `
    <div class="answer-bar">
      <p class="summary" role="status">${escapeXml(summary)}</p>
      <div class="actions">
        <button type="button" data-download="csv">Download CSV</button>
        <button type="button" data-download="json">Download JSON</button>
        <button type="button" data-copy-link>Copy link</button>
      </div>
    </div>
    <p class="command">Same as <code>${escapeXml(commandOf(view, s))}</code></p>${notes}
    <div class="table-wrap"><table class="answers" role="table">${caption}
      <thead role="rowgroup"><tr role="row">${heads.map((h) => `<th scope="col" role="columnheader">${h}</th>`).join('')}</tr></thead>
      <tbody role="rowgroup">${rows.join('')}</tbody></table></div>${more}`;
  page.last[view] = { response, state: { ...s } };
}

// --- running ------------------------------------------------------------------

function solve() {
  page.pending = false;
  const view = page.view;
  const t0 = performance.now();
  const ok = answer(view, page.state[view]);
  page.updates++;
  const done = performance.now();
  // From the first input event this solve answers to its answers on the page.
  page.timing = { view, ms: done - t0, latencyMs: page.inputAt == null ? null : done - page.inputAt, ...page.timing };
  if (page.timing.solveMs != null) page.solveMs[view] = [...(page.solveMs[view] ?? []), page.timing.solveMs].slice(-2);
  page.inputAt = null;
  if (page.firstAnswerMs === null && ok) page.firstAnswerMs = done;
  document.body.dataset.updates = String(page.updates);
}

// Solves and shows one view's question; true when it showed answers.
function answer(view, s) {
  clearMessages(view);
  page.timing = {};
  const goal = goalField(view, s);
  if ((s[goal] ?? '').trim() === '') {
    const names = { target: 'target', vout: 'Vout', inverting_gain: 'gain', r1_r2: 'ratio R1/R2' };
    noAnswer(view, 'empty', `Type a ${names[goal] || goal} to see answers.`);
    return false;
  }
  if (s.source === 'stock' && page.stock.trim() === '') {
    showError(view, 'values', 'My stock is empty: paste or open a list of values below.');
    return false;
  }
  const t0 = performance.now();
  let response;
  try {
    response = JSON.parse(page.engine.solve(JSON.stringify(requestOf(view, s))));
  } catch (err) {
    response = { ok: false, field: '', message: `the engine failed: ${err.message || err}` };
  }
  const t1 = performance.now();
  if (response.ok) showAnswers(view, s, response);
  else showError(view, response.field, response.message);
  page.timing = { solveMs: t1 - t0, renderMs: performance.now() - t1 };
  return response.ok;
}

// Input events that queue up while a solve runs get one solve between them;
// the answers are marked as being redone until then, so an old table never
// passes for the new question. A view whose last two solves were slow (the
// worst case of four parts, four over E192; one slow solve may only have
// built the tables) waits for a pause in the typing instead, so that keys are not
// held up behind answers nobody waits for.
const kSlowSolveMs = 50;
const kTypingPauseMs = 200;
function schedule() {
  $(`results-${page.view}`).setAttribute('aria-busy', 'true');
  if (!page.engine) return;
  const slow = (page.solveMs[page.view] ?? []).every((ms) => ms > kSlowSolveMs) && page.solveMs[page.view]?.length === 2;
  if (page.pending && !slow) return;
  clearTimeout(page.timer);
  page.pending = true;
  page.timer = setTimeout(solve, slow ? kTypingPauseMs : 0);
}

function changed(view) {
  if (!page.pending) page.inputAt = performance.now();
  page.state[view] = readControls(view);
  showKind(view, page.state[view]);
  saveHash();
  schedule();
}

function selectView(view, focus) {
  page.view = view;
  for (const name of Object.keys(kViews)) {
    const tab = $(`tab-${name}`);
    const on = name === view;
    tab.setAttribute('aria-selected', String(on));
    tab.tabIndex = on ? 0 : -1;
    $(`view-${name}`).hidden = !on;
  }
  if (focus) $(`tab-${view}`).focus();
  document.querySelector('.skip').setAttribute('href', `#results-${view}`);
  writeControls(view, page.state[view]);
  saveHash();
  schedule();
}

function download(kind) {
  const last = page.last[page.view];
  if (!last) return;
  const text = last.response[kind];
  const s = last.state;
  const goal = page.view === 'divider' ? (s.kind === 'regulator' ? `${s.vref}-${s.vout}` : `${s.kind}-${s[dividerKind(s).field]}`) : s.target;
  const name = `ohmpair-${page.view}-${goal.replace(/[^\w.+-]+/g, '_')}.${kind}`;
  const url = URL.createObjectURL(new Blob([text], { type: kind === 'csv' ? 'text/csv' : 'application/json' }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

function countValues(text) {
  return text.split('\n').filter((l) => l.replace(/#.*/, '').trim() !== '').length;
}

function setStock(text, save) {
  page.stock = text;
  if (save) {
    try { localStorage.setItem(kStockKey, text); } catch { /* private mode: the stock lasts the visit */ }
  }
  const n = countValues(text);
  $('stock-count').textContent = n ? `${n} value${n > 1 ? 's' : ''}` : 'empty';
  if (page.state[page.view]?.source === 'stock') { saveHash(); schedule(); }
}

function wire() {
  for (const view of Object.keys(kViews)) {
    const form = controlsOf(view);
    form.addEventListener('input', () => changed(view));
    form.addEventListener('change', () => changed(view));
  }
  const tabs = Object.keys(kViews);
  $('tabs').addEventListener('click', (e) => {
    const tab = e.target.closest('[role=tab]');
    if (tab) selectView(tab.id.slice(4), false);
  });
  $('tabs').addEventListener('keydown', (e) => {
    const at = tabs.indexOf(page.view);
    const next = { ArrowRight: at + 1, ArrowLeft: at - 1, Home: 0, End: tabs.length - 1 }[e.key];
    if (next === undefined) return;
    e.preventDefault();
    selectView(tabs[(next + tabs.length) % tabs.length], true);
  });
  document.addEventListener('click', (e) => {
    const button = e.target.closest('button');
    if (!button) return;
    if (button.dataset.download) download(button.dataset.download);
    if (button.hasAttribute('data-copy-link')) {
      navigator.clipboard?.writeText(location.href).then(
        () => { button.textContent = 'Link copied'; },
        () => { button.textContent = 'Copy the address bar'; });
    }
  });
  $('stock-text').addEventListener('input', (e) => setStock(e.target.value, true));
  $('stock-file').addEventListener('change', async (e) => {
    const file = e.target.files[0];
    if (!file) return;
    const text = await file.text();
    $('stock-text').value = text;
    setStock(text, true);
    e.target.value = '';
  });
  $('stock-clear').addEventListener('click', () => { $('stock-text').value = ''; setStock('', true); });
  window.addEventListener('hashchange', () => applyHash());
}

function applyHash() {
  const fromHash = readHash();
  if (fromHash?.values != null) {
    $('stock-text').value = fromHash.values;
    setStock(fromHash.values, false);
  }
  if (fromHash) page.state[fromHash.view] = fromHash.state;
  selectView(fromHash ? fromHash.view : page.view, false);
}

async function main() {
  wire();
  let stored = '';
  try { stored = localStorage.getItem(kStockKey) || ''; } catch { /* no storage: start empty */ }
  $('stock-text').value = stored;
  setStock(stored, false);
  try {
    if (typeof createOhmpair !== 'function') throw new Error('ohmpair.js did not load');
    page.engine = await createOhmpair();
    page.defaults = JSON.parse(page.engine.defaults());
    const names = JSON.parse(page.engine.seriesNames());
    $('series-names').innerHTML = [...names, 'E96+E24', 'E48+E24', 'E24+E12']
      .map((n) => `<option value="${n}">`).join('');
    $('pairs-set').insertAdjacentHTML('beforeend',
      names.map((n) => `<option value="${n}">series ${n}</option>`).join(''));
  } catch (err) {
    $('engine-status').textContent = `The engine could not start (${err.message || err}). Serve this folder over http(s); a file:// page cannot load WebAssembly.`;
    $('engine-status').classList.add('failed');
    return;
  }
  $('engine-status').textContent = '';
  for (const view of Object.keys(kViews)) page.state[view] = startState(view);
  applyHash();
}

main();
