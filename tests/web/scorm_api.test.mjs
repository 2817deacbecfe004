// How the page finds and calls a platform's SCORM 1.2 run-time (web/scorm.js), on its own in
// Node: windows and run-times are small fakes, so that each way a platform is found, answers,
// refuses or goes is one case.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {describe, it} from 'node:test';
import vm from 'node:vm';

const SOURCE = readFileSync(new URL('../../web/scorm.js', import.meta.url), 'utf8');
const {Scorm} = vm.runInNewContext(`${SOURCE}\n({Scorm});`, {});

// A run-time answering each call from `reponses` (a value, or a function of the call's
// arguments), its last error code as set by the answer; every call kept.
function runtime(reponses = {}) {
  const appels = [];
  let code = '0';
  const api = {appels};
  for (const nom of ['LMSInitialize', 'LMSFinish', 'LMSGetValue', 'LMSSetValue', 'LMSCommit']) {
    api[nom] = (...valeurs) => {
      appels.push([nom, ...valeurs]);
      const r = reponses[nom];
      const [resultat, erreur] = typeof r === 'function' ? r(...valeurs) : r ?? ['true', '0'];
      code = erreur;
      return resultat;
    };
  }
  api.LMSGetLastError = () => code;
  return api;
}

// A window whose parent is `parent` (itself if none), opened by `opener`; `interdite`, a window
// of another site, throws as soon as it is looked into.
function fenetre({api, parent, opener = null, interdite = false} = {}) {
  const f = {};
  Object.defineProperty(f, 'API', {get() {
    if (interdite)
      throw new Error('SecurityError');
    return api;
  }});
  Object.assign(f, {parent: parent ?? f, opener, top: parent ? parent.top : f});
  return f;
}

describe('a platform\'s SCORM 1.2 run-time, found and called', () => {
  it('is found above the page, then through the window that opened it or the one it is ' +
     'framed in, and nowhere a window of another site stands in the way', () => {
    const api = runtime();
    const haut = fenetre({api});
    const faux = {LMSInitialize: 'not a function'};
    const cas = [
      ['in the parent', () => fenetre({parent: haut}), true],
      ['two frames up', () => fenetre({parent: fenetre({parent: haut})}), true],
      ['through the opener', () => fenetre({opener: haut}), true],
      ['through the opener of the framing window',
       () => fenetre({parent: fenetre({opener: haut})}), true],
      ['behind a window of another site',
       () => fenetre({parent: fenetre({parent: haut, interdite: true})}), false],
      ['not a run-time, only something called API', () => fenetre({parent: fenetre({api: faux})}),
       false],
      ['nowhere', () => fenetre(), false],
    ];
    for (const [nom, soi, trouve] of cas) {
      const scorm = Scorm.trouver(() => {}, soi());
      assert.equal(scorm !== null, trouve, nom);
      if (trouve) {
        assert.equal(scorm.initialiser().pris, true, nom);
        assert.deepEqual(api.appels.at(-1), ['LMSInitialize', ''], nom);
      }
    }
  });

  it('says of each call whether it was taken, the error code if not, and the value read', () => {
    const api = runtime({
      LMSSetValue: (element) => (element === 'cmi.core.exit' ? ['false', '405'] : ['true', '0']),
      LMSGetValue: (element) => (element === 'cmi.core.exit' ? ['', '404'] : ['incomplete', '0']),
      LMSCommit: ['false', '101'],
    });
    const scorm = Scorm.trouver(() => {}, fenetre({parent: fenetre({api})}));
    assert.deepEqual({...scorm.fixer('cmi.core.exit', 'suspend')}, {pris: false, erreur: 405});
    assert.deepEqual({...scorm.fixer('cmi.suspend_data', 'v1')}, {pris: true, erreur: 0});
    assert.deepEqual({...scorm.demander('cmi.core.exit')}, {pris: false, erreur: 404, valeur: ''});
    assert.equal(scorm.lire('cmi.core.lesson_status'), 'incomplete');
    assert.equal(scorm.lire('cmi.core.exit'), '');
    assert.deepEqual({...scorm.valider()}, {pris: false, erreur: 101});
    // What must be kept: every value is tried, and whether all were taken is said.
    assert.equal(scorm.fixerTout([['cmi.core.exit', 'suspend'], ['cmi.suspend_data', 'v1']]),
                 false);
    assert.equal(scorm.fixerTout([['cmi.suspend_data', 'v1']]), true);
    assert.equal(api.appels.filter(([nom]) => nom === 'LMSSetValue').length, 5);
  });

  it('never sends again a value the platform does not implement, and sends again one it ' +
     'only refused', () => {
    const api = runtime({LMSSetValue: (element) =>
      (/score\.min/.test(element) ? ['false', '401'] : /latency/.test(element) ?
        ['false', '405'] : ['true', '0'])});
    const scorm = Scorm.trouver(() => {}, fenetre({parent: fenetre({api})}));
    for (let n = 0; n < 3; ++n) {
      assert.equal(scorm.proposer('cmi.core.score.min', 'score.min', '0'), false);
      assert.equal(scorm.proposer(`cmi.interactions.${n}.latency`, 'interactions.latency',
                                  '0000:00:01.00'), false);
      assert.equal(scorm.proposer(`cmi.interactions.${n}.type`, 'interactions.type', 'numeric'),
                   true);
    }
    const envoyes = (motif) => api.appels.filter(([, e]) => motif.test(e ?? '')).length;
    assert.deepEqual([envoyes(/score\.min/), envoyes(/latency/), envoyes(/type/)], [1, 3, 3]);
    assert.equal(scorm.omis('score.min'), true);
  });

  for (const [nom, panne] of [
    ['throws', (api) => {
      api.LMSCommit = () => {
        throw new TypeError('network down');
      };
    }],
    ['goes', (api) => {
      api.LMSCommit = undefined;
    }],
  ]) {
    it(`loses a platform whose run-time ${nom}, says so once and asks it nothing more`, () => {
      const api = runtime();
      let perdue = 0;
      const scorm = Scorm.trouver(() => ++perdue, fenetre({parent: fenetre({api})}));
      assert.equal(scorm.fixer('cmi.core.exit', 'suspend').pris, true);
      panne(api);
      assert.equal(scorm.valider(), null);
      const avant = api.appels.length;
      assert.equal(scorm.fixerTout([['cmi.core.exit', 'suspend']]), null);
      assert.equal(scorm.finir(), null);
      assert.equal(scorm.lire('cmi.core.entry'), '');
      assert.deepEqual([scorm.perdue, perdue, api.appels.length], [true, 1, avant]);
    });
  }

  it('writes times of day and spans of time as SCORM 1.2 has them', () => {
    for (const [ms, attendu] of [[0, '0000:00:00.00'], [4, '0000:00:00.00'], [5, '0000:00:00.01'],
                                 [-2000, '0000:00:00.00'], [3_723_456, '0001:02:03.46'],
                                 [1e12, '9999:46:40.00']])
      assert.equal(Scorm.duree(ms), attendu, `${ms} ms`);
    assert.equal(Scorm.heure(new Date(2026, 2, 1, 8, 5, 9)), '08:05:09');
  });
});
