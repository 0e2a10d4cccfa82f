// Opening the game in a page of the browser, with its trace lines collected.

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
