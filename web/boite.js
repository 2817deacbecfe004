'use strict';
// The box in which every verdict is given, as the desktop's modal message box: the core waits in
// it (montrer returns once it is closed, by Enter, Escape or OK) and the window behind it is
// inert. Each box is a new element, as each of the desktop's boxes is a new window, and takes the
// focus itself: a reader enters it and reads its caption and text.
//
// A box goes through these states, one box at a time:
//   fermee       no box: the window has the keys;
//   ouverte      on show, the window inert behind it;
//   fermeture    closed by the pupil: the core goes on while the window is still behind it;
//   attente      the core asked for another box while this one closed (the end, after the tenth
//                verdict): the closed box has gone, the score is told, and the next one opens
//                after PAUSE_AVANT_LA_FIN;
//   partante     the window has the keys again; the closed box, hidden, leaves the page after
//                DELAI_DE_RETRAIT.
// `partante` is the state of the last box leaving, not of the window: a new box may open while
// one leaves, and takes its place at once.
var Boites = (() => {
  // A screen reader follows the focus from the element that loses it. If that element leaves
  // the page before the reader has been told where the focus went, the reader loses its way and
  // says nothing, or stays in its browse mode where digits are its own commands; Chromium tells
  // it of both changes at once, the removal first, when they are made close together. So an
  // element that had the focus is hidden at once and leaves the page a moment later.
  const DELAI_DE_RETRAIT = 500;

  // After the tenth verdict the final score is told before the exercise's last box opens.
  const PAUSE_AVANT_LA_FIN = 500;

  function retirerPlusTard(element, retirer) {
    element.classList.add('partie');
    return new Promise((fin) => setTimeout(() => {
      retirer();
      element.classList.remove('partie');
      fin();
    }, DELAI_DE_RETRAIT));
  }

  // place: the window, made inert behind a box; modele: the template of a box; apres: the
  // element a box is put after; quandOuverte: told when a box opens; avantLeRetour: called once
  // the core has gone on, before the window comes back (what it drew is painted then);
  // apresLeRetour: called once the window is back or the closed box has gone (the score told);
  // quandRevenue: told once the pupil has the window again, no box to follow.
  function creer({place, modele, apres, quandOuverte, avantLeRetour, apresLeRetour,
                  quandRevenue}) {
    let etat = 'fermee';
    // The box on show or closing: its element, what resolves the core's wait, and the element
    // that had the focus before it.
    let courante = null;
    // The last box, still leaving the page.
    let partante = null;
    // A box asked for while the last one closes.
    let suivante = null;
    // Where the focus goes once the window is back from behind a box.
    let focusAttendu = null;

    function donnerFocus(element, selectionner) {
      if (place.inert) {
        focusAttendu = {element, selectionner};
        return;
      }
      element.focus({preventScroll: true});
      if (selectionner)
        element.select();
    }

    function ouvrir({genre, titre, texte, fin}, retour) {
      partante?.remove();
      partante = null;
      const boite = modele.content.firstElementChild.cloneNode(true);
      boite.dataset.genre = genre;
      boite.querySelector('#boite-titre').textContent = titre;
      boite.querySelector('#boite-texte').textContent = texte.replace(/\r/g, '\n');
      boite.querySelector('#boite-ok').addEventListener('click', fermer);
      // A click beside the box leaves the focus in it.
      boite.addEventListener('focusout', (e) => {
        if (etat === 'ouverte' && courante.boite === boite && !boite.contains(e.relatedTarget))
          setTimeout(() => etat === 'ouverte' && courante.boite === boite &&
                     boite.focus({preventScroll: true}));
      });
      etat = 'ouverte';
      courante = {boite, fin, retour};
      apres.after(boite);
      boite.show();
      boite.focus();
      place.inert = true;
      quandOuverte();
    }

    function montrer(genre, titre, texte) {
      return new Promise((fin) => {
        const demande = {genre, titre, texte, fin};
        if (etat === 'fermeture')
          suivante = demande;
        else
          ouvrir(demande, document.activeElement);
      });
    }

    function fermer() {
      if (etat !== 'ouverte')
        return;
      const {boite, fin, retour} = courante;
      etat = 'fermeture';
      focusAttendu = retour && place.contains(retour) && !retour.disabled ?
        {element: retour, selectionner: false} : null;
      // The core goes on first, while the window is still behind the box: the next question is
      // drawn, and the focus asked for, before the window comes back.
      fin();
      setTimeout(async () => {
        avantLeRetour();
        if (suivante) {
          etat = 'attente';
          boite.remove();
          apresLeRetour();
          await new Promise((suite) => setTimeout(suite, PAUSE_AVANT_LA_FIN));
          const demande = suivante;
          suivante = null;
          ouvrir(demande, focusAttendu?.element ?? null);
          return;
        }
        // The focus moves from the box to the window, then the box goes: a reader hears the
        // answer box and the new question, then the score.
        place.inert = false;
        etat = 'fermee';
        courante = null;
        if (focusAttendu)
          donnerFocus(focusAttendu.element, focusAttendu.selectionner);
        focusAttendu = null;
        apresLeRetour();
        quandRevenue();
        partante = boite;
        await retirerPlusTard(boite, () => boite.remove());
        if (partante === boite)
          partante = null;
      });
    }

    // Enter and Escape close the box wherever the focus is, and Space on the box itself, as on
    // its OK. The key that opened the box, already handled, does not.
    document.addEventListener('keydown', (e) => {
      if (etat !== 'ouverte' || e.defaultPrevented)
        return;
      if (e.key === 'Enter' || e.key === 'Escape' ||
          (e.key === ' ' && e.target === courante.boite)) {
        e.preventDefault();
        fermer();
      }
    });

    return {
      montrer,
      donnerFocus,
      // The element that has the focus, or will have it once the window is back.
      focusVoulu: () => (place.inert ? focusAttendu?.element : document.activeElement),
    };
  }

  return {creer, retirerPlusTard, DELAI_DE_RETRAIT};
})();
