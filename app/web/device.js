// The device around the game in the page: the browser's back (Android's back key) as the
// game's back key, full screen and landscape on the first tap where the browser allows them,
// the game paused while the page is hidden or the phone held upright, touches the system takes
// back, and the service worker that keeps the whole site for playing offline.
//
// Where a browser lacks a feature the game plays on without it: no full screen (iPhone Safari)
// leaves the browser's bars on screen and the canvas fitted between them; no orientation lock
// leaves the "turn me sideways" picture to ask for landscape; no service worker (a page not
// served from a secure origin) plays as long as the network is there.
'use strict';

(function () {
  var installed = window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)');
  var upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');

  function game(name) {
    return typeof Module != 'undefined' && Module['_' + name] ? Module['_' + name] : null;
  }

  // One entry of our own on top of the page's: a back press pops it, reaches the game as its
  // back key and is pushed again, so one press never leaves the page. Pushed on the first tap,
  // as browsers skip entries added before the page was touched.
  var guarded = false;
  function guardHistory() {
    if (!guarded) {
      guarded = true;
      history.pushState({ littleOrbit: 'back' }, '');
    }
  }
  window.addEventListener('popstate', function () {
    if (!guarded) {
      return;
    }
    history.pushState({ littleOrbit: 'back' }, '');
    var back = game('lo_back_key');
    if (back) {
      back();
    }
  });

  function lockLandscape() {
    if (screen.orientation && screen.orientation.lock) {
      screen.orientation.lock('landscape').catch(function () {});
    }
  }
  // After the touch has ended, so the change of screen never cancels the child's tap.
  function askFullScreen() {
    var root = document.documentElement;
    var ask = root.requestFullscreen || root.webkitRequestFullscreen;
    if (installed.matches || document.fullscreenElement || !ask) {
      lockLandscape();
      return;
    }
    Promise.resolve(ask.call(root, { navigationUI: 'hide' })).then(lockLandscape, function () {});
  }
  function firstTap() {
    window.removeEventListener('pointerup', firstTap);
    guardHistory();
    askFullScreen();
  }
  window.addEventListener('pointerup', firstTap);

  function followSight() {
    var hidden = game('lo_page_hidden');
    if (hidden) {
      hidden(document.hidden || upright.matches ? 1 : 0);
    }
  }
  document.addEventListener('visibilitychange', followSight);
  upright.addEventListener('change', followSight);
  // A page opened upright or in the background waits from its start.
  Module.postRun = (Module.postRun || []).concat(followSight);

  // The system took the touches (a gesture of its own, a call): let go of what they held,
  // before their ends reach the game as lifts.
  window.addEventListener('touchcancel', function () {
    var cancel = game('lo_touches_cancelled');
    if (cancel) {
      cancel();
    }
  }, true);

  // Behind the menu's first frame, so keeping the site never holds up the menu's own files.
  if ('serviceWorker' in navigator) {
    var firstFrame = Module.loFirstFrame;
    Module.loFirstFrame = function () {
      if (firstFrame) {
        firstFrame.apply(this, arguments);
      }
      navigator.serviceWorker.register('service-worker.js').catch(function (error) {
        console.warn('Little Orbit plays online only here: ' + error);
      });
    };
  }
})();
