// Debian's chromium, headless, started by puppeteer-core with a fresh profile each time.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

const kChromium = process.env.LITTLE_ORBIT_CHROMIUM ?? '/usr/bin/chromium';

/** Starts chromium, by default letting pages play sound before a gesture; resolves to
 * { browser, close() }. */
export async function startBrowser({ autoplay = true } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'little-orbit-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`,
    `--autoplay-policy=${autoplay ? 'no-user-gesture-required' : 'document-user-activation-required'}`,
    '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  ];
  // Chromium's sandbox cannot start as root; only then is it turned off.
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox');
  }
  const browser = await puppeteer.launch({ executablePath: kChromium, headless: true, args });
  return {
    browser,
    close: async () => {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
