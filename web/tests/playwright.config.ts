// The page's tests in Debian's Chromium (no browser of Playwright's own is
// downloaded): the built page served on this machine by serve.mjs.
import { defineConfig } from '@playwright/test';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

const port = Number(process.env.KALTIS_TEST_PORT ?? 8765);
const site = resolve(process.env.KALTIS_SITE ?? `${here}/../../build-web/site`);
const chromiumFlags = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--autoplay-policy=no-user-gesture-required'];

export default defineConfig({
  testDir: '.',
  testMatch: '*.test.ts',
  outputDir: process.env.KALTIS_WEB_RESULTS ?? `${here}/../test-results`,
  workers: 2,
  retries: 0,
  timeout: 60_000,
  reporter: [['list']],
  use: {
    baseURL: `http://localhost:${port}/`,
    browserName: 'chromium',
    launchOptions: { executablePath: process.env.KALTIS_CHROMIUM ?? '/usr/bin/chromium', args: chromiumFlags },
    viewport: { width: 800, height: 600 },
    acceptDownloads: true,
  },
  webServer: {
    command: `node "${resolve(here, '../serve.mjs')}" "${site}" ${port}`,
    url: `http://localhost:${port}/`,
    reuseExistingServer: false,
    stdout: 'ignore',
  },
});
