// Keeps the preference store between visits and closed tabs. Its folder
// (XDG_DATA_HOME, where plat::Prefs::DefaultPath looks) is an IndexedDB file
// system: read back before main runs, and written back after each change the
// store commits (the store calls Module.brindlePrefsCommitted with the
// file's path). Without IndexedDB the game runs with this page's
// preferences only, as it would with an unwritable folder on a desktop.
(function () {
  "use strict";
  var folder = "/persistent";
  var syncing = false;
  var again = false;
  var stamp = 0;

  function warn(what, err) {
    console.warn("brindle: preferences " + what + " (" + err + ")");
  }

  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(function () {
    ENV.XDG_DATA_HOME = folder;
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency("brindle-prefs");
    try {
      FS.syncfs(true, function (err) {
        if (err) warn("could not be read back; they last as long as the page", err);
        removeRunDependency("brindle-prefs");
      });
    } catch (e) {
      warn("cannot be kept; they last as long as the page", e);
      removeRunDependency("brindle-prefs");
    }
  });

  // One write-back at a time: commits made while one runs are taken by the
  // next. IndexedDB keeps a file only when its time stamp differs from the
  // stored one, and two commits may fall in one millisecond, so each commit
  // gets a stamp later than the last.
  function written(err) {
    if (err) warn("were not saved", err);
    if (again) {
      again = false;
      FS.syncfs(false, written);
    } else {
      syncing = false;
    }
  }
  // Whether a change is still on its way to IndexedDB (for tests, and for
  // a page that wants to say so before it is closed).
  Module.brindlePrefsPending = function () {
    return syncing;
  };
  Module.brindlePrefsCommitted = function (path) {
    if (path.indexOf(folder + "/") !== 0) return;
    try {
      stamp = Math.max(Date.now(), stamp + 1);
      FS.utime(path, stamp, stamp);
    } catch (e) {
      warn("were not saved", e);
      return;
    }
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    try {
      FS.syncfs(false, written);
    } catch (e) {
      syncing = false;
      warn("were not saved", e);
    }
  };
})();
