// Keys, clicks and the focus in the page: what checks an answer and what does not, where the
// focus goes, and the box that holds the window while it is open.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';
import * as N from './navigateur.mjs';

const valeur = (page) => page.$eval('#EditSaisieEleve', (e) => e.value);
const selection = (page) => page.$eval('#EditSaisieEleve',
                                       (e) => e.value.slice(e.selectionStart, e.selectionEnd));

// Presses a key with modifiers held.
async function combinaison(page, modificateurs, touche) {
  for (const m of modificateurs)
    await page.keyboard.down(m);
  await page.keyboard.press(touche);
  for (const m of [...modificateurs].reverse())
    await page.keyboard.up(m);
}

// The browser's access-key convention for V: Alt+Shift+V in Firefox, Alt+V in Chromium on
// Linux. Chromium matches an access key on the key's unmodified text, which its driver's
// keyboard does not send: the keys go through the DevTools protocol.
async function toucheAcces(page) {
  if (N.NAVIGATEUR === 'firefox')
    return combinaison(page, ['Alt', 'Shift'], 'v');
  const cdp = await page.createCDPSession();
  const alt = {modifiers: 1, key: 'Alt', code: 'AltLeft', windowsVirtualKeyCode: 18};
  const v = {modifiers: 1, key: 'v', code: 'KeyV', windowsVirtualKeyCode: 86, unmodifiedText: 'v'};
  for (const [type, touche] of [['rawKeyDown', alt], ['keyDown', v], ['keyUp', v], ['keyUp', alt]])
    await cdp.send('Input.dispatchKeyEvent', {type, ...touche});
  await cdp.detach();
}

describe(`keys and focus in ${N.NAVIGATEUR}`, () => {
  const navigateur = N.avecNavigateur();

  it('checks on Enter in the answer box, typing nothing; not with Ctrl or Alt', async () => {
    const page = await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES});
    for (const modificateurs of [['Control'], ['Alt']]) {
      await N.taper(page, '12');
      await combinaison(page, modificateurs, 'Enter');
      await new Promise((fin) => setTimeout(fin, 300));
      assert.equal(await N.boiteOuverte(page), false, modificateurs.join('+'));
      assert.equal(await valeur(page), '12', modificateurs.join('+'));
    }
    // The keypad's Enter too; Firefox's driver knows no such key.
    const touches = N.NAVIGATEUR === 'firefox' ? ['Enter'] : ['Enter', 'NumpadEnter'];
    for (const touche of touches) {
      await N.taper(page, 'x');
      await page.keyboard.press(touche);
      await N.fermerBoite(page, 'Avertissement', N.SAISIE_INCORRECTE);
      // The check came from the answer box: the caret stays, nothing is selected, nothing typed.
      assert.equal(await N.focus(page), 'EditSaisieEleve', touche);
      assert.equal(await valeur(page), 'x', touche);
      assert.equal(await selection(page), '', touche);
    }
  });

  it('checks on the button by click, Enter, Space and its access key, and selects the answer ' +
     'when the focus comes back', async () => {
    const page = await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES});
    const facons = [
      ['a click', () => page.click('#BoutonVerification')],
      ['Enter', async () => { await page.focus('#BoutonVerification'); await page.keyboard.press('Enter'); }],
      ['Space', async () => { await page.focus('#BoutonVerification'); await page.keyboard.press(' '); }],
      ['the access key', () => toucheAcces(page)],
    ];
    for (const [nom, facon] of facons) {
      await N.taper(page, 'abc');
      await facon();
      await N.fermerBoite(page, 'Avertissement', N.SAISIE_INCORRECTE);
      assert.equal(await N.focus(page), 'EditSaisieEleve', nom);
      assert.equal(await valeur(page), 'abc', nom);
      assert.equal(await selection(page), 'abc', nom);
    }
    // And a right answer by the button counts.
    await N.taper(page, `${await N.somme(page)}`);
    await page.click('#BoutonVerification');
    await N.fermerBoite(page, 'Information', N.CALCUL_EXACT);
    assert.equal(await N.note(page), '1 / 1');
    assert.equal(await N.focus(page), 'EditSaisieEleve');
  });

  it('moves the focus by Tab between the answer box and the button only', async () => {
    const page = await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES});
    // Everything in the window that Tab can reach, in order.
    const arrets = await page.$$eval('#FormKalDun *', (elements) => elements
      .filter((e) => e.tabIndex >= 0 && !e.disabled && e.checkVisibility()).map((e) => e.id));
    assert.deepEqual(arrets, ['EditSaisieEleve', 'BoutonVerification']);
    await page.keyboard.press('Tab');
    assert.equal(await N.focus(page), 'BoutonVerification');
    await combinaison(page, ['Shift'], 'Tab');
    assert.equal(await N.focus(page), 'EditSaisieEleve');
    // The instructions and the panels take no focus from a click, and the instructions' text
    // cannot be selected.
    for (const nom of ['MemoConsigne', 'PanelEntier1', 'PanelNote']) {
      await page.click(`#${nom}`, {count: 3});
      assert.notEqual(await N.focus(page), nom);
    }
    assert.equal(await page.evaluate(() => getSelection().toString()), '');
    // Escape in the window starts nothing.
    await page.focus('#EditSaisieEleve');
    await page.keyboard.press('Escape');
    assert.equal(await N.boiteOuverte(page), false);
  });

  it('holds the window while a box is open; Enter, Escape, Space and OK close it, also ' +
     'after a click outside it', async () => {
    const page = await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES});
    let clics = 0;
    await page.exposeFunction('kaldunClic', () => ++clics);
    await page.$eval('#BoutonVerification', (b) => b.addEventListener('click', () => kaldunClic()));
    const fermetures = [
      ['Enter', () => page.keyboard.press('Enter')],
      ['Escape', () => page.keyboard.press('Escape')],
      ['Space', () => page.keyboard.press(' ')],
      ['OK', () => page.click('#boite-ok')],
      ['Enter after a click outside', async () => {
        await page.mouse.click(5, 5);
        await page.keyboard.press('Enter');
      }],
      ['Escape after a click outside', async () => {
        await page.mouse.click(5, 5);
        await page.keyboard.press('Escape');
      }],
    ];
    for (const [nom, fermeture] of fermetures) {
      await N.taper(page, 'abc');
      await page.keyboard.press('Enter');
      const boite = await N.lireBoite(page);
      // The box itself has the focus, and a reader enters it; Enter there is its OK.
      assert.equal(await N.focus(page), 'boite', nom);
      // The window behind is inert: its button takes no click, its answer box no focus.
      assert.equal(await page.$eval('#FormKalDun', (f) => f.closest('[inert]') !== null), true, nom);
      const {x, y, height} = await page.$eval('#BoutonVerification',
                                              (e) => e.getBoundingClientRect().toJSON());
      await page.mouse.click(x + 3, y + height / 2);
      await page.$eval('#EditSaisieEleve', (e) => e.focus());
      await page.keyboard.type('9');
      assert.deepEqual([await valeur(page), clics], ['abc', 0], nom);
      assert.equal(boite.titre, 'Avertissement');
      await N.fermer(page, fermeture);
      assert.equal(await N.focus(page), 'EditSaisieEleve', nom);
      assert.equal(await N.boiteOuverte(page), false, nom);
      assert.equal(await page.$eval('#boite', (b) => b.checkVisibility({opacityProperty: true}))
        .catch(() => false), false, nom);
    }
    assert.equal(await N.note(page), '');
  });

  it('gives the focus to the answer box at the start, with the first question on show',
     async () => {
    const page = await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES});
    assert.equal(await N.focus(page), 'EditSaisieEleve');
    assert.deepEqual(await N.question(page), N.tirages(N.MILLISECONDES, 1)[0].map(N.texteOperande));
    assert.equal(await N.boiteOuverte(page), false);
  });
});
