// Start-up of the web page: turns the page's query into the game's command
// line; lets one tab at a time play (a second one waits with a card until the
// first closes); keeps the save in the browser's IndexedDB; shows the loading
// progress of the code and the data; sizes the canvas at the device's pixels;
// tells the game the screen's safe area; suspends the sound while the game is
// away; asks for full screen on the first tap; and registers the service worker
// that lets the game start offline.
//   ?scene=Level1&autopilot=1&train=4&seconds=90&clock=2026-12-24T09:15:00&stats=1&dump-store=1&no-ads=1&headless=1&script=<url>
//   &config_host=HOST[:PORT]&counter_host=HOST[:PORT]   (the settings of those names)
//   &windowed=1 (no full screen on the first tap), &no-offline=1 (no service worker),
//   &render_scale=0.5..1 (the 3D view's scale held there, for measuring)
(function () {
  'use strict';
  var query = new URLSearchParams(window.location.search);
  var flag = function (name) { var v = query.get(name); return v !== null && v !== '0' && v !== 'false'; };
  var build = window.trainsimBuild || { version: 'dev', sizes: {} };

  // ---- the game's command line ----
  var args = ['--profile', '/profile'];
  ['scene', 'train', 'seconds', 'clock'].forEach(function (name) {
    var v = query.get(name);
    if (v !== null && v !== '') args.push('--' + name, v);
  });
  ['autopilot', 'stats', 'dump-store', 'no-ads', 'headless'].forEach(function (name) {
    if (flag(name)) args.push('--' + name);
  });
  // Drawn at the device's own pixels, up to three per CSS pixel (the canvas keeps
  // its CSS size; the game scales its 3D view when frames get slow).
  var kMaxPixelRatio = 3;
  var pixelRatio = function () { return Math.min(window.devicePixelRatio || 1, kMaxPixelRatio); };
  // The canvas fills the screen in landscape; the game lays out its controls
  // from this size. Held upright, the "turn your phone" card covers the page.
  var w = Math.round(Math.max(window.innerWidth, window.innerHeight) * pixelRatio());
  var h = Math.round(Math.min(window.innerWidth, window.innerHeight) * pixelRatio());
  if (query.get('width')) w = parseInt(query.get('width'), 10);
  if (query.get('height')) h = parseInt(query.get('height'), 10);
  args.push('--width', String(Math.max(320, w)), '--height', String(Math.max(240, h)));
  var scriptUrl = query.get('script');
  if (scriptUrl) args.push('--script', '/tmp/run-script.txt');
  var settings = {};
  ['config_host', 'counter_host'].forEach(function (name) {
    if (query.get(name) !== null) settings[name] = query.get(name);
  });
  var hasSettings = Object.keys(settings).length > 0;
  if (hasSettings) args.push('--settings', '/tmp/settings.json');

  // The same condition as the card's CSS rule.
  var portrait = window.matchMedia('(orientation: portrait) and (max-width: 900px)');
  var fill = document.getElementById('loading-fill');
  var text = document.getElementById('loading-text');

  function card(id, message) {
    var el = document.getElementById(id);
    if (message !== undefined) el.textContent = message;
    el.style.display = 'flex';
  }
  function fail(message) {
    card('failed', message);
    console.error('trainsim: ' + message);
  }

  // ---- the loading bar: the code (index.wasm) and the data (index.data) ----
  var loaded = { wasm: 0, data: 0 };
  var total = { wasm: build.sizes['index.wasm'] || 0, data: build.sizes['index.data'] || 0 };
  // Drawn once a display frame at most, however many pieces arrive in it.
  var progressDue = false;
  function showProgress() {
    if (progressDue) return;
    progressDue = true;
    requestAnimationFrame(function () {
      progressDue = false;
      var all = total.wasm + total.data;
      if (all <= 0) return;
      var done = Math.min(loaded.wasm, total.wasm) + Math.min(loaded.data, total.data);
      fill.style.width = (100 * done / all).toFixed(1) + '%';
    });
  }

  // ---- one tab at a time ----
  // The save is the browser's, shared by every tab of the game: a second tab
  // would play on a stale copy and write it over the first one's progress. The
  // first tab holds a lock for as long as it is open; another one waits for it
  // with a card up and starts (reading the save afresh) once the first closes.
  var kTabLock = 'copperwhistle-game';
  function holdTheGame(start) {
    var waiting = function () { card('elsewhere'); console.log('trainsim: the game is open in another tab'); };
    var granted = function () { document.getElementById('elsewhere').style.display = 'none'; start(); };
    if (navigator.locks && navigator.locks.request) {
      var forever = function () { return new Promise(function () {}); };
      navigator.locks.request(kTabLock, { ifAvailable: true }, function (lock) {
        if (lock) { granted(); return forever(); }
        waiting();
        navigator.locks.request(kTabLock, function () { granted(); return forever(); });
        return undefined;
      });
      return;
    }
    if (window.indexedDB) {
      lease.hold(waiting, granted);
      return;
    }
    start();
  }

  // Browsers without Web Locks: the game is leased in the save's own database.
  // IndexedDB runs one read-write transaction over a store at a time, whichever
  // tab asks, so taking the lease (free or lapsed: it is this tab's now) cannot
  // be done by two tabs at once. The holder renews it every few seconds and
  // gives it back when the page goes; a holder that went without a word (closed
  // hard, crashed) lets it lapse. Every save batch checks inside its own
  // transaction that the lease is still this tab's, so a tab that lost it (asleep
  // while another took over) writes nothing: it steps aside with the card up and
  // loads afresh once the game is free again.
  var lease = {
    kStore: 'tab', kKey: 'holder', kRenewMs: 2000, kLapseMs: 10000, kAskMs: 2000,
    id: Date.now().toString(36) + '-' + Math.random().toString(36).slice(2),
    used: false,   // this tab plays on the lease (and its batches check it)
    lost: false,   // another tab took the game over
    refused: false,  // the lease could not be asked for: this tab writes nothing
    channel: null,  // tells the waiting tabs at once when the game is given back
    ours: function (record) { return !!record && record.id === lease.id; },
    free: function (record) { return !record || lease.ours(record) || !(record.until > Date.now()); },
    // One transaction over the lease: `change(record)` gives the record to put,
    // null to delete it, or undefined to leave it; resolves with change's answer.
    update: function (change) {
      return save.open().then(function (db) {
        return new Promise(function (resolve, reject) {
          var tx = db.transaction(lease.kStore, 'readwrite');
          var store = tx.objectStore(lease.kStore);
          var answer;
          var get = store.get(lease.kKey);
          get.onsuccess = function () {
            answer = change(get.result);
            if (answer) store.put(answer, lease.kKey);
            else if (answer === null) store.delete(lease.kKey);
          };
          tx.oncomplete = function () { resolve(answer); };
          tx.onabort = tx.onerror = function () { reject(tx.error || new Error('the lease was not written')); };
        });
      });
    },
    mine: function () { return { id: lease.id, until: Date.now() + lease.kLapseMs }; },
    hold: function (waiting, granted) {
      var shownWaiting = false, asking = false, timer = 0;
      var ask = function () {
        if (asking || lease.used) return;
        asking = true;
        clearTimeout(timer);
        lease.update(function (record) { return lease.free(record) ? lease.mine() : undefined; }).then(function (taken) {
          asking = false;
          if (taken) { lease.used = true; lease.keep(); granted(); return; }
          if (!shownWaiting) { shownWaiting = true; waiting(); }
          timer = setTimeout(ask, lease.kAskMs);
        }, function (e) {
          // No lease could be had (storage refused): the game plays, and saves
          // nothing, as another tab may hold the game.
          asking = false;
          lease.refused = true;
          save.tell('the game could not be leased', e);
          granted();
        });
      };
      if (typeof BroadcastChannel === 'function') lease.channel = new BroadcastChannel(kTabLock);
      if (lease.channel) lease.channel.onmessage = function (e) { if (e.data === 'gone') ask(); };
      window.addEventListener('pagehide', lease.giveBack);
      ask();
    },
    keep: function () {
      var renew = setInterval(function () {
        if (lease.lost) { clearInterval(renew); return; }
        lease.update(function (record) { return lease.ours(record) ? lease.mine() : undefined; })
          .then(function (renewed) { if (!renewed) lease.stepAside(); }, function () {});
      }, lease.kRenewMs);
    },
    giveBack: function () {
      if (!lease.used || lease.lost) return;
      lease.update(function (record) { return lease.ours(record) ? null : undefined; }).catch(function () {});
      if (lease.channel) lease.channel.postMessage('gone');
    },
    // Another tab has the game: this one plays and saves no more, and starts
    // afresh (reading that tab's save) once the game is free.
    stepAside: function () {
      if (lease.lost) return;
      lease.lost = true;
      card('elsewhere');
      console.log('trainsim: the game is open in another tab');
      var look = function () {
        save.open().then(function (db) {
          var get = db.transaction(lease.kStore, 'readonly').objectStore(lease.kStore).get(lease.kKey);
          get.onsuccess = function () {
            if (lease.free(get.result)) window.location.reload();
            else setTimeout(look, lease.kAskMs);
          };
          get.onerror = function () { setTimeout(look, lease.kAskMs); };
        }, function () { setTimeout(look, lease.kAskMs); });
      };
      if (lease.channel) lease.channel.onmessage = function (e) { if (e.data === 'gone') look(); };
      setTimeout(look, lease.kAskMs);
    }
  };

  // ---- the save: one IndexedDB object store of keys and values ----
  // The game sends batches of writes; each is one transaction, written all or
  // nothing. What went wrong is logged once per kind; the game shows the
  // "Progress cannot be saved" notice and sends the batch again later.
  var save = {
    kDatabase: 'copperwhistle', kStore: 'kv',
    db: null, opening: null,
    saved: null,          // JSON text of what was read at the start, or null
    read: false,          // the saved game was read at the start
    states: {}, nextBatch: 1, told: {},
    playedSince: false, askedToKeep: false,
    open: function () {
      if (save.db) return Promise.resolve(save.db);
      if (save.opening) return save.opening;
      save.opening = new Promise(function (resolve, reject) {
        if (!window.indexedDB) { reject(new Error('this browser has no IndexedDB')); return; }
        var request;
        try { request = window.indexedDB.open(save.kDatabase, 2); } catch (e) { reject(e); return; }
        request.onupgradeneeded = function () {
          // 1: the values; 2: the lease of the game (browsers without Web Locks).
          var db = request.result;
          if (!db.objectStoreNames.contains(save.kStore)) db.createObjectStore(save.kStore);
          if (!db.objectStoreNames.contains(lease.kStore)) db.createObjectStore(lease.kStore);
        };
        request.onsuccess = function () {
          var db = request.result;
          // Another version of the page wants the database: let it have it.
          db.onversionchange = function () { db.close(); if (save.db === db) save.db = null; };
          db.onclose = function () { if (save.db === db) save.db = null; };
          save.db = db;
          resolve(db);
        };
        request.onerror = function () { reject(request.error || new Error('IndexedDB refused')); };
        request.onblocked = function () { reject(new Error('IndexedDB is held by an older page')); };
      }).then(function (db) { save.opening = null; return db; },
              function (e) { save.opening = null; throw e; });
      return save.opening;
    },
    tell: function (what, e) {
      var reason = what + ': ' + ((e && (e.name || e.message)) || e || 'unknown');
      if (save.told[reason]) return;
      save.told[reason] = true;
      console.warn('trainsim: ' + reason);
    },
    readAll: function () {
      return save.open().then(function (db) {
        return new Promise(function (resolve, reject) {
          var tx = db.transaction(save.kStore, 'readonly');
          var entries = [];
          var cursor = tx.objectStore(save.kStore).openCursor();
          cursor.onsuccess = function () {
            var c = cursor.result;
            if (!c) return;
            entries.push([String(c.key), c.value]);
            c.continue();
          };
          tx.oncomplete = function () { resolve(entries); };
          tx.onabort = tx.onerror = function () { reject(tx.error || new Error('reading aborted')); };
        });
      });
    },
    // A batch of [key, value] pairs (a value is a whole number or a text).
    send: function (json) {
      var id = save.nextBatch++;
      save.states[id] = 0;
      var done = function (ok) { save.states[id] = ok ? 1 : 2; };
      var writes;
      try { writes = JSON.parse(json); } catch (e) { save.tell('a batch could not be read', e); done(false); return id; }
      if (lease.lost || lease.refused) {
        if (lease.refused) save.tell('the game could not be saved', 'this tab holds no lease');
        done(false);
        return id;
      }
      save.open().then(function (db) {
        var tx = db.transaction(lease.used ? [save.kStore, lease.kStore] : save.kStore, 'readwrite');
        var store = tx.objectStore(save.kStore);
        var put = function () { writes.forEach(function (w) { store.put(w[1], w[0]); }); };
        var write = function () {
          if (save.read) { put(); return; }
          // The save could not be read at the start: write only where nothing
          // is stored, so a save this tab never saw is never overwritten.
          var count = store.count();
          count.onsuccess = function () {
            if (count.result === 0) { put(); return; }
            save.tell('a save this page could not read is in the way', 'kept');
            tx.abort();
          };
        };
        var lost = false;
        if (lease.used) {
          // Written only while this tab still holds the game.
          var holder = tx.objectStore(lease.kStore).get(lease.kKey);
          holder.onsuccess = function () {
            if (lease.ours(holder.result)) { write(); return; }
            lost = true;
            tx.abort();
          };
        } else {
          write();
        }
        tx.oncomplete = function () {
          if (!save.read) save.read = true;
          done(true);
          save.keep();
        };
        tx.onabort = tx.onerror = function (e) {
          if (e && e.preventDefault) e.preventDefault();
          if (lost) lease.stepAside();
          else save.tell('the game could not be saved', tx.error);
          done(false);
        };
      }).catch(function (e) { save.tell('the game could not be saved', e); done(false); });
      return id;
    },
    state: function (id) {
      var s = save.states[id];
      if (s === undefined) return 2;
      if (s !== 0) delete save.states[id];
      return s;
    },
    // Once the player has played and a save has landed, ask the browser to keep
    // the site's storage (a game on the home screen is not evicted).
    keep: function () {
      if (!save.playedSince || save.askedToKeep) return;
      if (!navigator.storage || !navigator.storage.persist) return;
      save.askedToKeep = true;
      navigator.storage.persisted().then(function (already) {
        return already || navigator.storage.persist();
      }).then(function (kept) {
        console.log('trainsim: the browser ' + (kept ? 'keeps' : 'may clear') + ' the save');
      }).catch(function () {});
    }
  };

  // ---- sound: suspended while the game is away, resumed in a touch ----
  // Every audio context the game makes is noted (emscripten's OpenAL makes one).
  var audioContexts = [];
  var audioPaused = false;
  ['AudioContext', 'webkitAudioContext'].forEach(function (name) {
    var Original = window[name];
    if (typeof Original !== 'function') return;
    var Noted = function (options) {
      var ctx = new Original(options);
      audioContexts.push(ctx);
      if (audioPaused || ctx.state === 'suspended') ctx.suspend().catch(function () {});
      return ctx;
    };
    Noted.prototype = Original.prototype;
    window[name] = Noted;
  });
  function applyAudio() {
    audioContexts.forEach(function (ctx) {
      if (ctx.state === 'closed') return;
      if (audioPaused || document.hidden) {
        if (ctx.state === 'running') ctx.suspend().catch(function () {});
      } else if (ctx.state !== 'running' && navigator.userActivation && navigator.userActivation.hasBeenActive) {
        ctx.resume().catch(function () {});
      }
    });
  }
  // Only a tap (or a key) may start sound: resume inside it.
  function resumeOnGesture() {
    save.playedSince = true;
    if (audioPaused || document.hidden) return;
    audioContexts.forEach(function (ctx) {
      if (ctx.state === 'suspended') ctx.resume().catch(function () {});
    });
  }
  ['pointerdown', 'pointerup', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resumeOnGesture, { passive: true, capture: true });
  });

  // ---- the safe area: the screen's edges that notches and rounded corners cover ----
  var probe = document.getElementById('safe-area');
  var safeInsets = [0, 0, 0, 0];
  function measureSafeArea() {
    var style = getComputedStyle(probe);
    var ratio = pixelRatio();
    safeInsets = ['paddingLeft', 'paddingRight', 'paddingTop', 'paddingBottom'].map(function (side) {
      return Math.round((parseFloat(style[side]) || 0) * ratio);
    });
  }
  measureSafeArea();
  window.addEventListener('resize', measureSafeArea);
  window.addEventListener('orientationchange', measureSafeArea);

  // ---- console lines by level ----
  function printLine(line) {
    if (/^\[error\]/.test(line)) console.error(line);
    else if (/^\[warning\]/.test(line)) console.warn(line);
    else console.log(line);
  }

  // ---- the save of an earlier build: an SQLite store in emscripten's IDBFS ----
  // Earlier builds kept the profile folder in an IndexedDB database named after
  // it ("/profile", object store "FILE_DATA": one record per file by its path,
  // the bytes in `contents`). A start whose own save is empty looks for it and
  // hands its values to the game, which writes what it can use into this save.
  // The old database is only read: it stays as it is.
  var earlier = {
    kDatabase: '/profile', kStore: 'FILE_DATA', kFiles: ['/profile/store.db', '/profile/store.db-wal'],
    carried: null,  // JSON text of [key, value] pairs, or null
    // The old store's files (path -> bytes), or null when there is none.
    files: function () {
      return new Promise(function (resolve) {
        var request;
        try { request = window.indexedDB.open(earlier.kDatabase); } catch (e) { resolve(null); return; }
        // No such database: make none.
        request.onupgradeneeded = function () { request.transaction.abort(); };
        request.onerror = function (e) { if (e && e.preventDefault) e.preventDefault(); resolve(null); };
        request.onsuccess = function () {
          var db = request.result;
          if (!db.objectStoreNames.contains(earlier.kStore)) { db.close(); resolve(null); return; }
          var tx = db.transaction(earlier.kStore, 'readonly');
          var files = {};
          earlier.kFiles.forEach(function (path) {
            var get = tx.objectStore(earlier.kStore).get(path);
            get.onsuccess = function () {
              var entry = get.result;
              if (entry && entry.contents) files[path] = new Uint8Array(entry.contents);
            };
          });
          tx.oncomplete = function () { db.close(); resolve(files[earlier.kFiles[0]] ? files : null); };
          tx.onabort = tx.onerror = function () { db.close(); resolve(null); };
        };
      });
    },
    // The SQLite reader, fetched only for this.
    reader: function () {
      return new Promise(function (resolve, reject) {
        if (window.trainsimSqliteReader) { resolve(window.trainsimSqliteReader); return; }
        var script = document.createElement('script');
        script.src = 'sqlite-reader.js';
        script.onload = function () { resolve(window.trainsimSqliteReader); };
        script.onerror = function () { reject(new Error('sqlite-reader.js could not be loaded')); };
        document.head.appendChild(script);
      });
    },
    look: function () {
      if (!window.indexedDB) return Promise.resolve();
      return earlier.files().then(function (files) {
        if (!files) return undefined;
        return earlier.reader().then(function (reader) {
          var rows = reader.readTable(files[earlier.kFiles[0]], files[earlier.kFiles[1]] || null, 'kv');
          var pairs = rows.filter(function (row) {
            return typeof row[0] === 'string' && (typeof row[1] === 'number' || typeof row[1] === 'string');
          }).map(function (row) { return [row[0], row[1]]; });
          earlier.carried = JSON.stringify(pairs);
          console.log('trainsim: ' + pairs.length + ' values found in the save of an earlier build');
        });
      }).catch(function (e) { save.tell('the save of an earlier build could not be read', e); });
    }
  };

  // Taken and read while the code downloads: the game needs both to start.
  var saveRead = new Promise(function (resolve) {
    holdTheGame(function () {
      save.readAll().then(function (entries) {
        save.saved = JSON.stringify(entries);
        save.read = true;
        if (entries.length === 0) return earlier.look();
        return undefined;
      }).catch(function (e) {
        save.tell('the saved game could not be read', e);
      }).then(resolve);
    });
  });

  var Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    print: function (line) { console.log(line); },
    printErr: printLine,
    setStatus: function (status) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(status || '');
      if (m) {
        loaded.data = parseFloat(m[1]);
        if (!total.data) total.data = parseFloat(m[2]);
        showProgress();
      }
    },
    // The code, fetched here so that its bytes move the loading bar too; it is
    // still compiled while it arrives.
    instantiateWasm: function (imports, receive) {
      var report = function (response) {
        if (!response.ok) throw new Error('index.wasm: HTTP ' + response.status);
        if (!response.body || typeof ReadableStream !== 'function') return response;
        var reader = response.body.getReader();
        var counted = new ReadableStream({
          pull: function (controller) {
            return reader.read().then(function (part) {
              if (part.done) { controller.close(); return; }
              loaded.wasm += part.value.byteLength;
              showProgress();
              controller.enqueue(part.value);
            });
          }
        });
        return new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
      };
      var done = function (result) { receive(result.instance, result.module); };
      var fetched = fetch('index.wasm', { credentials: 'same-origin' }).then(report);
      var instantiated = WebAssembly.instantiateStreaming
        ? fetched.then(function (r) { return WebAssembly.instantiateStreaming(r, imports); })
        : fetched.then(function (r) { return r.arrayBuffer(); })
                 .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
      instantiated.then(function (result) {
        loaded.wasm = total.wasm;
        showProgress();
        text.textContent = 'Starting…';
        done(result);
      }).catch(function (e) { fail('the game could not be loaded: ' + e.message); });
      return {};
    },
    preRun: [function () {
      FS.mkdir('/profile');
      if (hasSettings) FS.writeFile('/tmp/settings.json', JSON.stringify(settings));
      // The game starts once this tab holds the game and has read the save.
      addRunDependency('save');
      saveRead.then(function () { removeRunDependency('save'); });
      if (scriptUrl) {
        addRunDependency('script');
        fetch(scriptUrl).then(function (r) {
          if (!r.ok) throw new Error('HTTP ' + r.status);
          return r.text();
        }).then(function (body) {
          FS.writeFile('/tmp/run-script.txt', body);
          removeRunDependency('script');
        }).catch(function (e) { fail('the script ' + scriptUrl + ' could not be loaded: ' + e.message); });
      }
    }],
    // Asked by the game at the start: what the save held (JSON of [key, value]
    // pairs), or null when it could not be read.
    savedGame: function () { return save.saved; },
    // Asked by the game at the start when the save was empty: what an earlier
    // build's save held (JSON of [key, value] pairs), or null.
    carriedGame: function () { return earlier.carried; },
    saveBatch: save.send,
    saveState: save.state,
    // Asked by the game once a frame: is the "turn your phone" card up?
    pageCovered: function () { return portrait.matches || lease.lost; },
    // Asked by the game once a frame: the safe area's insets in canvas pixels
    // (left, right, top, bottom).
    safeInsets: function () { return safeInsets; },
    pixelRatio: pixelRatio,
    // A render scale the query pins (render_scale=0.5 to 1, for measuring); 0 lets the game pick.
    pinnedRenderScale: function () { return parseFloat(query.get('render_scale')) || 0; },
    // True where the screen is touched rather than pointed at (a phone).
    touchScreen: function () { return window.matchMedia('(pointer: coarse)').matches; },
    // Called by the game when it goes away (hidden, covered) and comes back.
    setAudioPaused: function (paused) { audioPaused = !!paused; applyAudio(); },
    // The state of each audio context ("running", "suspended"), for tests.
    audioStates: function () { return audioContexts.map(function (ctx) { return ctx.state; }); },
    // Called by the game when its first frame is on the screen.
    firstFrameShown: function () {
      document.getElementById('loading').style.display = 'none';
      // From the page's navigation: what the player waits.
      console.log('web_first_frame_ms=' + Math.round(performance.now()));
      keepOfflineCopy();
    },
    // Called by the game when the run has ended (script done, --seconds reached).
    runEnded: function (status) { console.log('trainsim: exit ' + status); },
    onAbort: function (what) { fail('the game stopped: ' + what); }
  };
  window.Module = Module;
  document.addEventListener('visibilitychange', applyAudio);

  // ---- full screen (and landscape, where the browser allows it) on the first tap ----
  var askedFullScreen = false;
  function goFullScreen() {
    if (askedFullScreen || flag('windowed')) return;
    askedFullScreen = true;
    var el = document.documentElement;
    var request = el.requestFullscreen || el.webkitRequestFullscreen;
    if (!request) return;
    Promise.resolve(request.call(el)).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () {});
  }
  window.addEventListener('pointerup', goFullScreen, { passive: true });
  window.addEventListener('touchend', goFullScreen, { passive: true });

  // ---- offline: the service worker keeps this build's files ----
  // A newer build, found and installed in the background on an earlier start,
  // takes over at this start before anything of the old one is loaded: the page
  // then loads again from the new build. Otherwise the game loads at once (from
  // the worker's copy where there is one, so it starts offline too).
  var offline = 'serviceWorker' in navigator && !flag('no-offline');
  function loadGame() {
    var template = document.getElementById('game-script');
    var original = template.content.querySelector('script');
    var script = document.createElement('script');
    script.src = original.getAttribute('src');
    script.async = true;
    script.onerror = function () { fail('the game could not be loaded'); };
    document.body.appendChild(script);
  }
  function takeOverOrLoad() {
    if (!offline) { loadGame(); return; }
    var loading = false;
    var load = function () { if (!loading) { loading = true; loadGame(); } };
    navigator.serviceWorker.getRegistration().then(function (registration) {
      if (!registration || !registration.waiting || !navigator.serviceWorker.controller) { load(); return; }
      navigator.serviceWorker.addEventListener('controllerchange', function () {
        if (!loading) window.location.reload();
      });
      registration.waiting.postMessage('take-over');
      setTimeout(load, 4000);  // a worker that never takes over does not keep the game away
    }).catch(load);
  }
  // Registered once the game is up, so that the copy never competes with the
  // game's own loading for the network.
  function keepOfflineCopy() {
    if (!offline) return;
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('trainsim: no offline copy (' + e.message + ')');
    });
  }
  takeOverOrLoad();
})();
