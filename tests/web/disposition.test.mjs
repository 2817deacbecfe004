// The window as drawn: every control at the layout's place and size in CSS pixels, the colours
// and bevels as painted at 1x and 2x, and a phone's narrow screen.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {describe, it} from 'node:test';
import * as N from './navigateur.mjs';
import {lirePng} from './png.mjs';

// The layout, read from the form file the desktop builds its window from.
const ui = readFileSync(new URL('../../resources/kaldun.ui', import.meta.url), 'utf8');
const nombre = (bloc, nom) => Number(new RegExp(`<${nom}>(\\d+)</${nom}>`).exec(bloc)[1]);
const CONTROLES = [...ui.matchAll(/<widget class="(\w+)" name="(\w+)">([\s\S]*?)<\/widget>/g)]
  .map(([, classe, nom, bloc]) => {
    const rect = /<property name="geometry"><rect>([\s\S]*?)<\/rect>/.exec(bloc)[1];
    const couleur = (role) => {
      const c = new RegExp(`<property name="${role}"><color>([\\s\\S]*?)</color>`).exec(bloc);
      return c && ['red', 'green', 'blue'].map((k) => nombre(c[1], k));
    };
    const biseau = (cote) =>
      new RegExp(`<property name="Bevel${cote}"><enum>Panneau::(\\w+)<`).exec(bloc)?.[1];
    return {classe, nom, x: nombre(rect, 'x'), y: nombre(rect, 'y'), largeur: nombre(rect, 'width'),
            hauteur: nombre(rect, 'height'), fond: couleur('Color'),
            anneaux: [biseau('Outer') ?? 'bvRaised', biseau('Inner') ?? 'bvNone']
              .filter((b) => b !== 'bvNone')};
  });
const FORME = {largeur: nombre(ui, 'width'), hauteur: nombre(ui, 'height')};
const CLAIR = [255, 255, 255];
const SOMBRE = [159, 159, 159];
const FOND = [239, 239, 239];

// Each panel ring's colours on each side, from the outside in.
function anneauxAttendus(anneaux) {
  const hautGauche = anneaux.map((a) => (a === 'bvRaised' ? CLAIR : SOMBRE));
  const basDroite = anneaux.map((a) => (a === 'bvRaised' ? SOMBRE : CLAIR));
  return {haut: hautGauche, gauche: hautGauche, bas: basDroite, droite: basDroite};
}

async function capture(page) {
  const echelle = await page.evaluate(() => devicePixelRatio);
  const forme = await page.$eval('#FormKalDun', (f) => f.getBoundingClientRect().toJSON());
  const image = lirePng(Buffer.from(await page.screenshot({encoding: 'base64'}), 'base64'));
  // A pixel of the window, in its own CSS pixels, at the device's scale: its first device pixel.
  return (x, y, dx = 0, dy = 0) => image.pixel(Math.round((forme.x + x) * echelle) + dx,
                                                Math.round((forme.y + y) * echelle) + dy);
}

describe(`the window's layout in ${N.NAVIGATEUR}`, () => {
  const navigateur = N.avecNavigateur();

  it('puts every control at its place and size, in CSS pixels', async () => {
    const page = await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES});
    const boites = await page.evaluate((noms) => {
      const forme = document.getElementById('FormKalDun').getBoundingClientRect();
      return [{nom: 'FormKalDun', largeur: forme.width, hauteur: forme.height},
              ...noms.map((nom) => {
                const r = document.getElementById(nom).getBoundingClientRect();
                return {nom, x: r.x - forme.x, y: r.y - forme.y, largeur: r.width, hauteur: r.height};
              })];
    }, CONTROLES.map((c) => c.nom));
    assert.equal(CONTROLES.length, 9);
    assert.deepEqual(boites, [{nom: 'FormKalDun', ...FORME},
                              ...CONTROLES.map(({nom, x, y, largeur, hauteur}) =>
                                ({nom, x, y, largeur, hauteur}))]);
  });

  for (const echelle of [1, 2]) {
    it(`paints the fills, whole bevels, frame and text colours at ${echelle}x`, async () => {
      const page = await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES, echelle});
      await N.taper(page, '88');
      await page.$eval('#EditSaisieEleve', (e) => e.blur());
      const pixel = await capture(page);
      assert.deepEqual(pixel(5, 5), FOND, 'window');
      for (const {classe, nom, x, y, largeur, hauteur, fond, anneaux} of CONTROLES) {
        if (classe !== 'Panneau')
          continue;
        const n = anneaux.length;
        assert.deepEqual(pixel(x + n + 1, y + n + 1), fond, `${nom} fill`);
        const cotes = anneauxAttendus(anneaux);
        const milieuX = x + 4;
        const milieuY = y + Math.floor(hauteur / 2);
        for (let i = 0; i < n; ++i) {
          // Every device pixel across a ring has its colour: nothing blended at 2x.
          for (let d = 0; d < echelle; ++d) {
            assert.deepEqual(pixel(milieuX, y + i, 0, d), cotes.haut[i], `${nom} top ring ${i}`);
            assert.deepEqual(pixel(x + i, milieuY, d, 0), cotes.gauche[i], `${nom} left ring ${i}`);
            assert.deepEqual(pixel(milieuX, y + hauteur - 1 - i, 0, d), cotes.bas[i],
                             `${nom} bottom ring ${i}`);
            assert.deepEqual(pixel(x + largeur - 1 - i, milieuY, d, 0), cotes.droite[i],
                             `${nom} right ring ${i}`);
          }
          // The corners top right and bottom left belong to the bottom and right colour.
          assert.deepEqual(pixel(x + largeur - 1 - i, y + i), cotes.droite[i], `${nom} top right`);
          assert.deepEqual(pixel(x + i, y + hauteur - 1 - i), cotes.bas[i], `${nom} bottom left`);
        }
        assert.deepEqual(pixel(x - 1, milieuY), FOND, `${nom} nothing outside`);
      }
      const consigne = CONTROLES.find((c) => c.nom === 'MemoConsigne');
      assert.deepEqual(pixel(consigne.x + 200, consigne.y), [184, 184, 184], 'instructions frame');
      assert.deepEqual(pixel(consigne.x + 200, consigne.y + 1), [255, 255, 255],
                       'instructions inside');
      // The instructions' text in the disabled grey, which reads 5.2:1 on white: the darkest
      // pixel of its strokes.
      let plusSombre = 255;
      for (let y = consigne.y + 2; y < consigne.y + consigne.hauteur - 2; ++y) {
        for (let x = consigne.x + 2; x < consigne.x + consigne.largeur - 2; ++x)
          plusSombre = Math.min(plusSombre, ...pixel(x, y));
      }
      assert.equal(plusSombre, 109, 'instructions text');
      // The answer: lime on red.
      const saisie = CONTROLES.find((c) => c.nom === 'EditSaisieEleve');
      assert.deepEqual(pixel(saisie.x + saisie.largeur - 8, saisie.y + 8), [255, 0, 0], 'answer');
      let lime = 0;
      for (let x = saisie.x; x < saisie.x + 40; ++x) {
        for (let y = saisie.y; y < saisie.y + saisie.hauteur; ++y)
          lime += pixel(x, y).join() === '0,255,0';
      }
      assert.ok(lime > 10 * echelle * echelle, `answer text: ${lime} lime pixels`);
    });
  }

  it('underlines the V of « Vérification »', async () => {
    const page = await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES});
    const v = await page.$eval('#BoutonVerification .accelerateur', (s) =>
      [s.textContent, getComputedStyle(s).textDecorationLine]);
    assert.deepEqual(v, ['V', 'underline']);
    assert.equal(await page.$eval('#BoutonVerification', (b) => b.textContent), 'Vérification');
  });

  it('scales the whole window down on a narrow screen, never cut nor scrolled sideways',
     async () => {
    // A phone held upright, with touch in Chromium's emulation; a narrow window in Firefox.
    const mobile = N.NAVIGATEUR === 'chromium';
    const page = await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES, largeur: 360,
                                               hauteur: 640, mobile});
    const mesures = await page.evaluate(() => {
      const r = document.getElementById('fenetre').getBoundingClientRect();
      const d = document.scrollingElement;
      return {gauche: r.left, droite: r.right, largeurPage: d.clientWidth,
              defilement: d.scrollWidth - d.clientWidth};
    });
    assert.equal(mesures.defilement, 0, 'no horizontal scroll');
    assert.ok(mesures.gauche >= 0 && mesures.droite <= mesures.largeurPage,
              JSON.stringify(mesures));
    assert.ok(mesures.droite - mesures.gauche > 300, JSON.stringify(mesures));
    if (!mobile)
      return;
    // A tap on the answer box neither zooms nor scrolls the page; a tap on the button checks.
    const centre = async (nom) => page.$eval(`#${nom}`, (e) => {
      const r = e.getBoundingClientRect();
      return [r.x + r.width / 2, r.y + r.height / 2];
    });
    await page.touchscreen.tap(...await centre('EditSaisieEleve'));
    assert.deepEqual(await page.evaluate(() => [visualViewport.scale, scrollX]), [1, 0]);
    await page.touchscreen.tap(...await centre('BoutonVerification'));
    await N.fermerBoite(page, 'Avertissement', N.SAISIE_INCORRECTE);
    await N.taper(page, `${await N.somme(page)}`);
    await page.touchscreen.tap(...await centre('BoutonVerification'));
    await N.fermerBoite(page, 'Information', N.CALCUL_EXACT);
    assert.equal(await N.note(page), '1 / 1');
  });

  it('keeps the box within half the screen\'s width, centred', async () => {
    for (const [largeur, hauteur] of [[800, 600], [360, 640]]) {
      const page = await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES, largeur, hauteur});
      const [[a, b]] = N.tirages(N.MILLISECONDES, 1);
      await N.taper(page, `${a + b + 1}`);
      await page.keyboard.press('Enter');
      await N.lireBoite(page);
      const r = await page.$eval('#boite', (d) => d.getBoundingClientRect().toJSON());
      assert.ok(r.width <= largeur / 2, `${largeur}: ${r.width}`);
      assert.ok(Math.abs(r.x + r.width / 2 - largeur / 2) <= 1, `${largeur}: ${JSON.stringify(r)}`);
      assert.ok(Math.abs(r.y + r.height / 2 - hauteur / 2) <= 1, `${largeur}: ${JSON.stringify(r)}`);
      await N.fermerBoite(page, 'Information', N.calculFaux(a + b));
    }
  });
});
