// What assistive technologies get from the page: axe-core's WCAG 2.2 A and AA rules on the
// window, each kind of box and the end, and its touch targets at every scale the page uses;
// the names, roles and descriptions of the browser's accessibility tree; what is put on the page
// for a reader to hear, and when. What Orca says of it is lecteur.test.mjs's.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {describe, it} from 'node:test';
import * as N from './navigateur.mjs';

const AXE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const REGLES = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'];
// The layout's two colours that fall short of AA: lime on red (the answer), white on grey
// (« Score : »). Kept by design unless more contrast is asked for.
const COULEURS_DU_DESSIN = ['#EditSaisieEleve', '#PanelScore'];

// What a reader is given of a text: its white space run together.
const lu = (texte) => texte.replace(/\s+/g, ' ').trim();

// The violations of axe-core's rules with these tags, or of these rules, and the checks it
// could not finish: each as « rule element ».
async function axe(page, runOnly = {type: 'tag', values: REGLES}) {
  await page.evaluate(AXE);
  const resultat = await page.evaluate((seulement) => axe.run(document, {runOnly: seulement}),
                                       runOnly);
  const liste = (resultats) => resultats.flatMap((v) => v.nodes.map((n) =>
    `${v.id} ${n.target.join(' ')}`)).sort();
  return runOnly.type === 'rule' ? [...liste(resultat.violations), ...liste(resultat.incomplete)] :
    liste(resultat.violations);
}

// Asks for more contrast, or for Windows' forced colours, as the device would.
async function demander(page, name, value) {
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setEmulatedMedia', {features: [{name, value}]});
}

// Every text ever put into the question description, the operand panels, the score and the
// score's live region, in order, as a reader could have been told it.
function ecouter() {
  globalThis.kaldunEntendu = [];
  const ecoutes = ['question', 'PanelEntier1', 'PanelEntier2', 'PanelNote', 'annonce'];
  // From the very start: the first question may be put there while the page is still parsed.
  new MutationObserver((changements) => {
    for (const c of changements) {
      // A node moved within the same element adds nothing to hear.
      if (!ecoutes.includes(c.target.id) || (!c.addedNodes.length && c.target.textContent))
        continue;
      const texte = [...c.addedNodes].map((n) => n.textContent).join('');
      globalThis.kaldunEntendu.push(`${c.target.id}: ${texte}`);
    }
  }).observe(document, {childList: true, subtree: true});
}

// The answer box and the open box as the accessibility tree gives them (Chromium's).
async function arbre(page) {
  const racine = await page.accessibility.snapshot({interestingOnly: false});
  const noeuds = [];
  const parcourir = (n) => {
    noeuds.push(n);
    (n.children ?? []).forEach(parcourir);
  };
  parcourir(racine);
  const choisir = ({role, name, description}) => ({role, name, description: description ?? ''});
  // A box's text as a reader reads its content: the text under it, but for its caption.
  const texte = (n) => n.role === 'StaticText' ? n.name : (n.children ?? []).map(texte).join('');
  return {
    // Behind a box the window is inert, out of the tree.
    saisie: noeuds.filter((n) => n.role === 'textbox').map(choisir)[0],
    boite: noeuds.filter((n) => n.role === 'dialog').map((n) => ({
      ...choisir(n), texte: lu(texte(n).replace(n.name, '').replace(/OK$/, ''))})),
    etat: noeuds.filter((n) => n.role === 'status').map((n) => ({role: n.role, name: n.name})),
  };
}

describe(`accessibility in ${N.NAVIGATEUR}`, () => {
  const navigateur = N.avecNavigateur();

  it('passes WCAG 2.2 A and AA on the window, each box and the end, but for the design\'s ' +
     'two colours', async () => {
    const page = await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES});
    await N.taper(page, '12');
    const dessin = COULEURS_DU_DESSIN.map((c) => `color-contrast ${c}`);
    assert.deepEqual(await axe(page), dessin, 'window');
    await page.keyboard.press('Enter');
    // Behind a box the window is inert, out of every reader's reach and of axe's.
    await N.lireBoite(page);
    assert.deepEqual(await axe(page), [], 'the information box');
    await N.fermer(page, () => page.keyboard.press('Enter'));
    await N.taper(page, 'x');
    await page.keyboard.press('Enter');
    await N.lireBoite(page);
    assert.deepEqual(await axe(page), [], 'the warning box');
    await N.fermer(page, () => page.keyboard.press('Enter'));
    for (const [a, b] of N.tirages(N.MILLISECONDES, 11).slice(1, 10)) {
      await N.taper(page, `${a + b}`);
      await page.keyboard.press('Enter');
      await N.lireBoite(page);
      await N.fermer(page, () => page.keyboard.press('Enter'));
    }
    await N.lireBoite(page);
    assert.deepEqual(await axe(page), [], 'the end box');
    await N.fermer(page, () => page.keyboard.press('Enter'));
    // The answer box is disabled: only « Score : » is left.
    assert.deepEqual(await axe(page), ['color-contrast #PanelScore'], 'the end');
  });

  it('names the answer box « Ta réponse », described by the question, and each box by its ' +
     'caption, with its text inside', async (t) => {
    if (N.NAVIGATEUR !== 'chromium') {
      // Firefox's driver has no accessibility tree; its accessible names and roles still
      // find the controls.
      const page = await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES});
      for (const requete of ['[name="Ta réponse"][role="textbox"]',
                             '[name="Vérification"][role="button"]',
                             `[name="${N.TITRE}"][role="main"]`]) {
        assert.ok(await page.$(`::-p-aria(${requete})`), requete);
      }
      await page.keyboard.press('Enter');
      await N.lireBoite(page);
      assert.ok(await page.$('::-p-aria([name="Avertissement"][role="dialog"])'));
      t.diagnostic('descriptions are checked in Chromium, whose tree the driver reads');
      return;
    }
    const page = await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES});
    const [[a, b]] = N.tirages(N.MILLISECONDES, 1);
    const q = `${N.texteOperande(a)} + ${N.texteOperande(b)}`;
    assert.deepEqual((await arbre(page)).saisie, {role: 'textbox', name: 'Ta réponse', description: q});
    await page.keyboard.press('Enter');
    await N.lireBoite(page);
    // Named by its caption, its text read as its content: described by it too, Orca in
    // Chromium would read it twice.
    assert.deepEqual((await arbre(page)).boite, [{role: 'dialog', name: 'Avertissement',
      description: '', texte: lu(N.SAISIE_INCORRECTE)}]);
    await N.fermer(page, () => page.keyboard.press('Enter'));
    await N.taper(page, `${a + b + 1}`);
    await page.keyboard.press('Enter');
    await N.lireBoite(page);
    assert.deepEqual((await arbre(page)).boite, [{role: 'dialog', name: 'Information',
      description: '', texte: lu(N.calculFaux(a + b))}]);
    await N.fermer(page, () => page.keyboard.press('Enter'));
    await N.boitePartie(page);
    const apres = await arbre(page);
    assert.deepEqual(apres.boite, []);
    assert.deepEqual(apres.etat, [{role: 'status', name: ''}]);
    const [, [c, d]] = N.tirages(N.MILLISECONDES, 2);
    assert.equal(apres.saisie.description, `${N.texteOperande(c)} + ${N.texteOperande(d)}`);
  });

  it('tells each question and each score once, and never the question drawn after the ' +
     'tenth answer', async () => {
    const page = await navigateur().newPage();
    await page.evaluateOnNewDocument(ecouter);
    const ouverte = await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES, page});
    const suite = N.tirages(N.MILLISECONDES, 11);
    for (const [a, b] of suite.slice(0, 10)) {
      await N.taper(ouverte, `${a + b}`);
      await ouverte.keyboard.press('Enter');
      await N.lireBoite(ouverte);
      await N.fermer(ouverte, () => ouverte.keyboard.press('Enter'));
    }
    await N.fermer(ouverte, () => ouverte.keyboard.press('Enter'));
    const entendu = await ouverte.evaluate(() => globalThis.kaldunEntendu);
    const question = ([a, b]) => `question: ${N.texteOperande(a)} + ${N.texteOperande(b)}`;
    assert.deepEqual(entendu.filter((e) => e.startsWith('question:')),
                     [...suite.slice(0, 10).map(question), 'question: ']);
    // The score as one phrase, in one piece.
    assert.deepEqual(entendu.filter((e) => e.startsWith('annonce:')),
                     Array.from({length: 10}, (_, i) => `annonce: Score : ${i + 1} / ${i + 1}`));
    assert.deepEqual(entendu.filter((e) => e.startsWith('PanelNote:')),
                     Array.from({length: 10}, (_, i) => `PanelNote: ${i + 1} / ${i + 1}`));
    const onzieme = suite[10].map(N.texteOperande);
    assert.ok(!entendu.some((e) => e === `PanelEntier1: ${onzieme[0]}` ||
                            e === `PanelEntier2: ${onzieme[1]}` || e === question(suite[10])),
              'the eleventh question was put on the page');
    assert.equal(await ouverte.$eval('#annonce', (e) => e.getAttribute('role')), 'status');
  });

  it('gives every touch target WCAG 2.2\'s minimum size or space at every scale the page uses',
     async () => {
    // Phones and tablets with touch in Chromium's emulation; windows as narrow in Firefox; a
    // computer with a mouse.
    const touche = N.NAVIGATEUR === 'chromium';
    const vues = [[320, 568, touche], [360, 640, touche], [768, 1024, touche],
                  [1024, 768, touche], [1280, 800, false]];
    const taille = {type: 'rule', values: ['target-size']};
    for (const [largeur, hauteur, mobile] of vues) {
      const cas = `${largeur} x ${hauteur}`;
      const page = await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES, largeur, hauteur,
                                                 mobile});
      assert.deepEqual(await axe(page, taille), [], `${cas}, window`);
      await N.taper(page, 'x');
      await page.keyboard.press('Enter');
      await N.lireBoite(page);
      assert.deepEqual(await axe(page, taille), [], `${cas}, box`);
      await N.fermer(page, () => page.keyboard.press('Enter'));
      if (largeur !== 320)
        continue;
      // « Nouvel exercice », in the button's place on the smallest screen.
      for (const [a, b] of N.tirages(N.MILLISECONDES, 10)) {
        await N.taper(page, `${a + b}`);
        await page.keyboard.press('Enter');
        await N.fermer(page, () => page.keyboard.press('Enter'));
      }
      await N.fermer(page, () => page.keyboard.press('Enter'));
      assert.equal(await N.focus(page), 'BoutonNouvelExercice');
      assert.deepEqual(await axe(page, taille), [], `${cas}, the end`);
    }
  });

  it('keeps the design\'s colours by default and passes with more contrast asked for',
     async (t) => {
    if (N.NAVIGATEUR !== 'chromium') {
      t.skip('only Chromium\'s driver emulates prefers-contrast and forced colours');
      return;
    }
    for (const [name, value] of [['prefers-contrast', 'more'], ['forced-colors', 'active']]) {
      const page = await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES});
      await demander(page, name, value);
      await N.taper(page, '12');
      assert.deepEqual(await axe(page), [], `${name}: ${value}, window`);
      await page.keyboard.press('Enter');
      await N.lireBoite(page);
      assert.deepEqual(await axe(page), [], `${name}: ${value}, box`);
    }
  });
});
