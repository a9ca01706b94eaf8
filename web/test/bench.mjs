// The page's figures in headless Chromium: load to first answers, the work per keystroke, the gzipped size.
//
//   node bench.mjs [--site DIR] [--runs N]
//
// Prints figures only; the goals (300 ms, 16 ms, 150 KB) are for people to read against.

import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve, launchOptions } from './serve.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const argv = process.argv.slice(2);
const option = (name, fallback) => (argv.includes(name) ? argv[argv.indexOf(name) + 1] : fallback);
const siteDir = path.resolve(option('--site', path.join(repo, 'build-web/site')));
const runs = Number(option('--runs', '7'));

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const fmt = (xs) => `median ${median(xs).toFixed(1)} ms, min ${Math.min(...xs).toFixed(1)}, max ${Math.max(...xs).toFixed(1)} (${xs.length})`;

const site = await serve(siteDir);
const browser = await puppeteer.launch(launchOptions());
try {
  const loads = [];
  for (let i = 0; i < runs; i++) {
    const page = await browser.newPage();
    await page.setCacheEnabled(false);
    await page.setViewport({ width: 1280, height: 900 });
    await page.goto(site.url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.ohmpairPage?.firstAnswerMs != null);
    loads.push(await page.evaluate(() => window.ohmpairPage.firstAnswerMs));
    await page.close();
  }
  console.log(`load to first answers (networks, 4k7, defaults; cache off): ${fmt(loads)}`);

  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 900 });
  await page.goto(`${site.url}#networks?target=&resistors=3&series=E96&best=10&only=any&range=1..10M&source=series`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.ohmpairPage?.updates > 0);
  const work = [];
  const solve = [];
  const latency = [];
  await page.focus('#networks-target');
  for (let round = 0; round < 3; round++) {
    for (const key of ['4', 'k', '7', '5', '6', 'Backspace', 'Backspace', 'Backspace', 'Backspace', 'Backspace']) {
      const before = await page.evaluate(() => window.ohmpairPage.updates);
      await page.keyboard.press(key);
      await page.waitForFunction((n) => window.ohmpairPage.updates > n, {}, before);
      const t = await page.evaluate(() => window.ohmpairPage.timing);
      if (t.solveMs == null) continue; // the emptied field: no question
      work.push(t.ms);
      solve.push(t.solveMs);
      latency.push(t.latencyMs);
    }
  }
  console.log(`per keystroke, 3 resistors over E96: solve ${fmt(solve)}`);
  console.log(`  solve and drawing the table: ${fmt(work)}`);
  console.log(`  input event to answers drawn (the solve waits its turn behind rendering): ${fmt(latency)}`);

  // The divider view's gains, typed key by key, for each count of parts
  // over E96: the arms' tables are built once, at the first key.
  for (const resistors of ['2', '3', '4']) {
    await page.goto(`${site.url}#divider?kind=gain&gain=&resistors=${resistors}&series=E96&source=series`, { waitUntil: 'load' });
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.ohmpairPage?.updates > 0 && !window.ohmpairPage.pending);
    await page.focus('#divider-gain');
    const gainSolve = [];
    const gainWork = [];
    const gainLatency = [];
    let first = null;
    for (let round = 0; round < 3; round++) {
      for (const key of ['1', '2', '.', '5', '7', 'Backspace', 'Backspace', 'Backspace', 'Backspace', 'Backspace']) {
        const before = await page.evaluate(() => window.ohmpairPage.updates);
        await page.keyboard.press(key);
        await page.waitForFunction((n) => window.ohmpairPage.updates > n && !window.ohmpairPage.pending, {}, before);
        const t = await page.evaluate(() => window.ohmpairPage.timing);
        if (t.solveMs == null) continue;
        const answeredHere = await page.evaluate(() => document.getElementById('results-divider').dataset.state === 'answer');
        if (first === null && answeredHere) { first = t.solveMs; continue; } // the arms' tables built here
        gainSolve.push(t.solveMs);
        gainWork.push(t.ms);
        gainLatency.push(t.latencyMs);
      }
    }
    console.log(`per keystroke, a gain from ${resistors} resistors over E96: first answer (tables built) ${first.toFixed(1)} ms; then solve ${fmt(gainSolve)}`);
    console.log(`  solve and drawing the table: ${fmt(gainWork)}`);
    console.log(`  input event to answers drawn (after a 200 ms pause in typing once two solves took over 50 ms): ${fmt(gainLatency)}`);
  }

  let total = 0;
  const parts = [];
  for (const file of fs.readdirSync(siteDir).sort()) {
    if (!/\.(html|js|css|wasm)$/.test(file)) continue;
    const gz = zlib.gzipSync(fs.readFileSync(path.join(siteDir, file)), { level: 9 }).length;
    total += gz;
    parts.push(`${file} ${(gz / 1024).toFixed(1)}`);
  }
  console.log(`gzipped size of module and page: ${(total / 1024).toFixed(1)} KiB (${parts.join(', ')})`);
} finally {
  await browser.close();
  await site.close();
}
