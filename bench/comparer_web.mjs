// The web page against its yardstick, the same window with its operands written in and no
// WebAssembly: time from navigation to the first question painted, in headless Chromium at full
// speed and with its processor 4 and 6 times slower (as a school's cheapest tablet), and in
// Firefox, the two pages alternating after a warm-up; then the page's size, part by part; then
// the answer, Enter to its verdict box drawn, with a school's platform (scorm-again, each commit a
// synchronous request answered after 100 ms, as Moodle's can take), in the same frame of the
// same host without one, and alone; then how long a pupil's inputs wait through a whole sitting
// on a platform whose requests are late, the pupil taking their time at the first question or
// typing as soon as it shows. Rows of the same table as comparer.py.
// Usage: node bench/comparer_web.mjs WEB_BUILD_DIRECTORY [RUNS]
import {mkdtempSync, readFileSync, rmSync, statSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {pathToFileURL} from 'node:url';
import * as N from '../tests/web/navigateur.mjs';
import * as P from '../tests/web/plateforme.mjs';

const construction = resolve(process.argv[2] ?? 'build-web');
const essais = Number(process.argv[3] ?? 60);
const pages = {
  kaldun: `${construction}/kaldun.html`,
  temoin: `${construction}/temoin.html`,
};

// Runs in the page before its own scripts: once a frame is about to show a question, the time
// just after that frame is painted, from the navigation's start.
function guetter() {
  const voir = () => {
    if (document.getElementById('PanelEntier1')?.textContent) {
      setTimeout(() => {
        globalThis.kaldunPeinte = performance.now();
      }, 0);
      return;
    }
    requestAnimationFrame(voir);
  };
  requestAnimationFrame(voir);
}

// One load, in Chromium with its processor `lenteur` times slower if asked.
async function mesurer(navigateur, chemin, lenteur = 1) {
  const page = await navigateur.newPage();
  if (lenteur !== 1)
    await (await page.createCDPSession()).send('Emulation.setCPUThrottlingRate', {rate: lenteur});
  await page.evaluateOnNewDocument(guetter);
  await page.goto(pathToFileURL(chemin).href);
  const temps = await page.waitForFunction(() => globalThis.kaldunPeinte).then((h) => h.jsonValue());
  await page.close();
  return temps;
}

// Both pages loaded in turn `essais` times after 3 of warm-up, in that browser: each one's times.
async function alterner(navigateur, lenteur = 1) {
  const series = {kaldun: [], temoin: []};
  for (const chemin of Object.values(pages)) {
    for (let i = 0; i < 3; ++i)
      await mesurer(navigateur, chemin, lenteur);
  }
  for (let i = 0; i < essais; ++i) {
    for (const [nom, chemin] of Object.entries(pages))
      series[nom].push(await mesurer(navigateur, chemin, lenteur));
  }
  return series;
}

const mediane = (serie) => {
  const triee = [...serie].sort((a, b) => a - b);
  const m = triee.length >> 1;
  return triee.length % 2 ? triee[m] : (triee[m - 1] + triee[m]) / 2;
};

// The 95 % interval of median(a) / median(b), by resampling both.
function intervalle(a, b, tirages = 2000) {
  let graine = 1;
  const hasard = () => ((graine = (graine * 1103515245 + 12345) % 2 ** 31) / 2 ** 31);
  const tirer = (serie) => serie.map(() => serie[Math.floor(hasard() * serie.length)]);
  const rapports = Array.from({length: tirages}, () => mediane(tirer(a)) / mediane(tirer(b)))
    .sort((x, y) => x - y);
  return [rapports[Math.floor(0.025 * tirages)], rapports[Math.floor(0.975 * tirages)]];
}

const ligne = (mesure, a, b, unite, [bas, haut] = []) =>
  `| ${`${mesure} (${unite})`.padEnd(56)} | ${a.toFixed(2).padStart(10)} | ` +
  `${b === undefined ? ''.padStart(10) : b.toFixed(2).padStart(10)} | ` +
  `${!b ? ''.padStart(5) : (a / b).toFixed(2).padStart(5)} |` +
  (bas === undefined ? '' : ` ${bas.toFixed(2)} to ${haut.toFixed(2)} |`);

// Where a load's main thread spends its time until the first question is painted: each trace
// event's own time on that thread (its thread time, less the events within it), by what it does.
const TRAVAUX = [
  ['WebAssembly (compiling, instantiating)', /^wasm\.|^v8\.wasm|Wasm/],
  ['scripts: compiling', /^v8\.compile$|^V8\.Compile|CompileScript|v8\.parseOnBackground/],
  ['scripts: running', /^v8\.run$|^FunctionCall$|^EvaluateScript$|RunMicrotasks|TimerFire|FireAnimationFrame|EventDispatch/],
  ['reading the HTML', /^ParseHTML$|HTMLDocumentParser|TextResourceDecoder|AppendBytes/],
  ['reading the style', /parseStyleSheet|ParseAuthorStyleSheet/],
  ['style and layout', /UpdateLayoutTree|RecalcStyle|^Layout$|performLayout/],
  ['painting', /^Paint$|PrePaint|^Commit$|Raster|UpdateLayer/],
  ['the face', /Font/],
];
const AUTRE = 'the rest (loading, the browser\'s own tasks)';

async function ventiler(navigateur, chemin) {
  const page = await navigateur.newPage();
  await page.evaluateOnNewDocument(() => {
    const voir = () => {
      if (document.getElementById('PanelEntier1')?.textContent) {
        setTimeout(() => performance.mark('kaldun-peinte'));
        return;
      }
      requestAnimationFrame(voir);
    };
    requestAnimationFrame(voir);
  });
  const dossier = mkdtempSync(join(tmpdir(), 'kaldun-trace-'));
  const fichier = join(dossier, 'trace.json');
  await page.tracing.start({path: fichier, categories: [
    'devtools.timeline', 'v8', 'v8.wasm', 'blink', 'loading', 'blink.user_timing',
    'disabled-by-default-v8.compile']});
  await page.goto(pathToFileURL(chemin).href);
  await page.waitForFunction(() => performance.getEntriesByName('kaldun-peinte').length);
  await page.tracing.stop();
  await page.close();
  const {traceEvents: evenements} = JSON.parse(readFileSync(fichier, 'utf8'));
  rmSync(dossier, {recursive: true, force: true});
  const chargement = evenements.find((e) => e.name === 'CommitLoad' &&
                                     e.args?.data?.url?.endsWith('.html'));
  const debut = Math.max(...evenements.filter((e) => e.name === 'navigationStart' &&
    e.pid === chargement.pid && e.ts <= chargement.ts).map((e) => e.ts));
  const fin = evenements.find((e) => e.name === 'kaldun-peinte' && e.pid === chargement.pid).ts;
  const siens = evenements.filter((e) => e.pid === chargement.pid && e.tid === chargement.tid &&
    e.ph === 'X' && e.ts >= debut && e.ts < fin).sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const propre = new Map(siens.map((e) => [e, e.tdur ?? e.dur]));
  const pile = [];
  for (const e of siens) {
    while (pile.length && pile.at(-1).ts + pile.at(-1).dur <= e.ts)
      pile.pop();
    if (pile.length)
      propre.set(pile.at(-1), propre.get(pile.at(-1)) - (e.tdur ?? e.dur));
    pile.push(e);
  }
  const temps = Object.fromEntries([...TRAVAUX.map(([nom]) => [nom, 0]), [AUTRE, 0]]);
  for (const [e, duree] of propre)
    temps[TRAVAUX.find(([, motif]) => motif.test(e.name))?.[0] ?? AUTRE] += duree / 1000;
  return temps;
}

// The processor as fast as it is, then 4 and 6 times slower (Chromium's own throttling).
const LENTEURS_PROCESSEUR = [1, 4, 6];
const premieres = new Map();
const travaux = {kaldun: [], temoin: []};
const navigateur = await N.lancer();
try {
  for (const lenteur of LENTEURS_PROCESSEUR)
    premieres.set(lenteur, await alterner(navigateur, lenteur));
  for (let i = 0; i < Math.min(essais, 20); ++i) {
    for (const [nom, chemin] of Object.entries(pages))
      travaux[nom].push(await ventiler(navigateur, chemin));
  }
} finally {
  await navigateur.close();
}
// Firefox, at its own speed: its driver cannot slow it.
const firefox = await N.lancer('firefox');
let premieresFirefox;
try {
  premieresFirefox = await alterner(firefox);
} finally {
  await firefox.close();
}

// Runs in the page, or the frame it is in, before its own scripts: when Enter goes down, and
// when the frame that draws the next box begins. The page's own work queued for after that frame
// (a report to the platform) comes after it.
function chronometrer() {
  addEventListener('keydown', (e) => {
    if (e.key === 'Enter')
      globalThis.kaldunEntree = performance.now();
  }, true);
  new MutationObserver((changements) => {
    if (changements.some((c) => [...c.addedNodes].some((n) => n.localName === 'dialog'))) {
      requestAnimationFrame(() => {
        globalThis.kaldunBoite = performance.now();
      });
    }
  }).observe(document, {childList: true, subtree: true});
}

// One answer, from Enter to its box drawn; the box is then closed.
async function repondre(page) {
  const somme = await N.somme(page);
  await page.$eval('#EditSaisieEleve', (e, texte) => {
    globalThis.kaldunBoite = undefined;
    e.value = texte;
    e.focus();
  }, `${somme}`);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => globalThis.kaldunBoite !== undefined);
  const temps = await page.evaluate(() => globalThis.kaldunBoite - globalThis.kaldunEntree);
  await N.fermer(page, () => page.keyboard.press('Enter'));
  return temps;
}

// The page in the platform, in the same frame of the same host with no platform, or alone,
// opened anew every nine answers, before the last.
async function ouvrirReponses(navigateur, serveur, cote) {
  const onglet = await navigateur.newPage();
  await onglet.evaluateOnNewDocument(chronometrer);
  if (cote === 'seule') {
    const adresse = pathToFileURL(pages.kaldun).href;
    return {onglet, page: await N.ouvrir(navigateur, {page: onglet, adresse})};
  }
  const reglages = cote === 'plateforme' ? {commit: '/commit'} : {absente: true};
  return {onglet, ...await P.ouvrirDans(navigateur, serveur, {onglet, ...reglages})};
}

const reponses = {seule: [], cadre: [], plateforme: []};
const serveur = await P.servir({attente: 100, page: pages.kaldun});
const navigateurReponses = await N.lancer();
try {
  const ouverts = {};
  for (let i = 0; i < essais + 3; ++i) {
    for (const cote of Object.keys(reponses)) {
      if (i % 9 === 0) {
        await ouverts[cote]?.onglet.close();
        ouverts[cote] = await ouvrirReponses(navigateurReponses, serveur, cote);
      }
      // A tab behind another draws no frame.
      await ouverts[cote].onglet.bringToFront();
      const temps = await repondre(ouverts[cote].page);
      // The first three of each are warm-up.
      if (i >= 3)
        reponses[cote].push(temps);
    }
  }
} finally {
  await navigateurReponses.close();
  await serveur.fermer();
}

// A whole sitting on a platform whose run-time does what Moodle's does (a synchronous request
// per commit), each request answered so many milliseconds late, by a pupil who works each sum
// out 1.5 s and reads each verdict 0.5 s: every key's, Enter's and closing Enter's wait in the
// page, from the browser's having it to the frame that shows what it did.
async function seanceLente(navigateur, serveur, lenteur, numero, vif) {
  const {hote, page} = await P.ouvrirDans(navigateur, serveur, {
    plateforme: 'moodle', lenteur, essai: `banc-${numero}`, chronometre: true});
  for (let i = 0; i < 10; ++i)
    await P.repondreAuRythme(page, i, i % 3 !== 2, vif && i === 0 ? {reflechir: 0} : {});
  await N.fermerBoite(page, 'Information', N.EXERCICE_TERMINE);
  await P.derniereLigne(page);
  const attentes = (await P.attentes(page)).map(([, ms]) => ms).sort((a, b) => a - b);
  await hote.close();
  return attentes;
}

// Each lateness, for a pupil who works the first sum out as the others and for one who types it
// as soon as it shows (`vif`).
const LENTEURS = [0, 1000, 3000];
const seances = new Map();
const serveurLent = await P.servir({page: pages.kaldun});
const navigateurLent = await N.lancer();
try {
  let numero = 0;
  for (const vif of [false, true]) {
    for (const lenteur of LENTEURS) {
      seances.set(`${lenteur} ${vif}`,
                  await seanceLente(navigateurLent, serveurLent, lenteur, numero++, vif));
    }
  }
} finally {
  await navigateurLent.close();
  await serveurLent.fermer();
}
const centile = (serie, p) => serie[Math.floor(p * (serie.length - 1))];

for (const [lenteur, series] of premieres) {
  console.log(ligne(lenteur === 1 ? 'web: navigation to first question painted' :
    `web: first question, processor ${lenteur} times slower`, mediane(series.kaldun),
                    mediane(series.temoin), 'ms', intervalle(series.kaldun, series.temoin)));
}
console.log(ligne('web: first question in Firefox', mediane(premieresFirefox.kaldun),
                  mediane(premieresFirefox.temoin), 'ms',
                  intervalle(premieresFirefox.kaldun, premieresFirefox.temoin)));
for (const travail of [...TRAVAUX.map(([nom]) => nom), AUTRE]) {
  console.log(ligne(`web: first question, main thread: ${travail}`,
                    mediane(travaux.kaldun.map((t) => t[travail])),
                    mediane(travaux.temoin.map((t) => t[travail])), 'ms'));
}
console.log(ligne('web: first question, main thread in all',
                  mediane(travaux.kaldun.map((t) => Object.values(t).reduce((a, b) => a + b))),
                  mediane(travaux.temoin.map((t) => Object.values(t).reduce((a, b) => a + b))),
                  'ms'));
console.log(ligne('web: kaldun.html against the yardstick page', statSync(pages.kaldun).size / 1024,
                  statSync(pages.temoin).size / 1024, 'KiB'));
// The page's parts, as the browser reads them: the yardstick has the same style and markup.
const html = readFileSync(pages.kaldun);
const octets = (motif) => Buffer.byteLength(motif.exec(html.toString('utf8'))?.[1] ?? '');
const noyau = /<script id="noyau" type="application\/wasm;base64">([A-Za-z0-9+/=]+)</;
const [script, runtime] = [...html.toString('utf8').matchAll(/<script>([\s\S]*?)<\/script>/g)]
  .map(([, code]) => Buffer.byteLength(code));
const style = octets(/<style>([\s\S]*?)<\/style>/);
const face = octets(/url\(\s*"?(data:font\/woff2;base64,[^")]*)"?\s*\)/);
const parties = [
  ['its WebAssembly, as carried (base64)', octets(noyau)],
  ['its WebAssembly, decoded', Buffer.from(noyau.exec(html.toString('latin1'))[1], 'base64').length],
  ['its script', script],
  ['the core\'s runtime (emscripten)', runtime],
  ['its style, the face excluded', style - face],
  ['the face (WOFF2, base64)', face],
];
for (const [partie, taille] of parties)
  console.log(ligne(`web: ${partie}`, taille / 1024, undefined, 'KiB'));
console.log(ligne('web: its markup and the rest', (html.length - parties.reduce(
  (total, [partie, taille]) => total + (partie.includes('decoded') ? 0 : taille), 0)) / 1024,
                  undefined, 'KiB'));
console.log(ligne('web: Enter to box drawn, platform vs same frame',
                  mediane(reponses.plateforme), mediane(reponses.cadre), 'ms',
                  intervalle(reponses.plateforme, reponses.cadre)));
console.log(ligne('web: Enter to box drawn, platform vs page alone',
                  mediane(reponses.plateforme), mediane(reponses.seule), 'ms',
                  intervalle(reponses.plateforme, reponses.seule)));
for (const [vif, lenteur] of [false, true].flatMap((v) => LENTEURS.slice(1).map((l) => [v, l]))) {
  const rapide = seances.get(`0 ${vif}`);
  const lente = seances.get(`${lenteur} ${vif}`);
  const titre = `web: each request ${lenteur / 1000} s late vs at once,${
    vif ? ' typing at once,' : ''}`;
  console.log(ligne(`${titre} inputs' wait, 95th pct`, centile(lente, 0.95), centile(rapide, 0.95),
                    'ms'));
  console.log(ligne(`${titre} longest wait`, lente.at(-1), rapide.at(-1), 'ms'));
  console.log(ligne(`${titre} inputs over 100 ms`, lente.filter((ms) => ms > 100).length,
                    rapide.filter((ms) => ms > 100).length, `of ${lente.length}`));
}
console.log(`\n${essais} loads of each page in headless Chromium at each processor speed, and in ` +
            'headless Firefox, alternating, after 3 of warm-up;');
console.log(`${Math.min(essais, 20)} loads of each traced at full speed: each row the median of ` +
            'the main thread\'s own time in that work (the rows\' medians need not add up);');
console.log(`${essais} answers in each, alternating, after 3 of warm-up;`);
console.log('one sitting of ten answers for each lateness of the platform\'s requests and each ' +
            'pupil.');
