'use strict';
// Two school platforms' own SCORM 1.2 run-times, as the page meets them, written for the tests
// from what each does rather than from the standard: Moodle 4.5's (mod/scorm) and Chamilo
// 1.11's. Each is built from the attempt as its server stored it (element → value) and sends
// its requests through `envoyer(paires, {brut, asynchrone})`, which answers 'true' or 'false';
// how the request goes (synchronously, as a beacon, in the background) and whether it reached
// the server is the host page's business (hote.html). Loaded by hote.html, and by Node for its
// own tests (executif.test.mjs).
//
// Moodle:
//  - hands `entry` resume only when the stored exit is suspend, ab-initio when no status is
//    stored, otherwise empty; `suspend_data` whatever `entry` is; a completed, passed or failed
//    attempt for review without credit; a preview in browse mode without credit;
//  - counts the interactions it holds for `_count`, and refuses (201) an index beyond it;
//  - at a commit, sends only the elements whose value differs from what it sent last (held from
//    the stored attempt for the core's elements; the interactions it holds are sent again once),
//    marking them sent before the request: a request answered with an error gives 'false' and
//    error 101, and what it carried is not sent again unless it changes; a lost request is told
//    'true' (its beacon);
//  - at the finish, makes a status still `not attempted` completed, in every mode, before
//    anything else, and sends the total time (stored plus this session's) instead of the
//    session's;
//  - asked to initialize a session still open, takes the stored attempt back, then throws if
//    it holds interactions or has sent one in this session, or refuses (101).
// Chamilo:
//  - hands `entry` ab-initio (it never stores the exit); a finished attempt for review without
//    credit; the answers stored before come back as blank entries;
//  - sends at each commit and at the finish every element set since the session was opened,
//    a commit not clearing the list, and with any answer every answer it holds, the blank ones
//    too; posts them without encoding them, in the background: `LMSCommit` and `LMSFinish`
//    answer 'true' whatever becomes of the request;
//  - its server drops an empty `suspend_data`, a score of 0 and the exit, and adds each session
//    time it is sent to the total in whole seconds.
(() => {
  const FINIS = ['completed', 'passed', 'failed'];
  const STATUTS = /^(passed|completed|failed|incomplete|browsed)$/;
  const SORTIES = /^(time-out|suspend|logout|)$/;
  const DUREE = /^\d{2,4}:\d{2}:\d{2}(\.\d{1,2})?$/;
  const IDENTIFIANT = /^[\u0021-\u007E]{0,255}$/;
  const INTERACTION = /^cmi\.interactions\.(\d+)\.(id|type|student_response|result|time|latency|weighting|correct_responses\.0\.pattern)$/;
  // Elements the page may only read, and those it may only write.
  const LECTURE = ['cmi.core.lesson_mode', 'cmi.core.credit', 'cmi.core.entry',
                   'cmi.core.total_time', 'cmi.core.student_id', 'cmi.core.student_name',
                   'cmi.interactions._count'];
  const ECRITURE = ['cmi.core.exit', 'cmi.core.session_time'];
  const NOTES = /^cmi\.core\.score\.(raw|min|max)$/;

  // A span HH:MM:SS.SS in hundredths, and back.
  const centiemes = (d) => {
    const [h, m, s] = d.split(':');
    return Math.round(((Number(h) * 60 + Number(m)) * 60 + Number(s)) * 100);
  };
  const deux = (n) => String(n).padStart(2, '0');
  const duree = (c) => `${String(Math.floor(c / 360000)).padStart(4, '0')}:` +
    `${deux(Math.floor(c / 6000) % 60)}:${deux(Math.floor(c / 100) % 60)}.${deux(c % 100)}`;
  const ajouter = (a, b) => duree(centiemes(a || '0000:00:00') + centiemes(b || '0000:00:00'));

  const nombreInteractions = (essai) => new Set(Object.keys(essai).map((e) => INTERACTION.exec(e)?.[1])
    .filter((n) => n !== undefined)).size;

  // What either hands the page from the stored attempt, as values by element.
  function remettre(essai, {mode, entree}) {
    return {
      'cmi.core.lesson_mode': mode,
      'cmi.core.credit': mode === 'normal' ? 'credit' : 'no-credit',
      'cmi.core.entry': entree,
      'cmi.core.lesson_status': essai['cmi.core.lesson_status'] || 'not attempted',
      'cmi.core.score.raw': essai['cmi.core.score.raw'] ?? '',
      'cmi.core.score.min': essai['cmi.core.score.min'] ?? '',
      'cmi.core.score.max': essai['cmi.core.score.max'] ?? '',
      'cmi.core.exit': essai['cmi.core.exit'] ?? '',
      'cmi.core.total_time': essai['cmi.core.total_time'] ?? '0000:00:00',
      'cmi.core.student_id': 'eleve',
      'cmi.core.student_name': 'Élève, Une',
      'cmi.suspend_data': essai['cmi.suspend_data'] ?? '',
      ...Object.fromEntries(Object.entries(essai).filter(([e]) => INTERACTION.test(e))),
    };
  }

  // The run-time both share: values, the session, error codes. `regles` says what differs:
  // remis (what the page is handed), indexStrict (an index beyond the count refused),
  // reinitialiser (LMSInitialize on an open session), requete(fin) (what a commit or the finish
  // sends, as pairs), brut (posted without encoding), asynchrone (sent in the background, the
  // page told 'true').
  function executif(regles, envoyer) {
    let valeurs = {...regles.remis};
    let ouverte = false;
    let erreur = 0;
    let compte = nombreInteractions(valeurs);
    const api = {valeurs: () => valeurs};

    const echec = (code, resultat = 'false') => {
      erreur = code;
      return resultat;
    };

    api.LMSInitialize = (p) => {
      if (p !== '')
        return echec(201);
      if (ouverte) {
        const resultat = regles.reinitialiser();
        erreur = resultat === 'true' ? 0 : 101;
        return resultat;
      }
      ouverte = true;
      erreur = 0;
      regles.ouvrir?.();
      return 'true';
    };
    api.reprendre = () => {
      valeurs = {...regles.remis};
      compte = nombreInteractions(valeurs);
    };
    api.compte = () => compte;

    api.LMSGetValue = (element) => {
      if (!ouverte)
        return echec(301, '');
      if (ECRITURE.includes(element) || INTERACTION.test(element))
        return echec(404, '');
      if (element === 'cmi.interactions._count') {
        erreur = 0;
        return String(compte);
      }
      if (!(element in valeurs))
        return echec(201, '');
      erreur = 0;
      return valeurs[element];
    };

    api.LMSSetValue = (element, valeur) => {
      if (!ouverte)
        return echec(301);
      valeur = String(valeur);
      const interaction = INTERACTION.exec(element);
      if (LECTURE.includes(element))
        return echec(403);
      const valide = interaction ? (interaction[2] !== 'id' || IDENTIFIANT.test(valeur)) :
        element === 'cmi.core.lesson_status' ? STATUTS.test(valeur) :
        element === 'cmi.core.exit' ? SORTIES.test(valeur) :
        element === 'cmi.core.session_time' ? DUREE.test(valeur) :
        NOTES.test(element) ? /^\d{1,3}(\.\d+)?$/.test(valeur) && Number(valeur) <= 100 :
        element === 'cmi.suspend_data' ? valeur.length <= 4096 : null;
      if (valide === null)
        return echec(201);
      if (!valide)
        return echec(405);
      if (interaction) {
        const index = Number(interaction[1]);
        if (regles.indexStrict && index > compte)
          return echec(201);
        if (index >= compte)
          compte = index + 1;
      }
      valeurs[element] = valeur;
      regles.posee?.(element);
      erreur = 0;
      return 'true';
    };

    function requete(fin) {
      const resultat = envoyer(regles.requete(fin), {brut: Boolean(regles.brut),
                                                      asynchrone: Boolean(regles.asynchrone)});
      if (regles.asynchrone) {
        erreur = 0;
        return 'true';
      }
      erreur = resultat === 'true' ? 0 : 101;
      return resultat;
    }
    api.LMSCommit = (p) => {
      if (p !== '')
        return echec(201);
      if (!ouverte)
        return echec(301);
      return requete(false);
    };
    api.LMSFinish = (p) => {
      if (p !== '')
        return echec(201);
      if (!ouverte)
        return echec(301);
      ouverte = false;
      const resultat = requete(true);
      regles.finir?.();
      return resultat;
    };
    // What a commit would send now (Chamilo's own handlers send it again as its page goes).
    api.requeteEnCours = () => regles.requete(false);
    api.LMSGetLastError = () => String(erreur);
    api.LMSGetErrorString = (code) => (code ? `erreur ${code}` : '');
    api.LMSGetDiagnostic = (code) => String(code || erreur);
    return api;
  }

  function moodle({essai, apercu = false, envoyer}) {
    const statut = essai['cmi.core.lesson_status'] ?? '';
    const mode = apercu ? 'browse' : FINIS.includes(statut) ? 'review' : 'normal';
    const entree = statut === '' ? 'ab-initio' : essai['cmi.core.exit'] === 'suspend' ? 'resume' : '';
    const remis = remettre(essai, {mode, entree});
    // What it sent last, by element: the stored attempt's core, not the interactions it holds.
    const envoyees = Object.fromEntries(Object.entries(remis).filter(([e]) => !INTERACTION.test(e))
      .map(([e, v]) => [e, e === 'cmi.core.lesson_status' ? statut : v]));
    // Whether this session has sent an answer.
    let reponseEnvoyee = false;
    let api;
    api = executif({
      remis,
      indexStrict: true,
      // Each opening takes the attempt back as the player's page was given it.
      ouvrir: () => api.reprendre(),
      reinitialiser() {
        api.reprendre();
        if (api.compte() > 0 || reponseEnvoyee)
          throw new TypeError('cmi.interactions_0 is undefined');
        return 'false';
      },
      requete(fin) {
        const valeurs = api.valeurs();
        if (fin && valeurs['cmi.core.lesson_status'] === 'not attempted')
          valeurs['cmi.core.lesson_status'] = 'completed';
        const paires = [];
        for (const [element, valeur] of Object.entries(valeurs)) {
          if (LECTURE.includes(element) || element === 'cmi.core.session_time' ||
              envoyees[element] === valeur)
            continue;
          envoyees[element] = valeur;
          paires.push([element, valeur]);
          reponseEnvoyee ||= INTERACTION.test(element);
        }
        if (fin)
          paires.push(['cmi.core.total_time',
                       ajouter(valeurs['cmi.core.total_time'], valeurs['cmi.core.session_time'])]);
        return paires;
      },
    }, envoyer);
    return api;
  }

  function chamilo({essai, envoyer}) {
    const statut = essai['cmi.core.lesson_status'] ?? '';
    const mode = FINIS.includes(statut) ? 'review' : 'normal';
    const remis = remettre(essai, {mode, entree: 'ab-initio'});
    for (const element of Object.keys(remis)) {
      if (INTERACTION.test(element))
        remis[element] = '';
    }
    const posees = new Set();
    let api;
    api = executif({
      remis,
      reinitialiser() {
        posees.clear();
        return 'true';
      },
      ouvrir: () => posees.clear(),
      posee: (element) => posees.add(element),
      brut: true,
      asynchrone: true,
      requete() {
        const valeurs = api.valeurs();
        const reponses = [...posees].some((e) => INTERACTION.test(e));
        const elements = [...posees].filter((e) => !INTERACTION.test(e))
          .concat(reponses ? Object.keys(valeurs).filter((e) => INTERACTION.test(e)) : []);
        return elements.map((e) => [e, valeurs[e]]);
      },
      // LMSFinish empties its list: what a finish lost sent is not sent again.
      finir: () => posees.clear(),
    }, envoyer);
    return api;
  }

  const Executif = {moodle, chamilo, ajouter};
  if (typeof window === 'undefined')
    globalThis.Executif = Executif;
  else
    window.Executif = Executif;
})();
