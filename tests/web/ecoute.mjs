// What Orca says of the page in a browser started as a desktop starts it (bureau.mjs), step by
// step: each step's keys, then everything Orca said until it is quiet. What a blind pupil must
// hear of the window and its boxes is checked here for every test that plays the page by keys.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {mkdirSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import * as B from './bureau.mjs';
import * as N from './navigateur.mjs';

// What Orca says, its closing full stop aside: it adds one after a word, not after a bracket.
const sansPoint = (p) => p.replace(/\.$/, '');
export const QUESTION = /^(\(-\d+\)|\d+) \+ (\(-\d+\)|\d+)$/;
const lu = (texte) => texte.replace(/\s+/g, ' ').trim();

export const REFUS = sansPoint(`Avertissement ${lu(N.SAISIE_INCORRECTE)}`);
export const EXACT = `Information ${lu(N.CALCUL_EXACT)}`;
export const FIN = `Information ${lu(N.EXERCICE_TERMINE)}`;
export const faux = (somme) => `Information ${lu(N.calculFaux(somme))}`;

// The browser, from the command line as a desktop opens a file or an address, with a profile
// of its own and its accessibility on.
export function lancerNavigateur(bureau, adresse) {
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
    commande = ['/usr/bin/firefox-esr', '--profile', profil, '--no-remote', adresse];
  } else {
    commande = ['/usr/bin/chromium', `--user-data-dir=${profil}`, '--force-renderer-accessibility',
                '--no-sandbox', '--disable-gpu', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run',
                '--no-default-browser-check', adresse];
  }
  const navigateur = spawn(commande[0], commande.slice(1),
                           {env: bureau.env, stdio: 'ignore', detached: true});
  bureau.processus.unshift(navigateur);
}

// The steps of one desktop's play, and what must be heard of them.
export function auditeur(bureau) {
  // Where the utterances of the step under way start.
  let debut = 0;
  const dites = () => B.paroles(bureau).slice(debut).map(sansPoint);

  // Does what a step does, waits until Orca has said what it must, then until it is quiet;
  // returns everything it said meanwhile.
  async function etape(action, attendues) {
    debut = B.paroles(bureau).length;
    await action();
    await B.jusqua(() => attendues.every((a) => dites().includes(a)),
                   () => `Orca did not say ${JSON.stringify(attendues)}; it said ` +
                     JSON.stringify(dites()), 30_000);
    await B.silence(bureau);
    return dites();
  }

  // The page opens: what Orca says until it has told a question and is quiet.
  async function ouverture() {
    await etape(() => {}, ['Ta réponse entry']);
    await B.jusqua(() => dites().some((d) => QUESTION.test(d)), 'no question');
    await B.silence(bureau);
    return dites();
  }

  const une = (dites, phrase) =>
    assert.equal(dites.filter((d) => d === phrase).length, 1,
                 `« ${phrase} » once in ${JSON.stringify(dites)}`);

  // The answer box and the question, then Orca's focus mode, where keys are typed: what the
  // pupil must hear whenever the focus comes back to the answer box. Returns the question's sum.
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

  // The answers, from the one on show to the tenth, each right or wrong as `juste(numero)`
  // says, typed and checked by keys: each verdict once, the answer box, the next question and
  // the score once after each box, the tenth score before the end box and nothing of the
  // question drawn after it. Returns what was said as the end box closed (`derniere` must be
  // among it).
  async function dixReponses(somme, premiere, juste, derniere) {
    let justes = premiere.justes;
    for (let numero = premiere.numero; numero <= 10; ++numero) {
      const reponse = juste(numero) ? somme : somme + 1;
      let dit = await etape(() => {
        B.touche(bureau, 'ctrl+a');
        B.taper(bureau, `${reponse}`);
      }, [`${reponse}`.at(-1)]);
      sansCommande(dit);
      const verdict = juste(numero) ? EXACT : faux(somme);
      dit = await etape(() => B.touche(bureau, 'Return'), [verdict]);
      une(dit, verdict);
      justes += juste(numero);
      const score = `Score : ${justes} / ${numero}`;
      if (numero < 10) {
        dit = await etape(() => B.touche(bureau, 'Return'), ['Ta réponse entry', score]);
        une(dit, score);
        somme = saisieEtQuestion(dit);
        continue;
      }
      dit = await etape(() => B.touche(bureau, 'Return'), [score, FIN]);
      une(dit, score);
      une(dit, FIN);
      assert.ok(!dit.some((d) => QUESTION.test(d)), JSON.stringify(dit));
    }
    const dit = await etape(() => B.touche(bureau, 'Return'), [derniere]);
    assert.ok(!dit.some((d) => QUESTION.test(d)), JSON.stringify(dit));
    return dit;
  }

  return {etape, ouverture, une, saisieEtQuestion, sansCommande, dixReponses};
}
