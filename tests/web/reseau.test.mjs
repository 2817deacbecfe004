// The page is one file that needs nothing else: opened from the disk it asks nothing of any
// network, its security policy forbids it to, and it keeps nothing; a static web server serves
// it just the same.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {describe, it} from 'node:test';
import {fileURLToPath} from 'node:url';
import * as N from './navigateur.mjs';

// Every address the page asks for besides itself and its WebAssembly, a data: URL inside it.
function enregistrer(page, soi) {
  const demandes = [];
  page.on('request', (r) => {
    if (!r.url().startsWith('data:') && r.url() !== soi)
      demandes.push(r.url());
  });
  return demandes;
}

// A web server of the test's own on this machine, which serves `contenu` and counts the requests
// it is sent.
async function serveur(contenu = '') {
  const http = createServer((demande, reponse) => {
    ++http.demandes;
    reponse.writeHead(200, {'Content-Type': 'text/html; charset=utf-8'});
    reponse.end(contenu);
  });
  http.demandes = 0;
  await new Promise((fin) => http.listen(0, '127.0.0.1', fin));
  http.adresse = `http://127.0.0.1:${http.address().port}`;
  return http;
}

async function jouerUneReponse(page) {
  await N.taper(page, `${await N.somme(page)}`);
  await page.keyboard.press('Enter');
  await N.fermerBoite(page, 'Information', N.CALCUL_EXACT);
  assert.equal(await N.note(page), '1 / 1');
}

describe(`the page on its own in ${N.NAVIGATEUR}`, () => {
  const navigateur = N.avecNavigateur();

  it('asks nothing of the network from file://, and its policy forbids it', async () => {
    const page = await navigateur().newPage();
    const demandes = enregistrer(page, N.PAGE);
    await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES, page});
    await jouerUneReponse(page);
    assert.deepEqual(demandes, []);

    // Whatever reaches out from the page, injected here, is stopped before any network: the
    // policy says so, and the server never hears of it.
    const http = await serveur();
    try {
      const refus = await page.evaluate(async (adresse) => {
        const vus = [];
        document.addEventListener('securitypolicyviolation',
                                  (e) => vus.push(e.effectiveDirective));
        await fetch(`${adresse}/donnees`).catch(() => {});
        const image = new Image();
        image.src = `${adresse}/image.png`;
        const script = document.createElement('script');
        script.src = `${adresse}/script.js`;
        document.body.append(script);
        await new Promise((fin) => setTimeout(fin, 500));
        return [...new Set(vus)].sort();
      }, http.adresse);
      assert.deepEqual(refus, ['connect-src', 'img-src', 'script-src-elem']);
      assert.equal(http.demandes, 0);
    } finally {
      http.close();
    }
  });

  it('keeps nothing: no cookie, no storage', async () => {
    const page = await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES});
    await jouerUneReponse(page);
    const garde = await page.evaluate(async () => ({
      cookie: document.cookie,
      local: localStorage.length,
      session: sessionStorage.length,
      bases: indexedDB.databases ? (await indexedDB.databases()).length : 0,
    }));
    assert.deepEqual(garde, {cookie: '', local: 0, session: 0, bases: 0});
  });

  it('works the same served by a static web server', async () => {
    const http = await serveur(readFileSync(fileURLToPath(N.PAGE)));
    try {
      const adresse = `${http.adresse}/kaldun.html`;
      const page = await navigateur().newPage();
      const demandes = enregistrer(page, adresse);
      await N.ouvrir(navigateur(), {millisecondes: N.MILLISECONDES, page, adresse});
      assert.deepEqual(await N.question(page),
                       N.tirages(N.MILLISECONDES, 1)[0].map(N.texteOperande));
      await jouerUneReponse(page);
      assert.deepEqual([demandes, http.demandes], [[], 1]);
    } finally {
      http.close();
    }
  });
});
