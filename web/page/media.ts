// The media view over the clue pane of the selected word's direction: the
// clue's text at its top, then the picture, the text page, or the player's
// buttons; a sound starts at once. A click on it closes it, except while a
// video plays.

import type { MediaItem } from './kaltis';
import { MidiPlayer } from './midi';

const areaWidth = 177;
const el = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;

export class MediaView {
  private kind = '';
  private url = '';
  private audio: HTMLAudioElement | null = null;
  private midiBytes: Uint8Array | null = null;
  readonly midi = new MidiPlayer();

  constructor(private readonly focusEntry: () => void) {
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
    if (item.kind === 'bmp' && bytes) {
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
    } else if (item.kind === 'avi' || item.kind === 'other') {
      if (item.kind !== 'other') {
        note.textContent = 'Ova vrsta zapisa ne može da se pusti ovde.';
        note.hidden = false;
      }
      this.kind = '';
    }
    area.hidden = false;
  }

  private play(): void {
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
  }

  closeIfShown(): void {
    if (this.shown) this.close();
  }

  close(focus = true): void {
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
