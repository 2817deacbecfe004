// The window as drawn: every control at the layout's place and size in CSS pixels, the colours
// and bevels as painted at 1x and 2x, and a phone's narrow screen.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {describe, it} from 'node:test';
import * as N from './navigateur.mjs';
import {PNG} from 'pngjs';

// The layout as the page's assembler read it from the form file the desktop builds its window
// from, left beside the page: the window's size, and each control's place, size, fill and bevels.
const disposition = JSON.parse(readFileSync(new URL('disposition.json', N.PAGE), 'utf8'));
const CONTROLES = disposition.controles;
const FORME = disposition.forme;
const CLAIR = [255, 255, 255];
const SOMBRE = [159, 159, 159];
const FOND = [239, 239, 239];

// Each panel ring's colours on each side, from the outside in.
function anneauxAttendus(anneaux) {
  const hautGauche = anneaux.map((a) => (a === 'bvRaised' ? CLAIR : SOMBRE));
  const basDroite = anneaux.map((a) => (a === 'bvRaised' ? SOMBRE : CLAIR));
  return {haut: hautGauche, gauche: hautGauche, bas: basDroite, droite: basDroite};
}

// The page as drawn, in the device's pixels, and where the window's controls fell in them.
async function capture(page) {
  const echelle = await page.evaluate(() => devicePixelRatio);
  const forme = await page.$eval('#FormKalDun', (f) => f.getBoundingClientRect().toJSON());
  const k = forme.width / FORME.largeur;
  const rectangles = Object.fromEntries(await page.$$eval('#FormKalDun > *', (elements) =>
    elements.map((e) => [e.id, e.getBoundingClientRect().toJSON()])));
  const {width, data} = PNG.sync.read(Buffer.from(await page.screenshot({encoding: 'base64'}),
                                                  'base64'));
  const pixel = (x, y) => [...data.subarray((y * width + x) * 4, (y * width + x) * 4 + 3)];
  // A control's edges as painted, in device pixels: its first and last columns and rows, the
  // first pixels off the window's background coming in from around its box.
  const bords = (nom) => {
    const r = rectangles[nom];
    const milieuX = Math.round((r.left + r.width / 2) * echelle);
    const milieuY = Math.round((r.top + r.height / 2) * echelle);
    const bord = (depuis, pas, point) => {
      for (let v = depuis, n = 0; n < 6; v += pas, ++n) {
        if (pixel(...point(v)).join() !== FOND.join())
          return v;
      }
      throw new Error(`${nom}: no edge near ${depuis}`);
    };
    return {gauche: bord(Math.round(r.left * echelle) - 2, 1, (v) => [v, milieuY]),
            droite: bord(Math.round(r.right * echelle) + 1, -1, (v) => [v, milieuY]),
            haut: bord(Math.round(r.top * echelle) - 2, 1, (v) => [milieuX, v]),
            bas: bord(Math.round(r.bottom * echelle) + 1, -1, (v) => [milieuX, v])};
  };
  return {
    pixel,
    // A point of the window, in its designed pixels: the device pixel it falls in.
    X: (x) => Math.floor((forme.x + x * k) * echelle),
    Y: (y) => Math.floor((forme.y + y * k) * echelle),
    bords,
    k,
    // A bevel's ring, in device pixels.
    anneau: Math.max(1, Math.round(k * echelle)),
    echelle,
  };
}

// How many lines an element's text is laid out in.
async function lignes(page, selecteur) {
  return page.$eval(selecteur, (e) => {
    const etendue = document.createRange();
    etendue.selectNodeContents(e);
    return new Set([...etendue.getClientRects()].filter((r) => r.width > 0)
      .map((r) => Math.round(r.top))).size;
  });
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

  // The window at its size on screens of one and two pixels per CSS pixel, and enlarged on
  // tablets, where it is laid out anew at its scale. Touch is emulated in Chromium only.
  const VUES = [
    {nom: 'at 1x', echelle: 1},
    {nom: 'at 2x', echelle: 2},
    {nom: 'on a tablet held upright (window at 1.72 its size)', largeur: 768, hauteur: 1024,
     mobile: true},
    {nom: 'on a tablet lying, at 2x (window at twice its size)', largeur: 1024, hauteur: 768,
     echelle: 2, mobile: true},
  ];
  for (const {nom: vue, ...options} of VUES) {
    it(`paints the fills, whole bevels, frame and text colours ${vue}`, async (t) => {
      if (options.mobile && N.NAVIGATEUR !== 'chromium') {
        t.skip('only Chromium\'s driver emulates a touch screen');
        return;
      }
      const page = await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES, ...options});
      await N.taper(page, '88');
      await page.$eval('#EditSaisieEleve', (e) => e.blur());
      const {pixel, X, Y, bords, k, anneau, echelle} = await capture(page);
      assert.deepEqual(pixel(X(5), Y(5)), FOND, 'window');
      for (const {classe, nom, anneaux} of CONTROLES) {
        if (classe !== 'Panneau')
          continue;
        const {gauche, droite, haut, bas} = bords(nom);
        const n = anneaux.length;
        const cotes = anneauxAttendus(anneaux);
        const milieuX = gauche + 4 * anneau;
        const milieuY = Math.floor((haut + bas) / 2);
        assert.deepEqual(pixel(gauche + n * anneau + 1, haut + n * anneau + 1),
                         CONTROLES.find((c) => c.nom === nom).fond, `${nom} fill`);
        for (let i = 0; i < n; ++i) {
          // Every device pixel across a ring has its colour: nothing blended at any scale.
          for (let d = 0; d < anneau; ++d) {
            const j = i * anneau + d;
            assert.deepEqual(pixel(milieuX, haut + j), cotes.haut[i], `${nom} top ring ${i}`);
            assert.deepEqual(pixel(gauche + j, milieuY), cotes.gauche[i], `${nom} left ring ${i}`);
            assert.deepEqual(pixel(milieuX, bas - j), cotes.bas[i], `${nom} bottom ring ${i}`);
            assert.deepEqual(pixel(droite - j, milieuY), cotes.droite[i],
                             `${nom} right ring ${i}`);
          }
          // The corners top right and bottom left belong to the bottom and right colour.
          const j = i * anneau;
          assert.deepEqual(pixel(droite - j, haut + j), cotes.droite[i], `${nom} top right`);
          assert.deepEqual(pixel(gauche + j, bas - j), cotes.bas[i], `${nom} bottom left`);
        }
        assert.deepEqual(pixel(gauche - 1, milieuY), FOND, `${nom} nothing outside`);
        assert.deepEqual(pixel(milieuX, n * anneau + haut), CONTROLES.find((c) => c.nom === nom)
          .fond, `${nom} nothing more inside`);
      }
      const consigne = bords('MemoConsigne');
      const milieu = Math.floor((consigne.gauche + consigne.droite) / 2);
      assert.deepEqual(pixel(milieu, consigne.haut), [184, 184, 184], 'instructions frame');
      assert.deepEqual(pixel(milieu, consigne.haut + Math.ceil(k * echelle)), [255, 255, 255],
                       'instructions inside');
      // The instructions' text in the disabled grey, which reads 5.2:1 on white: the darkest
      // pixel of its strokes.
      let plusSombre = 255;
      for (let y = consigne.haut + 2 * anneau; y < consigne.bas - 2 * anneau; ++y) {
        for (let x = consigne.gauche + 2 * anneau; x < consigne.droite - 2 * anneau; ++x)
          plusSombre = Math.min(plusSombre, ...pixel(x, y));
      }
      assert.equal(plusSombre, 109, 'instructions text');
      // The answer: lime on red.
      const saisie = bords('EditSaisieEleve');
      assert.deepEqual(pixel(saisie.droite - 8 * anneau, saisie.haut + 8 * anneau), [255, 0, 0],
                       'answer');
      let lime = 0;
      for (let x = saisie.gauche; x < saisie.gauche + 40 * k * echelle; ++x) {
        for (let y = saisie.haut; y <= saisie.bas; ++y)
          lime += pixel(x, y).join() === '0,255,0';
      }
      assert.ok(lime > 10 * (k * echelle) ** 2, `answer text: ${lime} lime pixels`);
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
    // Drawn smaller as laid out: the instructions keep their four lines.
    assert.equal(await lignes(page, '#MemoConsigne'), 4, 'instructions');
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

  it('opens each box as wide as its longest line, whole on the screen and centred, at the ' +
     'window\'s scale', async () => {
    // A phone's screen in Chromium's emulation, with touch; a window as narrow in Firefox.
    const mobile = N.NAVIGATEUR === 'chromium';
    for (const [largeur, hauteur] of [[800, 600], [360, 640], [320, 568]]) {
      const page = await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES, largeur, hauteur,
                                                 mobile: mobile && largeur < 800});
      const k = await page.$eval('#FormKalDun', (f) => f.getBoundingClientRect().width) /
          FORME.largeur;
      const [[a, b]] = N.tirages(N.MILLISECONDES, 1);
      for (const [reponse, texte] of [['x', N.SAISIE_INCORRECTE],
                                      [`${a + b + 1}`, N.calculFaux(a + b)]]) {
        await N.taper(page, reponse);
        await page.keyboard.press('Enter');
        await N.lireBoite(page);
        const cas = `${largeur} px, ${JSON.stringify(texte)}`;
        // No line broken: as many lines as the text has.
        assert.equal(await lignes(page, `${N.BOITE} #boite-texte`),
                     texte.split('\r').filter((l) => l.trim()).length, cas);
        const r = await page.$eval(N.BOITE, (d) => d.getBoundingClientRect().toJSON());
        assert.ok(r.left >= 8 && r.right <= largeur - 8 && r.top >= 0 && r.bottom <= hauteur,
                  `${cas}: ${JSON.stringify(r)}`);
        assert.ok(Math.abs(r.x + r.width / 2 - largeur / 2) <= 1, `${cas}: ${JSON.stringify(r)}`);
        assert.ok(Math.abs(r.y + r.height / 2 - hauteur / 2) <= 1, `${cas}: ${JSON.stringify(r)}`);
        // Drawn at the window's scale: its OK button as the window's own would be.
        const ok = await page.$eval(`${N.BOITE} #boite-ok`, (o) => o.getBoundingClientRect().height);
        assert.ok(Math.abs(ok - 26 * k) <= 1, `${cas}: OK ${ok} high at the scale ${k}`);
        await N.fermer(page, () => page.keyboard.press('Enter'));
      }
    }
  });

  it('grows the window under a finger to the largest scale that keeps it whole, up to twice ' +
     'its size, and keeps its size under a mouse', async (t) => {
    if (N.NAVIGATEUR !== 'chromium') {
      t.skip('only Chromium\'s driver emulates a touch screen');
      return;
    }
    // A tablet either way up; a computer's screen with a mouse.
    for (const [largeur, hauteur, mobile, plusPetite, plusGrande] of [
      [1024, 768, true, 1.6, 2], [768, 1024, true, 1.6, 2], [1280, 800, false, 1, 1]]) {
      const page = await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES, largeur, hauteur,
                                                 mobile});
      const r = await page.$eval('#fenetre', (f) => f.getBoundingClientRect().toJSON());
      const forme = await page.$eval('#FormKalDun', (f) => f.getBoundingClientRect().toJSON());
      const cas = `${largeur} x ${hauteur}: ${JSON.stringify(r)}`;
      const k = forme.width / FORME.largeur;
      assert.ok(k >= plusPetite && k <= plusGrande, `${cas}: scale ${k}`);
      assert.ok(r.left >= 0 && r.right <= largeur && r.top >= 0 && r.bottom <= hauteur, cas);
      // The largest that fits: a hundredth more would not, or it is twice its size.
      assert.ok(k === plusGrande || r.width * 1.01 > largeur - 16 || r.height * 1.01 > hauteur - 32,
                cas);
      if (!mobile)
        assert.deepEqual([forme.width, forme.height], [FORME.largeur, FORME.hauteur], cas);
    }
  });
});
