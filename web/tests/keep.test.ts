// What the browser keeps: a reload resumes the puzzle, with the desktop's
// question about letters that were not saved; the page works offline once
// it has been opened; nothing is asked of any other address.
import { expect, test } from '@playwright/test';
import { fieldCode, openSample, pressField, start, watchRequests } from './helpers';

test('a reload resumes the puzzle and offers back the letters not saved', async ({ page }) => {
  await start(page);
  await openSample(page, 'ukrstenica.pzm', ['ukrstenica.pzd']);
  await pressField(page, 1, 3);
  await page.keyboard.type('ka');
  await page.keyboard.press('Enter');
  const typed = await fieldCode(page, 1, 3);
  expect(typed).toMatch(/^.K\$/);
  await page.reload();
  await expect(page.locator('#poruka_tekst')).toHaveText(
    'Program je završen pre nego što su upisana slova snimljena u ukrštenicu. Da ih vratim?');
  await page.locator('#poruka_dugmad button', { hasText: 'Da' }).click();
  await page.waitForFunction(() => window.kaltisPage?.ready === true);
  expect(await fieldCode(page, 1, 3)).toBe(typed);
  await expect(page).toHaveTitle('*Brelvin KALTIS Multimedia (ukrstenica.pzm)');

  // Another puzzle while letters are unsaved: the desktop's question, and
  // "Prekid" keeps everything as it was.
  await page.click('#cmd_glavni_0');
  await page.setInputFiles('#datoteke', ['velik001.pzm', 'velik002.pzm', 'velik003.pzm'].map((n) => `${process.env.KALTIS_SAMPLES ?? '../samples'}/${n}`));
  await page.click('#cmd_ucit_0');
  await expect(page.locator('#poruka_tekst')).toHaveText(
    'Slova upisana posle poslednjeg snimanja nisu snimljena u ukrštenicu. Da ih snimim?');
  await page.locator('#poruka_dugmad button', { hasText: 'Prekid' }).click();
  await expect(page.locator('#frm_ucit_snimi')).toBeVisible();
  await page.click('#cmd_ucit_0');
  await page.locator('#poruka_dugmad button', { hasText: 'Ne snimaj' }).click();
  await expect(page).toHaveTitle('Brelvin KALTIS Multimedia (velik001.pzm)');

  // Declined letters are not offered again.
  await page.reload();
  await page.waitForFunction(() => window.kaltisPage?.ready === true);
  await expect(page.locator('#poruka')).toBeHidden();
});

test('once opened, the page works without a network', async ({ page, context, baseURL }) => {
  const foreign = watchRequests(page, baseURL!);
  await start(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await page.waitForFunction(() => window.kaltisPage?.ready === true);
  expect(await page.evaluate(() => !!navigator.serviceWorker.controller)).toBe(true);
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.kaltisPage?.ready === true);
  await openSample(page, 'ukrstenica.pzm', ['ukrstenica.pzd']);
  await expect(page).toHaveTitle('Brelvin KALTIS Multimedia (ukrstenica.pzm)');
  await context.setOffline(false);
  const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  expect(manifest.icons.length).toBeGreaterThan(0);
  expect(foreign).toEqual([]);
});

test('the page is served with its content security policy', async ({ page }) => {
  const response = await page.goto('./');
  const policy = response!.headers()['content-security-policy'];
  expect(policy).toContain("default-src 'self'");
  expect(policy).toContain("connect-src 'self'");
  // A request to another address is refused by the page itself.
  await page.waitForFunction(() => window.kaltisPage?.ready === true);
  const refused = await page.evaluate(async () => {
    try {
      await fetch('http://127.0.0.2:9/');
      return false;
    } catch {
      return true;
    }
  });
  expect(refused).toBe(true);
});
