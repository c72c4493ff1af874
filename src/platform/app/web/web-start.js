// Start-up of the web page: turns the page's query into the game's command
// line, keeps the save store in the browser's persistent storage, shows the
// loading progress, and asks for full screen on the first tap.
//   ?scene=Level1&autopilot=1&train=4&seconds=90&clock=2026-12-24T09:15:00&stats=1&dump-store=1&no-ads=1&headless=1&script=<url>
//   &config_host=HOST[:PORT]&counter_host=HOST[:PORT]   (the settings of those names)
(function () {
  'use strict';
  var query = new URLSearchParams(window.location.search);
  var flag = function (name) { var v = query.get(name); return v !== null && v !== '0' && v !== 'false'; };

  var args = ['--profile', '/profile'];
  ['scene', 'train', 'seconds', 'clock'].forEach(function (name) {
    var v = query.get(name);
    if (v !== null && v !== '') args.push('--' + name, v);
  });
  ['autopilot', 'stats', 'dump-store', 'no-ads', 'headless'].forEach(function (name) {
    if (flag(name)) args.push('--' + name);
  });
  // The canvas fills the screen in landscape; the game lays out its controls
  // from this size. Held upright, the "turn your phone" card covers the page.
  var ratio = Math.min(window.devicePixelRatio || 1, 2);
  var w = Math.round(Math.max(window.innerWidth, window.innerHeight) * ratio);
  var h = Math.round(Math.min(window.innerWidth, window.innerHeight) * ratio);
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
  var startedAt = performance.now();
  var syncing = false, syncAgain = false;

  function fail(message) {
    var card = document.getElementById('failed');
    card.textContent = message;
    card.style.display = 'flex';
    console.error('trainsim: ' + message);
  }

  var Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    print: function (line) { console.log(line); },
    printErr: function (line) { console.error(line); },
    setStatus: function (status) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(status || '');
      if (m) fill.style.width = (100 * parseFloat(m[1]) / parseFloat(m[2])).toFixed(1) + '%';
      if (status) text.textContent = status.replace(/\s*\(.*\)$/, '').replace('Downloading data...', 'Loading the game…');
    },
    preRun: [function () {
      // The profile folder lives in IndexedDB and is read back before the game starts.
      FS.mkdir('/profile');
      FS.mount(IDBFS, {}, '/profile');
      addRunDependency('profile');
      FS.syncfs(true, function (err) {
        if (err) console.error('trainsim: the saved game could not be read (' + err + ')');
        removeRunDependency('profile');
      });
      if (hasSettings) FS.writeFile('/tmp/settings.json', JSON.stringify(settings));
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
    // Called by the game after each batch of store writes, and here when the
    // page is hidden: copies the profile folder to IndexedDB, one copy at a time.
    syncProfile: function () {
      if (syncing) { syncAgain = true; return; }
      syncing = true;
      FS.syncfs(false, function (err) {
        syncing = false;
        if (err) console.error('trainsim: the game could not be saved (' + err + ')');
        if (syncAgain) { syncAgain = false; Module.syncProfile(); }
      });
    },
    // Asked by the game once a frame: is the "turn your phone" card up?
    pageCovered: function () { return portrait.matches; },
    // Called by the game when its first frame is on the screen.
    firstFrameShown: function () {
      document.getElementById('loading').style.display = 'none';
      console.log('web_first_frame_ms=' + Math.round(performance.now() - startedAt));
    },
    // Called by the game when the run has ended (script done, --seconds reached).
    runEnded: function (status) {
      Module.syncProfile();
      console.log('trainsim: exit ' + status);
    },
    onAbort: function (what) { fail('the game stopped: ' + what); }
  };
  window.Module = Module;

  document.addEventListener('visibilitychange', function () {
    if (document.hidden && typeof FS !== 'undefined') Module.syncProfile();
  });
  window.addEventListener('pagehide', function () { if (typeof FS !== 'undefined') Module.syncProfile(); });

  // Full screen (and landscape, where the browser allows it) on the first tap.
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
})();
