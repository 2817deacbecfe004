'use strict';
// What the exercise reports to a school's platform (Moodle, Chamilo, an ENT) that shows it as a
// SCORM 1.2 activity: the only part of the page that knows what to report, through the run-time
// scorm.js finds and calls, at the moments envoi.js chooses, each answer as reponses.js
// describes it. The platform is told each question
// answered, the score and where the exercise can be taken up, and is asked only what the attempt
// is and where the exercise was left.
//
// What the platform has recorded is the teacher's. The attempt is read before anything is
// written to it: a sitting the platform does not count (a finished attempt opened again, a
// review, a preview) writes nothing, an ended status is never written over, and a window another
// window of the activity has moved on from (fenetres.js) writes nothing more. What a platform must
// keep (the score, the status, where to take the exercise up) is written before what it may
// refuse (the answers themselves, the score's bounds).
//
// A platform's run-time is not the standard. Moodle's sends only what differs from what it sent
// last, and tells the page a lost request went through; Chamilo's never says an attempt is to be
// resumed, and sends again at the finish whatever it sent before. So an attempt not ended is
// taken up from what the platform keeps rather than from what it says of the entry, answers are
// numbered by the exercise, and the session's time is written once, in the finishing request.
// Only a call that throws or a run-time gone ends the reporting; whatever happens, the exercise
// goes on.
const Plateforme = (() => {
  // An attempt with one of these statuses has ended.
  const FINIS = ['completed', 'passed', 'failed'];
  const maintenant = () => performance.now();

  // After the next frame is painted, so that what the pupil did shows before a platform's
  // request holds the page; at once in a hidden page, which paints none.
  const apresLaTrame = (action) => {
    if (document.visibilityState === 'visible')
      requestAnimationFrame(() => setTimeout(action));
    else
      setTimeout(action);
  };

  // The platform the page is shown by, or null. `dire(ligne, score)` shows the pupil one short
  // line: 'enregistre', 'non-enregistre', 'autre-fenetre', or 'revision' with the score the
  // platform keeps.
  function trouver(dire) {
    let ditNonEnregistre = false;
    function nonEnregistre() {
      if (!ditNonEnregistre) {
        ditNonEnregistre = true;
        dire('non-enregistre');
      }
    }
    const scorm = Scorm.trouver(nonEnregistre);
    if (!scorm)
      return null;
    const envoi = Envoi.creer(scorm);

    // fermee, then ouverte; finie once the page has finished it.
    let session = 'fermee';
    const ouverte = () => session === 'ouverte' && !scorm.perdue;
    // Whether this sitting is recorded, whether the attempt had ended before it, and whether it
    // is a preview of an attempt not begun; whether another window has moved the exercise on
    // since.
    let enregistrer = true;
    let dejaFinie = false;
    let apercu = false;
    let depassee = false;
    const rapporter = () => enregistrer && !depassee && ouverte();
    let autres = {annoncer() {}};
    // What the teacher's report is told of each answer (reponses.js), once the attempt is read.
    let reponses = null;
    let debut = maintenant();
    // The question on show, the score, where the exercise can be taken up and whether the
    // platform took them as they stand, the answers judged and not yet written.
    let question = null;
    let score = '';
    let reprise = '';
    let complet = false;
    let etatEcrit = false;
    const file = [];
    let premiere = true;

    const plateforme = {};

    // What the platform must keep, as it stands.
    const etat = () => [
      ...(score ? [['cmi.core.score.raw', score]] : []),
      ...(dejaFinie ? [] : [['cmi.core.lesson_status', complet ? 'completed' : 'incomplete']]),
      ['cmi.suspend_data', reprise],
      ['cmi.core.exit', complet ? '' : 'suspend'],
    ];

    // Whether something judged has not reached the platform yet.
    const enSuspens = () => file.length > 0 || !etatEcrit || envoi.enSuspens();

    // The state, then the answers judged since it was last written, into the run-time, which
    // sends them with its next request: false once the platform is lost.
    function ecrire() {
      if (!etatEcrit) {
        const pris = envoi.ecrire(etat());
        if (pris === null)
          return false;
        etatEcrit = pris;
      }
      if (!file.length)
        return true;
      while (file.length)
        reponses.decrire(file.shift());
      scorm.proposer('cmi.core.score.min', 'score.min', '0');
      scorm.proposer('cmi.core.score.max', 'score.max', '100');
      return !scorm.perdue;
    }

    // Written and committed: the commit's answer, null if the platform is lost.
    const valider = () => (ecrire() ? envoi.valider() : null);

    // The session closed: the time is written last, in the request that finishes the sitting,
    // since a platform that sends again at the finish what a commit sent would count it twice.
    // Whether the platform took the finish, null if it is lost.
    function finir() {
      if (scorm.fixerTout([['cmi.core.session_time', Scorm.duree(maintenant() - debut)]]) ===
          null)
        return null;
      const fin = envoi.finir();
      if (fin)
        session = 'finie';
      return fin;
    }

    // Another window of the activity has moved the exercise on: what this one holds is stale, and
    // it is not even finished (a finish sends what the run-time holds and has not sent).
    function depasser() {
      if (!enregistrer || depassee)
        return;
      depassee = true;
      file.length = 0;
      if (ouverte())
        dire('autre-fenetre');
    }

    // Opens the session and reads the attempt. `demarrer(texte)` starts the exercise, taken up
    // where the text says if it can be, and returns whether it was.
    plateforme.commencer = (demarrer) => {
      debut = maintenant();
      const ouverture = scorm.initialiser();
      if (ouverture && !ouverture.pris)
        scorm.perdre();
      if (scorm.perdue) {
        demarrer('');
        return;
      }
      session = 'ouverte';
      const mode = scorm.lire('cmi.core.lesson_mode');
      const statut = scorm.lire('cmi.core.lesson_status');
      enregistrer = mode !== 'review' && mode !== 'browse' &&
        scorm.lire('cmi.core.credit') !== 'no-credit';
      dejaFinie = FINIS.includes(statut);
      apercu = mode === 'browse' && statut === 'not attempted';
      const entree = scorm.lire('cmi.core.entry');
      reponses = Reponses.creer(scorm);
      // An attempt not ended goes on where the platform keeps it was left, whatever it says of
      // the entry: one that lost the exit's report, or never keeps the exit, says to start
      // anew. An ended one goes on only if the platform says to resume it.
      const reprendre = enregistrer && (!dejaFinie || entree === 'resume');
      const repris = demarrer(reprendre ? scorm.lire('cmi.suspend_data') : '');
      // An ended attempt is gone on with only where it was left; opened again, it is looked at.
      if (dejaFinie && !repris)
        enregistrer = false;
      if (!enregistrer && ouverte())
        dire('revision', scorm.lire('cmi.core.score.raw'));
      if (enregistrer)
        autres = Fenetres.relier(`${location.pathname} ${scorm.lire('cmi.core.student_id')}`,
                                 depasser);
    };

    plateforme.questionPosee = (numero, entier1, entier2, depuis) => {
      question = {numero, entier1, entier2, posee: new Date(), depuisLe: maintenant()};
      reprise = depuis;
      if (!premiere)
        return;
      // Once the first question is on the screen, the attempt is begun: committed at once on a
      // platform that is quick, written only, for the first commit to carry, on one that was slow
      // to give the page, for the pupil who starts typing at once not to wait for it. A preview
      // of an attempt not begun says it was only looked at: Moodle would otherwise make it
      // completed at the finish, over whatever another window has recorded by then.
      premiere = false;
      apresLaTrame(() => {
        if (rapporter()) {
          if (envoi.opportun())
            valider();
          else
            ecrire();
        } else if (apercu && ouverte() &&
                   envoi.ecrire([['cmi.core.lesson_status', 'browsed']]) !== null) {
          envoi.valider();
        }
      });
    };

    // Each answer judged is written once its box is on the screen, and committed once the pupil
    // has the window back: a platform's commit may hold the page a while. Other windows of the
    // activity are told.
    plateforme.reponseJugee = (numero, entier1, entier2, reponse, somme, juste, pourcentage,
                               suite) => {
      if (!question)
        return;
      score = String(pourcentage);
      complet = suite === null;
      reprise = suite ?? '';
      etatEcrit = false;
      if (rapporter()) {
        file.push({...question, reponse, somme, juste, latence: maintenant() - question.depuisLe});
        envoi.attendre();
        autres.annoncer();
      }
      question = null;
    };

    plateforme.boiteOuverte = () => {
      if (file.length)
        apresLaTrame(() => rapporter() && ecrire());
    };

    // The pupil has the window back and works the next sum out: the moment to commit, unless
    // commits are slow. The last answer goes with the end.
    plateforme.fenetreRevenue = () => {
      const enAttente = () => rapporter() && !complet && enSuspens();
      if (enAttente() && envoi.opportun())
        apresLaTrame(() => enAttente() && valider());
    };

    // The page is hidden: what waits is committed, which Moodle then sends as a beacon.
    plateforme.cachee = () => {
      if (rapporter() && enSuspens())
        valider();
    };

    // The exercise is over: its last answer and state committed, then the session closed, as a
    // window is, the session's time in the finishing request. What the commit lost goes again
    // with the finish. The line says whether the platform has the result.
    plateforme.terminer = () => {
      if (!rapporter() || !valider() || !finir())
        return;
      autres.annoncer();
      if (envoi.toutPris())
        dire('enregistre');
      else
        nonEnregistre();
    };

    // The page goes before the end: what waits is written, then the session finished. Into the
    // browser's back/forward cache (`enCache`), it may come back: the session stays open, what
    // waits committed. A sitting that records nothing does not even finish: Moodle's finish
    // sends the total time as this window counts it, over whatever another has recorded since.
    plateforme.quitter = (enCache) => {
      if (!rapporter())
        return;
      const aEcrire = enSuspens();
      if (aEcrire && !ecrire())
        return;
      if (!enCache)
        finir();
      else if (aEcrire)
        envoi.valider();
    };

    // Back from the back/forward cache: the state is committed again. Only a platform that says
    // the session is no longer open (its own page went meanwhile) is asked for a new one, which
    // is given the state and counts its own time; refused, the result can no longer be recorded.
    // Any other failure leaves the session as it is, for the next commit.
    plateforme.revenir = () => {
      if (!rapporter())
        return;
      const commit = valider();
      if (!commit || commit.pris || commit.erreur !== Scorm.ERREURS.NON_INITIALISE)
        return;
      const ouverture = scorm.initialiser();
      if (ouverture && !ouverture.pris)
        scorm.perdre();
      if (!ouverte())
        return;
      debut = maintenant();
      valider();
    };

    return plateforme;
  }

  return {trouver, apresLaTrame};
})();
