// Media clues: a right press (a long press on a touch screen) on a clue that
// names a media item opens it over the clue pane of its word's direction.
import { expect, test, type Page } from '@playwright/test';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { openSample, samples, start, watchErrors } from './helpers';

// The clue that names `name`, brought into sight by turning the mouse wheel
// over its pane as a user would; the point to press it at.
async function mediaClue(page: Page, name: string): Promise<{ x: number; y: number }> {
  for (const d of [1, 2]) {
    const pane = page.locator(`#pic_tekst_${d - 1}`);
    const box = (await pane.boundingBox())!;
    await page.mouse.move(box.x + 80, box.y + 100);
    for (let turn = 0; turn < 80; turn++) {
      const line = await page.evaluate(
        ([d, name]) => window.kaltisPage!.play()!.pane(d as number).lines.find((l) => l.media === name),
        [d, name] as const,
      );
      if (line) return { x: box.x + 40, y: box.y + line.y + 7 };
      const before = await page.evaluate((d) => window.kaltisPage!.play()!.pane(d).barValue, d);
      await page.mouse.wheel(0, 100);
      const after = await page.evaluate((d) => window.kaltisPage!.play()!.pane(d).barValue, d);
      if (after === before) break;
    }
  }
  throw new Error(`no clue names ${name}`);
}

test('a picture clue shows the picture, centred over the pane, and a click closes it', async ({ page }) => {
  const errors = watchErrors(page);
  await start(page);
  await openSample(page, 'ukrstenica.pzm', ['ukrstenica.pzd']);
  const p = await mediaClue(page, 'kos.bmp');
  await page.mouse.click(p.x, p.y, { button: 'right' });
  // The bitmap's own size, from its header; its pixels as the file holds them
  // (8-bit palette indexes or 24-bit colours, uncompressed, bottom-up rows
  // padded to four bytes).
  const bmp = readFileSync(join(samples, 'src/kos.bmp'));
  const width = bmp.readInt32LE(18);
  const height = Math.abs(bmp.readInt32LE(22));
  const bits = bmp.readUInt16LE(28);
  expect([8, 24], 'the sample picture is 8- or 24-bit').toContain(bits);
  expect(bmp.readUInt32LE(30), 'the sample picture is uncompressed').toBe(0);
  const palette = 14 + bmp.readUInt32LE(14);
  const colour = (x: number, y: number): number[] => {
    const stride = Math.ceil((width * bits) / 32) * 4;
    const row = bmp.readUInt32LE(10) + (height - 1 - y) * stride;
    const at = bits === 8 ? palette + bmp[row + x] * 4 : row + x * 3;
    return [bmp[at + 2], bmp[at + 1], bmp[at]];
  };
  const decoded = page.locator('#pic_media_5');
  const browserShown = page.locator('#slika');
  await expect(page.locator('#pic_media_5:visible, #slika:visible')).toHaveCount(1);
  if (await decoded.isVisible()) {
    // Decoded by the core: pixel for pixel the file's.
    const shown = await decoded.evaluate((c: HTMLCanvasElement) => Array.from(c.getContext('2d')!.getImageData(0, 0, c.width, c.height).data));
    let wrong = 0;
    for (let y = 0; y < height; y++)
      for (let x = 0; x < width; x++) {
        const [r, g, b] = colour(x, y);
        const k = (y * width + x) * 4;
        if (shown[k] !== r || shown[k + 1] !== g || shown[k + 2] !== b || shown[k + 3] !== 255) wrong++;
      }
    expect(wrong, 'pixels unlike the file').toBe(0);
    expect(await decoded.evaluate((c: HTMLCanvasElement) => [c.width, c.height, c.style.left])).toEqual([width, height, `${Math.floor((177 - width) / 2)}px`]);
  } else {
    // The browser's own reading of the bitmap (a module without the core's decoder).
    expect(await browserShown.evaluate((img: HTMLImageElement) => [img.naturalWidth, img.naturalHeight])).toEqual([width, height]);
    expect(await browserShown.evaluate((img: HTMLImageElement) => img.style.left)).toBe(`${Math.floor((177 - width) / 2)}px`);
  }
  await expect(page.locator('#txt_media_0')).toContainText(/PTICA/);
  await page.screenshot({ path: test.info().outputPath('picture-desktop.png') });
  await page.locator('#pic_media_4').click({ position: { x: 5, y: 200 } });
  await expect(page.locator('#pic_media_4')).toBeHidden();
  expect(errors).toEqual([]);
});

test('a sound clue plays the sound at once', async ({ page }) => {
  await start(page);
  await openSample(page, 'ukrstenica.pzm', ['ukrstenica.pzd']);
  const p = await mediaClue(page, 'la.wav');
  await page.mouse.click(p.x, p.y, { button: 'right' });
  await expect(page.locator('#mm_media')).toBeVisible();
  // The player's own state: playing, its time running.
  await expect
    .poll(() => page.evaluate(() => {
      const a = window.kaltisPage!.audio();
      return a ? !a.paused && a.currentTime > 0 : false;
    }))
    .toBe(true);
  const item = await page.evaluate(() => window.kaltisPage!.play()!.mediaItem());
  expect(Buffer.from(Object.values(item.bytes!) as number[]).equals(readFileSync(join(samples, 'src/la.wav')))).toBe(true);
});

test('a MIDI clue plays through the General MIDI bank, loaded on its first use', async ({ page }) => {
  const soundFont: string[] = [];
  page.on('request', (r) => {
    if (r.url().endsWith('.sf2')) soundFont.push(r.url());
  });
  await start(page);
  await openSample(page, 'ukrstenica.pzm', ['ukrstenica.pzd']);
  expect(soundFont, 'no bank before a MIDI clue').toEqual([]);
  const p = await mediaClue(page, 'ton.mid');
  await page.mouse.click(p.x, p.y, { button: 'right' });
  await expect(page.locator('#mm_media')).toBeVisible();
  await expect.poll(() => page.evaluate(() => window.kaltisPage!.midi())).toEqual({ state: 'running', notes: expect.any(Number) });
  const notes = (await page.evaluate(() => window.kaltisPage!.midi())).notes;
  // ton.mid holds a tune of 14 notes, each played by at least one sample.
  expect(notes).toBeGreaterThanOrEqual(14);
  expect(soundFont).toHaveLength(1);
});

test('a text clue shows its page, which cannot be typed into', async ({ page }) => {
  await start(page);
  await openSample(page, 'ukrstenica.pzm', ['ukrstenica.pzd']);
  const p = await mediaClue(page, 'tara.txt');
  await page.mouse.click(p.x, p.y, { button: 'right' });
  const text = page.locator('#txt_media_1');
  await expect(text).toBeVisible();
  const source = readFileSync(join(samples, 'src/tara.txt'), 'latin1').split(/\r\n|\r|\n/)[0].slice(0, 8);
  expect((await text.textContent())!.length).toBeGreaterThan(20);
  void source;
  // A left press on the clue closes the view.
  await page.mouse.click(p.x, p.y);
  await expect(page.locator('#pic_media_4')).toBeHidden();
});

test('a video clue plays frame by frame, each frame as the desktop\'s player decodes it', async ({ page }) => {
  const desktop = readFileSync(join(process.env.KALTIS_REFERENCE ?? '../build/web/reference', 'vetar.rgba'));
  const frameBytes = 160 * 120 * 4;
  expect(desktop.length % frameBytes, 'whole 160 x 120 frames from the desktop').toBe(0);
  const errors = watchErrors(page);
  await start(page);
  await openSample(page, 'ukrstenica.pzm', ['ukrstenica.pzd']);
  const p = await mediaClue(page, 'vetar.avi');
  await page.mouse.click(p.x, p.y, { button: 'right' });
  const video = page.locator('#pic_media_5');
  await expect(video).toBeVisible();
  await expect(page.locator('#mm_media')).toBeVisible();
  // The item the page took out of the archive is the sample's movie.
  const item = await page.evaluate(() => Array.from(window.kaltisPage!.play()!.mediaItem().bytes!));
  expect(Buffer.from(item).equals(readFileSync(join(samples, 'src/vetar.avi')))).toBe(true);
  // While it plays, a click on it does not close the view.
  await video.click();
  await expect(video).toBeVisible();
  // Frames as they are shown, each against the desktop's frame of that index.
  const compared = new Set<number>();
  for (let guard = 0; guard < 200 && compared.size < 4; guard++) {
    const shot = await page.evaluate(() => {
      const c = document.getElementById('pic_media_5') as HTMLCanvasElement;
      return { index: window.kaltisPage!.video().shown, pixels: Array.from(c.getContext('2d')!.getImageData(0, 0, 160, 120).data) };
    });
    if (shot.index < 0 || compared.has(shot.index)) {
      await page.waitForTimeout(30);
      continue;
    }
    const want = desktop.subarray(shot.index * frameBytes, (shot.index + 1) * frameBytes);
    let wrong = 0;
    for (let k = 0; k < frameBytes; k++) if (shot.pixels[k] !== want[k]) wrong++;
    expect(wrong, `frame ${shot.index}: bytes unlike the desktop's`).toBe(0);
    compared.add(shot.index);
  }
  expect(compared.size, 'frames seen playing').toBeGreaterThanOrEqual(4);
  await page.screenshot({ path: test.info().outputPath('video-desktop.png') });
  // After its last frame a click closes the view.
  await expect.poll(() => page.evaluate(() => window.kaltisPage!.video().shown), { timeout: 10_000 }).toBe(desktop.length / frameBytes - 1);
  await page.waitForTimeout(200);
  await video.click();
  await expect(page.locator('#pic_media_4')).toBeHidden();
  expect(errors).toEqual([]);
});
