// What the page keeps in the browser's own storage, never anywhere else:
// the puzzle last opened (its files' bytes, in IndexedDB, so that a reload
// opens it again), the letters not yet saved of each puzzle (the desktop's
// recovery file, under the same name) and the two letter choices (both in
// localStorage).

export interface KeptFile {
  name: string;
  bytes: Uint8Array<ArrayBuffer>;
}

export interface KeptPuzzle {
  chosen: string;
  files: KeptFile[];
}

const databaseName = 'kaltis';
const puzzles = 'ukrstenice';
const lastKey = 'poslednja';

let opened: Promise<IDBDatabase | null> | null = null;

function database(): Promise<IDBDatabase | null> {
  if (!opened) {
    opened = new Promise((resolve) => {
      if (typeof indexedDB === 'undefined') {
        resolve(null);
        return;
      }
      const request = indexedDB.open(databaseName, 1);
      request.onupgradeneeded = () => {
        const db = request.result;
        if (!db.objectStoreNames.contains(puzzles)) db.createObjectStore(puzzles);
      };
      request.onsuccess = () => resolve(request.result);
      // A browser that keeps nothing (a private window that refuses) plays
      // all the same; only a reload forgets.
      request.onerror = () => resolve(null);
      request.onblocked = () => resolve(null);
    });
  }
  return opened;
}

async function run<T>(store: string, mode: IDBTransactionMode, act: (s: IDBObjectStore) => IDBRequest<T>): Promise<T | undefined> {
  const db = await database();
  if (!db) return undefined;
  return new Promise((resolve) => {
    try {
      const tx = db.transaction(store, mode);
      const request = act(tx.objectStore(store));
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => resolve(undefined);
    } catch {
      resolve(undefined);
    }
  });
}

export async function keepPuzzle(p: KeptPuzzle): Promise<void> {
  await run(puzzles, 'readwrite', (s) => s.put(p, lastKey));
}

export async function keptPuzzle(): Promise<KeptPuzzle | undefined> {
  const p = (await run(puzzles, 'readonly', (s) => s.get(lastKey))) as KeptPuzzle | undefined;
  if (!p || typeof p.chosen !== 'string' || !Array.isArray(p.files)) return undefined;
  return p;
}

export async function forgetPuzzle(): Promise<void> {
  await run(puzzles, 'readwrite', (s) => s.delete(lastKey));
}

// The letters are kept at once (localStorage writes before it returns), so a
// reload or a closed tab right after a word loses nothing.
export async function keepLetters(key: string, text: string): Promise<void> {
  if (!key) return;
  try {
    if (text) localStorage.setItem(`kaltis.${key}`, text);
    else localStorage.removeItem(`kaltis.${key}`);
  } catch {
    // storage full or refused: the letters of this visit are kept nowhere
  }
}

export async function keptLetters(key: string): Promise<string | undefined> {
  if (!key) return undefined;
  try {
    return localStorage.getItem(`kaltis.${key}`) ?? undefined;
  } catch {
    return undefined;
  }
}

export interface Choices {
  script: number; // 0 Cyrillic, 1 Latin
  code: number; // 0 YU ASCII, 1 Unikod
}

// The settings file's two choices, as the desktop writes them.
export function keptChoices(): Choices {
  let script = 1;
  let code = 0;
  try {
    if (localStorage.getItem('kaltis.Pismo') === 'Cirilica') script = 0;
    if (localStorage.getItem('kaltis.Tastatura') === 'Unikod') code = 1;
  } catch {
    // no storage: Latin and YU ASCII, as a first start
  }
  return { script, code };
}

export function keepChoices(c: Choices): void {
  try {
    localStorage.setItem('kaltis.Pismo', c.script === 0 ? 'Cirilica' : 'Latinica');
    localStorage.setItem('kaltis.Tastatura', c.code === 1 ? 'Unikod' : 'YU ASCII');
  } catch {
    // the choices of this visit are not kept
  }
}

// The play aids' choices of Opcije, as the desktop's settings file keeps
// them: each line only while it is not the default (all off).
export interface AidChoices {
  checkAsYouType: boolean;
  showTime: boolean;
  gridTyping: boolean;
  skipFilled: boolean;
  chooseWords: boolean;
}

const aidLines: Record<keyof AidChoices, [string, string]> = {
  checkAsYouType: ['kaltis.Provera', 'Pri upisu'],
  showTime: ['kaltis.Vreme igre', 'Da'],
  gridTyping: ['kaltis.Upis u mrezu', 'Da'],
  skipFilled: ['kaltis.Preskoci popunjena', 'Da'],
  chooseWords: ['kaltis.Izbor tastaturom', 'Da'],
};

export function keptAidChoices(): AidChoices {
  const out: AidChoices = { checkAsYouType: false, showTime: false, gridTyping: false, skipFilled: false, chooseWords: false };
  try {
    for (const [name, [key, on]] of Object.entries(aidLines)) out[name as keyof AidChoices] = localStorage.getItem(key) === on;
  } catch {
    // no storage: everything off, as a first start
  }
  return out;
}

export function keepAidChoices(c: AidChoices): void {
  try {
    for (const [name, [key, on]] of Object.entries(aidLines)) {
      if (c[name as keyof AidChoices]) localStorage.setItem(key, on);
      else localStorage.removeItem(key);
    }
  } catch {
    // the choices of this visit are not kept
  }
}

// The seconds played of each puzzle, by the desktop's key of what the puzzle
// is (its header and solution), so a save or a copy keeps them.
const playTimePrefix = 'kaltis.vreme.';

export function keptPlayTime(key: string): number {
  if (!key) return 0;
  try {
    const text = localStorage.getItem(playTimePrefix + key) ?? '';
    // Only whole seconds, as many digits as the desktop's file allows.
    return /^\d{1,9}$/.test(text) ? Number(text) : 0;
  } catch {
    return 0;
  }
}

export function keepPlayTime(key: string, seconds: number): void {
  if (!key) return;
  try {
    if (seconds > 0) localStorage.setItem(playTimePrefix + key, String(Math.floor(seconds)));
    else localStorage.removeItem(playTimePrefix + key);
  } catch {
    // storage full or refused: the time of this visit is kept nowhere
  }
}
