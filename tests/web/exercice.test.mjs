// The whole exercise in the page, as a pupil plays it, at a frozen clock: the questions the
// native core draws, every box, the score, the end and a new exercise.
import assert from 'node:assert/strict';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {describe, it} from 'node:test';
import {fileURLToPath, pathToFileURL} from 'node:url';
import * as N from './navigateur.mjs';

describe(`the exercise in ${N.NAVIGATEUR}`, () => {
  const navigateur = N.avecNavigateur();

  it('asks the native core\'s ten questions and judges every answer as the desktop does',
     async () => {
    const page = await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES});
    const suite = N.tirages(N.MILLISECONDES, 10);
    assert.equal(await page.title(), N.TITRE);
    assert.deepEqual(await N.question(page), suite[0].map(N.texteOperande));
    assert.equal(await N.note(page), '');

    // Refused, and nothing counted: the question and the typed text stay.
    for (const refusee of ['', 'abc', '-', '2147483648', '(-5)', '12 ']) {
      await N.taper(page, refusee);
      await page.keyboard.press('Enter');
      await N.fermerBoite(page, 'Avertissement', N.SAISIE_INCORRECTE);
      assert.equal(await page.$eval('#EditSaisieEleve', (e) => e.value), refusee);
      assert.deepEqual(await N.question(page), suite[0].map(N.texteOperande));
      assert.equal(await N.note(page), '');
    }

    let justes = 0;
    for (const [i, [a, b]] of suite.entries()) {
      const numero = i + 1;
      assert.deepEqual(await N.question(page), [a, b].map(N.texteOperande), `question ${numero}`);
      const juste = numero % 3 !== 0;
      // Right answers also with leading spaces, a plus sign, leading zeros and in $ hexadecimal.
      const reponses = [`${a + b}`, `   ${a + b}`, `+00${a + b}`.replace('+00-', '-00'),
                        a + b >= 0 ? `$${(a + b).toString(16)}` : `${a + b}`];
      await N.taper(page, juste ? reponses[i % reponses.length] : `${a + b + 1}`);
      await page.keyboard.press('Enter');
      await N.fermerBoite(page, 'Information', juste ? N.CALCUL_EXACT : N.calculFaux(a + b));
      justes += juste;
      assert.equal(await N.note(page), `${justes} / ${numero}`, `score after answer ${numero}`);
      if (numero < 10) {
        assert.deepEqual(await N.question(page), suite[i + 1].map(N.texteOperande));
        assert.equal(await page.$eval('#EditSaisieEleve', (e) => e.value), '');
      }
    }

    // The end: the operands blank behind the box, the final score, nothing more to answer.
    const boite = await N.lireBoite(page);
    assert.deepEqual(await N.question(page), ['', '']);
    assert.deepEqual(boite, {titre: 'Information', signe: ['signe-information'],
                             texte: N.EXERCICE_TERMINE, boutons: ['OK']});
    await N.fermer(page, () => page.keyboard.press('Enter'));
    assert.equal(await N.focus(page), 'BoutonNouvelExercice');
    assert.deepEqual(await N.question(page), ['', '']);
    assert.equal(await N.note(page), `${justes} / 10`);
    assert.deepEqual(await page.$eval('#EditSaisieEleve', (e) => [e.value, e.disabled]), ['', true]);
    assert.equal(await page.$eval('#BoutonVerification', (e) => e.checkVisibility()), false);
    assert.equal(await page.$eval('#BoutonNouvelExercice', (e) => e.textContent),
                 'Nouvel exercice');
    await page.keyboard.press('Enter');  // on « Nouvel exercice »: a new exercise starts
    await page.waitForFunction(() => !document.getElementById('EditSaisieEleve').disabled);
    assert.equal(await N.focus(page), 'EditSaisieEleve');
    assert.equal(await N.note(page), '');
    assert.equal(await page.$eval('#BoutonNouvelExercice',
                                  (e) => e.checkVisibility({opacityProperty: true})), false);
    assert.equal(await page.$eval('#BoutonVerification', (e) => e.checkVisibility()), true);
  });

  it('starts a new exercise with new draws from the clock', async () => {
    const page = await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES});
    for (const [a, b] of N.tirages(N.MILLISECONDES, 10)) {
      await N.taper(page, `${a + b}`);
      await page.keyboard.press('Enter');
      await N.lireBoite(page);
      await N.fermer(page, () => page.keyboard.press('Escape'));
    }
    await N.fermerBoite(page, 'Information', N.EXERCICE_TERMINE, 'Escape');
    // Enter in the disabled answer box or on the hidden button checks nothing any more.
    await page.$eval('#BoutonVerification', (e) => e.click());
    assert.equal(await N.boiteOuverte(page), false);

    const plusTard = N.MILLISECONDES + 61_250;
    await N.reglerHorloge(page, plusTard);
    await page.click('#BoutonNouvelExercice');
    await page.waitForFunction(() => !document.getElementById('EditSaisieEleve').disabled);
    const [[a, b]] = N.tirages(plusTard, 1);
    assert.deepEqual(await N.question(page), [a, b].map(N.texteOperande));
    await N.taper(page, `${a + b}`);
    await page.keyboard.press('Enter');
    await N.fermerBoite(page, 'Information', N.CALCUL_EXACT);
    assert.equal(await N.note(page), '1 / 1');
  });

  it('refuses a megabyte paste at once and judges the next answer', async () => {
    const page = await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES});
    const [[a, b]] = N.tirages(N.MILLISECONDES, 1);
    for (const [contenu, refuse] of [['7'.repeat(2 ** 20), true],
                                     [' '.repeat(2 ** 20) + `${a + b}`, false]]) {
      await page.$eval('#EditSaisieEleve', (e, texte) => {
        e.value = texte;
        e.focus();
      }, contenu);
      await page.keyboard.press('Enter');
      await N.fermerBoite(page, refuse ? 'Avertissement' : 'Information',
                          refuse ? N.SAISIE_INCORRECTE : N.CALCUL_EXACT);
    }
    assert.equal(await N.note(page), '1 / 1');
  });

  // The page and the core name what each calls of the other: one name spelt differently on
  // either side stops the page as it loads, with the name, before any question.
  const NOMS_CHANGES = [
    {cas: 'an operation the core asks for', avant: 'fixerSaisie(texte) {',
     apres: 'fixerSaisi(texte) {', dit: /lacks fixerSaisie, and gives .*fixerSaisi\b/},
    {cas: 'a function of the core the page calls', avant: "'BoutonVerificationClick', 'Ligne",
     apres: "'BoutonVerificationClik', 'Ligne", dit: /the core lacks BoutonVerificationClik/},
  ];
  for (const {cas, avant, apres, dit} of NOMS_CHANGES) {
    it(`stops at load on a misspelt name: ${cas}`, async () => {
      const dossier = mkdtempSync(join(tmpdir(), 'kaldun-nom-'));
      try {
        const html = readFileSync(fileURLToPath(N.PAGE), 'utf8');
        assert.equal(html.split(avant).length, 2, avant);
        const chemin = join(dossier, 'kaldun.html');
        writeFileSync(chemin, html.replace(avant, apres));
        const page = await navigateur().newPage();
        const erreurs = [];
        page.on('pageerror', (e) => erreurs.push(e.message));
        await page.goto(pathToFileURL(chemin).href);
        await page.waitForFunction(() => document.readyState === 'complete');
        assert.ok(erreurs.some((e) => dit.test(e)), erreurs.join('\n'));
        assert.equal(await page.$eval('#PanelEntier1', (e) => e.textContent), '');
      } finally {
        rmSync(dossier, {recursive: true, force: true});
      }
    });
  }
});
