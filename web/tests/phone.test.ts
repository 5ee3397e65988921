// A phone held upright: 390 x 844 with touch. The grid stands above the
// clues, a long press opens a clue's picture, a tap is a press, and a word
// is typed and committed.
import { expect, test } from '@playwright/test';
import { fieldCode, openSample, pressField, start } from './helpers';

// At three device pixels a pixel, as many phones draw.
test.use({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 });

test('a word played on a phone-sized touch screen', async ({ page }) => {
  await start(page);
  await openSample(page, 'ukrstenica.pzm', ['ukrstenica.pzd']);
  // Everything fits across the screen: no sideways scrolling.
  expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(390);
  const grid = (await page.locator('#pic_ukr').boundingBox())!;
  const across = (await page.locator('#pic_tekst_0').boundingBox())!;
  expect(grid.x).toBeGreaterThanOrEqual(0);
  expect(grid.x + grid.width).toBeLessThanOrEqual(390);
  expect(across.y, 'the clues below the grid').toBeGreaterThan(grid.y + grid.height);

  // A long press on a clue with a picture opens it.
  const line = await page.evaluate(() => window.kaltisPage!.play()!.pane(1).lines.find((l) => l.icon === 'picture'));
  expect(line).toBeTruthy();
  const scale = across.width / 161;
  const x = across.x + 40 * scale;
  const y = across.y + (line!.y + 7) * scale;
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await page.waitForTimeout(700);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  // The picture as the core decodes it.
  await expect(page.locator('#pic_media_5')).toBeVisible();
  await page.screenshot({ path: test.info().outputPath('phone-picture.png'), fullPage: true });
  // A tap on the view closes it.
  const area = (await page.locator('#pic_media_4').boundingBox())!;
  await page.touchscreen.tap(area.x + 5, area.y + area.height - 5);
  await expect(page.locator('#pic_media_4')).toBeHidden();

  await pressField(page, 1, 3, 'tap');
  await expect(page.locator('#txt_rec_0')).toBeFocused();
  // Right after a clue was picked, a press elsewhere takes the word of the
  // other direction (as on the desktop): the down word through (1, 3).
  const chosen = await page.evaluate(() => window.kaltisPage!.play()!.selection());
  expect([chosen.direction, chosen.col1, chosen.col2]).toEqual([2, 1, 1]);
  expect(chosen.row1).toBeLessThanOrEqual(3);
  await page.keyboard.type('ka');
  await expect(page.locator('#txt_rec_1')).toHaveValue('A');
  await page.keyboard.press('Enter');
  expect(await fieldCode(page, 1, chosen.row1)).toMatch(/^.K\$/);
  expect(await fieldCode(page, 1, chosen.row1 + 1)).toMatch(/^.A\$/);
  await page.screenshot({ path: test.info().outputPath('phone-word.png'), fullPage: true });
});
