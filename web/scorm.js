'use strict';
// The page reporting to a school's platform (Moodle, an ENT) that shows it as a SCORM 1.2
// activity: the only part of the page that knows SCORM. The platform's run-time is the API
// object of a window above the page, or of the window that opened it; the page tells it each
// question answered, the score and where the exercise can be taken up, and asks it only where
// the exercise was left. What the platform hands back is outside input, and whatever it refuses
// or fails to do stops the reporting, never the exercise: the pupil is told so once.
const Plateforme = (() => {
  // As far up the windows as a platform nests its frames.
  const ETAGES = 16;
  const ENREGISTRE = 'Ton résultat a été enregistré.';
  const NON_ENREGISTRE = 'Ton résultat n\'a pas pu être enregistré.';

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

  const deux = (n) => String(n).padStart(2, '0');
  // SCORM's time of day, HH:MM:SS.
  const heure = (date) =>
    `${deux(date.getHours())}:${deux(date.getMinutes())}:${deux(date.getSeconds())}`;
  // SCORM's span of time, HHHH:MM:SS.SS.
  function duree(millisecondes) {
    const c = Math.max(0, Math.round(millisecondes / 10));
    const heures = Math.min(9999, Math.floor(c / 360000));
    return `${String(heures).padStart(4, '0')}:${deux(Math.floor(c / 6000) % 60)}:` +
      `${deux(Math.floor(c / 100) % 60)}.${deux(c % 100)}`;
  }

  // The platform the page is shown by, or null. `dire` shows the pupil one short line.
  function trouver(dire) {
    let api = window.parent !== window ? chercher(window.parent) : null;
    if (!api) {
      try {
        api = chercher(window.opener);
      } catch {
        api = null;
      }
    }
    if (!api)
      return null;

    let debut = Date.now();
    // Interactions already recorded in this attempt: the new ones are numbered on.
    let interactions = 0;
    // The question on show, where the exercise can be taken up, the answer to report.
    let question = null;
    let reprise = '';
    let aEnvoyer = null;
    let premiere = true;
    let complet = false;

    const plateforme = {active: true};

    function panne() {
      if (!plateforme.active)
        return;
      plateforme.active = false;
      api = null;
      dire(NON_ENREGISTRE);
    }

    // One call to the platform. "false", an error code or an exception are all a failure.
    function appeler(nom, ...valeurs) {
      if (!plateforme.active)
        return null;
      try {
        const resultat = api[nom](...valeurs);
        if (nom === 'LMSGetValue') {
          if (String(api.LMSGetLastError()) !== '0')
            throw new Error(nom);
          return String(resultat ?? '');
        }
        if (String(resultat) !== 'true')
          throw new Error(nom);
        return resultat;
      } catch {
        panne();
        return null;
      }
    }

    function fixer(valeurs) {
      for (const [element, valeur] of valeurs) {
        if (appeler('LMSSetValue', element, valeur) === null)
          return false;
      }
      return true;
    }

    const apresLaTrame = (action) => requestAnimationFrame(() => setTimeout(action));

    // Opens the session; returns where the exercise was left if the pupil comes back to it.
    plateforme.commencer = () => {
      debut = Date.now();
      if (appeler('LMSInitialize', '') === null)
        return null;
      const nombre = appeler('LMSGetValue', 'cmi.interactions._count');
      interactions = /^\d{1,4}$/.test(nombre ?? '') ? Number(nombre) : 0;
      if (appeler('LMSGetValue', 'cmi.core.entry') !== 'resume')
        return null;
      return appeler('LMSGetValue', 'cmi.suspend_data');
    };

    plateforme.questionPosee = (numero, entier1, entier2, depuis) => {
      question = {numero, entier1, entier2, posee: new Date()};
      reprise = depuis;
      if (!premiere)
        return;
      // Once the first question is on the screen, the attempt is begun.
      premiere = false;
      apresLaTrame(() => {
        if (fixer([['cmi.core.lesson_status', 'incomplete'], ['cmi.core.exit', 'suspend'],
                   ['cmi.suspend_data', reprise]]))
          appeler('LMSCommit', '');
      });
    };

    // Kept until its box is on the screen: a platform's commit may hold the page a while.
    plateforme.reponseJugee = (numero, entier1, entier2, reponse, somme, juste, pourcentage,
                               suite) => {
      if (!question)
        return;
      aEnvoyer = {...question, reponse, somme, juste, pourcentage, suite,
                  latence: Date.now() - question.posee.getTime()};
      question = null;
    };

    // A box is on the screen: the answer it gives the verdict of is reported.
    plateforme.boiteOuverte = () => {
      if (aEnvoyer)
        apresLaTrame(envoyer);
    };

    function envoyer() {
      const r = aEnvoyer;
      aEnvoyer = null;
      if (!r || !plateforme.active)
        return;
      const n = `cmi.interactions.${interactions++}`;
      complet = r.suite === null;
      reprise = r.suite ?? '';
      const valeurs = [
        [`${n}.id`, `q${r.numero}_${r.entier1}+${r.entier2}`],
        [`${n}.type`, 'numeric'],
        [`${n}.student_response`, String(r.reponse)],
        [`${n}.correct_responses.0.pattern`, String(r.somme)],
        [`${n}.result`, r.juste ? 'correct' : 'wrong'],
        [`${n}.time`, heure(r.posee)],
        [`${n}.latency`, duree(r.latence)],
        ['cmi.core.score.raw', String(r.pourcentage)],
        ['cmi.core.score.min', '0'],
        ['cmi.core.score.max', '100'],
        ['cmi.suspend_data', reprise],
        // The tenth answer completes the attempt, should the page be closed before its end.
        ...(complet ? [['cmi.core.lesson_status', 'completed'], ['cmi.core.exit', '']] :
          [['cmi.core.exit', 'suspend']]),
      ];
      if (fixer(valeurs))
        appeler('LMSCommit', '');
    }

    // The exercise is over: the session is closed, as a window is.
    plateforme.terminer = () => {
      envoyer();
      if (fixer([['cmi.core.lesson_status', 'completed'], ['cmi.core.exit', ''],
                 ['cmi.suspend_data', ''], ['cmi.core.session_time', duree(Date.now() - debut)]]) &&
          appeler('LMSCommit', '') !== null && appeler('LMSFinish', '') !== null) {
        plateforme.active = false;
        dire(ENREGISTRE);
      }
    };

    // The page goes before the end: where to take the exercise up is kept.
    plateforme.quitter = () => {
      envoyer();
      const sortie = complet ? [['cmi.core.exit', '']] :
        [['cmi.core.exit', 'suspend'], ['cmi.suspend_data', reprise]];
      if (fixer([['cmi.core.session_time', duree(Date.now() - debut)], ...sortie]))
        appeler('LMSFinish', '');
      plateforme.active = false;
    };

    return plateforme;
  }

  return {trouver};
})();
