// The page in a school's platform, scorm-again's SCORM 1.2 run-time standing in for Moodle
// (plateforme.mjs, hote.html): what it reports of a whole exercise, in a frame and in a window;
// an exercise left and taken up; what the platform hands back when it is hostile, and a platform
// that fails.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';
import * as N from './navigateur.mjs';
import * as P from './plateforme.mjs';

const {ENREGISTRE, NON_ENREGISTRE, fixees, valeurs, repondre, ligne, derniereLigne} = P;
const FIN = '    Exercice terminé !    ';
const HEURE = /^\d{2}:\d{2}:\d{2}$/;
const DUREE = /^\d{4}:\d{2}:\d{2}\.\d{2}$/;

// A time of day as SCORM writes it, HH:MM:SS.
const heure = (ms) => [3_600_000, 60_000, 1000].map((u, i) => `${Math.floor(ms / u) % (i ? 60 : 24)}`
  .padStart(2, '0')).join(':');

describe(`the page in a SCORM 1.2 platform in ${N.NAVIGATEUR}`, () => {
  const navigateur = N.avecNavigateur();
  const serveur = P.avecServeur();

  for (const fenetre of [false, true]) {
    it(`reports a whole exercise ${fenetre ? 'from a window it opened' : 'from a frame'}: ` +
       'each answer, the score, incomplete then completed, one finish and nothing after it',
       async () => {
      // The platform sends each commit to its server, as Moodle does; the page sends nothing
      // (its face, its icon and its core are data inside it).
      const onglet = await navigateur().newPage();
      const demandes = [];
      const ecouter = (cible) => cible.on('request', (r) => {
        if (r.frame()?.url().endsWith('/kaldun.html') && !r.isNavigationRequest() &&
            !r.url().startsWith('data:'))
          demandes.push(r.url());
      });
      ecouter(onglet);
      onglet.on('popup', ecouter);
      const {hote, page} = await P.ouvrirDans(navigateur(), serveur(),
                                               {millisecondes: N.MILLISECONDES, fenetre, onglet,
                                                commit: '/commit'});
      const suite = N.tirages(N.MILLISECONDES, 10);
      // A refused text is not reported.
      await N.taper(page, 'abc');
      await page.keyboard.press('Enter');
      await N.fermerBoite(page, 'Avertissement', N.SAISIE_INCORRECTE);
      const justes = [];
      for (const [i] of suite.entries()) {
        // Each question a little longer, to see the time the pupil took.
        await N.reglerHorloge(page, N.MILLISECONDES + 1000 * (i + 1) ** 2 + 250);
        // A megabyte of leading zeros is read as one short number.
        const forme = i === 4 ? (n) => (n < 0 ? '-' : '') + '0'.repeat(1 << 20) + Math.abs(n) :
          (n) => `${n}`;
        justes.push(await repondre(page, i % 3 !== 2, forme));
        // Committed once the pupil has the window back, but the tenth.
        if (i < 9)
          await P.commits(hote, i + 2);
      }
      await N.fermerBoite(page, 'Information', FIN);
      assert.equal(await derniereLigne(page), ENREGISTRE);
      // A new attempt is the platform's to give.
      assert.equal(await page.$eval('#BoutonNouvelExercice', (b) => b.checkVisibility()), false);

      const {appels, commits, cmi} = await P.releve(hote);
      const interactions = Object.values(cmi.interactions);
      assert.equal(interactions.length, 10);
      const poses = fixees(appels);
      for (const [i, [a, b]] of suite.entries()) {
        const n = `cmi.interactions.${i}`;
        const somme = a + b;
        const pose = (champ) => poses.find(([e]) => e === `${n}.${champ}`)?.[1];
        assert.deepEqual(
          ['id', 'type', 'student_response', 'correct_responses.0.pattern', 'result']
            .map(pose),
          [`q${i + 1}_${N.texteOperande(a)}_${N.texteOperande(b)}`, 'numeric',
           `${justes[i] ? somme : somme + 1}`, `${somme}`, justes[i] ? 'correct' : 'wrong'],
          `answer ${i + 1}`);
        assert.match(pose('time'), HEURE);
        assert.match(pose('latency'), DUREE);
        // Asked when the last verdict was closed, answered so many seconds later.
        assert.equal(pose('time'), heure(N.MILLISECONDES + (i ? 1000 * i ** 2 + 250 : 0)));
        const secondes = (i + 1) ** 2 - (i ? i ** 2 : 0);
        assert.equal(pose('latency'),
                     `0000:${`${Math.floor(secondes / 60)}`.padStart(2, '0')}:` +
                       `${`${secondes % 60}`.padStart(2, '0')}.${i ? '00' : '25'}`, `answer ${i + 1}`);
      }
      // The score after each answer, as a percentage, committed once the pupil has the window
      // back; incomplete from the first question; the tenth answer, completed, at the end.
      let total = 0;
      assert.deepEqual(commits.map((c) => [c.cmi.core.score.raw, c.cmi.core.lesson_status]), [
        ['', 'incomplete'],
        ...justes.map((j, i) => [`${10 * (total += j)}`, i < 9 ? 'incomplete' : 'completed']),
      ]);
      assert.deepEqual([cmi.core.score.min, cmi.core.score.max], ['0', '100']);
      assert.deepEqual(valeurs(appels, 'cmi.core.exit').at(-1), '');
      const durees = valeurs(appels, 'cmi.core.session_time');
      assert.equal(durees.length, 1);
      assert.match(durees[0], DUREE);
      assert.deepEqual(appels.filter(([nom]) => nom === 'LMSInitialize').length, 1);
      assert.deepEqual(appels.filter(([nom]) => nom === 'LMSFinish').length, 1);
      assert.deepEqual(appels.at(-1), ['LMSFinish', '']);
      assert.deepEqual(demandes, []);
      // Leaving afterwards says nothing more.
      await hote.evaluate(() => {
        if (window.kaldunFenetre)
          window.kaldunFenetre.close();
        else
          document.getElementById('cadre').remove();
      });
      await new Promise((fin) => setTimeout(fin, 300));
      assert.deepEqual((await P.releve(hote)).appels.at(-1), ['LMSFinish', '']);
    });
  }

  it('keeps where the pupil left and goes on there: the same question and score, the questions ' +
     'the first sitting would have asked, numbered on', async () => {
    const suite = N.tirages(N.MILLISECONDES, 10);
    for (const k of [0, 4, 9]) {
      const premiere = await P.ouvrirDans(navigateur(), serveur(),
                                          {millisecondes: N.MILLISECONDES});
      let justes = 0;
      for (let i = 0; i < k; ++i)
        justes += await repondre(premiere.page, i % 2 === 0);
      // The pupil leaves: the page goes.
      await premiere.hote.evaluate(() => document.getElementById('cadre').remove());
      await premiere.hote.waitForFunction(() => window.kaldunAppels.at(-1)[0] === 'LMSFinish');
      const {appels, cmi} = await P.releve(premiere.hote);
      assert.equal(valeurs(appels, 'cmi.core.exit').at(-1), 'suspend', `k = ${k}`);
      assert.match(valeurs(appels, 'cmi.core.session_time').at(-1), DUREE);
      await premiere.hote.close();

      // Back the next day: the platform says so.
      const donnees = {...cmi, core: {...cmi.core, entry: 'resume', exit: '', session_time: ''}};
      const seconde = await P.ouvrirDans(navigateur(), serveur(),
                                         {millisecondes: N.MILLISECONDES + 86_000_000, donnees});
      assert.deepEqual(await N.question(seconde.page), suite[k].map(N.texteOperande), `k = ${k}`);
      assert.equal(await N.note(seconde.page), k ? `${justes} / ${k}` : '', `k = ${k}`);
      for (let i = k; i < 10; ++i)
        justes += await repondre(seconde.page, i % 2 === 0);
      await N.fermerBoite(seconde.page, 'Information', FIN);
      await seconde.page.waitForFunction(() => !document.getElementById('plateforme').hidden);
      const fin = await P.releve(seconde.hote);
      const ids = Object.values(fin.cmi.interactions).map((r) => r.id);
      assert.deepEqual(ids, suite.map(([a, b], i) =>
        `q${i + 1}_${N.texteOperande(a)}_${N.texteOperande(b)}`), `k = ${k}`);
      assert.deepEqual([fin.cmi.core.score.raw, fin.cmi.core.lesson_status],
                       [`${10 * justes}`, 'completed'], `k = ${k}`);
      await seconde.hote.close();
    }
  });

  it('starts a fresh exercise from the clock when what the platform hands back is not one',
     async () => {
    const [premiere] = N.tirages(N.MILLISECONDES, 1);
    for (const reprise of ['', 'n\'importe quoi', 'v1;1;3;4', 'v1;1;10;0', 'v1;01;2;1',
                           'v1;4294967296;1;0', 'v2;1;1;1', 'v1;1;1;1 ', `v1;${'9'.repeat(4090)}`,
                           'x'.repeat(4096)]) {
      const cas = JSON.stringify(reprise.slice(0, 30));
      const donnees = {suspend_data: reprise, core: {entry: 'resume'}};
      const {hote, page} = await P.ouvrirDans(navigateur(), serveur(),
                                               {millisecondes: N.MILLISECONDES, donnees});
      assert.deepEqual(await N.question(page), premiere.map(N.texteOperande), cas);
      assert.equal(await N.note(page), '', cas);
      await repondre(page, true);
      assert.equal(await N.note(page), '1 / 1', cas);
      await P.commits(hote, 2);
      const {cmi} = await P.releve(hote);
      assert.equal(cmi.core.score.raw, '10', cas);
      assert.equal(await page.$eval('#plateforme', (l) => l.hidden), true, cas);
      await hote.close();
    }
  });

  it('goes on when the platform fails, asks nothing more of a platform that threw or went, ' +
     'tries again what it refused, says once that the result is not recorded and never offers ' +
     'a new exercise', async () => {
    // Each way to fail (hote.html), the last call the page makes, and whether the pupil is told
    // at once (the platform is lost) or only at the end (each commit tried again).
    const pannes = [['initialisation', 'LMSInitialize', true], ['ecriture', 'LMSFinish', false],
                    ['commit', 'LMSFinish', false], ['exception', 'LMSCommit', true],
                    ['disparition', 'LMSCommit', true]];
    for (const [panne, dernier, aussitot] of pannes) {
      const {hote, page} = await P.ouvrirDans(navigateur(), serveur(),
                                               {millisecondes: N.MILLISECONDES, panne});
      const erreurs = [];
      hote.on('pageerror', (e) => erreurs.push(e.message));
      hote.on('console', (m) => {
        if (m.location()?.url?.endsWith('/kaldun.html'))
          erreurs.push(m.text());
      });
      let justes = 0;
      for (let i = 0; i < 10; ++i)
        justes += await repondre(page, i % 2 === 0);
      assert.equal(await ligne(page), aussitot ? NON_ENREGISTRE : null, panne);
      await N.fermerBoite(page, 'Information', FIN);
      // The score in the window, the line focused; a new attempt is the platform's to give.
      assert.equal(await derniereLigne(page), NON_ENREGISTRE, panne);
      assert.equal(await N.note(page), `${justes} / 10`, panne);
      assert.equal(await page.$eval('#BoutonNouvelExercice', (b) => b.checkVisibility()), false);
      // What the page asked of the platform, its questions on an error aside.
      const appels = (await P.releve(hote)).appels.filter(([nom]) => nom !== 'LMSGetLastError');
      assert.equal(appels.at(-1)[0], dernier, `${panne}: ${JSON.stringify(appels.slice(-2))}`);
      assert.equal(appels.filter(([nom]) => nom === 'LMSFinish').length,
                   dernier === 'LMSFinish' ? 1 : 0, panne);
      assert.deepEqual(erreurs, [], panne);
      await hote.close();
    }
  });
});
