'use strict';
// The web window: the operations the core asks of its window (web/fenetre_web.cpp calls them
// through Module.fenetre, by the names both list) and the events that run the form's handlers;
// its message box is web/boite.js. No rule of the exercise is here: what is drawn, read, judged
// and said comes from the core.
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
  const LIGNES = {'enregistre': 0, 'non-enregistre': 1, 'revision': 2, 'autre-fenetre': 3};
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

  // The box in which every verdict is given (web/boite.js): what the core drew while it waited
  // is painted before the window comes back, and the score told once it is back.
  const boites = Boites.creer({
    place,
    modele: modeleBoite,
    apres: annonce,
    quandOuverte: () => plateforme?.boiteOuverte(),
    avantLeRetour: peindre,
    apresLeRetour: annoncerNote,
    quandRevenue: () => plateforme?.fenetreRevenue(),
  });

  // In a platform's page, the window that comes back gives the keys back to the exercise: to
  // the element that had the focus, the answer box or the open box, or to where the focus goes
  // now (the box open or gone since).
  Cadre.garderLeFocus((dernier) => {
    const cible = dernier?.isConnected && !dernier.closest('[inert], .partie') && !dernier.disabled ?
      dernier : document.querySelector('#boite[open]:not(.partie)') ?? saisie;
    cible.focus({preventScroll: true});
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
      boites.donnerFocus(nouvelExercice, false);
      return;
    }
    // Inside a platform a new attempt is the platform's to give: the page says where the result
    // went. The focus is on the line, so that a reader's "where am I" reads it, before it is
    // written and told, once the last box has left the page: focused with its words in, it is
    // read twice in Chromium. The platform's finish, which may hold the page a while, waits
    // for the frame that shows the box gone.
    setTimeout(() => {
      ligne.textContent = '';
      ligne.hidden = false;
      ligne.focus({preventScroll: true});
      Plateforme.apresLaTrame(() => {
        plateforme.terminer();
        ligneATaire = true;
        setTimeout(direLigne, Boites.DELAI_DE_RETRAIT);
      });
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
    Boites.retirerPlusTard(nouvelExercice, () => {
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
    fixer('--k', `${agrandie}`, (v) => racine.setProperty('--k', v));
    fixer('--reduction', `${Math.min(k, 1)}`, (v) => racine.setProperty('--reduction', v));
    fixer('--biseau', `${Math.max(1, Math.round(pixels)) / pixels}px`,
          (v) => racine.setProperty('--biseau', v));
    fixer('largeur', k < 1 ? `${cadre.offsetWidth * k}px` : '', (v) => {
      place.style.width = v;
    });
    fixer('hauteur', k < 1 ? `${cadre.offsetHeight * k}px` : '', (v) => {
      place.style.height = v;
    });
  }
  // The scale as last set, the style's own to start with. Only what changes is set: a value set
  // again, even the same, has the style of the whole window worked out anew before the next
  // frame, the first included.
  const echelle = {'--k': '1', '--reduction': '1', '--biseau': '1px', largeur: '', hauteur: ''};
  function fixer(nom, valeur, appliquer) {
    if (echelle[nom] !== valeur) {
      echelle[nom] = valeur;
      appliquer(valeur);
    }
  }
  // Leaving before the end, the platform keeps where to take the exercise up; a page kept by the
  // browser to come back to by Back keeps its session. A page hidden (another tab, a tablet put
  // to sleep) may never be shown again: what waits is sent.
  addEventListener('pagehide', (e) => plateforme?.quitter(e.persisted));
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden')
      plateforme?.cachee();
  });
  addEventListener('pageshow', (e) => {
    if (e.persisted)
      plateforme?.revenir();
  });

  addEventListener('resize', ajuster);
  tactile.addEventListener('change', ajuster);
  // Measured once the page is parsed and its exercise started, rather than halfway through.
  document.addEventListener('DOMContentLoaded', ajuster);

  // Every function of the core the page calls.
  const DU_NOYAU = ['FormCreate', 'FormReprendre', 'BoutonVerificationClick', 'LignePlateforme'];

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
      afficherMessage: boites.montrer,
      // From another control the whole answer is selected, so the next key replaces it; if the
      // box already had the focus the caret stays where it was.
      donnerFocusSaisie() {
        boites.donnerFocus(saisie, boites.focusVoulu() !== saisie);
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
    // platform says the pupil left it. What the page calls of the core is checked first, as the
    // core checks what it calls of the page.
    onRuntimeInitialized() {
      const absents = DU_NOYAU.filter((nom) => typeof Module[`_${nom}`] !== 'function');
      if (absents.length)
        throw new Error(`the core lacks ${absents.join(', ')}`);
      if (!plateforme) {
        Module._FormCreate();
        return;
      }
      for (const quelle of ['enregistre', 'non-enregistre', 'autre-fenetre'])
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
