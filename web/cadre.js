'use strict';
// The page in a frame of a platform's page. Moodle's player, and any page that does as it does,
// moves the focus to its own table of contents whenever its window gets the focus: when the
// window first comes to the front, or comes back from another window. The pupil would then type
// the answer into the platform's page. So when a window above the page gets the focus and its page
// moves it out of this one, this page takes it back, to the element that had it: the answer box,
// or the open box; and it takes it as it first shows if the platform's page has it then. It does
// not when the pupil had moved the focus out of the page themselves, by a click or a key in the
// platform's page: the platform has it then by the pupil's choice.
var Cadre = (() => {
  // The windows above the page, up to the first of another site, which the page may not look at.
  function dessus() {
    const fenetres = [];
    for (let w = window; w.parent !== w; w = w.parent) {
      try {
        if (!w.parent.document)
          break;
      } catch {
        break;
      }
      fenetres.push(w.parent);
    }
    return fenetres;
  }

  // `reprendre(element)` gives the focus back, to the element that last had it in the page.
  function garderLeFocus(reprendre) {
    const fenetres = dessus();
    if (!fenetres.length)
      return;
    const haut = fenetres.at(-1);
    // Whether the focus is the page's: from the start, and whenever the page has it, until the
    // pupil moves it into the platform's page.
    let sienne = true;
    let dernier = null;
    document.addEventListener('focusin', (e) => {
      dernier = e.target;
    });
    addEventListener('focus', () => {
      sienne = true;
    });
    // Whether a window above is being told that it got the focus: what its listeners do then is
    // the platform's doing, not the pupil's.
    const pendantLeRetour = () =>
      fenetres.some((w) => w.event?.type === 'focus' && w.event.target === w);
    // Lost while the browser's window keeps the focus, not to a platform's window telling it got
    // it: the pupil took it elsewhere in the platform's page. Lost with the browser's window, it
    // stays the page's.
    addEventListener('blur', () => {
      if (pendantLeRetour())
        return;
      setTimeout(() => {
        if (haut.document.hasFocus() && !document.hasFocus())
          sienne = false;
      });
    });
    // Once the platform's own listeners have done what they do.
    const apresLeRetour = () => setTimeout(() => {
      if (sienne && !document.hasFocus())
        reprendre(dernier);
    });
    for (const w of fenetres)
      w.addEventListener('focus', apresLeRetour);
    // A window that got the focus before the page was there gave it to the platform's page,
    // and the answer box's own claim on it (autofocus) gives way to a page that has it: the
    // page takes it when it first shows.
    requestAnimationFrame(() => {
      if (sienne && haut.document.hasFocus() && !document.hasFocus())
        reprendre(dernier);
    });
    // The platform's page outlives this one: it keeps nothing of it.
    addEventListener('pagehide', (e) => {
      if (!e.persisted) {
        for (const w of fenetres)
          w.removeEventListener('focus', apresLeRetour);
      }
    });
  }

  return {garderLeFocus};
})();
