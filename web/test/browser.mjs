// One headless Chromium session walks through the page's views and checks them against ohmpair-list.
//
//   node browser.mjs [--site DIR] [--ohmpair-list PATH] [--out DIR]
//
// DIR defaults to build-web/site, PATH to $OHMPAIR_LIST or build/src/ohmpair-list,
// the screenshots go to build-web/screenshots. Exits 1 at the first failed check.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve, launchOptions } from './serve.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const at = argv.indexOf(name);
  return at >= 0 ? argv[at + 1] : fallback;
};
const siteDir = path.resolve(option('--site', path.join(repo, 'build-web/site')));
const listTool = path.resolve(option('--ohmpair-list', process.env.OHMPAIR_LIST || path.join(repo, 'build/src/ohmpair-list')));
const outDir = path.resolve(option('--out', path.join(repo, 'build-web/screenshots')));
for (const [what, file] of [['the site', path.join(siteDir, 'ohmpair.wasm')], ['ohmpair-list', listTool]]) {
  if (!fs.existsSync(file)) {
    console.error(`browser test: ${what} is missing: ${file}`);
    process.exit(1);
  }
}
fs.mkdirSync(outDir, { recursive: true });
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'ohmpair-browser-'));
const downloads = path.join(work, 'downloads');
fs.mkdirSync(downloads);
const stockFile = path.join(work, 'stock.txt');

// The command line's answer to the same question.
function cli(args, stdin) {
  const run = spawnSync(listTool, args, { encoding: 'utf8', input: stdin });
  return { out: run.stdout, err: run.stderr.replace(/^ohmpair-list: /, '').trimEnd(), status: run.status };
}

let step = '';
const steps = [];
async function check(name, body) {
  step = name;
  const t0 = Date.now();
  await body();
  steps.push(`ok  ${name} (${Date.now() - t0} ms)`);
  console.log(steps.at(-1));
}

const site = await serve(siteDir);
const browser = await puppeteer.launch(launchOptions());
const failures = [];
try {
  const page = await browser.newPage();
  page.on('pageerror', (e) => failures.push(`page error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') failures.push(`console error: ${m.text()}`); });
  // Offline: the page may load nothing from anywhere but the server.
  await page.setRequestInterception(true);
  page.on('request', (r) => {
    if (r.url().startsWith(site.url) || r.url().startsWith('data:') || r.url().startsWith('blob:')) r.continue();
    else { failures.push(`request outside the site: ${r.url()}`); r.abort(); }
  });
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.setViewport({ width: 1280, height: 900 });

  const view = () => page.evaluate(() => window.ohmpairPage.view);
  const updates = () => page.evaluate(() => window.ohmpairPage.updates);
  // Runs `action`, then waits for the page to have answered the new question.
  async function answered(action) {
    const before = await updates();
    await action();
    await page.waitForFunction((n) => {
      const p = window.ohmpairPage;
      return p.updates > n && !p.pending && !document.getElementById(`results-${p.view}`).hasAttribute('aria-busy');
    }, { timeout: 20000 }, before).catch(async (err) => {
      const p = await page.evaluate(() => ({ updates: window.ohmpairPage.updates, pending: window.ohmpairPage.pending,
        focus: document.activeElement.id, busy: document.getElementById(`results-${window.ohmpairPage.view}`).getAttribute('aria-busy') }));
      throw new Error(`no answer (${JSON.stringify(p)}, ${before} before): ${err.message}`);
    });
  }
  const results = async () => page.evaluate(() => {
    const box = document.getElementById(`results-${window.ohmpairPage.view}`);
    const rows = [...box.querySelectorAll('tbody tr')].map((tr) => ({
      cls: tr.className,
      head: tr.querySelector('th').textContent.trim(),
      net: tr.querySelector('code.net')?.textContent,
      cells: Object.fromEntries([...tr.querySelectorAll('td')].map((td) => [td.dataset.label, td.textContent.trim()])),
      svg: tr.querySelectorAll('svg.schematic').length,
      bands: tr.querySelectorAll('svg.part').length,
    }));
    return { state: box.dataset.state, caption: box.querySelector('caption')?.textContent ?? '',
      command: box.querySelector('.command code')?.textContent ?? '', rows, tables: box.querySelectorAll('table').length };
  });
  async function typeInto(selector, text) {
    await page.click(selector, { clickCount: 3 });
    await page.keyboard.press('Backspace');
    if (text) await page.type(selector, text);
  }
  const setField = (selector, text) => answered(() => typeInto(selector, text));
  async function downloaded(kind) {
    for (const f of fs.readdirSync(downloads)) fs.rmSync(path.join(downloads, f));
    await page.click(`#results-${await view()} [data-download=${kind}]`);
    const deadline = Date.now() + 10000;
    for (;;) {
      const done = fs.readdirSync(downloads).filter((f) => f.endsWith(`.${kind}`));
      if (done.length) return fs.readFileSync(path.join(downloads, done[0]), 'utf8');
      if (Date.now() > deadline) throw new Error(`no ${kind} download`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  const controlValues = (ids) => page.evaluate((list) => list.map((id) => document.getElementById(id).value), ids);

  await check('the networks view opens with ohmpair-list\'s defaults and answers', async () => {
    await page.goto(site.url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.ohmpairPage?.updates > 0, { timeout: 10000 });
    const defaults = await page.evaluate(() => window.ohmpairPage.defaults.networks);
    const [resistors, series, best, range, only] = await controlValues(
      ['networks-resistors', 'networks-series', 'networks-best', 'networks-range', 'networks-only']);
    assert.deepEqual({ resistors, series, best, range, only },
      { resistors: defaults.resistors, series: defaults.series, best: defaults.best, range: defaults.range, only: defaults.only });
    const r = await results();
    assert.equal(r.state, 'answer');
    assert.equal(r.rows.length, Number(defaults.best));
    assert.match(r.rows[0].cls, /best/);
    assert.match(r.rows[0].head, /best/);
    const native = cli(['-n', resistors, '-s', series, '-b', best, '--range', range, '4k7']);
    assert.equal(r.caption, native.out.split('\n')[0]);
  });

  await check('typing a target key by key updates the table at every key', async () => {
    await answered(() => typeInto('#networks-target', ''));
    assert.equal((await results()).state, 'empty');
    let typed = '';
    for (const key of '27k4') {
      typed += key;
      await answered(() => page.keyboard.type(key));
      const r = await results();
      assert.equal(r.state, 'answer', `after ${typed}`);
      const native = cli(['-b', '10', typed]);
      assert.equal(r.caption, native.out.split('\n')[0], `after ${typed}`);
      assert.equal(r.rows[0].net, native.out.split('\n')[2].split(/\s{2,}/)[0], `after ${typed}`);
    }
  });

  await check('every network option reaches the answers; text, schematic and bands on every row', async () => {
    await answered(() => page.select('#networks-resistors', '3'));
    await setField('#networks-series', 'E96+E24');
    await answered(() => page.select('#networks-only', 'parallel'));
    await setField('#networks-best', '5');
    await setField('#networks-range', '10..1M');
    let r = await results();
    const args = ['-n', '3', '-s', 'E96+E24', '-p', '-b', '5', '--range', '10..1M', '27k4'];
    assert.equal(r.command, `ohmpair-list ${args.join(' ')}`);
    let native = cli(args);
    assert.equal(r.caption, native.out.split('\n')[0]);
    assert.deepEqual(r.rows.map((row) => row.net), native.out.trimEnd().split('\n').slice(2).map((l) => l.split(/\s{2,}/)[0]));
    for (const row of r.rows) {
      assert.doesNotMatch(row.net, /\+/);
      assert.equal(row.svg, 1);
      assert.ok(row.bands >= 1, `bands for ${row.net}`);
      assert.match(row.cells['Worst case'], /^\S+ \.\. \S+ Ω$/);
    }
    const leaveOut = r.rows[0].net.split(' || ')[0].replace(/[()]/g, '');
    await setField('#networks-exclude', leaveOut);
    args.splice(args.length - 1, 0, '--exclude', leaveOut);
    r = await results();
    native = cli(args);
    assert.deepEqual(r.rows.map((row) => row.net), native.out.trimEnd().split('\n').slice(2).map((l) => l.split(/\s{2,}/)[0]));
    assert.ok(r.rows.every((row) => !row.net.split(/[ |()]+/).includes(leaveOut)), `${leaveOut} left out`);
    await answered(() => page.select('#networks-only', 'series'));
    r = await results();
    assert.ok(r.rows.every((row) => !row.net.includes('||')), 'series only');
    assert.match(r.caption, /in series/);
  });

  await check('the answers\' numbers and bands are those of the engine\'s answers', async () => {
    const ok = await page.evaluate(async () => {
      const { rkm, parseNetwork, partsOf } = await import('./notation.js');
      const p = window.ohmpairPage;
      const answers = p.last.networks.response.answers;
      // The page's RKM labels must be the command line's, value by value.
      return answers.every((a) => partsOf(parseNetwork(a.network_ohms)).map((x) => rkm(Number(x.text))).join()
        === partsOf(parseNetwork(a.network)).map((x) => x.text).join());
    });
    assert.ok(ok, 'RKM labels');
    const bands = await page.evaluate(async () => {
      const { colourCode } = await import('./bands.js');
      const show = (v, t) => { const c = colourCode(v, t); return c.bands ? [...c.bands, c.tolerance ?? '-'].join(' ') : c.note; };
      return [show(4700, 5), show(4700, 1), show(2740, 2), show(0.47, 10), show(1e6, 20), show(1234.5, 1), show(12.1, 0.5)];
    });
    assert.deepEqual(bands, ['yellow violet red gold', 'yellow violet black brown brown', 'red violet yellow brown red',
      'yellow violet silver silver', 'brown black green -', 'no colour code: more than three significant digits',
      'brown red brown gold green']);
  });

  await check('the worst case and the bands follow the series\' tolerance or the one given', async () => {
    await answered(() => page.select('#networks-resistors', '1'));
    await setField('#networks-series', 'E24');
    await setField('#networks-exclude', '');
    await setField('#networks-target', '4k7');
    const first = async () => (await results()).rows[0];
    let row = await first();
    assert.equal(row.net, '4k7');
    assert.equal(row.cells['Worst case'], '4465 .. 4935 Ω');
    assert.match(row.cells.Parts, /yellow violet red gold/);
    await setField('#networks-tolerance', '1');
    row = await first();
    assert.equal(row.cells['Worst case'], '4653 .. 4747 Ω');
    assert.match(row.cells.Parts, /yellow violet black brown brown/);
    await setField('#networks-tolerance', '');
    await answered(() => page.select('#networks-resistors', '3'));
  });

  await check('ranked by the worst case, the answers are the command line\'s', async () => {
    await answered(() => page.select('#networks-rank', 'worst'));
    const r = await results();
    const args = ['-n', '3', '-s', 'E24', '--series-only', '--rank', 'worst', '-b', '5', '--range', '10..1M', '4k7'];
    assert.equal(r.command, `ohmpair-list ${args.join(' ')}`);
    const native = cli(args);
    assert.equal(r.caption, native.out.split('\n')[0]);
    assert.match(r.caption, /by the worst case$/);
    assert.deepEqual(r.rows.map((row) => row.net), native.out.trimEnd().split('\n').slice(2).map((l) => l.split(/\s{2,}/)[0]));
    await answered(() => page.select('#networks-rank', 'nominal'));
  });

  await check('a bad target shows the command line\'s message beside the field and no table', async () => {
    await setField('#networks-target', '4m7');
    const r = await results();
    assert.equal(r.state, 'error');
    assert.equal(r.tables, 0);
    const native = cli(['4m7']);
    assert.equal(native.status, 2);
    const field = await page.evaluate(() => {
      const input = document.getElementById('networks-target');
      const msg = document.getElementById('networks-target-msg');
      return { invalid: input.getAttribute('aria-invalid'), describedBy: input.getAttribute('aria-describedby'),
        role: msg.getAttribute('role'), text: msg.textContent, hasDownload: !!document.querySelector('#results-networks [data-download]') };
    });
    assert.deepEqual(field, { invalid: 'true', describedBy: 'networks-target-hint networks-target-msg', role: 'alert',
      text: native.err, hasDownload: false });
    await setField('#networks-range', '1M..10');
    await setField('#networks-target', '4k7');
    const rangeMsg = await page.$eval('#networks-range-msg', (e) => e.textContent);
    assert.equal(rangeMsg, cli(['-n', '3', '--range', '1M..10', '4k7']).err);
    assert.equal((await results()).state, 'error');
    await setField('#networks-range', '1..10M');
  });

  await check('CSV and JSON downloads equal ohmpair-list\'s for 3 parts of E96', async () => {
    await setField('#networks-series', 'E96');
    await setField('#networks-exclude', '');
    await answered(() => page.select('#networks-only', 'any'));
    await setField('#networks-best', '10');
    const args = ['-n', '3', '-s', 'E96', '-b', '10', '--range', '1..10M', '4k7'];
    assert.equal((await results()).command, `ohmpair-list ${args.join(' ')}`);
    assert.equal(await downloaded('csv'), cli([...args, '-f', 'csv']).out);
    assert.equal(await downloaded('json'), cli([...args, '-f', 'json']).out);
  });

  const stock = '# drawer 3\n4k7\n10k\n2k2\n1k\n330R\n';
  await check('a pasted stock list is used and survives a reload', async () => {
    await page.click('#stock summary');
    await answered(() => page.click('input[name=networks-source][value=stock]'));
    assert.equal((await results()).state, 'error', 'an empty stock is no answer');
    await page.focus('#stock-text');
    await answered(() => page.evaluate((text) => {
      // What a paste does: the text arrives in one input event.
      const area = document.getElementById('stock-text');
      area.value = text;
      area.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
    }, stock));
    fs.writeFileSync(stockFile, stock);
    const args = ['-n', '3', '--values', stockFile, '-b', '10', '--range', '1..10M', '4k7'];
    // The command line names the file where the page has none.
    const anyParts = (header) => header.replace(/parts .*?, /, 'parts *, ');
    const verify = async () => {
      const r = await results();
      assert.equal(r.state, 'answer');
      assert.equal(anyParts(r.caption), anyParts(cli(args).out.split('\n')[0]));
      assert.equal(await downloaded('csv'), cli([...args, '-f', 'csv']).out);
    };
    await verify();
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.ohmpairPage?.updates > 0 && !window.ohmpairPage.pending);
    assert.equal(await page.$eval('#stock-text', (e) => e.value), stock);
    await verify();
    // Without the address's copy of it, the browser's storage still has it.
    await page.goto(site.url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.ohmpairPage?.updates > 0);
    assert.equal(await page.$eval('#stock-text', (e) => e.value), stock);
    await page.goBack({ waitUntil: 'load' });
    await page.waitForFunction(() => window.ohmpairPage?.updates > 0 && !window.ohmpairPage.pending);
    await verify();
    await answered(() => page.click('input[name=networks-source][value=series]'));
  });

  await check('the divider view: ratio, regulator, bounds, tolerance, and their messages', async () => {
    await answered(() => page.click('#tab-divider'));
    const defaults = await page.evaluate(() => window.ohmpairPage.defaults.divider);
    const [series, best, total] = await controlValues(['divider-series', 'divider-best', 'divider-total']);
    assert.deepEqual({ series, best, total }, { series: defaults.series, best: defaults.best, total: defaults.total });
    let args = ['--divider', '1/3', '-s', series, '--total', total, '-b', best];
    let r = await results();
    assert.equal(r.command, `ohmpair-list ${args.join(' ')}`);
    assert.equal(r.caption, cli(args).out.split('\n')[0]);
    assert.equal(await downloaded('csv'), cli([...args, '-f', 'csv']).out);
    assert.match(r.rows[0].cls, /best/);
    assert.equal(r.rows[0].svg, 1);
    assert.equal(r.rows[0].bands, 2);
    await setField('#divider-total', '10k..100k');
    await setField('#divider-r2', '..20k');
    await setField('#divider-tolerance', '0.5');
    args = ['--divider', '1/3', '-s', series, '--total', '10k..100k', '--r2', '..20k', '--tolerance', '0.5', '-b', best];
    assert.equal(await downloaded('csv'), cli([...args, '-f', 'csv']).out);
    await setField('#divider-ratio', '1.5');
    assert.equal(await page.$eval('#divider-ratio-msg', (e) => e.textContent), cli(['--divider', '1.5']).err);
    assert.equal((await results()).state, 'error');
    await setField('#divider-ratio', '1/3');
    await answered(() => page.click('input[name=divider-kind][value=regulator]'));
    args = ['--vref', '0.8', '--vout', '3.3', '-s', series, '--total', '10k..100k', '--r2', '..20k', '--tolerance', '0.5', '-b', best];
    r = await results();
    assert.equal(r.caption, cli(args).out.split('\n')[0]);
    assert.equal(await downloaded('csv'), cli([...args, '-f', 'csv']).out);
    const nativeRow = cli(args).out.split('\n')[2].trim().split(/\s+/);
    assert.equal(r.rows[0].net, `R1 ${nativeRow[0]}, R2 ${nativeRow[1]}`);
    assert.equal(r.rows[0].cells.Vout, `${nativeRow[2]} V`);
    await setField('#divider-vout', '0.5');
    assert.equal(await page.$eval('#divider-vout-msg', (e) => e.textContent), cli(['--vref', '0.8', '--vout', '0.5']).err);
    await setField('#divider-vout', '3.3');
    // Bounds that leave no pair: the command line's words, not an empty table.
    await setField('#divider-total', '1..1.5');
    r = await results();
    assert.equal(r.state, 'error');
    assert.equal(r.tables, 0);
    const noPair = cli([...args.slice(0, 6), '--total', '1..1.5', ...args.slice(8)]);
    assert.equal(noPair.status, 1);
    // The engine names the bound at fault (R2's when both are given).
    assert.deepEqual(await page.$$eval('#view-divider .msg', (all) => all.map((e) => e.textContent).filter(Boolean)), [noPair.err]);
    await setField('#divider-total', '10k..100k');
    // Own parts have no series tolerance: the message lands at the tolerance.
    await setField('#divider-tolerance', '');
    await answered(() => page.click('input[name=divider-source][value=stock]'));
    const nativeTol = cli(['--vref', '0.8', '--vout', '3.3', '--values', stockFile]);
    assert.equal(nativeTol.status, 2);
    assert.equal(await page.$eval('#divider-tolerance-msg', (e) => e.textContent), nativeTol.err);
    await setField('#divider-tolerance', '5');
    assert.equal((await results()).state, 'answer');
  });

  let link;
  let linked;
  await check('a link reproduces the view', async () => {
    link = page.url();
    assert.match(link, /#divider\?/);
    const html = await page.$eval('#results-divider', (e) => e.innerHTML);
    const other = await browser.newPage();
    await other.goto(link, { waitUntil: 'load' });
    await other.waitForFunction(() => window.ohmpairPage?.updates > 0 && !window.ohmpairPage.pending);
    linked = await other.$eval('#results-divider', (e) => e.innerHTML);
    assert.equal(await other.evaluate(() => window.ohmpairPage.view), 'divider');
    assert.equal(linked, html);
    await other.close();
  });

  // The kind of drawing on each row: 'divider', 'divider arms', 'opamp', 'ratio'.
  const drawings = () => page.$$eval('#results-divider tbody tr', (rows) =>
    rows.map((tr) => tr.querySelector('svg.schematic')?.getAttribute('class').replace('schematic ', '')));
  const partCount = (net) => net.replace(/^R1 /, '').split(/, R2 | \+ | \|\| /).length;
  let gainLink;
  await check('gains, inverting gains and R1/R2: typed key by key, drawn, the command line\'s answers', async () => {
    await answered(() => page.click('input[name=divider-source][value=series]'));
    await setField('#divider-tolerance', '');
    await setField('#divider-total', '');
    await setField('#divider-r2', '');
    await answered(() => page.click('input[name=divider-kind][value=gain]'));
    await setField('#divider-gain', '');
    assert.equal((await results()).state, 'empty');
    let typed = '';
    for (const key of '12.5') {
      typed += key;
      // The download below takes the focus: back to the end of the field.
      await page.focus('#divider-gain');
      await answered(() => page.keyboard.type(key));
      const r = await results();
      const native = cli(['--gain', typed, '-s', 'E96', '-b', '10', '-f', 'csv']);
      if (native.status !== 0) {
        assert.equal(r.state, 'error', `after ${typed}`);
        assert.equal(await page.$eval('#divider-gain-msg', (e) => e.textContent), native.err, `after ${typed}`);
        continue;
      }
      assert.equal(r.state, 'answer', `after ${typed}`);
      assert.equal(r.command, `ohmpair-list --gain ${typed} -s E96 -b 10`);
      assert.equal(await downloaded('csv'), native.out, `after ${typed}`);
    }
    assert.ok((await drawings()).every((d) => d === 'opamp'));
    // A gain of 1 or less is no non-inverting amplifier's: the command line's words at the field.
    await setField('#divider-gain', '0.5');
    assert.equal((await results()).state, 'error');
    assert.equal(await page.$eval('#divider-gain-msg', (e) => e.textContent), cli(['--gain', '0.5']).err);
    assert.equal(await page.$eval('#divider-gain', (e) => e.getAttribute('aria-invalid')), 'true');
    await setField('#divider-gain', '7.3');
    await answered(() => page.select('#divider-resistors', '4'));
    await setField('#divider-series', 'E12');
    let args = ['--gain', '7.3', '-n', '4', '-s', 'E12', '-b', '10'];
    let r = await results();
    assert.equal(r.command, `ohmpair-list ${args.join(' ')}`);
    assert.equal(r.caption, cli(args).out.split('\n')[0]);
    assert.equal(await downloaded('csv'), cli([...args, '-f', 'csv']).out);
    assert.equal(await downloaded('json'), cli([...args, '-f', 'json']).out);
    // Each row's arms as the CSV names them, every part with its bands.
    const csvRows = cli([...args, '-f', 'csv']).out.trimEnd().split('\n').slice(1).map((l) => l.split(','));
    const expected = await page.evaluate(async (arms) => {
      const { rkm } = await import('./notation.js');
      const named = (text) => text.replace(/\d+(?:\.\d+)?(?:e[+-]?\d+)?/g, (x) => rkm(Number(x)));
      return arms.map(([r1, r2]) => `R1 ${named(r1)}, R2 ${named(r2)}`);
    }, csvRows.map((c) => c.slice(-2)));
    assert.deepEqual(r.rows.map((row) => row.net), expected);
    assert.ok(r.rows.some((row) => partCount(row.net) > 2), 'some answer uses more than two parts');
    for (const row of r.rows) assert.equal(row.bands, new Set(row.net.replace(/^R1 /, '').split(/, R2 | \+ | \|\| /).map((x) => x.replace(/[()]/g, ''))).size, row.net);
    await answered(() => page.click('input[name=divider-kind][value=inverting]'));
    await setField('#divider-inverting_gain', '4.7');
    await answered(() => page.select('#divider-rank', 'worst'));
    args = ['--inverting-gain', '4.7', '-n', '4', '-s', 'E12', '--rank', 'worst', '-b', '10'];
    r = await results();
    assert.equal(r.command, `ohmpair-list ${args.join(' ')}`);
    assert.equal(await downloaded('csv'), cli([...args, '-f', 'csv']).out);
    assert.ok((await drawings()).every((d) => d === 'opamp'));
    assert.match(await page.$eval('#results-divider svg.opamp', (e) => e.getAttribute('aria-label')), /^inverting amplifier/);
    await answered(() => page.select('#divider-rank', 'nominal'));
    await answered(() => page.click('input[name=divider-kind][value=r1r2]'));
    await setField('#divider-r1_r2', '3.3');
    await setField('#divider-r1', '..50k');
    args = ['--ratio', '3.3', '-n', '4', '-s', 'E12', '--r1', '..50k', '-b', '10'];
    assert.equal((await results()).command, `ohmpair-list ${args.join(' ')}`);
    assert.equal(await downloaded('csv'), cli([...args, '-f', 'csv']).out);
    assert.ok((await drawings()).every((d) => d === 'ratio'));
    await setField('#divider-r1', '');
  });

  await check('dividers of network arms, Vin, the impedance and the reference\'s tolerance', async () => {
    await answered(() => page.click('input[name=divider-kind][value=ratio]'));
    await setField('#divider-ratio', '0.1234');
    await answered(() => page.select('#divider-resistors', '3'));
    await setField('#divider-series', 'E24');
    await setField('#divider-vin', '12');
    let args = ['--divider', '0.1234', '-n', '3', '-s', 'E24', '--vin', '12', '-b', '10'];
    let r = await results();
    assert.equal(r.command, `ohmpair-list ${args.join(' ')}`);
    assert.equal(await downloaded('csv'), cli([...args, '-f', 'csv']).out);
    const kinds = await drawings();
    r.rows.forEach((row, i) => assert.equal(kinds[i], partCount(row.net) > 2 ? 'divider arms' : 'divider', row.net));
    assert.ok(kinds.includes('divider arms'));
    const first = cli([...args, '-f', 'json']).out;
    const native = JSON.parse(first)[0].pairs[0];
    assert.equal(r.rows[0].cells['Current, power'].split(' mA')[0], String(Number((native.current_amps * 1e3).toPrecision(6))));
    // Two options that exclude each other: the command line's message at the first.
    await setField('#divider-impedance', '10k');
    await answered(() => page.click('#divider-all_scales'));
    assert.equal(await page.$eval('#divider-impedance-msg', (e) => e.textContent),
      cli([...args, '--impedance', '10k', '--all-scales']).err);
    await answered(() => page.click('#divider-all_scales'));
    args = [...args.slice(0, -2), '--impedance', '10k', '-b', '10'];
    assert.equal((await results()).command, `ohmpair-list ${args.join(' ')}`);
    assert.equal(await downloaded('csv'), cli([...args, '-f', 'csv']).out);
    await setField('#divider-impedance', '');
    await setField('#divider-vin', '');
    await answered(() => page.click('input[name=divider-kind][value=regulator]'));
    await setField('#divider-vref_tolerance', '2');
    await answered(() => page.click('#divider-power'));
    args = ['--vref', '0.8', '--vout', '3.3', '--vref-tolerance', '2', '-n', '3', '-s', 'E24', '--vin', '3.3', '-b', '10'];
    assert.equal((await results()).command, `ohmpair-list ${args.join(' ')}`);
    assert.equal(await downloaded('csv'), cli([...args, '-f', 'csv']).out);
    // The stock's quantities: each value once when its line gives none.
    fs.writeFileSync(stockFile, stock);
    await answered(() => page.click('input[name=divider-source][value=stock]'));
    await setField('#divider-tolerance', '1');
    await answered(() => page.click('#divider-each_once'));
    args = ['--vref', '0.8', '--vout', '3.3', '--vref-tolerance', '2', '-n', '3', '--values', stockFile, '--each-once',
      '--tolerance', '1', '--vin', '3.3', '-b', '10'];
    r = await results();
    assert.equal(r.command, `ohmpair-list ${args.join(' ').replace(stockFile, 'stock.txt')}`);
    const csv = cli([...args, '-f', 'csv']);
    assert.equal(await downloaded('csv'), csv.out);
    // Stock lines without a tolerance take --tolerance's, bands and all.
    const bands = await page.$$eval('#results-divider ul.bands li', (all) => all.map((e) => e.title));
    assert.ok(bands.length > 0 && bands.every((t) => t.split(';')[0].endsWith(' brown')), bands.join('\n'));
    // What ohmpair-list says beside its answers, the page says under the command.
    assert.deepEqual(await page.$$eval('#results-divider .cli-note', (all) => all.map((e) => e.textContent)),
      csv.err ? csv.err.split('\n').map((l) => l.replace(/^ohmpair-list: /, '')) : []);
    await answered(() => page.click('input[name=divider-source][value=series]'));
    await setField('#divider-tolerance', '');
    // The same question again as a gain of 4 parts, for the link and the screenshots.
    await answered(() => page.click('input[name=divider-kind][value=gain]'));
    await answered(() => page.select('#divider-resistors', '4'));
    await setField('#divider-series', 'E12');
    gainLink = page.url();
    const html = await page.$eval('#results-divider', (e) => e.innerHTML);
    const other = await browser.newPage();
    await other.goto(gainLink, { waitUntil: 'load' });
    await other.waitForFunction(() => window.ohmpairPage?.updates > 0 && !window.ohmpairPage.pending);
    assert.equal(await other.$eval('#results-divider', (e) => e.innerHTML), html, 'a shared link answers alike');
    assert.equal(await other.$eval('input[name=divider-kind]:checked', (e) => e.value), 'gain');
    await other.close();
  });

  await check('the pairs view: the calculator\'s list for a class, series or parallel, sorted or not', async () => {
    await answered(() => page.click('#tab-pairs'));
    const defaults = await page.evaluate(() => window.ohmpairPage.defaults.pairs);
    assert.equal(await page.$eval('#pairs-set', (e) => e.value), `c${defaults.class}`);
    const cases = [
      [null, ['-c', defaults.class, '4k7']],
      [() => page.select('#pairs-set', 'c3'), ['-c', '3', '4k7']],
      [() => page.click('input[name=pairs-parallel][value=parallel]'), ['-c', '3', '-p', '4k7']],
      [() => page.click('#pairs-unsorted'), ['-c', '3', '-p', '-u', '4k7']],
      [() => page.select('#pairs-set', 'E24'), ['-s', 'E24', '-p', '-u', '4k7']],
    ];
    for (const [action, args] of cases) {
      if (action) await answered(action);
      const r = await results();
      assert.equal(r.command, `ohmpair-list ${args.join(' ')}`);
      const native = cli([...args, '-f', 'csv']);
      assert.equal(await downloaded('csv'), native.out);
      const rows = native.out.trimEnd().split('\n').slice(1).map((l) => l.split(','));
      assert.equal(r.rows.length, rows.length + 1, 'the closest first, then the list');
      const closest = Math.min(...rows.map((row) => Math.abs(Number(row[4]))));
      assert.match(r.rows[0].cls, /best/);
      assert.equal(Math.abs(Number(r.rows[0].cells.Error.replace(' Ω', ''))), Number(closest.toPrecision(6)));
      assert.ok(r.rows.slice(1).some((row) => /again/.test(row.cls)));
    }
    await setField('#pairs-target', '50');
    assert.equal(await page.$eval('#pairs-target-msg', (e) => e.textContent), cli(['50']).err);
    await setField('#pairs-target', '4k7');
  });

  await check('the keyboard reaches every view, with a visible focus', async () => {
    await page.focus('#tab-pairs');
    await answered(() => page.keyboard.press('ArrowRight'));
    assert.equal(await view(), 'networks');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'tab-networks');
    await answered(() => page.keyboard.press('End'));
    assert.equal(await view(), 'pairs');
    await page.keyboard.press('Tab');
    const focus = await page.evaluate(() => {
      const el = document.activeElement;
      const style = getComputedStyle(el);
      return { id: el.id, outline: style.outlineStyle, width: style.outlineWidth };
    });
    assert.equal(focus.id, 'pairs-target');
    assert.notEqual(focus.outline, 'none');
    assert.notEqual(focus.width, '0px');
  });

  for (const scheme of ['light', 'dark']) {
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    for (const width of [1280, 360]) {
      await check(`screenshots at ${width} px (${scheme}) hold the table`, async () => {
        await page.setViewport({ width, height: 900 });
        const hashes = { networks: '#networks', divider: link.slice(link.indexOf('#')),
          gains: gainLink.slice(gainLink.indexOf('#')), pairs: '#pairs' };
        for (const shot of ['networks', 'divider', 'gains', 'pairs']) {
          if (scheme === 'dark' && shot !== 'networks') continue;
          const name = shot === 'gains' ? 'divider' : shot;
          await page.goto(`${site.url}${hashes[shot]}`, { waitUntil: 'load' });
          await page.reload({ waitUntil: 'load' });
          await page.waitForFunction(() => window.ohmpairPage?.updates > 0 && !window.ohmpairPage.pending);
          const fit = await page.evaluate((n) => {
            const table = document.querySelector(`#results-${n} table`);
            const rows = [...table.querySelectorAll('tbody tr')];
            const right = Math.max(...[...document.querySelectorAll(`#view-${n} *`)].map((e) => e.getBoundingClientRect().right));
            return { rows: rows.length, tableWidth: table.getBoundingClientRect().width, right,
              scroll: document.documentElement.scrollWidth, inner: innerWidth, bg: getComputedStyle(document.body).backgroundColor };
          }, name);
          assert.ok(fit.rows > 0, `${name}: rows`);
          assert.ok(fit.scroll <= fit.inner, `${name}: page ${fit.scroll} px wide in ${fit.inner}`);
          assert.ok(fit.right <= fit.inner + 0.5, `${name}: something ends at ${fit.right} px in ${fit.inner}`);
          const [r, g, b] = fit.bg.match(/\d+/g).map(Number);
          assert.equal(r + g + b < 200, scheme === 'dark', `${name}: background ${fit.bg}`);
          await page.screenshot({ path: path.join(outDir, `${shot}-${width}${scheme === 'dark' ? '-dark' : ''}.png`), fullPage: true });
        }
      });
    }
  }
  assert.deepEqual(failures, []);
} catch (err) {
  console.error(`FAILED: ${step}\n${err.stack || err}`);
  if (failures.length) console.error(failures.join('\n'));
  process.exitCode = 1;
} finally {
  await browser.close();
  await site.close();
  fs.rmSync(work, { recursive: true, force: true });
}
if (!process.exitCode) console.log(`browser test: ${steps.length} steps passed; screenshots in ${outDir}`);
