// The stand-ins for Moodle's and Chamilo's run-times (executif.js), on their own in Node: each
// way they differ from the standard, which the page's cases in a browser rely on, shown once.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';
import './executif.js';

const {Executif} = globalThis;

// A platform of that kind on this stored attempt; every request it sends is kept, and lost
// (told it went) while `perdre` says so, or answered with an error while `refuser` says so.
function ouvrir(genre, essai = {}, options = {}) {
  const requetes = [];
  const etat = {perdre: false, refuser: false};
  const api = Executif[genre]({essai, ...options, envoyer: (paires, {brut, asynchrone}) => {
    requetes.push({paires: Object.fromEntries(paires), brut, asynchrone, perdue: etat.perdre});
    return etat.refuser ? 'false' : 'true';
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

  it('answers an error from its server with false and 101, and sends what that request carried ' +
     'only once it changes', () => {
    const {api, requetes, etat} = ouvrir('moodle');
    api.LMSSetValue('cmi.core.score.raw', '60');
    etat.refuser = true;
    assert.deepEqual([api.LMSCommit(''), api.LMSGetLastError()], ['false', '101']);
    etat.refuser = false;
    api.LMSSetValue('cmi.core.score.raw', '60');
    assert.deepEqual([api.LMSCommit(''), api.LMSGetLastError()], ['true', '0']);
    api.LMSSetValue('cmi.core.score.raw', '50');
    api.LMSCommit('');
    api.LMSSetValue('cmi.core.score.raw', '60');
    api.LMSCommit('');
    assert.deepEqual(requetes.map((r) => r.paires['cmi.core.score.raw']),
                     ['60', undefined, '50', '60']);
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
    // An answer sent in this session is enough.
    const {api: neuve} = ouvrir('moodle');
    neuve.LMSSetValue('cmi.interactions.0.id', 'q1');
    neuve.LMSCommit('');
    assert.throws(() => neuve.LMSInitialize(''));
  });
});

describe('a run-time as Chamilo 1.11\'s', () => {
  it('hands ab-initio, and sends at the finish again, unencoded and in the background, ' +
     'whatever a commit sent; the finish empties its list', () => {
    const {api, requetes, etat} = ouvrir('chamilo', {'cmi.core.lesson_status': 'incomplete',
                                                     'cmi.core.exit': 'suspend'});
    assert.equal(api.LMSGetValue('cmi.core.entry'), 'ab-initio');
    api.LMSSetValue('cmi.core.session_time', '0000:00:07.00');
    api.LMSSetValue('cmi.interactions.0.id', 'q1_(-12)+7');
    api.LMSSetValue('cmi.core.exit', 'suspend');
    // Whatever becomes of the request, the page is told it went.
    etat.refuser = true;
    assert.deepEqual([api.LMSCommit(''), api.LMSGetLastError()], ['true', '0']);
    assert.deepEqual([api.LMSFinish(''), api.LMSGetLastError()], ['true', '0']);
    const envoyes = ['cmi.core.session_time', 'cmi.core.exit', 'cmi.interactions.0.id'];
    assert.deepEqual(requetes.map((r) => [r.brut, r.asynchrone, Object.keys(r.paires)]),
                     Array(2).fill([true, true, envoyes]));
    assert.deepEqual(api.requeteEnCours(), []);
  });

  it('hands the answers stored before as blank entries, and sends them blank with the first ' +
     'answer', () => {
    const essai = {'cmi.core.lesson_status': 'incomplete', 'cmi.interactions.0.id': 'q1',
                   'cmi.interactions.0.result': 'correct'};
    const {api, requetes} = ouvrir('chamilo', essai);
    assert.equal(api.LMSGetValue('cmi.interactions._count'), '1');
    api.LMSSetValue('cmi.interactions.1.id', 'q2');
    api.LMSCommit('');
    assert.deepEqual(requetes[0].paires, {'cmi.interactions.0.id': '',
                                          'cmi.interactions.0.result': '',
                                          'cmi.interactions.1.id': 'q2'});
  });
});
