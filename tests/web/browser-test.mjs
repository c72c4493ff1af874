// Plays the web build (build-web/) in headless Chromium, as a phone's browser
// would: the menu draws, the autopilot completes Level1, two fingers hold the
// throttle and the brake at once, and the coins survive a reload.
// Run by `scripts/web test`; prints "N passed, N failed" and exits 1 on a failure.
import { chromium } from 'playwright-core';
import http from 'node:http';
import https from 'node:https';
import { execFileSync } from 'node:child_process';
import os from 'node:os';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../../build-web');
const scripts = path.join(here, 'scripts');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.txt': 'text/plain' };

function serve() {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const rel = decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname);
    const base = rel.startsWith('/test-scripts/') ? scripts : root;
    const file = path.join(base, rel.replace(/^\/test-scripts\//, '/'));
    if (!file.startsWith(base + path.sep)) { res.writeHead(403); res.end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

/// A small PNG of one colour (the cross-promotion picture the test serves).
function png(width, height, rgb) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buf) => {
    let c = 0xffffffff;
    for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const len = Buffer.alloc(4); len.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type), data]);
    const sum = Buffer.alloc(4); sum.writeUInt32BE(crc(body));
    return Buffer.concat([len, body, sum]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0); header.writeUInt32BE(height, 4);
  header[8] = 8; header[9] = 2;  // 8-bit RGB
  const row = Buffer.concat([Buffer.from([0]), Buffer.from(Array(width).fill(rgb).flat())]);
  const pixels = zlib.deflateSync(Buffer.concat(Array(height).fill(row)));
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
                        chunk('IDAT', pixels), chunk('IEND', Buffer.alloc(0))]);
}

/// The remote configuration's HTTPS server on loopback, with a certificate made
/// for this run; it allows the page's origin (CORS), as a real one must.
async function configServer() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'trainsim-web-'));
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '1', '-subj', '/CN=127.0.0.1',
    '-addext', 'subjectAltName=IP:127.0.0.1', '-keyout', path.join(dir, 'key.pem'), '-out', path.join(dir, 'cert.pem')],
    { stdio: 'ignore' });
  const requests = [];
  const server = https.createServer({ key: fs.readFileSync(path.join(dir, 'key.pem')),
                                      cert: fs.readFileSync(path.join(dir, 'cert.pem')) }, (req, res) => {
    requests.push(req.url);
    const base = `https://127.0.0.1:${server.address().port}`;
    const cors = { 'Access-Control-Allow-Origin': '*' };
    if (req.url === '/zelkor/zelkor.xml') {
      res.writeHead(200, { ...cors, 'Content-Type': 'text/xml' });
      res.end(`<zelkor gameid="9"><g5 imagel="${base}/cross.png" linkto="https://promo.test/game" ` +
              `ratetext="Served from the test" unlockmode="1" downloadnow="${base}/download.png" ` +
              `downloadnow_goto="https://promo.test/store"/></zelkor>`);
    } else if (req.url === '/cross.png' || req.url === '/download.png') {
      res.writeHead(200, { ...cors, 'Content-Type': 'image/png' });
      res.end(png(96, 48, [250, 180, 20]));
    } else {
      res.writeHead(404, cors); res.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, requests, host: `127.0.0.1:${server.address().port}` };
}

/// A page of the game with its console lines collected; `waitFor(re)` resolves
/// with the first line (seen or coming) that matches.
async function openGame(context, base, query) {
  const page = await context.newPage();
  const lines = [];
  const waiters = [];
  page.on('console', (m) => {
    const text = m.text();
    lines.push(text);
    for (const w of waiters.slice()) {
      if (w.re.test(text)) { waiters.splice(waiters.indexOf(w), 1); w.resolve(text); }
    }
  });
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  const waitFor = (re, ms = 60000) => {
    const seen = lines.find((l) => re.test(l));
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const w = { re, resolve };
      waiters.push(w);
      setTimeout(() => reject(new Error(`no console line matching ${re} within ${ms / 1000} s; last lines:\n  ` +
        lines.slice(-8).join('\n  '))), ms);
    });
  };
  await page.goto(base + query);
  return { page, lines, waitFor };
}

const storeValue = (lines, key) => {
  const line = lines.find((l) => l.startsWith(key + '='));
  return line === undefined ? undefined : line.slice(key.length + 1);
};
const speedOf = (line) => parseFloat(line.replace(/^[^=]*=\D*/, ''));

const results = [];
async function check(name, body) {
  if (process.env.WEB_TEST_FILTER && !name.includes(process.env.WEB_TEST_FILTER)) return;
  const started = Date.now();
  try {
    await body();
    results.push({ name, ok: true });
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push({ name, ok: false });
    console.log(`FAIL ${name}: ${e.message}`);
  }
}
const expect = (cond, message) => { if (!cond) throw new Error(message); };

const server = await serve();
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist', '--no-sandbox',
         '--autoplay-policy=no-user-gesture-required', '--ignore-certificate-errors'],
});
// One phone: landscape, touch, one browser profile (so the save store is shared by its pages).
const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true, isMobile: false });
const figures = {};

await check('the menu draws', async () => {
  const game = await openGame(context, base, '?no-ads=1');
  const first = await game.waitFor(/^web_first_frame_ms=/);
  figures.first_frame_ms = parseInt(first.split('=')[1], 10);
  await game.page.waitForTimeout(1500);
  const png = await game.page.screenshot();
  const colours = await game.page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4 * 97) seen.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
    return seen.size;
  }, png.toString('base64'));
  expect(colours > 40, `the screen shows only ${colours} colours`);
  await game.page.close();
});

await check('a new player taps from the title screen through a level and back to the garage', async () => {
  const fresh = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
  try {
    const game = await openGame(fresh, base, '?no-ads=1&headless=1&script=/test-scripts/road.txt');
    const exit = await game.waitFor(/^trainsim: exit /, 120000);
    expect(exit === 'trainsim: exit 0', `${exit}:\n  ` + game.lines.filter((l) => /script|road|error/i.test(l)).slice(-5).join('\n  '));
  } finally {
    await fresh.close();
  }
});

await check('the autopilot completes Level1 and is paid', async () => {
  const game = await openGame(context, base, '?scene=Level1&autopilot=1&no-ads=1&headless=1&seconds=200&dump-store=1&stats=1');
  const exit = await game.waitFor(/^trainsim: exit /, 120000);
  expect(exit === 'trainsim: exit 0', exit);
  const coins = parseInt(storeValue(game.lines, 'TotalCoins'), 10);
  expect(coins === 2000, `TotalCoins=${coins}, expected 2000 (first-run 1000 and the level's 1000)`);
  expect(storeValue(game.lines, 'UnloackedLevelsCount') === '2', 'Level2 is not unlocked');
  const stats = game.lines.find((l) => l.startsWith('frames='));
  figures.headless_level1 = stats;
  await game.page.waitForTimeout(500);  // the profile's copy to IndexedDB
  await game.page.close();
});

await check('two fingers hold the throttle and the brake at once', async () => {
  const game = await openGame(context, base, '?scene=Level1&no-ads=1&windowed=1&stats=1&script=/test-scripts/touch-drive.txt');
  const cdp = await context.newCDPSession(game.page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const lever = { x: 1185, y: 640, id: 1 };
  const brake = { x: 150, y: 620, id: 2 };
  // The script prints the speed three times; the n-th read-out (0-based).
  const readOut = (n) => new Promise((resolve, reject) => {
    const t = setInterval(() => {
      const all = game.lines.filter((l) => l.startsWith('Speed_text='));
      if (all.length > n) { clearInterval(t); resolve(speedOf(all[n])); }
    }, 20);
    setTimeout(() => { clearInterval(t); reject(new Error(`no speed read-out ${n + 1}; last lines:\n  ` +
      game.lines.slice(-10).join('\n  '))); }, 60000);
  });
  const still = await readOut(0);
  await touch('touchStart', [lever]);
  for (let y = 640; y >= 290; y -= 70) { lever.y = y; await touch('touchMove', [lever]); }
  const driving = await readOut(1);
  await touch('touchStart', [lever, brake]);
  const braked = await readOut(2);
  await touch('touchEnd', []);
  expect(still === 0, `the train moved before the throttle: ${still}`);
  expect(driving > 10, `the held throttle gave a speed of ${driving}`);
  expect(braked < driving, `the brake, held with the throttle, did not slow the train (${driving} -> ${braked})`);
  const exit = await game.waitFor(/^trainsim: exit /);
  expect(exit === 'trainsim: exit 0', exit);
  figures.windowed_level1 = game.lines.find((l) => l.startsWith('frames='));
  await game.page.close();
});

await check('the menu shows the cross-promotion fetched over HTTPS', async () => {
  const config = await configServer();
  try {
    const game = await openGame(context, base, `?no-ads=1&headless=1&config_host=${config.host}` +
                                '&script=/test-scripts/cross-promotion.txt');
    const exit = await game.waitFor(/^trainsim: exit /, 90000);
    expect(exit === 'trainsim: exit 0', `${exit}; the script failed:\n  ` + game.lines.slice(-6).join('\n  '));
    expect(config.requests.includes('/zelkor/zelkor.xml') && config.requests.includes('/cross.png'),
           `the server saw ${JSON.stringify(config.requests)}`);
    await game.page.close();
  } finally {
    config.server.close();
  }
});

await check('a phone turned upright shows the turn card and pauses the level', async () => {
  const phone = await browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
  try {
    const game = await openGame(phone, base, '?scene=Level1&no-ads=1&script=/test-scripts/turned-upright.txt');
    await game.waitFor(/^web_first_frame_ms=/);
    const cardShown = () => game.page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
    expect(!(await cardShown()), 'the turn card is up in landscape');
    await game.page.setViewportSize({ width: 390, height: 844 });
    await game.page.waitForTimeout(1000);
    expect(await cardShown(), 'no turn card with the phone upright');
    await game.page.setViewportSize({ width: 844, height: 390 });
    const exit = await game.waitFor(/^trainsim: exit /, 60000);
    expect(exit === 'trainsim: exit 0', `${exit}: the level did not pause`);
  } finally {
    await phone.close();
  }
});

await check('the coins survive a reload', async () => {
  const game = await openGame(context, base, '?scene=Level1&no-ads=1&headless=1&seconds=0.1&dump-store=1');
  const exit = await game.waitFor(/^trainsim: exit /);
  expect(exit === 'trainsim: exit 0', exit);
  const coins = storeValue(game.lines, 'TotalCoins');
  expect(coins === '2000', `after the reload TotalCoins=${coins}, expected 2000`);
  await game.page.close();
});

await browser.close();
server.close();

let bytes = 0, gz = 0;
for (const f of ['index.html', 'index.js', 'index.wasm', 'index.data', 'web-start.js']) {
  const body = fs.readFileSync(path.join(root, f));
  bytes += body.length;
  gz += zlib.gzipSync(body, { level: 9 }).length;
}
console.log(`web_download_bytes=${bytes} web_download_gzip_bytes=${gz} web_first_frame_ms=${figures.first_frame_ms}`);
if (figures.headless_level1) console.log(`web_headless_level1: ${figures.headless_level1}`);
if (figures.windowed_level1) console.log(`web_windowed_level1: ${figures.windowed_level1}`);
const passed = results.filter((r) => r.ok).length;
console.log(`${passed} passed, ${results.length - passed} failed`);
process.exit(passed === results.length ? 0 : 1);
