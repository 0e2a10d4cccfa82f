// The page side of the browser back end, run before the program (emcc --pre-js).
//
// The data folder is an IndexedDB-backed folder at /data: read in before main runs, and
// written back whenever a file there opened for writing is closed, or one is renamed or removed
// (a save), one write-back at a time, with another queued when more changed meanwhile.
//
// Sound: browsers keep a page's audio muted until a gesture. loSoundAllowed tells the frame
// loop whether SDL's audio context plays; until it does, the world's frames wait, so nothing
// is played into a muted page, and the page shows its start button.
//
// The page may set Module.loContentArrived once the content still downloading is in, and
// Module.loFirstFrame and Module.loEnded(code) to hear of the first frame and of the end.
var Module = typeof Module != 'undefined' ? Module : {};
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/data';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  var inFolder = function (path) {
    return typeof path == 'string' && path.indexOf(folder + '/') == 0;
  };
  // A save is several calls in one frame (write, close, rename): the write-back starts after
  // the frame, and one that overlapped a later save (and so failed) is tried again.
  var syncing = false;
  var again = false;
  var scheduled = false;
  var failures = 0;
  var sync = function () {
    scheduled = false;
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      failures = error ? failures + 1 : 0;
      if (error && failures > 3) {
        err('Cannot write the data folder back to the browser\'s storage: ' + error);
      }
      if (Module.loSaved) {
        Module.loSaved(!error);
      }
      if (again || (error && failures <= 3)) {
        again = false;
        writeBack();
      }
    });
  };
  var writeBack = function () {
    if (syncing) {
      again = true;
    } else if (!scheduled) {
      scheduled = true;
      setTimeout(sync, 0);
    }
  };
  // Wraps one of the file system's calls: a call that changed the folder writes it back.
  var watch = function (name, changes) {
    var call = FS[name];
    FS[name] = function () {
      var changed = changes.apply(null, arguments);
      var result = call.apply(FS, arguments);
      if (changed) {
        writeBack();
      }
      return result;
    };
  };
  addRunDependency('data-folder');
  FS.syncfs(true, function (error) {
    if (error) {
      err('Cannot read the data folder from the browser\'s storage: ' + error);
    }
    // Only from here: reading the folder in writes its files too.
    watch('close', function (stream) {
      return inFolder(stream.path) && (stream.flags & 3) != 0; // opened for writing
    });
    watch('rename', function (from, to) {
      return inFolder(from) || inFolder(to);
    });
    watch('unlink', inFolder);
    removeRunDependency('data-folder');
  });
});

Module.loSoundAllowed = function () {
  var context = Module.SDL2 && Module.SDL2.audioContext;
  return !context || context.state == 'running' ? 1 : 0;
};
