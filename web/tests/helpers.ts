// What the page's tests share: opening sample files through the page's own
// file input, playing a scenario's moves the way a user makes them (clicks on
// the grid and the panes, keys, the command buttons), and reading the grid's
// pixels.
import { expect, type Page } from '@playwright/test';
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
export const repo = resolve(here, '../..');
export const samples = process.env.KALTIS_SAMPLES ?? join(repo, 'samples');
const referenceRoot = process.env.KALTIS_REFERENCE ?? join(repo, 'build/web/reference');

export type Rgb = [number, number, number];

export interface Reference {
  snapshots: Record<string, { viewCol: number; viewRow: number; centres: Rgb[] }>;
  saves: Record<string, Record<string, string>>;
}

export function reference(scenario: string): Reference {
  return JSON.parse(readFileSync(join(referenceRoot, scenario, 'reference.json'), 'utf8')) as Reference;
}

export function scenarioMoves(scenario: string): string[][] {
  return readFileSync(join(repo, 'tests/web', `scenario_${scenario}.txt`), 'utf8')
    .split('\n')
    .map((l) => l.trim())
    .filter((l) => l && !l.startsWith('#'))
    .map((l) => l.split(/\s+/));
}

// Every request the page makes must be for its own files.
export function watchRequests(page: Page, baseURL: string): string[] {
  const foreign: string[] = [];
  page.on('request', (r) => {
    const url = r.url();
    if (!url.startsWith(baseURL) && !url.startsWith('blob:') && !url.startsWith('data:')) foreign.push(url);
  });
  return foreign;
}

export function watchErrors(page: Page): string[] {
  const errors: string[] = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  return errors;
}

export async function start(page: Page): Promise<void> {
  await page.goto('./');
  await page.waitForFunction(() => window.kaltisPage?.ready === true);
}

// Učitaj, the files given to the dialog's file input, the chosen one picked
// in its list, Dalje.
export async function openSample(page: Page, chosen: string, others: string[] = []): Promise<void> {
  await page.click('#cmd_glavni_0');
  await expect(page.locator('#frm_ucit_snimi')).toBeVisible();
  await page.setInputFiles('#datoteke', [chosen, ...others].map((n) => join(samples, n)));
  await page.selectOption('#File1', chosen);
  await expect(page.locator('#txt_ucit')).toHaveValue(chosen);
  await page.click('#cmd_ucit_0');
  await expect(page.locator('#frm_ucit_snimi')).toBeHidden();
}

export async function selection(page: Page) {
  return page.evaluate(() => window.kaltisPage!.play()!.selection());
}

export async function fieldCode(page: Page, c: number, r: number): Promise<string> {
  return page.evaluate(([c, r]) => window.kaltisPage!.play()!.fieldCode(c, r), [c, r] as const);
}

// The grid canvas's colour at each window field's centre, row by row.
export async function centres(page: Page): Promise<Rgb[]> {
  return page.evaluate(() => {
    const canvas = document.getElementById('pic_ukr') as HTMLCanvasElement;
    const d = canvas.getContext('2d')!.getImageData(0, 0, 420, 420).data;
    const out: [number, number, number][] = [];
    for (let j = 0; j < 15; j++)
      for (let i = 0; i < 15; i++) {
        const k = ((28 * j + 13) * 420 + 28 * i + 13) * 4;
        out.push([d[k], d[k + 1], d[k + 2]]);
      }
    return out;
  });
}

// The colours the desktop fills with (and they inverted by the highlight):
// these must come out exactly. Any other colour at a centre is the edge of a
// letter, smoothed differently by Qt and by the browser: those must be close.
const solid: Rgb[] = [
  [255, 255, 255], [192, 192, 192], [0, 0, 0],
  [255, 255, 127], [192, 192, 64], [0, 0, 128],
];
export const letterTolerance = 96;

export function compareCentres(page: Rgb[], desktop: Rgb[]): string[] {
  const faults: string[] = [];
  desktop.forEach((want, k) => {
    const got = page[k];
    const field = `window field (${(k % 15) + 1}, ${Math.floor(k / 15) + 1})`;
    const isSolid = solid.some((s) => s[0] === want[0] && s[1] === want[1] && s[2] === want[2]);
    const far = want.some((v, c) => Math.abs(v - got[c]) > (isSolid ? 0 : letterTolerance));
    if (far) faults.push(`${field}: desktop ${want.join(',')}, page ${got.join(',')}`);
  });
  return faults;
}

const keyNames: Record<string, string> = {
  '8': 'Backspace', '13': 'Enter', '32': 'Space', '33': 'PageUp', '34': 'PageDown', '35': 'End', '36': 'Home',
  '37': 'ArrowLeft', '38': 'ArrowUp', '39': 'ArrowRight', '40': 'ArrowDown', '46': 'Delete',
};

// A press (a click, or a tap) at the centre of grid field (c, r), placed on
// the grid canvas itself whatever its scale and scroll.
export async function pressField(page: Page, c: number, r: number, how: 'click' | 'tap' = 'click'): Promise<void> {
  const s = await selection(page);
  const grid = page.locator('#pic_ukr');
  const box = (await grid.boundingBox())!;
  const scale = box.width / 420;
  const position = { x: ((c - s.viewCol) * 28 + 14) * scale, y: ((r - s.viewRow) * 28 + 14) * scale };
  if (how === 'tap') await grid.tap({ position });
  else await grid.click({ position });
}

// The pixel of the grid canvas at the centre of grid field (c, r), in page
// coordinates.
export async function fieldPoint(page: Page, c: number, r: number): Promise<{ x: number; y: number }> {
  const s = await selection(page);
  const box = (await page.locator('#pic_ukr').boundingBox())!;
  const scale = box.width / 420;
  return { x: box.x + ((c - s.viewCol) * 28 + 14) * scale, y: box.y + ((r - s.viewRow) * 28 + 14) * scale };
}

export async function cluePoint(page: Page, d: number, n: number): Promise<{ x: number; y: number }> {
  const line = await page.evaluate(([d, n]) => window.kaltisPage!.play()!.pane(d).lines.find((l) => l.text.startsWith(`${n}:`)), [d, n] as const);
  expect(line, `clue ${n} of pane ${d} in sight`).toBeTruthy();
  const box = (await page.locator(`#pic_tekst_${d - 1}`).boundingBox())!;
  const scale = box.width / 161;
  return { x: box.x + 40 * scale, y: box.y + (line!.y + 7) * scale };
}

export async function playMove(page: Page, move: string[], files: () => Promise<Record<string, Buffer>>, ref: Reference): Promise<void> {
  const [what, ...args] = move;
  switch (what) {
    case 'open':
      await openSample(page, args[0], args.slice(1));
      break;
    case 'grid':
      await pressField(page, Number(args[0]), Number(args[1]));
      break;
    case 'clue': {
      const p = await cluePoint(page, Number(args[0]), Number(args[1]));
      await page.mouse.click(p.x, p.y);
      break;
    }
    case 'type':
      await page.keyboard.type(args[0]);
      break;
    case 'key':
      await page.keyboard.press(keyNames[args[0]]);
      break;
    case 'solve':
      await page.click('#cmd_glavni_3');
      break;
    case 'erase':
      await page.click('#cmd_glavni_4');
      break;
    case 'scroll': {
      const axis = Number(args[0]);
      const want = Number(args[1]);
      const box = (await page.locator('#pic_ukr').boundingBox())!;
      await page.mouse.move(box.x + 200, box.y + 200);
      for (let guard = 0; guard < 200; guard++) {
        const now = await page.evaluate((a) => window.kaltisPage!.play()!.gridScrollValue(a), axis);
        if (now === want) break;
        const step = Math.sign(want - now) * 100;
        await page.mouse.wheel(axis === 0 ? step : 0, axis === 0 ? 0 : step);
      }
      break;
    }
    case 'snapshot': {
      const want = ref.snapshots[args[0]];
      const s = await selection(page);
      expect([s.viewCol, s.viewRow], `${args[0]}: the window's origin`).toEqual([want.viewCol, want.viewRow]);
      const faults = compareCentres(await centres(page), want.centres);
      expect(faults, `${args[0]}: the grid's field centres against the desktop's drawing`).toEqual([]);
      break;
    }
    case 'save': {
      const got = await files();
      const want = ref.saves[args[0]];
      expect(Object.keys(got).sort()).toEqual(Object.keys(want).sort());
      for (const [name, hex] of Object.entries(want)) {
        expect(got[name].toString('hex') === hex, `${name}: the saved bytes are the desktop saver's`).toBe(true);
      }
      break;
    }
    default:
      throw new Error(`unknown move ${what}`);
  }
}
