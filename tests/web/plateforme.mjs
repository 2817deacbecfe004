// A school's platform for the page's tests and its benchmark: a web server of the test's own on
// this machine serving the platform's page (hote.html, with scorm-again's run-time or one that
// does what Moodle's or Chamilo's does, executif.js), the exercise's page, a commit address that
// answers as Moodle's does, after a while if asked, and the attempts the platform keeps, stored
// as that platform's server stores them, after a while or refused with an error if asked; the
// page in it as a test drives and reads it, and what the platform holds.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {createRequire} from 'node:module';
import {fileURLToPath} from 'node:url';
import {after, before} from 'node:test';
import * as N from './navigateur.mjs';
import './executif.js';

const {Executif} = globalThis;

const RUNTIME = createRequire(import.meta.url).resolve('scorm-again/scorm12');

export async function servir({attente = 0, page = fileURLToPath(N.PAGE)} = {}) {
  const fichiers = {
    '/hote.html': [new URL('hote.html', import.meta.url), 'text/html; charset=utf-8'],
    '/scorm12.js': [RUNTIME, 'text/javascript; charset=utf-8'],
    '/executif.js': [new URL('executif.js', import.meta.url), 'text/javascript; charset=utf-8'],
    '/kaldun.html': [page, 'text/html; charset=utf-8'],
  };
  // The attempts, by name: each element as the platform's server stored it.
  const essais = new Map();
  const serveur = createServer((demande, reponse) => {
    const {pathname: chemin, searchParams: options} = new URL(demande.url, 'http://localhost');
    if (chemin.startsWith('/essai/')) {
      garder(essais, decodeURIComponent(chemin.slice('/essai/'.length)), options, demande,
             reponse);
      return;
    }
    if (chemin === '/commit') {
      demande.resume();
      demande.on('end', () => setTimeout(() => {
        reponse.writeHead(200, {'Content-Type': 'application/json'});
        reponse.end('{"result": true, "errorCode": 0}');
      }, attente));
      return;
    }
    // Somewhere else the pupil goes, before coming back by Back.
    if (chemin === '/ailleurs') {
      reponse.writeHead(200, {'Content-Type': 'text/html; charset=utf-8'});
      reponse.end('<!DOCTYPE html><html lang="fr"><title>Ailleurs</title><p>Ailleurs</p></html>');
      return;
    }
    // The exercise's page from a server that takes so many milliseconds to answer.
    const lent = /^\/lent\/(\d+)(\/kaldun\.html)$/.exec(chemin);
    if (lent) {
      setTimeout(() => {
        reponse.writeHead(200, {'Content-Type': fichiers[lent[2]][1]});
        reponse.end(readFileSync(fichiers[lent[2]][0]));
      }, Number(lent[1]));
      return;
    }
    const fichier = fichiers[chemin];
    if (!fichier) {
      reponse.writeHead(404);
      reponse.end();
      return;
    }
    reponse.writeHead(200, {'Content-Type': fichier[1]});
    reponse.end(readFileSync(fichier[0]));
  });
  await new Promise((fin) => serveur.listen(0, '127.0.0.1', fin));
  return {
    adresse: `http://127.0.0.1:${serveur.address().port}`,
    fermer: () => new Promise((fin) => serveur.close(fin)),
    essai: (nom) => ({...essais.get(nom)}),
    // How many of its requests the server has stored.
    recues: (nom) => essais.get(nom)?.[RECUES] ?? 0,
  };
}

// What Chamilo's server does not store: an empty suspend_data, a score of 0, the exit.
const CHAMILO_IGNORE = (element, valeur) => element === 'cmi.core.exit' ||
  (element === 'cmi.suspend_data' && valeur === '') ||
  (element === 'cmi.core.score.raw' && Number(valeur) === 0);

// The server's side of an attempt: the attempt as stored, or a request of the platform's page
// stored, each element as the form decodes it (a `+` not encoded is a space) and each session's
// time added to the total (in whole seconds by Chamilo's), as that platform's server does. The
// request's options: `attente`, milliseconds before it is answered; `erreur`, an HTTP status it
// is answered with instead, nothing stored.
const RECUES = Symbol('recues');
function garder(essais, nom, options, demande, reponse) {
  const essai = essais.get(nom) ?? {[RECUES]: 0};
  essais.set(nom, essai);
  let corps = '';
  demande.setEncoding('utf8');
  demande.on('data', (morceau) => {
    corps += morceau;
  });
  demande.on('end', () => setTimeout(() => {
    if (demande.method !== 'POST') {
      reponse.writeHead(200, {'Content-Type': 'application/json'});
      reponse.end(JSON.stringify(essai));
      return;
    }
    ++essai[RECUES];
    if (options.get('erreur')) {
      reponse.writeHead(Number(options.get('erreur')), {'Content-Type': 'text/html'});
      reponse.end('<html><body>Service indisponible</body></html>');
      return;
    }
    const chamilo = options.get('plateforme') === 'chamilo';
    for (const [element, valeur] of new URLSearchParams(corps)) {
      if (chamilo && CHAMILO_IGNORE(element, valeur))
        continue;
      if (element === 'cmi.core.session_time') {
        const temps = chamilo ? valeur.replace(/\.\d*$/, '') : valeur;
        essai['cmi.core.total_time'] = Executif.ajouter(essai['cmi.core.total_time'], temps);
      } else {
        essai[element] = valeur;
      }
    }
    reponse.writeHead(200, {'Content-Type': 'text/plain'});
    reponse.end('true\n0');
  }, Number(options.get('attente') ?? 0)));
}

// An attempt's answers as the teacher's report lists them, by index: each one's fields.
export function reponses(essai) {
  const liste = [];
  for (const [element, valeur] of Object.entries(essai)) {
    const [, n, champ] = /^cmi\.interactions\.(\d+)\.(.+)$/.exec(element) ?? [];
    if (n !== undefined)
      (liste[Number(n)] ??= {})[champ] = valeur;
  }
  return liste;
}

// One platform's server for a file's cases.
export function avecServeur() {
  let serveur;
  before(async () => {
    serveur = await servir();
  });
  after(() => serveur?.fermer());
  return () => serveur;
}

// The exercise's page as the test drives it, in a frame or a window: what the helpers of
// navigateur.mjs use of a tab, the keyboard being the tab's.
function vue(cible, onglet) {
  const vers = (nom) => cible[nom].bind(cible);
  return {
    $: vers('$'), $eval: vers('$eval'), $$eval: vers('$$eval'), evaluate: vers('evaluate'),
    waitForFunction: vers('waitForFunction'), waitForSelector: vers('waitForSelector'),
    keyboard: onglet.keyboard, cible,
  };
}

// Opens the platform with these settings (hote.html) and the page in it, its clock frozen at
// that millisecond of the day if one is given, timed as a pupil meets it if `chronometre`, in a
// new tab or the one given; returns the platform's tab and the page.
export async function ouvrirDans(navigateur, serveur, {millisecondes, onglet, chronometre,
                                                        ...reglages} = {}) {
  const hote = onglet ?? await navigateur.newPage();
  await hote.setViewport({width: 1000, height: 800});
  await N.preparer(hote, millisecondes);
  const questions = [];
  if (chronometre) {
    const nombre = (texte) => Number(texte.replace(/[()]/g, ''));
    await hote.exposeFunction('kaldunQuestionPosee', (a, b, posee) => {
      questions.push({somme: nombre(a) + nombre(b), posee});
    });
    await hote.evaluateOnNewDocument(chronometrer);
  }
  const adresse = `${serveur.adresse}/hote.html#${encodeURIComponent(JSON.stringify(reglages))}`;
  if (reglages.fenetre) {
    const ouverte = new Promise((fin) => hote.once('popup', fin));
    await hote.goto(adresse);
    const fenetre = await ouverte;
    await N.preparer(fenetre, millisecondes);
    await hote.evaluate(() => {
      window.kaldunFenetre.location.href = '/kaldun.html';
    });
    await fenetre.waitForFunction(() => location.pathname === '/kaldun.html');
    await N.premiereQuestion(fenetre);
    return {hote, page: vue(fenetre, fenetre)};
  }
  await hote.goto(adresse);
  if (chronometre) {
    // The driver asks nothing of the page until the pupil answers: a platform's request may be
    // holding it.
    await attendreQue(() => questions.length, 'the first question');
    const cadre = hote.frames().find((f) => f.url().endsWith('/kaldun.html'));
    return {hote, page: {...vue(cadre, hote), questions}};
  }
  const cadre = await (await hote.waitForSelector('#cadre')).contentFrame();
  await cadre.waitForFunction(() => document.getElementById('PanelEntier1')?.textContent);
  // The pupil clicks into the frame, as into any activity.
  await cadre.click('#EditSaisieEleve');
  await N.premiereQuestion(cadre);
  return {hote, page: {...vue(cadre, hote), questions}};
}

// Runs a function of the test's in the platform's page with the frame's document and window in
// place of its own (the frame's own policy forbids it code from a string): `selecteur` gives it
// the frame's element first, `tous` all of them. An element it was handed earlier is passed as
// {repere: n}, kept in the platform's page: a driver's handle to a framed element does not
// reach another realm in every browser.
function dansLeCadre(source, selecteur, tous, ...valeurs) {
  const w = document.getElementById('cadre').contentWindow;
  const f = new Function('document', 'window', 'getComputedStyle', 'requestAnimationFrame',
                         `return (${source});`)(w.document, w, w.getComputedStyle.bind(w),
                                                w.requestAnimationFrame.bind(w));
  const reperes = (window.kaldunReperes ??= []);
  valeurs = valeurs.map((v) => (v?.repere === undefined ? v : reperes[v.repere]));
  if (selecteur === null)
    return f(...valeurs);
  if (tous)
    return f([...w.document.querySelectorAll(selecteur)], ...valeurs);
  const element = w.document.querySelector(selecteur);
  if (!element)
    throw new Error(`no ${selecteur} in the frame`);
  return f(element, ...valeurs);
}

// The frame's element, kept in the platform's page: {repere: n}, or null.
function reperer(selecteur) {
  const element = document.getElementById('cadre').contentDocument.querySelector(selecteur);
  if (!element)
    return null;
  const reperes = (window.kaldunReperes ??= []);
  reperes.push(element);
  return {repere: reperes.length - 1};
}

// The page in the platform's frame, reached through the platform's page: the driver loses a
// frame whose page the browser brings back from its back/forward cache.
export function vueParLHote(hote) {
  return {
    $: (selecteur) => hote.evaluate(reperer, selecteur),
    $eval: (selecteur, f, ...valeurs) =>
      hote.evaluate(dansLeCadre, String(f), selecteur, false, ...valeurs),
    $$eval: (selecteur, f, ...valeurs) =>
      hote.evaluate(dansLeCadre, String(f), selecteur, true, ...valeurs),
    evaluate: (f, ...valeurs) => hote.evaluate(dansLeCadre, String(f), null, false, ...valeurs),
    waitForFunction: (f, options, ...valeurs) =>
      hote.waitForFunction(dansLeCadre, options, String(f), null, false, ...valeurs),
    waitForSelector: async (selecteur) => {
      await hote.waitForFunction(
        (s) => document.getElementById('cadre').contentDocument.querySelector(s), {}, selecteur);
      return hote.evaluate(reperer, selecteur);
    },
    keyboard: hote.keyboard,
    cible: hote,
  };
}

// The platform's page goes elsewhere and comes back by Back: the browser kept both, the page in
// the platform's frame with them. The driver loses the frame: it is reached through the
// platform's page.
export async function allerEtRevenir(hote) {
  await hote.evaluate(() => {
    location.href = '/ailleurs';
  });
  await hote.waitForFunction(() => location.pathname === '/ailleurs');
  await hote.evaluate(() => history.back());
  await hote.waitForFunction(() => location.pathname === '/hote.html' &&
                             document.getElementById('cadre')?.contentWindow?.Module);
  return vueParLHote(hote);
}

export const ENREGISTRE = 'Ton résultat a été enregistré.';
export const NON_ENREGISTRE = 'Ton résultat n\'a pas pu être enregistré. Ouvre à nouveau ' +
  'l\'activité : l\'exercice reprendra là où il a été enregistré.';
export const AUTRE_FENETRE = 'Cette fenêtre n\'est plus enregistrée : l\'exercice continue ' +
  'dans une autre.';

// A SCORM 1.2 span of time, HHHH:MM:SS.SS, in seconds.
export const secondes = (duree) => duree.split(':').reduce((total, n) => 60 * total + Number(n), 0);

// The values the page set, by element, in order.
export const fixees = (appels) => appels.filter(([nom]) => nom === 'LMSSetValue')
  .map(([, element, valeur]) => [element, valeur]);
export const valeurs = (appels, element) => fixees(appels).filter(([e]) => e === element)
  .map(([, v]) => v);

// Answers the question on show, right or wrong, written as given (pasted); closes the verdict;
// returns whether it was right.
export async function repondre(page, juste, forme = (n) => `${n}`) {
  const somme = await N.somme(page);
  await page.$eval('#EditSaisieEleve', (e, texte) => {
    e.value = texte;
    e.focus();
  }, juste ? forme(somme) : `${somme + 1}`);
  await page.keyboard.press('Enter');
  await N.lireBoite(page);
  await N.fermer(page, () => page.keyboard.press('Enter'));
  return juste;
}

// Waits until the page has made `n` commits in all.
export const commits = (hote, n) => hote.waitForFunction(
  (k) => window.kaldunAppels.filter(([nom]) => nom === 'LMSCommit').length >= k, {}, n);

// Runs in the exercise's page before its own scripts (ouvrirDans's `chronometre`): each question
// is told to the test's driver with the frame that shows it (on the wall clock, which the driver
// shares), through a binding that does not wait for the page, and each key the pupil presses is
// timed from the moment the browser had it to the frame that shows what it did (a digit in the
// answer box, a box open, a box gone), kept as [what it was ('touche', 'ouvrir', 'fermer'), its
// wait in milliseconds] (kaldunAttentes).
function chronometrer() {
  // Firefox runs it in a frame's first, empty document, whose window the page then takes over:
  // everything hangs on the window, and the page is recognised once it is parsed.
  if (window.kaldunAttentes)
    return;
  const ici = () => location.pathname.endsWith('/kaldun.html');
  window.kaldunAttentes = [];
  const horloge = () => performance.timeOrigin + performance.now();
  const ouverte = () => document.querySelector('#boite[open]:not(.partie)');
  let posee = '';
  const voirQuestion = () => {
    const operandes = ['PanelEntier1', 'PanelEntier2']
      .map((nom) => document.getElementById(nom)?.textContent ?? '');
    const question = operandes.join(' ');
    if (operandes[0] && question !== posee && !ouverte()) {
      window.kaldunQuestionPosee(...operandes, horloge());
      posee = question;
    }
    requestAnimationFrame(voirQuestion);
  };
  // The question is looked for from the first frame on, the one that shows it included: a
  // request the page makes just after that frame may hold it, and the pupil, who sees the
  // question, types meanwhile. Firefox's first, empty document is not the page: there the page
  // is looked at once it is parsed.
  let guette = false;
  const guetter = () => {
    if (!guette) {
      guette = true;
      requestAnimationFrame(voirQuestion);
    }
  };
  if (ici())
    guetter();
  // The pupil is in the activity's answer box from the start, as if they had clicked into it.
  addEventListener('DOMContentLoaded', () => {
    if (!ici())
      return;
    window.focus();
    document.getElementById('EditSaisieEleve').focus();
    guetter();
  });
  addEventListener('keydown', (e) => {
    if (!ici())
      return;
    const boite = ouverte();
    const [genre, fait] = e.key !== 'Enter' ? ['touche', () => true] :
      boite ? ['fermer', () => !boite.isConnected || boite.classList.contains('partie')] :
      ['ouvrir', () => ouverte()];
    const voir = () => {
      if (fait())
        window.kaldunAttentes.push([genre, performance.now() - e.timeStamp]);
      else
        requestAnimationFrame(voir);
    };
    requestAnimationFrame(voir);
  }, {capture: true});
}

export const attentes = (page) => page.evaluate(() => window.kaldunAttentes);

const pause = (ms) => new Promise((fin) => setTimeout(fin, ms));

// Waits, in the driver, until `condition()` holds, for 30 seconds at most.
async function attendreQue(condition, quoi) {
  for (const fin = Date.now() + 30_000; !condition(); await pause(10)) {
    if (Date.now() > fin)
      throw new Error(`not within 30 s: ${quoi}`);
  }
}

// Answers the `n`th question (from 0) as a pupil does, in a page opened with `chronometre`: works
// the sum out for `reflechir` milliseconds from the frame that showed it, types it a key every
// `frappe` milliseconds, checks it, reads the verdict for `lire` milliseconds and closes it. The
// pupil keeps their pace whatever the page does: a key is pressed when its time comes, handled
// or not the one before, and the verdict read from the moment the box opened. Returns whether
// it was right.
export async function repondreAuRythme(page, n, juste, {reflechir = 1500, lire = 500,
                                                        frappe = 80} = {}) {
  await attendreQue(() => page.questions.length > n, `question ${n + 1}`);
  const {somme, posee} = page.questions[n];
  await pause(posee + reflechir - Date.now());
  const appuyer = (touche) => page.keyboard.press(touche).catch(() => {});
  for (const touche of `${juste ? somme : somme + 1}`) {
    appuyer(touche);
    await pause(frappe);
  }
  // Handled, the box is open.
  await page.keyboard.press('Enter');
  await pause(lire);
  const fermee = appuyer('Enter');
  await page.waitForFunction(() => !document.querySelector('#boite[open]:not(.partie)'));
  await fermee;
  return juste;
}

// The platform's line under the window, or null while it is hidden.
export const ligne = (page) => page.$eval('#plateforme', (l) => (l.hidden ? null : l.textContent));

// The exercise over: the line focused, then told, by the region that tells the score; its text.
export async function derniereLigne(page) {
  await page.waitForFunction(() => document.activeElement?.id === 'plateforme' &&
                             document.getElementById('plateforme').textContent &&
                             document.getElementById('plateforme').textContent ===
                               document.getElementById('annonce').textContent);
  return ligne(page);
}

// The end box closed; the line focused and told, and no new exercise offered: its text.
export async function finir(page) {
  await N.fermerBoite(page, 'Information', N.EXERCICE_TERMINE);
  const texte = await derniereLigne(page);
  assert.equal(await page.$eval('#BoutonNouvelExercice', (b) => b.checkVisibility()), false);
  return texte;
}

// The pupil leaves: the frame goes, the page finishes what it can. A sitting that records
// nothing does not finish (`finit` false): a moment is left for it to do so all the same.
export async function partir(hote, {finit = true} = {}) {
  const avant = await hote.evaluate(() => window.kaldunAppels.length);
  await hote.evaluate(() => document.getElementById('cadre').remove());
  if (!finit) {
    await new Promise((fin) => setTimeout(fin, 500));
    return;
  }
  await hote.waitForFunction((n) => window.kaldunAppels.slice(n)
    .some(([nom]) => nom === 'LMSFinish'), {}, avant);
}

// What the platform holds: every call the page made, and scorm-again's data model at each commit
// and now.
export async function releve(hote) {
  return hote.evaluate(() => ({appels: window.kaldunAppels, commits: window.kaldunCommits,
                               cmi: window.API.renderCommitCMI?.(true).cmi}));
}
