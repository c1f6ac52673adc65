// Browser tests and figures of the web build, in Debian's headless Chromium
// driven over the DevTools protocol (puppeteer-core, which never downloads a
// browser: it starts the chromium found on PATH or in CORN_CHROMIUM).
//
//   node run.mjs PAGE_DIR --test    every test, then the figures
//   node run.mjs PAGE_DIR --smoke   the page loads, draws, the bot wins a level
//
// The page is served from PAGE_DIR by a server of our own on 127.0.0.1, which
// also stands for the analytics collector (POST /collect). Every test opens a
// fresh browser profile unless it checks what a profile keeps.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const [pageDir, mode = '--test'] = process.argv.slice(2);
if (!pageDir || !fs.existsSync(path.join(pageDir, 'index.html'))) {
  console.error(`web tests: no built page in ${pageDir} (scripts/web --build makes it)`);
  process.exit(2);
}

// ---- the server and the collector ----
const collected = [];
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://127.0.0.1');
  if (url.pathname === '/collect' && req.method === 'POST') {
    let body = '';
    req.on('data', (c) => { body += c; });
    req.on('end', () => {
      try { collected.push(...JSON.parse(body)); } catch { collected.push({ unreadable: body }); }
      res.writeHead(204).end();
    });
    return;
  }
  const file = path.join(pageDir, url.pathname === '/' ? 'index.html' : path.normalize(url.pathname));
  if (!file.startsWith(path.resolve(pageDir)) || !fs.existsSync(file)) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                       'Cache-Control': 'no-store' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const origin = `http://127.0.0.1:${server.address().port}`;

// ---- the browser ----
function findChromium() {
  if (process.env.CORN_CHROMIUM) return process.env.CORN_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('which', [name]).toString().trim(); } catch { /* next */ }
  }
  console.error('web tests: no chromium on PATH (scripts/setup web installs it) and no CORN_CHROMIUM');
  process.exit(2);
}
const chromium = findChromium();
const profiles = [];
async function launch(profile) {
  const dir = profile || fs.mkdtempSync(path.join(os.tmpdir(), 'corn-chromium-'));
  if (!profile) profiles.push(dir);
  const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--autoplay-policy=user-gesture-required',
    // Frames keep coming when nothing is on a screen.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
  // The sandbox needs user namespaces, which a root process does not get.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true,
                                           userDataDir: dir, args });
  return { browser, dir };
}

const phone = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const tallPhone = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };

async function open(browser, query = '', viewport = phone) {
  const page = await browser.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
  await page.setViewport(viewport);
  await page.goto(`${origin}/${query}`, { waitUntil: 'load' });
  page.cornLog = log;
  return page;
}

async function waitFor(page, what, fn, arg, timeout = 60000) {
  try {
    await page.waitForFunction(fn, { timeout, polling: 100 }, arg);
  } catch (e) {
    throw new Error(`${what}: not within ${timeout / 1000} s\n  page said:\n    ${page.cornLog.slice(-15).join('\n    ')}`);
  }
}
const framesDrawn = (page, n) => waitFor(page, `${n} frames drawn`,
  (k) => window.cornState && window.cornState.frames >= k, n);
const readPageFile = (page, file) => page.evaluate((f) => {
  try { return new TextDecoder().decode(FS.readFile(f)); } catch { return ''; }
}, file);
const levelWon = (page, log) => waitFor(page, 'a level won by the bot', (f) => {
  try { return new TextDecoder().decode(FS.readFile(f)).includes('result=Won'); } catch { return false; }
}, log, 120000);

// The canvas as pixels: its size and RGBA bytes, read back from the page.
async function canvasPixels(page) {
  const shot = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = c.width; copy.height = c.height;
    copy.getContext('2d').drawImage(c, 0, 0);
    const data = copy.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let bin = '';
    for (let i = 0; i < data.length; i += 0x8000) bin += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    const rect = c.getBoundingClientRect();
    return { w: c.width, h: c.height, rgba: btoa(bin), css: [rect.width, rect.height],
             window: [innerWidth, innerHeight], ratio: devicePixelRatio };
  });
  shot.px = Buffer.from(shot.rgba, 'base64');
  return shot;
}
// Pixels whose colour is near `test`, with where they sit (rows as fractions).
function census(shot, test, rows = [0, 1]) {
  let n = 0, sumY = 0;
  const y0 = Math.floor(rows[0] * shot.h), y1 = Math.floor(rows[1] * shot.h);
  for (let y = y0; y < y1; y++) {
    for (let x = 0; x < shot.w; x++) {
      const i = (y * shot.w + x) * 4;
      if (test(shot.px[i], shot.px[i + 1], shot.px[i + 2])) { n++; sumY += y; }
    }
  }
  return { n, meanY: n ? sumY / n / shot.h : 0 };
}
const kernelYellow = (r, g, b) => r > 170 && g > 120 && b < 110 && r >= g && g > b + 40;
const labelInk = (r, g, b) => r > 235 && g > 235 && b > 235;

// ---- the tests ----
const results = [];
async function test(name, body) {
  const begin = Date.now();
  let timer;
  const limit = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error('no result within 180 s')), 180000);
  });
  try {
    await Promise.race([body(), limit]);
    results.push({ name, ok: true });
    console.log(`ok    ${name} (${((Date.now() - begin) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push({ name, ok: false });
    console.log(`FAIL  ${name}: ${e.message}`);
  } finally {
    clearTimeout(timer);
  }
}
function check(condition, message) { if (!condition) throw new Error(message); }

async function withBrowser(body, profile) {
  const { browser, dir } = await launch(profile);
  try { return await body(browser, dir); } finally { await browser.close(); }
}

async function drawsGameplay(viewport) {
  await withBrowser(async (browser) => {
    const page = await open(browser, '?seed=1&memory-record=1', viewport);
    await framesDrawn(page, 30);
    const shot = await canvasPixels(page);
    check(shot.w === Math.round(shot.css[0] * shot.ratio) && shot.h === Math.round(shot.css[1] * shot.ratio),
          `canvas ${shot.w}x${shot.h} is not its CSS size ${shot.css} x devicePixelRatio ${shot.ratio}`);
    check(Math.abs(shot.css[1] - shot.window[1]) <= 1, `canvas ${shot.css[1]} px tall in a ${shot.window[1]} px window`);
    check(shot.h > shot.w, `canvas ${shot.w}x${shot.h} is not portrait`);
    const seeds = census(shot, kernelYellow);
    check(seeds.n > shot.w * shot.h * 0.01, `only ${seeds.n} pixels of the kernels' yellow`);
    check(seeds.meanY > 0.25 && seeds.meanY < 0.85, `the cob's yellow sits at ${seeds.meanY.toFixed(2)} of the height`);
    const ink = census(shot, labelInk, [0, 0.25]);
    check(ink.n > 300 * shot.ratio, `only ${ink.n} pixels of label ink in the top quarter`);
  });
}

async function smoke() {
  await test('the page loads and draws the gameplay screen', () => drawsGameplay(phone));
  await test('the bot wins a level in the page', () => withBrowser(async (browser) => {
    const page = await open(browser, '?autoplay=1&seed=1&memory-record=1&event-log=/tmp/events.log');
    await levelWon(page, '/tmp/events.log');
  }));
}

let figures = null;
async function full() {
  await smoke();
  await test('layout on a taller phone', () => drawsGameplay(tallPhone));

  await test('a level played through dispatched touch events', () => withBrowser(async (browser) => {
    const page = await open(browser, '?seed=1&memory-record=1&event-log=/tmp/events.log');
    await framesDrawn(page, 10);
    const box = await (await page.$('#canvas')).boundingBox();
    const x = box.x + box.width / 2, y = box.y + box.height * 0.8;
    // Hold to eat, let go now and then, until the level ends.
    const deadline = Date.now() + 100000;
    let text = '';
    while (Date.now() < deadline) {
      await page.touchscreen.touchStart(x, y);
      await new Promise((r) => setTimeout(r, 900));
      await page.touchscreen.touchEnd();
      await new Promise((r) => setTimeout(r, 150));
      text = await readPageFile(page, '/tmp/events.log');
      if (text.includes('level_finish')) break;
    }
    check(/^\d+ score /m.test(text), 'no seed eaten under touch play');
    check(text.includes('level_finish'), 'the level did not end under touch play');
  }));

  await test('the record survives a reload', () => {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'corn-chromium-'));
    profiles.push(profile);
    return (async () => {
      await withBrowser(async (browser) => {
        const page = await open(browser, '?autoplay=1&seed=1&event-log=/tmp/events.log');
        await levelWon(page, '/tmp/events.log');
        // The save after the win reaches IndexedDB.
        await waitFor(page, 'the record written to IndexedDB', () => {
          try { return JSON.parse(new TextDecoder().decode(FS.readFile('/data/preferences.json'))).PlayerData.includes('"level":1'); } catch { return false; }
        }, null, 20000);
        await new Promise((r) => setTimeout(r, 1500));
      }, profile);
      await withBrowser(async (browser) => {
        const page = await open(browser, '?seed=1&event-log=/tmp/events.log');
        await framesDrawn(page, 5);
        const prefs = await readPageFile(page, '/data/preferences.json');
        check(/\\"level\\":1|"level":1/.test(prefs), `the reloaded page's record: ${prefs.slice(0, 200)}`);
      }, profile);
    })();
  });

  await test('analytics events reach the collector', () => withBrowser(async (browser) => {
    collected.length = 0;
    const page = await open(browser, `?autoplay=1&seed=1&analytics-url=${encodeURIComponent(origin + '/collect')}`);
    const deadline = Date.now() + 90000;
    while (Date.now() < deadline && !collected.some((e) => e.name === 'level_finish')) {
      await new Promise((r) => setTimeout(r, 250));
    }
    check(collected.some((e) => e.name === 'level_start'), `no level_start among ${collected.length} events`);
    check(collected.some((e) => e.name === 'level_finish' && e.params && e.params.result === 'Won'),
          `no won level_finish among ${JSON.stringify(collected.map((e) => e.name))}`);
    void page;
  }));

  await test('the kept recording replays to the kept event log', () => withBrowser(async (browser) => {
    const page = await open(browser, '?replay=/recordings/levels.rec&event-log=/tmp/replay.events');
    await waitFor(page, 'the replay', () => window.cornReplayDone !== undefined, null, 120000);
    check(await page.evaluate(() => window.cornReplayDone) === 0, 'the replay failed');
    const got = await readPageFile(page, '/tmp/replay.events');
    const want = fs.readFileSync(path.join(root, 'tests/game/recordings/levels.events'), 'utf8');
    if (got !== want) {
      const a = got.split('\n'), b = want.split('\n');
      let i = 0;
      while (i < a.length && a[i] === b[i]) i++;
      throw new Error(`line ${i + 1} differs: replayed "${a[i]}", kept "${b[i]}"`);
    }
  }));

  await test('a hidden page saves and mutes, shown again it resumes', () => withBrowser(async (browser) => {
    const page = await open(browser, '?seed=1');
    await framesDrawn(page, 10);
    await page.touchscreen.tap(100, 300);  // unlocks the sound
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const synced = await page.evaluate(() => (Module.cornSync ? Module.cornSync.done : 0));
    await setHidden(true);
    await waitFor(page, 'the sound paused', () => window.cornState.soundPaused === true, null, 5000);
    await waitFor(page, 'the record written through', (n) => Module.cornSync && Module.cornSync.done > n, synced, 5000);
    check(page.cornLog.some((l) => l.includes('record saved')), 'no save logged');
    await setHidden(false);
    await waitFor(page, 'the sound resumed', () => window.cornState.soundPaused === false, null, 5000);
  }));

  await test('figures', async () => { figures = await measure(); });
}

// ---- figures ----
async function measure() {
  const sizes = {};
  for (const f of ['index.wasm', 'index.js', 'index.data', 'index.html']) {
    const raw = fs.readFileSync(path.join(pageDir, f));
    sizes[f] = { raw: raw.length, gzip: zlib.gzipSync(raw, { level: 9 }).length };
  }
  return withBrowser(async (browser) => {
    const page = await open(browser, '?autoplay=1&seed=1&memory-record=1&event-log=/tmp/events.log');
    await framesDrawn(page, 1);
    const firstFrame = await page.evaluate(() => window.cornFirstFrame || performance.now());
    await levelWon(page, '/tmp/events.log');
    const times = (await page.evaluate(() => Module.ccall('corn_frame_times', 'string', [], []))).split(' ');
    const metrics = await page.metrics();
    const wasmBytes = await page.evaluate(() => Module.HEAPU8.length);
    return { sizes, firstFrameMs: firstFrame, updateMedianMs: +times[0], updateP99Ms: +times[1],
             medianMs: +times[2], p99Ms: +times[3], frames: +times[4],
             jsHeap: metrics.JSHeapUsedSize, wasmHeap: wasmBytes };
  });
}

try {
  if (mode === '--smoke') await smoke(); else await full();
} finally {
  server.close();
  for (const d of profiles) fs.rmSync(d, { recursive: true, force: true });
}
if (figures) {
  const mb = (n) => (n / 1048576).toFixed(2);
  const total = Object.values(figures.sizes).reduce((a, s) => a + s.gzip, 0);
  console.log('figures:');
  for (const [f, s] of Object.entries(figures.sizes)) console.log(`  ${f}: ${mb(s.raw)} MB, ${mb(s.gzip)} MB gzipped`);
  console.log(`  page transfer, gzipped: ${mb(total)} MB`);
  console.log(`  navigation to first frame: ${figures.firstFrameMs.toFixed(0)} ms`);
  console.log(`  the game's update per frame over a played level (${figures.frames} frames): median ${figures.updateMedianMs.toFixed(2)} ms, p99 ${figures.updateP99Ms.toFixed(2)} ms`);
  console.log(`  the whole frame of ours (update and WebGL calls): median ${figures.medianMs.toFixed(2)} ms, p99 ${figures.p99Ms.toFixed(2)} ms`);
  console.log(`  page memory: wasm heap ${mb(figures.wasmHeap)} MB, JS heap ${mb(figures.jsHeap)} MB`);
}
const failed = results.filter((r) => !r.ok).length;
console.log(`${results.length - failed}/${results.length} browser tests passed`);
process.exit(failed ? 1 : 0);
