// Measures the web build in headless Chromium, one or more builds side by side
// (their runs alternated, so that a busy machine weighs on each alike):
//   node tests/web/bench.mjs start [--runs N] [--profile FILE] [DIR ...]
//       the menu's first frame on slow 4G (1.6 Mbit/s, 150 ms, CPU x4), fresh browser profile each run
//   node tests/web/bench.mjs level1 [--runs N] [--seconds S] [--query Q] [DIR ...]
//       Level1 with the autopilot at 844x390 at pixel ratio 3: frames a second and the render scale
//       it settles on (Q is added to the page's query: render_scale=0.5 pins the scale)
// --show RE prints the game's lines that match RE; --ratio R makes the phone's pixel ratio R (default 3).
// A DIR is a folder holding a built page (default build-web/). Prints each run and each build's median.
import { chromium } from 'playwright-core';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const argv = process.argv.slice(2);
const mode = argv.shift();
const option = (name, fallback) => {
  const i = argv.indexOf(name);
  if (i < 0) return fallback;
  const [, value] = argv.splice(i, 2);
  return value;
};
const runs = parseInt(option('--runs', '5'), 10);
const seconds = parseFloat(option('--seconds', '40'));
const extraQuery = option('--query', '');
const profileFile = option('--profile', '');
const show = option('--show', '');  // prints the game's lines matching this
const ratio = parseFloat(option('--ratio', '3'));  // the phone's device pixel ratio
const dirs = (argv.length ? argv : [path.resolve(here, '../../build-web')]).map((d) => path.resolve(d));
if (!['start', 'level1'].includes(mode)) {
  console.error('usage: bench.mjs start|level1 [--runs N] [--seconds S] [--query Q] [--profile FILE] [DIR ...]');
  process.exit(2);
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
/// A static server of one page folder, serving the precompressed copies.
function serve(root) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const file = path.join(root, decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname));
    if (!file.startsWith(root + path.sep)) { res.writeHead(403); res.end(); return; }
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' };
    let body = file;
    if (String(req.headers['accept-encoding'] || '').includes('br') && fs.existsSync(file + '.br')) {
      body = file + '.br';
      headers['Content-Encoding'] = 'br';
    }
    fs.readFile(body, (err, data) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, headers);
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const servers = await Promise.all(dirs.map(serve));
const bases = servers.map((s) => `http://127.0.0.1:${s.address().port}/`);
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist', '--no-sandbox',
         '--autoplay-policy=no-user-gesture-required'],
});
const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: ratio, hasTouch: true, isMobile: true };

/// Opens the page; resolves `line(re)` with the first console line matching re.
async function open(context, url, before) {
  const page = await context.newPage();
  const lines = [];
  const waiters = [];
  page.on('console', (m) => {
    lines.push(m.text());
    if (show && new RegExp(show).test(m.text())) console.log('  | ' + m.text());
    for (const w of waiters.slice()) if (w.re.test(m.text())) { waiters.splice(waiters.indexOf(w), 1); w.resolve(m.text()); }
  });
  const line = (re, ms = 180000) => {
    const seen = lines.find((l) => re.test(l));
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      waiters.push({ re, resolve });
      setTimeout(() => reject(new Error(`no line ${re}; last: ${lines.slice(-5).join(' | ')}`)), ms);
    });
  };
  if (before) await before(page);
  await page.goto(url);
  return { page, lines, line };
}

async function startRun(base, profileTo) {
  const context = await browser.newContext(phone);
  try {
    let cdp;
    const game = await open(context, base + '?no-ads=1&windowed=1&no-offline=1' + (extraQuery ? '&' + extraQuery : ''),
      async (page) => {
        cdp = await context.newCDPSession(page);
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', {
          offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
        if (profileTo) {
          await cdp.send('Profiler.enable');
          await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
          await cdp.send('Profiler.start');
        }
      });
    const first = parseInt((await game.line(/^web_first_frame_ms=/)).split('=')[1], 10);
    const wasm = await game.page.evaluate(() => {
      const e = performance.getEntriesByType('resource').find((r) => r.name.endsWith('/index.wasm'));
      return e ? Math.round(e.responseEnd) : 0;
    });
    if (profileTo) {
      const { profile } = await cdp.send('Profiler.stop');
      fs.writeFileSync(profileTo, JSON.stringify(profile));
    }
    return { value: first, text: `first frame ${first} ms (code in at ${wasm} ms)` };
  } finally {
    await context.close();
  }
}

async function level1Run(base) {
  const context = await browser.newContext(phone);
  try {
    const game = await open(context, base + `?scene=Level1&autopilot=1&no-ads=1&windowed=1&no-offline=1&stats=1&seconds=${seconds}` +
      (extraQuery ? '&' + extraQuery : ''));
    await game.line(/^trainsim: exit /, (seconds + 120) * 1000);
    const stats = game.lines.find((l) => l.startsWith('frames='));
    const wall = parseFloat(/wall_seconds=([\d.]+)/.exec(stats)[1]);
    const frames = parseInt(/frames=(\d+)/.exec(stats)[1], 10);
    const value = (name) => (game.lines.find((l) => l.startsWith(name + '=')) || '=?').split('=')[1];
    const steps = game.lines.filter((l) => /render scale/.test(l)).map((l) => l.replace(/^.*render scale /, ''));
    const render = /render_ms_p50=([\d.]+)/.exec(stats)[1];
    return { value: frames / wall,
             text: `${(frames / wall).toFixed(1)} fps, render p50 ${render} ms, scale ${value('render_scale')}, ` +
                   `quality ${value('graphics_quality')}, 3D view ${value('screen_pixels')}` +
                   (steps.length ? `; steps ${steps.join(', ')}` : '') };
  } finally {
    await context.close();
  }
}

const results = dirs.map(() => []);
for (let r = 0; r < runs; r++) {
  for (let i = 0; i < dirs.length; i++) {
    const profileTo = profileFile && r === 0 ? profileFile.replace(/(\.\w+)?$/, `-${i}$1`) : '';
    const out = mode === 'start' ? await startRun(bases[i], profileTo) : await level1Run(bases[i]);
    results[i].push(out.value);
    console.log(`${path.basename(dirs[i])} run ${r + 1}: ${out.text}`);
  }
}
const median = (a) => { const s = a.slice().sort((x, y) => x - y); return s.length % 2 ? s[s.length >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2; };
for (let i = 0; i < dirs.length; i++) {
  console.log(`${dirs[i]}: median ${median(results[i]).toFixed(mode === 'start' ? 0 : 1)}${mode === 'start' ? ' ms' : ' fps'} ` +
              `of ${results[i].map((v) => v.toFixed(mode === 'start' ? 0 : 1)).join(', ')}`);
}
await browser.close();
for (const s of servers) s.close();
