// Starts the game in the page: the menu's content is written into the program's files before
// it starts, the rest is fetched once the menu is up; the start button shows while the browser
// keeps the page's sound muted (until a gesture). "?trace" in the address passes --trace.
'use strict';

function loadPack(stem) {
  var index = fetch('content/' + stem + '.json').then(function (r) { return r.json(); });
  var bytes = fetch('content/' + stem + '.pack').then(function (r) {
    if (!r.ok) {
      throw new Error('content/' + stem + '.pack: ' + r.status);
    }
    return r.arrayBuffer();
  });
  return Promise.all([index, bytes]).then(function (both) {
    var data = new Uint8Array(both[1]);
    both[0].forEach(function (entry) {
      var path = '/content/' + entry[0];
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, data.subarray(entry[1], entry[1] + entry[2]));
    });
  });
}

function show(id, on) {
  document.getElementById(id).hidden = !on;
}

function allowSound() {
  var context = Module.SDL2 && Module.SDL2.audioContext;
  if (context && context.state != 'running') {
    context.resume();
  }
  show('start', false);
}

var query = new URLSearchParams(location.search);
var Module = {
  arguments: ['--content', '/content', '--data-dir', '/data'].concat(
    query.has('trace') ? ['--trace'] : []),
  canvas: document.getElementById('canvas'),
  preRun: [function () {
    addRunDependency('menu-content');
    loadPack('menu').then(function () {
      removeRunDependency('menu-content');
    }, function (error) {
      console.error('Cannot load the menu\'s content: ' + error);
      show('failed', true);
    });
  }],
  loFirstFrame: function () {
    window.loFirstFrameAt = performance.now();
    if (!Module.loSoundAllowed()) {
      show('start', true);
    }
    loadPack('rest').then(function () {
      Module.loContentArrived = true;
    }, function (error) {
      console.error('Cannot load the content: ' + error);
      show('failed', true);
    });
  },
  loSaved: function (ok) {
    if (ok) {
      Module.loSavedAt = performance.now();
    }
  },
  loEnded: function (code) {
    show('ended', true);
    window.close();
    console.log('Little Orbit ended with code ' + code);
  },
  onAbort: function () {
    show('failed', true);
  }
};

document.querySelector('#start button').addEventListener('click', allowSound);
