// The grade on the platforms schools run, each with its own run-time (executif.js): one that
// does what Moodle 4.5's does (it sends only what changed, synchronously, and never again what a
// request answered with an error carried; tells the page a lost request went through; makes a
// preview completed at its finish; hands `entry` from the stored exit) and one that does what
// Chamilo 1.11's does (it never says to resume, sends in the background and says every request
// went, sends again at the finish what a commit sent, posts without encoding, blanks the answers
// of an earlier sitting). Each case is what a class does to the activity, checked on what that
// platform's server stored and on what the page said.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';
import * as N from './navigateur.mjs';
import * as P from './plateforme.mjs';

const {ENREGISTRE, NON_ENREGISTRE, AUTRE_FENETRE, valeurs, repondre, finir} = P;
const REVISION = 'Révision : cet exercice n\'est pas enregistré.';
const SUITE = N.tirages(N.MILLISECONDES, 10);
// Each answer's id as the report shows it.
const IDS = SUITE.map(([a, b], i) => `q${i + 1}_${N.texteOperande(a)}_${N.texteOperande(b)}`);
// Seven right answers of ten: the third, the sixth and the ninth wrong.
const JUSTE = (i) => i % 3 !== 2;

describe(`the grade on Moodle's and Chamilo's own run-times in ${N.NAVIGATEUR}`, () => {
  const navigateur = N.avecNavigateur();
  const serveur = P.avecServeur();
  let essais = 0;

  // A sitting on the attempt `essai` of that platform, in a new tab, at the play's clock.
  const seance = (plateforme, essai, reglages = {}) =>
    P.ouvrirDans(navigateur(), serveur(), {millisecondes: N.MILLISECONDES, plateforme, essai,
                                           ...reglages});

  const compter = async (hote, nom) =>
    (await P.releve(hote)).appels.filter(([n]) => n === nom).length;

  // Waits until the platform has made `n` requests in all.
  const requetes = (hote, n) =>
    hote.waitForFunction((k) => window.kaldunRequetes.length >= k, {}, n);

  // What `action` makes the platform send fares as `etat` says ('coupe' or 'erreur'); the
  // network is back once it has sent one request.
  async function enPanne(hote, etat, action) {
    const faites = await hote.evaluate((e) => {
      window.kaldunReseau = e;
      return window.kaldunRequetes.length;
    }, etat);
    const resultat = await action();
    await requetes(hote, faites + 1);
    await hote.evaluate(() => {
      window.kaldunReseau = 'ok';
    });
    return resultat;
  }

  // Questions `de` to `a` (excluded) answered, right as `juste` says, the clock a second on
  // before each answer; each committed, once the pupil has the window back, before the next,
  // unless the sitting is not recorded (`valide` false).
  async function jouer(page, de, a, juste = JUSTE, valide = true) {
    for (let i = de; i < a; ++i) {
      await N.reglerHorloge(page, N.MILLISECONDES + 1000 * (i + 1));
      const avant = await page.evaluate(() => parent.kaldunAppels
        .filter(([nom]) => nom === 'LMSCommit').length);
      await repondre(page, juste(i));
      if (valide && i < 9)
        await page.waitForFunction((n) => parent.kaldunAppels
          .filter(([nom]) => nom === 'LMSCommit').length > n, {}, avant);
    }
  }

  // The pupil leaves (P.partir). What the page sends as it goes may leave as a beacon: it is
  // waited for on the server.
  async function partir(hote, essai, options) {
    const avant = await hote.evaluate(() => window.kaldunRequetes.length);
    const recues = serveur().recues(essai);
    await P.partir(hote, options);
    const parties = await hote.evaluate((n) => window.kaldunRequetes.slice(n)
      .filter((r) => ['ok', 'balise'].includes(r.sort)).length, avant);
    for (let n = 0; serveur().recues(essai) < recues + parties; ++n) {
      assert.ok(n < 100, 'the last requests never reached the server');
      await new Promise((fin) => setTimeout(fin, 50));
    }
  }

  // The pupil comes (back) to the attempt: the exercise goes on at the question after the `k`
  // answered, with the score they made, and is played to the end, which the platform takes.
  async function reprendre(plateforme, essai, k) {
    const seconde = await seance(plateforme, essai);
    assert.deepEqual(await N.question(seconde.page), SUITE[k].map(N.texteOperande));
    const justes = SUITE.slice(0, k).filter((_, i) => JUSTE(i)).length;
    assert.equal(await N.note(seconde.page), k ? `${justes} / ${k}` : '');
    await jouer(seconde.page, k, 10);
    assert.equal(await finir(seconde.page), ENREGISTRE);
    return seconde;
  }

  // The attempt finished 7 / 10, every answer in the report under its own number: what each
  // case must end with, whatever befell it on the way. Chamilo stores neither an empty
  // suspend_data nor the exit.
  function termine(essai, ids = IDS) {
    assert.deepEqual([essai['cmi.core.lesson_status'], essai['cmi.core.score.raw'],
                      essai['cmi.core.exit'] ?? ''], ['completed', '70', '']);
    // Chamilo's server keeps the last one that was not empty: where the tenth answer was asked.
    assert.match(essai['cmi.suspend_data'], /^$|^v1;\d+;9;6$/);
    assert.deepEqual(Array.from(P.reponses(essai), (r) => r?.id), ids);
  }

  // A window left open on the activity: told that another has moved the exercise on, it says
  // so, and writes nothing more, not even a finish, whatever the pupil does in it.
  async function delaissee(fenetre, essai) {
    await fenetre.hote.bringToFront();
    await fenetre.page.waitForFunction(
      (t) => document.getElementById('plateforme').textContent === t, {}, AUTRE_FENETRE);
    const avant = (await P.releve(fenetre.hote)).appels.length;
    await repondre(fenetre.page, false);
    const recues = serveur().recues(essai);
    await fenetre.hote.evaluate(() => document.getElementById('cadre').remove());
    await new Promise((fin) => setTimeout(fin, 500));
    assert.deepEqual((await P.releve(fenetre.hote)).appels.slice(avant)
      .filter(([nom]) => ['LMSSetValue', 'LMSCommit', 'LMSFinish'].includes(nom)), []);
    assert.equal(serveur().recues(essai), recues);
  }

  const CAS = [
    {plateforme: 'moodle', cas: 'a preview before the attempt leaves it open: the sitting ' +
       'after it is recorded',
     async jouer(essai) {
       const apercu = await seance('moodle', essai, {apercu: true});
       assert.equal(await P.ligne(apercu.page), REVISION);
       await jouer(apercu.page, 0, 2, JUSTE, false);
       await partir(apercu.hote, essai, {finit: false});
       assert.deepEqual(serveur().essai(essai)['cmi.core.lesson_status'], 'browsed');
       const {hote} = await reprendre('moodle', essai, 0);
       termine(serveur().essai(essai));
       await Promise.all([apercu.hote.close(), hote.close()]);
     }},

    {plateforme: 'moodle', cas: 'a preview left open while the attempt is finished in another ' +
       'tab, then closed: the finished result stands, and the next visit is a review',
     async jouer(essai) {
       const apercu = await seance('moodle', essai, {apercu: true});
       await requetes(apercu.hote, 1);
       const {hote} = await reprendre('moodle', essai, 0);
       const temps = serveur().essai(essai)['cmi.core.total_time'];
       await partir(apercu.hote, essai, {finit: false});
       // The finished result stands, and so does its time.
       termine(serveur().essai(essai));
       assert.equal(serveur().essai(essai)['cmi.core.total_time'], temps);
       const revue = await seance('moodle', essai);
       assert.equal(await P.ligne(revue.page), `${REVISION} Ton résultat enregistré : 7 / 10`);
       await Promise.all([apercu.hote.close(), hote.close(), revue.hote.close()]);
     }},

    {plateforme: 'moodle', cas: 'the first report lost, the exercise is taken up where it ' +
       'stopped, its grade never below what was reached',
     async jouer(essai) {
       const premiere = await seance('moodle', essai, {reseau: 'coupe'});
       await requetes(premiere.hote, 1);
       await premiere.hote.evaluate(() => {
         window.kaldunReseau = 'ok';
       });
       await jouer(premiere.page, 0, 4);
       await partir(premiere.hote, essai);
       const avant = serveur().essai(essai);
       assert.deepEqual([avant['cmi.core.score.raw'], avant['cmi.core.lesson_status']],
                        ['30', undefined]);
       const {hote} = await reprendre('moodle', essai, 4);
       termine(serveur().essai(essai));
       await Promise.all([premiere.hote.close(), hote.close()]);
     }},

    {plateforme: 'moodle', cas: 'the end\'s report lost on the way, coming back asks the last ' +
       'question again and completes, no answer overwritten',
     async jouer(essai) {
       const premiere = await seance('moodle', essai);
       await jouer(premiere.page, 0, 9);
       // The page is told the request went: it cannot know better.
       const ligne = await enPanne(premiere.hote, 'coupe', async () => {
         await jouer(premiere.page, 9, 10);
         return finir(premiere.page);
       });
       assert.equal(ligne, ENREGISTRE);
       const avant = serveur().essai(essai);
       assert.deepEqual([avant['cmi.core.lesson_status'], P.reponses(avant).length],
                        ['incomplete', 9]);
       const {hote} = await reprendre('moodle', essai, 9);
       termine(serveur().essai(essai));
       await Promise.all([premiere.hote.close(), hote.close()]);
     }},

    {plateforme: 'moodle', cas: 'the end\'s commit answered with an error, the server back: ' +
       'the result written back, sent again with the finish and recorded',
     async jouer(essai) {
       const {hote, page} = await seance('moodle', essai);
       await jouer(page, 0, 10);
       // Only the end's commit fails: the server is back for the next request.
       await hote.evaluate(() => {
         window.kaldunErreurs = 1;
       });
       assert.equal(await finir(page), ENREGISTRE);
       assert.deepEqual((await hote.evaluate(() => window.kaldunRequetes)).slice(-3)
         .map((r) => r.sort), ['erreur', 'ok', 'ok']);
       // The grade is whole; the tenth answer's line, which that commit carried, is lost.
       termine(serveur().essai(essai), IDS.slice(0, 9));
       await hote.close();
     }},

    {plateforme: 'moodle', cas: 'the server failing from the tenth answer on: not called ' +
       'recorded, and coming back asks the last question again and completes',
     async jouer(essai) {
       const premiere = await seance('moodle', essai);
       await jouer(premiere.page, 0, 9);
       const ligne = await enPanne(premiere.hote, 'erreur', async () => {
         await jouer(premiere.page, 9, 10);
         return finir(premiere.page);
       });
       assert.equal(ligne, NON_ENREGISTRE);
       const avant = serveur().essai(essai);
       assert.deepEqual([avant['cmi.core.lesson_status'], avant['cmi.core.score.raw'],
                         P.reponses(avant).length], ['incomplete', '60', 9]);
       const {hote} = await reprendre('moodle', essai, 9);
       termine(serveur().essai(essai));
       await Promise.all([premiere.hote.close(), hote.close()]);
     }},

    {plateforme: 'moodle', cas: 'the eighth answer\'s request answered with an error: the ' +
       'grade and the status recorded by the later ones, that answer\'s line lost',
     async jouer(essai) {
       const {hote, page} = await seance('moodle', essai);
       await jouer(page, 0, 7);
       await enPanne(hote, 'erreur', () => jouer(page, 7, 8));
       await jouer(page, 8, 10);
       assert.equal(await finir(page), ENREGISTRE);
       termine(serveur().essai(essai), IDS.map((id, i) => (i === 7 ? undefined : id)));
       await hote.close();
     }},

    {plateforme: 'moodle', cas: 'a score lost with its request and not changed by the answers ' +
       'after it: sent again, the grade right',
     async jouer(essai) {
       // Right, right, then the third lost, then only wrong answers: 30 never changes again.
       const juste = (i) => i < 3;
       const {hote, page} = await seance('moodle', essai);
       await jouer(page, 0, 2, juste);
       await enPanne(hote, 'erreur', () => jouer(page, 2, 3, juste));
       await jouer(page, 3, 10, juste);
       assert.equal(await finir(page), ENREGISTRE);
       const fin = serveur().essai(essai);
       assert.deepEqual([fin['cmi.core.lesson_status'], fin['cmi.core.score.raw']],
                        ['completed', '30']);
       // 20, as the platform held it, then 30 again.
       assert.deepEqual((await hote.evaluate(() => window.kaldunRequetes))
         .map((r) => Object.fromEntries(r.paires)['cmi.core.score.raw']).filter(Boolean),
                        ['10', '20', '30', '20', '30']);
       await hote.close();
     }},

    {plateforme: 'moodle', cas: 'back by Back with its first commit failing, the session is ' +
       'kept: the later answers recorded, one finish',
     async jouer(essai) {
       const {hote, page} = await seance('moodle', essai);
       await jouer(page, 0, 3);
       const revenue = await enPanne(hote, 'erreur', () => P.allerEtRevenir(hote));
       await jouer(revenue, 3, 10);
       assert.equal(await finir(revenue), ENREGISTRE);
       termine(serveur().essai(essai));
       assert.deepEqual([await compter(hote, 'LMSInitialize'), await compter(hote, 'LMSFinish')],
                        [1, 1]);
       await hote.close();
     }},

    {plateforme: 'moodle', cas: 'a report lost mid-way, the next sitting overwrites no answer',
     async jouer(essai) {
       const premiere = await seance('moodle', essai);
       await jouer(premiere.page, 0, 2);
       await enPanne(premiere.hote, 'coupe', () => jouer(premiere.page, 2, 3));
       await jouer(premiere.page, 3, 5);
       await partir(premiere.hote, essai);
       const {hote} = await reprendre('moodle', essai, 5);
       // The third answer's report is lost for good; every other is where its number says.
       termine(serveur().essai(essai), IDS.map((id, i) => (i === 2 ? undefined : id)));
       await Promise.all([premiere.hote.close(), hote.close()]);
     }},

    {plateforme: 'moodle', cas: 'two windows on one attempt, the stale one closed last: the ' +
       'finished result stands, and the stale one writes nothing',
     async jouer(essai) {
       const vieille = await seance('moodle', essai);
       await requetes(vieille.hote, 1);
       const {hote} = await reprendre('moodle', essai, 0);
       await delaissee(vieille, essai);
       termine(serveur().essai(essai));
       await Promise.all([vieille.hote.close(), hote.close()]);
     }},

    {plateforme: 'moodle', cas: 'two windows on one attempt, the stale one answering after the ' +
       'other finished: the finished result stands',
     async jouer(essai) {
       const vieille = await seance('moodle', essai);
       await jouer(vieille.page, 0, 2);
       // The pupil opens the activity again and goes on there.
       const {hote} = await reprendre('moodle', essai, 2);
       await delaissee(vieille, essai);
       termine(serveur().essai(essai));
       await Promise.all([vieille.hote.close(), hote.close()]);
     }},

    {plateforme: 'moodle', cas: 'every request a second slower, the page too: no key and no ' +
       'box waits for one, the first question\'s keys neither, and everything is recorded',
     async jouer(essai) {
       const lenteur = 1000;
       const {hote, page} = await P.ouvrirDans(navigateur(), serveur(), {plateforme: 'moodle',
                                                                          essai, lenteur,
                                                                          chronometre: true});
       // The pupil types the first sum as soon as it shows.
       for (let i = 0; i < 10; ++i)
         await P.repondreAuRythme(page, i, JUSTE(i), i ? {} : {reflechir: 0});
       assert.equal(await finir(page), ENREGISTRE);
       const mesures = await P.attentes(page);
       const tri = mesures.map(([, ms]) => ms).sort((x, y) => x - y);
       console.log(`# ${mesures.length} inputs, waits in ms: median ` +
                   `${tri[tri.length >> 1].toFixed(0)}, 95th percentile ` +
                   `${tri[Math.floor(0.95 * (tri.length - 1))].toFixed(0)}, longest ` +
                   `${tri.at(-1).toFixed(0)}`);
       // Ten answers: each a key or more, Enter, Enter on its box; then Enter on the last box.
       assert.ok(mesures.length >= 31, `${mesures.length} inputs`);
       assert.deepEqual(mesures.filter(([, ms]) => ms >= lenteur / 2), []);
       const fin = serveur().essai(essai);
       assert.deepEqual([fin['cmi.core.lesson_status'], fin['cmi.core.score.raw'],
                         P.reponses(fin).length], ['completed', '70', 10]);
       // The time the report gives the first answer is the pupil's: a few keys, no request.
       assert.ok(P.secondes(P.reponses(fin)[0].latency) < lenteur / 1000,
                 P.reponses(fin)[0].latency);
       await hote.close();
     }},

    {plateforme: 'moodle', cas: 'a platform slow to give the page: the attempt begun and the ' +
       'answers wait in the page, and go when it is hidden',
     async jouer(essai) {
       const {hote, page} = await P.ouvrirDans(navigateur(), serveur(), {plateforme: 'moodle',
                                                                          essai, lenteur: 600,
                                                                          chronometre: true});
       for (let i = 0; i < 2; ++i)
         await P.repondreAuRythme(page, i, true, {reflechir: 100, lire: 100});
       // Time enough for a commit at each pause, had the platform been quick.
       await new Promise((fin) => setTimeout(fin, 1500));
       assert.equal(await compter(hote, 'LMSCommit'), 0);
       assert.equal(valeurs((await P.releve(hote)).appels, 'cmi.core.lesson_status')[0],
                    'incomplete');
       // The pupil goes to another tab.
       await page.evaluate(() => {
         Object.defineProperty(document, 'visibilityState', {value: 'hidden'});
         document.dispatchEvent(new Event('visibilitychange'));
       });
       await P.commits(hote, 1);
       const tenu = serveur().essai(essai);
       assert.deepEqual([tenu['cmi.core.lesson_status'], tenu['cmi.core.score.raw'],
                         P.reponses(tenu).length], ['incomplete', '20', 2]);
       await hote.close();
     }},

    {plateforme: 'chamilo', cas: 'left after four answers and come back: taken up, each ' +
       'answer of the second sitting under its own id, the earlier ones blanked by Chamilo, ' +
       'the time counted once',
     async jouer(essai) {
       const premiere = await seance('chamilo', essai);
       await jouer(premiere.page, 0, 4);
       await partir(premiere.hote, essai);
       assert.equal(serveur().essai(essai)['cmi.core.total_time'], '0000:00:04.00');
       const {hote} = await reprendre('chamilo', essai, 4);
       // Its first commit sends the earlier sitting's answers back blank.
       const fin = serveur().essai(essai);
       termine(fin, IDS.map((id, i) => (i < 4 ? '' : id)));
       // Four seconds in the first sitting, ten in the second, whose clock starts where the
       // first's did.
       assert.equal(fin['cmi.core.total_time'], '0000:00:14.00');
       assert.deepEqual(valeurs((await P.releve(hote)).appels, 'cmi.core.session_time'),
                        ['0000:00:10.00']);
       await Promise.all([premiere.hote.close(), hote.close()]);
     }},

    {plateforme: 'chamilo', cas: 'finished with the network down: the page cannot know, and ' +
       'coming back asks the last question again and completes',
     async jouer(essai) {
       const premiere = await seance('chamilo', essai);
       await jouer(premiere.page, 0, 9);
       await requetes(premiere.hote, 9);
       const ligne = await enPanne(premiere.hote, 'coupe', async () => {
         await jouer(premiere.page, 9, 10);
         return finir(premiere.page);
       });
       // Chamilo says every request went.
       assert.equal(ligne, ENREGISTRE);
       // Its page goes: its own handlers send its list again, emptied by the finish.
       await premiere.hote.goto(`${serveur().adresse}/ailleurs`);
       const avant = serveur().essai(essai);
       assert.deepEqual([avant['cmi.core.lesson_status'], avant['cmi.core.score.raw']],
                        ['incomplete', '60']);
       const {hote} = await reprendre('chamilo', essai, 9);
       termine(serveur().essai(essai), IDS.map((id, i) => (i < 9 ? '' : id)));
       await Promise.all([premiere.hote.close(), hote.close()]);
     }},
  ];

  for (const {plateforme, cas, jouer: derouler} of CAS)
    it(`${plateforme}: ${cas}`, () => derouler(`${N.NAVIGATEUR}-${++essais}`));
});
