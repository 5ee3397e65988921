// Drawing on the page's canvases as the desktop's picture boxes draw: solid
// rectangles that include both corners, an arc without anti-aliasing, text
// placed by its top-left corner in Liberation Sans at the pixel size of its
// point size on a 96-dpi screen, and the exclusive-or highlight.

import type { Painter } from './kaltis';

export const family = 'KaltisSans';

// Device pixels per pixel of a canvas's drawing: a whole number, so that
// each of the desktop's pixels is a square of whole device pixels and every
// rectangle stays sharp on a phone's dense screen.
const ratios = new WeakMap<CanvasRenderingContext2D, number>();

export function ratioOf(ctx: CanvasRenderingContext2D): number {
  return ratios.get(ctx) ?? 1;
}

// The canvas drawn in pixels of width x height at the screen's density.
export function fitToScreen(ctx: CanvasRenderingContext2D, width: number, height: number): void {
  const ratio = Math.max(1, Math.round(window.devicePixelRatio || 1));
  if (ratios.get(ctx) === ratio && ctx.canvas.width === width * ratio) return;
  ctx.canvas.width = width * ratio;
  ctx.canvas.height = height * ratio;
  ctx.canvas.dataset.width = String(width);
  ctx.canvas.dataset.height = String(height);
  ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
  ctx.imageSmoothingEnabled = false;
  ratios.set(ctx, ratio);
  fonts.delete(ctx);
}

export function pixels(points: number): number {
  return Math.round((points * 96) / 72);
}

// "bold 14" or "8" (as the bindings name a grid text) as a canvas font.
export function canvasFont(named: string): string {
  const bold = named.startsWith('bold ');
  const points = Number(bold ? named.slice(5) : named);
  return `${bold ? '700' : '400'} ${pixels(points)}px ${family}`;
}

const ascents = new Map<string, number>();
// The font each context was last given: setting ctx.font parses the text
// again each time, which costs more than the drawing of a field.
const fonts = new WeakMap<CanvasRenderingContext2D, string>();

function useFont(ctx: CanvasRenderingContext2D, font: string): void {
  if (fonts.get(ctx) === font) return;
  ctx.font = font;
  fonts.set(ctx, font);
}

// The font's ascent in whole pixels, as a text's top lies that far above
// its baseline.
export function ascentOf(ctx: CanvasRenderingContext2D, font: string): number {
  let a = ascents.get(font);
  if (a === undefined) {
    useFont(ctx, font);
    const m = ctx.measureText('Hg');
    const size = Number(/(\d+)px/.exec(font)?.[1] ?? '12');
    a = Math.round(m.fontBoundingBoxAscent ?? size * 0.905);
    ascents.set(font, a);
  }
  return a;
}

const widths = new Map<string, number>();

export function textWidth(ctx: CanvasRenderingContext2D, text: string, font: string): number {
  const key = `${font}\u0000${text}`;
  const known = widths.get(key);
  if (known !== undefined) return known;
  useFont(ctx, font);
  const w = Math.round(ctx.measureText(text).width);
  if (widths.size > 20000) widths.clear();
  widths.set(key, w);
  return w;
}

export function drawText(ctx: CanvasRenderingContext2D, x: number, y: number, text: string, font: string, colour: string): void {
  useFont(ctx, font);
  ctx.fillStyle = colour;
  ctx.textBaseline = 'alphabetic';
  ctx.fillText(text, x, y + ascentOf(ctx, font));
}

export function fillInclusive(ctx: CanvasRenderingContext2D, x1: number, y1: number, x2: number, y2: number, colour: string): void {
  const left = Math.min(x1, x2);
  const top = Math.min(y1, y2);
  ctx.fillStyle = colour;
  ctx.fillRect(left, top, Math.abs(x2 - x1) + 1, Math.abs(y2 - y1) + 1);
}

// The pixels of an arc one pixel wide and without anti-aliasing, counter-
// clockwise on the screen from a1 to a2 (radians), around (0, 0).
function arcPixels(radius: number, a1: number, a2: number): [number, number][] {
  let span = a2 - a1;
  if (span < 0) span += 2 * Math.PI;
  const steps = Math.max(8, Math.ceil(span * radius * 4));
  const out: [number, number][] = [];
  const seen = new Set<string>();
  for (let i = 0; i <= steps; i++) {
    const a = a1 + (span * i) / steps;
    const x = Math.round(radius * Math.cos(a) - 0.5);
    const y = Math.round(-radius * Math.sin(a) - 0.5);
    const k = `${x},${y}`;
    if (seen.has(k)) continue;
    seen.add(k);
    out.push([x, y]);
  }
  return out;
}

// Each arc is stamped from a small picture made once, as the desktop stamps
// its circles: one image drawn instead of a rectangle a pixel.
const stamps = new Map<string, { image: HTMLCanvasElement; reach: number }>();

export function aliasedArc(ctx: CanvasRenderingContext2D, cx: number, cy: number, radius: number, a1: number, a2: number, colour: string): void {
  const key = `${radius} ${a1} ${a2} ${colour}`;
  let stamp = stamps.get(key);
  if (!stamp) {
    const reach = Math.ceil(radius) + 1;
    const image = document.createElement('canvas');
    image.width = image.height = 2 * reach + 1;
    const s = image.getContext('2d')!;
    s.fillStyle = colour;
    for (const [x, y] of arcPixels(radius, a1, a2)) s.fillRect(x + reach, y + reach, 1, 1);
    stamp = { image, reach };
    stamps.set(key, stamp);
  }
  ctx.drawImage(stamp.image, cx - stamp.reach, cy - stamp.reach);
}

// Exclusive-or of a colour over rectangles (corners included), read and
// written back in one piece: drawn twice, the picture is as before.
export function xorRects(ctx: CanvasRenderingContext2D, rects: [number, number, number, number][], rgb: [number, number, number]): void {
  const ratio = ratioOf(ctx);
  const w = ctx.canvas.width;
  const h = ctx.canvas.height;
  // In device pixels: each pixel of the rectangle is ratio x ratio of them.
  const clipped = rects
    .map(([x1, y1, x2, y2]) => [Math.min(x1, x2) * ratio, Math.min(y1, y2) * ratio, (Math.max(x1, x2) + 1) * ratio - 1, (Math.max(y1, y2) + 1) * ratio - 1])
    .map(([x1, y1, x2, y2]) => [Math.max(0, x1), Math.max(0, y1), Math.min(w - 1, x2), Math.min(h - 1, y2)])
    .filter(([l, t, r, b]) => r >= l && b >= t);
  if (clipped.length === 0) return;
  const left = Math.min(...clipped.map((r) => r[0]));
  const top = Math.min(...clipped.map((r) => r[1]));
  const right = Math.max(...clipped.map((r) => r[2]));
  const bottom = Math.max(...clipped.map((r) => r[3]));
  const width = right - left + 1;
  const img = ctx.getImageData(left, top, width, bottom - top + 1);
  const d = img.data;
  for (const [l, t, r, b] of clipped) {
    for (let y = t; y <= b; y++) {
      let k = ((y - top) * width + (l - left)) * 4;
      for (let x = l; x <= r; x++, k += 4) {
        d[k] ^= rgb[0];
        d[k + 1] ^= rgb[1];
        d[k + 2] ^= rgb[2];
      }
    }
  }
  ctx.putImageData(img, left, top);
}

export function xorRect(ctx: CanvasRenderingContext2D, x1: number, y1: number, x2: number, y2: number, rgb: [number, number, number]): void {
  xorRects(ctx, [[x1, y1, x2, y2]], rgb);
}

// The core's grid drawing on a canvas.
export function canvasPainter(ctx: CanvasRenderingContext2D): Painter {
  return {
    fill: (x1, y1, x2, y2, c) => fillInclusive(ctx, x1, y1, x2, y2, c),
    arc: (cx, cy, r, a1, a2, c) => aliasedArc(ctx, cx, cy, r, a1, a2, c),
    textWidth: (t, f) => textWidth(ctx, t, canvasFont(f)),
    text: (x, y, t, f, c) => drawText(ctx, x, y, t, canvasFont(f), c),
  };
}

// The four media kinds' 12 x 12 icons, drawn at (x, y).
export function drawIcon(ctx: CanvasRenderingContext2D, kind: string, x: number, y: number): void {
  ctx.save();
  ctx.translate(x, y);
  ctx.fillStyle = '#000080';
  ctx.strokeStyle = '#000000';
  ctx.lineWidth = 1;
  if (kind === 'picture') {
    ctx.fillStyle = '#ffffff';
    ctx.fillRect(0, 1, 12, 10);
    ctx.strokeRect(0.5, 1.5, 11, 9);
    ctx.fillStyle = '#008000';
    ctx.beginPath();
    ctx.moveTo(1, 10);
    ctx.lineTo(5, 5);
    ctx.lineTo(8, 8);
    ctx.lineTo(11, 6);
    ctx.lineTo(11, 10);
    ctx.fill();
    ctx.fillStyle = '#e0a000';
    ctx.fillRect(8, 3, 2, 2);
  } else if (kind === 'text') {
    ctx.fillStyle = '#ffffff';
    ctx.fillRect(1, 0, 10, 12);
    ctx.strokeRect(1.5, 0.5, 9, 11);
    ctx.fillStyle = '#000000';
    for (const row of [3, 5, 7, 9]) ctx.fillRect(3, row, 6, 1);
  } else if (kind === 'sound') {
    ctx.fillStyle = '#000000';
    ctx.fillRect(1, 4, 3, 4);
    ctx.beginPath();
    ctx.moveTo(4, 4);
    ctx.lineTo(8, 1);
    ctx.lineTo(8, 11);
    ctx.lineTo(4, 8);
    ctx.fill();
    ctx.fillRect(10, 4, 1, 4);
  } else if (kind === 'video') {
    ctx.fillStyle = '#000000';
    ctx.fillRect(0, 1, 12, 10);
    ctx.fillStyle = '#ffffff';
    for (const col of [1, 4, 7, 10]) {
      ctx.fillRect(col, 2, 1, 1);
      ctx.fillRect(col, 9, 1, 1);
    }
    ctx.fillStyle = '#80c0ff';
    ctx.fillRect(2, 4, 8, 4);
  }
  ctx.restore();
}
