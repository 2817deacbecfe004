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
  const boite = $('boite');
  const boiteTitre = $('boite-titre');
  const boiteTexte = $('boite-texte');
  const boiteOk = $('boite-ok');

  // Captions are painted, and the question given to readers, once the core has finished what it
  // was doing: the question drawn after the tenth answer, blanked at once, is never seen or told.
  const panneaux = ['PanelEntier1', 'PanelEntier2', 'PanelNote'];
  const legendes = Object.fromEntries(panneaux.map((nom) => [nom, '']));
  const peintes = {...legendes};
  let peintureDemandee = false;

  // The score is read once per answer, after the label it stands beside.
  const note = $('PanelNote');
  note.setAttribute('role', 'status');
  const pourLecteur = document.createElement('span');
  pourLecteur.className = 'pour-lecteur';
  pourLecteur.textContent = `${$('PanelScore').textContent} `;

  function peindre() {
    peintureDemandee = false;
    for (const nom of panneaux) {
      const panneau = $(nom);
      const legende = legendes[nom];
      if (peintes[nom] === legende)
        continue;
      peintes[nom] = legende;
      if (panneau === note && legende)
        panneau.replaceChildren(pourLecteur, legende);
      else
        panneau.textContent = legende;
    }
    const a = legendes.PanelEntier1;
    const b = legendes.PanelEntier2;
    const texte = a || b ? `${a} + ${b}` : '';
    if (question.textContent !== texte)
      question.textContent = texte;
  }

  // The box in which every verdict is given. The call returns once it is closed, by Enter,
  // Escape or OK, and the focus is back where it was.
  let boiteOuverte = null;

  function montrerBoite(genre, titre, texte) {
    return new Promise((fin) => {
      boiteOuverte = {retour: document.activeElement, fin};
      boite.dataset.genre = genre;
      boiteTitre.textContent = titre;
      boiteTexte.textContent = texte.replace(/\r/g, '\n');
      boite.showModal();
      boiteOk.focus();
    });
  }

  function fermerBoite() {
    if (!boiteOuverte)
      return;
    const {retour, fin} = boiteOuverte;
    boiteOuverte = null;
    if (boite.open)
      boite.close();
    if (retour && retour !== document.body && !retour.disabled)
      retour.focus({preventScroll: true});
    fin();
  }

  // A click outside the box leaves the focus on the box itself: Enter must still close it.
  boite.addEventListener('keydown', (e) => {
    if (e.key === 'Enter' || e.key === 'Escape') {
      e.preventDefault();
      fermerBoite();
    }
  });
  boite.addEventListener('cancel', (e) => {
    e.preventDefault();
    fermerBoite();
  });
  // Closed some other way. The event comes a task after the closing, maybe once the next box
  // is already open.
  boite.addEventListener('close', () => {
    if (!boite.open)
      fermerBoite();
  });
  boiteOk.addEventListener('click', fermerBoite);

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
    nouvelExercice.hidden = false;
    nouvelExercice.focus();
  }

  function commencer() {
    termine = false;
    legendes.PanelNote = '';
    peindre();
    saisie.disabled = false;
    nouvelExercice.hidden = true;
    bouton.hidden = false;
    Module._FormCreate();
    saisie.focus();
  }
  nouvelExercice.addEventListener('click', commencer);

  // On a screen narrower than the window the whole window is scaled down to fit.
  const place = $('place');
  const cadre = $('fenetre');

  function ajuster() {
    const style = getComputedStyle(document.body);
    const disponible = document.body.clientWidth - parseFloat(style.paddingLeft) -
        parseFloat(style.paddingRight);
    const echelle = Math.min(1, disponible / cadre.offsetWidth);
    cadre.style.transform = echelle < 1 ? `scale(${echelle})` : '';
    place.style.width = `${cadre.offsetWidth * echelle}px`;
    place.style.height = `${cadre.offsetHeight * echelle}px`;
  }
  addEventListener('resize', ajuster);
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
        const avaitLeFocus = document.activeElement === saisie;
        saisie.focus({preventScroll: true});
        if (!avaitLeFocus)
          saisie.select();
      },
      fermer: terminer,
    },
    // The window is built: the exercise starts, as when the form is created.
    onRuntimeInitialized() {
      Module._FormCreate();
    },
  };
})();
