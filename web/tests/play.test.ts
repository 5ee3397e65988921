// The samples played through the page as a user plays them, move for move
// against what the desktop's drawing and saver made of the same moves.
import { expect, test, type Download } from '@playwright/test';
import { readFile } from 'node:fs/promises';
import { playMove, reference, scenarioMoves, start, watchErrors, watchRequests } from './helpers';

for (const scenario of ['ukrstenica', 'velik']) {
  test(`${scenario}: the grid as the desktop draws it, the saved bytes as the desktop saves them`, async ({ page, baseURL }) => {
    const foreign = watchRequests(page, baseURL!);
    const errors = watchErrors(page);
    const ref = reference(scenario);
    await start(page);
    const downloads: Download[] = [];
    page.on('download', (d) => downloads.push(d));
    // Snimi offers each saved file as a download where the page cannot write
    // the file itself (a file given through the file input).
    const saved = async () => {
      downloads.length = 0;
      await page.click('#cmd_glavni_1');
      const count = Object.keys(Object.values(ref.saves)[0]).length;
      await expect.poll(() => downloads.length).toBe(count);
      const out: Record<string, Buffer> = {};
      for (const d of downloads) out[d.suggestedFilename()] = await readFile((await d.path())!);
      return out;
    };
    for (const move of scenarioMoves(scenario)) {
      await test.step(move.join(' '), () => playMove(page, move, saved, ref));
    }
    // Saved: the title loses its mark and says so.
    await expect(page).toHaveTitle(/ - snimljeno$/);
    expect(errors).toEqual([]);
    expect(foreign, 'requests for anything but the page\'s own files').toEqual([]);
  });
}

test('a word typed and committed shows in the grid and the entry row, and marks the title', async ({ page }) => {
  await start(page);
  const { openSample, fieldCode, pressField } = await import('./helpers');
  await openSample(page, 'ukrstenica.pzm', ['ukrstenica.pzd']);
  await expect(page).toHaveTitle('Brelvin KALTIS Multimedia (ukrstenica.pzm)');
  await expect(page.locator('#cmd_glavni_1')).toBeEnabled();
  await pressField(page, 1, 2);
  await expect(page.locator('#txt_rec_0')).toBeFocused();
  await page.keyboard.type('ut');
  await expect(page.locator('#txt_rec_0')).toHaveValue('U');
  await expect(page.locator('#txt_rec_1')).toHaveValue('T');
  // A screen reader hears the word selected: its clue, direction and length.
  await expect(page.locator('#izabrano')).toHaveText(/^10: .+, vodoravno, 6 slova: /);
  await expect(page.locator('#txt_rec_2')).toBeFocused();
  // Capitals are no letters in YU ASCII; "[" is Š.
  await page.keyboard.type('O[');
  await expect(page.locator('#txt_rec_2')).toHaveValue('Š');
  await page.keyboard.press('Enter');
  expect(await fieldCode(page, 3, 2)).toMatch(/^O\[\$/);
  await expect(page).toHaveTitle('*Brelvin KALTIS Multimedia (ukrstenica.pzm)');
  await page.screenshot({ path: test.info().outputPath('desktop-word.png') });
  // Erasing the word takes its letters out again: nothing is unsaved then
  // if the file held none there.
  await page.click('#cmd_glavni_4');
  await expect(page.locator('#txt_rec_0')).toHaveValue('_');
});

test('a puzzle that does not load says why in Serbian and leaves the one on screen', async ({ page }) => {
  await start(page);
  const { openSample } = await import('./helpers');
  await openSample(page, 'ukrstenica.pzm', ['ukrstenica.pzd']);
  await page.click('#cmd_glavni_0');
  await page.setInputFiles('#datoteke', { name: 'kratka.pzm', mimeType: 'text/plain', buffer: Buffer.from('x\r\nNaziv:y\r\n') });
  await page.click('#cmd_ucit_0');
  await expect(page.locator('#poruka_tekst')).toHaveText('Zaglavlje datoteke ukrštenice nije potpuno.');
  await page.click('#poruka_dugmad button');
  await page.click('#cmd_ucit_1');
  await expect(page).toHaveTitle('Brelvin KALTIS Multimedia (ukrstenica.pzm)');
});

test('Opcije: the statistics, the wrong letters counted, the script applied', async ({ page }) => {
  await start(page);
  const { openSample } = await import('./helpers');
  await openSample(page, 'ukrstenica.pzm', ['ukrstenica.pzd']);
  await page.click('#cmd_glavni_5');
  await expect(page.locator('#stat_4')).toHaveText('Dimenzije: X=13 Y=11');
  await expect(page.locator('#stat_10')).toHaveText('Ukupan broj polja: 143');
  await page.click('#cmd_opcije_4');
  const wrong = Number(await page.locator('#opcije_Label2').textContent());
  await page.click('#cmd_opcije_3');
  await page.click('#cmd_opcije_4');
  await expect(page.locator('#opcije_Label2')).toHaveText('0');
  expect(wrong).toBeGreaterThanOrEqual(0);
  await page.check('#opt_opcije_0');
  await page.click('#cmd_opcije_0');
  await expect(page.locator('#frm_opcije')).toBeHidden();
  // Cyrillic: the first clue of the across pane in Cyrillic letters.
  const first = await page.evaluate(() => window.kaltisPage!.play()!.pane(1).lines[0].text);
  expect(first).toMatch(/^1: [А-Ша-шЂЈЉЊЋЏ]/u);
  // Opening the window again shows the same statistics, not the values twice.
  await page.click('#cmd_glavni_5');
  await expect(page.locator('#stat_4')).toHaveText('Dimenzije: X=13 Y=11');
  await page.click('#cmd_opcije_0');
});

// The loader counts the continuations by the names that begin with the
// opened file's own prefix, and finds each continuation's file whatever the
// case of its name: VELIK001.PZM is continuation 1 of velik002.pzm.
test('files dropped on the page: the continuations found among them whatever the case of their names', async ({ page }) => {
  const { samples, selection } = await import('./helpers');
  const { readFileSync } = await import('node:fs');
  await start(page);
  const given: [string, string][] = [
    ['VELIK001.PZM', 'velik001.pzm'],
    ['velik002.pzm', 'velik002.pzm'],
    ['velik003.pzm', 'velik003.pzm'],
  ].map(([as, name]) => [as, readFileSync(`${samples}/${name}`).toString('base64')]);
  await page.evaluate((files) => {
    const dt = new DataTransfer();
    for (const [name, b64] of files) dt.items.add(new File([Uint8Array.from(atob(b64), (c) => c.charCodeAt(0))], name));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
  }, given);
  await expect(page.locator('#frm_ucit_snimi')).toBeVisible();
  await expect(page.locator('#File1 option')).toHaveCount(3);
  await page.selectOption('#File1', 'velik002.pzm');
  // The preview of the highlighted file, from its header.
  await expect(page.locator('#lbl_ucit')).toContainText('Naziv: Velika ukrštenica');
  await expect(page.locator('#lbl_ucit')).toContainText("Ukrštenica u 'horizontalnim' nastavcima");
  await page.click('#cmd_ucit_0');
  await expect(page).toHaveTitle('Brelvin KALTIS Multimedia (velik002.pzm)');
  expect(await page.evaluate(() => window.kaltisPage!.play()!.gridCols())).toBe(39);
  expect((await selection(page)).viewCol).toBe(14);
});

test('Cyrillic in Unikod: the Serbian Cyrillic keyboard types the letters, the grid and the entry row show them', async ({ page }) => {
  const { fieldCode, pressField } = await import('./helpers');
  await start(page);
  const { openSample } = await import('./helpers');
  await openSample(page, 'ukrstenica.pzm', ['ukrstenica.pzd']);
  await page.click('#cmd_glavni_5');
  await page.check('#opt_opcije_0');
  await page.check('#opt_opcije1_1');
  await page.click('#cmd_opcije_0');
  await pressField(page, 1, 3);
  await page.keyboard.type('ља');
  await expect(page.locator('#txt_rec_0')).toHaveValue('Љ');
  await expect(page.locator('#txt_rec_1')).toHaveValue('А');
  await page.keyboard.press('Enter');
  expect(await fieldCode(page, 1, 3)).toMatch(/^.Q\$/);
  expect(await fieldCode(page, 2, 3)).toMatch(/^.A\$/);
  // The choices are kept for the next visit, as the settings file keeps them.
  await page.reload();
  await page.locator('#poruka_dugmad button', { hasText: 'Ne' }).click();
  await page.waitForFunction(() => window.kaltisPage?.ready === true);
  expect(await page.evaluate(() => [window.kaltisPage!.play()!.script(), window.kaltisPage!.play()!.keyboardCode()])).toEqual([0, 1]);
});

test('Pomoć opens the manual among the page\'s own files; Kraj asks about unsaved letters and starts the page again', async ({ page, context }) => {
  const { openSample, pressField } = await import('./helpers');
  await start(page);
  const [manual] = await Promise.all([context.waitForEvent('page'), page.click('#cmd_glavni_6')]);
  await manual.waitForLoadState();
  expect(new URL(manual.url()).pathname).toBe('/uputstvo/pocetak.htm');
  await manual.close();

  await openSample(page, 'ukrstenica.pzm', ['ukrstenica.pzd']);
  await pressField(page, 1, 3);
  await page.keyboard.type('ka');
  await page.keyboard.press('Enter');
  await page.click('#cmd_glavni_2');
  await expect(page.locator('#poruka_tekst')).toHaveText(
    'Slova upisana posle poslednjeg snimanja nisu snimljena u ukrštenicu. Da ih snimim?');
  await page.locator('#poruka_dugmad button', { hasText: 'Prekid' }).click();
  await expect(page).toHaveTitle('*Brelvin KALTIS Multimedia (ukrstenica.pzm)');
  await page.click('#cmd_glavni_2');
  await page.locator('#poruka_dugmad button', { hasText: 'Ne snimaj' }).click();
  // The page begins again without a puzzle, and nothing is offered back.
  await page.waitForFunction(() => window.kaltisPage?.ready === true && !window.kaltisPage.play()!.hasPuzzle());
  await expect(page).toHaveTitle('Brelvin KALTIS Multimedia');
  await expect(page.locator('#cmd_glavni_1')).toBeDisabled();
});
