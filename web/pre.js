// Runs in the game's module before main: the command line, the data folder on the
// browser's persistent storage, sound after the first touch.
(function () {
  var query = new URLSearchParams(window.location.search);
  var canvas = Module.canvas;
  // The window is the page's size; the game pillar-boxes its portrait picture in it.
  var width = Math.max(1, Math.round(canvas.clientWidth || window.innerWidth));
  var height = Math.max(1, Math.round(canvas.clientHeight || window.innerHeight));
  var args = ['play', '--data-dir', '/data', '--window', width + 'x' + height];
  // The browser test reads the state lines from the console.
  if (query.has('state-lines')) args.push('--state-lines');
  var level = query.get('level');
  if (level && /^[0-9]+$/.test(level)) args.push('--level', level);
  var ads = query.get('ads');
  if (ads === 'fill' || ads === 'nofill' || ads === 'slow') args.push('--ads', ads);
  Module.arguments = args;
  // The picture is drawn at most at twice the page's pixels: a phone's third pixel
  // costs five times the frame and is not seen (?dpr=N draws at another ratio).
  var cap = Number(query.get('dpr')) || 2;
  var real = window.devicePixelRatio || 1;
  if (real > cap) Object.defineProperty(window, 'devicePixelRatio', { get: function () { return cap; } });

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.DROVANEL_ASSETS = '/assets';
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    // main waits until the saved progress has been read back.
    addRunDependency('drovanel-storage');
    FS.syncfs(true, function (error) {
      if (error) console.warn('drovanel: the saved progress cannot be read: ' + error);
      removeRunDependency('drovanel-storage');
    });
  });

  // One copy to the storage at a time; a save during it is copied right after.
  var flushing = false, pending = false;
  // True while a save is still on its way to the storage (the browser test waits on it).
  Module.drovanelStoring = function () { return flushing || pending; };
  Module.drovanelFlush = function () {
    if (flushing) { pending = true; return; }
    flushing = true;
    FS.syncfs(false, function (error) {
      flushing = false;
      if (error) console.warn('drovanel: the progress cannot be stored: ' + error);
      if (pending) { pending = false; Module.drovanelFlush(); }
    });
  };

  // Browsers keep sound off until the player touches the page.
  var gestures = ['pointerdown', 'touchend', 'keydown'];
  function resumeSound() {
    var sdl = Module.SDL2;
    if (!sdl || !sdl.audioContext) return;
    if (sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
    gestures.forEach(function (g) { window.removeEventListener(g, resumeSound, true); });
  }
  gestures.forEach(function (g) { window.addEventListener(g, resumeSound, true); });
})();
