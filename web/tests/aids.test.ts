// The play aids on the page, through the user's path: the aids' buttons
// under the window and the desktop's keys, the strokes through wrong letters
// in the grid's pixels, the solved notice, the play clock (the browser's
// clock stood still and moved by the test), typing into the grid.
import { expect, test, type Page } from '@playwright/test';
import { join } from 'node:path';
import { cluePoint, fieldCode, openSample, pressField, samples, selection, start, watchErrors } from './helpers';

// The stroke's colour, and the same under the highlight (exclusive-or with
// the highlight's blue).
const stroke: [number, number, number][] = [[0xd0, 0, 0], [0xd0, 0, 0x80]];

// The grid fields in the window whose picture holds the stroke's colour, as
// "col,row" of the grid.
async function struckFields(page: Page): Promise<string[]> {
  const s = await selection(page);
  return page.evaluate(([colours, viewCol, viewRow]) => {
    const canvas = document.getElementById('pic_ukr') as HTMLCanvasElement;
    const ctx = canvas.getContext('2d')!;
    const scale = canvas.width / 420;
    const out: string[] = [];
    for (let j = 0; j < 15; j++)
      for (let i = 0; i < 15; i++) {
        const d = ctx.getImageData(28 * i * scale, 28 * j * scale, 27 * scale, 27 * scale).data;
        let hit = false;
        for (let k = 0; k < d.length && !hit; k += 4)
          hit = colours.some((c) => d[k] === c[0] && d[k + 1] === c[1] && d[k + 2] === c[2]);
        if (hit) out.push(`${viewCol + i},${viewRow + j}`);
      }
    return out;
  }, [stroke, s.viewCol, s.viewRow] as const);
}

// The entered letter of a field ("$" for none) and its solution letter.
const entered = async (page: Page, c: number, r: number) => (await fieldCode(page, c, r))[1];

async function openPuzzle(page: Page): Promise<void> {
  await start(page);
  await openSample(page, 'ukrstenica.pzm', ['ukrstenica.pzd']);
}

// Every letter field whose entered letter is not its solution letter.
async function wrongOrEmpty(page: Page): Promise<{ wrong: number; notSolved: number }> {
  return page.evaluate(() => {
    const p = window.kaltisPage!.play()!;
    let wrong = 0;
    let notSolved = 0;
    for (let r = 1; r <= p.gridRows(); r++)
      for (let c = 1; c <= p.gridCols(); c++) {
        const code = p.fieldCode(c, r);
        if (code[1] === '1') continue;
        if (code[1] !== code[0]) notSolved++;
        if (code[1] !== '$' && code[1] !== code[0]) wrong++;
      }
    return { wrong, notSolved };
  });
}

async function clickClue(page: Page, d: number, n: number): Promise<void> {
  const p = await cluePoint(page, d, n);
  await page.mouse.click(p.x, p.y);
}

async function closeMessage(page: Page): Promise<void> {
  await page.locator('#poruka_dugmad button', { hasText: 'OK' }).click();
  await expect(page.locator('#poruka')).toBeHidden();
}

// Opcije's check boxes of the aids, then Dalje.
async function chooseInOptions(page: Page, boxes: string[]): Promise<void> {
  await page.click('#cmd_glavni_5');
  for (const b of boxes) await page.check(b);
  await page.click('#cmd_opcije_0');
  await expect(page.locator('#frm_opcije')).toBeHidden();
}

// The browser's clock stood still once the page is up: only the test moves
// it from then on.
async function standClockStill(page: Page): Promise<void> {
  await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));
}

test.describe('checking', () => {
  // Word 10 across, UTORAK at (1,2)-(6,2), erased first; letters typed, then
  // checked by its button or by Ctrl+R. Uncommitted letters are committed
  // by the check.
  const cases = [
    { typed: '', enter: false, how: 'button', message: 'U reči nema pogrešnih slova.\nPraznih polja: 6.', struck: [] },
    { typed: 'ut', enter: true, how: 'keys', message: 'U reči nema pogrešnih slova.\nPraznih polja: 4.', struck: [] },
    { typed: 'uxoxak', enter: false, how: 'keys', message: 'Pogrešnih slova u reči: 2.\nPrecrtana su u ukrštenici.', struck: ['2,2', '4,2'] },
    { typed: 'utorak', enter: true, how: 'button', message: 'Reč je tačno rešena.', struck: [] },
  ];
  for (const c of cases) {
    test(`the word "${c.typed}" checked (${c.how}${c.enter ? ', committed' : ''}): ${c.message.split('\n')[0]}`, async ({ page }) => {
      const errors = watchErrors(page);
      await openPuzzle(page);
      await pressField(page, 1, 2);
      await page.click('#cmd_glavni_4');
      await page.keyboard.type(c.typed);
      if (c.enter) await page.keyboard.press('Enter');
      if (c.how === 'button') await page.click('#cmd_pomoc_0');
      else await page.keyboard.press('Control+R');
      await expect(page.locator('#poruka_tekst')).toHaveText(c.message);
      // What the check committed is in the grid.
      expect(await entered(page, 2, 2)).toBe(c.typed ? c.typed[1].toUpperCase() : '$');
      await closeMessage(page);
      expect(await struckFields(page)).toEqual(c.struck);
      // A screen reader hears which of the entry row's letters are struck.
      const names = await page.locator('#red input').evaluateAll((boxes) => boxes.slice(0, 6).map((b) => b.getAttribute('aria-label')));
      expect(names).toEqual([1, 2, 3, 4, 5, 6].map((k) => `Slovo ${k} od 6${c.struck.includes(`${k},2`) ? ', pogrešno' : ''}`));
      // The keyboard is back in the entry row.
      await expect(page.locator('#red input:focus')).toHaveCount(1);
      expect(errors).toEqual([]);
    });
  }

  test('the whole puzzle checked: every wrong letter struck through and counted; a changed letter loses its stroke', async ({ page }) => {
    await openPuzzle(page);
    await pressField(page, 1, 2);
    await page.keyboard.type('uxoxak');
    await page.keyboard.press('Enter');
    const { wrong } = await wrongOrEmpty(page);
    expect(wrong).toBeGreaterThan(0);
    await page.keyboard.press('Control+U');
    await expect(page.locator('#poruka_tekst')).toHaveText(`Pogrešnih slova u ukrštenici: ${wrong}.\nPrecrtana su u ukrštenici.`);
    await closeMessage(page);
    const struck = await struckFields(page);
    expect(struck).toEqual(expect.arrayContaining(['2,2', '4,2']));
    expect(struck.length).toBe(wrong);
    // The word typed again right: its strokes go, the others stay.
    await clickClue(page, 1, 10);
    await page.keyboard.type('utorak');
    await page.keyboard.press('Enter');
    const after = await struckFields(page);
    expect(after).not.toContain('2,2');
    expect(after).not.toContain('4,2');
    expect(after.length).toBe(wrong - 2);
    await page.screenshot({ path: test.info().outputPath('checked-puzzle.png') });
    // Its button does the same; with no wrong letter left it says so.
    await page.click('#cmd_glavni_5');
    await page.click('#cmd_opcije_5');
    await page.click('#cmd_opcije_0');
    await page.click('#cmd_pomoc_1');
    await expect(page.locator('#poruka_tekst')).toHaveText('U ukrštenici nema pogrešnih slova.');
  });

  test('check as you type (Opcije, off by default): a committed word has its wrong letters struck through, without a message', async ({ page }) => {
    await openPuzzle(page);
    await pressField(page, 1, 2);
    await page.keyboard.type('uxoxak');
    await page.keyboard.press('Enter');
    expect(await struckFields(page)).toEqual([]);
    await chooseInOptions(page, ['#chk_opcije_0']);
    await clickClue(page, 1, 10);
    await page.keyboard.type('axoxak');
    await page.keyboard.press('Enter');
    await expect(page.locator('#poruka')).toBeHidden();
    expect(await struckFields(page)).toEqual(['1,2', '2,2', '4,2']);
  });
});

test('a revealed letter at the entry cursor, by Ctrl+L and by its button; the cursor moves on', async ({ page }) => {
  await openPuzzle(page);
  await pressField(page, 1, 2);
  await page.click('#cmd_glavni_4');
  await page.keyboard.press('Control+L');
  await expect(page.locator('#txt_rec_0')).toHaveValue('U');
  await expect(page.locator('#txt_rec_1')).toBeFocused();
  expect(await entered(page, 1, 2)).toBe('U');
  await page.click('#cmd_pomoc_2');
  await expect(page.locator('#txt_rec_1')).toHaveValue('T');
  await expect(page.locator('#txt_rec_2')).toBeFocused();
  expect(await entered(page, 2, 2)).toBe('T');
  // Nothing selected beside the letters: the rest of the word stays empty.
  expect(await entered(page, 3, 2)).toBe('$');
});

test('undo and redo: every change of letters, the strokes put back with their letters, by keys, buttons and over Opcije', async ({ page }) => {
  await openPuzzle(page);
  const undo = page.locator('#cmd_pomoc_3');
  const redo = page.locator('#cmd_pomoc_4');
  await expect(undo).toBeDisabled();
  await expect(redo).toBeDisabled();
  const before = await Promise.all([1, 2, 3, 4, 5, 6].map((c) => entered(page, c, 2)));
  await pressField(page, 1, 2);
  await page.keyboard.type('abcdef');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Control+R');
  await closeMessage(page);
  const struck = ['1,2', '2,2', '3,2', '4,2', '5,2', '6,2'];
  expect(await struckFields(page)).toEqual(struck);
  await expect(undo).toBeEnabled();

  const word = () => Promise.all([1, 2, 3, 4, 5, 6].map((c) => entered(page, c, 2)));
  const steps: { press: () => Promise<void>; letters: string[]; struck: string[] }[] = [
    { press: () => page.keyboard.press('Control+Z'), letters: before, struck: [] },
    { press: () => page.keyboard.press('Control+Shift+Z'), letters: [...'ABCDEF'], struck },
    { press: () => undo.click(), letters: before, struck: [] },
    { press: () => page.keyboard.press('Control+Y'), letters: [...'ABCDEF'], struck },
    { press: () => page.keyboard.press('Control+Z'), letters: before, struck: [] },
    { press: () => redo.click(), letters: [...'ABCDEF'], struck },
  ];
  for (const [i, s] of steps.entries()) {
    await s.press();
    expect(await word(), `step ${i + 1}: the letters`).toEqual(s.letters);
    expect(await struckFields(page), `step ${i + 1}: the strokes`).toEqual(s.struck);
  }
  await expect(redo).toBeDisabled();
  // The entry row shows the word as the grid has it now.
  await expect(page.locator('#txt_rec_0')).toHaveValue('A');

  // Over Opcije: a whole-puzzle operation undone there at once.
  await page.click('#cmd_glavni_5');
  await page.click('#cmd_opcije_2');
  expect(await word()).toEqual(['$', '$', '$', '$', '$', '$']);
  await page.keyboard.press('Control+Z');
  expect(await word()).toEqual([...'ABCDEF']);
  // The keys of the checks are not Opcije's.
  await page.keyboard.press('Control+R');
  await expect(page.locator('#poruka')).toBeHidden();
  await page.click('#cmd_opcije_0');
  await expect(page).toHaveTitle('*Brelvin KALTIS Multimedia (ukrstenica.pzm)');
});

test('the aids\' keys by the letter a key types, on a keyboard that types none by its place', async ({ page }) => {
  await openPuzzle(page);
  await pressField(page, 1, 2);
  await page.keyboard.type('abcdef');
  await page.keyboard.press('Enter');
  // What a QWERTZ (Serbian Latin) and a Serbian Cyrillic keyboard send.
  const press = (key: string, code: string, shiftKey = false) => page.evaluate(([key, code, shiftKey]) => {
    document.activeElement!.dispatchEvent(new KeyboardEvent('keydown', { key, code, shiftKey, ctrlKey: true, bubbles: true, cancelable: true }));
  }, [key, code, shiftKey] as const);
  const steps: { key: string; code: string; shift?: boolean; letter: string }[] = [
    { key: 'z', code: 'KeyY', letter: 'U' },
    { key: 'y', code: 'KeyZ', letter: 'A' },
    { key: 'з', code: 'KeyZ', letter: 'U' },
    { key: 'З', code: 'KeyZ', shift: true, letter: 'A' },
  ];
  for (const s of steps) {
    await press(s.key, s.code, s.shift);
    expect(await entered(page, 1, 2), `Ctrl+${s.shift ? 'Shift+' : ''}${s.key} (${s.code})`).toBe(s.letter);
  }
  await press('р', 'KeyR');
  await expect(page.locator('#poruka_tekst')).toHaveText('Pogrešnih slova u reči: 6.\nPrecrtana su u ukrštenici.');
});

test.describe('the solved notice', () => {
  test('with help: "uz pomoć", the letters help gave and the play time; once per load', async ({ page }) => {
    await page.clock.install();
    await start(page);
    await standClockStill(page);
    await openSample(page, 'ukrstenica.pzm', ['ukrstenica.pzd']);
    await page.clock.fastForward(75_000);
    const { notSolved } = await wrongOrEmpty(page);
    await page.click('#cmd_glavni_5');
    // The clock stands while Opcije is over the window.
    await page.clock.fastForward(30_000);
    await page.click('#cmd_opcije_3');
    await page.click('#cmd_opcije_0');
    const notice = page.locator('#obavestenje');
    await expect(notice).toBeVisible();
    await expect(page.locator('#obavestenje_tekst')).toHaveText(
      `Ukrštenica je rešena uz pomoć.\nSlova dobijena pomoću: ${notSolved}.\nVreme igre: 1:15.`);
    // It waits for no answer: the grid takes presses beside it.
    await pressField(page, 1, 2);
    await expect(page.locator('#txt_rec_0')).toBeFocused();
    await page.screenshot({ path: test.info().outputPath('solved-with-help.png') });
    // A solved puzzle is no longer played: its time stays what it took.
    await page.clock.fastForward(60_000);
    await page.click('#cmd_glavni_5');
    await expect(page.locator('#lbl_vreme_igre')).toHaveText('Vreme igre: 1:15');
    await page.click('#cmd_opcije_0');
    await page.click('#obavestenje_ok');
    await expect(notice).toBeHidden();
    // Erased and solved again in the same load: no second notice.
    await page.click('#cmd_glavni_5');
    await page.click('#cmd_opcije_2');
    await page.click('#cmd_opcije_3');
    await page.click('#cmd_opcije_0');
    await expect(notice).toBeHidden();
    // A new load of the puzzle starts it again, and its time goes on from
    // what was kept for it (the clock stood still since).
    await page.click('#cmd_glavni_0');
    await page.setInputFiles('#datoteke', ['ukrstenica.pzm', 'ukrstenica.pzd'].map((n) => join(samples, n)));
    await page.selectOption('#File1', 'ukrstenica.pzm');
    await page.click('#cmd_ucit_0');
    await page.locator('#poruka_dugmad button', { hasText: 'Ne snimaj' }).click();
    await expect(page.locator('#frm_ucit_snimi')).toBeHidden();
    await page.click('#cmd_glavni_5');
    await page.click('#cmd_opcije_3');
    await page.click('#cmd_opcije_0');
    await expect(page.locator('#obavestenje_tekst')).toHaveText(
      `Ukrštenica je rešena uz pomoć.\nSlova dobijena pomoću: ${notSolved}.\nVreme igre: 1:15.`);
  });

  test('typed to the end in the grid: "Čestitamo!" with the play time', async ({ page }) => {
    await page.clock.install();
    await start(page);
    await standClockStill(page);
    await openSample(page, 'ukrstenica.pzm', ['ukrstenica.pzd']);
    await chooseInOptions(page, ['#chk_tastatura_0']);
    await page.clock.fastForward(125_000);
    await pressField(page, 1, 2);
    await expect(page.locator('#pic_ukr')).toBeFocused();
    const words = await page.evaluate(() => {
      const stats = window.kaltisPage!.play()!.statistics();
      return Number(stats['5']);
    });
    // Each word in Tab's order typed with its solution letters, as YU ASCII
    // types them: small letters, and the signs of the small letters with
    // carons and accents.
    const small: Record<string, string> = { '[': '{', '\\': '|', '^': '~', ']': '}', '@': '`' };
    for (let k = 0; k < words; k++) {
      const s = await selection(page);
      for (let c = s.col1, r = s.row1; c <= s.col2 && r <= s.row2; s.direction === 1 ? c++ : r++) {
        const stored = (await fieldCode(page, c, r))[0];
        await page.keyboard.press(small[stored] ?? stored.toLowerCase());
      }
      if (k + 1 < words) await page.keyboard.press('Tab');
    }
    expect((await wrongOrEmpty(page)).notSolved).toBe(0);
    await expect(page.locator('#obavestenje_tekst')).toHaveText('Čestitamo! Ukrštenica je rešena.\nVreme igre: 2:05.');
    // The grid kept the keyboard all along.
    await expect(page.locator('#pic_ukr')).toBeFocused();
  });
});

test.describe('the play time', () => {
  // The ways the page stops being in use, and comes back.
  const pauses: { name: string; leave: (page: Page) => Promise<void>; back: (page: Page) => Promise<void> }[] = [
    {
      name: 'the tab hidden',
      leave: (page) => page.evaluate(() => {
        Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      }),
      back: (page) => page.evaluate(() => {
        Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      }),
    },
    {
      name: 'the window left for another',
      leave: (page) => page.evaluate(() => {
        document.hasFocus = () => false;
        window.dispatchEvent(new Event('blur'));
      }),
      back: (page) => page.evaluate(() => {
        document.hasFocus = () => true;
        window.dispatchEvent(new Event('focus'));
      }),
    },
    {
      name: 'the open dialog over the window',
      leave: async (page) => {
        await page.click('#cmd_glavni_0');
        await expect(page.locator('#frm_ucit_snimi')).toBeVisible();
      },
      back: (page) => page.click('#cmd_ucit_1'),
    },
  ];
  for (const p of pauses) {
    test(`stands while ${p.name}; shown beside "Vodoravno" when chosen, kept for the puzzle, set back by Poništi`, async ({ page }) => {
      await page.clock.install();
      await start(page);
      await standClockStill(page);
      await openSample(page, 'ukrstenica.pzm', ['ukrstenica.pzd']);
      const label = page.locator('#vreme_igre');
      // Not shown unless chosen.
      await expect(label).toBeHidden();
      await chooseInOptions(page, ['#chk_vreme']);
      await expect(label).toHaveText('0:00');
      await page.clock.fastForward(65_000);
      await expect(label).toHaveText('1:05');
      await p.leave(page);
      await page.clock.fastForward(600_000);
      await p.back(page);
      await expect(label).toHaveText('1:05');
      await page.clock.fastForward(5_000);
      await expect(label).toHaveText('1:10');
      await page.screenshot({ path: test.info().outputPath('play-time.png') });

      // The puzzle opened again goes on from its time.
      await openSample(page, 'ukrstenica.pzm', ['ukrstenica.pzd']);
      await expect(label).toHaveText('1:10');
      const kept = await page.evaluate(() => Object.entries(localStorage).filter(([k]) => k.startsWith('kaltis.vreme.')));
      expect(kept).toEqual([[`kaltis.vreme.${await page.evaluate(() => window.kaltisPage!.play()!.playTimeKey())}`, '70']]);
      await page.clock.fastForward(3_000);
      await expect(label).toHaveText('1:13');
      await page.click('#cmd_glavni_5');
      await expect(page.locator('#lbl_vreme_igre')).toHaveText('Vreme igre: 1:13');
      await page.click('#cmd_vreme');
      await expect(page.locator('#lbl_vreme_igre')).toHaveText('Vreme igre: 0:00');
      await page.click('#cmd_opcije_0');
      await expect(label).toHaveText('0:00');
      expect(await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('kaltis.vreme.')))).toEqual([]);
    });
  }
});

test.describe('typing into the grid', () => {
  test('off by default: a press on the grid gives the keyboard to the entry row, no cursor frame', async ({ page }) => {
    await openPuzzle(page);
    await pressField(page, 1, 2);
    await expect(page.locator('#txt_rec_0')).toBeFocused();
    await expect(page.locator('#kursor')).toBeHidden();
    await page.keyboard.type('ab');
    expect(await entered(page, 1, 2)).toBe('U');
  });

  test('on: letters written into the grid at once, the desktop\'s keys move the cursor, Escape leaves', async ({ page }) => {
    await openPuzzle(page);
    await page.click('#cmd_glavni_5');
    await page.click('#cmd_opcije_2');
    await page.check('#chk_tastatura_0');
    await page.click('#cmd_opcije_0');
    await pressField(page, 1, 2);
    const grid = page.locator('#pic_ukr');
    await expect(grid).toBeFocused();
    await page.keyboard.type('ab');
    expect([await entered(page, 1, 2), await entered(page, 2, 2)]).toEqual(['A', 'B']);
    await expect(page.locator('#txt_rec_1')).toHaveValue('B');
    await expect(page).toHaveTitle(/^\*/);
    const frame = page.locator('#kursor');
    const frameAt = async () => {
      const g = (await grid.boundingBox())!;
      const f = (await frame.boundingBox())!;
      return [Math.round((f.x + 1 - g.x) / 28) + 1, Math.round((f.y + 1 - g.y) / 28) + 1];
    };
    await expect(frame).toBeVisible();
    expect(await frameAt()).toEqual([3, 2]);
    await page.screenshot({ path: test.info().outputPath('grid-typing.png') });

    // Each key, from where the one before left the cursor: [col, row,
    // direction] and the selected word's first field.
    const keys: { key: string; cursor: [number, number, number]; word: [number, number]; emptied?: [number, number] }[] = [
      { key: 'Backspace', cursor: [2, 2, 1], word: [1, 2], emptied: [2, 2] },
      { key: 'ArrowRight', cursor: [3, 2, 1], word: [1, 2] },
      { key: 'ArrowDown', cursor: [3, 2, 2], word: [3, 2] },
      { key: 'Space', cursor: [3, 2, 1], word: [1, 2] },
      { key: 'Tab', cursor: [8, 2, 1], word: [8, 2] },
      { key: 'Shift+Tab', cursor: [1, 2, 1], word: [1, 2] },
      { key: 'Delete', cursor: [1, 2, 1], word: [1, 2], emptied: [1, 2] },
      { key: 'Enter', cursor: [1, 2, 2], word: [1, 1] },
    ];
    for (const k of keys) {
      await page.keyboard.press(k.key);
      const c = await page.evaluate(() => window.kaltisPage!.play()!.gridCursor());
      expect([c!.col, c!.row, c!.direction], `${k.key}: the cursor`).toEqual(k.cursor);
      const s = await selection(page);
      expect([s.col1, s.row1, s.direction], `${k.key}: the selected word`).toEqual([...k.word, k.cursor[2]]);
      if (k.emptied) expect(await entered(page, ...k.emptied), `${k.key}: the field cleared`).toBe('$');
      expect(await frameAt(), `${k.key}: the frame`).toEqual(k.cursor.slice(0, 2));
      await expect(grid).toBeFocused();
    }
    // Ctrl+Z undoes the last letters the grid took.
    await page.keyboard.press('Control+Z');
    expect(await entered(page, 1, 2)).toBe('A');
    await expect(grid).toBeFocused();
    await page.keyboard.press('Escape');
    await expect(page.locator('#red input:focus')).toHaveCount(1);
    await expect(frame).toBeHidden();
    // The choice is kept for the next visit.
    await page.reload();
    await page.locator('#poruka_dugmad button', { hasText: 'Ne' }).click();
    await page.waitForFunction(() => window.kaltisPage?.ready === true);
    await pressField(page, 3, 2);
    await expect(grid).toBeFocused();
  });
});

test.describe('on a phone', () => {
  test.use({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 });

  test('the aids\' buttons fit across the screen, and a tap checks the word', async ({ page }) => {
    await openPuzzle(page);
    expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(390);
    for (const b of await page.locator('#pomoc button').all()) {
      const box = (await b.boundingBox())!;
      expect(box.x + box.width).toBeLessThanOrEqual(390);
    }
    await pressField(page, 1, 2, 'tap');
    await page.keyboard.type('uxoxak');
    await page.keyboard.press('Enter');
    await page.locator('#cmd_pomoc_0').tap();
    await expect(page.locator('#poruka_tekst')).toHaveText('Pogrešnih slova u reči: 2.\nPrecrtana su u ukrštenici.');
    await page.screenshot({ path: test.info().outputPath('phone-check.png'), fullPage: true });
    await closeMessage(page);
    expect(await struckFields(page)).toEqual(['2,2', '4,2']);
  });
});
