// The page in a school's platform, scorm-again's SCORM 1.2 run-time standing in for Moodle
// (plateforme.mjs, hote.html): what it reports of a whole exercise, in a frame and in a window;
// an exercise left and taken up; what the platform hands back when it is hostile, and a platform
// that fails.
import assert from 'node:assert/strict';
import {after, before, describe, it} from 'node:test';
import * as N from './navigateur.mjs';
import * as P from './plateforme.mjs';

const FIN = '    Exercice terminé !    ';
const HEURE = /^\d{2}:\d{2}:\d{2}$/;
const DUREE = /^\d{4}:\d{2}:\d{2}\.\d{2}$/;
const ENREGISTRE = 'Ton résultat a été enregistré.';
const NON_ENREGISTRE = 'Ton résultat n\'a pas pu être enregistré.';

// The values the page set, by element, in order.
const fixees = (appels) => appels.filter(([nom]) => nom === 'LMSSetValue')
  .map(([, element, valeur]) => [element, valeur]);
const valeurs = (appels, element) => fixees(appels).filter(([e]) => e === element)
  .map(([, v]) => v);

// A time of day as SCORM writes it, HH:MM:SS.
const heure = (ms) => [3_600_000, 60_000, 1000].map((u, i) => `${Math.floor(ms / u) % (i ? 60 : 24)}`
  .padStart(2, '0')).join(':');

// Answers the question on show, right or wrong, written as given (pasted); closes the verdict;
// returns whether it was right.
async function repondre(page, juste, forme = (n) => `${n}`) {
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

// The platform's line under the window, or null while it is hidden.
const ligne = (page) => page.$eval('#plateforme', (l) => (l.hidden ? null : l.textContent));

// The exercise over: the line focused, then told, by the region that tells the score; its text.
async function derniereLigne(page) {
  await page.waitForFunction(() => document.activeElement?.id === 'plateforme' &&
                             document.getElementById('plateforme').textContent &&
                             document.getElementById('plateforme').textContent ===
                               document.getElementById('annonce').textContent);
  return ligne(page);
}

describe(`the page in a SCORM 1.2 platform in ${N.NAVIGATEUR}`, () => {
  const navigateur = N.avecNavigateur();
  let serveur;
  before(async () => {
    serveur = await P.servir();
  });
  after(() => serveur?.fermer());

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
      const {hote, page} = await P.ouvrirDans(navigateur(), serveur,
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
          [`q${i + 1}_${N.texteOperande(a)}+${N.texteOperande(b)}`, 'numeric',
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
      // The score after each answer, as a percentage; incomplete from the first question,
      // completed with the tenth answer and at the end.
      let total = 0;
      assert.deepEqual(commits.map((c) => [c.cmi.core.score.raw, c.cmi.core.lesson_status]), [
        ['', 'incomplete'],
        ...justes.map((j, i) => [`${10 * (total += j)}`, i < 9 ? 'incomplete' : 'completed']),
        [`${10 * total}`, 'completed'],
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
      const premiere = await P.ouvrirDans(navigateur(), serveur, {millisecondes: N.MILLISECONDES});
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
      const seconde = await P.ouvrirDans(navigateur(), serveur,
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
        `q${i + 1}_${N.texteOperande(a)}+${N.texteOperande(b)}`), `k = ${k}`);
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
      const {hote, page} = await P.ouvrirDans(navigateur(), serveur,
                                               {millisecondes: N.MILLISECONDES, donnees});
      assert.deepEqual(await N.question(page), premiere.map(N.texteOperande), cas);
      assert.equal(await N.note(page), '', cas);
      await repondre(page, true);
      assert.equal(await N.note(page), '1 / 1', cas);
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
      const {hote, page} = await P.ouvrirDans(navigateur(), serveur,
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

// What a class really does to the activity: the result the platform has recorded is never
// lowered, reset or lost.
describe(`the grade in a SCORM 1.2 platform in ${N.NAVIGATEUR}`, () => {
  const navigateur = N.avecNavigateur();
  let serveur;
  before(async () => {
    serveur = await P.servir();
  });
  after(() => serveur?.fermer());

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
    P.ouvrirDans(navigateur(), serveur, {millisecondes: N.MILLISECONDES, ...reglages});

  // The pupil leaves: the frame goes, the page finishes what it can.
  async function partir(hote) {
    await hote.evaluate(() => document.getElementById('cadre').remove());
    await hote.waitForFunction(() => window.kaldunAppels.some(([nom]) => nom === 'LMSFinish'));
  }

  // The end box closed; the line focused and told, and no new exercise offered.
  async function finir(page) {
    await N.fermerBoite(page, 'Information', FIN);
    const texte = await derniereLigne(page);
    assert.equal(await page.$eval('#BoutonNouvelExercice', (b) => b.checkVisibility()), false);
    return texte;
  }

  const compter = (appels, nom) => appels.filter(([n]) => n === nom).length;

  for (const {cas, core, terminee, attendue, bout} of [
    {cas: 'in review mode on a completed attempt', terminee: true,
     core: {lesson_mode: 'review', credit: 'no-credit', entry: ''},
     attendue: `${REVISION} Ton résultat enregistré : 7 / 10`},
    {cas: 'in browse mode', core: {lesson_mode: 'browse', credit: 'no-credit'},
     attendue: REVISION},
    {cas: 'in normal mode without credit', core: {lesson_mode: 'normal', credit: 'no-credit'},
     attendue: REVISION},
    {cas: 'on a completed attempt opened again for credit, to the end', terminee: true, bout: true,
     core: {lesson_mode: 'normal', credit: 'credit', entry: ''},
     attendue: `${REVISION} Ton résultat enregistré : 7 / 10`},
  ]) {
    it(`writes nothing ${cas}, says so and gives the result that stands`, async () => {
      const donnees = terminee ? {...TERMINEE, core: {...TERMINEE.core, ...core}} : {core};
      const {hote, page} = await ouvrir({donnees});
      assert.equal(await ligne(page), attendue);
      for (let i = 0; i < (bout ? 10 : 3); ++i)
        await repondre(page, i % 2 === 0);
      if (bout)
        assert.equal(await finir(page), attendue);
      else
        await partir(hote);
      const {appels, cmi} = await P.releve(hote);
      assert.deepEqual(appels.filter(([nom]) => ['LMSSetValue', 'LMSCommit'].includes(nom)), []);
      assert.equal(compter(appels, 'LMSFinish'), 1);
      assert.equal(cmi.core.score.raw, terminee ? '70' : '');
      assert.deepEqual(Object.values(cmi.interactions).map((r) => r.id),
                       terminee ? Object.values(TERMINEE.interactions).map((r) => r.id) : []);
      if (terminee)
        assert.equal(cmi.core.lesson_status, 'completed');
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
    for (let i = 0; i < 3; ++i)
      justes += await repondre(page, i !== 1);
    assert.equal(await finir(page), ENREGISTRE);
    const {appels, commits, cmi} = await P.releve(hote);
    // Each answer's commit holds the grade and where to go on; the end's, the grade alone.
    assert.deepEqual(commits.map((c) => [c.cmi.core.lesson_status, c.cmi.core.exit,
                                         /^v1;\d+;\d;\d$/.test(c.cmi.suspend_data)]),
                     [['incomplete', 'suspend', true], ['incomplete', 'suspend', true],
                      ['incomplete', 'suspend', true], ['completed', '', false],
                      ['completed', '', false]]);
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
                     [`q1_${N.texteOperande(suite[0][0])}+${N.texteOperande(suite[0][1])}`,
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
      assert.equal(await ligne(page), null, `answer ${i + 1}`);
    }
    assert.equal(await finir(page), ENREGISTRE);
    const {appels, commits, cmi} = await P.releve(hote);
    // The answers' commits that landed: from the fifth answer's on, each holds every answer.
    const tenus = commits.slice(1, -1).map((c) => Object.keys(c.cmi.interactions).length);
    assert.deepEqual(tenus, [1, 2, 3, 5, 6, 7, 8, 9, 10]);
    assert.deepEqual([cmi.core.score.raw, cmi.core.lesson_status], [`${10 * justes}`, 'completed']);
    assert.equal(compter(appels, 'LMSFinish'), 1);
    await hote.close();
  });

  it('says the result could not be recorded when the end\'s commit fails, and finishes',
     async () => {
    // A start, three answers, the end: the fifth commit.
    const {hote, page} = await ouvrir({echecs: {LMSCommit: [5]}, donnees: reprise(7, 5)});
    for (let i = 0; i < 3; ++i)
      await repondre(page, true);
    assert.equal(await ligne(page), null);
    assert.equal(await finir(page), NON_ENREGISTRE);
    const appels = (await P.releve(hote)).appels.filter(([nom]) => nom !== 'LMSGetLastError');
    assert.deepEqual(appels.at(-1), ['LMSFinish', '']);
    assert.equal(compter(appels, 'LMSFinish'), 1);
    await hote.close();
  });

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
    await hote.waitForFunction(() => window.kaldunCommits.length === 3);
    const {cmi} = await P.releve(hote);
    assert.deepEqual(Object.values(cmi.interactions).map((r) => [r.id, r.result]),
                     suite.map(([a, b], i) =>
                       [`q${i + 1}_${N.texteOperande(a)}+${N.texteOperande(b)}`,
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
    assert.equal(valeurs(appels, 'cmi.core.score.raw').length, 11);
    assert.equal(await N.note(page), '10 / 10');
    await hote.close();
  });

  // The platform's page goes elsewhere and comes back by Back: the browser kept both, the
  // page in the platform's frame with them. The driver loses the frame: it is reached through
  // the platform's page.
  async function allerEtRevenir(hote) {
    await hote.evaluate(() => {
      location.href = '/ailleurs';
    });
    await hote.waitForFunction(() => location.pathname === '/ailleurs');
    await hote.evaluate(() => history.back());
    await hote.waitForFunction(() => location.pathname === '/hote.html' &&
                               document.getElementById('cadre')?.contentWindow?.Module);
    return P.vueParLHote(hote);
  }

  it('keeps the session of a page kept to come back to by Back, and goes on reporting',
     async () => {
    const {hote, page} = await ouvrir({donnees: reprise(5, 3)});
    let justes = 3;
    for (let i = 0; i < 3; ++i)
      justes += await repondre(page, true);
    const revenue = await allerEtRevenir(hote);
    let {appels} = await P.releve(hote);
    assert.equal(compter(appels, 'LMSFinish'), 0);
    assert.equal(valeurs(appels, 'cmi.core.exit').at(-1), 'suspend');
    assert.equal(appels.filter(([nom]) => nom !== 'LMSGetLastError').at(-1)[0], 'LMSCommit');
    for (let i = 0; i < 2; ++i)
      justes += await repondre(revenue, i === 0);
    assert.equal(await finir(revenue), ENREGISTRE);
    let cmi;
    ({appels, cmi} = await P.releve(hote));
    assert.equal(Object.keys(cmi.interactions).length, 5);
    assert.deepEqual([cmi.core.score.raw, cmi.core.lesson_status], [`${10 * justes}`, 'completed']);
    assert.equal(compter(appels, 'LMSFinish'), 1);
    await hote.close();
  });

  it('says once that the result cannot be recorded when the platform closed the session ' +
     'meanwhile and refuses a new one', async () => {
    const {hote, page} = await ouvrir({finit: true, donnees: reprise(7, 5)});
    await repondre(page, true);
    const revenue = await allerEtRevenir(hote);
    assert.equal(await ligne(revenue), NON_ENREGISTRE);
    for (let i = 0; i < 2; ++i)
      await repondre(revenue, true);
    assert.equal(await finir(revenue), NON_ENREGISTRE);
    const {appels} = await P.releve(hote);
    assert.equal(compter(appels, 'LMSInitialize'), 2);
    await hote.close();
  });
});
