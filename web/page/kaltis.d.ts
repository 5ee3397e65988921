// The core's module as the bindings (web/src/kaltis_web.cpp) give it.

export interface Painter {
  fill(x1: number, y1: number, x2: number, y2: number, colour: string): void;
  arc(cx: number, cy: number, radius: number, a1: number, a2: number, colour: string): void;
  textWidth(text: string, font: string): number;
  text(x: number, y: number, text: string, font: string, colour: string): void;
}

export interface OpenResult {
  ok: boolean;
  message?: string;
  title?: string;
}

export interface PaneLine {
  text: string;
  x: number;
  y: number;
  icon: '' | 'picture' | 'text' | 'sound' | 'video';
  media: string;
  iconX: number;
}

export interface PaneView {
  lines: PaneLine[];
  points: number;
  markFirst: number;
  markLast: number;
  barValue: number;
  barMaximum: number;
  spoken: string;
}

// A pane's clues in sight as a reader is told them: "6: CLUE, slika",
// "vodoravno, 3 slova; upisano: _ _ _"; current the chosen clue's index or -1.
export interface PaneItems {
  items: { name: string; description: string; number: number }[];
  current: number;
}

export interface Rulers {
  rows: { text: string; y: number }[];
  cols: { text: string; x: number }[];
  width: number;
}

export interface EntryView {
  boxes: string[];
  wrong: boolean[];
  length: number;
  cursor: number;
  enabled: boolean;
  font: string;
}

export type MediaKindName = '' | 'bmp' | 'txt' | 'wav' | 'mid' | 'avi' | 'other';

export interface MediaItem {
  kind: MediaKindName;
  name: string;
  bytes: Uint8Array<ArrayBuffer> | null;
  clue: string;
  text: string;
  direction: number;
}

export interface SavedFile {
  name: string;
  bytes: Uint8Array<ArrayBuffer>;
}

export interface SelectionView {
  direction: number;
  col1: number;
  row1: number;
  col2: number;
  row2: number;
  number: number;
  viewCol: number;
  viewRow: number;
  clue: string;
}

export interface GridCursorView {
  col: number;
  row: number;
  direction: number;
  // The field's top-left pixel in the window; -1 when it lies outside.
  x: number;
  y: number;
}

export interface StringList {
  size(): number;
  get(i: number): string;
  delete(): void;
}

export interface WebPlay {
  clearFiles(): void;
  addFile(name: string, bytes: Uint8Array): boolean;
  fileBytes(name: string): Uint8Array | null;
  puzzleNames(): StringList;
  preview(name: string): string;
  open(chosen: string): OpenResult;
  hasPuzzle(): boolean;
  title(): string;
  unsaved(): boolean;
  drawGrid(painter: Painter): void;
  rulers(): Rulers;
  highlightRects(): [number, number, number, number][];
  pressGrid(x: number, y: number): boolean;
  pressGridField(col: number, row: number): boolean;
  scrollGrid(axis: number, value: number): void;
  gridScrollMaximum(axis: number): number;
  gridScrollValue(axis: number): number;
  pane(d: number): PaneView;
  pressPane(d: number, y: number, right: boolean): { hit: boolean; media: MediaKindName };
  scrollPane(d: number, value: number): void;
  mediaItem(): MediaItem;
  takeCloseMedia(): boolean;
  picture(): { width?: number; height?: number; pixels?: Uint8Array<ArrayBuffer>; error?: string };
  openVideo(): { width?: number; height?: number; frames?: number; microsecondsPerFrame?: number; sound?: Uint8Array<ArrayBuffer> | null; error?: string; codec?: string };
  videoFrame(index: number): Uint8Array<ArrayBuffer> | null;
  entry(): EntryView;
  keyDown(code: number): void;
  keyPress(box: number, codePoint: number): boolean;
  solveWord(): void;
  eraseWord(): void;
  puzzleOperation(mode: number): number;
  statistics(): Record<string, string>;
  setChoices(script: number, code: number): void;
  script(): number;
  keyboardCode(): number;
  applyChoices(): void;
  saveFiles(): { files: SavedFile[]; message: string };
  saved(names: string[], bytes: Uint8Array[], all: boolean): void;
  recoveryKey(): string;
  recoveryText(): string;
  recoveryFault(text: string): string;
  restore(text: string): boolean;
  checkWord(): string;
  checkPuzzle(): string;
  revealLetter(): boolean;
  undo(): boolean;
  redo(): boolean;
  canUndo(): boolean;
  canRedo(): boolean;
  setCheckAsYouType(on: boolean): void;
  wrongMarkCount(): number;
  takeSolvedNotice(now: number): string;
  resumePlay(now: number): void;
  pausePlay(now: number): void;
  playRunning(): boolean;
  playFinished(): boolean;
  restorePlayTime(seconds: number, now: number): void;
  resetPlayTime(now: number): void;
  playedSeconds(now: number): number;
  playedMillis(now: number): number;
  playTime(now: number): string;
  playTimeKey(): string;
  gridCursor(): GridCursorView | null;
  typeInGrid(codePoint: number): boolean;
  backspaceInGrid(): boolean;
  deleteInGrid(): boolean;
  arrowInGrid(arrow: number): boolean;
  switchGridDirection(): boolean;
  tabInGrid(step: number): boolean;
  pressGridCursor(): boolean;
  pageGridWord(down: boolean, step: number): boolean;
  setSkipFilled(skip: boolean): void;
  moveGridCursor(arrow: number): boolean;
  paneKey(d: number, key: number, shift: boolean): { taken: boolean; media: MediaKindName };
  paneItems(d: number): PaneItems;
  wordAnnouncement(): string;
  gridDescription(cursorFirst: boolean): string;
  takeEvents(): string[];
  selection(): SelectionView;
  selectedClue(): string;
  gridCols(): number;
  gridRows(): number;
  fieldCode(c: number, r: number): string;
  setMeasurer(measure: (text: string, points: number) => number): void;
  delete(): void;
}

export interface KaltisModule {
  WebPlay: { new (folder: string): WebPlay; words(yuAscii: string): string };
}

declare const createKaltis: (options?: object) => Promise<KaltisModule>;
export default createKaltis;
