// The media view over the clue pane of the selected word's direction: the
// clue's text at its top, then the picture, the text page, or the player's
// buttons; a sound starts at once. A click on it closes it, except while a
// video plays.

import type { MediaItem, WebPlay } from './kaltis';
import { MidiPlayer } from './midi';

const areaWidth = 177;
const videoWidth = 160;
const videoHeight = 120;
const cannotPlay = 'Ova vrsta zapisa ne može da se pusti ovde.';
const el = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;

export class MediaView {
  private kind = '';
  private url = '';
  private audio: HTMLAudioElement | null = null;
  private midiBytes: Uint8Array | null = null;
  readonly midi = new MidiPlayer();

  private video: { frames: number; usPerFrame: number; started: number; shown: number; timer: number } | null = null;
  // The frame shown last, for the page's tests: its index.
  videoFrameShown = -1;

  constructor(private readonly focusEntry: () => void, private readonly game: () => WebPlay) {
    const area = el('pic_media_4');
    area.addEventListener('pointerdown', (e) => {
      if ((e.target as HTMLElement).closest('#mm_media')) return;
      if (this.kind !== 'avi') this.close();
    });
    el('mm_play').addEventListener('click', () => this.play());
    el('mm_stop').addEventListener('click', () => this.stop());
  }

  get shown(): boolean {
    return !el('pic_media_4').hidden;
  }

  // The page's tests read the player's state through this.
  get player(): HTMLAudioElement | null {
    return this.audio;
  }

  show(item: MediaItem): void {
    this.close(false);
    this.kind = item.kind;
    const area = el('pic_media_4');
    area.classList.toggle('down', item.direction !== 1);
    const picture = el<HTMLImageElement>('slika');
    const page = el('txt_media_1');
    const buttons = el('mm_media');
    const note = el('media_poruka');
    picture.hidden = true;
    page.hidden = true;
    buttons.hidden = true;
    note.hidden = true;
    el('pic_media_5').hidden = true;
    el('txt_media_0').textContent = item.clue;
    area.dataset.kind = item.kind;

    const bytes = item.bytes;
    const decoded = item.kind === 'bmp' && bytes ? this.game().picture() : null;
    if (decoded && decoded.pixels && decoded.width && decoded.height) {
      // The core's decoding of the bitmap, the desktop's picture.
      const canvas = el<HTMLCanvasElement>('pic_media_5');
      canvas.width = decoded.width;
      canvas.height = decoded.height;
      canvas.style.width = `${decoded.width}px`;
      canvas.style.height = `${decoded.height}px`;
      canvas.style.left = `${Math.floor((areaWidth - decoded.width) / 2)}px`;
      canvas.getContext('2d')!.putImageData(new ImageData(new Uint8ClampedArray(decoded.pixels.buffer), decoded.width, decoded.height), 0, 0);
      canvas.hidden = false;
    } else if (item.kind === 'bmp' && bytes) {
      // A module without the core's decoder: the browser's own.
      this.url = URL.createObjectURL(new Blob([new Uint8Array(bytes)], { type: 'image/bmp' }));
      picture.onload = () => {
        picture.style.left = `${Math.floor((areaWidth - picture.naturalWidth) / 2)}px`;
        picture.style.width = `${picture.naturalWidth}px`;
        picture.style.height = `${picture.naturalHeight}px`;
        picture.hidden = false;
      };
      picture.src = this.url;
    } else if (item.kind === 'txt') {
      page.textContent = item.text || '\r\n';
      page.hidden = false;
    } else if (item.kind === 'wav' && bytes) {
      this.url = URL.createObjectURL(new Blob([new Uint8Array(bytes)], { type: 'audio/wav' }));
      this.audio = new Audio(this.url);
      this.audio.id = 'zvuk';
      this.audio.addEventListener('ended', () => {
        // The end of playback: the item can be played again, and a click on
        // the view now closes it.
        this.kind = '';
      });
      buttons.hidden = false;
      this.play();
    } else if (item.kind === 'mid' && bytes) {
      this.midiBytes = new Uint8Array(bytes);
      buttons.hidden = false;
      this.play();
    } else if (item.kind === 'avi' && bytes && this.startVideo()) {
      buttons.hidden = false;
    } else if (item.kind === 'avi' || item.kind === 'other') {
      if (item.kind !== 'other') {
        note.textContent = cannotPlay;
        note.hidden = false;
      }
      this.kind = '';
    }
    area.hidden = false;
  }

  // The video in the 160 x 120 black area, frame by frame at its own rate,
  // with its sound. false when the core cannot decode it.
  private startVideo(): boolean {
    const v = this.game().openVideo();
    if (v.error || !v.width || !v.height || !v.frames) return false;
    const canvas = el<HTMLCanvasElement>('pic_media_5');
    canvas.width = videoWidth;
    canvas.height = videoHeight;
    canvas.style.width = `${videoWidth}px`;
    canvas.style.height = `${videoHeight}px`;
    canvas.style.left = `${Math.floor((areaWidth - videoWidth) / 2)}px`;
    const ctx = canvas.getContext('2d')!;
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, videoWidth, videoHeight);
    canvas.hidden = false;
    canvas.dataset.width = String(v.width);
    canvas.dataset.height = String(v.height);
    if (v.sound) {
      this.url = URL.createObjectURL(new Blob([new Uint8Array(v.sound)], { type: 'audio/wav' }));
      this.audio = new Audio(this.url);
    }
    this.video = { frames: v.frames, usPerFrame: v.microsecondsPerFrame || 66666, started: 0, shown: -1, timer: 0 };
    this.play();
    return true;
  }

  private showFrame(index: number): void {
    const bytes = this.game().videoFrame(index);
    if (!bytes) return;
    const canvas = el<HTMLCanvasElement>('pic_media_5');
    const w = Number(canvas.dataset.width);
    const h = Number(canvas.dataset.height);
    const ctx = canvas.getContext('2d')!;
    // Centred in the area at its own size (a larger movie is cut at its edges).
    ctx.putImageData(new ImageData(new Uint8ClampedArray(bytes.buffer), w, h), Math.floor((videoWidth - w) / 2), Math.floor((videoHeight - h) / 2));
    this.videoFrameShown = index;
  }

  private tick(): void {
    const v = this.video;
    if (!v) return;
    const due = Math.floor(((performance.now() - v.started) * 1000) / v.usPerFrame);
    const index = Math.min(due, v.frames - 1);
    if (index > v.shown) {
      this.showFrame(index);
      v.shown = index;
    }
    if (due >= v.frames) {
      // The end of playback: a click on the view now closes it.
      this.kind = '';
      v.timer = 0;
      return;
    }
    v.timer = window.setTimeout(() => this.tick(), Math.max(1, v.usPerFrame / 1000 / 2));
  }

  private play(): void {
    if (this.video) {
      window.clearTimeout(this.video.timer);
      this.video.started = performance.now();
      this.video.shown = -1;
      this.kind = 'avi';
      if (this.audio) {
        this.audio.currentTime = 0;
        void this.audio.play().catch(() => undefined);
      }
      this.tick();
      return;
    }
    if (this.midiBytes) {
      const shown = this.kind;
      this.midi
        .play(this.midiBytes, () => {
          if (this.kind === shown) this.kind = '';
        })
        .catch(() => {
          const note = el('media_poruka');
          note.textContent = 'Ova vrsta zapisa ne može da se pusti ovde.';
          note.hidden = false;
        });
      return;
    }
    if (!this.audio) return;
    this.audio.currentTime = 0;
    void this.audio.play().catch(() => undefined);
  }

  private stop(): void {
    this.audio?.pause();
    this.midi.stop();
    if (this.video) {
      window.clearTimeout(this.video.timer);
      this.kind = '';
    }
  }

  closeIfShown(): void {
    if (this.shown) this.close();
  }

  close(focus = true): void {
    if (this.video) window.clearTimeout(this.video.timer);
    this.video = null;
    this.videoFrameShown = -1;
    this.midi.stop();
    this.midiBytes = null;
    if (this.audio) {
      this.audio.pause();
      this.audio.src = '';
      this.audio = null;
    }
    if (this.url) URL.revokeObjectURL(this.url);
    this.url = '';
    this.kind = '';
    const area = el('pic_media_4');
    area.hidden = true;
    el<HTMLImageElement>('slika').removeAttribute('src');
    el('txt_media_1').textContent = '';
    if (focus) this.focusEntry();
  }
}
