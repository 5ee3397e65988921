// A small General MIDI player for the sound clues in ".mid": a Standard
// MIDI File read into timed notes, played with the samples of a SoundFont 2
// bank through the browser's audio context. The bank (Debian's TimGM6mb,
// six megabytes) is loaded on the first MIDI clue, from the page's own files.
//
// What the bank's zones say is followed as far as a clue's tune needs: key
// and velocity ranges, the sample with its root key, tuning, loop and
// attenuation, the volume envelope's attack and release, pan. Modulators,
// filters and effects are left out.

export const soundFontFile = 'soundfont/TimGM6mb.sf2';

interface Note {
  start: number; // seconds
  end: number;
  channel: number;
  key: number;
  velocity: number;
  program: number;
}

// --- Standard MIDI File

export function readMidi(bytes: Uint8Array): Note[] {
  const v = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const text = (at: number) => String.fromCharCode(...bytes.subarray(at, at + 4));
  if (bytes.length < 14 || text(0) !== 'MThd') throw new Error('not a MIDI file');
  const tracks = v.getUint16(10);
  const division = v.getUint16(12);
  if (division & 0x8000) throw new Error('SMPTE time is not read');
  interface Ev { tick: number; order: number; kind: 'on' | 'off' | 'program' | 'tempo'; channel: number; a: number; b: number }
  const events: Ev[] = [];
  let at = 8 + v.getUint32(4);
  let order = 0;
  for (let t = 0; t < tracks && at + 8 <= bytes.length; t++) {
    const length = v.getUint32(at + 4);
    if (text(at) !== 'MTrk') break;
    let p = at + 8;
    const end = Math.min(bytes.length, p + length);
    let tick = 0;
    let status = 0;
    const varlen = () => {
      let n = 0;
      for (let i = 0; i < 4 && p < end; i++) {
        const c = bytes[p++];
        n = (n << 7) | (c & 0x7f);
        if (!(c & 0x80)) break;
      }
      return n;
    };
    while (p < end) {
      tick += varlen();
      if (p >= end) break;
      let s = bytes[p];
      if (s & 0x80) p++;
      else s = status;
      if (s === 0xff) {
        const type = bytes[p++];
        const n = varlen();
        if (type === 0x51 && n === 3) events.push({ tick, order: order++, kind: 'tempo', channel: 0, a: (bytes[p] << 16) | (bytes[p + 1] << 8) | bytes[p + 2], b: 0 });
        p += n;
        if (type === 0x2f) break;
        continue;
      }
      if (s === 0xf0 || s === 0xf7) {
        p += varlen();
        continue;
      }
      status = s;
      const kind = s & 0xf0;
      const channel = s & 0x0f;
      const a = bytes[p++] ?? 0;
      const b = kind === 0xc0 || kind === 0xd0 ? 0 : bytes[p++] ?? 0;
      if (kind === 0x90 && b > 0) events.push({ tick, order: order++, kind: 'on', channel, a, b });
      else if (kind === 0x80 || (kind === 0x90 && b === 0)) events.push({ tick, order: order++, kind: 'off', channel, a, b });
      else if (kind === 0xc0) events.push({ tick, order: order++, kind: 'program', channel, a, b });
    }
    at += 8 + length;
  }
  events.sort((x, y) => x.tick - y.tick || x.order - y.order);
  const notes: Note[] = [];
  const open = new Map<number, Note>();
  const programs = new Array(16).fill(0);
  let tempo = 500000;
  let lastTick = 0;
  let seconds = 0;
  for (const e of events) {
    seconds += ((e.tick - lastTick) * tempo) / 1e6 / division;
    lastTick = e.tick;
    if (e.kind === 'tempo') tempo = e.a || 500000;
    else if (e.kind === 'program') programs[e.channel] = e.a;
    else if (e.kind === 'on') {
      const n: Note = { start: seconds, end: seconds + 4, channel: e.channel, key: e.a, velocity: e.b, program: programs[e.channel] };
      close(e.channel * 128 + e.a);
      open.set(e.channel * 128 + e.a, n);
      notes.push(n);
    } else close(e.channel * 128 + e.a);
  }
  function close(k: number) {
    const n = open.get(k);
    if (n) {
      n.end = seconds;
      open.delete(k);
    }
  }
  return notes;
}

// --- SoundFont 2

interface Zone {
  keyLo: number;
  keyHi: number;
  velLo: number;
  velHi: number;
  gens: Map<number, number>;
}

interface Sample {
  start: number;
  end: number;
  loopStart: number;
  loopEnd: number;
  rate: number;
  root: number;
  correction: number;
}

export interface Bank {
  presets: Map<number, { zones: (Zone & { instrument: number })[] }>; // bank * 128 + program
  instruments: Zone[][];
  samples: Sample[];
  data: Int16Array;
}

const G = { pan: 17, attack: 34, release: 38, instrument: 41, keyRange: 43, velRange: 44, attenuation: 48, coarse: 51, fine: 52, sample: 53, modes: 54, root: 58 };

export function readSoundFont(bytes: Uint8Array): Bank {
  const v = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const id = (at: number) => String.fromCharCode(...bytes.subarray(at, at + 4));
  if (id(0) !== 'RIFF' || id(8) !== 'sfbk') throw new Error('not a SoundFont');
  const chunks = new Map<string, { at: number; size: number }>();
  const walk = (from: number, to: number) => {
    let p = from;
    while (p + 8 <= to) {
      const name = id(p);
      const size = v.getUint32(p + 4, true);
      if (name === 'LIST') walk(p + 12, Math.min(to, p + 8 + size));
      else chunks.set(name, { at: p + 8, size });
      p += 8 + size + (size & 1);
    }
  };
  walk(12, bytes.length);
  const need = (n: string) => {
    const c = chunks.get(n);
    if (!c) throw new Error(`SoundFont without ${n}`);
    return c;
  };
  const smpl = need('smpl');
  const data = new Int16Array(bytes.buffer.slice(bytes.byteOffset + smpl.at, bytes.byteOffset + smpl.at + (smpl.size & ~1)));
  const records = (n: string, size: number) => {
    const c = need(n);
    return Array.from({ length: Math.floor(c.size / size) }, (_, i) => c.at + i * size);
  };
  const gens = (n: string) => records(n, 4).map((p) => ({ op: v.getUint16(p, true), amount: v.getInt16(p + 2, true), lo: bytes[p + 2], hi: bytes[p + 3] }));
  const bags = (n: string) => records(n, 4).map((p) => v.getUint16(p, true));
  const zonesOf = (bagFrom: number, bagTo: number, bag: number[], gen: ReturnType<typeof gens>, last: number) => {
    const zones: Zone[] = [];
    let global: Map<number, number> | null = null;
    for (let b = bagFrom; b < bagTo; b++) {
      const z: Zone = { keyLo: 0, keyHi: 127, velLo: 0, velHi: 127, gens: new Map(global ?? []) };
      for (let g = bag[b]; g < (bag[b + 1] ?? gen.length); g++) {
        const e = gen[g];
        if (e.op === G.keyRange) [z.keyLo, z.keyHi] = [e.lo, e.hi];
        else if (e.op === G.velRange) [z.velLo, z.velHi] = [e.lo, e.hi];
        else z.gens.set(e.op, e.amount);
      }
      if (!z.gens.has(last) || (z.gens.get(last) ?? -1) < 0) {
        if (b === bagFrom) global = z.gens;
        continue;
      }
      zones.push(z);
    }
    return zones;
  };
  const shdr = records('shdr', 46).map((p) => ({
    start: v.getUint32(p + 20, true),
    end: v.getUint32(p + 24, true),
    loopStart: v.getUint32(p + 28, true),
    loopEnd: v.getUint32(p + 32, true),
    rate: v.getUint32(p + 36, true),
    root: bytes[p + 40],
    correction: v.getInt8(p + 41),
  }));
  const ibag = bags('ibag');
  const igen = gens('igen');
  const inst = records('inst', 22).map((p) => v.getUint16(p + 20, true));
  const instruments: Zone[][] = [];
  for (let i = 0; i + 1 < inst.length; i++) instruments.push(zonesOf(inst[i], inst[i + 1], ibag, igen, G.sample));
  const pbag = bags('pbag');
  const pgen = gens('pgen');
  const phdr = records('phdr', 38).map((p) => ({ program: v.getUint16(p + 20, true), bank: v.getUint16(p + 22, true), bag: v.getUint16(p + 24, true) }));
  const presets = new Map<number, { zones: (Zone & { instrument: number })[] }>();
  for (let i = 0; i + 1 < phdr.length; i++) {
    const zones = zonesOf(phdr[i].bag, phdr[i + 1].bag, pbag, pgen, G.instrument).map((z) => ({ ...z, instrument: z.gens.get(G.instrument)! }));
    presets.set(phdr[i].bank * 128 + phdr[i].program, { zones });
  }
  return { presets, instruments, samples: shdr, data };
}

// --- Playing

export class MidiPlayer {
  private context: AudioContext | null = null;
  private bank: Promise<Bank> | null = null;
  private readonly buffers = new Map<number, AudioBuffer>();
  private voices: AudioScheduledSourceNode[] = [];
  private ended: number | undefined;
  notesScheduled = 0;

  get state(): string {
    return this.context?.state ?? 'none';
  }

  private loadBank(): Promise<Bank> {
    if (!this.bank) {
      this.bank = fetch(soundFontFile)
        .then((r) => {
          if (!r.ok) throw new Error('no sound font');
          return r.arrayBuffer();
        })
        .then((b) => readSoundFont(new Uint8Array(b)));
      this.bank.catch(() => (this.bank = null));
    }
    return this.bank;
  }

  // Plays the file from its start; `done` when the last note has ended.
  async play(bytes: Uint8Array, done: () => void): Promise<void> {
    this.stop();
    const notes = readMidi(bytes);
    const bank = await this.loadBank();
    if (!this.context) this.context = new AudioContext();
    const ctx = this.context;
    if (ctx.state === 'suspended') await ctx.resume();
    const t0 = ctx.currentTime + 0.05;
    let last = 0;
    for (const n of notes) {
      const preset = bank.presets.get(n.channel === 9 ? 128 * 128 : n.program) ?? bank.presets.get(n.channel === 9 ? 128 * 128 : 0);
      if (!preset) continue;
      for (const pz of preset.zones) {
        if (n.key < pz.keyLo || n.key > pz.keyHi || n.velocity < pz.velLo || n.velocity > pz.velHi) continue;
        for (const iz of bank.instruments[pz.instrument] ?? []) {
          if (n.key < iz.keyLo || n.key > iz.keyHi || n.velocity < iz.velLo || n.velocity > iz.velHi) continue;
          this.voice(ctx, bank, iz, n, t0);
          last = Math.max(last, n.end + 0.3);
        }
      }
    }
    window.clearTimeout(this.ended);
    this.ended = window.setTimeout(done, (t0 - ctx.currentTime + last) * 1000);
  }

  private voice(ctx: AudioContext, bank: Bank, z: Zone, n: Note, t0: number): void {
    const index = z.gens.get(G.sample)!;
    const s = bank.samples[index];
    if (!s || s.end <= s.start || s.rate <= 0) return;
    let buffer = this.buffers.get(index);
    if (!buffer) {
      buffer = ctx.createBuffer(1, s.end - s.start, s.rate);
      const out = buffer.getChannelData(0);
      for (let i = 0; i < out.length; i++) out[i] = (bank.data[s.start + i] ?? 0) / 32768;
      this.buffers.set(index, buffer);
    }
    const root = z.gens.get(G.root) ?? s.root;
    const cents = (n.key - (root > 127 ? 60 : root)) * 100 + (z.gens.get(G.coarse) ?? 0) * 100 + (z.gens.get(G.fine) ?? 0) + s.correction;
    const source = ctx.createBufferSource();
    source.buffer = buffer;
    source.playbackRate.value = Math.pow(2, cents / 1200);
    const loop = (z.gens.get(G.modes) ?? 0) & 1;
    if (loop && s.loopEnd > s.loopStart) {
      source.loop = true;
      source.loopStart = (s.loopStart - s.start) / s.rate;
      source.loopEnd = (s.loopEnd - s.start) / s.rate;
    }
    const timecents = (g: number, fallback: number) => (z.gens.has(g) ? Math.pow(2, z.gens.get(g)! / 1200) : fallback);
    const attack = Math.min(2, timecents(G.attack, 0.002));
    const release = Math.min(3, timecents(G.release, 0.1));
    const attenuation = Math.pow(10, -(z.gens.get(G.attenuation) ?? 0) / 200);
    const level = attenuation * (n.velocity / 127) ** 2 * 0.5;
    const gain = ctx.createGain();
    const start = t0 + n.start;
    const end = t0 + Math.max(n.end, n.start + 0.02);
    gain.gain.setValueAtTime(0, start);
    gain.gain.linearRampToValueAtTime(level, start + attack);
    gain.gain.setValueAtTime(level, end);
    gain.gain.setTargetAtTime(0, end, release / 5);
    const pan = ctx.createStereoPanner();
    pan.pan.value = Math.max(-1, Math.min(1, (z.gens.get(G.pan) ?? 0) / 500));
    source.connect(gain).connect(pan).connect(ctx.destination);
    source.start(start);
    source.stop(end + release + 0.05);
    this.voices.push(source);
    this.notesScheduled++;
  }

  stop(): void {
    window.clearTimeout(this.ended);
    for (const v of this.voices) {
      try {
        v.stop();
      } catch {
        // not started yet or already stopped
      }
    }
    this.voices = [];
    this.notesScheduled = 0;
  }
}
