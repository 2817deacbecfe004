'use strict';
// The page reporting to a school's platform (Moodle, an ENT) that shows it as a SCORM 1.2
// activity: the only part of the page that knows SCORM. The platform's run-time is the API
// object of a window above the page, or of the window that opened it; the page tells it each
// question answered, the score and where the exercise can be taken up, and asks it only what the
// attempt is and where the exercise was left. What the platform hands back is outside input.
//
// What the platform has recorded is the teacher's. The attempt is read before anything is
// written to it: a sitting the platform does not count (a finished attempt opened again, a
// review, a preview) writes nothing, and an ended status is never written over. For each
// answer, what a platform must keep (the score, the status, where to take the exercise up) is
// written before what it may refuse (the answer itself, the score's bounds): a detail refused is
// only not kept. A commit that fails is made good by the next one, which carries the whole state
// again. Only a call that throws or a run-time gone ends the reporting; whatever happens, the
// exercise goes on.
const Plateforme = (() => {
  // As far up the windows as a platform nests its frames.
  const ETAGES = 16;
  // An attempt with one of these statuses has ended.
  const FINIS = ['completed', 'passed', 'failed'];
  // SCORM 1.2's error for an element the platform does not implement.
  const NON_IMPLEMENTE = 401;

  // A window's API, then its parents'; a window of another site, which the page may not read,
  // ends the search. Only a run-time is taken, not whatever else a site calls API.
  function chercher(fenetre) {
    for (let n = 0; fenetre && n < ETAGES; ++n) {
      try {
        if (typeof fenetre.API?.LMSInitialize === 'function')
          return fenetre.API;
        if (fenetre.parent === fenetre)
          return null;
        fenetre = fenetre.parent;
      } catch {
        return null;
      }
    }
    return null;
  }

  // Above the page, then from the window that opened it, then from the one that opened the
  // window it is framed in, as the classic wrappers look.
  function chercherPartout() {
    const ou = [() => (window.parent !== window ? window.parent : null), () => window.opener,
                () => window.top.opener];
    for (const fenetre of ou) {
      try {
        const api = chercher(fenetre());
        if (api)
          return api;
      } catch {
        // A window the page may not look at: the next.
      }
    }
    return null;
  }

  const deux = (n) => String(n).padStart(2, '0');
  // SCORM's time of day, HH:MM:SS, from the wall clock.
  const heure = (date) =>
    `${deux(date.getHours())}:${deux(date.getMinutes())}:${deux(date.getSeconds())}`;
  // SCORM's span of time, HHHH:MM:SS.SS. Spans are measured on the monotonic clock: a computer
  // or a tablet that sets its wall clock as it starts would make them nothing or hours.
  function duree(millisecondes) {
    const c = Math.max(0, Math.round(millisecondes / 10));
    const heures = Math.min(9999, Math.floor(c / 360000));
    return `${String(heures).padStart(4, '0')}:${deux(Math.floor(c / 6000) % 60)}:` +
      `${deux(Math.floor(c / 100) % 60)}.${deux(c % 100)}`;
  }
  const maintenant = () => performance.now();

  // An operand as a strict interaction id writes it: (-12) m12, 7 p7.
  const strict = (operande) =>
    (operande.startsWith('(') ? `m${operande.slice(2, -1)}` : `p${operande}`);

  // The platform the page is shown by, or null. `dire(ligne, score)` shows the pupil one short
  // line: 'enregistre', 'non-enregistre', or 'revision' with the score the platform keeps.
  function trouver(dire) {
    let api = chercherPartout();
    if (!api)
      return null;

    // fermee, then ouverte; finie once the page has finished it; perdue once a call has thrown
    // or the platform refused to open it.
    let session = 'fermee';
    // Whether this sitting is recorded, and whether the attempt had ended before it.
    let enregistrer = true;
    let dejaFinie = false;
    // The answer's state the platform has not kept yet: the next commit carries it.
    let enDefaut = false;
    let ditNonEnregistre = false;
    // Interactions already recorded in this attempt: the new ones are numbered on.
    let interactions = 0;
    // What the platform does not implement, never sent again.
    const omis = new Set();
    // Interaction ids of letters, digits and _ only, once the platform refuses a readable one.
    let idsStricts = false;
    let debut = maintenant();
    // The question on show, the score, where the exercise can be taken up, the answers judged
    // and not yet reported.
    let question = null;
    let score = '';
    let reprise = '';
    let complet = false;
    const file = [];
    let premiere = true;

    const plateforme = {};

    function nonEnregistre() {
      if (!ditNonEnregistre) {
        ditNonEnregistre = true;
        dire('non-enregistre');
      }
    }

    function perdre() {
      session = 'perdue';
      api = null;
      nonEnregistre();
    }

    // One call: whether the platform took it, its error code if not, and the value read. A call
    // that throws, or a run-time gone, loses the platform: null.
    function appeler(nom, ...valeurs) {
      if (session === 'perdue')
        return null;
      try {
        const resultat = api[nom](...valeurs);
        const erreur = () => Number(api.LMSGetLastError()) || 0;
        if (nom === 'LMSGetValue') {
          const code = erreur();
          return {pris: code === 0, erreur: code, valeur: String(resultat ?? '')};
        }
        if (String(resultat) === 'true')
          return {pris: true, erreur: 0};
        return {pris: false, erreur: erreur()};
      } catch {
        perdre();
        return null;
      }
    }

    function lire(element) {
      const r = appeler('LMSGetValue', element);
      return r?.pris ? r.valeur : '';
    }

    // Values the platform must keep: whether it took them all, null if it is lost.
    function fixer(valeurs) {
      let tout = true;
      for (const [element, valeur] of valeurs) {
        const r = appeler('LMSSetValue', element, valeur);
        if (!r)
          return null;
        tout &&= r.pris;
      }
      return tout;
    }

    // A value the platform may refuse: refused, it is not kept; not implemented, it is not sent
    // again (`cle` names it without its interaction's number).
    function proposer(element, cle, valeur) {
      if (omis.has(cle))
        return;
      const r = appeler('LMSSetValue', element, valeur);
      if (r && !r.pris && r.erreur === NON_IMPLEMENTE)
        omis.add(cle);
    }

    // The commit: whether the platform now holds the whole state.
    function valider(etatPris) {
      const r = appeler('LMSCommit', '');
      if (!r)
        return false;
      enDefaut = !(etatPris && r.pris);
      return !enDefaut;
    }

    // What the platform must keep, as it stands.
    const etat = () => [
      ...(score ? [['cmi.core.score.raw', score]] : []),
      ...(dejaFinie ? [] : [['cmi.core.lesson_status', complet ? 'completed' : 'incomplete']]),
      ['cmi.suspend_data', reprise],
      ['cmi.core.exit', complet ? '' : 'suspend'],
    ];

    // The answer's id, as the window shows the question (q3_(-12)+7), or as a strict platform
    // takes it (q3_m12_p7), for the rest of the sitting once it refuses the first: whether the
    // platform took one.
    function nommer(n, ids) {
      for (const id of idsStricts ? ids.slice(1) : ids) {
        const r = appeler('LMSSetValue', `${n}.id`, id);
        if (!r)
          return false;
        if (r.pris)
          return true;
        if (r.erreur === NON_IMPLEMENTE) {
          omis.add('interactions');
          return false;
        }
        idsStricts = true;
      }
      return false;
    }

    // The answer, in the teacher's report.
    function decrire(r) {
      if (omis.has('interactions'))
        return;
      const n = `cmi.interactions.${interactions}`;
      if (!nommer(n, [`q${r.numero}_${r.entier1}+${r.entier2}`,
                      `q${r.numero}_${strict(r.entier1)}_${strict(r.entier2)}`]))
        return;
      ++interactions;
      for (const [champ, valeur] of [
        ['type', 'numeric'],
        ['student_response', String(r.reponse)],
        ['correct_responses.0.pattern', String(r.somme)],
        ['result', r.juste ? 'correct' : 'wrong'],
        ['time', heure(r.posee)],
        ['latency', duree(r.latence)],
      ])
        proposer(`${n}.${champ}`, `interactions.${champ}`, valeur);
    }

    function envoyer(r) {
      score = String(r.pourcentage);
      complet = r.suite === null;
      reprise = r.suite ?? '';
      if (!enregistrer || session !== 'ouverte')
        return;
      const pris = fixer(etat());
      if (pris === null)
        return;
      decrire(r);
      proposer('cmi.core.score.min', 'score.min', '0');
      proposer('cmi.core.score.max', 'score.max', '100');
      valider(pris);
    }

    function vider() {
      while (file.length)
        envoyer(file.shift());
    }

    const apresLaTrame = (action) => requestAnimationFrame(() => setTimeout(action));

    // Opens the session and reads the attempt. `demarrer(texte)` starts the exercise, taken up
    // where the text says if it can be, and returns whether it was.
    plateforme.commencer = (demarrer) => {
      debut = maintenant();
      const ouverture = appeler('LMSInitialize', '');
      if (ouverture && !ouverture.pris)
        perdre();
      if (session === 'perdue') {
        demarrer('');
        return;
      }
      session = 'ouverte';
      const mode = lire('cmi.core.lesson_mode');
      enregistrer = mode !== 'review' && mode !== 'browse' &&
        lire('cmi.core.credit') !== 'no-credit';
      dejaFinie = FINIS.includes(lire('cmi.core.lesson_status'));
      const entree = lire('cmi.core.entry');
      const nombre = appeler('LMSGetValue', 'cmi.interactions._count');
      if (nombre?.erreur === NON_IMPLEMENTE)
        omis.add('interactions');
      interactions = nombre?.pris && /^\d{1,4}$/.test(nombre.valeur) ? Number(nombre.valeur) : 0;
      const repris = demarrer(enregistrer && entree === 'resume' ? lire('cmi.suspend_data') : '');
      // An ended attempt is gone on with only where it was left; opened again, it is looked at.
      if (dejaFinie && !repris)
        enregistrer = false;
      if (!enregistrer && session === 'ouverte')
        dire('revision', lire('cmi.core.score.raw'));
    };

    plateforme.questionPosee = (numero, entier1, entier2, depuis) => {
      question = {numero, entier1, entier2, posee: new Date(), depuisLe: maintenant()};
      reprise = depuis;
      if (!premiere)
        return;
      // Once the first question is on the screen, the attempt is begun.
      premiere = false;
      apresLaTrame(() => {
        if (!enregistrer || session !== 'ouverte')
          return;
        const pris = fixer(etat());
        if (pris !== null)
          valider(pris);
      });
    };

    // Each answer judged waits for its box to be on the screen: a platform's commit may hold
    // the page a while.
    plateforme.reponseJugee = (numero, entier1, entier2, reponse, somme, juste, pourcentage,
                               suite) => {
      if (!question)
        return;
      file.push({...question, reponse, somme, juste, pourcentage, suite,
                 latence: maintenant() - question.depuisLe});
      question = null;
    };

    // A box is on the screen: the answers it gives the verdict of are reported.
    plateforme.boiteOuverte = () => {
      if (file.length)
        apresLaTrame(vider);
    };

    // The exercise is over: the session is closed, as a window is. The line says whether the
    // platform has the result, unless this sitting is not recorded.
    plateforme.terminer = () => {
      vider();
      if (session !== 'ouverte')
        return;
      let pris = true;
      if (enregistrer) {
        pris = fixer([...etat(), ['cmi.core.session_time', duree(maintenant() - debut)]]);
        pris = pris !== null && valider(pris);
      }
      const fin = appeler('LMSFinish', '');
      if (!fin)
        return;
      session = 'finie';
      if (!enregistrer)
        return;
      if (pris && fin.pris)
        dire('enregistre');
      else
        nonEnregistre();
    };

    // The page goes before the end: where to take the exercise up is kept. Into the browser's
    // back/forward cache (`enCache`), it may come back: the session stays open.
    plateforme.quitter = (enCache) => {
      vider();
      if (session !== 'ouverte')
        return;
      if (enregistrer) {
        const pris = fixer([...etat(), ['cmi.core.session_time', duree(maintenant() - debut)]]);
        if (pris === null)
          return;
        if (enCache) {
          valider(pris);
          return;
        }
      }
      if (enCache)
        return;
      if (appeler('LMSFinish', ''))
        session = 'finie';
    };

    // Back from the back/forward cache: the state is committed again. The platform may have
    // closed the session meanwhile (its own page went): a new one is asked for and given the
    // state; refused, the result can no longer be recorded.
    plateforme.revenir = () => {
      if (session !== 'ouverte' || !enregistrer)
        return;
      const commit = appeler('LMSCommit', '');
      if (!commit || commit.pris)
        return;
      const ouverture = appeler('LMSInitialize', '');
      if (ouverture && !ouverture.pris)
        perdre();
      if (session !== 'ouverte')
        return;
      const pris = fixer(etat());
      if (pris !== null)
        valider(pris);
    };

    return plateforme;
  }

  return {trouver};
})();
