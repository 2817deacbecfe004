'use strict';
// A school's platform's SCORM 1.2 run-time, found and called as the classic wrappers do: the API
// object of a window above the page, or of the window that opened it. Each call says whether the
// platform took it and its error code; what it hands back is outside input. A call that throws,
// or a run-time gone, loses the platform: nothing more is asked of it. What the exercise reports,
// and when, is plateforme.js's.
const Scorm = (() => {
  // As far up the windows as a platform nests its frames.
  const ETAGES = 16;
  // SCORM 1.2's error codes the page acts on.
  const ERREURS = {
    // An element the platform will not take as named: among others, an index beyond those it
    // holds.
    ARGUMENT_INVALIDE: 201,
    NON_INITIALISE: 301,
    NON_IMPLEMENTE: 401,
  };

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
  // window it is framed in.
  function chercherPartout(soi) {
    const ou = [() => (soi.parent !== soi ? soi.parent : null), () => soi.opener,
                () => soi.top.opener];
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
  // A time of day, HH:MM:SS, from the wall clock.
  const heure = (date) =>
    `${deux(date.getHours())}:${deux(date.getMinutes())}:${deux(date.getSeconds())}`;
  // A span of time, HHHH:MM:SS.SS.
  function duree(millisecondes) {
    const c = Math.max(0, Math.round(millisecondes / 10));
    const heures = Math.min(9999, Math.floor(c / 360000));
    return `${String(heures).padStart(4, '0')}:${deux(Math.floor(c / 6000) % 60)}:` +
      `${deux(Math.floor(c / 100) % 60)}.${deux(c % 100)}`;
  }

  // The run-time `soi` is shown by, or null. `quandPerdue()` is called once, when the platform
  // is lost.
  function trouver(quandPerdue, soi = window) {
    let api = chercherPartout(soi);
    if (!api)
      return null;
    let perdue = false;
    // What the platform does not implement, by a name without its interaction's number: never
    // sent again.
    const omis = new Set();

    function perdre() {
      if (perdue)
        return;
      perdue = true;
      api = null;
      quandPerdue();
    }

    // One call: whether the platform took it, its error code if not, and the value read; null
    // once the platform is lost.
    function appeler(nom, ...valeurs) {
      if (perdue)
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

    return {
      get perdue() {
        return perdue;
      },
      perdre,
      initialiser: () => appeler('LMSInitialize', ''),
      valider: () => appeler('LMSCommit', ''),
      finir: () => appeler('LMSFinish', ''),
      // A value read, with its error code: null once lost.
      demander: (element) => appeler('LMSGetValue', element),
      // A value read, or '' if the platform gives none.
      lire(element) {
        const r = appeler('LMSGetValue', element);
        return r?.pris ? r.valeur : '';
      },
      // One value, as the platform answers it.
      fixer: (element, valeur) => appeler('LMSSetValue', element, valeur),
      // Values the platform must keep: whether it took them all, null once lost.
      fixerTout(valeurs) {
        let tout = true;
        for (const [element, valeur] of valeurs) {
          const r = appeler('LMSSetValue', element, valeur);
          if (!r)
            return null;
          tout &&= r.pris;
        }
        return tout;
      },
      // A value the platform may refuse: refused, it is only not kept; not implemented (`cle`
      // names it), it is not sent again. Whether the platform took it.
      proposer(element, cle, valeur) {
        if (omis.has(cle))
          return false;
        const r = appeler('LMSSetValue', element, valeur);
        if (r && !r.pris && r.erreur === ERREURS.NON_IMPLEMENTE)
          omis.add(cle);
        return Boolean(r?.pris);
      },
      omettre: (cle) => omis.add(cle),
      omis: (cle) => omis.has(cle),
    };
  }

  return {trouver, heure, duree, ERREURS};
})();
