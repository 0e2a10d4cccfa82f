// The browser build played in Debian's chromium by touch: the whole visit to Mercury with the
// desktop end-to-end test's script and its check of the trace; a setting toggled and the page
// reloaded, the setting and the first-run marker kept in the browser's storage with the save
// file's desktop bytes, and a damaged one moved aside as on the desktop; the menu and a visit at
// a phone's and a tablet's shape; and, where the
// browser mutes the page until a gesture, the start button holding the world until the tap.
//
//   node play_in_browser.mjs --site DIR --tables DIR --cooked DIR --save-tool PROGRAM
//        --game DESKTOP_PROGRAM --work DIR [--shots DIR]
// Exit 0 when everything holds, 1 with the failures, 2 for bad arguments.
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startBrowser } from './browser.mjs';
import { kPhone, kTablet, openGame, testOptions } from './game_page.mjs';
import { serveSite } from './site_server.mjs';
import { TouchPlayer } from './touch_script.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function options() {
  return testOptions('play_in_browser', ['site', 'tables', 'cooked', 'save-tool', 'game', 'work']);
}

function road(args, action, extra = []) {
  return spawnSync('python3', [join(here, 'mercury_road.py'), action, ...extra,
    '--tables', args.tables, '--cooked', args.cooked], { encoding: 'utf-8' });
}

async function waitForWriteBack(page, after) {
  await page.waitForFunction((t) => (Module.loSavedAt ?? 0) > t, { timeout: 10000 }, after);
}

async function saveBytes(page) {
  return Buffer.from(await page.evaluate(() => Array.from(FS.readFile('/data/datafiles.dat'))));
}

// The save the desktop game leaves after starting on a damaged one.
function desktopAfterDamage(game, work, damaged) {
  const data = join(work, 'desktop-data');
  mkdirSync(data, { recursive: true });
  writeFileSync(join(data, 'datafiles.dat'), damaged);
  execFileSync(game, ['--headless', '--seconds', '1.5', '--data-dir', data], { stdio: 'ignore' });
  return readFileSync(join(data, 'datafiles.dat'));
}

function settingsOf(tool, bytes, work, name) {
  const file = join(work, name);
  writeFileSync(file, bytes);
  return execFileSync(tool, ['show', file], { encoding: 'utf-8' });
}

async function shoot(page, shots, name) {
  if (shots) {
    await page.screenshot({ path: join(shots, `${name}.png`) });
  }
}

// Where the browser mutes a page until a gesture, the first frame shows the start button and
// the world's frames wait; the tap lets the sound play and the frames run on. Headless chromium
// lets pages play sound whatever its autoplay policy, so the page's audio starts suspended here
// as a phone's browser would keep it until a tap.
async function soundWaitsForTheFirstTap(url, problems) {
  const failures = [];
  const { browser, close } = await startBrowser({ autoplay: false });
  try {
    const page = await openGame(browser, url, kTablet, [], problems, () => {
      const Playing = window.AudioContext;
      window.AudioContext = class extends Playing {
        constructor(...args) {
          super(...args);
          this.suspend();
        }
      };
    });
    await sleep(1000);
    const work = () => page.evaluate(() => Module.ccall('lo_frame_work', 'number', [], []));
    await work();
    await sleep(500);
    const state = () => page.evaluate(() => Module.SDL2?.audioContext?.state);
    if ((await state()) !== 'suspended') {
      failures.push(`the page's sound is ${await state()} before any gesture`);
    }
    if (await page.$eval('#start', (e) => e.hidden)) {
      failures.push('the start button is hidden while the page is muted');
      return failures;
    }
    if ((await work()) >= 0) {
      failures.push('the world ran frames while the page was muted');
    }
    const button = await (await page.$('#start button')).boundingBox();
    await page.touchscreen.tap(button.x + button.width / 2, button.y + button.height / 2);
    await sleep(500);
    await work();
    await sleep(500);
    if ((await state()) !== 'running') {
      failures.push(`after the tap the sound is ${await state()}`);
    }
    if (!(await page.$eval('#start', (e) => e.hidden)) || (await work()) < 0) {
      failures.push('after the tap the start button stays or the frames still wait');
    }
  } finally {
    await close();
  }
  return failures;
}

async function main() {
  const args = options();
  const work = resolve(args.work);
  rmSync(work, { recursive: true, force: true });
  mkdirSync(work, { recursive: true });
  if (args.shots) {
    mkdirSync(args.shots, { recursive: true });
  }
  const script = road(args, 'script');
  if (script.status !== 0) {
    console.error(`play_in_browser: the visit's script: ${script.stderr}`);
    return 2;
  }
  const site = await serveSite(resolve(args.site));
  const { browser, close } = await startBrowser();
  const failures = [];
  const problems = [];
  try {
    // The visit, by touch, at a phone's shape.
    const trace = [];
    let page = await openGame(browser, site.url, kPhone, trace, problems);
    await sleep(1500);
    await shoot(page, args.shots, 'web-menu-19.5x9');
    const player = new TouchPlayer(page, trace);
    const lines = script.stdout.split('\n');
    const puzzle = lines.findIndex((l) => l.startsWith('drag GOPuzzlePanel/Piece1'));
    await player.run(lines.slice(0, puzzle));
    await sleep(1000);
    await shoot(page, args.shots, 'web-visit-19.5x9');
    await player.run(lines.slice(puzzle));
    writeFileSync(join(work, 'trace.txt'), trace.join('\n') + '\n');
    const check = road(args, 'check', [join(work, 'trace.txt')]);
    if (check.status !== 0) {
      failures.push(`the visit left the road (trace in ${work}/trace.txt):\n${check.stdout}`);
    } else {
      console.log(`play_in_browser: Mercury visited by touch on the road (${trace.length} trace lines)`);
    }

    // Capitals off in the settings panel; the page reloaded keeps it, and the first start's
    // panel stays closed.
    const before = await page.evaluate(() => performance.now());
    await player.run(['tap BtnSettings', 'wait 0.5', 'tap BtnCaps', 'wait 0.3', 'tap BtnSettingsExit', 'wait 0.5']);
    await waitForWriteBack(page, before);
    const saved = await saveBytes(page);
    const shown = settingsOf(args['save-tool'], saved, work, 'saved.dat');
    // boolFirstTime marks the first start's settings written; intCategory counts the first
    // start's panel shown.
    for (const wanted of ['boolCapsOn=false', 'boolFirstTime=true', 'intCategory=2']) {
      if (!shown.includes(wanted)) {
        failures.push(`the save after the toggle lacks ${wanted}:\n${shown}`);
      }
    }
    // The same bytes as the desktop's save tool writes for those settings.
    const desktop = join(work, 'desktop.dat');
    execFileSync(args['save-tool'], ['write', desktop, ...shown.trim().split('\n')]);
    if (!saved.equals(readFileSync(desktop))) {
      failures.push('the browser\'s save file differs from the desktop\'s bytes for the same settings');
    }
    await page.close();

    const reloaded = [];
    page = await openGame(browser, site.url, kPhone, reloaded, problems);
    await sleep(1500);
    if (await new TouchPlayer(page, reloaded).locate('BtnCloseFirstInfo')) {
      failures.push('after the reload the first start\'s panel shows again');
    }
    if (!(await saveBytes(page)).equals(saved)) {
      failures.push('after the reload the save file is not the one written before it');
    }

    // A damaged stored save, as on the desktop: moved aside to datafiles.dat.bad at the next
    // start, and the first start's settings written in its place.
    const damaged = Buffer.from([1, 2, 3, 4]);
    const beforeDamage = await page.evaluate(() => performance.now());
    await page.evaluate((bytes) => FS.writeFile('/data/datafiles.dat', new Uint8Array(bytes)),
      [...damaged]);
    await waitForWriteBack(page, beforeDamage);
    await page.close();
    page = await openGame(browser, site.url, kPhone, [], problems);
    await sleep(1500);
    const aside = await page.evaluate(() => {
      const bad = FS.analyzePath('/data/datafiles.dat.bad');
      return bad.exists ? Array.from(FS.readFile('/data/datafiles.dat.bad')) : null;
    });
    if (!aside || !Buffer.from(aside).equals(damaged)) {
      failures.push('a damaged save was not moved aside to datafiles.dat.bad');
    }
    if (!(await saveBytes(page)).equals(desktopAfterDamage(args.game, work, damaged))) {
      failures.push('after a damaged save the browser wrote other bytes than the desktop game');
    }
    await page.close();

    // The tablet's shape.
    page = await openGame(browser, site.url, kTablet, [], problems);
    await sleep(1500);
    await shoot(page, args.shots, 'web-menu-4x3');
    await new TouchPlayer(page, []).run(['tap Mercury', 'wait 2']);
    await shoot(page, args.shots, 'web-visit-4x3');
    await page.close();
  } catch (error) {
    failures.push(error.stack ?? String(error));
  } finally {
    await close();
  }
  try {
    failures.push(...(await soundWaitsForTheFirstTap(site.url, problems)));
  } catch (error) {
    failures.push(error.stack ?? String(error));
  } finally {
    await site.close();
  }
  failures.push(...problems.filter((p) => !/ScriptProcessorNode|favicon|404/.test(p)));
  if (failures.length) {
    console.log(`play_in_browser: ${failures.length} failure(s)`);
    failures.forEach((f) => console.log(`  ${f}`));
    return 1;
  }
  console.log('play_in_browser: the setting and the first-run marker survived a reload, a damaged ' +
    'save was moved aside, and the sound waited for the first tap');
  return 0;
}

process.exit(await main());
