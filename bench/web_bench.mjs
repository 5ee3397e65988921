// The page against the desktop player, side by side in one run on this
// machine (a benchmark, not a test):
//   - load to the first painted grid of the 127 x 129 puzzle: the page
//     reloaded in a running Chromium (the puzzle kept in its storage, as a
//     reload resumes it) against `kaltis FILE` started to its idle window
//     (goal: at most 2 x);
//   - a grid press to the next frame, against one 60 Hz frame (goal: within it);
//   - the WebAssembly module's size, compressed (goal: at most 1 MB).
//
//   node bench/web_bench.mjs [BUILD] [WEB_BUILD]
// BUILD is the desktop build (default build/), WEB_BUILD the page's
// (default BUILD/web, as the tests build it). Run under a display (bench/run.sh
// runs it in Xvfb), or the desktop side uses Qt's offscreen platform.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, gzipSync, constants } from 'node:zlib';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const build = resolve(process.argv[2] ?? join(root, 'build'));
const web = resolve(process.argv[3] ?? join(build, 'web'));
const { chromium } = await import(join(root, 'web/node_modules/playwright-core/index.mjs'));

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const runs = 9;

const folder = mkdtempSync(join(tmpdir(), 'kaltis-web-bench-'));
const helper = join(build, 'bench/web_bench_desktop');
execFileSync(helper, ['--puzzle', folder]);
const puzzle = join(folder, 'velika.pzm');

// The desktop: fresh processes, median.
const desktop = Number(execFileSync(helper, ['--time', puzzle, String(runs)], { encoding: 'utf8' }).trim());

// The page, served on this machine.
const port = 8790;
const server = spawn(process.execPath, [join(root, 'web/serve.mjs'), join(web, 'site'), String(port)], { stdio: ['ignore', 'pipe', 'inherit'] });
await new Promise((ok) => server.stdout.once('data', ok));
const browser = await chromium.launch({
  executablePath: process.env.KALTIS_CHROMIUM ?? '/usr/bin/chromium',
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
});
let page;
try {
  page = await browser.newPage({ viewport: { width: 800, height: 600 } });
  const url = `http://localhost:${port}/`;
  await page.goto(url);
  await page.waitForFunction(() => window.kaltisPage?.ready === true);
  await page.click('#cmd_glavni_0');
  await page.setInputFiles('#datoteke', [puzzle]);
  await page.click('#cmd_ucit_0');
  await page.waitForFunction(() => window.kaltisPage.play().gridCols() === 127);

  const loads = [];
  await page.reload(); // warm the cache
  await page.waitForFunction(() => window.kaltisPage?.ready === true);
  for (let i = 0; i < runs; i++) {
    await page.reload();
    await page.waitForFunction(() => window.kaltisPage?.ready === true);
    const t = await page.evaluate(() => window.kaltisPage.timings);
    if (await page.evaluate(() => window.kaltisPage.play().gridCols()) !== 127) throw new Error('the puzzle did not resume');
    loads.push(t.firstGrid);
  }

  // Presses on two across words in turn, each a new selection: the time the
  // press takes to handle and draw, and to the next frame.
  const presses = await page.evaluate(async () => {
    const grid = document.getElementById('pic_ukr');
    const r = grid.getBoundingClientRect();
    const handled = [];
    const framed = [];
    const frame = () => new Promise((ok) => requestAnimationFrame(() => ok(performance.now())));
    for (let i = 0; i < 61; i++) {
      const y = r.top + (i % 2 === 0 ? 14 : 14 + 28 * 7);
      await frame();
      const t0 = performance.now();
      grid.dispatchEvent(new PointerEvent('pointerdown', { clientX: r.left + 14 + 28, clientY: y, bubbles: true, pointerType: 'mouse' }));
      handled.push(performance.now() - t0);
      framed.push((await frame()) - t0);
    }
    return { handled, framed };
  });

  const wasm = readFileSync(join(web, 'site/kaltis_web.wasm'));
  const js = readFileSync(join(web, 'site/kaltis_web.js'));
  const app = readFileSync(join(web, 'site/app.js'));
  const gz = (b) => gzipSync(b, { level: 9 }).length;
  const br = (b) => brotliCompressSync(b, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;

  const pageLoad = median(loads);
  const handle = median(presses.handled);
  const toFrame = median(presses.framed);
  const kb = (n) => (n / 1024).toFixed(1);
  console.log('127 x 129 puzzle, load to the first painted grid, median of %d', runs);
  console.log('  desktop: kaltis FILE to idle   : %s ms', desktop.toFixed(1));
  console.log('  page: reload to painted grid   : %s ms', pageLoad.toFixed(1));
  console.log('  ratio page / desktop           : %s  (goal <= 2)', (pageLoad / desktop).toFixed(3));
  console.log('grid press on the 127 x 129 puzzle, median of %d', presses.handled.length);
  console.log('  handled and drawn              : %s ms', handle.toFixed(2));
  // The press is made at the start of a frame: the change is in the next
  // frame when this is one frame (16.7 ms), in a later one when it is more.
  console.log('  press to the next frame        : %s ms (%s frames)', toFrame.toFixed(2), (toFrame / (1000 / 60)).toFixed(2));
  console.log('  ratio handled / one 60 Hz frame: %s  (goal <= 1)', (handle / (1000 / 60)).toFixed(3));
  console.log('WebAssembly module (no sound font)');
  console.log('  kaltis_web.wasm                : %s KiB, gzip %s KiB, brotli %s KiB (goal <= 1024 KiB)', kb(wasm.length), kb(gz(wasm)), kb(br(wasm)));
  console.log('  kaltis_web.js, app.js (gzip)   : %s KiB, %s KiB', kb(gz(js)), kb(gz(app)));
} finally {
  await browser.close();
  server.kill();
  rmSync(folder, { recursive: true, force: true });
}
