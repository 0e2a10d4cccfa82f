// What the browser tests share: their command line, the screens they play on, and opening the
// game in a page of the browser with its trace lines collected.
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { parseArgs } from 'node:util';

// CSS pixels and density: a 19.5:9 phone held sideways, a 4:3 tablet.
export const kPhone = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
export const kTablet = { width: 1024, height: 768, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

/** The test's options: each of needed must be given, and --site must hold a built site; a bad
 * command line ends the run with exit code 2, naming the test. */
export function testOptions(test, needed) {
  try {
    const options = Object.fromEntries(
      [...needed, 'shots'].map((name) => [name, { type: 'string' }]));
    const { values } = parseArgs({ options });
    for (const name of needed) {
      if (!values[name]) {
        throw new Error(`--${name} is needed`);
      }
    }
    if (!existsSync(join(values.site, 'index.html'))) {
      throw new Error(`--site ${values.site}: no index.html (build it with scripts/web.sh)`);
    }
    return values;
  } catch (error) {
    console.error(`${test}: ${error.message}`);
    process.exit(2);
  }
}

/** A page of the site at a viewport, in a browser or one of its contexts; resolves once the
 * menu's first frame is up. The page's trace lines go to trace, its errors to problems;
 * beforePage, when given, runs in the page before its own scripts. */
export async function openGame(browser, url, viewport, trace, problems, beforePage = null) {
  const page = await browser.newPage();
  const agent = await (browser.userAgent ? browser : browser.browser()).userAgent();
  await page.emulate({ viewport, userAgent: agent });
  if (beforePage) {
    await page.evaluateOnNewDocument(beforePage);
  }
  page.on('console', (message) => {
    const text = message.text();
    if (/^-?\d+\.\d+ /.test(text)) {
      trace.push(text);
    } else if (message.type() === 'error') {
      problems.push(`console: ${text}`);
    }
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  await page.goto(`${url}?trace`);
  await page.waitForFunction('window.loFirstFrameAt', { timeout: 60000 });
  return page;
}
