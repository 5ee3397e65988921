// The play aids on the page: which key asks for which aid, the grid's keys
// while letters are typed into it, and the play clock. Every rule is the
// game's (core/game/game.h, through the bindings); this only maps the
// browser's keys and times onto its operations.

import type { WebPlay } from './kaltis';
import * as store from './storage';

export type Aid = 'checkWord' | 'checkPuzzle' | 'reveal' | 'undo' | 'redo';

// The letter of a key with Ctrl: the character it types where that is a
// Latin letter (so Ctrl+Z is the key marked Z on a QWERTZ keyboard too),
// else the key's place (a Cyrillic layout types no Latin letter).
function controlLetter(e: KeyboardEvent): string {
  if (/^[a-z]$/i.test(e.key)) return e.key.toLowerCase();
  return /^Key[A-Z]$/.test(e.code) ? e.code.slice(3).toLowerCase() : '';
}

// The desktop's keys: Ctrl+R, Ctrl+U, Ctrl+L, Ctrl+Z, Ctrl+Shift+Z and
// Ctrl+Y (Cmd in place of Ctrl on a Mac). None of them is one a browser
// keeps from its pages.
export function aidOfKey(e: KeyboardEvent): Aid | null {
  if (!(e.ctrlKey || e.metaKey) || e.altKey) return null;
  const letter = controlLetter(e);
  if (e.shiftKey) return letter === 'z' ? 'redo' : null;
  switch (letter) {
    case 'r': return 'checkWord';
    case 'u': return 'checkPuzzle';
    case 'l': return 'reveal';
    case 'z': return 'undo';
    case 'y': return 'redo';
    default: return null;
  }
}

// What a key did to the grid that takes letters: played (the game was told),
// leave (the keyboard goes to the entry row), or none (not the grid's key).
export type GridKeyResult = 'played' | 'leave' | 'none';

// The desktop's keys of typing into the grid, each a game operation (with
// Shift or not).
const gridActions: Record<string, (play: WebPlay, shift: boolean) => void> = {
  Enter: (p) => p.pressGridCursor(),
  PageDown: (p, shift) => p.pageGridWord(shift, 1),
  PageUp: (p, shift) => p.pageGridWord(shift, -1),
  ArrowLeft: (p) => p.arrowInGrid(0),
  ArrowRight: (p) => p.arrowInGrid(1),
  ArrowUp: (p) => p.arrowInGrid(2),
  ArrowDown: (p) => p.arrowInGrid(3),
  Backspace: (p) => p.backspaceInGrid(),
  Delete: (p) => p.deleteInGrid(),
  ' ': (p) => p.switchGridDirection(),
  Tab: (p, shift) => p.tabInGrid(shift ? -1 : 1),
};

// A key the grid took counts as played whether or not it changed anything:
// the browser is to do nothing more with it (Space scrolls, Tab moves on).
// Ctrl+Tab, with which the desktop leaves the grid, switches the browser's
// tabs: Escape leaves it here.
export function gridKey(play: WebPlay, e: KeyboardEvent): GridKeyResult {
  if (e.ctrlKey || e.altKey || e.metaKey) return 'none';
  if (e.key === 'Escape') return 'leave';
  const action = gridActions[e.key];
  if (action) {
    action(play, e.shiftKey);
    return 'played';
  }
  // A key that types one character (a letter or not: the game decides).
  const chars = [...e.key];
  if (chars.length !== 1) return 'none';
  play.typeInGrid(chars[0].codePointAt(0)!);
  return 'played';
}

// Choosing words from the keyboard ("Izbor reči tastaturom"): the grid's
// keys while it has the keyboard and takes no letters. The arrows move the
// field cursor, Enter and Space press its field as a click does, Page Down
// and Page Up select the next and previous across word (with Shift the
// down word). true when the grid took the key.
const choosingActions: Record<string, (play: WebPlay, shift: boolean) => void> = {
  ArrowLeft: (p) => p.moveGridCursor(0),
  ArrowRight: (p) => p.moveGridCursor(1),
  ArrowUp: (p) => p.moveGridCursor(2),
  ArrowDown: (p) => p.moveGridCursor(3),
  Enter: (p) => p.pressGridCursor(),
  ' ': (p) => p.pressGridCursor(),
  PageDown: (p, shift) => p.pageGridWord(shift, 1),
  PageUp: (p, shift) => p.pageGridWord(shift, -1),
};

export function choosingGridKey(play: WebPlay, e: KeyboardEvent): boolean {
  if (e.ctrlKey || e.altKey || e.metaKey) return false;
  const action = choosingActions[e.key];
  if (!action) return false;
  action(play, e.shiftKey);
  return true;
}

// A clue pane's keys, as the game's front end numbers them: 0 Up, 1 Down
// (the previous and next clue of the list), 2 Page Up, 3 Page Down, 4 the
// context-menu key or Shift+F10 (the clue's media, as a right click).
export function paneKeyOf(e: KeyboardEvent): number | null {
  if (e.ctrlKey || e.altKey || e.metaKey) return null;
  switch (e.key) {
    case 'ArrowUp': return 0;
    case 'ArrowDown': return 1;
    case 'PageUp': return 2;
    case 'PageDown': return 3;
    case 'ContextMenu': return 4;
    case 'F10': return e.shiftKey ? 4 : null;
    default: return null;
  }
}

// The play time of the open puzzle: the game's clock runs while the page is
// in use (visible, focused, no dialog or question over it) and the puzzle
// is not yet solved (then the time kept is the time it took), and the seconds
// are kept per puzzle with the page's other stored state. The label beside
// "Vodoravno" shows them when chosen in Opcije.
export class PlayTime {
  shown = false;
  private key = '';
  private ticker: number | undefined;

  constructor(
    private readonly play: () => WebPlay,
    private readonly labels: HTMLElement[],
  ) {}

  private now(): number {
    return performance.now();
  }

  private inUse(): boolean {
    return (
      this.play().hasPuzzle() &&
      !this.play().playFinished() &&
      document.visibilityState === 'visible' &&
      document.hasFocus() &&
      !document.querySelector('dialog[open]')
    );
  }

  // A puzzle was opened: the time kept for it, then the clock as the page
  // is used.
  opened(): void {
    const play = this.play();
    this.key = play.playTimeKey();
    const seconds = store.keptPlayTime(this.key);
    if (seconds > 0) play.restorePlayTime(seconds, this.now());
    this.follow();
  }

  // Before another puzzle takes the open one's place: its time kept.
  leave(): void {
    if (!this.key) return;
    this.play().pausePlay(this.now());
    this.keep();
    this.key = '';
    this.follow();
  }

  // The clock started or stopped as the page is in use or not; stopped, its
  // time is kept.
  follow(): void {
    const play = this.play();
    const used = this.inUse();
    if (used !== play.playRunning()) {
      if (used) play.resumePlay(this.now());
      else {
        play.pausePlay(this.now());
        this.keep();
      }
    }
    this.tick();
    this.render();
  }

  keep(): void {
    if (this.key) store.keepPlayTime(this.key, this.play().playedSeconds(this.now()));
  }

  // Poništi: back to nothing played, nothing kept.
  reset(): void {
    this.play().resetPlayTime(this.now());
    this.keep();
    this.follow();
  }

  text(): string {
    return this.play().hasPuzzle() ? this.play().playTime(this.now()) : '';
  }

  render(): void {
    const visible = this.shown && this.play().hasPuzzle();
    const text = this.text();
    for (const label of this.labels) {
      if (label.hidden === visible) label.hidden = !visible;
      if (label.textContent !== text) label.textContent = text;
    }
  }

  // While the time is shown and runs, the label follows each whole second;
  // otherwise nothing wakes the page for it.
  private tick(): void {
    window.clearTimeout(this.ticker);
    this.ticker = undefined;
    const play = this.play();
    if (!this.shown || !play.playRunning()) return;
    const next = 1000 - (play.playedMillis(this.now()) % 1000);
    this.ticker = window.setTimeout(() => {
      this.render();
      this.tick();
    }, next);
  }
}
