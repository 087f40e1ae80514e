// The page's half of the program, run before it starts: the working directory kept in the
// browser (IndexedDB) and written back after every change, the icon file fetched beside the
// page, the "Open file…" and "Download…" buttons, and what the page shows when it ends.
var pxDir = '/pixora';                 // the working directory: PX.CFG and the user's files
var pxDataDir = '/usr/share/pixora';   // the icon file, as an installed program has it
var pxSync = {busy: false, again: false, timer: 0, done: 0};

function pxUnder(p) {
  return typeof p === 'string' && (p === pxDir || p.indexOf(pxDir + '/') === 0);
}

// The directory goes to IndexedDB once the program has given the browser its turn, so that a
// save is kept even if the tab is closed right after it.
function pxScheduleSync() {
  if (!pxSync.timer) pxSync.timer = setTimeout(pxRunSync, 0);
}

function pxRunSync() {
  pxSync.timer = 0;
  if (pxSync.busy) {
    pxSync.again = true;
    return;
  }
  pxSync.busy = true;
  FS.syncfs(false, function(err) {
    pxSync.busy = false;
    pxSync.done++;
    if (err) console.error('pixora: the files could not be kept in the browser: ' + err);
    if (pxSync.again) {
      pxSync.again = false;
      pxRunSync();
    }
  });
}

// True when every change has reached IndexedDB (the page's tests wait for it).
Module['pxSynced'] = function() { return !pxSync.busy && !pxSync.timer && !pxSync.again; };

// Every call that changes the directory's contents asks for a sync: creating, renaming and
// removing names, and closing a file that was open for writing.
function pxWatchFiles() {
  var wrap = function(name, touches) {
    var f = FS[name];
    FS[name] = function() {
      var r = f.apply(FS, arguments);
      if (touches.apply(null, arguments)) pxScheduleSync();
      return r;
    };
  };
  wrap('rename', function(a, b) { return pxUnder(a) || pxUnder(b); });
  wrap('unlink', pxUnder);
  wrap('rmdir', pxUnder);
  wrap('mkdir', pxUnder);
  wrap('close', function(s) { return s && (s.flags & 3) !== 0 && pxUnder(s.path); });
}

function pxMountFiles() {
  FS.mkdir(pxDir);
  FS.mount(IDBFS, {}, pxDir);
  FS.chdir(pxDir);
  FS.mkdirTree(pxDataDir);
  // Without its icon file the program starts all the same, with its notice that it has none.
  addRunDependency('pixora-icons');
  fetch('PXICONER.PX').then(function(r) {
    if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
    return r.arrayBuffer();
  }).then(function(buf) {
    FS.writeFile(pxDataDir + '/PXICONER.PX', new Uint8Array(buf));
  }).catch(function(err) {
    console.warn('pixora: no icon file: ' + err);
  }).finally(function() {
    removeRunDependency('pixora-icons');
  });
  addRunDependency('pixora-files');
  FS.syncfs(true, function(err) {
    if (err) console.error('pixora: the kept files could not be read: ' + err);
    pxWatchFiles();
    removeRunDependency('pixora-files');
  });
}
Module['preRun'] = (Module['preRun'] || []).concat([pxMountFiles]);

// [SECTION] Buttons

// "Open file…": each file goes into the working directory and is opened there.
function pxOpenFiles(files) {
  Array.prototype.forEach.call(files, function(file) {
    file.arrayBuffer().then(function(buf) {
      var name = file.name.replace(/[\/\\]/g, '_');
      if (name === '' || name === '.' || name === '..') return;
      var path = pxDir + '/' + name;
      FS.writeFile(path, new Uint8Array(buf));
      Module['ccall']('webOpenRequest', null, ['string'], [path]);
    });
  });
}

// The regular files of the working directory and its sub-directories, as paths inside it.
function pxListFiles(dir, prefix, out) {
  FS.readdir(dir).sort().forEach(function(n) {
    if (n === '.' || n === '..') return;
    var st = FS.stat(dir + '/' + n);
    if (FS.isDir(st.mode)) pxListFiles(dir + '/' + n, prefix + n + '/', out);
    else if (FS.isFile(st.mode)) out.push({path: prefix + n, size: st.size});
  });
  return out;
}

function pxDownload(entry) {
  var data = FS.readFile(pxDir + '/' + entry.path);
  var url = URL.createObjectURL(new Blob([data], {type: 'application/octet-stream'}));
  var a = document.createElement('a');
  a.href = url;
  a.download = entry.path.split('/').pop();
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
}

// "Download…": a list of the files, each downloaded on a click; a second click hides it.
function pxToggleDownloads() {
  var list = document.getElementById('downloads');
  if (!list.hidden) {
    list.hidden = true;
    return;
  }
  list.textContent = '';
  var files = pxListFiles(pxDir, '', []);
  if (files.length === 0) list.textContent = 'No files yet.';
  files.forEach(function(f) {
    var b = document.createElement('button');
    b.textContent = f.path + ' (' + f.size + ' bytes)';
    b.onclick = function() { pxDownload(f); pxFocusCanvas(); };
    list.appendChild(b);
  });
  list.hidden = false;
}

// The keys belong to the program again once a page button has done its work.
function pxFocusCanvas() {
  if (document.activeElement && document.activeElement.blur) document.activeElement.blur();
  Module['canvas'].focus();
}

// The largest whole scale that fits the window, or ?scale=N.
function pxFit() {
  var c = Module['canvas'];
  var asked = parseInt(new URLSearchParams(location.search).get('scale'), 10);
  var bar = document.getElementById('bar');
  var room = Math.min((window.innerWidth - 16) / 640,
                      (window.innerHeight - 16 - (bar ? bar.offsetHeight : 0)) / 480);
  var s = asked >= 1 && asked <= 16 ? asked : Math.max(1, Math.floor(room));
  c.style.width = 640 * s + 'px';
  c.style.height = 480 * s + 'px';
}

// The program's end unwinds its stack with an ExitStatus; from inside a resumed sleep it
// reaches the page as an uncaught exception, which is no fault.
function pxIsEnd(e) { return typeof ExitStatus !== 'undefined' && e instanceof ExitStatus; }
window.addEventListener('unhandledrejection', function(e) { if (pxIsEnd(e.reason)) e.preventDefault(); });
window.addEventListener('error', function(e) { if (pxIsEnd(e.error)) e.preventDefault(); });

Module['onExit'] = function(status) {
  pxRunSync();
  var e = document.getElementById('ended');
  if (e) e.hidden = false;
};

(function() {
  var c = document.getElementById('canvas');
  Module['canvas'] = c;
  c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
  c.addEventListener('mousedown', function() { c.focus(); });
  document.getElementById('open').onclick = function() { document.getElementById('file').click(); };
  document.getElementById('file').onchange = function(e) {
    pxOpenFiles(e.target.files);
    e.target.value = '';
    pxFocusCanvas();
  };
  document.getElementById('download').onclick = function() { pxToggleDownloads(); pxFocusCanvas(); };
  window.addEventListener('resize', pxFit);
  pxFit();
  c.focus();
})();
