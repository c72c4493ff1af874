// Plays the web build (build-web/) in headless Chromium, as a phone's browser
// would: the menu draws, the autopilot completes Level1, two fingers hold the
// throttle and the brake at once, the coins survive a reload, a second tab
// waits for the first (also when both open at once, and without Web Locks), the
// save of an earlier build is carried over, a full storage loses nothing, the page installs and
// starts offline, draws at the device's pixels, keeps its controls in the safe
// area, suspends its sound while hidden and starts paused when held upright,
// decodes large cross-promotion pictures (PNG, progressive JPEG, GIF, BMP)
// without holding up a frame (in the frame where the page may not start a
// worker; it refuses one it cannot decode).
// Prints figures (download sizes, time to the menu on slow 4G, Level1's frame
// rate at 844x390 at pixel ratio 3, the cost of one save).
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
const shots = path.join(root, 'test-shots');
fs.mkdirSync(shots, { recursive: true });
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.txt': 'text/plain',
                '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.data': 'application/octet-stream' };

/// A static server of build-web/ (and the test's scripts) that serves the
/// precompressed copies to a browser that takes them, as a real one would.
/// `server.nextBuild = NAME` serves the offline worker as if a build named NAME
/// had been put up; a page asked for with `test-policy=P` comes with P as its
/// content security policy.
function serve() {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const rel = decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname);
    if (rel === '/sw.js' && server.nextBuild) {
      const worker = fs.readFileSync(path.join(root, 'sw.js'), 'utf8')
        .replace(/const BUILD = '[^']*';/, `const BUILD = '${server.nextBuild}';`);
      res.writeHead(200, { 'Content-Type': 'text/javascript' });
      res.end(worker);
      return;
    }
    const base = rel.startsWith('/test-scripts/') ? scripts : root;
    const file = path.join(base, rel.replace(/^\/test-scripts\//, '/'));
    if (!file.startsWith(base + path.sep)) { res.writeHead(403); res.end(); return; }
    const accepts = String(req.headers['accept-encoding'] || '');
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Vary': 'Accept-Encoding' };
    if (url.searchParams.has('test-policy')) headers['Content-Security-Policy'] = url.searchParams.get('test-policy');
    let body = file;
    for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
      if (accepts.includes(encoding) && fs.existsSync(file + suffix)) {
        body = file + suffix;
        headers['Content-Encoding'] = encoding;
        break;
      }
    }
    fs.readFile(body, (err, data) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, headers);
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

/// A PNG of one colour, or of four (`rgb` a list: top left, top right, bottom
/// left, bottom right quarter): the pictures the configuration's server serves.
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
  const quarters = Array.isArray(rgb[0]) ? rgb : [rgb, rgb, rgb, rgb];
  const left = width >> 1;
  const row = (a, b) => Buffer.concat([Buffer.from([0]), Buffer.from(Array(left).fill(a).flat()),
                                       Buffer.from(Array(width - left).fill(b).flat())]);
  const top = row(quarters[0], quarters[1]);
  const bottom = row(quarters[2], quarters[3]);
  const pixels = zlib.deflateSync(Buffer.concat(Array.from({ length: height }, (_, y) => (y < height >> 1 ? top : bottom))));
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
                        chunk('IDAT', pixels), chunk('IEND', Buffer.alloc(0))]);
}

/// A 24-bit BMP of four colours (top left, top right, bottom left, bottom right
/// quarter); its width a multiple of 4, so its rows need no padding.
function bmp(width, height, quarters) {
  const header = Buffer.alloc(54);
  header.write('BM', 0);
  header.writeUInt32LE(54 + width * height * 3, 2);
  header.writeUInt32LE(54, 10);
  header.writeUInt32LE(40, 14);
  header.writeInt32LE(width, 18); header.writeInt32LE(height, 22);
  header.writeUInt16LE(1, 26); header.writeUInt16LE(24, 28);
  const left = width >> 1;
  const row = (a, b) => Buffer.from([...Array(left).fill([a[2], a[1], a[0]]).flat(),
                                     ...Array(width - left).fill([b[2], b[1], b[0]]).flat()]);
  const top = row(quarters[0], quarters[1]);
  const bottom = row(quarters[2], quarters[3]);
  // Rows from the bottom up.
  return Buffer.concat([header, ...Array.from({ length: height }, (_, y) => (y < height >> 1 ? bottom : top))]);
}

/// The remote configuration's HTTPS server on loopback, with a certificate made
/// for this run; it allows the page's origin (CORS), as a real one must.
/// `picture` is the cross-promotion's and the download-now tile's picture.
async function configServer(picture = png(96, 48, [250, 180, 20])) {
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
      res.end(picture);
    } else {
      res.writeHead(404, cors); res.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, requests, host: `127.0.0.1:${server.address().port}` };
}

/// A page of the game with its console lines collected; `waitFor(re)` resolves
/// with the first line (seen or coming) that matches. `before(page)` runs
/// before the page is loaded (emulation set through the page's CDP session).
async function openGame(context, base, query, before) {
  const page = await context.newPage();
  const lines = [];
  const errors = [];
  const waiters = [];
  page.on('console', (m) => {
    const text = m.text();
    lines.push(text);
    if (m.type() === 'error') errors.push(text);
    for (const w of waiters.slice()) {
      if (w.re.test(text)) { waiters.splice(waiters.indexOf(w), 1); w.resolve(text); }
    }
  });
  page.on('pageerror', (e) => { lines.push('pageerror: ' + e.message); errors.push(e.message); });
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
  if (before) await before(page);
  await page.goto(base + query);
  return { page, lines, errors, waitFor };
}

/// The save an earlier build kept: the profile folder in emscripten's IDBFS
/// (IndexedDB database "/profile", object store "FILE_DATA", one record per path
/// with the file's bytes), holding an SQLite store of the store table's layout
/// made by Debian's sqlite3. The main file holds the first values; the
/// write-ahead log left beside it holds one committed transaction (coins 4321)
/// and a second one cut off in its last frame (every level unlocked), which does
/// not count. Rows of every kind: a text long enough to go on in overflow pages,
/// a number beyond 32 bits, a real, a blob, values outside their ranges, and
/// enough rows of later keys to need a tree of pages.
const longRun = Array.from({ length: 700 }, (_, i) => `${i},${(i * 7) % 13};`).join('');
function earlierSave() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'trainsim-earlier-'));
  const db = path.join(dir, 'store.db');
  const later = Array.from({ length: 300 }, (_, i) => `('LaterKey${String(i).padStart(3, '0')}', ${i})`).join(', ');
  execFileSync('sqlite3', [db], { input: `PRAGMA journal_mode=WAL;
CREATE TABLE kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID;
INSERT INTO kv VALUES ('TotalCoins', 1500), ('UnloackedLevelsCount', 3), ('TRAINS', '1#1#0#0#1#0#0#0#0'),
  ('DrivingStars1', 3), ('DrivingStars2', 7), ('DrivingBestRun5', '${longRun}'), ('TotalScore', 5000000000),
  ('minigameCount', 12.75), ('MusicVolume', 40), ('SpinDone', x'00'), ('GraphicsSetting', 'low'), ${later};
` });
  const kept = path.join(dir, 'kept');
  fs.mkdirSync(kept);
  execFileSync('sqlite3', [db], { input: `PRAGMA wal_autocheckpoint=0;
UPDATE kv SET value = 4321 WHERE key = 'TotalCoins';
UPDATE kv SET value = 11 WHERE key = 'UnloackedLevelsCount';
.shell cp ${db} ${db}-wal ${kept}/
` });
  const file = fs.readFileSync(path.join(kept, 'store.db'));
  const log = fs.readFileSync(path.join(kept, 'store.db-wal'));
  fs.rmSync(dir, { recursive: true, force: true });
  expect(log.length > 32, 'sqlite3 left no write-ahead log');
  return { '/profile/store.db': file, '/profile/store.db-wal': log.subarray(0, log.length - 100),
           '/profile/store.db-shm': Buffer.alloc(32768), '/profile/game.log': Buffer.from('[info] an earlier run\n') };
}

/// Puts `files` (path -> bytes) into the page's origin as IDBFS keeps them.
function putIntoIdbfs(page, files) {
  const entries = Object.entries(files).map(([p, bytes]) => [p, bytes.toString('base64')]);
  return page.evaluate((all) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/profile', 21);
    open.onupgradeneeded = () => {
      open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
    };
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction('FILE_DATA', 'readwrite');
      const files = tx.objectStore('FILE_DATA');
      files.put({ timestamp: new Date(), mode: 0o40777 }, '/profile');
      for (const [p, b64] of all) {
        files.put({ timestamp: new Date(), mode: 0o100666, contents: Uint8Array.from(atob(b64), (c) => c.charCodeAt(0)) }, p);
      }
      tx.oncomplete = () => { open.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }), entries);
}

/// What IDBFS's database holds now: path -> [size, sum of the bytes].
function idbfsFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/profile');
    open.onsuccess = () => {
      const out = {};
      const cursor = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) { open.result.close(); resolve(out); return; }
        if (c.value.contents) out[c.key] = [c.value.contents.length, c.value.contents.reduce((a, b) => a + b, 0)];
        c.continue();
      };
      cursor.onerror = () => reject(cursor.error);
    };
    open.onerror = () => reject(open.error);
  }));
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
    // A page the failed check left open would hold the game's tab lock, and every
    // later check's page would wait for it.
    for (const page of context.pages()) await page.close().catch(() => {});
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

/// Runs `measure(rgba, width, arg)` in the page over a PNG's pixels (RGBA bytes,
/// `width` to a row) and returns what it returns.
async function measurePng(page, png, measure, arg) {
  return page.evaluate(async ([b64, source, value]) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return (0, eval)('(' + source + ')')(g.getImageData(0, 0, c.width, c.height).data, c.width, value);
  }, [png.toString('base64'), measure.toString(), arg]);
}

/// How many distinct colours (5 bits a channel) a PNG shows, sampled across it.
function coloursIn(page, png) {
  return measurePng(page, png, (d) => {
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4 * 97) seen.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
    return seen.size;
  });
}

/// Where a PNG shows `rgb` (within 24 in every channel) inside `rect` ({ x0, y0,
/// x1, y1 }, from the top left): how many pixels, their centre and their bounds.
function whereColour(page, png, rgb, rect) {
  return measurePng(page, png, (d, width, [want, r]) => {
    const at = { n: 0, cx: 0, cy: 0, x0: Infinity, y0: Infinity, x1: -Infinity, y1: -Infinity };
    for (let y = r.y0; y < r.y1; y++) {
      for (let x = r.x0; x < r.x1; x++) {
        const i = (y * width + x) * 4;
        if (Math.abs(d[i] - want[0]) > 24 || Math.abs(d[i + 1] - want[1]) > 24 || Math.abs(d[i + 2] - want[2]) > 24) continue;
        at.n++; at.cx += x; at.cy += y;
        at.x0 = Math.min(at.x0, x); at.y0 = Math.min(at.y0, y); at.x1 = Math.max(at.x1, x); at.y1 = Math.max(at.y1, y);
      }
    }
    if (at.n > 0) { at.cx /= at.n; at.cy /= at.n; }
    return at;
  }, [rgb, rect]);
}

await check('the menu draws and a plain start logs no errors or warnings', async () => {
  const game = await openGame(context, base, '?no-ads=1');
  const first = await game.waitFor(/^web_first_frame_ms=/);
  figures.first_frame_ms = parseInt(first.split('=')[1], 10);
  await game.page.waitForTimeout(1500);
  const colours = await coloursIn(game.page, await game.page.screenshot());
  expect(colours > 40, `the screen shows only ${colours} colours`);
  expect(game.errors.length === 0, `errors in the console:\n  ${game.errors.join('\n  ')}`);
  // A configuration left empty on purpose is nothing to warn about; nor may the
  // browser report a GL call it refused (an extension used without being enabled).
  const warnings = game.lines.filter((l) => l.startsWith('[warning]') || l.startsWith('WebGL:'));
  expect(warnings.length === 0, `warnings at a plain start:\n  ${warnings.join('\n  ')}`);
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

// Large pictures in the formats taken, with the colours they show and where
// (the centre of each colour's pixels, as a fraction across and down the
// picture, the place of all its colours together): the four quarters; the
// JPEG's gradient from blue at the top to yellow at the bottom; the GIF's one
// blue. The JPEG and the GIF are the desktop benchmark's. Those of 4096 x 4096
// are halved twice; the BMP (4 MiB is the most a download may be) is shown at
// its own size.
const pictures = path.resolve(here, '../../bench/online/pictures');
const quarters = [[230, 30, 200], [30, 220, 230], [40, 60, 230], [240, 240, 40]];
const inQuarters = [{ rgb: quarters[0], at: [0.25, 0.25] }, { rgb: quarters[1], at: [0.75, 0.25] },
                    { rgb: quarters[2], at: [0.25, 0.75] }, { rgb: quarters[3], at: [0.75, 0.75] }];
const largePictures = [
  { name: 'PNG of 4096 x 4096 pixels', bytes: png(4096, 4096, quarters), colours: inQuarters },
  { name: 'progressive JPEG of 4096 x 4096 pixels', bytes: fs.readFileSync(path.join(pictures, 'progressive-4096.jpg')),
    colours: [{ rgb: [48, 112, 192], at: [0.5, 0] }, { rgb: [240, 192, 64], at: [0.5, 1] }] },
  { name: 'GIF of 4096 x 4096 pixels', bytes: fs.readFileSync(path.join(pictures, 'plain-4096.gif')),
    colours: [{ rgb: [48, 112, 192], at: [0.5, 0.5] }] },
  { name: 'BMP of 1024 x 1024 pixels', bytes: bmp(1024, 1024, quarters), colours: inQuarters },
];
figures.large_pictures = [];
for (const picture of largePictures) {
  await check(`a ${picture.name} holds up no frame and shows in the cross-promotion`, async () => {
    const config = await configServer(picture.bytes);
    try {
      const game = await openGame(context, base, `?no-ads=1&windowed=1&stats=1&config_host=${config.host}` +
                                  '&script=/test-scripts/large-picture.txt');
      await game.waitFor(/cross-promotion picture (arrived|was refused)/, 90000);
      const arrived = game.lines.find((l) => /cross-promotion picture (arrived|was refused)/.test(l));
      expect(/arrived \(1024x1024\)/.test(arrived), `not shown at 1024 x 1024: ${arrived}`);
      const [, screenHeight] = (await game.waitFor(/^screen /, 30000)).split(' ').slice(1, 3).map(Number);
      const [x0, y0, x1, y1] = (await game.waitFor(/^control ClickPromo /, 30000)).split(' ').slice(2).map(Number);
      const shot = await game.page.screenshot({
        path: path.join(shots, `cross-promotion-${picture.name.split(' ')[0]}.png`) });
      const exit = await game.waitFor(/^trainsim: exit /, 60000);
      expect(exit === 'trainsim: exit 0', `${exit}; the script failed:\n  ` + game.lines.slice(-6).join('\n  '));
      const inPicture = { x0, x1, y0: screenHeight - y1, y1: screenHeight - y0 };
      const found = [];
      for (const { rgb } of picture.colours) found.push(await whereColour(game.page, shot, rgb, inPicture));
      const box = { x0: Math.min(...found.map((f) => f.x0)), x1: Math.max(...found.map((f) => f.x1)),
                    y0: Math.min(...found.map((f) => f.y0)), y1: Math.max(...found.map((f) => f.y1)) };
      picture.colours.forEach(({ rgb, at }, i) => {
        const f = found[i];
        expect(f.n > 500, `the picture's colour ${rgb} shows in ${f.n} pixels of the picture's place`);
        const across = (f.cx - box.x0) / Math.max(1, box.x1 - box.x0);
        const down = (f.cy - box.y0) / Math.max(1, box.y1 - box.y0);
        expect(Math.abs(across - at[0]) < 0.15 && Math.abs(down - at[1]) < 0.15,
               `the colour ${rgb} is centred ${across.toFixed(2)} across and ${down.toFixed(2)} down, not ${at}`);
      });
      const stats = game.lines.find((l) => l.startsWith('frames='));
      const figure = (name) => parseFloat(new RegExp(`${name}=([\\d.]+)`).exec(stats)[1]);
      figures.large_pictures.push(`${picture.name.split(' ')[0]}: update_ms_max=${figure('update_ms_max')} ` +
        `update_ms_p99=${figure('update_ms_p99')} render_ms_max=${figure('render_ms_max')} frames=${figure('frames')}`);
      // A frame of the menu's own updates is a few milliseconds even in a loaded
      // machine's browser; decoding the picture in the frame was 100 ms and more.
      expect(figure('update_ms_max') < 40, `a frame's update took ${figure('update_ms_max')} ms while the picture decoded`);
      await game.page.close();
    } finally {
      config.server.close();
    }
  });
}

await check('a page whose content policy forbids workers still shows the picture, decoded in the frame', async () => {
  const config = await configServer(png(96, 48, [250, 180, 20]));
  // A context of its own: the shared one's offline worker would serve the page without the policy.
  const policed = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
  try {
    const game = await openGame(policed, base, `?no-ads=1&no-offline=1&windowed=1&config_host=${config.host}` +
                                `&test-policy=${encodeURIComponent("worker-src 'none'")}`);
    const arrived = await game.waitFor(/cross-promotion picture (arrived|was refused)/, 90000);
    expect(/arrived \(96x48\)/.test(arrived), arrived);
    expect(game.lines.some((l) => /picture worker (cannot start|stopped)/.test(l)), 'no word that the worker did not start');
  } finally {
    await policed.close();
    config.server.close();
  }
});

await check('a picture the browser cannot decode is refused and the menu goes on', async () => {
  const whole = png(64, 64, [250, 180, 20]);
  // The header says 64 x 64 and the picture ends at once: no pixel data at all.
  const config = await configServer(Buffer.concat([whole.subarray(0, 33), whole.subarray(whole.length - 12)]));
  try {
    const game = await openGame(context, base, `?no-ads=1&windowed=1&config_host=${config.host}`);
    const refused = await game.waitFor(/cross-promotion picture was refused/, 90000);
    expect(/cannot decode picture/.test(refused), refused);
    await game.page.waitForTimeout(1000);
    expect(game.errors.length === 0, `errors in the console:\n  ${game.errors.join('\n  ')}`);
    expect(!game.lines.some((l) => /trainsim: exit/.test(l)), 'the game stopped');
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

// ---- the phone's own contexts ----
const phoneOptions = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const origin = base.replace(/\/$/, '');
const exited = (game, ms) => game.waitFor(/^trainsim: exit /, ms);

/// The coins a plain start in `context` reads from the save (it must start).
async function coinsOnNextStart(context) {
  const next = await openGame(context, base, '?no-ads=1&headless=1&seconds=0.1&dump-store=1');
  expect(await exited(next, 60000) === 'trainsim: exit 0', 'the next start failed');
  const coins = storeValue(next.lines, 'TotalCoins');
  await next.page.close();
  return coins;
}

const tabLocks = [
  { name: 'Web Locks', init: null },
  // A browser without Web Locks: the page leases the game in its IndexedDB.
  { name: 'a lease in IndexedDB', init: () => Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined }) },
];
for (const how of tabLocks) {
  await check(`a second tab waits until the first closes, then goes on from its progress (${how.name})`, async () => {
    const tabs = await browser.newContext(phoneOptions);
    try {
      if (how.init) await tabs.addInitScript(how.init);
      const first = await openGame(tabs, base, '?scene=Level1&autopilot=1&no-ads=1&headless=1&seconds=200&dump-store=1');
      expect(await exited(first, 120000) === 'trainsim: exit 0', 'the first tab did not complete Level1');
      expect(storeValue(first.lines, 'TotalCoins') === '2000', 'the first tab was not paid');
      const second = await openGame(tabs, base, '?no-ads=1&headless=1&seconds=0.1&dump-store=1');
      await second.waitFor(/the game is open in another tab/, 30000);
      const shown = await second.page.evaluate(() => {
        const card = document.getElementById('elsewhere');
        return getComputedStyle(card).display !== 'none' ? card.textContent : '';
      });
      expect(shown.startsWith('The game is open in another tab'), `the second tab shows "${shown}"`);
      await second.page.waitForTimeout(2500);
      expect(!second.lines.some((l) => l.startsWith('trainsim: exit') || l.startsWith('web_first_frame_ms')),
             'the second tab played while the first was open');
      await first.page.close();
      expect(await exited(second, 60000) === 'trainsim: exit 0', 'the second tab did not start once the first closed');
      expect(storeValue(second.lines, 'TotalCoins') === '2000' && storeValue(second.lines, 'UnloackedLevelsCount') === '2',
             `the second tab read TotalCoins=${storeValue(second.lines, 'TotalCoins')}, ` +
             `UnloackedLevelsCount=${storeValue(second.lines, 'UnloackedLevelsCount')}`);
      await second.page.waitForTimeout(500);
      await second.page.close();
      const coins = await coinsOnNextStart(tabs);
      expect(coins === '2000', `overwritten: TotalCoins=${coins}`);
    } finally {
      await tabs.close();
    }
  });
}

await check('two tabs opened at the same moment without Web Locks: one plays, the other waits, nothing is overwritten', async () => {
  const tabs = await browser.newContext(phoneOptions);
  try {
    await tabs.addInitScript(tabLocks[1].init);
    const query = '?scene=Level1&autopilot=1&no-ads=1&headless=1&seconds=200&dump-store=1';
    const both = await Promise.all([openGame(tabs, base, query), openGame(tabs, base, query)]);
    const winner = await Promise.race(both.map((game) => game.waitFor(/^web_first_frame_ms=/, 60000).then(() => game)));
    const other = both.find((game) => game !== winner);
    await winner.page.bringToFront();  // a page behind another gets few frames
    expect(await exited(winner, 120000) === 'trainsim: exit 0', 'the tab that played failed');
    expect(storeValue(winner.lines, 'TotalCoins') === '2000', `the tab that played has TotalCoins=${storeValue(winner.lines, 'TotalCoins')}`);
    await winner.page.waitForTimeout(1000);
    expect(!other.lines.some((l) => l.startsWith('trainsim: exit') || l.startsWith('web_first_frame_ms')),
           'both tabs played at once');
    expect(other.lines.some((l) => /the game is open in another tab/.test(l)), 'the other tab shows no card');
    await winner.page.close();
    // It plays Level1 again on the first one's save: paid once more on top of it.
    expect(await exited(other, 120000) === 'trainsim: exit 0', 'the waiting tab did not start once the first closed');
    expect(storeValue(other.lines, 'TotalCoins') === '3000',
           `the waiting tab ended with TotalCoins=${storeValue(other.lines, 'TotalCoins')}, expected 3000 (2000 read, 1000 earned)`);
    await other.page.waitForTimeout(500);
    await other.page.close();
    const coins = await coinsOnNextStart(tabs);
    expect(coins === '3000', `overwritten: TotalCoins=${coins}`);
  } finally {
    await tabs.close();
  }
});

await check('without Web Locks a tab whose lease another tab took saves nothing and starts afresh once the game is free', async () => {
  const tabs = await browser.newContext(phoneOptions);
  try {
    await tabs.addInitScript(tabLocks[1].init);
    const game = await openGame(tabs, base, '?no-ads=1&windowed=1&seconds=120');
    await game.waitFor(/^web_first_frame_ms=/);
    // What a tab does that finds this one's lease lapsed (this one asleep) and takes it.
    const lease = (holder) => game.page.evaluate((h) => new Promise((resolve, reject) => {
      const open = indexedDB.open('copperwhistle');
      open.onsuccess = () => {
        const tx = open.result.transaction('tab', 'readwrite');
        if (h) tx.objectStore('tab').put(h, 'holder'); else tx.objectStore('tab').delete('holder');
        tx.oncomplete = () => { open.result.close(); resolve(); };
        tx.onerror = () => reject(tx.error);
      };
      open.onerror = () => reject(open.error);
    }), holder);
    await lease({ id: 'another-tab', until: Date.now() + 600000 });
    await game.waitFor(/the game is open in another tab/, 15000);
    const refused = await game.page.evaluate(async () => {
      const id = Module.saveBatch(JSON.stringify([['TotalCoins', 1]]));
      let state = 0;
      for (let i = 0; i < 100 && (state = Module.saveState(id)) === 0; i++) await new Promise((r) => setTimeout(r, 20));
      const coins = await new Promise((resolve) => {
        const open = indexedDB.open('copperwhistle');
        open.onsuccess = () => {
          const get = open.result.transaction('kv').objectStore('kv').get('TotalCoins');
          get.onsuccess = () => { open.result.close(); resolve(get.result); };
        };
      });
      return { state, coins, card: getComputedStyle(document.getElementById('elsewhere')).display };
    });
    expect(refused.state === 2 && refused.coins !== 1, `a write after the lease was lost: ${JSON.stringify(refused)}`);
    expect(refused.card !== 'none', 'no card over the game that lost its lease');
    await lease(null);
    const starts = () => game.lines.filter((l) => l.startsWith('web_first_frame_ms=')).length;
    for (let i = 0; i < 600 && starts() < 2; i++) await new Promise((r) => setTimeout(r, 100));
    expect(starts() === 2, 'the tab did not start afresh once the game was free');
  } finally {
    await tabs.close();
  }
});

await check('without Web Locks a tab that cannot ask for the lease plays, saves nothing and says so', async () => {
  const refused = await browser.newContext(phoneOptions);
  try {
    await refused.addInitScript(tabLocks[1].init);
    await refused.addInitScript(() => {
      const original = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (scope, ...rest) {
        if ([].concat(scope).includes('tab')) throw new DOMException('refused for the test', 'InvalidStateError');
        return original.call(this, scope, ...rest);
      };
    });
    const game = await openGame(refused, base, '?no-ads=1&headless=1&script=/test-scripts/no-storage.txt');
    const exit = await exited(game, 60000);
    expect(exit === 'trainsim: exit 0' && game.lines.includes('NoticeText=Progress cannot be saved'),
           `${exit}:\n  ` + game.lines.slice(-5).join('\n  '));
    const stored = await game.page.evaluate(() => new Promise((resolve) => {
      const open = indexedDB.open('copperwhistle');
      open.onsuccess = () => {
        const count = open.result.transaction('kv').objectStore('kv').count();
        count.onsuccess = () => resolve(count.result);
      };
    }));
    expect(stored === 0, `a tab without the lease wrote ${stored} values`);
  } finally {
    await refused.close();
  }
});

await check('the save of an earlier build (an SQLite store in IDBFS, with its log) is carried over once and kept', async () => {
  const updated = await browser.newContext(phoneOptions);
  try {
    const files = earlierSave();
    const holder = await updated.newPage();
    await holder.goto(base + 'build-info.js');
    await putIntoIdbfs(holder, files);
    const before = await idbfsFiles(holder);
    const fetchedReader = (game) => game.page.evaluate(() =>
      performance.getEntriesByType('resource').some((e) => e.name.endsWith('/sqlite-reader.js')));
    // The first start of this build: Level1 played on the carried save.
    const first = await openGame(updated, base, '?scene=Level1&autopilot=1&no-ads=1&headless=1&seconds=200&dump-store=1');
    expect(await exited(first, 120000) === 'trainsim: exit 0', 'the first start failed');
    const found = first.lines.find((l) => /values found in the save of an earlier build/.test(l));
    expect(found === 'trainsim: 310 values found in the save of an earlier build', `the reader found: ${found}`);
    const want = {
      TotalCoins: '5321',            // 4321 from the log's committed transaction, 1000 for Level1
      UnloackedLevelsCount: '3',     // the cut-off transaction's 11 does not count
      TRAINS: '1#1#0#0#1#0#0#0#0', DrivingStars1: '3', DrivingBestRun5: longRun, MusicVolume: '40',
      TotalScore: '2147483647', minigameCount: '12', GraphicsSetting: 'low',
      // Left out: outside its range; a key this build does not know; a blob.
      DrivingStars2: undefined, LaterKey000: undefined, SpinDone: undefined,
    };
    for (const [key, value] of Object.entries(want)) {
      const got = storeValue(first.lines, key);
      expect(got === value, `${key}=${got && got.length > 60 ? got.slice(0, 60) + '…' : got}, expected ${value && value.length > 60 ? value.slice(0, 60) + '…' : value}`);
    }
    expect(await fetchedReader(first), 'the SQLite reader was not fetched');
    await first.page.waitForTimeout(500);
    await first.page.close();
    // Later starts read their own save: the earlier one is not carried over again, nor fetched.
    const second = await openGame(updated, base, '?no-ads=1&headless=1&seconds=0.1&dump-store=1');
    expect(await exited(second, 60000) === 'trainsim: exit 0', 'the second start failed');
    expect(storeValue(second.lines, 'TotalCoins') === '5321', `the second start read TotalCoins=${storeValue(second.lines, 'TotalCoins')}`);
    expect(!(await fetchedReader(second)), 'the SQLite reader was fetched with a save of this build');
    const after = await idbfsFiles(second.page);
    expect(JSON.stringify(after) === JSON.stringify(before), `the earlier save changed: ${JSON.stringify(before)} -> ${JSON.stringify(after)}`);
  } finally {
    await updated.close();
  }
});

await check('with no room to save the notice shows, and nothing is lost once there is room', async () => {
  const full = await browser.newContext(phoneOptions);
  try {
    let cdp;
    const game = await openGame(full, base, '?scene=Level1&no-ads=1&headless=1&script=/test-scripts/quota.txt',
      async (page) => {
        cdp = await full.newCDPSession(page);
        await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
      });
    const notice = await game.waitFor(/^NoticeText=/, 120000);
    expect(notice === 'NoticeText=Progress cannot be saved', notice);
    await cdp.send('Storage.overrideQuotaForOrigin', { origin });
    const exit = await exited(game, 60000);
    expect(exit === 'trainsim: exit 0', `${exit}; the notice did not go once there was room:\n  ` + game.lines.slice(-5).join('\n  '));
    await game.page.close();
    const again = await openGame(full, base, '?no-ads=1&headless=1&seconds=0.1&dump-store=1');
    expect(await exited(again) === 'trainsim: exit 0', 'the next start failed');
    expect(storeValue(again.lines, 'TotalCoins') === '2000' && storeValue(again.lines, 'UnloackedLevelsCount') === '2',
           `lost: TotalCoins=${storeValue(again.lines, 'TotalCoins')}, ` +
           `UnloackedLevelsCount=${storeValue(again.lines, 'UnloackedLevelsCount')}`);
  } finally {
    await full.close();
  }
});

await check('without IndexedDB at all the game still starts and says progress cannot be saved', async () => {
  const bare = await browser.newContext(phoneOptions);
  try {
    await bare.addInitScript(() => { delete window.indexedDB; Object.defineProperty(window, 'indexedDB', { value: undefined }); });
    const game = await openGame(bare, base, '?no-ads=1&headless=1&script=/test-scripts/no-storage.txt');
    const exit = await exited(game, 60000);
    expect(exit === 'trainsim: exit 0', `${exit}:\n  ` + game.lines.slice(-5).join('\n  '));
    expect(game.lines.includes('NoticeText=Progress cannot be saved'), 'no notice');
  } finally {
    await bare.close();
  }
});

await check('the page installs: a manifest with icons at their sizes, drawn from the game', async () => {
  const game = await openGame(context, base, '?no-ads=1&headless=1&seconds=0.1');
  await exited(game);
  const cdp = await context.newCDPSession(game.page);
  const manifest = await cdp.send('Page.getAppManifest');
  expect(manifest.errors.length === 0, `manifest errors: ${JSON.stringify(manifest.errors)}`);
  const m = JSON.parse(manifest.data);
  expect(m.name === 'Copperwhistle' && m.short_name && m.display === 'fullscreen' && m.orientation === 'landscape' &&
         m.start_url && m.background_color && m.theme_color, `manifest: ${manifest.data}`);
  for (const size of ['192x192', '512x512']) {
    for (const purpose of ['any', 'maskable']) {
      expect(m.icons.some((i) => i.sizes === size && i.purpose.split(' ').includes(purpose)), `no ${purpose} icon of ${size}`);
    }
  }
  const touchIcon = await game.page.evaluate(() => document.querySelector('link[rel="apple-touch-icon"]').href);
  const icons = [...m.icons.map((i) => ({ src: new URL(i.src, manifest.url).href, sizes: i.sizes })),
                 { src: touchIcon, sizes: '180x180' }];
  for (const icon of icons) {
    const drawn = await game.page.evaluate(async (src) => {
      const r = await fetch(src);
      if (!r.ok) return { status: r.status };
      const bitmap = await createImageBitmap(await r.blob());
      return { status: r.status, size: `${bitmap.width}x${bitmap.height}` };
    }, icon.src);
    expect(drawn.size === icon.sizes, `${icon.src}: ${JSON.stringify(drawn)}, expected ${icon.sizes}`);
    const png = await (await fetch(icon.src)).arrayBuffer();
    const colours = await coloursIn(game.page, Buffer.from(png));
    expect(colours > 30, `${icon.src} shows only ${colours} colours`);
  }
  await game.page.close();
});

await check('a second start works offline, and the offline copy is the build that played', async () => {
  const own = await serve();
  const ownBase = `http://127.0.0.1:${own.address().port}/`;
  const away = await browser.newContext(phoneOptions);
  try {
    const first = await openGame(away, ownBase, '?no-ads=1&headless=1&seconds=1');
    // A copy left by an older build: it goes once this build's copy takes over.
    await first.page.evaluate(() => caches.open('copperwhistle-an-older-build'));
    expect(await exited(first) === 'trainsim: exit 0', 'the first start failed');
    const kept = await first.page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      for (let i = 0; i < 200; i++) {
        const names = await caches.keys();
        if (names.length === 1) {
          const files = (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname);
          if (files.length >= 12) return { names, files };
        }
        await new Promise((r) => setTimeout(r, 100));
      }
      return { names: await caches.keys(), files: [] };
    });
    const build = await first.page.evaluate(() => window.trainsimBuild.version);
    expect(kept.names.length === 1 && kept.names[0] === 'copperwhistle-' + build,
           `caches ${JSON.stringify(kept.names)} for build ${build}`);
    for (const f of ['/index.html', '/index.js', '/index.wasm', '/index.data', '/web-start.js', '/build-info.js']) {
      expect(kept.files.includes(f), `${f} is not kept offline: ${kept.files.join(' ')}`);
    }
    await first.page.close();
    own.closeAllConnections();
    await new Promise((resolve) => own.close(resolve));
    await away.setOffline(true);
    const second = await openGame(away, ownBase, '?no-ads=1&headless=1&seconds=0.5&dump-store=1');
    const exit = await exited(second, 60000);
    expect(exit === 'trainsim: exit 0', `offline: ${exit}`);
    expect(storeValue(second.lines, 'TotalCoins') === '1000', 'the offline start has no save');
  } finally {
    await away.close();
    own.closeAllConnections();
    own.close();
  }
});

await check('a new build found on one start takes over at the next, and its copy replaces the old one', async () => {
  const own = await serve();
  const ownBase = `http://127.0.0.1:${own.address().port}/`;
  const upgraded = await browser.newContext(phoneOptions);
  const cacheNames = (page) => page.evaluate(() => caches.keys());
  try {
    const first = await openGame(upgraded, ownBase, '?no-ads=1&headless=1&seconds=0.5');
    await exited(first);
    const build = await first.page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      return window.trainsimBuild.version;
    });
    await first.page.close();
    own.nextBuild = build + '-next';
    // This start plays the build it has; the new one installs behind it and waits.
    const second = await openGame(upgraded, ownBase, '?no-ads=1&headless=1&seconds=0.5');
    await exited(second);
    const waiting = await second.page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      for (let i = 0; i < 200 && !registration.waiting; i++) await new Promise((r) => setTimeout(r, 100));
      return !!registration.waiting;
    });
    expect(waiting, 'the new build did not install behind the old one');
    expect((await cacheNames(second.page)).includes('copperwhistle-' + build), 'the old copy went while it still played');
    await second.page.close();
    // The next start hands over before it loads the game, and loads again from the new copy.
    const third = await openGame(upgraded, ownBase, '?no-ads=1&headless=1&seconds=0.5&dump-store=1');
    expect(await exited(third, 60000) === 'trainsim: exit 0', 'the start after the update failed');
    const names = await cacheNames(third.page);
    expect(names.length === 1 && names[0] === 'copperwhistle-' + build + '-next', `caches after the update: ${names}`);
  } finally {
    await upgraded.close();
    own.closeAllConnections();
    own.close();
  }
});

await check('a phone at pixel ratio 3 gets a canvas of its own pixels', async () => {
  const phone = await browser.newContext(phoneOptions);
  try {
    const game = await openGame(phone, base, '?scene=Level1&autopilot=1&no-ads=1&windowed=1&stats=1&seconds=40');
    await game.waitFor(/^web_first_frame_ms=/);
    const canvas = await game.page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    expect(canvas[0] === 2532 && canvas[1] === 1170, `the canvas is ${canvas[0]}x${canvas[1]} for a 2532x1170 screen`);
    await game.page.waitForTimeout(6000);
    await game.page.screenshot({ path: path.join(shots, 'level1-844x390x3.png') });
    expect(await exited(game, 120000) === 'trainsim: exit 0', 'the level run failed');
    const stats = game.lines.find((l) => l.startsWith('frames='));
    const wall = parseFloat(/wall_seconds=([\d.]+)/.exec(stats)[1]);
    const frames = parseInt(/frames=(\d+)/.exec(stats)[1], 10);
    figures.phone_level1 = `${(frames / wall).toFixed(1)} fps over ${wall.toFixed(0)} s, ` +
      `render_scale=${storeValue(game.lines, 'render_scale')}, quality=${storeValue(game.lines, 'graphics_quality')}, ` +
      `3D view ${storeValue(game.lines, 'screen_pixels')}; scale steps: ` +
      game.lines.filter((l) => /render scale/.test(l)).map((l) => l.replace(/^.*render scale /, '')).join(', ');
  } finally {
    await phone.close();
  }
});

await check('the sound is suspended while the page is hidden and resumes when it is back', async () => {
  const phone = await browser.newContext(phoneOptions);
  try {
    const game = await openGame(phone, base, '?scene=Level1&no-ads=1&windowed=1&seconds=60');
    await game.waitFor(/^web_first_frame_ms=/);
    await game.page.waitForTimeout(1000);
    await game.page.touchscreen.tap(422, 150);  // the first touch: on the view, no control there
    const states = () => game.page.evaluate(() => Module.audioStates());
    const settle = async (want) => {
      for (let i = 0; i < 40; i++) {
        const now = await states();
        if (now.length > 0 && now.every((st) => st === want)) return now;
        await game.page.waitForTimeout(100);
      }
      return states();
    };
    const playing = await settle('running');
    expect(playing.length > 0 && playing.every((st) => st === 'running'), `after the first touch: ${playing}`);
    // Headless Chromium never hides a page by itself: the page is told it is hidden.
    const setHidden = (hidden) => game.page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    const hiddenStates = await settle('suspended');
    expect(hiddenStates.every((st) => st === 'suspended'), `while hidden: ${hiddenStates}`);
    await setHidden(false);
    const back = await settle('running');
    expect(back.every((st) => st === 'running'), `back again: ${back}`);
  } finally {
    await phone.close();
  }
});

// The scenes a player sees, each with its controls listed by the game itself.
const safeAreaScenes = ['Menu', 'TrainSelection', 'LevelSelection', 'Level1', 'Level1_PaperTrain'];
await check('with a notch and a home bar every control stays inside the safe area', async () => {
  const insets = { left: 47, right: 47, top: 0, bottom: 21 };  // CSS pixels, as a notched phone on its side
  const phone = await browser.newContext(phoneOptions);
  try {
    for (const scene of safeAreaScenes) {
      const game = await openGame(phone, base, `?scene=${scene}&no-ads=1&windowed=1&script=/test-scripts/controls.txt`,
        async (page) => {
          const cdp = await phone.newCDPSession(page);
          await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
        });
      const exit = await exited(game, 60000).catch((e) => `${scene}: ${e.message}`);
      expect(exit === 'trainsim: exit 0', `${scene}: ${exit}`);
      const screen = game.lines.find((l) => l.startsWith('screen '));
      const [w, h, , l, b, r, t] = screen.split(' ').slice(1).map(Number);
      expect(w === 2532 && h === 1170 && l === 141 && b === 63 && r === w - 141 && t === h,
             `${scene}: the game was given ${screen}`);
      const controls = game.lines.filter((line) => line.startsWith('control '));
      expect(controls.length >= 2, `${scene}: only ${controls.length} controls listed:\n  ${controls.join('\n  ')}`);
      const outside = controls.filter((line) => {
        const [x0, y0, x1, y1] = line.split(' ').slice(-4).map(Number);
        return x0 < l - 0.5 || y0 < b - 0.5 || x1 > r + 0.5 || y1 > t + 0.5;
      });
      expect(outside.length === 0, `${scene}: outside the safe area:\n  ${outside.join('\n  ')}`);
      await game.page.screenshot({ path: path.join(shots, `safe-area-${scene}.png`) });
      await game.page.close();
    }
  } finally {
    await phone.close();
  }
});

await check('a level started with the phone upright starts paused', async () => {
  const upright = await browser.newContext({ ...phoneOptions, viewport: { width: 390, height: 844 } });
  try {
    const game = await openGame(upright, base, '?scene=Level1&no-ads=1&script=/test-scripts/upright-start.txt');
    const exit = await exited(game, 60000);
    expect(exit === 'trainsim: exit 0', `${exit}: the level ran behind the turn card`);
    const card = await game.page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
    expect(card, 'no turn card with the phone upright');
  } finally {
    await upright.close();
  }
});

// ---- figures ----
await check('on slow 4G the loading bar follows the code as it arrives (and figures: time to the menu, one save)', async () => {
  const slow = await browser.newContext(phoneOptions);
  try {
    // The bar's width, sampled through the load.
    await slow.addInitScript(() => {
      window.barSamples = [];
      const timer = setInterval(() => {
        const fill = document.getElementById('loading-fill');
        if (fill) window.barSamples.push([performance.now(), parseFloat(fill.style.width) || 0]);
        if (window.barSamples.length > 2000) clearInterval(timer);
      }, 100);
    });
    const game = await openGame(slow, base, '?no-ads=1&windowed=1&no-offline=1', async (page) => {
      const cdp = await slow.newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    });
    const first = await game.waitFor(/^web_first_frame_ms=/, 120000);
    figures.slow_4g_first_frame_ms = parseInt(first.split('=')[1], 10);
    const transfer = await game.page.evaluate(() => performance.getEntriesByType('resource')
      .concat(performance.getEntriesByType('navigation'))
      .reduce((sum, e) => sum + (e.transferSize || 0), 0));
    figures.slow_4g_transfer_bytes = transfer;
    const bar = await game.page.evaluate(() => {
      const wasm = performance.getEntriesByType('resource').find((e) => e.name.endsWith('/index.wasm'));
      const during = window.barSamples.filter(([t]) => t < wasm.responseEnd - 200).map(([, w]) => w);
      return { during, wasmMs: wasm.responseEnd - wasm.startTime, last: window.barSamples.at(-1)[1] };
    });
    const steps = new Set(bar.during.filter((w) => w > 0 && w < 100)).size;
    expect(steps >= 5 && Math.max(...bar.during) < 100,
           `while the code (${bar.wasmMs.toFixed(0)} ms) was arriving the bar showed ${[...new Set(bar.during)].join(' ')}`);
    await game.page.close();
  } finally {
    await slow.close();
  }
  // One save, unthrottled: a frame's writes as the game sends them, and the whole store at once.
  const quick = await browser.newContext(phoneOptions);
  try {
    const page = (await openGame(quick, base, '?no-ads=1&headless=1&seconds=0.1&dump-store=1'));
    await exited(page);
    figures.save = await page.page.evaluate(async () => {
      const keys = 40;
      const batches = { frame: [['TotalCoins', 2400], ['UnloackedLevelsCount', 3]],
                        store: Array.from({ length: keys }, (_, i) => ['Key' + i, i % 2 ? i : 'value ' + i]) };
      const out = {};
      for (const [name, batch] of Object.entries(batches)) {
        const send = [], landed = [];
        for (let i = 0; i < 30; i++) {
          const t0 = performance.now();
          const id = Module.saveBatch(JSON.stringify(batch));
          send.push(performance.now() - t0);
          // Yield to the page's tasks (no timer clamping) until the transaction answered.
          const channel = new MessageChannel();
          while (Module.saveState(id) === 0) {
            await new Promise((r) => { channel.port1.onmessage = r; channel.port2.postMessage(0); });
          }
          landed.push(performance.now() - t0);
        }
        const median = (a) => a.sort((x, y) => x - y)[a.length >> 1].toFixed(2);
        const total = send.reduce((x, y) => x + y, 0);
        out[name] = `main thread ${(total / send.length).toFixed(3)} ms (mean), landed ${median(landed)} ms (median)`;
      }
      return out;
    });
  } finally {
    await quick.close();
  }
});

await browser.close();
server.close();

// What a first start downloads: the page, its scripts, the code and the data.
const loaded = ['index.html', 'build-info.js', 'web-start.js', 'index.js', 'index.wasm', 'index.data'];
const sizes = { raw: 0, gzip: 0, brotli: 0 };
const parts = [];
for (const f of loaded) {
  const raw = fs.statSync(path.join(root, f)).size;
  const br = fs.statSync(path.join(root, f + '.br')).size;
  sizes.raw += raw;
  sizes.gzip += fs.statSync(path.join(root, f + '.gz')).size;
  sizes.brotli += br;
  parts.push(`${f} ${raw}/${br}`);
}
console.log(`web_download_bytes=${sizes.raw} web_download_gzip_bytes=${sizes.gzip} web_download_brotli_bytes=${sizes.brotli} ` +
            `web_first_frame_ms=${figures.first_frame_ms}`);
console.log(`web_download_parts (raw/brotli): ${parts.join(', ')}`);
if (figures.slow_4g_first_frame_ms) {
  console.log(`web_slow_4g_first_frame_ms=${figures.slow_4g_first_frame_ms} web_slow_4g_transfer_bytes=${figures.slow_4g_transfer_bytes}`);
}
if (figures.phone_level1) console.log(`web_phone_level1 (844x390 at 3): ${figures.phone_level1}`);
if (figures.save) console.log(`web_save: one frame's writes ${figures.save.frame}; 40 keys ${figures.save.store}`);
if (figures.headless_level1) console.log(`web_headless_level1: ${figures.headless_level1}`);
if (figures.windowed_level1) console.log(`web_windowed_level1: ${figures.windowed_level1}`);
if (figures.large_pictures.length) console.log(`web_large_pictures (in the menu): ${figures.large_pictures.join('; ')}`);
console.log(`web: screenshots in ${shots}`);
const passed = results.filter((r) => r.ok).length;
console.log(`${passed} passed, ${results.length - passed} failed`);
process.exit(passed === results.length ? 0 : 1);
