// Runs PhysicsBench twice over in one headless Chromium: the game's web build
// (build-web/, `?scene=PhysicsBench&headless=1`, one minute of game time) and
// the Jolt peer (bench.js beside this file), alternately RUNS times each
// (default 5), each run in a fresh browser context; prints the medians of both
// and our speed as a multiple of Jolt's.
//   node bench/peers/jolt_bench/run.mjs [RUNS]
import { chromium } from 'playwright-core';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const game = path.resolve(here, '../../../build-web');
const runs = Number(process.argv[2] || 5);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm' };

function serve() {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const rel = decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname);
    const base = rel.startsWith('/jolt/') ? here : game;
    const file = path.join(base, rel.replace(/^\/jolt\//, '/'));
    if (!file.startsWith(base + path.sep)) { res.writeHead(403); res.end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

/// Opens `url` in a fresh context and resolves with its figures (name=value
/// pairs of every console line) once a line names `last`.
async function figuresOf(browser, url, last) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const lines = [];
  const done = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`${url}: no ${last} within 300 s; last lines:\n  ` +
                                                    lines.slice(-8).join('\n  '))), 300000);
    page.on('console', (m) => {
      lines.push(m.text());
      if (m.text().includes(last + '=')) { clearTimeout(timer); setTimeout(resolve, 200); }
    });
    page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  });
  await page.goto(url);
  await done;
  await context.close();
  const figures = {};
  for (const line of lines) {
    for (const m of line.matchAll(/([a-z_]+)=([-0-9.]+)/g)) figures[m[1]] ??= Number(m[2]);
  }
  return figures;
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const server = await serve();
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
});
const names = ['game_seconds_per_wall_second', 'bench_distance', 'bench_trigger_entries', 'bench_offset_max', 'bench_up_min'];
const results = { ours: [], jolt: [] };
try {
  for (let i = 0; i < runs; i++) {
    results.ours.push(await figuresOf(browser, `${base}/?scene=PhysicsBench&headless=1&no-ads=1&seconds=60&stats=1`,
                                      'bench_up_min'));
    results.jolt.push(await figuresOf(browser, `${base}/jolt/index.html`, 'bench_up_min'));
  }
} finally {
  await browser.close();
  server.close();
}
const row = {};
for (const who of ['ours', 'jolt']) {
  row[who] = Object.fromEntries(names.map((n) => [n, median(results[who].map((f) => f[n]))]));
  console.log(`${who.padEnd(5)} ` + names.map((n) => `${n}=${row[who][n]}`).join(' '));
}
const ratio = row.ours.game_seconds_per_wall_second / row.jolt.game_seconds_per_wall_second;
console.log(`ours/jolt=${ratio.toFixed(2)} (medians of ${runs} runs each, the same headless Chromium)`);
