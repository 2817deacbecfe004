// Counts the boxes closed (window.kaldunFermetures), for a test to wait for one to close even
// when the next one opens at once (the end of the exercise follows the tenth verdict). A box is
// closed when it is hidden, before it leaves the page, or when it leaves the page at once. Run
// before the page's own scripts or once it is loaded.
(() => {
  window.kaldunFermetures = 0;
  const fermees = new WeakSet();
  const fermee = (boite) => {
    if (!fermees.has(boite)) {
      fermees.add(boite);
      ++window.kaldunFermetures;
    }
  };
  const observer = () => new MutationObserver((changements) => {
    for (const c of changements) {
      if (c.target.localName === 'dialog' && c.target.classList.contains('partie'))
        fermee(c.target);
      for (const n of c.removedNodes) {
        if (n.localName === 'dialog')
          fermee(n);
      }
    }
  }).observe(document.body, {subtree: true, childList: true, attributes: true,
                             attributeFilter: ['class']});
  if (document.body)
    observer();
  else
    document.addEventListener('DOMContentLoaded', observer);
})();
