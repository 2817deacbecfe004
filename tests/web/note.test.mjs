// The grade in a school's platform, scorm-again's SCORM 1.2 run-time standing in for Moodle
// (plateforme.mjs, hote.html): what a class really does to the activity (a finished attempt
// opened again, a strict platform, a dropped network, a page restored by Back, keys pressed
// twice) and what the platform holds afterwards.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';
import * as N from './navigateur.mjs';
import * as P from './plateforme.mjs';

const {ENREGISTRE, NON_ENREGISTRE, fixees, valeurs, repondre, ligne, finir, partir} = P;

// What a class really does to the activity: the result the platform has recorded is never
// lowered, reset or lost.
describe(`the grade in a SCORM 1.2 platform in ${N.NAVIGATEUR}`, () => {
  const navigateur = N.avecNavigateur();
  const serveur = P.avecServeur();

  const REVISION = 'Révision : cet exercice n\'est pas enregistré.';
  // An attempt already completed, as the platform hands it back: 7 right of 10, each answer in
  // its report.
  const TERMINEE = {
    core: {lesson_status: 'completed', score: {raw: '70', min: '0', max: '100'}},
    interactions: Object.fromEntries(Array.from({length: 10}, (_, i) => [i, {
      id: `q${i + 1}_${i}+1`, type: 'numeric', student_response: `${i + 1 + (i >= 7)}`,
      result: i < 7 ? 'correct' : 'wrong'}])),
  };
  // Where an exercise stands after so many answers, so many right: questions drawn on from a
  // state of the random source.
  const reprise = (calculs, justes) => ({core: {entry: 'resume', lesson_status: 'incomplete'},
                                        suspend_data: `v1;305419896;${calculs};${justes}`});

  const ouvrir = (reglages) =>
    P.ouvrirDans(navigateur(), serveur(), {millisecondes: N.MILLISECONDES, ...reglages});

  const compter = (appels, nom) => appels.filter(([n]) => n === nom).length;

  // A preview of an attempt not begun writes as it opens that it was only looked at, and
  // nothing else.
  const PARCOURUE = [['LMSSetValue', 'cmi.core.lesson_status', 'browsed'], ['LMSCommit', '']];
  for (const {cas, core, terminee, attendue, bout, ecrites = []} of [
    {cas: 'in review mode on a completed attempt', terminee: true,
     core: {lesson_mode: 'review', credit: 'no-credit', entry: ''},
     attendue: `${REVISION} Ton résultat enregistré : 7 / 10`},
    {cas: 'in browse mode', core: {lesson_mode: 'browse', credit: 'no-credit'},
     attendue: REVISION, ecrites: PARCOURUE},
    {cas: 'in browse mode, to the end', core: {lesson_mode: 'browse', credit: 'no-credit'},
     attendue: REVISION, ecrites: PARCOURUE, bout: true},
    {cas: 'in browse mode on an attempt begun', core: {lesson_mode: 'browse', credit: 'no-credit',
                                                       lesson_status: 'incomplete'},
     attendue: REVISION},
    {cas: 'in normal mode without credit', core: {lesson_mode: 'normal', credit: 'no-credit'},
     attendue: REVISION},
    {cas: 'on a completed attempt opened again for credit, to the end', terminee: true, bout: true,
     core: {lesson_mode: 'normal', credit: 'credit', entry: ''},
     attendue: `${REVISION} Ton résultat enregistré : 7 / 10`},
  ]) {
    it(`writes ${ecrites.length ? 'only that it was looked at' : 'nothing'} ${cas}, says so and ` +
       'gives the result that stands', async () => {
      const donnees = terminee ? {...TERMINEE, core: {...TERMINEE.core, ...core}} : {core};
      const {hote, page} = await ouvrir({donnees});
      assert.equal(await ligne(page), attendue);
      for (let i = 0; i < (bout ? 10 : 3); ++i)
        await repondre(page, i % 2 === 0);
      if (bout)
        assert.equal(await finir(page), attendue);
      else
        await partir(hote, {finit: false});
      // Not even a finish: Moodle's sends the total time as this window counts it.
      const {appels, cmi} = await P.releve(hote);
      assert.deepEqual(appels.filter(([nom]) => ['LMSSetValue', 'LMSCommit', 'LMSFinish']
        .includes(nom)), ecrites);
      assert.equal(cmi.core.score.raw, terminee ? '70' : '');
      assert.deepEqual(Object.values(cmi.interactions).map((r) => r.id),
                       terminee ? Object.values(TERMINEE.interactions).map((r) => r.id) : []);
      const statut = terminee ? 'completed' : ecrites.length ? 'browsed' : core.lesson_status;
      if (statut)
        assert.equal(cmi.core.lesson_status, statut);
      await hote.close();
    });
  }

  it('goes on with an attempt the platform ended and left to resume, and never writes its ' +
     'status', async () => {
    // A platform that judges passed or failed itself, from a mastery score, as the pupil leaves.
    const donnees = {...reprise(7, 5), core: {entry: 'resume', lesson_status: 'failed'}};
    const {hote, page} = await ouvrir({donnees});
    assert.equal(await N.note(page), '5 / 7');
    for (let i = 0; i < 3; ++i)
      await repondre(page, true);
    assert.equal(await finir(page), ENREGISTRE);
    const {appels, cmi} = await P.releve(hote);
    assert.deepEqual(valeurs(appels, 'cmi.core.lesson_status'), []);
    assert.deepEqual([cmi.core.score.raw, cmi.core.lesson_status], ['80', 'failed']);
    await hote.close();
  });

  it('records the score, status and where to go on when the platform implements no ' +
     'interactions nor score bounds, and asks for them once', async () => {
    const refus = [['LMSSetValue', '^cmi\\.(interactions\\.|core\\.score\\.(min|max)$)', null,
                    401]];
    const {hote, page} = await ouvrir({refus, donnees: reprise(7, 5)});
    let justes = 5;
    for (let i = 0; i < 3; ++i) {
      justes += await repondre(page, i !== 1);
      if (i < 2)
        await P.commits(hote, i + 2);
    }
    assert.equal(await finir(page), ENREGISTRE);
    const {appels, commits, cmi} = await P.releve(hote);
    // Each answer's commit holds the grade and where to go on; the end's, the grade alone.
    assert.deepEqual(commits.map((c) => [c.cmi.core.lesson_status, c.cmi.core.exit,
                                         /^v1;\d+;\d;\d$/.test(c.cmi.suspend_data)]),
                     [['incomplete', 'suspend', true], ['incomplete', 'suspend', true],
                      ['incomplete', 'suspend', true], ['completed', '', false]]);
    assert.deepEqual([cmi.core.score.raw, cmi.core.lesson_status, cmi.suspend_data],
                     [`${10 * justes}`, 'completed', '']);
    assert.deepEqual(cmi.interactions, {});
    const demandes = (motif) => fixees(appels).filter(([e]) => motif.test(e)).length;
    assert.deepEqual([demandes(/^cmi\.interactions\./), demandes(/\.score\.min$/),
                      demandes(/\.score\.max$/)], [1, 1, 1]);
    await hote.close();
  });

  it('goes on with strict interaction ids once the platform refuses a readable one', async () => {
    const refus = [['LMSSetValue', '^cmi\\.interactions\\.\\d+\\.id$', '[^A-Za-z0-9_]', 405]];
    const {hote, page} = await ouvrir({refus});
    const suite = N.tirages(N.MILLISECONDES, 3);
    for (let i = 0; i < 3; ++i)
      await repondre(page, true);
    await partir(hote);
    const {appels, cmi} = await P.releve(hote);
    const strict = (n) => (n < 0 ? `m${-n}` : `p${n}`);
    assert.deepEqual(Object.values(cmi.interactions).map((r) => [r.id, r.result]),
                     suite.map(([a, b], i) => [`q${i + 1}_${strict(a)}_${strict(b)}`, 'correct']));
    assert.deepEqual(valeurs(appels, 'cmi.interactions.0.id'),
                     [`q1_${N.texteOperande(suite[0][0])}_${N.texteOperande(suite[0][1])}`,
                      `q1_${strict(suite[0][0])}_${strict(suite[0][1])}`]);
    assert.equal(cmi.core.score.raw, '30');
    await hote.close();
  });

  it('makes good a failed commit with the next one, and says nothing of it', async () => {
    // The first commit begins the attempt: the fifth is the fourth answer's.
    const {hote, page} = await ouvrir({echecs: {LMSCommit: [5]}});
    let justes = 0;
    for (let i = 0; i < 10; ++i) {
      justes += await repondre(page, i % 3 !== 0);
      if (i < 9)
        await P.commits(hote, i + 2);
      assert.equal(await ligne(page), null, `answer ${i + 1}`);
    }
    assert.equal(await finir(page), ENREGISTRE);
    const {appels, commits, cmi} = await P.releve(hote);
    // The answers' commits that landed: from the fifth answer's on, each holds every answer; the
    // tenth's is the end's.
    const tenus = commits.slice(1).map((c) => Object.keys(c.cmi.interactions).length);
    assert.deepEqual(tenus, [1, 2, 3, 5, 6, 7, 8, 9, 10]);
    assert.deepEqual([cmi.core.score.raw, cmi.core.lesson_status], [`${10 * justes}`, 'completed']);
    assert.equal(compter(appels, 'LMSFinish'), 1);
    await hote.close();
  });

  // The end: a start, two answers and their commits, then the tenth answer's, the end's commit
  // (the fourth) and the finish.
  // A value the end's commit lost is written back as the platform holds it (70), committed, then
  // written again (80), for a run-time that sends only what changed.
  for (const {cas, echecs, attendue, scores} of [
    {cas: 'the end\'s commit failed, what it carried sent again with the finish',
     echecs: {LMSCommit: [4]}, attendue: ENREGISTRE, scores: ['70', '80', '70', '80']},
    {cas: 'the finish failed, having carried only the time', echecs: {LMSFinish: [1]},
     attendue: ENREGISTRE, scores: ['60', '70', '80']},
    {cas: 'the end\'s commit, the one sending its values back and the finish failed',
     echecs: {LMSCommit: [4, 5], LMSFinish: [1]}, attendue: NON_ENREGISTRE,
     scores: ['70', '80', '70', '80']},
  ]) {
    it(`says what the platform holds at the end: ${cas}; it finishes once`, async () => {
      const {hote, page} = await ouvrir({echecs, donnees: reprise(7, 5)});
      for (let i = 0; i < 3; ++i) {
        await repondre(page, true);
        if (i < 2)
          await P.commits(hote, i + 2);
      }
      assert.equal(await ligne(page), null);
      assert.equal(await finir(page), attendue);
      const {appels} = await P.releve(hote);
      const faits = appels.filter(([nom]) => nom !== 'LMSGetLastError');
      assert.deepEqual(faits.at(-1), ['LMSFinish', '']);
      assert.equal(compter(faits, 'LMSFinish'), 1);
      assert.deepEqual(valeurs(appels, 'cmi.core.score.raw').slice(-scores.length), scores);
      assert.equal(valeurs(appels, 'cmi.core.score.raw').length, scores.length === 4 ? 5 : 3);
      await hote.close();
    });
  }

  it('measures how long the pupil took on the monotonic clock, whatever the wall clock does',
     async () => {
    const {hote, page} = await ouvrir();
    await N.reglerHorloge(page, N.MILLISECONDES + 3000);
    await repondre(page, true);
    // The computer sets its clock an hour back, then two seconds pass.
    await N.corrigerHorloge(page, N.MILLISECONDES + 3000 - 3_600_000);
    await N.reglerHorloge(page, N.MILLISECONDES + 5000 - 3_600_000);
    await repondre(page, false);
    await partir(hote);
    const {appels} = await P.releve(hote);
    assert.deepEqual([0, 1].map((n) => valeurs(appels, `cmi.interactions.${n}.latency`)[0]),
                     ['0000:00:03.00', '0000:00:02.00']);
    assert.deepEqual(valeurs(appels, 'cmi.core.session_time'), ['0000:00:05.00']);
    await hote.close();
  });

  it('reports every answer judged before a frame is painted, in order', async () => {
    // A tab in the background paints no frame: the page's frames are held, then let go. The
    // driver's, which it waits on, are not.
    const {hote, page} = await ouvrir({});
    const suite = N.tirages(N.MILLISECONDES, 2);
    await page.evaluate(() => {
      const vraie = window.requestAnimationFrame.bind(window);
      window.kaldunTrames = [];
      window.requestAnimationFrame = (f) => (new Error().stack.includes('/kaldun.html') ?
        window.kaldunTrames.push(f) : vraie(f));
    });
    await repondre(page, true);
    await repondre(page, false);
    assert.deepEqual((await P.releve(hote)).cmi.interactions, {});
    await page.evaluate(() => window.kaldunTrames.splice(0).forEach((f) => f(0)));
    await hote.waitForFunction(() => Object.keys(window.API.renderCommitCMI(true).cmi.interactions)
      .length === 2 && window.kaldunCommits.length);
    const {cmi} = await P.releve(hote);
    assert.deepEqual(Object.values(cmi.interactions).map((r) => [r.id, r.result]),
                     suite.map(([a, b], i) =>
                       [`q${i + 1}_${N.texteOperande(a)}_${N.texteOperande(b)}`,
                        i ? 'wrong' : 'correct']));
    assert.equal(cmi.core.score.raw, '10');
    await hote.close();
  });

  it('counts nothing twice and loses nothing when Enter is pressed again as a box closes, or ' +
     'before the last box opens', async () => {
    const {hote, page} = await ouvrir({});
    for (let i = 0; i < 10; ++i) {
      const somme = await N.somme(page);
      await N.taper(page, `${somme}`);
      await page.keyboard.press('Enter');
      const boite = await page.waitForSelector(N.BOITE);
      if (i === 9) {
        // The tenth verdict closed, Enter again in the pause before the last box.
        await N.fermer(page, () => page.keyboard.press('Enter'));
        await page.keyboard.press('Enter');
        break;
      }
      if (i % 3 === 0) {
        // Enter twice at once: the box closes, and the second finds the box it closed or the
        // empty answer box.
        await page.keyboard.press('Enter');
        await page.keyboard.press('Enter');
      } else {
        await N.fermer(page, () => page.keyboard.press('Enter'));
        if (i % 3 === 1) {
          // Back in the answer box while the box leaves the page: Enter in the empty box.
          await page.waitForFunction(() => document.activeElement?.id === 'EditSaisieEleve' &&
                                     document.querySelector('#boite.partie'));
          await page.keyboard.press('Enter');
          await N.fermerBoite(page, 'Avertissement', N.SAISIE_INCORRECTE);
        }
      }
      // The verdict's box has gone; an empty answer is refused, and counts nothing.
      await page.waitForFunction((b) => !b.isConnected || b.classList.contains('partie'), {},
                                 boite);
      await page.waitForFunction(() => document.activeElement?.id === 'EditSaisieEleve' ||
                                 document.querySelector('#boite[open]:not(.partie)'));
      if (await N.boiteOuverte(page))
        await N.fermerBoite(page, 'Avertissement', N.SAISIE_INCORRECTE);
    }
    assert.equal(await finir(page), ENREGISTRE);
    const {appels, cmi} = await P.releve(hote);
    assert.equal(Object.keys(cmi.interactions).length, 10);
    assert.deepEqual([cmi.core.score.raw, cmi.core.lesson_status], ['100', 'completed']);
    // Each answer counted once: the score written only ever goes up, a tenth at a time.
    const scores = valeurs(appels, 'cmi.core.score.raw').map(Number);
    assert.ok(scores.every((n, i) => n % 10 === 0 && n > (scores[i - 1] ?? 0)), `${scores}`);
    assert.equal(scores.at(-1), 100);
    assert.equal(await N.note(page), '10 / 10');
    await hote.close();
  });

  it('keeps the session of a page kept to come back to by Back, and goes on reporting',
     async () => {
    const {hote, page} = await ouvrir({donnees: reprise(5, 3)});
    let justes = 3;
    for (let i = 0; i < 3; ++i)
      justes += await repondre(page, true);
    const revenue = await P.allerEtRevenir(hote);
    let {appels} = await P.releve(hote);
    assert.equal(compter(appels, 'LMSFinish'), 0);
    assert.equal(valeurs(appels, 'cmi.core.exit').at(-1), 'suspend');
    assert.equal(appels.filter(([nom]) => nom !== 'LMSGetLastError').at(-1)[0], 'LMSCommit');
    for (let i = 0; i < 2; ++i)
      justes += await repondre(revenue, i === 0);
    assert.equal(await finir(revenue), ENREGISTRE);
    let cmi;
    ({appels, cmi} = await P.releve(hote));
    // Each answer at its own number: the five the platform never held stand empty before them.
    assert.deepEqual(Object.values(cmi.interactions).map((r) => /^(q\d+)_|^$/.exec(r.id)?.[1] ?? ''),
                     ['', '', '', '', '', 'q6', 'q7', 'q8', 'q9', 'q10']);
    assert.deepEqual([cmi.core.score.raw, cmi.core.lesson_status], [`${10 * justes}`, 'completed']);
    assert.equal(compter(appels, 'LMSFinish'), 1);
    await hote.close();
  });

  it('says once that the result cannot be recorded when the platform closed the session ' +
     'meanwhile and refuses a new one', async () => {
    const {hote, page} = await ouvrir({finit: true, donnees: reprise(7, 5)});
    await repondre(page, true);
    const revenue = await P.allerEtRevenir(hote);
    assert.equal(await ligne(revenue), NON_ENREGISTRE);
    for (let i = 0; i < 2; ++i)
      await repondre(revenue, true);
    assert.equal(await finir(revenue), NON_ENREGISTRE);
    const {appels} = await P.releve(hote);
    assert.equal(compter(appels, 'LMSInitialize'), 2);
    await hote.close();
  });
});
