'use strict';
// The web window: the operations the core asks of its window (web/fenetre_web.cpp calls them
// through Module.fenetre) and the events that run the form's handlers. No rule of the exercise
// is here: what is drawn, read, judged and said comes from the core.
var Module = (() => {
  const $ = (id) => document.getElementById(id);
  const saisie = $('EditSaisieEleve');
  const bouton = $('BoutonVerification');
  const nouvelExercice = $('BoutonNouvelExercice');
  const question = $('question');
  const place = $('place');
  const modeleBoite = $('modele-boite');

  // A school's platform the page is shown by, if any, and the line under the window that says
  // what it makes of the result, in the core's words. The line is told by the live region that
  // tells the score: a line shown with its text already in was never heard in a platform's frame
  // in Firefox. A line that comes before the end is told once the pupil is in the answer box;
  // the last, once the last box has left the page.
  const ligne = $('plateforme');
  const LIGNES = {'enregistre': 0, 'non-enregistre': 1, 'revision': 2};
  const texteDuNoyau = (quelle) =>
    Module.ccall('LignePlateforme', 'string', ['number'], [LIGNES[quelle]]);
  // The lines that may be needed while the core waits in a box, asked for once it runs.
  const textesLignes = {};
  let texteLigne = '';
  let ligneATaire = false;
  const plateforme = Plateforme.trouver((quelle, score = '') => {
    scoreEnregistre = score;
    texteLigne = textesLignes[quelle] ?? texteDuNoyau(quelle);
    ligneATaire = true;
    if (termine)
      return;
    ligne.textContent = texteLigne;
    ligne.hidden = false;
    if (document.activeElement === saisie && !place.inert)
      setTimeout(direLigne);
  });
  // Where the platform says the exercise was left, and the score it says it keeps, for the
  // core to read.
  let reprise = '';
  let scoreEnregistre = '';

  // Captions are painted, and the question given to readers, once the core has finished what it
  // was doing: the question drawn after the tenth answer, blanked at once, is never seen or told.
  const panneaux = ['PanelEntier1', 'PanelEntier2', 'PanelNote'];
  const legendes = Object.fromEntries(panneaux.map((nom) => [nom, '']));
  const peintes = {...legendes};
  let peintureDemandee = false;

  // The score is told once per counted answer, as one phrase (« Score : 3 / 4 »), by a live
  // region of its own outside the window, which a box never makes inert.
  const annonce = $('annonce');
  const libelleScore = $('PanelScore').textContent;
  let noteAnnoncee = '';

  function peindre() {
    peintureDemandee = false;
    for (const nom of panneaux) {
      const legende = legendes[nom];
      if (peintes[nom] === legende)
        continue;
      peintes[nom] = legende;
      $(nom).textContent = legende;
    }
    const a = legendes.PanelEntier1;
    const b = legendes.PanelEntier2;
    const texte = a || b ? `${a} + ${b}` : '';
    if (question.textContent !== texte)
      question.textContent = texte;
  }

  function annoncerNote() {
    const texte = legendes.PanelNote;
    if (texte !== noteAnnoncee) {
      noteAnnoncee = texte;
      annonce.textContent = texte ? `${libelleScore} ${texte}` : '';
    }
    if (ligneATaire && !termine)
      setTimeout(direLigne);
  }

  function direLigne() {
    if (!ligneATaire)
      return;
    ligneATaire = false;
    ligne.textContent = texteLigne;
    ligne.hidden = false;
    annonce.textContent = texteLigne;
  }
  saisie.addEventListener('focus', () => {
    if (ligneATaire && !termine && !place.inert)
      setTimeout(direLigne);
  });

  // A screen reader follows the focus from the element that loses it. If that element leaves
  // the page before the reader has been told where the focus went, the reader loses its way and
  // says nothing, or stays in its browse mode where digits are its own commands; Chromium tells
  // it of both changes at once, the removal first, when they are made close together. So an
  // element that had the focus is hidden at once and leaves the page a moment later.
  const DELAI_DE_RETRAIT = 500;

  function retirerPlusTard(element, retirer) {
    element.classList.add('partie');
    return new Promise((fin) => setTimeout(() => {
      retirer();
      element.classList.remove('partie');
      fin();
    }, DELAI_DE_RETRAIT));
  }

  // After the tenth verdict the final score is told before the exercise's last box opens.
  const PAUSE_AVANT_LA_FIN = 500;

  // The box in which every verdict is given. The call returns once it is closed, by Enter,
  // Escape or OK. While it is open the window behind it is inert. Each box is a new element, as
  // each of the desktop's boxes is a new window, and takes the focus itself: a reader enters it
  // and reads its caption and text.
  let boiteOuverte = null;
  // The last box, still leaving the page.
  let boitePartante = null;
  // A box asked for while the last one closes: the end, after the tenth verdict.
  let boiteSuivante = null;
  let enFermeture = false;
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

  function ouvrirBoite({genre, titre, texte, fin}, retour) {
    boitePartante?.remove();
    const boite = modeleBoite.content.firstElementChild.cloneNode(true);
    boite.dataset.genre = genre;
    boite.querySelector('#boite-titre').textContent = titre;
    boite.querySelector('#boite-texte').textContent = texte.replace(/\r/g, '\n');
    boite.querySelector('#boite-ok').addEventListener('click', fermerBoite);
    // A click beside the box leaves the focus in it.
    boite.addEventListener('focusout', (e) => {
      if (boiteOuverte?.boite === boite && !boite.contains(e.relatedTarget))
        setTimeout(() => boiteOuverte?.boite === boite && boite.focus({preventScroll: true}));
    });
    boiteOuverte = {boite, fin, retour};
    annonce.after(boite);
    boite.show();
    boite.focus();
    place.inert = true;
    plateforme?.boiteOuverte();
  }

  function montrerBoite(genre, titre, texte) {
    return new Promise((fin) => {
      const demande = {genre, titre, texte, fin};
      if (enFermeture)
        boiteSuivante = demande;
      else
        ouvrirBoite(demande, document.activeElement);
    });
  }

  function fermerBoite() {
    if (!boiteOuverte)
      return;
    const {boite, fin, retour} = boiteOuverte;
    boiteOuverte = null;
    enFermeture = true;
    focusAttendu = retour && place.contains(retour) && !retour.disabled ?
      {element: retour, selectionner: false} : null;
    // The core goes on first, while the window is still behind the box: the next question is
    // drawn, and the focus asked for, before the window comes back.
    fin();
    setTimeout(async () => {
      peindre();
      if (boiteSuivante) {
        boite.remove();
        annoncerNote();
        await new Promise((suite) => setTimeout(suite, PAUSE_AVANT_LA_FIN));
        const demande = boiteSuivante;
        boiteSuivante = null;
        enFermeture = false;
        ouvrirBoite(demande, focusAttendu?.element ?? null);
        return;
      }
      // The focus moves from the box to the window, then the box goes: a reader hears the
      // answer box and the new question, then the score.
      place.inert = false;
      enFermeture = false;
      if (focusAttendu)
        donnerFocus(focusAttendu.element, focusAttendu.selectionner);
      focusAttendu = null;
      annoncerNote();
      boitePartante = boite;
      await retirerPlusTard(boite, () => boite.remove());
      if (boitePartante === boite)
        boitePartante = null;
    });
  }

  // Enter and Escape close the box wherever the focus is, and Space on the box itself, as on
  // its OK. The key that opened the box, already handled, does not.
  document.addEventListener('keydown', (e) => {
    if (!boiteOuverte || e.defaultPrevented)
      return;
    if (e.key === 'Enter' || e.key === 'Escape' ||
        (e.key === ' ' && e.target === boiteOuverte.boite)) {
      e.preventDefault();
      fermerBoite();
    }
  });

  // One check at a time, and none once the exercise has ended.
  let occupe = false;
  let termine = false;

  async function verifier() {
    if (occupe || termine)
      return;
    occupe = true;
    try {
      await Module.ccall('BoutonVerificationClick', null, [], [], {async: true});
    } finally {
      occupe = false;
    }
  }

  // Enter and the keypad's Enter check and type nothing; with Ctrl or Alt they check nothing.
  saisie.addEventListener('keydown', (e) => {
    if (e.key !== 'Enter' || e.isComposing)
      return;
    e.preventDefault();
    if (!e.ctrlKey && !e.altKey && !e.metaKey)
      verifier();
  });
  bouton.addEventListener('click', verifier);

  // A tab cannot close itself: the window stays with its last state, and a new exercise starts
  // on demand, as a new window would.
  function terminer() {
    termine = true;
    saisie.disabled = true;
    bouton.hidden = true;
    if (!plateforme) {
      nouvelExercice.hidden = false;
      donnerFocus(nouvelExercice, false);
      return;
    }
    // Inside a platform a new attempt is the platform's to give: the page says where the result
    // went. The focus is on the line, so that a reader's "where am I" reads it, before it is
    // written and told, once the last box has left the page: focused with its words in, it is
    // read twice in Chromium.
    setTimeout(() => {
      plateforme.terminer();
      ligne.textContent = '';
      ligne.hidden = false;
      ligne.focus({preventScroll: true});
      ligneATaire = true;
      setTimeout(direLigne, DELAI_DE_RETRAIT);
    });
  }

  function commencer() {
    termine = false;
    legendes.PanelNote = '';
    annoncerNote();
    saisie.disabled = false;
    Module._FormCreate();
    // The first question, and the score blanked, painted before the focus comes to the answer
    // box: the question is its description.
    peindre();
    saisie.focus();
    bouton.hidden = false;
    retirerPlusTard(nouvelExercice, () => {
      nouvelExercice.hidden = true;
    });
  }
  nouvelExercice.addEventListener('click', commencer);

  // The window keeps its designed size under a mouse, and is reduced to fit a narrower screen.
  // Under a finger (a tablet, a phone) it is as large as the screen allows, whole, up to twice
  // its size. Its boxes follow its scale.
  const cadre = $('fenetre');
  const tactile = matchMedia('(pointer: coarse)');
  const racine = document.documentElement.style;

  function ajuster() {
    const style = getComputedStyle(document.body);
    const largeur = document.documentElement.clientWidth - parseFloat(style.paddingLeft) -
        parseFloat(style.paddingRight);
    const hauteur = document.documentElement.clientHeight - parseFloat(style.paddingTop) -
        parseFloat(style.paddingBottom);
    const k = Math.floor(100 * Math.min(tactile.matches ? 2 : 1, largeur / cadre.offsetWidth,
                                        tactile.matches ? hauteur / cadre.offsetHeight :
                                          Infinity)) / 100;
    const agrandie = Math.max(k, 1);
    const pixels = agrandie * devicePixelRatio;
    racine.setProperty('--k', agrandie);
    racine.setProperty('--reduction', Math.min(k, 1));
    racine.setProperty('--biseau', `${Math.max(1, Math.round(pixels)) / pixels}px`);
    place.style.width = k < 1 ? `${cadre.offsetWidth * k}px` : '';
    place.style.height = k < 1 ? `${cadre.offsetHeight * k}px` : '';
  }
  // Leaving before the end, the platform keeps where to take the exercise up; a page kept by the
  // browser to come back to by Back keeps its session.
  addEventListener('pagehide', (e) => plateforme?.quitter(e.persisted));
  addEventListener('pageshow', (e) => {
    if (e.persisted)
      plateforme?.revenir();
  });

  addEventListener('resize', ajuster);
  tactile.addEventListener('change', ajuster);
  // Measured once the page is parsed and its exercise started, rather than halfway through.
  document.addEventListener('DOMContentLoaded', ajuster);

  // The core's WebAssembly, carried in the page as base64.
  function octets(base64) {
    if (Uint8Array.fromBase64)
      return Uint8Array.fromBase64(base64);
    const texte = atob(base64);
    const resultat = new Uint8Array(texte.length);
    for (let i = 0; i < texte.length; ++i)
      resultat[i] = texte.charCodeAt(i);
    return resultat;
  }

  return {
    wasmBinary: octets($('noyau').textContent),
    fenetre: {
      fixerLegende(nom, texte) {
        legendes[nom] = texte;
        if (!peintureDemandee) {
          peintureDemandee = true;
          queueMicrotask(peindre);
        }
      },
      fixerSaisie(texte) {
        saisie.value = texte;
      },
      lireSaisie() {
        return saisie.value;
      },
      afficherMessage: montrerBoite,
      // From another control the whole answer is selected, so the next key replaces it; if the
      // box already had the focus the caret stays where it was.
      donnerFocusSaisie() {
        const actuel = place.inert ? focusAttendu?.element : document.activeElement;
        donnerFocus(saisie, actuel !== saisie);
      },
      fermer: terminer,
      reprise: () => reprise,
      scoreEnregistre: () => scoreEnregistre,
    },
    // What the core is told to tell a school's platform.
    suivi: {
      questionPosee: (...question) => plateforme?.questionPosee(...question),
      reponseJugee: (...reponse) => plateforme?.reponseJugee(...reponse),
    },
    // The window is built: the exercise starts, as when the form is created, or goes on where a
    // platform says the pupil left it.
    onRuntimeInitialized() {
      if (!plateforme) {
        Module._FormCreate();
        return;
      }
      for (const quelle of ['enregistre', 'non-enregistre'])
        textesLignes[quelle] = texteDuNoyau(quelle);
      plateforme.commencer((texte) => {
        reprise = texte;
        if (texte)
          return Module._FormReprendre() === 1;
        Module._FormCreate();
        return false;
      });
    },
  };
})();
