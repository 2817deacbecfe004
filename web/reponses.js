'use strict';
// Each answer as the teacher's report lists it (SCORM's interactions): the question and its
// operands, the number read, the right sum, right or wrong, when it was asked and how long the
// pupil took, each at the index the exercise gives it. A platform may refuse any of it: what it
// refuses is only not kept.
const Reponses = (() => {
  // An operand in a strict interaction id: (-12) m12, 7 p7.
  const strict = (operande) =>
    (operande.startsWith('(') ? `m${operande.slice(2, -1)}` : `p${operande}`);

  // `scorm` is the run-time's calls (scorm.js), its session open: the count of answers the
  // platform holds is read now.
  function creer(scorm) {
    const nombre = scorm.demander('cmi.interactions._count');
    if (nombre?.erreur === Scorm.ERREURS.NON_IMPLEMENTE)
      scorm.omettre('interactions');
    // Interactions the platform holds, as it counts them, if it says; the index it may take
    // next.
    let tenues = nombre?.pris && /^\d{1,4}$/.test(nombre.valeur) ? Number(nombre.valeur) : null;
    // Interaction ids of letters, digits and _ only, once the platform refuses a readable one.
    let idsStricts = false;

    // The count of answers the platform holds brought up to `index` by the one field every
    // answer has, the same in each, so that no answer it holds changes: Moodle refuses an index
    // beyond its count, which is below the exercise's once a report was lost.
    function atteindre(index) {
      while (tenues !== null && tenues < index) {
        if (!scorm.proposer(`cmi.interactions.${tenues}.type`, 'interactions.type', 'numeric'))
          return false;
        ++tenues;
      }
      return tenues !== null;
    }

    // The answer's id, one word naming the question and its operands as the window shows them
    // (q3_(-12)_7), which a platform that posts it without encoding it keeps as it is; or as a
    // strict platform takes it (q3_m12_p7), for the rest of the sitting once it refuses the
    // first. The platform's answer to the last one tried, null if it is lost.
    function nommer(n, ids) {
      let r = null;
      for (const id of idsStricts ? ids.slice(1) : ids) {
        r = scorm.fixer(`${n}.id`, id);
        if (!r || r.pris || r.erreur === Scorm.ERREURS.ARGUMENT_INVALIDE)
          return r;
        if (r.erreur === Scorm.ERREURS.NON_IMPLEMENTE) {
          scorm.omettre('interactions');
          return r;
        }
        idsStricts = true;
      }
      return r;
    }

    // The answer, in the teacher's report, at the index the exercise gives it: a report lost
    // on the way never makes a later answer take an earlier one's place.
    function decrire(r) {
      if (scorm.omis('interactions'))
        return;
      const index = r.numero - 1;
      const n = `cmi.interactions.${index}`;
      const ids = [`q${r.numero}_${r.entier1}_${r.entier2}`,
                   `q${r.numero}_${strict(r.entier1)}_${strict(r.entier2)}`];
      let nomme = nommer(n, ids);
      if (nomme?.erreur === Scorm.ERREURS.ARGUMENT_INVALIDE && atteindre(index))
        nomme = nommer(n, ids);
      if (!nomme?.pris)
        return;
      if (tenues !== null)
        tenues = Math.max(tenues, index + 1);
      for (const [champ, valeur] of [
        ['type', 'numeric'],
        ['student_response', String(r.reponse)],
        ['correct_responses.0.pattern', String(r.somme)],
        ['result', r.juste ? 'correct' : 'wrong'],
        ['time', Scorm.heure(r.posee)],
        ['latency', Scorm.duree(r.latence)],
      ])
        scorm.proposer(`${n}.${champ}`, `interactions.${champ}`, valeur);
    }

    return {decrire};
  }

  return {creer};
})();
