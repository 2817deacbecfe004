// The grade on the platforms schools run, each with its own run-time (executif.js): one that
// does what Moodle 4.5's does (it sends only what changed, tells the page a lost request went
// through, makes a preview completed at its finish, hands `entry` from the stored exit) and one
// that does what Chamilo 1.11's does (it never says to resume, sends again at the finish what a
// commit sent, posts without encoding). Each case is what a class does to the activity, checked
// on what that platform's server stored.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';
import * as N from './navigateur.mjs';
import * as P from './plateforme.mjs';

const {ENREGISTRE, valeurs, repondre, finir} = P;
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

  // Questions `de` to `a` (excluded) answered, right as JUSTE says, the clock a second on
  // before each answer.
  async function jouer(page, de, a) {
    for (let i = de; i < a; ++i) {
      await N.reglerHorloge(page, N.MILLISECONDES + 1000 * (i + 1));
      await repondre(page, JUSTE(i));
    }
  }

  // The pupil leaves (P.partir). What the page sends as it goes may leave as a beacon: it is
  // waited for on the server.
  async function partir(hote, essai) {
    const avant = await hote.evaluate(() => window.kaldunRequetes.length);
    const recues = serveur().recues(essai);
    await P.partir(hote);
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
  // case must end with, whatever befell it on the way.
  function termine(essai, ids = IDS) {
    assert.deepEqual([essai['cmi.core.lesson_status'], essai['cmi.core.score.raw'],
                      essai['cmi.suspend_data'], essai['cmi.core.exit'] ?? ''],
                     ['completed', '70', '', '']);
    assert.deepEqual(Array.from(P.reponses(essai), (r) => r?.id), ids);
  }

  const CAS = [
    {plateforme: 'moodle', cas: 'a preview before the attempt leaves it open: the sitting ' +
       'after it is recorded',
     async jouer(essai) {
       const apercu = await seance('moodle', essai, {apercu: true});
       assert.equal(await P.ligne(apercu.page), REVISION);
       await jouer(apercu.page, 0, 2);
       await partir(apercu.hote, essai);
       assert.deepEqual(serveur().essai(essai)['cmi.core.lesson_status'], 'browsed');
       const {hote} = await reprendre('moodle', essai, 0);
       termine(serveur().essai(essai));
       await Promise.all([apercu.hote.close(), hote.close()]);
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

    {plateforme: 'moodle', cas: 'the tenth answer\'s report lost, coming back asks the last ' +
       'question again and completes, no answer overwritten',
     async jouer(essai) {
       const premiere = await seance('moodle', essai);
       await jouer(premiere.page, 0, 9);
       await enPanne(premiere.hote, 'coupe', () => jouer(premiere.page, 9, 10));
       // The page is told the request went: it cannot know better.
       assert.equal(await finir(premiere.page), ENREGISTRE);
       const avant = serveur().essai(essai);
       assert.deepEqual([avant['cmi.core.lesson_status'], P.reponses(avant).length],
                        ['incomplete', 9]);
       const {hote} = await reprendre('moodle', essai, 9);
       termine(serveur().essai(essai));
       await Promise.all([premiere.hote.close(), hote.close()]);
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
       'finished result stands, and the stale one writes nothing it has not changed',
     async jouer(essai) {
       const vieille = await seance('moodle', essai);
       await requetes(vieille.hote, 1);
       const {hote} = await reprendre('moodle', essai, 0);
       const ecrites = (await P.releve(vieille.hote)).appels.length;
       await partir(vieille.hote, essai);
       const apres = (await P.releve(vieille.hote)).appels.slice(ecrites);
       assert.deepEqual(P.fixees(apres).map(([e]) => e), ['cmi.core.session_time']);
       termine(serveur().essai(essai));
       await Promise.all([vieille.hote.close(), hote.close()]);
     }},

    {plateforme: 'chamilo', cas: 'left after four answers and come back: taken up, each ' +
       'answer under its own id, the time counted once',
     async jouer(essai) {
       const premiere = await seance('chamilo', essai);
       await jouer(premiere.page, 0, 4);
       await partir(premiere.hote, essai);
       assert.equal(serveur().essai(essai)['cmi.core.total_time'], '0000:00:04.00');
       const {hote} = await reprendre('chamilo', essai, 4);
       // Chamilo never stores the exit.
       const fin = serveur().essai(essai);
       termine(fin);
       // Four seconds in the first sitting, ten in the second, whose clock starts where the
       // first's did.
       assert.equal(fin['cmi.core.total_time'], '0000:00:14.00');
       assert.deepEqual(valeurs((await P.releve(hote)).appels, 'cmi.core.session_time'),
                        ['0000:00:10.00']);
       await Promise.all([premiere.hote.close(), hote.close()]);
     }},
  ];

  for (const {plateforme, cas, jouer: derouler} of CAS)
    it(`${plateforme}: ${cas}`, () => derouler(`${N.NAVIGATEUR}-${++essais}`));
});
