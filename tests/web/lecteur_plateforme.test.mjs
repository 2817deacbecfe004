// What a blind pupil hears of the page in a school's platform: the platform stood in for by
// scorm-again (hote.html) on a web server of the test's own, the page in its frame as Moodle
// shows an activity, in the browser on a desktop with Orca (bureau.mjs, ecoute.mjs). The whole
// exercise is played by keys and its last line heard, the pupil going to another window and back
// at the start; then the pupil comes back to the
// finished exercise, as the platform hands it back, for review. The browser is named by
// KALDUN_NAVIGATEUR (chromium or firefox), the page by KALDUN_PAGE.
import assert from 'node:assert/strict';
import {after, before, describe, it} from 'node:test';
import * as B from './bureau.mjs';
import * as E from './ecoute.mjs';
import * as N from './navigateur.mjs';
import * as P from './plateforme.mjs';

const ENREGISTRE = 'Ton résultat a été enregistré';
const REVISION = 'Révision : cet exercice n\'est pas enregistré. Ton résultat enregistré : ';

describe(`what Orca says of the page in a platform's frame in ${N.NAVIGATEUR}`, () => {
  let serveur;
  let bureau;
  let a;

  before(async () => {
    serveur = await P.servir();
    bureau = await B.ouvrirBureau();
    const reglages = encodeURIComponent(JSON.stringify({memoire: true}));
    E.lancerNavigateur(bureau, `${serveur.adresse}/hote.html#${reglages}`);
    a = E.auditeur(bureau);
  });
  after(async () => {
    if (bureau)
      B.fermerBureau(bureau);
    await serveur?.fermer();
  });

  it('speaks the whole exercise and that the result was recorded; back on the finished ' +
     'exercise, that it is not recorded and the result that stands', async () => {
    let somme = a.saisieEtQuestion(await a.ouverture());
    // The pupil goes to another window and comes back: back in the answer box, where the
    // platform's page would have taken the focus, and told so.
    somme = a.saisieEtQuestion(await a.etape(() => B.allerEtRevenir(bureau, 'Plateforme'),
                                             ['Ta réponse entry']));
    const juste = (numero) => numero % 4 !== 0;
    let dites = await a.dixReponses(somme, {numero: 1, justes: 0}, juste, ENREGISTRE);
    a.une(dites, ENREGISTRE);
    // Orca's "where am I" on the line, where the focus is.
    dites = await a.etape(() => B.touche(bureau, 'KP_Enter'), [ENREGISTRE]);

    // The pupil comes back to it: the platform hands the attempt back for review.
    const revision = `${REVISION}8 / 10`;
    dites = await a.etape(() => B.touche(bureau, 'F5'), ['Ta réponse entry', revision]);
    a.une(dites, revision);
    a.saisieEtQuestion(dites.slice(0, dites.indexOf(revision)));
  });
});
