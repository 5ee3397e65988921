// Builds the page into one folder of static files:
//   node build.mjs --module BUILD_WEB --out SITE
// BUILD_WEB holds kaltis_web.js and kaltis_web.wasm from the emscripten build.
// The page's TypeScript is type-checked first (tsc), then bundled (esbuild).
// The fonts are Debian's Liberation Sans (fonts-liberation2), the face the
// desktop draws every text in, so that the grid looks the same in every
// browser; the icon and the manual are the project's own.
import { build } from 'esbuild';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '..');

function argument(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 ? process.argv[i + 1] : fallback;
}

const moduleDir = resolve(argument('--module', join(root, 'build-web')));
const out = resolve(argument('--out', join(moduleDir, 'site')));
const fontDirs = ['/usr/share/fonts/truetype/liberation2', '/usr/share/fonts/truetype/liberation'];

for (const f of ['kaltis_web.js', 'kaltis_web.wasm']) {
  if (!existsSync(join(moduleDir, f))) {
    console.error(`${join(moduleDir, f)} is missing: build the module first (emcmake cmake -S web -B build-web && cmake --build build-web)`);
    process.exit(1);
  }
}

// Type-check: the build fails on a type error.
for (const config of ['tsconfig.json', 'tsconfig.sw.json']) {
  try {
    execFileSync(process.execPath, [join(here, 'node_modules/typescript/bin/tsc'), '--noEmit', '-p', join(here, config)], {
      stdio: 'inherit',
    });
  } catch {
    console.error(`type errors (${config})`);
    process.exit(1);
  }
}

rmSync(out, { recursive: true, force: true });
mkdirSync(join(out, 'fonts'), { recursive: true });
mkdirSync(join(out, 'icons'), { recursive: true });

await build({
  entryPoints: [join(here, 'page/main.ts')],
  bundle: true,
  format: 'esm',
  target: 'es2020',
  minify: true,
  sourcemap: false,
  external: ['./kaltis_web.js'],
  outfile: join(out, 'app.js'),
  logLevel: 'warning',
});

for (const f of ['index.html', 'style.css', 'manifest.webmanifest']) cpSync(join(here, 'page', f), join(out, f));
for (const f of ['kaltis_web.js', 'kaltis_web.wasm']) cpSync(join(moduleDir, f), join(out, f));
cpSync(join(root, 'dist/kaltis.svg'), join(out, 'kaltis.svg'));
for (const size of [192, 512]) {
  const png = join(out, `icons/kaltis-${size}.png`);
  try {
    execFileSync('rsvg-convert', ['-w', String(size), '-h', String(size), '-o', png, join(root, 'dist/kaltis.svg')]);
  } catch {
    console.error(`rsvg-convert (Debian's librsvg2-bin) is needed for ${png}`);
    process.exit(1);
  }
}
const fontDir = fontDirs.find((d) => existsSync(join(d, 'LiberationSans-Regular.ttf')));
if (!fontDir) {
  console.error("Liberation Sans is missing: install Debian's fonts-liberation2");
  process.exit(1);
}
for (const f of ['LiberationSans-Regular.ttf', 'LiberationSans-Bold.ttf']) cpSync(join(fontDir, f), join(out, 'fonts', f));
cpSync(join(root, 'uputstvo'), join(out, 'uputstvo'), { recursive: true });
// The General MIDI bank of the MIDI clues: Debian's TimGM6mb (timgm6mb-soundfont),
// loaded by the page on the first MIDI clue only.
const soundFont = '/usr/share/sounds/sf2/TimGM6mb.sf2';
if (existsSync(soundFont)) {
  mkdirSync(join(out, 'soundfont'), { recursive: true });
  cpSync(soundFont, join(out, 'soundfont/TimGM6mb.sf2'));
} else {
  console.error(`${soundFont} is missing (timgm6mb-soundfont): MIDI clues will say they cannot be played`);
}

// The service worker keeps every file of the page; its version changes with
// any of them.
function files(dir) {
  return readdirSync(dir).flatMap((name) => {
    const p = join(dir, name);
    return statSync(p).isDirectory() ? files(p) : [p];
  });
}
const list = files(out).map((p) => relative(out, p).split('\\').join('/')).sort();
// Kept in the cache on its first use rather than with the page.
const precached = list.filter((f) => !f.startsWith('soundfont/'));
const hash = createHash('sha256');
for (const f of list) hash.update(f).update(readFileSync(join(out, f)));
const version = hash.digest('hex').slice(0, 16);
await build({
  entryPoints: [join(here, 'page/sw.ts')],
  bundle: true,
  format: 'iife',
  target: 'es2020',
  minify: true,
  define: { KALTIS_FILES: JSON.stringify(['./', ...precached]), KALTIS_VERSION: JSON.stringify(version) },
  outfile: join(out, 'sw.js'),
  logLevel: 'warning',
});
console.log(`page built in ${out} (${list.length + 1} files, version ${version})`);
