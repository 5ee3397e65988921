// The page: the desktop's window around one game of the core. Every press
// and key goes to the game (through the bindings); after each the page draws
// what the game and its clue panes say, as the desktop's window does.

import type { EntryView, KaltisModule, WebPlay } from './kaltis';
import * as draw from './drawing';
import * as store from './storage';
import { MediaView } from './media';
import { ask, hideNotice, notice, say } from './dialogs';
import { aidOfKey, choosingGridKey, gridKey, paneKeyOf, PlayTime, type Aid } from './aids';

declare global {
  interface Window {
    kaltisPage?: PageApi;
    showOpenFilePicker?: (options?: object) => Promise<FileSystemFileHandle[]>;
    showDirectoryPicker?: (options?: object) => Promise<FileSystemDirectoryHandle>;
  }
  interface FileSystemHandle {
    queryPermission?(d: { mode: string }): Promise<PermissionState>;
    requestPermission?(d: { mode: string }): Promise<PermissionState>;
  }
  interface DataTransferItem {
    getAsFileSystemHandle?(): Promise<FileSystemHandle | null>;
  }
}

// What the page's own tests and a curious user can read of the play.
export interface PageApi {
  ready: boolean;
  play: () => WebPlay | null;
  lastSave: () => { name: string; bytes: number[] }[];
  audio: () => HTMLAudioElement | null;
  midi: () => { state: string; notes: number };
  video: () => { shown: number };
  timings: Record<string, number>;
}

const $ = <T extends HTMLElement>(id: string): T => {
  const e = document.getElementById(id);
  if (!e) throw new Error(`no #${id}`);
  return e as T;
};

const unsavedQuestion = 'Slova upisana posle poslednjeg snimanja nisu snimljena u ukrštenicu. Da ih snimim?';
const restoreQuestion = 'Program je završen pre nego što su upisana slova snimljena u ukrštenicu. Da ih vratim?';
const manualPage = 'uputstvo/pocetak.htm';
// Larger than the largest puzzle file the format allows (about 45 MB, see
// core/files/puzzle_format.h): refused by its size alone, as the desktop
// refuses it. An archive beyond this is not read either.
const largestPuzzleFile = 64 * 1024 * 1024;
const largestArchive = 512 * 1024 * 1024;

// Windows key codes of the entry row's editing keys, by the browser's names.
const editingKeys: Record<string, number> = {
  Backspace: 8,
  Enter: 13,
  ' ': 32,
  PageUp: 33,
  PageDown: 34,
  End: 35,
  Home: 36,
  ArrowLeft: 37,
  ArrowUp: 38,
  ArrowRight: 39,
  ArrowDown: 40,
  Delete: 46,
};

// A scroll bar: a scrolling box whose length stands for the range, one
// value every `unit` pixels. Setting the value from code moves the box and
// tells no one; the user's moves call onChange.
class ScrollBar {
  private min = 0;
  private max = 0;
  private current = 0;
  private readonly unit = 16;
  private readonly vertical: boolean;
  onChange: (v: number) => void = () => {};

  constructor(private readonly box: HTMLElement) {
    this.vertical = box.classList.contains('vbar');
    box.addEventListener('scroll', () => {
      const offset = this.vertical ? box.scrollTop : box.scrollLeft;
      const v = Math.max(this.min, Math.min(this.max, this.min + Math.round(offset / this.unit)));
      if (v === this.current) return;
      this.current = v;
      this.onChange(v);
    });
  }

  private length = -1;

  setRange(min: number, max: number, value: number): void {
    const top = Math.max(min, max);
    const clamped = Math.max(min, Math.min(top, value));
    if (min === this.min && top === this.max && clamped === this.current && this.length >= 0) return;
    this.min = min;
    this.max = top;
    const inner = this.box.firstElementChild as HTMLElement;
    // The box's own length is read once: reading it after a change of
    // style lays the page out again.
    if (this.length < 0) this.length = this.vertical ? this.box.clientHeight : this.box.clientWidth;
    const span = this.length + (this.max - this.min) * this.unit;
    if (this.vertical) inner.style.height = `${span}px`;
    else inner.style.width = `${span}px`;
    this.value = value;
  }

  // After the page's layout changed (a phone turned).
  measureAgain(): void {
    this.length = -1;
  }

  set enabled(on: boolean) {
    this.box.classList.toggle('disabled-bar', !on);
  }

  get value(): number {
    return this.current;
  }

  set value(v: number) {
    this.current = Math.max(this.min, Math.min(this.max, v));
    const offset = (this.current - this.min) * this.unit;
    if (this.vertical) this.box.scrollTop = offset;
    else this.box.scrollLeft = offset;
  }

  step(by: number): void {
    const v = Math.max(this.min, Math.min(this.max, this.current + by));
    if (v === this.current) return;
    this.value = v;
    this.onChange(v);
  }
}

class Page {
  private play: WebPlay;
  private readonly dialogPlay: WebPlay;
  private readonly gridCtx: CanvasRenderingContext2D;
  private readonly paneCtx: CanvasRenderingContext2D[];
  private readonly rowRuler: CanvasRenderingContext2D;
  private readonly colRuler: CanvasRenderingContext2D;
  private readonly boxes: HTMLInputElement[] = [];
  private readonly labels: HTMLSpanElement[] = [];
  private readonly gridBars: ScrollBar[];
  private readonly paneBars: ScrollBar[];
  private readonly media: MediaView;
  private everLoaded = false;
  // The files given in the open dialog, and where each can be written back.
  private given: store.KeptFile[] = [];
  private readonly givenHandles = new Map<string, FileSystemFileHandle>();
  private handles = new Map<string, FileSystemFileHandle>();
  private lastSave: { name: string; bytes: number[] }[] = [];
  private busy = false;
  private readonly grid: HTMLCanvasElement;
  private aids: store.AidChoices;
  private readonly clock: PlayTime;
  // Where the keyboard was last when not in the entry row: the grid (typing
  // into it or choosing words) or a clue pane (choosing words); where it
  // goes back after an aid's button or message.
  private keyboardAt: HTMLElement | null = null;
  private readonly panes: HTMLCanvasElement[];

  constructor(private readonly K: KaltisModule, readonly api: PageApi) {
    this.play = this.newPlay('/puzzle/');
    this.dialogPlay = this.newPlay('/dialog/');
    this.gridCtx = this.context('pic_ukr');
    this.paneCtx = [this.context('pic_tekst_0'), this.context('pic_tekst_1')];
    this.rowRuler = this.context('pic_brojevi_0');
    this.colRuler = this.context('pic_brojevi_1');
    this.gridBars = [new ScrollBar($('scr_hor')), new ScrollBar($('scr_ver'))];
    this.paneBars = [new ScrollBar($('scr_tekst_0')), new ScrollBar($('scr_tekst_1'))];
    this.media = new MediaView(() => this.focusEntry(), () => this.play);
    const choices = store.keptChoices();
    this.play.setChoices(choices.script, choices.code);
    this.grid = $<HTMLCanvasElement>('pic_ukr');
    this.panes = [$<HTMLCanvasElement>('pic_tekst_0'), $<HTMLCanvasElement>('pic_tekst_1')];
    this.clock = new PlayTime(() => this.play, [$('vreme_igre')]);
    this.aids = store.keptAidChoices();
    this.applyAids();
    this.buildEntryRow();
    this.wire();
    this.refresh();
  }

  private newPlay(folder: string): WebPlay {
    const p = new this.K.WebPlay(folder);
    const measure = document.createElement('canvas').getContext('2d')!;
    p.setMeasurer((text, points) => draw.textWidth(measure, text, `400 ${draw.pixels(points)}px ${draw.family}`));
    return p;
  }

  private context(id: string): CanvasRenderingContext2D {
    return $<HTMLCanvasElement>(id).getContext('2d', { willReadFrequently: true })!;
  }

  current(): WebPlay {
    return this.play;
  }

  audio(): HTMLAudioElement | null {
    return this.media.player;
  }

  video(): { shown: number } {
    return { shown: this.media.videoFrameShown };
  }

  midi(): { state: string; notes: number } {
    return { state: this.media.midi.state, notes: this.media.midi.notesScheduled };
  }

  saves(): { name: string; bytes: number[] }[] {
    return this.lastSave;
  }

  // --- The window

  private buildEntryRow(): void {
    const row = $('red');
    for (let i = 0; i < 15; i++) {
      const label = document.createElement('span');
      label.className = 'entry-label';
      label.id = `lbl_rec_${i}`;
      label.textContent = String((i + 1) % 10);
      label.hidden = true;
      const box = document.createElement('input');
      box.className = 'entry-box';
      box.id = `txt_rec_${i}`;
      box.type = 'text';
      box.disabled = true;
      box.autocomplete = 'off';
      box.spellcheck = false;
      box.setAttribute('autocapitalize', 'off');
      box.setAttribute('autocorrect', 'off');
      box.setAttribute('aria-label', `Slovo ${i + 1}`);
      box.setAttribute('enterkeyhint', 'done');
      const left = 350 + 19 * i;
      box.style.left = `${left}px`;
      label.style.left = `${left}px`;
      this.boxes.push(box);
      this.labels.push(label);
      row.append(label, box);
    }
    this.placeEntryRow();
  }

  private placeEntryRow(): void {
    const narrow = window.matchMedia('(max-width: 639px)').matches;
    this.boxes.forEach((box, i) => {
      const left = narrow ? `calc(5px + ${i} * (100% - 10px) / 15)` : `${350 + 19 * i}px`;
      box.style.left = left;
      this.labels[i].style.left = left;
    });
    const block = $('mreza');
    if (narrow) {
      const scale = Math.min(1, (window.innerWidth - 4) / 454);
      block.style.transform = `scale(${scale})`;
      block.style.width = '454px';
      block.style.height = '452px';
      block.style.marginBottom = `${-452 * (1 - scale)}px`;
      block.style.marginLeft = `${(window.innerWidth - 454 * scale) / 2}px`;
    } else {
      block.style.transform = '';
      block.style.marginBottom = '';
      block.style.marginLeft = '';
    }
  }

  private wire(): void {
    for (const b of document.querySelectorAll<HTMLButtonElement>('#komande button')) {
      b.addEventListener('click', () => void this.command(Number(b.dataset.command)));
    }
    document.addEventListener('keydown', (e) => this.accelerator(e));
    document.addEventListener('keydown', (e) => this.aidKey(e));
    this.wireAids();

    // The grid: a press with any button (a tap is a press), the wheel.
    const grid = this.grid;
    grid.addEventListener('pointerdown', (e) => {
      if (!this.play.hasPuzzle() || this.busy) return;
      e.preventDefault();
      // Typing into the grid: a press gives it the keyboard.
      if (this.aids.gridTyping) grid.focus({ preventScroll: true });
      const [x, y] = this.canvasPoint(grid, e);
      if (this.play.pressGrid(x, y)) this.afterPlay();
      else this.focusEntry();
    });
    grid.addEventListener('contextmenu', (e) => e.preventDefault());
    grid.addEventListener('wheel', (e) => {
      if (!this.play.hasPuzzle()) return;
      e.preventDefault();
      const notches = Math.sign(e.deltaY || e.deltaX);
      const bar = e.shiftKey || (!e.deltaY && e.deltaX) ? this.gridBars[0] : this.gridBars[1];
      bar.step(notches);
    }, { passive: false });

    this.gridBars.forEach((bar, axis) => {
      bar.onChange = (v) => {
        this.play.scrollGrid(axis, v);
        this.afterPlay();
      };
    });

    // The clue panes: the left button selects, the right one (a long press
    // on a touch screen) opens the clue's media as well.
    [0, 1].forEach((index) => {
      const pane = $<HTMLCanvasElement>(`pic_tekst_${index}`);
      let timer: number | undefined;
      pane.addEventListener('pointerdown', (e) => {
        if (!this.play.hasPuzzle() || this.busy) return;
        const [, y] = this.canvasPoint(pane, e);
        if (e.pointerType === 'touch') {
          this.pressPane(index + 1, y, false);
          window.clearTimeout(timer);
          timer = window.setTimeout(() => this.pressPane(index + 1, y, true), 500);
          return;
        }
        e.preventDefault();
        this.pressPane(index + 1, y, e.button === 2);
      });
      const cancel = () => window.clearTimeout(timer);
      pane.addEventListener('pointerup', cancel);
      pane.addEventListener('pointercancel', cancel);
      pane.addEventListener('pointermove', (e) => {
        if (e.pointerType === 'touch' && (Math.abs(e.movementY) > 4 || Math.abs(e.movementX) > 4)) cancel();
      });
      pane.addEventListener('contextmenu', (e) => e.preventDefault());
      pane.addEventListener('keydown', (e) => this.paneKeyDown(index, e));
      pane.addEventListener('focus', () => {
        if (this.aids.chooseWords) this.keyboardAt = pane;
      });
      pane.addEventListener('wheel', (e) => {
        if (!this.play.hasPuzzle()) return;
        e.preventDefault();
        this.paneBars[index].step(Math.sign(e.deltaY));
      }, { passive: false });
      this.paneBars[index].onChange = (v) => {
        this.play.scrollPane(index + 1, v);
        this.afterPlay();
      };
    });

    this.boxes.forEach((box, i) => {
      box.addEventListener('keydown', (e) => this.boxKeyDown(i, e));
      box.addEventListener('focus', () => (this.keyboardAt = null));
      box.addEventListener('beforeinput', (e) => this.boxInput(i, e));
      box.addEventListener('input', () => this.renderEntry(this.play.entry(), false));
      box.addEventListener('pointerdown', () => {
        if (!box.disabled) window.setTimeout(() => box.select(), 0);
      });
    });

    window.addEventListener('resize', () => {
      this.placeEntryRow();
      for (const bar of [...this.gridBars, ...this.paneBars]) bar.measureAgain();
      this.refresh();
    });

    // Files dropped anywhere on the page open the dialog with them.
    document.addEventListener('dragover', (e) => {
      e.preventDefault();
      if (e.dataTransfer) e.dataTransfer.dropEffect = 'copy';
      $('izbor').classList.add('over');
    });
    document.addEventListener('dragleave', () => $('izbor').classList.remove('over'));
    document.addEventListener('drop', (e) => {
      e.preventDefault();
      $('izbor').classList.remove('over');
      if (e.dataTransfer) void this.dropped(e.dataTransfer);
    });

    this.wireOpenDialog();
    this.wireOptions();
  }

  // --- The play aids

  private wireAids(): void {
    for (const b of document.querySelectorAll<HTMLButtonElement>('#pomoc button')) {
      // A click leaves the keyboard where the next letter goes.
      b.addEventListener('mousedown', (e) => e.preventDefault());
      b.addEventListener('click', () => void this.runAid(b.dataset.aid as Aid));
    }
    this.grid.addEventListener('keydown', (e) => this.gridKeyDown(e));
    this.grid.addEventListener('focus', () => {
      if (this.aids.gridTyping || this.aids.chooseWords) this.keyboardAt = this.grid;
      this.renderCursor();
    });
    this.grid.addEventListener('blur', () => this.renderCursor());
    // The play clock runs while the page is in use: visible, focused, no
    // dialog or question over it.
    const follow = () => this.clock.follow();
    document.addEventListener('visibilitychange', follow);
    window.addEventListener('focus', follow);
    window.addEventListener('blur', follow);
    window.addEventListener('pagehide', () => this.clock.keep());
    const watch = new MutationObserver(follow);
    for (const d of document.querySelectorAll('dialog')) watch.observe(d, { attributes: true, attributeFilter: ['open'] });
  }

  // The desktop's keys of the aids, anywhere on the page once a puzzle is
  // open; undo and redo also over Opcije, where a whole-puzzle operation
  // was just made. Over a dialog the others do nothing, and never what the
  // browser would (Ctrl+R would reload the page).
  private aidKey(e: KeyboardEvent): void {
    const aid = aidOfKey(e);
    if (!aid || !this.play.hasPuzzle()) return;
    e.preventDefault();
    if (this.busy) return;
    const open = document.querySelector<HTMLDialogElement>('dialog[open]');
    if (open && !(open.id === 'frm_opcije' && (aid === 'undo' || aid === 'redo'))) return;
    void this.runAid(aid);
  }

  private async runAid(aid: Aid): Promise<void> {
    if (!this.play.hasPuzzle() || this.busy) return;
    const message = this.playAid(aid);
    this.afterPlay();
    if (message) await say(message);
    this.giveKeyboardBack();
  }

  // The game's operation of an aid; what it says, if anything.
  private playAid(aid: Aid): string {
    switch (aid) {
      case 'checkWord':
        return this.play.checkWord();
      case 'checkPuzzle':
        return this.play.checkPuzzle();
      case 'reveal':
        this.play.revealLetter();
        return '';
      case 'undo':
        this.play.undo();
        return '';
      case 'redo':
        this.play.redo();
        return '';
    }
  }

  // Once per load, when every letter field first holds its solution letter.
  // As on the desktop it waits for no answer: play goes on beside it.
  private showSolved(): void {
    const text = this.play.takeSolvedNotice(performance.now());
    // The clock stops at the time the notice says.
    this.clock.follow();
    if (text) notice(text);
  }

  private giveKeyboardBack(): void {
    if (document.querySelector('dialog[open]')) return;
    // The box a closed message gave the focus back to takes no typing in
    // Chromium until it is focused anew.
    (document.activeElement as HTMLElement | null)?.blur();
    const at = this.keyboardAt;
    if (at && this.takesKeys(at)) at.focus({ preventScroll: true });
    else this.focusEntry();
  }

  // Whether the grid or a clue pane takes keys of its own now that the
  // aids are as they are.
  private takesKeys(control: HTMLElement): boolean {
    if (control === this.grid) return this.aids.gridTyping || this.aids.chooseWords;
    return this.aids.chooseWords && this.panes.includes(control as HTMLCanvasElement);
  }

  private gridTakesKeys(): boolean {
    return document.activeElement === this.grid && this.takesKeys(this.grid);
  }

  // A clue pane that has the keyboard while words are chosen from it keeps
  // it after a selection.
  private paneTakesKeys(): boolean {
    const active = document.activeElement as HTMLElement | null;
    return active !== null && this.panes.includes(active as HTMLCanvasElement) && this.takesKeys(active);
  }

  // Choosing words from a clue pane: the desktop's keys of the list, each
  // one operation of the game; Escape closes a media clue that is shown.
  private paneKeyDown(index: number, e: KeyboardEvent): void {
    if (!this.aids.chooseWords || !this.play.hasPuzzle() || this.busy || e.isComposing) return;
    if (this.escapeClosesMedia(e)) return;
    const key = paneKeyOf(e);
    if (key === null) return;
    e.preventDefault();
    const result = this.play.paneKey(index + 1, key, e.shiftKey);
    if (result.media) {
      this.media.show(this.play.mediaItem());
      // A video takes no keyboard here: the pane keeps it, so that Escape
      // and the pane's keys go on working.
      this.panes[index].focus({ preventScroll: true });
    }
    this.afterPlay();
  }

  private escapeClosesMedia(e: KeyboardEvent): boolean {
    if (e.key !== 'Escape' || e.ctrlKey || e.altKey || e.metaKey || e.shiftKey || !this.media.shown) return false;
    e.preventDefault();
    this.media.close(false);
    return true;
  }

  // Typing into the grid: the desktop's keys on the grid that has the
  // keyboard; Escape gives it to the entry row.
  private gridKeyDown(e: KeyboardEvent): void {
    if (!this.play.hasPuzzle() || this.busy || e.isComposing) return;
    if (!this.aids.gridTyping) {
      // Choosing words with the field cursor; typing, when chosen too,
      // takes the grid's keys as the desktop's grid does.
      if (!this.aids.chooseWords || this.escapeClosesMedia(e)) return;
      if (!choosingGridKey(this.play, e)) return;
      e.preventDefault();
      this.afterPlay();
      return;
    }
    const result = gridKey(this.play, e);
    if (result === 'none') return;
    e.preventDefault();
    if (result === 'leave') {
      this.keyboardAt = null;
      this.grid.blur();
      this.focusEntry();
      return;
    }
    this.afterPlay();
  }

  // The aids' choices put in force in the game and on the page.
  private applyAids(): void {
    this.play.setCheckAsYouType(this.aids.checkAsYouType);
    this.play.setSkipFilled(this.aids.skipFilled);
    this.clock.shown = this.aids.showTime;
    this.clock.follow();
    // A pane that takes the keyboard shows it by a frame, as the desktop's.
    for (const pane of this.panes) pane.classList.toggle('choosing', this.aids.chooseWords);
  }

  private renderAids(): void {
    const loaded = this.play.hasPuzzle();
    const word = loaded && this.play.entry().enabled;
    const enabled: Record<Aid, boolean> = {
      checkWord: word,
      checkPuzzle: loaded,
      reveal: word,
      undo: this.play.canUndo(),
      redo: this.play.canRedo(),
    };
    for (const b of document.querySelectorAll<HTMLButtonElement>('#pomoc button')) {
      const disabled = !enabled[b.dataset.aid as Aid];
      if (b.disabled !== disabled) b.disabled = disabled;
    }
  }

  // The red frame over the cursor's field while the grid takes letters.
  private renderCursor(): void {
    const frame = $('kursor');
    const c = this.gridTakesKeys() ? this.play.gridCursor() : null;
    const shown = c !== null && c.x >= 0;
    if (frame.hidden === shown) frame.hidden = !shown;
    if (!c || !shown) return;
    frame.style.left = `${17 + c.x - 1}px`;
    frame.style.top = `${17 + c.y - 1}px`;
  }

  // A point of the event in the canvas's own pixels (the desktop's), whatever
  // its scale on the screen.
  private canvasPoint(canvas: HTMLCanvasElement, e: PointerEvent | MouseEvent): [number, number] {
    const r = canvas.getBoundingClientRect();
    const w = Number(canvas.dataset.width ?? canvas.width);
    const h = Number(canvas.dataset.height ?? canvas.height);
    return [((e.clientX - r.left) * w) / r.width, ((e.clientY - r.top) * h) / r.height];
  }

  // Every canvas at the screen's density (again after a change of zoom).
  private fitCanvases(): void {
    draw.fitToScreen(this.gridCtx, 420, 420);
    for (const ctx of this.paneCtx) draw.fitToScreen(ctx, 161, 210);
    draw.fitToScreen(this.rowRuler, 15, 419);
    draw.fitToScreen(this.colRuler, 436, 15);
  }

  private accelerator(e: KeyboardEvent): void {
    if (!e.altKey || e.ctrlKey || e.metaKey) return;
    const key = e.key.toLowerCase();
    const open = document.querySelector<HTMLDialogElement>('dialog[open]');
    const scope = open ?? $('komande');
    const button = scope.querySelector<HTMLButtonElement>(`button[data-key="${key}"]`);
    if (!button || button.disabled) return;
    e.preventDefault();
    button.click();
  }

  // --- Playing

  private pressPane(d: number, y: number, right: boolean): void {
    const result = this.play.pressPane(d, y, right);
    if (result.media) this.media.show(this.play.mediaItem());
    this.afterPlay();
    if (!result.hit) this.focusEntry();
  }

  private boxKeyDown(box: number, e: KeyboardEvent): void {
    if (e.altKey || e.ctrlKey || e.metaKey) return;
    const code = editingKeys[e.key];
    if (code === undefined) return;
    e.preventDefault();
    if (!this.play.hasPuzzle()) return;
    this.play.keyDown(code);
    this.afterPlay();
    void box;
  }

  private boxInput(box: number, e: InputEvent): void {
    e.preventDefault();
    if (!this.play.hasPuzzle()) return;
    const type = e.inputType;
    if (type === 'deleteContentBackward') this.play.keyDown(8);
    else if (type === 'deleteContentForward') this.play.keyDown(46);
    else if (type === 'insertLineBreak' || type === 'insertParagraph') this.play.keyDown(13);
    else if (e.data) {
      let target = box;
      for (const ch of e.data) {
        if (ch === ' ') this.play.keyDown(32);
        else this.play.keyPress(target, ch.codePointAt(0)!);
        target = this.play.entry().cursor;
      }
    }
    this.afterPlay();
  }

  // After every operation: draw what changed, keep the letters, close the
  // media view where the desktop closes it.
  private afterPlay(): void {
    const events = this.play.takeEvents();
    if (this.play.takeCloseMedia()) this.media.close();
    this.refresh();
    if (events.includes('letters')) void this.keepLetters();
    if (events.includes('entry') || events.includes('selection')) this.focusEntry();
    if (events.includes('selection') || events.includes('clue')) this.announce();
    if (events.includes('solved')) this.showSolved();
  }

  // For a screen reader: the word selected now, its clue and its letters.
  private announce(): void {
    const s = this.play.selection();
    const e = this.play.entry();
    if (!e.enabled) return;
    const letters = e.boxes.slice(0, e.length).join(' ');
    const direction = s.direction === 1 ? 'vodoravno' : 'uspravno';
    $('izabrano').textContent = `${this.play.selectedClue()}, ${direction}, ${e.length} slova: ${letters}`;
  }

  private focusEntry(): void {
    const e = this.play.entry();
    if (!e.enabled) return;
    if (document.querySelector('dialog[open]')) return;
    if (this.gridTakesKeys() || this.paneTakesKeys()) return;
    const box = this.boxes[Math.min(e.cursor, 14)];
    if (document.activeElement !== box) box.focus({ preventScroll: true });
  }

  private async keepLetters(): Promise<void> {
    await store.keepLetters(this.play.recoveryKey(), this.play.recoveryText());
  }

  // --- Drawing

  refresh(): void {
    this.fitCanvases();
    this.renderGrid();
    this.renderRulers();
    this.renderPane(1);
    this.renderPane(2);
    this.renderEntry(this.play.entry(), true);
    this.renderBars();
    this.renderAids();
    this.renderCursor();
    this.describeWord();
    const title = this.play.title();
    if (document.title !== title) {
      document.title = title;
      $('naslov').textContent = title;
    }
  }

  private renderGrid(): void {
    const ctx = this.gridCtx;
    if (!this.play.hasPuzzle()) {
      this.titleImage(ctx);
      return;
    }
    this.play.drawGrid(draw.canvasPainter(ctx));
    draw.xorRects(ctx, this.play.highlightRects(), [0, 0, 0x80]);
  }

  // Before the first puzzle: the title picture.
  private titleImage(ctx: CanvasRenderingContext2D): void {
    ctx.fillStyle = '#000080';
    ctx.fillRect(0, 0, 420, 420);
    ctx.fillStyle = '#c0c0c0';
    for (let i = 0; i < 15; i++) for (let j = 0; j < 15; j++) if ((i * 7 + j * 3) % 11 === 0) ctx.fillRect(i * 28 + 1, j * 28 + 1, 26, 26);
    draw.drawText(ctx, 0, 150, '', `700 48px ${draw.family}`, '#fff');
    ctx.textAlign = 'center';
    ctx.font = `700 52px ${draw.family}`;
    ctx.fillStyle = '#ffffff';
    ctx.fillText('KALTIS', 210, 190);
    ctx.font = `400 19px ${draw.family}`;
    ctx.fillText('Brelvin Multimedia', 210, 230);
    ctx.fillText('Učitaj ukrštenicu', 210, 300);
    ctx.textAlign = 'start';
  }

  private renderRulers(): void {
    const rulers = this.play.rulers();
    const font = `700 ${draw.pixels(8)}px ${draw.family}`;
    for (const ctx of [this.rowRuler, this.colRuler]) {
      ctx.fillStyle = '#c0c0c0';
      ctx.fillRect(0, 0, 436, 419);
    }
    for (const r of rulers.rows) {
      const w = draw.textWidth(this.rowRuler, r.text, font);
      draw.drawText(this.rowRuler, 15 - w - 2, r.y, r.text, font, '#000');
    }
    for (const c of rulers.cols) {
      const w = draw.textWidth(this.colRuler, c.text, font);
      const d = 28 - w;
      draw.drawText(this.colRuler, c.x + (d >= 0 ? Math.floor(d / 2) : -Math.floor((1 - d) / 2)), 2, c.text, font, '#000');
    }
  }

  private renderPane(d: number): void {
    const ctx = this.paneCtx[d - 1];
    ctx.fillStyle = '#ffffff';
    ctx.fillRect(0, 0, 161, 210);
    this.renderPaneItems(d);
    if (!this.play.hasPuzzle()) return;
    const view = this.play.pane(d);
    const font = `400 ${draw.pixels(view.points)}px ${draw.family}`;
    for (const line of view.lines) {
      draw.drawText(ctx, line.x, line.y, line.text, font, '#000');
      if (line.icon) draw.drawIcon(ctx, line.icon, line.iconX, line.y);
    }
    if (view.markFirst > 0 && view.markLast > 0)
      draw.xorRect(ctx, 0, 15 * (view.markFirst - 1) - 2, 161, 15 * view.markLast - 2, [0, 0, 0x80]);
    const bar = this.paneBars[d - 1];
    bar.setRange(1, view.barMaximum, view.barValue);
    bar.enabled = true;
    if (ctx.canvas.getAttribute('aria-description') !== view.spoken) ctx.canvas.setAttribute('aria-description', view.spoken);
  }

  // The pane for a reader: its clues in sight as the items of a list (the
  // canvas's own content, which only assistive technology reads), the chosen
  // clue current. While words are chosen from the keyboard the pane is a
  // list box whose chosen clue is the selected option and has the reader's
  // focus.
  private renderPaneItems(d: number): void {
    const pane = this.panes[d - 1];
    const { items, current } = this.play.paneItems(d);
    const choosing = this.aids.chooseWords;
    setAttribute(pane, 'role', choosing ? 'listbox' : 'list');
    while (pane.children.length > items.length) pane.lastElementChild!.remove();
    while (pane.children.length < items.length) {
      const item = document.createElement('div');
      item.id = `pojam_${d - 1}_${pane.children.length}`;
      pane.append(item);
    }
    items.forEach((it, k) => {
      const item = pane.children[k] as HTMLElement;
      setAttribute(item, 'role', choosing ? 'option' : 'listitem');
      if (item.textContent !== it.name) item.textContent = it.name;
      // A list's item takes no name from its text in Chromium's tree.
      setAttribute(item, 'aria-label', it.name);
      setAttribute(item, 'aria-description', it.description || null);
      setAttribute(item, 'aria-selected', choosing ? String(k === current) : null);
      setAttribute(item, 'aria-current', !choosing && k === current ? 'true' : null);
    });
    setAttribute(pane, 'aria-activedescendant', choosing && current >= 0 ? `pojam_${d - 1}_${current}` : null);
  }

  // After every selection the controls that may have the keyboard say the
  // word: the entry row's first box the desktop's announcement, the grid
  // the selected word (with its cursor's field first while it takes keys).
  private describeWord(): void {
    const loaded = this.play.hasPuzzle();
    setAttribute(this.boxes[0], 'aria-description', loaded ? this.play.wordAnnouncement() || null : null);
    const cursorFirst = this.aids.gridTyping || this.aids.chooseWords;
    setAttribute(this.grid, 'aria-description', loaded ? this.play.gridDescription(cursorFirst) || null : null);
  }

  private renderEntry(e: EntryView, all: boolean): void {
    const loaded = this.play.hasPuzzle();
    this.boxes.forEach((box, i) => {
      const disabled = !loaded || (!e.enabled && !this.everLoaded);
      if (box.disabled !== disabled) box.disabled = disabled;
      const text = e.boxes[i] ?? '';
      if (box.value !== text) box.value = text;
      const hidden = i >= e.length;
      if (this.labels[i].hidden !== hidden) this.labels[i].hidden = hidden;
      // Tab stops at the word's boxes only, as on the desktop.
      const stop = hidden ? -1 : 0;
      if (box.tabIndex !== stop) box.tabIndex = stop;
      if (all) box.classList.toggle('in-word', i < e.length);
      // A screen reader hears the box and a struck letter as the desktop's
      // do: "Slovo 3 od 7", "Slovo 3 od 7, pogrešno"; beyond the word "Slovo 9".
      const name = `Slovo ${i + 1}${hidden ? '' : ` od ${e.length}`}${e.wrong[i] ? ', pogrešno' : ''}`;
      if (box.getAttribute('aria-label') !== name) box.setAttribute('aria-label', name);
    });
  }

  private renderBars(): void {
    const loaded = this.play.hasPuzzle();
    this.gridBars.forEach((bar, axis) => {
      bar.setRange(0, loaded ? this.play.gridScrollMaximum(axis) : 0, loaded ? this.play.gridScrollValue(axis) : 0);
      bar.enabled = loaded;
    });
    if (!loaded) this.paneBars.forEach((b) => (b.enabled = false));
  }

  // --- Commands

  async command(n: number): Promise<void> {
    if (this.busy) return;
    switch (n) {
      case 0:
        this.openDialog();
        break;
      case 1:
        await this.save();
        break;
      case 2:
        await this.exit();
        break;
      case 3:
        this.play.solveWord();
        this.afterPlay();
        break;
      case 4:
        this.play.eraseWord();
        this.afterPlay();
        break;
      case 5:
        this.media.closeIfShown();
        this.openOptions();
        break;
      case 6:
        window.open(manualPage, '_blank', 'noopener');
        break;
    }
  }

  private enableAfterLoad(): void {
    for (const n of [1, 3, 4, 5]) $<HTMLButtonElement>(`cmd_glavni_${n}`).disabled = false;
    this.everLoaded = true;
  }

  // Before letters would be lost: "Snimi" saves (and goes on only when
  // nothing is unsaved after it), "Ne snimaj" forgets them, "Prekid" stays.
  private async settleUnsaved(): Promise<boolean> {
    if (!this.play.hasPuzzle() || !this.play.unsaved()) return true;
    const answer = await ask(unsavedQuestion, ['Snimi', 'Ne snimaj', 'Prekid'], 2);
    if (answer === 0) {
      await this.save();
      return !this.play.unsaved();
    }
    if (answer === 1) {
      await store.keepLetters(this.play.recoveryKey(), '');
      return true;
    }
    return false;
  }

  private async exit(): Promise<void> {
    if (!(await this.settleUnsaved())) return;
    this.media.close();
    this.clock.leave();
    await store.forgetPuzzle();
    window.close();
    // A tab the page did not open stays open: the page starts again empty.
    location.reload();
  }

  // --- Saving

  async save(): Promise<void> {
    if (!this.play.hasPuzzle()) return;
    const result = this.play.saveFiles();
    const names: string[] = [];
    const bytes: Uint8Array<ArrayBuffer>[] = [];
    const failed: string[] = [];
    const downloads: store.KeptFile[] = [];
    for (const f of result.files) {
      const data = new Uint8Array(f.bytes);
      const handle = this.handles.get(f.name.toLowerCase());
      if (handle) {
        const why = await writeBack(handle, data);
        if (why) {
          failed.push(`${f.name} (${why})`);
          continue;
        }
      } else {
        downloads.push({ name: f.name, bytes: data });
      }
      names.push(f.name);
      bytes.push(data);
    }
    for (const d of downloads) offerDownload(d);
    this.lastSave = result.files.map((f) => ({ name: f.name, bytes: Array.from(f.bytes) }));
    const all = failed.length === 0 && !result.message;
    this.play.saved(names, bytes, all);
    this.refresh();
    await this.keepLetters();
    await this.keepCurrentPuzzle();
    if (result.message || failed.length) {
      const text = result.message || ['Nije snimljeno:', ...failed].join('\n');
      await say(result.message && failed.length ? `${text}\n${failed.join('\n')}` : text);
    }
  }

  private async keepCurrentPuzzle(): Promise<void> {
    const list = this.play.puzzleNames();
    const files: store.KeptFile[] = [];
    const names = new Set<string>();
    for (let i = 0; i < list.size(); i++) names.add(list.get(i));
    list.delete();
    for (const f of this.keptNames) names.add(f);
    for (const name of names) {
      const b = this.play.fileBytes(name);
      if (b) files.push({ name, bytes: new Uint8Array(b) });
    }
    await store.keepPuzzle({ chosen: this.chosen, files });
  }
  private keptNames: string[] = [];
  private chosen = '';

  // --- Opening

  // Loads the given files into the game and opens `chosen` among them.
  // false (with the loader's message shown) when it does not load.
  async openFiles(files: store.KeptFile[], chosen: string, handles: Map<string, FileSystemFileHandle>, keep = true): Promise<boolean> {
    const started = performance.now();
    // A trial in the dialog's own game: a puzzle that does not load leaves
    // the one on screen untouched (with none on screen, there is nothing to
    // keep).
    if (this.play.hasPuzzle()) {
      this.dialogPlay.clearFiles();
      for (const f of files) this.dialogPlay.addFile(f.name, f.bytes);
      const trial = this.dialogPlay.open(chosen);
      if (!trial.ok) {
        await say(trial.message ?? '');
        return false;
      }
    }
    this.media.close();
    this.clock.leave();
    hideNotice();
    this.play.clearFiles();
    for (const f of files) this.play.addFile(f.name, f.bytes);
    const result = this.play.open(chosen);
    if (!result.ok) {
      await say(result.message ?? '');
      return false;
    }
    this.applyAids();
    this.clock.opened();
    this.handles = new Map(handles);
    this.keptNames = files.map((f) => f.name);
    this.chosen = chosen;
    this.enableAfterLoad();
    this.play.takeEvents();
    this.play.takeCloseMedia();
    this.refresh();
    this.api.timings.lastOpen = performance.now() - started;
    this.focusEntry();
    if (keep) await this.keepCurrentPuzzle();
    await this.offerKeptLetters();
    return true;
  }

  // Letters kept from a visit that ended before they were saved: offered
  // back when they still fit the puzzle, forgotten otherwise.
  private async offerKeptLetters(): Promise<void> {
    const key = this.play.recoveryKey();
    const kept = await store.keptLetters(key);
    if (!kept) return;
    if (this.play.recoveryFault(kept)) {
      await store.keepLetters(key, '');
      return;
    }
    const answer = await ask(restoreQuestion, ['Da', 'Ne'], 1);
    if (answer === 0) {
      this.play.restore(kept);
      this.afterPlay();
    } else {
      await store.keepLetters(key, '');
    }
  }

  async resume(): Promise<void> {
    const kept = await store.keptPuzzle();
    if (!kept) return;
    await this.openFiles(kept.files, kept.chosen, new Map(), false);
  }

  // --- The open dialog

  private wireOpenDialog(): void {
    const input = $<HTMLInputElement>('datoteke');
    input.addEventListener('change', () => {
      if (input.files) void this.takeFiles(Array.from(input.files), new Map());
      input.value = '';
    });
    const folder = $<HTMLInputElement>('fascikla');
    // Where the browser lets a page pick a folder it may write to, that
    // picker (Snimi then writes the files back); elsewhere the folder input.
    if (window.showDirectoryPicker) {
      $('fascikla_oznaka').addEventListener('click', (e) => {
        e.preventDefault();
        void this.pickFolder();
      });
    }
    folder.addEventListener('change', () => {
      if (folder.files) void this.takeFiles(Array.from(folder.files), new Map());
      folder.value = '';
    });
    const onDisk = $<HTMLButtonElement>('otvori_na_disku');
    if (window.showOpenFilePicker || window.showDirectoryPicker) {
      onDisk.hidden = false;
      onDisk.addEventListener('click', () => void this.pickOnDisk());
    }
    const list = $<HTMLSelectElement>('File1');
    list.addEventListener('change', () => this.showPreview());
    list.addEventListener('dblclick', () => void this.dialogNext());
    list.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') {
        e.preventDefault();
        void this.dialogNext();
      }
    });
    $('cmd_ucit_0').addEventListener('click', () => void this.dialogNext());
    $('cmd_ucit_1').addEventListener('click', () => this.closeOpenDialog());
    $<HTMLDialogElement>('frm_ucit_snimi').addEventListener('cancel', (e) => {
      e.preventDefault();
      this.closeOpenDialog();
    });
  }

  openDialog(): void {
    const dialog = $<HTMLDialogElement>('frm_ucit_snimi');
    if (!dialog.open) dialog.showModal();
    this.fillFileList();
  }

  private closeOpenDialog(): void {
    $<HTMLDialogElement>('frm_ucit_snimi').close();
    this.focusEntry();
  }

  private fillFileList(): void {
    const list = $<HTMLSelectElement>('File1');
    list.replaceChildren();
    const names = this.dialogPlay.puzzleNames();
    for (let i = 0; i < names.size(); i++) {
      const o = document.createElement('option');
      o.value = o.textContent = names.get(i);
      list.append(o);
    }
    names.delete();
    if (list.options.length > 0) {
      list.selectedIndex = 0;
      list.focus();
    }
    this.showPreview();
  }

  private showPreview(): void {
    const list = $<HTMLSelectElement>('File1');
    const name = list.value;
    $<HTMLInputElement>('txt_ucit').value = name;
    $('lbl_ucit').textContent = name ? this.dialogPlay.preview(name) : '';
  }

  private async takeFiles(files: File[], handles: Map<string, FileSystemFileHandle>): Promise<void> {
    const given: store.KeptFile[] = [];
    const tooLarge: string[] = [];
    for (const f of files) {
      // Only the files of the puzzle matter: its continuations and their
      // media archives, whatever folder they came in.
      const lower = f.name.toLowerCase();
      if (!lower.endsWith('.pzm') && !lower.endsWith('.pzd')) continue;
      // What cannot be a puzzle (or an archive a page could hold) is never
      // read into memory.
      if (f.size > (lower.endsWith('.pzm') ? largestPuzzleFile : largestArchive)) {
        if (lower.endsWith('.pzm')) tooLarge.push(f.name);
        continue;
      }
      given.push({ name: f.name, bytes: new Uint8Array(await f.arrayBuffer()) });
    }
    for (const name of tooLarge) await say(`Datoteka ${name} nije ukrštenica: veća je od najveće moguće ukrštenice.`);
    this.given = given;
    this.givenHandles.clear();
    for (const [k, v] of handles) this.givenHandles.set(k, v);
    this.dialogPlay.clearFiles();
    for (const g of given) this.dialogPlay.addFile(g.name, g.bytes);
    this.openDialog();
  }

  private async pickFolder(): Promise<void> {
    try {
      const dir = await window.showDirectoryPicker!({ id: 'kaltis', mode: 'readwrite' });
      const handles = await filesIn(dir);
      const files = await Promise.all(handles.map((h) => h.getFile()));
      await this.takeFiles(files, new Map(handles.map((h) => [h.name.toLowerCase(), h] as [string, FileSystemFileHandle])));
    } catch {
      // the picker was closed
    }
  }

  private async pickOnDisk(): Promise<void> {
    try {
      let handles: FileSystemFileHandle[] = [];
      if (window.showOpenFilePicker) {
        handles = await window.showOpenFilePicker({ multiple: true, id: 'kaltis' });
      } else if (window.showDirectoryPicker) {
        const dir = await window.showDirectoryPicker({ id: 'kaltis', mode: 'readwrite' });
        handles = await filesIn(dir);
      }
      const files = await Promise.all(handles.map((h) => h.getFile()));
      const byName = new Map(handles.map((h) => [h.name.toLowerCase(), h] as [string, FileSystemFileHandle]));
      await this.takeFiles(files, byName);
    } catch {
      // the picker was closed
    }
  }

  // What was dropped is read at once, while the drop lasts (the browser
  // empties the transfer after it): handles where the browser gives them
  // (so Snimi can write back), else the entries of files and folders, else
  // the plain files.
  private async dropped(data: DataTransfer): Promise<void> {
    const items = Array.from(data.items ?? []).filter((i) => i.kind === 'file');
    const plain = Array.from(data.files ?? []);
    const entries = items.map((i) => i.webkitGetAsEntry?.() ?? null);
    const handlePromises = items.map((i) => (i.getAsFileSystemHandle ? i.getAsFileSystemHandle().catch(() => null) : Promise.resolve(null)));
    const files: File[] = [];
    const handles = new Map<string, FileSystemFileHandle>();
    const found = await Promise.all(handlePromises);
    if (found.some((h) => h)) {
      for (const h of found) {
        if (!h) continue;
        const list = h.kind === 'file' ? [h as FileSystemFileHandle] : await filesIn(h as FileSystemDirectoryHandle);
        for (const fh of list) {
          handles.set(fh.name.toLowerCase(), fh);
          files.push(await fh.getFile());
        }
      }
    } else if (entries.some((e) => e)) {
      for (const e of entries) if (e) files.push(...(await entryFiles(e)));
    } else {
      files.push(...plain);
    }
    await this.takeFiles(files, handles);
  }

  private async dialogNext(): Promise<void> {
    const name = $<HTMLInputElement>('txt_ucit').value;
    // No file chosen: nothing to load, the dialog stays.
    if (!name) return;
    if (!(await this.settleUnsaved())) return;
    const ok = await this.openFiles(this.given, name, this.givenHandles);
    if (ok) this.closeOpenDialog();
  }

  // --- The options window

  private wireOptions(): void {
    for (const id of ['opt_opcije_0', 'opt_opcije_1', 'opt_opcije1_0', 'opt_opcije1_1']) {
      $(id).addEventListener('change', () => this.takeChoices());
    }
    $('cmd_opcije_0').addEventListener('click', () => this.closeOptions());
    $('cmd_opcije_2').addEventListener('click', () => this.operation(0));
    $('cmd_opcije_3').addEventListener('click', () => {
      this.play.applyChoices();
      this.operation(1);
    });
    $('cmd_opcije_4').addEventListener('click', () => {
      $('opcije_Label2').textContent = String(this.play.puzzleOperation(2));
    });
    $('cmd_opcije_5').addEventListener('click', () => this.operation(3));
    for (const id of ['chk_opcije_0', 'chk_vreme', 'chk_tastatura_0', 'chk_tastatura_1', 'chk_tastatura_2']) {
      $(id).addEventListener('change', () => this.takeAidChoices());
    }
    $('cmd_vreme').addEventListener('click', () => {
      this.clock.reset();
      this.showPlayTimeInOptions();
    });
    $<HTMLDialogElement>('frm_opcije').addEventListener('cancel', (e) => {
      e.preventDefault();
      this.closeOptions();
    });
  }

  // The aids' check boxes, taken at once as the desktop's are.
  private takeAidChoices(): void {
    const on = (id: string) => $<HTMLInputElement>(id).checked;
    this.aids = {
      checkAsYouType: on('chk_opcije_0'),
      showTime: on('chk_vreme'),
      gridTyping: on('chk_tastatura_0'),
      skipFilled: on('chk_tastatura_1'),
      chooseWords: on('chk_tastatura_2'),
    };
    this.applyAids();
  }

  private showPlayTimeInOptions(): void {
    $('lbl_vreme_igre').textContent = `Vreme igre: ${this.clock.text()}`;
  }

  private takeChoices(): void {
    const script = $<HTMLInputElement>('opt_opcije_0').checked ? 0 : 1;
    const code = $<HTMLInputElement>('opt_opcije1_1').checked ? 1 : 0;
    this.play.setChoices(script, code);
  }

  private operation(mode: number): void {
    this.play.puzzleOperation(mode);
    this.afterPlay();
  }

  private openOptions(): void {
    const stats = this.play.statistics();
    for (const label of ['4', '10', '8', '9', '5', '6', '7']) {
      const e = $(`stat_${label}`);
      const caption = e.textContent ?? '';
      e.textContent = caption.slice(0, caption.indexOf(':') + 1) + (stats[label] ?? '');
    }
    $('opcije_Label2').textContent = '';
    $<HTMLInputElement>(this.play.script() === 0 ? 'opt_opcije_0' : 'opt_opcije_1').checked = true;
    $<HTMLInputElement>(this.play.keyboardCode() === 1 ? 'opt_opcije1_1' : 'opt_opcije1_0').checked = true;
    $<HTMLInputElement>('chk_opcije_0').checked = this.aids.checkAsYouType;
    $<HTMLInputElement>('chk_vreme').checked = this.aids.showTime;
    $<HTMLInputElement>('chk_tastatura_0').checked = this.aids.gridTyping;
    $<HTMLInputElement>('chk_tastatura_1').checked = this.aids.skipFilled;
    $<HTMLInputElement>('chk_tastatura_2').checked = this.aids.chooseWords;
    $('cmd_vreme').toggleAttribute('disabled', !this.play.hasPuzzle());
    this.showPlayTimeInOptions();
    $<HTMLDialogElement>('frm_opcije').showModal();
    $<HTMLInputElement>(this.play.script() === 0 ? 'opt_opcije_0' : 'opt_opcije_1').focus();
  }

  private closeOptions(): void {
    this.play.applyChoices();
    store.keepChoices({ script: this.play.script(), code: this.play.keyboardCode() });
    store.keepAidChoices(this.aids);
    $<HTMLDialogElement>('frm_opcije').close();
    this.afterPlay();
  }
}

// An attribute set only when it changes (null: removed), so that a reader is
// told only of what changed.
function setAttribute(e: Element, name: string, value: string | null): void {
  if (value === null) {
    if (e.hasAttribute(name)) e.removeAttribute(name);
  } else if (e.getAttribute(name) !== value) {
    e.setAttribute(name, value);
  }
}

// Writes a file in place through its handle; the reason it was not, in the
// desktop's words, or "".
async function writeBack(handle: FileSystemFileHandle, data: Uint8Array<ArrayBuffer>): Promise<string> {
  try {
    if (handle.queryPermission && (await handle.queryPermission({ mode: 'readwrite' })) !== 'granted') {
      if (!handle.requestPermission || (await handle.requestPermission({ mode: 'readwrite' })) !== 'granted')
        return 'nema dozvole za pisanje u datoteku';
    }
    const w = await handle.createWritable();
    await w.write(data);
    await w.close();
    return '';
  } catch (e) {
    const name = (e as DOMException)?.name;
    if (name === 'NotAllowedError') return 'nema dozvole za pisanje u datoteku';
    if (name === 'QuotaExceededError') return 'disk je pun';
    if (name === 'NotFoundError') return 'datoteka više ne postoji';
    return 'greška pri pisanju na disk';
  }
}

function offerDownload(f: store.KeptFile): void {
  const url = URL.createObjectURL(new Blob([f.bytes], { type: 'application/octet-stream' }));
  const a = document.createElement('a');
  a.href = url;
  a.download = f.name;
  a.hidden = true;
  document.body.append(a);
  a.click();
  a.remove();
  window.setTimeout(() => URL.revokeObjectURL(url), 60_000);
}

async function filesIn(dir: FileSystemDirectoryHandle): Promise<FileSystemFileHandle[]> {
  const out: FileSystemFileHandle[] = [];
  // The handle's entries (iteration is in every browser that has the picker).
  for await (const h of (dir as unknown as { values(): AsyncIterable<FileSystemHandle> }).values()) {
    if (h.kind === 'file') out.push(h as FileSystemFileHandle);
  }
  return out;
}

async function entryFiles(entry: FileSystemEntry): Promise<File[]> {
  if (entry.isFile) {
    return [await new Promise<File>((resolve, reject) => (entry as FileSystemFileEntry).file(resolve, reject))];
  }
  if (!entry.isDirectory) return [];
  const reader = (entry as FileSystemDirectoryEntry).createReader();
  const out: File[] = [];
  for (;;) {
    const batch = await new Promise<FileSystemEntry[]>((resolve, reject) => reader.readEntries(resolve, reject));
    if (batch.length === 0) break;
    for (const e of batch) if (e.isFile) out.push(...(await entryFiles(e)));
  }
  return out;
}

async function boot(): Promise<void> {
  const api: PageApi = { ready: false, play: () => null, lastSave: () => [], audio: () => null, midi: () => ({ state: 'none', notes: 0 }), video: () => ({ shown: -1 }), timings: {} };
  window.kaltisPage = api;
  const t0 = performance.now();
  await Promise.all([
    document.fonts.load(`400 12px ${draw.family}`),
    document.fonts.load(`700 19px ${draw.family}`),
  ]).catch(() => undefined);
  const { default: createKaltis } = (await import('./kaltis_web.js' as string)) as { default: (o?: object) => Promise<KaltisModule> };
  const K = await createKaltis();
  api.timings.module = performance.now() - t0;
  const page = new Page(K, api);
  api.play = () => page.current();
  api.lastSave = () => page.saves();
  api.audio = () => page.audio();
  api.midi = () => page.midi();
  api.video = () => page.video();
  $('ucitavanje').hidden = true;
  await page.resume();
  // Since the page began to load: the grid of a resumed puzzle is painted
  // with the frame after this.
  await new Promise((ok) => requestAnimationFrame(() => ok(undefined)));
  api.timings.firstGrid = performance.now();
  api.ready = true;
  if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
    navigator.serviceWorker.register('sw.js').catch(() => undefined);
  }
}

void boot();
