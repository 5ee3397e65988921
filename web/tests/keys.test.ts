// Words chosen from the keyboard alone ("Izbor reči tastaturom" in Opcije)
// and the page read by a screen reader: real key presses in Chromium, and
// what assistive technology reads (the accessible names, descriptions and
// roles, and Chromium's own accessibility tree through its DevTools
// protocol) compared with what the desktop tells a reader at the same point
// (web_reference plays scenario_keys.txt on the desktop's side).
import { expect, test, type Page } from '@playwright/test';
import { centres, openSample, playMove, reference, scenarioMoves, selection, start, watchErrors } from './helpers';

interface Said {
  entry: string;
  grid: string;
  clue: string;
  clueDescription: string;
}

async function openPuzzle(page: Page): Promise<void> {
  await start(page);
  await openSample(page, 'ukrstenica.pzm', ['ukrstenica.pzd']);
}

async function chooseWordsByKeys(page: Page, on = true): Promise<void> {
  await page.click('#cmd_glavni_5');
  await page.setChecked('#chk_tastatura_2', on);
  await page.click('#cmd_opcije_0');
  await expect(page.locator('#frm_opcije')).toBeHidden();
}

const grid = (page: Page) => page.locator('#pic_ukr');
const paneName = (d: number) => (d === 1 ? 'Vodoravno' : 'Uspravno');

// A node of Chromium's own accessibility tree (its DevTools protocol), as a
// screen reader gets it. The clue panes' items are the canvases' content,
// which Chromium gives assistive technology and Playwright's role queries
// do not see: the tree is read here.
interface ReaderNode {
  role: string;
  name: string;
  description: string;
  selected: boolean;
  focused: boolean;
  children: ReaderNode[];
  // The node an active descendant names, when it names one.
  active: ReaderNode | null;
}

async function readerTree(page: Page): Promise<ReaderNode[]> {
  const cdp = await page.context().newCDPSession(page);
  try {
    type Value = { value?: unknown; relatedNodes?: { backendDOMNodeId: number }[] };
    type Raw = {
      nodeId: string;
      ignored?: boolean;
      backendDOMNodeId?: number;
      role?: Value;
      name?: Value;
      description?: Value;
      properties?: { name: string; value: Value }[];
      childIds?: string[];
    };
    const { nodes } = (await cdp.send('Accessibility.getFullAXTree')) as { nodes: Raw[] };
    const made = new Map<string, ReaderNode>();
    const byBackend = new Map<number, ReaderNode>();
    const property = (n: Raw, name: string) => n.properties?.find((p) => p.name === name)?.value;
    for (const n of nodes) {
      const node: ReaderNode = {
        role: String(n.role?.value ?? ''),
        name: String(n.name?.value ?? ''),
        description: String(n.description?.value ?? ''),
        selected: property(n, 'selected')?.value === true,
        focused: property(n, 'focused')?.value === true,
        children: [],
        active: null,
      };
      made.set(n.nodeId, node);
      if (n.backendDOMNodeId !== undefined) byBackend.set(n.backendDOMNodeId, node);
    }
    for (const n of nodes) {
      const node = made.get(n.nodeId)!;
      for (const c of n.childIds ?? []) if (made.has(c)) node.children.push(made.get(c)!);
      const active = property(n, 'activedescendant')?.relatedNodes?.[0]?.backendDOMNodeId;
      if (active !== undefined) node.active = byBackend.get(active) ?? null;
    }
    return [...made.values()];
  } finally {
    await cdp.detach();
  }
}

function descendants(node: ReaderNode, role: string): ReaderNode[] {
  return node.children.flatMap((c) => (c.role === role ? [c] : descendants(c, role)));
}

// The list of a clue pane in the reader's tree, by its role and name.
function readerList(tree: ReaderNode[], role: string, name: string): ReaderNode {
  const found = tree.filter((n) => n.role === role && n.name === name);
  expect(found, `one ${role} "${name}"`).toHaveLength(1);
  return found[0];
}

// What the reader hears from the control with the keyboard: the focused
// node, or the item its active descendant names.
function readerFocus(tree: ReaderNode[]): ReaderNode | null {
  // The document is focused too: the last focused node in the tree's order
  // is the innermost.
  const focused = tree.filter((n) => n.focused).pop() ?? null;
  return focused?.active ?? focused;
}

// The keyboard given to a control as Tab would give it.
async function keyboardTo(page: Page, selector: string): Promise<void> {
  const target = page.locator(selector);
  if (!(await target.evaluate((e) => e === document.activeElement))) await target.focus();
}

test('words chosen by keys alone in the grid and the lists, told as the desktop tells them', async ({ page }) => {
  const errors = watchErrors(page);
  const ref = reference('keys');
  const said = (ref as unknown as { said: Record<string, Said> }).said;
  await start(page);
  for (const move of scenarioMoves('keys')) {
    const [what, ...args] = move;
    const n = args.map(Number);
    switch (what) {
      case 'open':
        await playMove(page, move, async () => ({}), ref);
        await chooseWordsByKeys(page);
        break;
      case 'cursor':
        await keyboardTo(page, '#pic_ukr');
        await page.keyboard.press(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown'][n[0]]);
        break;
      case 'presscursor':
        await keyboardTo(page, '#pic_ukr');
        await page.keyboard.press('Enter');
        break;
      case 'page': {
        // Where the keyboard is, unless that is the entry row, whose Page
        // Down is the entry row's own key.
        if (await page.locator('#red input:focus').count()) await keyboardTo(page, '#pic_ukr');
        await page.keyboard.press(`${n[0] ? 'Shift+' : ''}${n[1] > 0 ? 'PageDown' : 'PageUp'}`);
        break;
      }
      case 'listkey':
        await keyboardTo(page, `#pic_tekst_${n[0] - 1}`);
        await page.keyboard.press(n[1] > 0 ? 'ArrowDown' : 'ArrowUp');
        break;
      case 'type':
        await keyboardTo(page, '#txt_rec_0');
        await playMove(page, move, async () => ({}), ref);
        break;
      case 'check':
        await page.keyboard.press('Control+R');
        await expect(page.getByRole('alertdialog')).toBeVisible();
        await page.keyboard.press('Enter');
        await expect(page.getByRole('alertdialog')).toBeHidden();
        break;
      case 'said': {
        const want = said[args[0]];
        const at = `${args[0]}: `;
        await expect(page.locator('#txt_rec_0'), `${at}the entry row's announcement`).toHaveAccessibleDescription(want.entry);
        await expect(grid(page), `${at}the grid's description`).toHaveAccessibleDescription(want.grid);
        const d = want.clueDescription.startsWith('vodoravno') ? 1 : 2;
        const tree = await readerTree(page);
        const selected = (pane: number) =>
          descendants(readerList(tree, 'listbox', paneName(pane)), 'option')
            .filter((o) => o.selected)
            .map((o) => [o.name, o.description]);
        expect(selected(d), `${at}the chosen clue, its list's one selected item`).toEqual([[want.clue, want.clueDescription]]);
        expect(selected(3 - d), `${at}the other list`).toEqual([]);
        // What the reader hears from the control with the keyboard.
        const focus = readerFocus(tree);
        const heard = [focus?.role, focus?.name, focus?.description];
        if (await page.locator('canvas.pane:focus').count())
          expect(heard, `${at}the list's item with the reader's focus`).toEqual(['option', want.clue, want.clueDescription]);
        else if (await grid(page).evaluate((e) => e === document.activeElement))
          expect(heard, `${at}the grid with the keyboard`).toEqual(['Canvas', 'Ukrštenica', want.grid]);
        else expect([heard[0], heard[2]], `${at}the entry row with the keyboard`).toEqual(['textbox', want.entry]);
        break;
      }
      default:
        await playMove(page, move, async () => ({}), ref);
    }
  }
  expect(errors).toEqual([]);
});

test.describe('choosing words by keys', () => {
  test('on: Tab reaches the across list, the down list and the grid; each takes its keys and keeps the keyboard', async ({ page }) => {
    await openPuzzle(page);
    await chooseWordsByKeys(page);
    await expect(page.locator('#txt_rec_0')).toBeFocused();
    // Tab over the word's two boxes, then the lists and the grid.
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await expect(page.locator('#pic_tekst_0')).toBeFocused();
    await expect(page.locator('#pic_tekst_0')).toHaveAttribute('aria-activedescendant', /pojam_0_/);
    await page.screenshot({ path: test.info().outputPath('across-list.png') });
    await page.keyboard.press('Tab');
    await expect(page.locator('#pic_tekst_1')).toBeFocused();
    // The down list has no current clue while an across word is chosen: Up
    // starts at its first clue in sight, as a click on it would.
    const firstDown = await page.evaluate(() => window.kaltisPage!.play()!.paneItems(2).items[0].number);
    await page.keyboard.press('ArrowUp');
    let s = await selection(page);
    expect([s.direction, s.number]).toEqual([2, firstDown]);
    await expect(page.locator('#pic_tekst_1')).toBeFocused();
    // Its one selected option the chosen clue, with the reader's focus.
    const tree = await readerTree(page);
    const down = descendants(readerList(tree, 'listbox', 'Uspravno'), 'option');
    expect(down.filter((o) => o.selected).map((o) => o.name)).toEqual([s.clue]);
    expect(readerFocus(tree)?.name).toBe(s.clue);
    await page.keyboard.press('ArrowDown');
    s = await selection(page);
    expect(s.direction).toBe(2);
    expect(s.number).toBeGreaterThan(firstDown);
    await page.keyboard.press('Tab');
    await expect(grid(page)).toBeFocused();
    await expect(page.locator('#kursor')).toBeVisible();
    const before = await page.evaluate(() => window.kaltisPage!.play()!.gridCursor());
    await page.keyboard.press('ArrowRight');
    const after = await page.evaluate(() => window.kaltisPage!.play()!.gridCursor());
    expect(after!.col).toBeGreaterThan(before!.col);
    // Moving the cursor selects nothing; Space presses its field.
    expect((await selection(page)).number).toBe(s.number);
    await page.keyboard.press('Space');
    expect((await selection(page)).col1).toBeLessThanOrEqual(after!.col);
    await expect(grid(page)).toBeFocused();
    await page.screenshot({ path: test.info().outputPath('grid-cursor.png') });
    // The choice is kept for the next visit.
    await page.reload();
    await page.waitForFunction(() => window.kaltisPage?.ready === true);
    await expect(page.locator('#pic_tekst_0')).toHaveAttribute('role', 'listbox');
  });

  test('a clue\'s media by the context-menu key and Shift+F10 in its list; Escape closes it and the list keeps the keyboard', async ({ page }) => {
    await openPuzzle(page);
    await chooseWordsByKeys(page);
    const pane = page.locator('#pic_tekst_0');
    await pane.focus();
    // Down the across list to the first clue with a media item.
    for (let guard = 0; guard < 60; guard++) {
      const current = await page.evaluate(() => {
        const p = window.kaltisPage!.play()!;
        const { items, current } = p.paneItems(1);
        return current >= 0 ? items[current].name : '';
      });
      if (/, (slika|tekst|zvuk|video)$/.test(current)) break;
      await page.keyboard.press('ArrowDown');
    }
    const media = page.locator('#pic_media_4');
    await expect(media).toBeHidden();
    for (const key of ['ContextMenu', 'Shift+F10']) {
      await page.keyboard.press(key);
      await expect(media, key).toBeVisible();
      await expect(pane, key).toBeFocused();
      await page.keyboard.press('Escape');
      await expect(media, `${key}, Escape`).toBeHidden();
      await expect(pane, `${key}, Escape`).toBeFocused();
    }
    // F10 alone is not the list's.
    await page.keyboard.press('F10');
    await expect(media).toBeHidden();
  });

  test('off by default: the panes are lists of their clues for a reader, their keys and the window as before', async ({ page }) => {
    await openPuzzle(page);
    const tree = await readerTree(page);
    expect(tree.filter((n) => n.role === 'listbox')).toEqual([]);
    const items = descendants(readerList(tree, 'list', 'Vodoravno'), 'listitem');
    // The clues in sight, as the pane shows them, with their media kind.
    expect(items[0].name).toBe('1: POMOĆNI GLAGOL (ON ___ DOĆI)');
    expect(items[0].description).toBe('vodoravno, 2 slova; upisano: _ _');
    expect(items.map((i) => i.name)).toContain('6: CRNA PTICA PEVAČICA, slika');
    expect(items.length).toBeGreaterThan(3);
    await expect(page.locator('#pojam_0_0')).toHaveAttribute('aria-current', 'true');
    // A pane given the keyboard takes no arrow: the selection stays.
    const before = await selection(page);
    await page.locator('#pic_tekst_0').focus();
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('PageDown');
    expect(await selection(page)).toEqual(before);
    // The grid by Tab takes no arrow either, and shows no cursor.
    await grid(page).focus();
    await expect(page.locator('#kursor')).toBeHidden();
    await page.keyboard.press('ArrowRight');
    expect(await selection(page)).toEqual(before);
    // Turned on and off again, and on with nothing in the lists or the grid:
    // no pixel of the window changes.
    await page.locator('#txt_rec_0').focus();
    const off = await page.locator('#prozor').screenshot();
    const gridOff = await centres(page);
    await chooseWordsByKeys(page, true);
    await page.locator('#txt_rec_0').focus();
    expect((await page.locator('#prozor').screenshot()).equals(off), 'on, the keyboard in the entry row').toBe(true);
    await chooseWordsByKeys(page, false);
    await page.locator('#txt_rec_0').focus();
    expect((await page.locator('#prozor').screenshot()).equals(off), 'off again').toBe(true);
    expect(await centres(page)).toEqual(gridOff);
  });
});

test('a check\'s message and the solved notice reach a reader', async ({ page }) => {
  await openPuzzle(page);
  await page.keyboard.press('Control+U');
  const message = page.getByRole('alertdialog');
  await expect(message).toBeVisible();
  const text = await page.locator('#poruka_tekst').textContent();
  expect(text).toBeTruthy();
  await expect(message).toHaveAccessibleDescription(text!);
  await page.locator('#poruka_dugmad button', { hasText: 'OK' }).click();
  // Solved with help: the notice is a status a reader is told of.
  await page.click('#cmd_glavni_5');
  await page.click('#cmd_opcije_3');
  await page.click('#cmd_opcije_0');
  await expect(page.getByRole('status')).toContainText('Ukrštenica je rešena uz pomoć.');
});
