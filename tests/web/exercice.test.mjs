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

  it('plays the play every face replays: the native core\'s questions, every box and score',
     async () => {
    const page = await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES});
    const suite = N.tirages(N.MILLISECONDES, 10);
    // The play's questions, worked out from the generator's definition, are the native core's.
    assert.deepEqual(N.PARTIE.questions, suite);
    assert.equal(await page.title(), N.TITRE);
    assert.deepEqual(await N.question(page), suite[0].map(N.texteOperande));
    assert.equal(await N.note(page), '');

    const etapes = N.PARTIE.etapes;
    for (const [i, etape] of etapes.entries()) {
      const derniere = i === etapes.length - 1;
      const nom = `step ${i + 1}: « ${etape.tape} » by ${etape.touche}`;
      assert.deepEqual(await N.question(page), etape.question.map(N.texteOperande), nom);
      await N.taper(page, etape.tape);
      await N.verifier(page, etape.touche);
      // The end's box is looked at below, before it is closed.
      for (const [titre, texte] of etape.boites.slice(0, derniere ? 1 : undefined))
        await N.fermerBoite(page, titre, texte);
      if (!etape.boites.length) {
        await new Promise((fin) => setTimeout(fin, 300));
        assert.equal(await N.boiteOuverte(page), false, nom);
      }
      assert.equal(await N.note(page), etape.note, nom);
      if (!derniere) {
        // Refused, or not checked, the text stays; counted, the box is emptied for the next.
        assert.equal(await page.$eval('#EditSaisieEleve', (e) => e.value),
                     etape.comptee ? '' : etape.tape, nom);
      }
    }
    const justes = Number(etapes.at(-1).note.split(' / ')[0]);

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
  // either side stops the page as it loads, with the name, before any question. The names are
  // found in the page as built, minified.
  const NOMS_CHANGES = [
    {cas: 'an operation the core asks for', avant: 'fixerSaisie(',
     apres: 'fixerSaisi(', dit: /lacks fixerSaisie, and gives .*fixerSaisi\b/},
    {cas: 'a function of the core the page calls', avant: '"BoutonVerificationClick","Ligne',
     apres: '"BoutonVerificationClik","Ligne', dit: /the core lacks BoutonVerificationClik/},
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
