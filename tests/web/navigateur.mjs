// What every browser test of the page shares: Debian's browsers started headless by
// puppeteer-core, the page opened from file:// at a frozen clock, the box and the window read as
// a pupil sees them. The browser is named by KALDUN_NAVIGATEUR (chromium or firefox), the page by
// KALDUN_PAGE, the native core's draws by KALDUN_TIRAGES (tests/tirages of the native build).
import {execFileSync} from 'node:child_process';
import {existsSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import assert from 'node:assert/strict';
import {after, before} from 'node:test';
import puppeteer from 'puppeteer-core';

export const NAVIGATEUR = process.env.KALDUN_NAVIGATEUR ?? 'chromium';
export const PAGE = pathToFileURL(process.env.KALDUN_PAGE ?? 'build-web/kaldun.html').href;
export const TITRE = 'Somme de deux entiers relatifs';
export const texteOperande = (n) => (n < 0 ? `(${n})` : `${n}`);

// The play every face replays (tests/partie.json) at its own time of day, as tests/partie.py
// reads it: its texts, its questions, and each step with what is typed, the key, the boxes as
// [caption, text], the score after, and whether the answer is counted.
const LECTEUR_PARTIE = fileURLToPath(new URL('../partie.py', import.meta.url));
export const PARTIE = JSON.parse(execFileSync('python3', [LECTEUR_PARTIE, '--json'],
                                              {encoding: 'utf8'}));
export const SAISIE_INCORRECTE = PARTIE.textes.saisie_incorrecte;
export const CALCUL_EXACT = PARTIE.textes.calcul_exact;
export const EXERCICE_TERMINE = PARTIE.textes.exercice_termine;
export const calculFaux = (somme) => PARTIE.textes.calcul_faux.replaceAll('{somme}', `${somme}`);
// The play's time of day, as on the desktop (08:25:00.500 UTC), in milliseconds since midnight.
export const MILLISECONDES = PARTIE.millisecondes;

// Checks the answer by a step's key, as a browser has it: Ctrl+M is the browser's own, and
// Firefox's driver knows no keypad Enter.
export async function verifier(page, touche) {
  if (touche === 'Clic') {
    await page.click('#BoutonVerification');
  } else if (touche === 'CtrlEntree') {
    await page.keyboard.down('Control');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Control');
  } else {
    await page.keyboard.press(touche === 'EntreePave' && NAVIGATEUR !== 'firefox' ? 'NumpadEnter' :
                              'Enter');
  }
}

// The questions the native core draws for a run seeded at this millisecond of the day.
export function tirages(millisecondes, nombre) {
  if (!existsSync(process.env.KALDUN_TIRAGES ?? ''))
    throw new Error(`no native draws at KALDUN_TIRAGES=${process.env.KALDUN_TIRAGES}: make build`);
  const sortie = execFileSync(process.env.KALDUN_TIRAGES, [`${millisecondes}`, `${nombre}`],
                              {encoding: 'utf8'});
  return sortie.trim().split('\n').map((ligne) => ligne.split(' ').map(Number));
}

// The browser, headless, with a profile and a home of its own that go with it: nothing is left
// in the home of whoever runs the tests. Another than the tests' may be named.
export async function lancer(nom = NAVIGATEUR) {
  const profil = mkdtempSync(join(tmpdir(), `kaldun-${nom}-`));
  const env = {...process.env, TZ: 'UTC', HOME: profil, XDG_CONFIG_HOME: join(profil, 'config'),
               XDG_CACHE_HOME: join(profil, 'cache'), XDG_DATA_HOME: join(profil, 'donnees')};
  const options = nom === 'firefox'
    ? {browser: 'firefox', executablePath: '/usr/bin/firefox-esr', userDataDir: join(profil, 'profil'),
       env}
    : {
        browser: 'chrome',
        executablePath: '/usr/bin/chromium',
        userDataDir: join(profil, 'profil'),
        env,
        // As root Chromium needs --no-sandbox; the rest keeps it off a network it has no use of.
        args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
               '--disable-component-update', '--disable-sync', '--no-first-run'],
      };
  const navigateur = await puppeteer.launch({headless: true, ...options});
  const fermer = navigateur.close.bind(navigateur);
  navigateur.close = async () => {
    await fermer();
    rmSync(profil, {recursive: true, force: true});
  };
  return navigateur;
}

// One browser for a file's cases, each case in a tab of its own.
export function avecNavigateur() {
  let navigateur;
  before(async () => {
    navigateur = await lancer();
  });
  after(async () => {
    await navigateur?.close();
  });
  return () => navigateur;
}

// Date frozen before the page's own scripts run: the core's clock reads it. The monotonic clock
// (performance.now) is frozen with it. The test may move both on as time passes (reglerHorloge),
// or set the wall clock alone, as a computer does when it corrects its clock (corrigerHorloge).
function horlogeFigee(instant) {
  const Vraie = Date;
  class Figee extends Vraie {
    constructor(...valeurs) {
      super(...(valeurs.length ? valeurs : [Figee.instant]));
    }
    static now() {
      return Figee.instant;
    }
  }
  Figee.instant = instant;
  Figee.monotone = 1000;
  globalThis.Date = Figee;
  // On the prototype: Firefox gives a framed page's window a performance object of its own once
  // the page loads in it.
  Performance.prototype.now = () => Figee.monotone;
}

const JOUR = Date.UTC(2026, 2, 1);

export async function reglerHorloge(page, millisecondes) {
  await page.evaluate((instant) => {
    Date.monotone += instant - Date.instant;
    Date.instant = instant;
  }, JOUR + millisecondes);
}

export async function corrigerHorloge(page, millisecondes) {
  await page.evaluate((instant) => {
    Date.instant = instant;
  }, JOUR + millisecondes);
}

// What a tab needs before the page loads in it: its clock frozen at that millisecond of a day.
export async function preparer(page, millisecondes) {
  if (millisecondes !== undefined)
    await page.evaluateOnNewDocument(horlogeFigee, JOUR + millisecondes);
}

// Waits until the page shows its first question, the focus in the answer box.
export async function premiereQuestion(page) {
  await page.waitForFunction(() => document.getElementById('PanelEntier1')?.textContent &&
                             document.activeElement?.id === 'EditSaisieEleve');
}

// Opens the page in a new tab, or the one given, its clock frozen at that millisecond of a day
// if one is given, and waits for the first question.
export async function ouvrir(navigateur, {millisecondes, largeur = 800, hauteur = 600,
                                          echelle = 1, mobile = false, page,
                                          adresse = PAGE} = {}) {
  page ??= await navigateur.newPage();
  await page.setViewport({width: largeur, height: hauteur, deviceScaleFactor: echelle,
                          isMobile: mobile, hasTouch: mobile});
  await preparer(page, millisecondes);
  await page.goto(adresse);
  await premiereQuestion(page);
  return page;
}

// A panel's caption as painted.
async function legende(page, nom) {
  return page.$eval(`#${nom}`, (e) => e.textContent);
}

export async function question(page) {
  return page.evaluate(() => ['PanelEntier1', 'PanelEntier2']
    .map((nom) => document.getElementById(nom).textContent));
}

// The sum of the question on show, worked out from the operand panels.
export async function somme(page) {
  const [a, b] = await question(page);
  return Number(a.replace(/[()]/g, '')) + Number(b.replace(/[()]/g, ''));
}

export async function focus(page) {
  return page.evaluate(() => document.activeElement?.id ?? null);
}

// The box on show, if any: one that is leaving the page is hidden already.
export const BOITE = '#boite[open]:not(.partie)';

export async function boiteOuverte(page) {
  return (await page.$(BOITE)) !== null;
}

// The open box as a pupil reads it: caption, which sign, text (line breaks as on screen), and
// its buttons' captions.
export async function lireBoite(page) {
  await page.waitForSelector(BOITE);
  return page.$eval(BOITE, (b) => ({
    titre: b.querySelector('#boite-titre').textContent,
    signe: [...b.querySelectorAll('.signe')].filter((s) => getComputedStyle(s).display !== 'none')
      .map((s) => s.id),
    texte: b.querySelector('#boite-texte').textContent,
    boutons: [...b.querySelectorAll('button')].map((o) => o.textContent),
  }));
}

// Does what closes the open box and waits until it is closed: hidden, before it leaves the
// page, or gone at once. The next box may already be open (the end follows the tenth verdict).
export async function fermer(page, action) {
  const boite = await page.waitForSelector(BOITE);
  await action();
  await page.waitForFunction((b) => !b.isConnected || b.classList.contains('partie'), {}, boite);
}

// Waits until the last box has left the page, a moment after it was closed.
export async function boitePartie(page) {
  await page.waitForFunction(() => !document.getElementById('boite'));
}

// Waits for the box, checks its caption and text, closes it with that key.
export async function fermerBoite(page, titre, texte, touche = 'Enter') {
  const boite = await lireBoite(page);
  const attendu = {titre, texte: texte.replace(/\r/g, '\n')};
  const lu = {titre: boite.titre, texte: boite.texte};
  assert.deepEqual(lu, attendu);
  await fermer(page, () => page.keyboard.press(touche));
}

// Types into the answer box as a pupil would: focused, all of it replaced.
export async function taper(page, texte) {
  await page.$eval('#EditSaisieEleve', (e) => {
    e.focus();
    e.select();
  });
  if (texte)
    await page.keyboard.type(texte);
  else
    await page.keyboard.press('Backspace');
}

// The score once the page has painted what the core last said.
export async function note(page) {
  await page.evaluate(() => new Promise((fait) => requestAnimationFrame(() => fait())));
  return legende(page, 'PanelNote');
}
