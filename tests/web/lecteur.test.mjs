// What a blind pupil hears of the page: Debian's Orca on a desktop of the test's own, the page
// opened in the browser as a double click opens it, the whole exercise played by keys through
// the X server. Each question is answered from what Orca said of it. The browser is named by
// KALDUN_NAVIGATEUR (chromium or firefox), the page by KALDUN_PAGE.
import assert from 'node:assert/strict';
import {after, before, describe, it} from 'node:test';
import * as B from './bureau.mjs';
import * as E from './ecoute.mjs';
import * as N from './navigateur.mjs';

describe(`what Orca says of the page in ${N.NAVIGATEUR}`, () => {
  let bureau;
  let a;

  before(async () => {
    bureau = await B.ouvrirBureau();
    E.lancerNavigateur(bureau, N.PAGE);
    a = E.auditeur(bureau);
  });
  after(() => bureau && B.fermerBureau(bureau));

  it('speaks the title, the answer box, every box once, each score, the end and a new ' +
     'exercise, and leaves Orca typing in the answer box after each box', async () => {
    // The page opens: the answer box and the first question, where keys are typed.
    let somme = a.saisieEtQuestion(await a.ouverture());
    // Orca's "read title".
    let dites = await a.etape(() => B.touche(bureau, 'Insert+KP_Enter'), []);
    assert.ok(dites.some((d) => d.startsWith(N.TITRE)), JSON.stringify(dites));

    // A refused text: the warning once; back in the answer box, the text and the question
    // still there.
    await a.etape(() => B.taper(bureau, 'abc'), ['c']);
    dites = await a.etape(() => B.touche(bureau, 'Return'), [E.REFUS]);
    a.une(dites, E.REFUS);
    dites = await a.etape(() => B.touche(bureau, 'Return'), ['Ta réponse entry abc']);
    assert.equal(a.saisieEtQuestion(dites, 'abc'), somme);

    // Ten answers, the end, and « Nouvel exercice » in the place of the button.
    await a.dixReponses(somme, {numero: 1, justes: 0}, (numero) => numero % 3 !== 1,
                        'Nouvel exercice push button');

    // « Nouvel exercice »: a new question, typed into at once.
    dites = await a.etape(() => B.touche(bureau, 'Return'), ['Ta réponse entry']);
    somme = a.saisieEtQuestion(dites);
    dites = await a.etape(() => B.taper(bureau, `${somme}`), [`${somme}`.at(-1)]);
    a.sansCommande(dites);
    dites = await a.etape(() => B.touche(bureau, 'Return'), [E.EXACT]);
    a.une(dites, E.EXACT);
  });
});
