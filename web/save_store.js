// The browser's copy of the save folder (emcc --js-library; web/browser_save.h is its C++ side).
//
// The game writes its record into an in-memory folder (prefs.sqlite3, a few kilobytes). Each
// committed save is copied out twice: at once and synchronously to localStorage, which survives a
// reload or a closed tab even when the page is torn down a moment later, and then to IndexedDB,
// the lasting copy. Each copy carries a generation, one more at every save of any tab. At load the
// newer of the two copies is the record, and a newer localStorage copy goes on to IndexedDB.
//
// Tabs of the origin share the record. A tab writes only on top of the generation it read or last
// wrote itself: when a newer one exists (another tab saved; BroadcastChannel tells at once, and
// localStorage and the IndexedDB transaction are checked before each write) the tab writes nothing
// more and reloads the page before the player goes on in it (becomeStale).
//
// IndexedDB that fails at load (missing, throws, errors) is tried again; if it still fails, the game
// plays from the localStorage copy if any, the page says that this visit's progress will not be
// kept, and nothing is written anywhere, so the stored record is never written over by a visit that
// could not read it. A write to IndexedDB that fails is reported once on the console and tried
// again; later saves still go out.
mergeInto(LibraryManager.library, {
  $SaveStore: {
    // The IndexedDB database, the localStorage key and the BroadcastChannel, named after the game.
    name: "sushi-conveyor",
    storeName: "record",
    recordKey: "current",
    loadDelays: [250, 1000],  // ms before the second and third try of IndexedDB at load
    retryDelay: 1000,  // ms before a failed IndexedDB write is tried again
    folder: "",
    generation: 0,  // of the record this tab has: read at load or written by its last save
    pending: null,  // the latest save not yet in IndexedDB: {generation, files}
    flushed: 0,  // generation this tab last wrote to IndexedDB
    db: null,
    writing: false,
    retryTimer: 0,
    failureReported: false,
    writable: false,
    stale: false,
    channel: null,

    localKey: function() { return SaveStore.name + ".record"; },

    // {generation, files: {name: Uint8Array}} from localStorage, or null.
    readLocal: function() {
      let text = null;
      try {
        text = localStorage.getItem(SaveStore.localKey());
      } catch (error) {
        return null;  // no localStorage here (a sandboxed frame, storage switched off)
      }
      if (!text) return null;
      try {
        const stored = JSON.parse(text);
        const files = {};
        for (const name in stored.files) {
          const binary = atob(stored.files[name]);
          const bytes = new Uint8Array(binary.length);
          for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
          files[name] = bytes;
        }
        return {generation: Number(stored.generation) || 0, files: files};
      } catch (error) {
        console.error("sushi: the saved progress in localStorage is damaged (" + error + "); using IndexedDB's");
        return null;
      }
    },

    writeLocal: function(record) {
      const files = {};
      for (const name in record.files) {
        let binary = "";
        const bytes = record.files[name];
        for (let i = 0; i < bytes.length; i += 0x8000)
          binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        files[name] = btoa(binary);
      }
      try {
        localStorage.setItem(SaveStore.localKey(), JSON.stringify({generation: record.generation, files: files}));
      } catch (error) {
        SaveStore.reportFailure("saving progress to localStorage failed (" + error + ")");
      }
    },

    // Only plain file names are the folder's; anything else a stored copy holds (a path that
    // leads elsewhere, a name from another program) is left out.
    inFolder: function(name) { return /^[A-Za-z0-9._-]+$/.test(name) && name !== "." && name !== ".."; },

    readFolder: function() {
      const files = {};
      for (const name of FS.readdir(SaveStore.folder))
        if (SaveStore.inFolder(name)) files[name] = FS.readFile(SaveStore.folder + "/" + name);
      return files;
    },

    writeFolder: function(files) {
      for (const name in files) {
        if (SaveStore.inFolder(name)) FS.writeFile(SaveStore.folder + "/" + name, files[name]);
        else console.warn("sushi: ignored " + JSON.stringify(name) + " of the saved progress: not a file of the save folder");
      }
    },

    // The database with the stored record: resolves {db, record} or rejects.
    openDatabase: function() {
      return new Promise(function(resolve, reject) {
        if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("this browser offers no IndexedDB");
        const request = indexedDB.open(SaveStore.name, 1);
        request.onupgradeneeded = function() { request.result.createObjectStore(SaveStore.storeName); };
        request.onblocked = function() { reject(new Error("the database is blocked by another tab")); };
        request.onerror = function() { reject(request.error || new Error("open failed")); };
        request.onsuccess = function() {
          const db = request.result;
          try {
            const get = db.transaction(SaveStore.storeName).objectStore(SaveStore.storeName).get(SaveStore.recordKey);
            get.onsuccess = function() { resolve({db: db, record: get.result || null}); };
            get.onerror = function() { db.close(); reject(get.error || new Error("read failed")); };
          } catch (error) {
            db.close();
            reject(error);
          }
        };
      });
    },

    openWithRetries: function() {
      let attempt = 0;
      const next = function() {
        return SaveStore.openDatabase().catch(function(error) {
          if (attempt >= SaveStore.loadDelays.length) throw error;
          const delay = SaveStore.loadDelays[attempt++];
          return new Promise(function(resolve) { setTimeout(resolve, delay); }).then(next);
        });
      };
      return next();
    },

    // One console line per run of failures: the next success ends the run.
    reportFailure: function(text) {
      if (SaveStore.failureReported) return;
      SaveStore.failureReported = true;
      console.error("sushi: " + text + "; trying again");
    },

    // Writes the latest save to IndexedDB unless a newer record is there; one write at a time.
    flush: function() {
      if (SaveStore.writing || !SaveStore.writable || !SaveStore.pending || SaveStore.retryTimer) return;
      const record = SaveStore.pending;
      if (record.generation <= SaveStore.flushed) return;
      SaveStore.writing = true;
      let newer = false;
      const retry = function(error) {
        SaveStore.writing = false;
        if (newer) return SaveStore.becomeStale();
        SaveStore.reportFailure("saving progress to IndexedDB failed (" + error + ")");
        SaveStore.retryTimer = setTimeout(function() {
          SaveStore.retryTimer = 0;
          SaveStore.flush();
        }, SaveStore.retryDelay);
      };
      try {
        const transaction = SaveStore.db.transaction(SaveStore.storeName, "readwrite");
        const records = transaction.objectStore(SaveStore.storeName);
        const get = records.get(SaveStore.recordKey);
        get.onsuccess = function() {
          if (get.result && get.result.generation > record.generation) {
            newer = true;
            transaction.abort();
            return;
          }
          records.put({generation: record.generation, files: record.files}, SaveStore.recordKey);
        };
        transaction.oncomplete = function() {
          SaveStore.writing = false;
          SaveStore.flushed = record.generation;
          SaveStore.failureReported = false;
          if (Module.onDataFlushed) Module.onDataFlushed();
          SaveStore.flush();
        };
        transaction.onabort = function() { retry(transaction.error || "the transaction was aborted"); };
      } catch (error) {
        retry(error);
      }
    },

    // Another tab saved a newer record: this one's copy must not go out, and the page starts over
    // from the newer record before the player goes on in it: at the first touch, click or key (which
    // the game does not see) or when the tab is shown again. An idle tab does not reload by itself:
    // its own first save would then make the tab in play stale in turn.
    becomeStale: function() {
      if (SaveStore.stale) return;
      SaveStore.stale = true;
      SaveStore.writable = false;
      if (Module.showNotice) Module.showNotice("Your progress was saved in another tab: touch to go on from there.");
      // After the event's dispatch: a navigation inside it would leave the input's sender waiting.
      const reload = function(event) {
        event.preventDefault();
        event.stopImmediatePropagation();
        setTimeout(function() { location.reload(); });
      };
      for (const type of ["pointerdown", "touchstart", "keydown"]) window.addEventListener(type, reload, {capture: true});
      document.addEventListener("visibilitychange", function() {
        if (document.visibilityState === "visible") location.reload();
      });
    },

    // A save is committed in the folder: copy it out, unless this tab's record is not the newest.
    saved: function() {
      if (!SaveStore.writable) return;
      const local = SaveStore.readLocal();
      if (local && local.generation > SaveStore.generation) return SaveStore.becomeStale();
      const record = {generation: SaveStore.generation + 1, files: SaveStore.readFolder()};
      SaveStore.generation = record.generation;
      SaveStore.writeLocal(record);
      if (SaveStore.channel) SaveStore.channel.postMessage({generation: record.generation});
      SaveStore.pending = record;
      SaveStore.flush();
    },

    // The record of this page's earlier versions, which kept the folder in IndexedDB database
    // "/data" (Emscripten's IDBFS): resolves {generation: 0, files} or null.
    readEarlierVersion: function() {
      return new Promise(function(resolve) {
        const request = indexedDB.open("/data");
        request.onerror = function() { resolve(null); };
        request.onsuccess = function() {
          const db = request.result;
          if (!db.objectStoreNames.contains("FILE_DATA")) {
            // Made just now by the open: no earlier version saved here.
            db.close();
            indexedDB.deleteDatabase("/data");
            return resolve(null);
          }
          const get = db.transaction("FILE_DATA").objectStore("FILE_DATA").get("/data/prefs.sqlite3");
          get.onsuccess = function() {
            db.close();
            resolve(get.result && get.result.contents ? {generation: 0, files: {"prefs.sqlite3": get.result.contents}} : null);
          };
          get.onerror = function() {
            db.close();
            resolve(null);
          };
        };
      });
    },

    open: function(folder, ready) {
      SaveStore.folder = folder;
      FS.mkdir(folder);
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function() {});
      const local = SaveStore.readLocal();
      SaveStore.openWithRetries().then(function(opened) {
        SaveStore.db = opened.db;
        SaveStore.writable = true;
        const stored = opened.record;
        const newest = local && (!stored || local.generation > stored.generation) ? local : stored;
        return newest || SaveStore.readEarlierVersion();
      }).then(function(newest) {
        if (newest) {
          SaveStore.writeFolder(newest.files);
          SaveStore.generation = newest.generation;
          // A copy that reached localStorage only (the page was torn down during the write).
          if (newest === local && newest.generation > 0) SaveStore.pending = local;
        }
        if (typeof BroadcastChannel !== "undefined") {
          SaveStore.channel = new BroadcastChannel(SaveStore.name);
          SaveStore.channel.onmessage = function(event) {
            if (event.data && event.data.generation > SaveStore.generation) SaveStore.becomeStale();
          };
        }
        SaveStore.flush();
      }, function(error) {
        console.error("sushi: saved progress could not be read from IndexedDB (" + error + ")");
        if (local) SaveStore.writeFolder(local.files);
        if (Module.showNotice)
          Module.showNotice("This browser's storage could not be read: you can play, but this visit's progress " +
                            "will not be kept. Reload the page to try again.");
      }).finally(ready);
    },
  },

  sushi_save_store_open__deps: ["$SaveStore", "$getWasmTableEntry"],
  sushi_save_store_open: function(folder, ready) {
    SaveStore.open(UTF8ToString(folder), function() { getWasmTableEntry(ready)(); });
  },

  sushi_save_store_saved__deps: ["$SaveStore"],
  sushi_save_store_saved: function() { SaveStore.saved(); },
});
