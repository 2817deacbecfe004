'use strict';
// The other windows of the same activity in the same browser (a tab left open, a window opened
// again): each platform's run-time compares what it sends with what it sent itself, so a window
// left behind would write its old exercise over what another window recorded since. Windows of
// one activity share the page's address, and so its origin: each tells the others when it records
// an answer or the end, and a window told so records nothing more.
const Fenetres = (() => {
  // `cle` names the activity and the pupil; `depassee()` is called once, when another window
  // has moved the exercise on.
  function relier(cle, depassee) {
    if (typeof BroadcastChannel !== 'function')
      return {annoncer() {}};
    let canal = null;
    let passee = false;
    const ouvrir = () => {
      canal = new BroadcastChannel(`kaldun ${cle}`);
      canal.onmessage = () => {
        if (passee)
          return;
        passee = true;
        canal.close();
        depassee();
      };
    };
    ouvrir();
    // A page the browser keeps to come back to by Back hears nothing meanwhile, and an open
    // channel would keep some browsers from keeping it.
    addEventListener('pagehide', (e) => {
      if (e.persisted && !passee)
        canal.close();
    });
    addEventListener('pageshow', (e) => {
      if (e.persisted && !passee)
        ouvrir();
    });
    return {
      // This window has recorded an answer, or the end.
      annoncer() {
        if (!passee)
          canal.postMessage('');
      },
    };
  }

  return {relier};
})();
