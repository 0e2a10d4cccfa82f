// Benchmarks of the browser build, in Debian's chromium (headless, software WebGL):
//
//   node bench.mjs start --site DIR --reference DIR [--rounds N]
//       page open to the menu's first frame, and the bytes fetched before it, in alternate
//       rounds against the one-texture SDL page (tests/web/reference), each in a fresh context,
//       and the part of it after the last of those bytes arrived
//   node bench.mjs props --site DIR [--seconds S]
//       the world's frame work (logic and drawing) at 1920x1080 in Mercury's props stage
//   node bench.mjs size --site DIR
//       the site's bytes, each file alone and gzip-compressed
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';
import { startBrowser } from './browser.mjs';
import { serveSite } from './site_server.mjs';
import { TouchPlayer } from './touch_script.mjs';

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const kDesktop = { width: 1920, height: 1080, deviceScaleFactor: 1, isMobile: false, hasTouch: true };

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Milliseconds from navigation to the first frame, and the bytes of every response started
// before it.
async function openOnce(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport: kDesktop, userAgent: await browser.userAgent() });
  await page.goto(url);
  await page.waitForFunction('window.loFirstFrameAt', { timeout: 60000 });
  const figures = await page.evaluate(() => {
    const first = window.loFirstFrameAt;
    const entries = [...performance.getEntriesByType('navigation'),
      ...performance.getEntriesByType('resource')];
    const before = entries.filter((e) => e.startTime < first);
    const bytes = before.reduce((sum, e) => sum + e.encodedBodySize, 0);
    const lastByte = Math.max(...before.map((e) => e.responseEnd));
    return { ms: first, bytes, afterLastByte: first - lastByte };
  });
  await context.close();
  return figures;
}

async function benchStart(args) {
  const game = await serveSite(resolve(args.site));
  const reference = await serveSite(resolve(args.reference));
  const { browser, close } = await startBrowser();
  const runs = { game: [], reference: [] };
  const rounds = Number(args.rounds ?? 10);
  for (let i = 0; i < rounds; ++i) {
    runs.game.push(await openOnce(browser, game.url));
    runs.reference.push(await openOnce(browser, reference.url));
  }
  await close();
  await game.close();
  await reference.close();
  for (const [name, list] of Object.entries(runs)) {
    console.log(`${name}: first frame median ${median(list.map((r) => r.ms)).toFixed(0)} ms ` +
      `(min ${Math.min(...list.map((r) => r.ms)).toFixed(0)}, max ${Math.max(...list.map((r) => r.ms)).toFixed(0)}), ` +
      `${list[0].bytes} bytes before it, ${rounds} rounds; from the last of those bytes to the ` +
      `frame (the program's own start-up) median ${median(list.map((r) => r.afterLastByte)).toFixed(0)} ms`);
  }
}

async function benchProps(args) {
  const site = await serveSite(resolve(args.site));
  const { browser, close } = await startBrowser();
  const page = await browser.newPage();
  await page.emulate({ viewport: kDesktop, userAgent: await browser.userAgent() });
  const trace = [];
  page.on('console', (m) => trace.push(m.text()));
  await page.goto(`${site.url}?trace`);
  await page.waitForFunction('window.loFirstFrameAt && Module.loContentArrived', { timeout: 60000 });
  const player = new TouchPlayer(page, trace);
  await player.run(['wait 1', 'tap BtnCloseFirstInfo', 'wait 0.5', 'tap Mercury', 'frames 2',
    'expect scene Game', 'frames 2',
    ...[1, 2, 3, 4].map((n) => `drag GOPuzzlePanel/Piece${n} GOPuzzlePanel/Slot${n} 0.3`),
    'waitfor Prop1 5']);
  await page.evaluate(() => Module.ccall('lo_frame_work', 'number', [], []));
  const samples = [];
  const end = Date.now() + Number(args.seconds ?? 5) * 1000;
  while (Date.now() < end) {
    await sleep(250);
    samples.push(await page.evaluate(() => Module.ccall('lo_frame_work', 'number', [], [])));
  }
  await close();
  await site.close();
  const worked = samples.filter((s) => s >= 0);
  console.log(`props stage at 1920x1080: world frame work median ${median(worked).toFixed(2)} ms, ` +
    `max ${Math.max(...worked).toFixed(2)} ms (means of ${worked.length} quarter seconds)`);
}

function files(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? files(path) : [path];
  });
}

function benchSize(args) {
  let plain = 0;
  let packed = 0;
  for (const file of files(resolve(args.site))) {
    const data = readFileSync(file);
    const gz = gzipSync(data, { level: 9 }).length;
    plain += data.length;
    packed += gz;
    console.log(`${file.slice(resolve(args.site).length + 1)}: ${data.length} bytes, ${gz} gzip-compressed`);
  }
  console.log(`site: ${plain} bytes, ${packed} gzip-compressed`);
}

const { values, positionals } = parseArgs({
  allowPositionals: true,
  options: { site: { type: 'string' }, reference: { type: 'string' }, rounds: { type: 'string' },
    seconds: { type: 'string' } },
});
const what = { start: benchStart, props: benchProps, size: benchSize }[positionals[0]];
if (!what || !values.site || (positionals[0] === 'start' && !values.reference)) {
  console.error('bench: start|props|size --site DIR [--reference DIR] [--rounds N] [--seconds S]');
  process.exit(2);
}
await what(values);
