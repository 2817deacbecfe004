// What a blind pupil hears of the page: Debian's Orca on a desktop of the test's own, the page
// opened in the browser as a double click opens it, the whole exercise played by keys through
// the X server. Each question is answered from what Orca said of it. The browser is named by
// KALDUN_NAVIGATEUR (chromium or firefox), the page by KALDUN_PAGE.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {mkdirSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe, it} from 'node:test';
import * as B from './bureau.mjs';
import * as N from './navigateur.mjs';

// What Orca says, its closing full stop aside: it adds one after a word, not after a bracket.
const sansPoint = (p) => p.replace(/\.$/, '');
const QUESTION = /^(\(-\d+\)|\d+) \+ (\(-\d+\)|\d+)$/;
const lu = (texte) => texte.replace(/\s+/g, ' ').trim();

// The browser, from the command line as a desktop opens a file, with a profile of its own and
// its accessibility on.
function lancerNavigateur(bureau) {
  const profil = join(bureau.maison, 'profil');
  mkdirSync(profil);
  let commande;
  if (N.NAVIGATEUR === 'firefox') {
    writeFileSync(join(profil, 'user.js'), Object.entries({
      'accessibility.force_disabled': -1,
      'browser.shell.checkDefaultBrowser': false,
      'browser.aboutwelcome.enabled': false,
      'datareporting.policy.dataSubmissionEnabled': false,
      'toolkit.telemetry.reportingpolicy.firstRun': false,
      'browser.startup.homepage_override.mstone': 'ignore',
    }).map(([nom, valeur]) => `user_pref(${JSON.stringify(nom)}, ${JSON.stringify(valeur)});\n`)
      .join(''));
    commande = ['/usr/bin/firefox-esr', '--profile', profil, '--no-remote', N.PAGE];
  } else {
    commande = ['/usr/bin/chromium', `--user-data-dir=${profil}`, '--force-renderer-accessibility',
                '--no-sandbox', '--disable-gpu', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run',
                '--no-default-browser-check', N.PAGE];
  }
  const navigateur = spawn(commande[0], commande.slice(1),
                           {env: bureau.env, stdio: 'ignore', detached: true});
  bureau.processus.unshift(navigateur);
}

describe(`what Orca says of the page in ${N.NAVIGATEUR}`, () => {
  let bureau;
  // Where the utterances of the step under way start.
  let debut = 0;

  before(async () => {
    bureau = await B.ouvrirBureau();
    lancerNavigateur(bureau);
  });
  after(() => bureau && B.fermerBureau(bureau));

  // Does what a step does, waits until Orca has said what it must, then until it is quiet;
  // returns everything it said meanwhile.
  async function etape(action, attendues) {
    debut = B.paroles(bureau).length;
    await action();
    const dites = () => B.paroles(bureau).slice(debut).map(sansPoint);
    await B.jusqua(() => attendues.every((a) => dites().includes(a)),
                   () => `Orca did not say ${JSON.stringify(attendues)}; it said ` +
                     JSON.stringify(dites()), 30_000);
    await B.silence(bureau);
    return dites();
  }

  const une = (dites, phrase) =>
    assert.equal(dites.filter((d) => d === phrase).length, 1,
                 `« ${phrase} » once in ${JSON.stringify(dites)}`);

  // The answer box and the question, then Orca's focus mode, where keys are typed: what the
  // pupil must hear whenever the focus comes back to the answer box. Returns the question.
  function saisieEtQuestion(dites, texte = '') {
    const saisie = dites.findIndex((d) => d === `Ta réponse entry${texte ? ` ${texte}` : ''}`);
    assert.ok(saisie >= 0, `« Ta réponse » in ${JSON.stringify(dites)}`);
    const questions = dites.filter((d) => QUESTION.test(d));
    assert.ok(questions.length >= 1, `a question in ${JSON.stringify(dites)}`);
    assert.ok(dites.indexOf('Focus mode', saisie) > saisie,
              `focus mode after « Ta réponse » in ${JSON.stringify(dites)}`);
    const [, a, b] = QUESTION.exec(questions.at(-1));
    return Number(a.replace(/[()]/g, '')) + Number(b.replace(/[()]/g, ''));
  }

  // Orca's commands never run in place of the digits a pupil types.
  const sansCommande = (dites) =>
    assert.ok(!dites.some((d) => /heading|Wrapping|No more|link/.test(d)), JSON.stringify(dites));

  const refus = sansPoint(`Avertissement ${lu(N.SAISIE_INCORRECTE)}`);
  const exact = `Information ${lu(N.CALCUL_EXACT)}`;
  const faux = (somme) => `Information ${lu(N.calculFaux(somme))}`;

  it('speaks the title, the answer box, every box once, each score, the end and a new ' +
     'exercise, and leaves Orca typing in the answer box after each box', async () => {
    // The page opens: the answer box and the first question, where keys are typed.
    let dites = await etape(() => {}, ['Ta réponse entry']);
    await B.jusqua(() => B.paroles(bureau).slice(debut).some((d) => QUESTION.test(sansPoint(d))),
                   'no question');
    await B.silence(bureau);
    dites = B.paroles(bureau).slice(debut).map(sansPoint);
    let somme = saisieEtQuestion(dites);
    // Orca's "read title".
    dites = await etape(() => B.touche(bureau, 'Insert+KP_Enter'), []);
    assert.ok(dites.some((d) => d.startsWith(N.TITRE)), JSON.stringify(dites));

    // A refused text: the warning once; back in the answer box, the text and the question
    // still there.
    await etape(() => B.taper(bureau, 'abc'), ['c']);
    dites = await etape(() => B.touche(bureau, 'Return'), [refus]);
    une(dites, refus);
    dites = await etape(() => B.touche(bureau, 'Return'), ['Ta réponse entry abc']);
    assert.equal(saisieEtQuestion(dites, 'abc'), somme);

    let justes = 0;
    for (let numero = 1; numero <= 10; ++numero) {
      const juste = numero % 3 !== 1;
      const reponse = juste ? somme : somme + 1;
      dites = await etape(() => {
        B.touche(bureau, 'ctrl+a');
        B.taper(bureau, `${reponse}`);
      }, [`${reponse}`.at(-1)]);
      sansCommande(dites);
      const verdict = juste ? exact : faux(somme);
      dites = await etape(() => B.touche(bureau, 'Return'), [verdict]);
      une(dites, verdict);
      justes += juste;
      const score = `Score : ${justes} / ${numero}`;
      if (numero < 10) {
        dites = await etape(() => B.touche(bureau, 'Return'), ['Ta réponse entry', score]);
        une(dites, score);
        somme = saisieEtQuestion(dites);
        continue;
      }
      // The tenth: its score, then the end; nothing of the question drawn after it.
      const fin = `Information ${lu(N.EXERCICE_TERMINE)}`;
      dites = await etape(() => B.touche(bureau, 'Return'), [score, fin]);
      une(dites, score);
      une(dites, fin);
      assert.ok(!dites.some((d) => QUESTION.test(d)), JSON.stringify(dites));
      dites = await etape(() => B.touche(bureau, 'Return'), ['Nouvel exercice push button']);
      assert.ok(!dites.some((d) => QUESTION.test(d)), JSON.stringify(dites));
    }

    // « Nouvel exercice »: a new question, typed into at once.
    dites = await etape(() => B.touche(bureau, 'Return'), ['Ta réponse entry']);
    somme = saisieEtQuestion(dites);
    dites = await etape(() => B.taper(bureau, `${somme}`), [`${somme}`.at(-1)]);
    sansCommande(dites);
    dites = await etape(() => B.touche(bureau, 'Return'), [exact]);
    une(dites, exact);
  });
});
