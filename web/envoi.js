'use strict';
// When the page sends to a school's platform, and what the platform holds of what it was sent.
//
// A SCORM 1.2 commit holds the page for as long as the platform's request takes: Moodle's is
// synchronous. So the page commits while the pupil works the next sum out, never while a box is
// up, and times each commit: once one has held the page longer than a pupil takes to begin typing,
// the answers wait in the page for the end or the leaving, for a hidden page, or for a commit
// once they have waited a while. The page's own request, which the platform answered before
// anything was asked of it, is timed the same way: a platform that was slow to give the page is
// not asked to commit while the pupil plays.
//
// Moodle's run-time sends a value only when it differs from the one it sent last, and counts it
// sent before its request is answered: a value whose request failed is not sent again unless it
// changes. So the page keeps, for each value the result rests on (the score, the status, where to
// go on, the exit), whether a request carried it through; a value lost that does not change again
// is brought back by writing first the one the platform holds, then the value, each committed.
const Envoi = (() => {
  // A commit that held the page longer than this would hold the pupil's first key: the next ones
  // wait.
  const LENTE = 500;
  // Answers kept waiting by a slow platform are sent all the same, at the next pause, once the
  // first of them has waited this long.
  const ATTENTE_MAX = 60_000;

  const maintenant = () => performance.now();

  // How long the platform took to answer the request for the page itself, or 0 when the page
  // does not know (it came from the browser's cache, or from no server).
  function attentePage() {
    const [navigation] = performance.getEntriesByType?.('navigation') ?? [];
    return navigation ? Math.max(0, navigation.responseStart - navigation.requestStart) : 0;
  }

  // `scorm` is the run-time's calls (scorm.js).
  function creer(scorm) {
    // By element: the value last written, what became of it ('nouvelle', not carried yet;
    // 'prise'; 'perdue', its request failed; 'refusee', not taken), and the value the platform
    // is known to hold.
    const valeurs = new Map();
    let lente = attentePage() > LENTE;
    // Since when answers have waited for a commit, or null.
    let attendDepuis = null;

    function noter(element, valeur, pris) {
      const avant = valeurs.get(element);
      if (!pris)
        valeurs.set(element, {...avant, valeur, etat: 'refusee'});
      else if (!avant || avant.valeur !== valeur || avant.etat === 'refusee')
        valeurs.set(element, {...avant, valeur, etat: 'nouvelle'});
    }

    // Values the result rests on: whether the platform took them all, null once it is lost.
    function ecrire(paires) {
      let tout = true;
      for (const [element, valeur] of paires) {
        const r = scorm.fixer(element, valeur);
        if (!r)
          return null;
        noter(element, valeur, r.pris);
        tout &&= r.pris;
      }
      return tout;
    }

    // A commit or the finish, timed: its answer, null once the platform is lost.
    function envoyer(appel) {
      const debut = maintenant();
      const r = appel();
      if (!r)
        return r;
      if (appel === scorm.valider)
        lente = maintenant() - debut > LENTE;
      attendDepuis = null;
      for (const v of valeurs.values()) {
        if (v.etat !== 'nouvelle')
          continue;
        v.etat = r.pris ? 'prise' : 'perdue';
        if (r.pris)
          v.tenue = v.valeur;
      }
      return r;
    }

    // The values lost that the platform would not send again, each written back as the
    // platform holds it and committed: the next request carries them anew. Only while the page is
    // shown: a page going sends beacons, which may reach the server out of order.
    function ramener() {
      const perdues = [...valeurs].filter(([, v]) => v.etat === 'perdue' && v.tenue !== undefined &&
                                                    v.tenue !== v.valeur);
      if (!perdues.length || document.visibilityState !== 'visible')
        return true;
      for (const [element, v] of perdues) {
        const r = scorm.fixer(element, v.tenue);
        if (!r)
          return null;
      }
      if (!envoyer(scorm.valider))
        return null;
      for (const [element, v] of perdues) {
        const r = scorm.fixer(element, v.valeur);
        if (!r)
          return null;
        v.etat = r.pris ? 'nouvelle' : 'refusee';
      }
      return true;
    }

    return {
      ecrire,
      valider: () => (ramener() === null ? null : envoyer(scorm.valider)),
      finir: () => (ramener() === null ? null : envoyer(scorm.finir)),
      // An answer waits for a commit.
      attendre() {
        attendDepuis ??= maintenant();
      },
      // Whether to commit now, the pupil not waiting: unless commits are slow and the answers
      // have not waited long.
      opportun: () => !lente || (attendDepuis !== null && maintenant() - attendDepuis >
                                 ATTENTE_MAX),
      // Whether something written has not reached the platform yet, as far as the page knows.
      enSuspens: () => [...valeurs.values()].some((v) => v.etat !== 'prise'),
      // Whether the platform holds every value the result rests on, as far as the page can know.
      toutPris: () => [...valeurs.values()].every((v) => v.etat === 'prise'),
    };
  }

  return {creer};
})();
