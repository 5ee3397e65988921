// Snimi writes the files back in place where the browser gives the page a
// file it may write to. The system's file picker cannot be driven from a
// test, so it is stood in for by one that hands out files of the browser's
// own private file system: real file handles, written through the same
// calls a picked file is written through.
import { expect, test } from '@playwright/test';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { playMove, reference, samples, scenarioMoves, start } from './helpers';

test('files picked on disk are saved in place, with the bytes of the desktop saver', async ({ page }) => {
  const ref = reference('ukrstenica');
  const files = ['ukrstenica.pzm', 'ukrstenica.pzd'].map((n) => [n, readFileSync(join(samples, n)).toString('base64')]);
  await page.addInitScript((files) => {
    window.showOpenFilePicker = async () => {
      const dir = await navigator.storage.getDirectory();
      const handles: FileSystemFileHandle[] = [];
      for (const [name, b64] of files) {
        const h = await dir.getFileHandle(name, { create: true });
        if ((await h.getFile()).size === 0) {
          const w = await h.createWritable();
          await w.write(Uint8Array.from(atob(b64), (c) => c.charCodeAt(0)));
          await w.close();
        }
        handles.push(h);
      }
      return handles;
    };
  }, files);
  await start(page);
  let downloads = 0;
  page.on('download', () => downloads++);
  await page.click('#cmd_glavni_0');
  await page.click('#otvori_na_disku');
  await expect(page.locator('#File1 option')).toHaveCount(1);
  await page.click('#cmd_ucit_0');
  await expect(page).toHaveTitle('Brelvin KALTIS Multimedia (ukrstenica.pzm)');
  // The scenario's moves up to its save, then Snimi writes the file itself.
  const saved = async () => {
    await page.click('#cmd_glavni_1');
    await expect(page).toHaveTitle(/ - snimljeno$/);
    const bytes = await page.evaluate(async () => {
      const dir = await navigator.storage.getDirectory();
      const f = await (await dir.getFileHandle('ukrstenica.pzm')).getFile();
      return Array.from(new Uint8Array(await f.arrayBuffer()));
    });
    return { 'ukrstenica.pzm': Buffer.from(bytes) };
  };
  for (const move of scenarioMoves('ukrstenica').filter((m) => m[0] !== 'open' && m[0] !== 'snapshot')) {
    await playMove(page, move, saved, ref);
  }
  expect(downloads, 'nothing offered as a download').toBe(0);
});
