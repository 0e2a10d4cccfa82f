// The device around the game, in Debian's chromium with a phone's touch screen: two fingers
// placing two tiles at once; the browser's back in a visit and in the menu (the game's back key,
// the page never left); the whole site kept by the service worker, reloaded with the server gone
// and played; the page hidden and shown again keeping the stage where it stood; the manifest and
// its icons; the phone held upright showing the "turn me sideways" picture with the game waiting.
//
//   node device_in_browser.mjs --site DIR --tables DIR --cooked DIR --work DIR [--shots DIR]
// Exit 0 when everything holds, 1 with the failures, 2 for bad arguments.
import { spawnSync } from 'node:child_process';
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startBrowser } from './browser.mjs';
import { kPhone, kTablet, openGame, testOptions } from './game_page.mjs';
import { serveSite } from './site_server.mjs';
import { TouchPlayer } from './touch_script.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

const upright = (viewport) => ({ ...viewport, width: viewport.height, height: viewport.width });

function options() {
  return testOptions('device_in_browser', ['site', 'tables', 'cooked', 'work']);
}

// The desktop end-to-end test's road of a Mercury visit, as script lines, and its check.
function visitRoad(args) {
  const made = spawnSync('python3', [join(here, 'mercury_road.py'), 'script', '--tables',
    args.tables, '--cooked', args.cooked], { encoding: 'utf-8' });
  if (made.status !== 0) {
    throw new Error(`the visit's script: ${made.stderr}`);
  }
  return made.stdout.split('\n');
}

function roadHolds(args, trace, file) {
  writeFileSync(file, trace.join('\n') + '\n');
  const check = spawnSync('python3', [join(here, 'mercury_road.py'), 'check', file, '--tables',
    args.tables, '--cooked', args.cooked], { encoding: 'utf-8' });
  return check.status === 0 ? '' : check.stdout;
}

// The lines of the road before the first that starts with prefix.
function roadUpTo(lines, prefix) {
  return lines.slice(0, lines.findIndex((l) => l.startsWith(prefix)));
}

// Waits for a trace line holding text after index from; returns its index, or -1.
async function traced(trace, text, from = 0, seconds = 10) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const at = trace.findIndex((l, i) => i >= from && l.includes(text));
    if (at >= 0) {
      return at;
    }
    await sleep(50);
  }
  return -1;
}

const timeOf = (line) => Number(line.split(' ')[0]);

// A new page of the game at a phone's shape, played along the road up to the first line that
// starts with prefix.
async function openOnTheRoad(browser, url, road, prefix, problems) {
  const trace = [];
  const page = await openGame(browser, url, kPhone, trace, problems);
  const player = new TouchPlayer(page, trace);
  await player.run(roadUpTo(road, prefix));
  return { page, trace, player };
}

// Two fingers down on two tiles, moving together in every frame onto their slots, lifted there.
async function twoFingersPlace(page, player, moves) {
  const cdp = await page.createCDPSession();
  const ends = [];
  for (const [tile, slot] of moves) {
    ends.push([await player.mustLocate(tile, 0), await player.mustLocate(slot, 0)]);
  }
  const points = (f) => ends.map(([from, to], i) => ({
    x: from.x + (to.x - from.x) * f, y: from.y + (to.y - from.y) * f, id: i + 1,
  }));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(0) });
  const steps = 30;
  for (let i = 1; i <= steps; ++i) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(i / steps) });
    await sleep(1000 / 60);
  }
  await sleep(100);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

async function testTwoFingers(browser, url, road, failures, problems) {
  const { page, trace, player } = await openOnTheRoad(browser, url, road, 'press Letter', problems);
  await sleep(500);
  const from = trace.length;
  // "mercury": m and u, in slots 1 and 5.
  await twoFingersPlace(page, player, [['Letter0', 'LetterSlot#1'], ['Letter4', 'LetterSlot#5']]);
  for (const slot of [0, 4]) {
    if (await traced(trace, `event LetterSaved {0: ${slot}}`, from, 3) < 0) {
      failures.push(`two fingers at once: the tile for slot ${slot} did not lock`);
    }
  }
  await page.close();
}

// The browser's back: in a visit it leaves the game scene for the menu; in the menu it closes
// the open panel, then arms the quit, then quits; the page is never left. The first tap asks
// for full screen.
async function testBackKey(browser, url, road, failures, problems) {
  const trace = [];
  const page = await openGame(browser, url, kPhone, trace, problems);
  await page.evaluate(() => {
    window.loFullScreenAsked = 0;
    document.documentElement.requestFullscreen = () => {
      window.loFullScreenAsked += 1;
      return Promise.reject(new Error('not in this test'));
    };
  });
  const address = page.url();
  const player = new TouchPlayer(page, trace);
  await player.run(roadUpTo(road, 'drag GOPuzzlePanel/Piece1'));
  if (await page.evaluate(() => window.loFullScreenAsked) !== 1) {
    failures.push('the first tap did not ask for full screen once');
  }
  const back = async () => {
    await page.evaluate(() => history.back());
    await sleep(700);
  };
  let from = trace.length;
  await back();
  if (await traced(trace, 'scene MainMenu', from, 5) < 0) {
    failures.push('back in a visit did not go to the menu');
  }
  await sleep(1000);
  await player.run(['tap BtnSettings', 'wait 0.7']);
  await back();
  if (await player.locate('BtnSettingsExit')) {
    failures.push('back in the menu did not close the settings panel');
  }
  from = trace.length;
  await back();
  if (await traced(trace, 'quit', from, 1) >= 0) {
    failures.push('one back with no panel open quit the game');
  }
  await back();
  if (await traced(trace, 'quit 0', from, 5) < 0) {
    failures.push('a second back with no panel open did not quit');
  }
  if (page.url() !== address) {
    failures.push(`the back presses left the page for ${page.url()}`);
  }
  await page.close();
}

// Loaded once, the site is kept whole; with the server gone, a reload plays a whole visit.
async function testOffline(context, args, road, failures, problems) {
  const site = await serveSite(resolve(args.site));
  let trace = [];
  let page = await openGame(context, site.url, kPhone, trace, problems);
  await page.waitForFunction('navigator.serviceWorker.controller', { timeout: 60000 });
  const kept = await page.evaluate(async () => {
    const names = await caches.keys();
    const cache = await caches.open(names.find((n) => n.startsWith('little-orbit-')));
    return (await cache.keys()).length;
  });
  const manifest = await page.evaluate(async () => {
    const m = await (await fetch('manifest.webmanifest')).json();
    const icons = await Promise.all(m.icons.map(async (i) => (await fetch(i.src)).ok));
    return { display: m.display, orientation: m.orientation, icons };
  });
  if (manifest.display !== 'fullscreen' || manifest.orientation !== 'landscape' ||
      manifest.icons.length < 2 || !manifest.icons.every((ok) => ok)) {
    failures.push(`the manifest: ${JSON.stringify(manifest)}`);
  }
  await site.close();
  trace = [];
  await page.close();
  page = await openGame(context, site.url, kPhone, trace, problems);
  // The second start: the first start's panel does not show.
  await new TouchPlayer(page, trace).run(road.filter((l) => l !== 'tap BtnCloseFirstInfo'));
  const off = roadHolds(args, trace, join(args.work, 'offline-trace.txt'));
  if (off) {
    failures.push(`offline, the visit left the road:\n${off}`);
  } else {
    console.log(`device_in_browser: offline, ${kept} files kept, a whole visit played`);
  }
  await page.close();
}

// Hidden in the middle of the puzzle and shown again, the game goes on where it stood: no game
// time passes while hidden, and the pieces left are still to be placed.
async function testHidden(browser, url, road, failures, problems) {
  const { page, trace, player } =
    await openOnTheRoad(browser, url, road, 'drag GOPuzzlePanel/Piece2', problems);
  const from = trace.length;
  const other = await browser.newPage();
  await other.bringToFront();
  const hiddenAt = await traced(trace, 'window hidden', from, 5);
  await sleep(3000);
  await page.bringToFront();
  const shownAt = await traced(trace, 'window shown', from, 5);
  await other.close();
  if (hiddenAt < 0 || shownAt < 0) {
    failures.push(`hidden and shown: the game did not wait and go on (${hiddenAt}, ${shownAt})`);
  } else if (timeOf(trace[shownAt]) - timeOf(trace[hiddenAt]) > 0.5) {
    failures.push(`hidden for 3 s, game time went on: ${trace[hiddenAt]} / ${trace[shownAt]}`);
  }
  if (!(await player.locate('GOPuzzlePanel/Piece2'))) {
    failures.push('shown again, the puzzle is no longer where it stood');
  }
  await player.run(['drag GOPuzzlePanel/Piece2 GOPuzzlePanel/Slot2 0.3', 'expect PuzzlePiceInPlace']);
  await page.close();
}

// Held upright, a phone or tablet shows the picture instead of the game, and the game waits.
async function testUpright(context, url, shots, failures, problems) {
  const agent = await context.browser().userAgent();
  for (const [name, viewport] of [['phone', kPhone], ['tablet', kTablet]]) {
    const trace = [];
    const page = await openGame(context, url, viewport, trace, problems);
    const player = new TouchPlayer(page, trace);
    await sleep(1000);
    if (await player.locate('BtnCloseFirstInfo')) {
      await player.run(['tap BtnCloseFirstInfo']); // the first start's panel, in the first page
    }
    await sleep(1000);
    if (shots) {
      await page.screenshot({ path: join(shots, `web-${name}-sideways.png`) });
    }
    const from = trace.length;
    await page.emulate({ viewport: upright(viewport), userAgent: agent });
    await sleep(1000);
    const shown = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
    if (shown === 'none') {
      failures.push(`a ${name} held upright does not show the picture`);
    }
    if (await traced(trace, 'window hidden', from, 3) < 0) {
      failures.push(`a ${name} held upright does not make the game wait`);
    }
    if (shots) {
      await page.screenshot({ path: join(shots, `web-${name}-upright.png`) });
    }
    await page.close();
  }
}

async function main() {
  const args = options();
  args.work = resolve(args.work);
  rmSync(args.work, { recursive: true, force: true });
  mkdirSync(args.work, { recursive: true });
  if (args.shots) {
    mkdirSync(args.shots, { recursive: true });
  }
  const road = visitRoad(args);
  const site = await serveSite(resolve(args.site));
  const { browser, close } = await startBrowser();
  const failures = [];
  const problems = [];
  // Each test in a profile of its own: a first start, with nothing kept from the others.
  const fresh = async (test, ...rest) => {
    const context = await browser.createBrowserContext();
    try {
      await test(context, ...rest);
    } finally {
      await context.close();
    }
  };
  try {
    await fresh(testTwoFingers, site.url, road, failures, problems);
    await fresh(testBackKey, site.url, road, failures, problems);
    await fresh(testHidden, site.url, road, failures, problems);
    await fresh(testUpright, site.url, args.shots, failures, problems);
    await fresh(testOffline, args, road, failures, problems);
  } catch (error) {
    failures.push(error.stack ?? String(error));
  } finally {
    await close();
    await site.close();
  }
  failures.push(...problems.filter((p) => !/ScriptProcessorNode|favicon|404|not in this test/.test(p)));
  if (failures.length) {
    console.log(`device_in_browser: ${failures.length} failure(s)`);
    failures.forEach((f) => console.log(`  ${f}`));
    return 1;
  }
  console.log('device_in_browser: two fingers, the back key, hidden and shown, upright, offline');
  return 0;
}

process.exit(await main());
