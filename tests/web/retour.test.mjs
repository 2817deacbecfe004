// The pupil's keys stay with the exercise when the platform's window comes back. Moodle's player
// moves the focus to its table of contents each time its window gets the focus (the stand-in's
// page does the same, hote.html): when the window first comes to the front, or comes back from
// another window (shown here as a window switch shows it to the platform's page, a blur then a
// focus on its window). The page takes the focus back to where it was; not when the pupil
// had taken it into the platform's page.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';
import * as N from './navigateur.mjs';
import * as P from './plateforme.mjs';

describe(`the keys after the platform's window comes back in ${N.NAVIGATEUR}`, () => {
  const navigateur = N.avecNavigateur();
  const serveur = P.avecServeur();

  // The platform's window gets the focus: as it comes back from another window (`revient`), or
  // as it first comes to the front.
  const fenetreActive = (hote, revient = true) => hote.evaluate((r) => {
    if (r)
      dispatchEvent(new FocusEvent('blur'));
    dispatchEvent(new FocusEvent('focus'));
  }, revient);

  // Where the keys go: the element that has the focus, in the frame or in the platform's page.
  const ou = (hote) => hote.evaluate(() => {
    const cadre = document.getElementById('cadre');
    return document.activeElement === cadre ? cadre.contentDocument.activeElement?.id :
      `plateforme:${document.activeElement?.id}`;
  });
  // Once the page has had a moment to do what it does after the window's focus.
  const apres = async (hote) => {
    await new Promise((fin) => setTimeout(fin, 100));
    return ou(hote);
  };

  it('types into the answer box after the window comes back, or first comes to the front',
     async () => {
       for (const revient of [true, false]) {
         const {hote, page} = await P.ouvrirDans(navigateur(), serveur(),
                                                 {millisecondes: N.MILLISECONDES});
         await fenetreActive(hote, revient);
         assert.equal(await apres(hote), 'EditSaisieEleve', revient ? 'back' : 'to the front');
         await hote.keyboard.type('12');
         assert.equal(await page.$eval('#EditSaisieEleve', (e) => e.value), '12');
         await hote.close();
       }
     });

  it('takes the focus as it first shows, from a platform\'s page that got it before', async () => {
    const hote = await navigateur().newPage();
    await N.preparer(hote, N.MILLISECONDES);
    // The window comes to the front as the platform's page is read, before the exercise's page
    // is there: the table of contents has the focus when it comes.
    await hote.evaluateOnNewDocument(() => {
      if (location.pathname === '/hote.html')
        addEventListener('DOMContentLoaded', () => dispatchEvent(new FocusEvent('focus')));
    });
    await hote.goto(`${serveur().adresse}/hote.html#{}`);
    const cadre = await (await hote.waitForSelector('#cadre')).contentFrame();
    await cadre.waitForFunction(() => document.getElementById('PanelEntier1')?.textContent);
    await hote.waitForFunction(() => document.activeElement?.id === 'cadre');
    assert.equal(await apres(hote), 'EditSaisieEleve');
    await hote.keyboard.type('5');
    assert.equal(await cadre.$eval('#EditSaisieEleve', (e) => e.value), '5');
    await hote.close();
  });

  it('closes the verdict box with Enter after the window comes back', async () => {
    const {hote, page} = await P.ouvrirDans(navigateur(), serveur(),
                                            {millisecondes: N.MILLISECONDES});
    await N.taper(page, `${await N.somme(page)}`);
    await page.keyboard.press('Enter');
    await N.lireBoite(page);
    await fenetreActive(hote);
    assert.equal(await apres(hote), 'boite');
    await N.fermer(page, () => hote.keyboard.press('Enter'));
    assert.equal(await N.note(page), '1 / 1');
    assert.equal(await ou(hote), 'EditSaisieEleve');
    await hote.close();
  });

  it('leaves the focus in the platform\'s page where the pupil took it, and takes it back ' +
     'once the pupil is in the exercise again', async () => {
    const {hote, page} = await P.ouvrirDans(navigateur(), serveur(),
                                            {millisecondes: N.MILLISECONDES});
    await hote.click('#sommaire-courant');
    await fenetreActive(hote);
    assert.equal(await apres(hote), 'plateforme:sommaire-courant');
    await page.cible.click('#EditSaisieEleve');
    await fenetreActive(hote);
    assert.equal(await apres(hote), 'EditSaisieEleve');
    await hote.keyboard.type('7');
    assert.equal(await page.$eval('#EditSaisieEleve', (e) => e.value), '7');
    await hote.close();
  });
});
