// The stand-ins for Moodle's and Chamilo's run-times (executif.js), on their own in Node: each
// way they differ from the standard, which the page's cases in a browser rely on, shown once.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';
import './executif.js';

const {Executif} = globalThis;

// A platform of that kind on this stored attempt; every request it sends is kept, and lost
// (told it went) while `perdre` says so.
function ouvrir(genre, essai = {}, options = {}) {
  const requetes = [];
  const etat = {perdre: false};
  const api = Executif[genre]({essai, ...options, envoyer: (paires, brut) => {
    requetes.push({paires: Object.fromEntries(paires), brut, perdue: etat.perdre});
    return 'true';
  }});
  assert.equal(api.LMSInitialize(''), 'true');
  return {api, requetes, etat};
}

const lire = (api, element) => [api.LMSGetValue(element), api.LMSGetLastError()];

describe('a run-time as Moodle 4.5\'s', () => {
  it('hands entry from the stored exit, suspend_data whatever entry is, and a finished ' +
     'attempt for review', () => {
    for (const [essai, entree, mode] of [
      [{}, 'ab-initio', 'normal'],
      [{'cmi.core.lesson_status': 'incomplete', 'cmi.core.exit': 'suspend'}, 'resume', 'normal'],
      [{'cmi.core.lesson_status': 'incomplete', 'cmi.suspend_data': 'v1;1;4;2'}, '', 'normal'],
      [{'cmi.suspend_data': 'v1;1;4;2'}, 'ab-initio', 'normal'],
      [{'cmi.core.lesson_status': 'completed'}, '', 'review'],
    ]) {
      const {api} = ouvrir('moodle', essai);
      const cas = JSON.stringify(essai);
      assert.deepEqual([api.LMSGetValue('cmi.core.entry'), api.LMSGetValue('cmi.core.lesson_mode'),
                        api.LMSGetValue('cmi.suspend_data')],
                       [entree, mode, essai['cmi.suspend_data'] ?? ''], cas);
    }
  });

  it('sends only what differs from what it sent last, marked sent even when the request ' +
     'was lost', () => {
    const {api, requetes, etat} = ouvrir('moodle');
    api.LMSSetValue('cmi.core.lesson_status', 'incomplete');
    api.LMSSetValue('cmi.core.exit', 'suspend');
    etat.perdre = true;
    assert.equal(api.LMSCommit(''), 'true');
    etat.perdre = false;
    api.LMSSetValue('cmi.core.lesson_status', 'incomplete');
    api.LMSSetValue('cmi.core.exit', 'suspend');
    api.LMSSetValue('cmi.core.score.raw', '10');
    api.LMSCommit('');
    assert.deepEqual(requetes.map((r) => r.paires), [
      {'cmi.core.lesson_status': 'incomplete', 'cmi.core.exit': 'suspend'},
      {'cmi.core.score.raw': '10'},
    ]);
  });

  it('makes a status still not attempted completed at the finish, in browse mode too, and ' +
     'sends the total time', () => {
    const {api, requetes} = ouvrir('moodle', {'cmi.core.total_time': '0000:01:00.00'},
                                   {apercu: true});
    assert.deepEqual(lire(api, 'cmi.core.lesson_mode'), ['browse', '0']);
    api.LMSSetValue('cmi.core.session_time', '0000:00:07.00');
    assert.equal(api.LMSFinish(''), 'true');
    assert.deepEqual(requetes.at(-1).paires, {'cmi.core.lesson_status': 'completed',
                                              'cmi.core.total_time': '0000:01:07.00'});
  });

  it('counts the interactions it holds, refuses an index beyond, and throws when asked to ' +
     'open a session still open that holds some', () => {
    const essai = Object.fromEntries([0, 1, 3].map((n) => [`cmi.interactions.${n}.id`, `q${n + 1}`]));
    const {api} = ouvrir('moodle', essai);
    assert.deepEqual(lire(api, 'cmi.interactions._count'), ['3', '0']);
    assert.deepEqual(lire(api, 'cmi.interactions.0.id'), ['', '404']);
    assert.equal(api.LMSSetValue('cmi.interactions.4.id', 'q5'), 'false');
    assert.equal(api.LMSGetLastError(), '201');
    assert.equal(api.LMSSetValue('cmi.interactions.3.type', 'numeric'), 'true');
    assert.equal(api.LMSSetValue('cmi.interactions.4.id', 'q5'), 'true');
    assert.throws(() => api.LMSInitialize(''));
    const vide = ouvrir('moodle').api;
    assert.deepEqual([vide.LMSInitialize(''), vide.LMSGetLastError()], ['false', '101']);
  });
});

describe('a run-time as Chamilo 1.11\'s', () => {
  it('never hands resume, and sends at the finish again, unencoded, whatever a commit sent', () => {
    const {api, requetes} = ouvrir('chamilo', {'cmi.core.lesson_status': 'incomplete',
                                               'cmi.core.exit': 'suspend'});
    assert.equal(api.LMSGetValue('cmi.core.entry'), '');
    api.LMSSetValue('cmi.core.session_time', '0000:00:07.00');
    api.LMSSetValue('cmi.interactions.0.id', 'q1_(-12)+7');
    api.LMSSetValue('cmi.core.exit', 'suspend');
    api.LMSCommit('');
    api.LMSFinish('');
    assert.deepEqual(requetes.map((r) => [r.brut, Object.keys(r.paires)]),
                     Array(2).fill([true, ['cmi.core.session_time', 'cmi.interactions.0.id']]));
  });
});
