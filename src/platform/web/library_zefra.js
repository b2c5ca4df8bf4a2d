// The page's side of the browser backend (web_backend.cpp): canvas, keys, taps and
// drags, the number keyboard of a device without keys, sleeping,
// sound, the picture's size, F12, Alt+Enter, the end of the program, the parameter
// set of the page's address, of its link and of a picture dropped on it, the
// language of the page's own texts, and the panel of links beside the picture.
//
// The page's texts are Italian in the sources, as the program's are, and go through
// ZW.tr(), which asks the program's catalog (zefra_web_tr). po/make-pot takes them
// from here with the keyword tr and the "TRANSLATORS: room N" comment of the line
// before: N is the most characters the text's place beside the picture takes.
//
// Sleeping: zefra_js_sleep unwinds the program (Asyncify) and rewinds it from a
// timer, the next animation frame or the key handler. A timer is set a little early
// and the rest of the wait is taken in zero-delay tasks, because timers may fire
// late (3.6 ms on a 20 ms delay has been seen) and the title's steps must last what
// they say. How early follows how late this browser's timers have been.

var LibraryZefra = {
  $ZW: {
    canvas: null,        // #screen: the 640x480 colour numbers as RGBA
    context: null,
    image: null,         // ImageData over the RGBA rows in the module's memory
    scaled: null,        // #scaled: the screen at the next whole factor, when shown
    scaledContext: null,
    scaledFactor: 0,     // 0: #screen is shown itself
    pixelRatioQuery: null, // matches the devicePixelRatio the picture was laid out for
    width: 640,
    height: 480,
    ringIndex: 0,        // HEAP32 index of the key ring
    capacity: 0,
    headIndex: 0,        // HEAPU32 index of the ring's write count (ours)
    tailIndex: 0,        // and of its read count (the program's)
    waker: null,         // ends the current sleep when a key comes, if it may
    tasks: [],
    channel: null,
    timerSlack: 2,       // ms a timer is set before the deadline: 0.5 to 8
    audio: null,
    oscillator: null,
    ended: false,
    firstFrame: false,
    language: 'it',      // the code of the language the program shows
    languageAsked: false, // the address has a "lang" item
    languageKnown: true,  // and the program has a catalog of it
    pictureBox: null,    // where layout put the picture: {left, top, width, height}, CSS px
    panelPlace: '',      // where the set's panel stands: 'left', 'below' or 'button'
    translations: {},    // the page's texts, by their Italian, once asked for
    languageReady: false, // the switch's links are made
    press: null,         // where a pointer went down on the picture: {id, x, y}, picture px
    numbers: null,       // #numbers: the input that raises the device's number keyboard
    touch: false,        // a touch screen: the control bar shows beside the picture
    barKeys: [],         // the bar's buttons of the screen in front: {codes, sign, word}
    barSide: '',         // where the bar stands: 'right' or 'below'

    // A text of the page in the program's language. Each is asked for once and kept:
    // the end page still has its texts after the program has stopped.
    tr: function(italian) {
      if (ZW.language === 'it') return italian;
      if (ZW.translations.hasOwnProperty(italian)) return ZW.translations[italian];
      // A program that has broken, or has no memory for the text: the Italian, not kept.
      var translated = 0;
      try {
        var size = lengthBytesUTF8(italian) + 1;
        var at = _malloc(size);
        if (!at) return italian;
        stringToUTF8(italian, at, size);
        translated = _zefra_web_tr(at);
        var text = translated ? UTF8ToString(translated) : italian;
        _free(at);
      } catch (e) {
        return italian;
      }
      if (translated) ZW.translations[italian] = text;
      return text;
    },

    // What the end page says: the program's status, or why it broke.
    endText: function(status, failure) {
      // TRANSLATORS: room 60 (the end page; why the program broke follows)
      if (failure !== null) return ZW.tr('ZEFRA si \u00e8 interrotto: ') + failure;
      // TRANSLATORS: room 60 (the end page)
      if (status === 0) return ZW.tr('ZEFRA \u00e8 terminato.');
      // TRANSLATORS: room 60 (the end page; the status and a full stop follow)
      return ZW.tr('ZEFRA \u00e8 terminato con lo stato ') + status + '.';
    },

    // The shell's own texts in the chosen language; the end page's are asked for now,
    // while the program runs.
    translatePage: function() {
      document.documentElement.lang = ZW.language;
      // TRANSLATORS: room 60 (the page's panel beside the picture: a link)
      document.getElementById('set-link').textContent = ZW.tr("Copia l'indirizzo di questo sistema");
      // The label's text, before the file input it holds.
      var label = document.getElementById('set-file').parentNode;
      // TRANSLATORS: room 60 (the page's panel beside the picture: a link)
      label.firstChild.nodeValue = ZW.tr("Apri un'immagine di ZEFRA");
      // TRANSLATORS: room 30 (the end page's button)
      document.getElementById('restart').textContent = ZW.tr('Avvia di nuovo');
      // TRANSLATORS: room 60 (the tip of the button that opens the page's panel where it has no room)
      var opens = ZW.tr("Indirizzo, immagine e lingua");
      var button = document.getElementById('set-button');
      button.title = opens;
      button.setAttribute('aria-label', opens);
      document.getElementById('set').setAttribute('aria-label', opens);
      // TRANSLATORS: room 120 (the name a screen reader gives the picture)
      document.getElementById('picture').setAttribute('aria-label', ZW.tr("ZEFRA, simulatore di una massa su due molle: il testo di ogni schermo segue l'immagine"));
      // TRANSLATORS: room 40 (the name a screen reader gives the page's bar of keys)
      document.getElementById('bar').setAttribute('aria-label', ZW.tr('Tasti dello schermo'));
      // TRANSLATORS: room 40 (the name a screen reader gives the text of the screen beside the picture)
      document.getElementById('text').setAttribute('aria-label', ZW.tr('Testo dello schermo'));
      // TRANSLATORS: room 30 (the page's panel: the heading of the accessibility statement)
      document.querySelector('#access summary').textContent = ZW.tr('Accessibilit\u00e0');
      // TRANSLATORS: room 400 (the page's panel: the accessibility statement, under its heading)
      document.getElementById('access-text').textContent = ZW.tr("La pagina segue le WCAG 2.1 AA, tranne l'immagine 640x480 stessa: il suo testo, dopo l'immagine (Tab), ne dice ogni schermo; in F3 il tasto D lo descrive. I tasti di una lettera valgono quando il programma ha il focus. Segnalazioni: il tracker delle segnalazioni del progetto.");
      ZW.endText(null, '');
      ZW.endText(0, null);
      ZW.endText(1, null);
      ZW.fileProblem('', 'memory');   // said when there is no memory to ask for it
    },

    // The page's address with only its language changed: every "lang" item of the
    // query and the fragment takes the code, the rest stays as it is; an address
    // without one gets it at the end of its query.
    addressWithLanguage: function(code) {
      var found = false;
      function swap(part) {
        return part.split(/([&;])/).map(function(item, i) {
          if (i % 2) return item;   // a separator
          var eq = item.indexOf('=');
          var name = eq < 0 ? item : item.slice(0, eq);
          var decoded = name.replace(/%([0-9a-fA-F]{2})/g, function(m, hex) {
            return String.fromCharCode(parseInt(hex, 16));
          });
          if (decoded !== 'lang') return item;
          found = true;
          return name + '=' + code;
        }).join('');
      }
      var query = swap(location.search.replace(/^\?/, ''));
      var fragment = swap(location.hash.replace(/^#/, ''));
      if (!found) query += (query ? '&' : '') + 'lang=' + code;
      return ZW.pageBase() + (query ? '?' + query : '') + (fragment ? '#' + fragment : '');
    },

    // The address of the set of the moment (what F2 holds now) in a language: "" before
    // the program has a set. Addresses the page makes carry all nine values, so that
    // an edit, or a Tu the animation changed, goes with them.
    setAddress: function(code) {
      var items = UTF8ToString(_zefra_web_set_address());
      if (!items) return '';
      return ZW.pageBase() + '?' + items + (code ? '&lang=' + code : '');
    },

    // A link of the switch: the set of the moment in the link's language; before the
    // program has one, the page's address with only its language changed.
    switchAddress: function(code) {
      return ZW.setAddress(code) || ZW.addressWithLanguage(code);
    },

    // The links the panel and the switch hold, made again from the set of the moment
    // whenever they show, so that a link copied or opened in a new tab carries it too.
    refreshLinks: function() {
      var links = document.querySelectorAll('#lang a');
      for (var i = 0; i < links.length; i++) {
        links[i].href = ZW.switchAddress(links[i].getAttribute('data-lang'));
      }
      var address = ZW.setAddress(ZW.languageCode());
      if (address) document.getElementById('set-link').href = address;
    },

    // The language an address the page makes names: the one shown, when the page's
    // address asked for a language the program has; none otherwise.
    languageCode: function() {
      return ZW.languageAsked && ZW.languageKnown ? ZW.language : '';
    },

    // "&lang=CODE" for an address the page makes (the set's link, a picture's set)
    // when its own address chose a language it has; "" otherwise.
    languageItem: function() {
      var code = ZW.languageCode();
      return code ? '&lang=' + code : '';
    },

    // A click on a link of the switch: the set of the moment in its language. A
    // change of the fragment alone loads nothing, so the page is then loaded again.
    switchTo: function(e) {
      e.preventDefault();
      var target = ZW.switchAddress(e.currentTarget.getAttribute('data-lang'));
      var same = target.replace(/#.*$/, '') === location.href.replace(/#.*$/, '');
      location.assign(target);
      if (same) location.reload();
    },

    // One link a language the program has ("CODE NAME" lines), in the order given,
    // the current one marked.
    makeSwitch: function(lines) {
      var box = document.getElementById('lang');
      if (!box) return;
      box.textContent = '';
      lines.split('\n').forEach(function(line) {
        var at = line.indexOf(' ');
        if (at <= 0) return;
        var code = line.slice(0, at);
        if (box.firstChild) box.appendChild(document.createTextNode(' / '));
        var link = document.createElement('a');
        link.setAttribute('data-lang', code);
        link.setAttribute('lang', code);
        link.href = ZW.switchAddress(code);
        if (code === ZW.language) link.setAttribute('aria-current', 'true');
        link.textContent = line.slice(at + 1);
        link.addEventListener('click', ZW.switchTo);
        // A click takes no focus from the program (its keys are the window's anyway).
        link.addEventListener('mousedown', function(e) { e.preventDefault(); });
        link.addEventListener('pointerenter', ZW.refreshLinks);
        link.addEventListener('contextmenu', ZW.refreshLinks);
        box.appendChild(link);
      });
    },

    // The language switch in the black beside the picture: right of it, else above
    // it. Where the picture leaves no room it is the last line of the set's panel and
    // shows with it.
    placeSwitch: function() {
      var box = document.getElementById('lang');
      var picture = ZW.pictureBox;
      if (!box || !ZW.languageReady || !picture) return;
      var panel = document.getElementById('set');
      var style = box.style;
      style.left = style.top = '';
      // On a touch screen the languages are buttons of the bar.
      box.hidden = ZW.touch;
      if (ZW.touch) return;
      if (box.parentNode !== document.body) document.body.appendChild(box);
      box.className = 'apart';
      var w = box.offsetWidth, h = box.offsetHeight, gap = 4;
      var right = window.innerWidth - (picture.left + picture.width);
      if (right >= w + 2 * gap) {
        style.left = (window.innerWidth - gap - w) + 'px';
        style.top = gap + 'px';
        return;
      }
      if (picture.top >= h + 2 * gap) {
        style.left = (window.innerWidth - gap - w) + 'px';
        style.top = Math.floor((picture.top - h) / 2) + 'px';
        return;
      }
      box.className = '';
      if (box.parentNode !== panel) panel.appendChild(box);
    },

    // The text of the screen in front, from the program (zefra_js_text's lines): its
    // title, its lines, its table (the first row and the first cell of each row as
    // heads) and its status, which the live line says; said again, the same status is
    // said again.
    statusTimer: 0,
    setText: function(lines) {
      var title = '', said = [], rows = [], status = '';
      lines.split('\n').forEach(function(line) {
        var tab = line.indexOf('\t');
        if (tab !== 1) return;
        var kind = line.charAt(0), rest = line.slice(2);
        if (kind === 'T') title = rest;
        else if (kind === 'L') said.push(rest);
        else if (kind === 'R') rows.push(rest.split('\t'));
        else if (kind === 'S') status = rest;
      });
      document.getElementById('text-title').textContent = title;
      var box = document.getElementById('text-lines');
      box.textContent = '';
      said.forEach(function(line) {
        var p = document.createElement('p');
        p.textContent = line;
        box.appendChild(p);
      });
      var table = document.getElementById('text-table');
      table.textContent = '';
      table.hidden = rows.length === 0;
      rows.forEach(function(row, r) {
        var part = r === 0 ? table.createTHead() : (table.tBodies[0] || table.createTBody());
        var tr = part.insertRow();
        row.forEach(function(cell, c) {
          var head = r === 0 || c === 0;
          var td = document.createElement(head ? 'th' : 'td');
          if (head) td.scope = r === 0 ? 'col' : 'row';
          td.textContent = cell;
          tr.appendChild(td);
        });
      });
      var live = document.getElementById('text-status');
      if (ZW.statusTimer) clearTimeout(ZW.statusTimer);
      live.textContent = '';
      ZW.statusTimer = status ? setTimeout(function() {
        ZW.statusTimer = 0;
        live.textContent = status;
      }, 50) : 0;
    },

    // The keys that reach the program while a control of the page has the focus: the
    // function keys and Esc. The rest (letters, Space, Return, the arrows) are the
    // control's, so that a letter pressed on a button or a link does nothing to the
    // lesson.
    programHasFocus: function() {
      var e = document.activeElement;
      return !e || e === document.body || e.id === 'picture' || e === ZW.numbers;
    },
    keptFromControls: function(e) {
      return e.key === 'Escape' || /^F([1-9]|1[0-2])$/.test(e.key);
    },

    // The control bar's room, CSS px: a column of buttons beside the picture, or two
    // rows of them below it.
    barWidth: 136,
    barHeight: 120,

    // The buttons of the screen in front, from the program ("code second\tsign\twords"
    // lines), then the page's own: the languages and the panel.
    setBar: function(lines) {
      ZW.barKeys = [];
      lines.split('\n').forEach(function(line) {
        var parts = line.split('\t');
        if (parts.length < 3) return;
        var codes = parts[0].split(' ').map(Number).filter(function(c) { return c >= 0; });
        ZW.barKeys.push({codes: codes, sign: parts[1], word: parts[2]});
      });
      ZW.makeBar();
    },

    makeBar: function() {
      var bar = document.getElementById('bar');
      if (!bar) return;
      bar.textContent = '';
      bar.hidden = !ZW.touch || ZW.ended;
      if (bar.hidden) return;
      function add(text, press, page) {
        var b = document.createElement('button');
        b.type = 'button';
        b.textContent = text;
        if (page) b.className = 'page';
        // A press takes no focus from the number field (the device's keyboard stays).
        b.addEventListener('pointerdown', function(e) { e.preventDefault(); });
        b.addEventListener('mousedown', function(e) { e.preventDefault(); });
        b.addEventListener('click', function(e) { e.preventDefault(); press(e); });
        bar.appendChild(b);
        return b;
      }
      ZW.barKeys.forEach(function(k) {
        var text = k.sign && k.word ? k.sign + ' ' + k.word : k.sign || k.word;
        var b = add(text, function() {
          ZW.wakeAudio();
          ZW.openPanel(false);
          ZW.pushKeys(k.codes);
        }, false);
        b.setAttribute('data-codes', k.codes.join(' '));
      });
      var links = document.querySelectorAll('#lang a');
      for (var i = 0; i < links.length; i++) {
        (function(link) {
          var b = add(link.textContent, function(e) {
            if (link.hasAttribute('aria-current')) return;
            ZW.switchTo({preventDefault: function() {}, currentTarget: link});
          }, true);
          b.setAttribute('data-lang', link.getAttribute('data-lang'));
          b.setAttribute('lang', link.getAttribute('lang'));
          if (link.hasAttribute('aria-current')) b.setAttribute('aria-current', 'true');
        })(links[i]);
      }
      var panel = add('\u2261', function() {
        ZW.openPanel(!document.getElementById('set').classList.contains('opened'));
      }, true);
      panel.id = 'bar-panel';
      var opens = document.getElementById('set-button').getAttribute('aria-label');
      panel.title = opens;
      panel.setAttribute('aria-label', opens);
    },

    // The bar in the black the layout left it, right of the picture or below it.
    placeBar: function() {
      var bar = document.getElementById('bar'), picture = ZW.pictureBox;
      if (!bar || !picture) return;
      var style = bar.style;
      if (ZW.barSide === 'right') {
        style.left = (picture.left + picture.width) + 'px';
        style.top = '0px';
        style.width = (window.innerWidth - picture.left - picture.width) + 'px';
        style.height = window.innerHeight + 'px';
      } else {
        style.left = '0px';
        style.top = (picture.top + picture.height) + 'px';
        style.width = window.innerWidth + 'px';
        style.height = (window.innerHeight - picture.top - picture.height) + 'px';
      }
    },

    // A screen a finger drives: the bar is its keyboard.
    touchScreen: function() {
      return (navigator.maxTouchPoints || 0) > 0 ||
             (window.matchMedia !== undefined && window.matchMedia('(any-pointer: coarse)').matches);
    },

    setState: function(state) {
      document.body.setAttribute('data-zefra', state);
    },

    // A zero-delay task: no timer clamping, and the page's events are taken between.
    nextTask: function(f) {
      if (!ZW.channel) {
        ZW.channel = new MessageChannel();
        ZW.channel.port1.onmessage = function() {
          var task = ZW.tasks.shift();
          if (task) task();
        };
      }
      ZW.tasks.push(f);
      ZW.channel.port2.postMessage(0);
    },

    // Rewinds the program. Its end (exit) comes back as an ExitStatus: the end
    // page is already up by then.
    resume: function(wakeUp) {
      try {
        wakeUp();
      } catch (e) {
        if (e instanceof ExitStatus || e === 'unwind') return;
        ZW.showEnd(null, String(e));
        throw e;
      }
    },

    keysWaiting: function() {
      return HEAPU32[ZW.headIndex] !== HEAPU32[ZW.tailIndex];
    },

    pushKeys: function(codes) {
      var head = HEAPU32[ZW.headIndex];
      var queued = (head - HEAPU32[ZW.tailIndex]) >>> 0;
      if (queued + codes.length > ZW.capacity) return;  // a full keyboard buffer
      for (var i = 0; i < codes.length; i++) {
        HEAP32[ZW.ringIndex + (head % ZW.capacity)] = codes[i];
        head = (head + 1) >>> 0;
      }
      HEAPU32[ZW.headIndex] = head;
      if (ZW.waker) ZW.waker();
    },

    // The key codes of a key-down event, as the window gives them: printable ASCII
    // by its code, Return 13, Esc 27, Backspace 8, Tab 9, the extended keys as 0 and
    // their code. 'snapshot' for F12; null for keys the program has no code for.
    codesOf: function(e) {
      var one = {'Enter': 13, 'Escape': 27, 'Backspace': 8, 'Tab': 9};
      var extended = {
        'F1': 59, 'F2': 60, 'F3': 61, 'F4': 62, 'F5': 63, 'F6': 64, 'F7': 65, 'F8': 66,
        'F9': 67, 'F10': 68, 'F11': 133, 'Home': 71, 'ArrowUp': 72, 'PageUp': 73,
        'ArrowLeft': 75, 'ArrowRight': 77, 'End': 79, 'ArrowDown': 80, 'PageDown': 81,
        'Insert': 82, 'Delete': 83
      };
      var key = e.key;
      if (key === 'F12') return 'snapshot';
      // The keypad's decimal key is a point whatever the keyboard's language.
      if (e.code === 'NumpadDecimal' && (key === '.' || key === ',')) return [46];
      if (one.hasOwnProperty(key)) return [one[key]];
      if (extended.hasOwnProperty(key)) return [0, extended[key]];
      if (key.length === 1) {
        var c = key.charCodeAt(0);
        if (c >= 32 && c <= 126) return [c];
      }
      return null;
    },

    onKeyDown: function(e) {
      if (ZW.ended) return;
      // The browser's own shortcuts (Ctrl+W, Ctrl+Tab, Alt+Left...) stay the browser's.
      if (e.ctrlKey || e.metaKey) return;
      if (e.altKey) {
        if (e.key === 'Enter') {
          e.preventDefault();
          if (!e.repeat) ZW.toggleFullScreen();
        } else if (e.code === 'KeyC') {
          e.preventDefault();
          if (!e.repeat) ZW.copyAddress();
        }
        return;
      }
      // Tab moves the focus (no screen takes it): to the picture, the bar, the text
      // of the screen and the panel, which shows for it.
      if (e.key === 'Tab') {
        ZW.showControls(8000);
        return;
      }
      if (!ZW.programHasFocus() && !ZW.keptFromControls(e)) return;
      var codes = ZW.codesOf(e);
      if (codes === null) return;
      e.preventDefault();
      ZW.wakeAudio();
      if (ZW.panelPlace === 'button') ZW.openPanel(false);
      if (codes === 'snapshot') {
        if (!e.repeat) ZW.saveSnapshot();
        return;
      }
      ZW.pushKeys(codes);
    },

    // A point of the page (CSS px, as pointer events give it) as the picture's pixel,
    // through the box layout drew the picture in (full screen and every
    // devicePixelRatio included); null outside it, unless held to its edges.
    picturePoint: function(clientX, clientY, held) {
      var box = ZW.pictureBox;
      if (!box || !(box.width > 0) || !(box.height > 0)) return null;
      var x = Math.floor((clientX - box.left) * ZW.width / box.width);
      var y = Math.floor((clientY - box.top) * ZW.height / box.height);
      if (held) {
        x = Math.min(Math.max(x, 0), ZW.width - 1);
        y = Math.min(Math.max(y, 0), ZW.height - 1);
      }
      if (x < 0 || x >= ZW.width || y < 0 || y >= ZW.height) return null;
      return {x: x, y: y};
    },

    onPointerDown: function(e) {
      if (ZW.ended || e.target.tagName !== 'CANVAS' || e.button > 0) return;
      var at = ZW.picturePoint(e.clientX, e.clientY, false);
      if (!at) return;
      // No selection, no focus taken from the number field, no long-press menu.
      e.preventDefault();
      ZW.press = {id: e.pointerId, x: at.x, y: at.y};
    },

    // Let go: within three picture pixels of where it went down a tap there, else a
    // drag from there to here; the program says what it types on its screen.
    onPointerUp: function(e) {
      var press = ZW.press;
      if (!press || press.id !== e.pointerId) return;
      ZW.press = null;
      e.preventDefault();
      var end = ZW.picturePoint(e.clientX, e.clientY, true) || {x: press.x, y: press.y};
      var drag = Math.abs(end.x - press.x) > 3 || Math.abs(end.y - press.y) > 3;
      ZW.wakeAudio();
      if (ZW.panelPlace === 'button') ZW.openPanel(false);
      var codes = _malloc(8);
      if (!codes) return;
      var n = _zefra_web_pointer(press.x, press.y, end.x, end.y, drag ? 1 : 0, codes);
      var typed = [];
      for (var i = 0; i < n; i++) typed.push(HEAP32[(codes >> 2) + i]);
      _free(codes);
      if (typed.length) ZW.pushKeys(typed);
    },

    // The number field: the off-screen input holds one blank, so that a device's
    // delete key has something to delete; what is typed into it reaches the field as
    // keys (the keys a keyboard types are taken before they reach it, by onKeyDown).
    numberTyped: function() {
      var input = ZW.numbers, value = input.value, codes = [];
      if (value.length === 0) codes.push(8);
      for (var i = value.charAt(0) === ' ' ? 1 : 0; i < value.length; i++) {
        var c = value.charCodeAt(i);
        if (c === 10 || c === 13) codes.push(13);
        else if (c >= 32 && c <= 126) codes.push(c);
      }
      input.value = ' ';
      input.setSelectionRange(1, 1);
      if (codes.length) ZW.pushKeys(codes);
    },

    numberEntry: function(open) {
      var input = ZW.numbers;
      if (!input) return;
      if (open) {
        input.value = ' ';
        input.focus({preventScroll: true});
        input.setSelectionRange(1, 1);
      } else {
        input.blur();
      }
    },

    toggleFullScreen: function() {
      if (document.fullscreenElement) {
        document.exitFullscreen().catch(function() {});
      } else if (document.documentElement.requestFullscreen) {
        document.documentElement.requestFullscreen().catch(function() {});
      }
    },

    // Esc is the program's key in every screen (it stops F3, closes the dialog, keeps
    // the number field's old value, answers the exit question): in full screen the
    // browser would take it to leave. Where the browser can lock keys, the page keeps
    // Esc while in full screen; holding it down still leaves full screen, as browsers
    // let a locked Esc do.
    fullScreenChanged: function() {
      var keyboard = navigator.keyboard;
      if (keyboard && keyboard.lock) {
        if (document.fullscreenElement) keyboard.lock(['Escape']).catch(function() {});
        else keyboard.unlock();
      }
      ZW.layout();
    },

    // F12: the 640x480 screen as a PNG download, named as the window names it, with
    // the parameter set as text chunks after its header; on a graph the table of its
    // samples goes with it under the same name. Both are taken at the key, from the
    // screen and the set of that moment. For two seconds after the download starts
    // the menu strip of the canvas says so (in full screen the page's title does not
    // show); the note of an earlier F12 goes first, so that no picture holds one.
    saveSnapshot: function() {
      var d = new Date();
      function two(n) { return (n < 10 ? '0' : '') + n; }
      var stem = 'zefra-' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
                 two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds());
      ZW.showNote(null);
      var chunks = ZW.pictureChunks();
      var table = UTF8ToString(_zefra_web_table());
      if (table) ZW.download(new Blob([table], {type: 'text/csv'}), stem + '.csv');
      ZW.canvas.toBlob(function(blob) {
        if (!blob) { ZW.showNote(''); return; }
        blob.arrayBuffer().then(function(buffer) {
          var bytes = new Uint8Array(buffer);
          // The signature (8 bytes) and IHDR (25) come first in every PNG.
          var parts = chunks.length && bytes.length > 33
              ? [bytes.subarray(0, 33), chunks, bytes.subarray(33)] : [bytes];
          ZW.download(new Blob(parts, {type: 'image/png'}), stem + '.png');
          ZW.showNote(stem + '.png', table !== '');
        }, function() { ZW.showNote(''); });
      }, 'image/png');
    },

    // F12's note on the canvas's strip: the picture's name (and whether its table went
    // with it), '' for none saved, null to take it away. It goes by itself after two
    // seconds.
    noteTimer: 0,
    showNote: function(file, withTable) {
      if (ZW.noteTimer) clearTimeout(ZW.noteTimer);
      ZW.noteTimer = 0;
      if (ZW.ended) return;
      if (file === null) {
        _zefra_web_snapshot_note(0, 0);
        return;
      }
      var size = lengthBytesUTF8(file) + 1;
      var at = _malloc(size);
      if (!at) return;
      stringToUTF8(file, at, size);
      _zefra_web_snapshot_note(at, withTable ? 1 : 0);
      _free(at);
      ZW.noteTimer = setTimeout(function() { ZW.showNote(null); }, 2000);
    },

    // None where memory runs out: the picture is saved without its set.
    pictureChunks: function() {
      var length = _malloc(4);
      if (!length) return new Uint8Array(0);
      var at = _zefra_web_picture_chunks(length);
      var chunks = at ? HEAPU8.slice(at, at + HEAP32[length >> 2]) : new Uint8Array(0);
      _free(length);
      return chunks;
    },

    download: function(blob, name) {
      var a = document.createElement('a');
      a.href = URL.createObjectURL(blob);
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function() { URL.revokeObjectURL(a.href); }, 60000);
    },

    // The address of the page without its query and fragment.
    pageBase: function() {
      return location.href.replace(/[?#].*$/, '');
    },

    // The link beside the canvas: the address that starts the set of the moment,
    // put on the clipboard and shown.
    copyAddress: function(e) {
      if (e) e.preventDefault();
      var link = document.getElementById('set-link');
      link.blur();
      ZW.showControls(8000);
      var address = ZW.setAddress(ZW.languageCode()) || ZW.pageBase();
      link.href = address;
      var shown = document.getElementById('set-address');
      shown.textContent = address;
      shown.hidden = false;
      ZW.placeControls();
      // Asked for: where the panel has no room of its own it opens over the picture.
      if (ZW.panelPlace === 'button') ZW.openPanel(true);
      function done(ok) {
        // TRANSLATORS: room 60 (the page's panel beside the picture)
        if (ok) ZW.setNote(ZW.tr('Indirizzo copiato negli appunti.'));
        // TRANSLATORS: room 60 (the page's panel beside the picture; the address below)
        else ZW.setNote(ZW.tr('Copiare l\'indirizzo qui sotto:'));
      }
      try {
        navigator.clipboard.writeText(address).then(function() { done(true); },
                                                   function() { done(ZW.copyBySelection(shown)); });
      } catch (err) {
        done(ZW.copyBySelection(shown));
      }
    },

    copyBySelection: function(element) {
      try {
        var range = document.createRange();
        range.selectNodeContents(element);
        var selection = window.getSelection();
        selection.removeAllRanges();
        selection.addRange(range);
        return document.execCommand('copy');
      } catch (err) {
        return false;
      }
    },

    setNote: function(text) {
      var note = document.getElementById('set-note');
      note.textContent = text;
      note.hidden = !text;
      ZW.placeControls();
    },

    // A picture of the program, dropped on the page or chosen (or a table of its graphs,
    // or a set file): the page starts again with the set it carries. The program is
    // given at most the readers' bound of it: a larger file is refused by its size
    // before any of it is read, unless it starts as a table does (its title, "ZEFRA ",
    // perhaps after a byte-order mark or a quote), whose set is read from its start.
    openPicture: function(file) {
      if (!file) return;
      var bound = _zefra_web_longest_file();
      function read(part, then) {
        part.arrayBuffer().then(function(buffer) { then(new Uint8Array(buffer)); },
                                function(e) { ZW.setProblem(ZW.fileProblem(file.name, 'unread', e)); });
      }
      if (file.size <= bound) {
        read(file, function(bytes) { ZW.openFile(file, bytes); });
        return;
      }
      read(file.slice(0, 16), function(head) {
        var text = String.fromCharCode.apply(null, head);
        var table = /^(\xEF\xBB\xBF)?"?ZEFRA /.test(text);
        if (table) read(file.slice(0, bound), function(bytes) { ZW.openFile(file, bytes); });
        else ZW.openFile(file, null);
      });
    },

    // The program's answer on the bytes of `file` it is given (null: none), each
    // allocation checked: short of memory the page says so, and the program goes on.
    openFile: function(file, bytes) {
      var length = bytes ? bytes.length : 0;
      var size = lengthBytesUTF8(file.name) + 1;
      var at = _malloc(length + 1), name = _malloc(size), ok = _malloc(4);
      var answer = 0;
      if (at && name && ok) {
        if (bytes) HEAPU8.set(bytes, at);
        stringToUTF8(file.name, name, size);
        answer = _zefra_web_address_of_file(at, length, file.size, name, ok);
      }
      var text = answer ? UTF8ToString(answer) : ZW.fileProblem(file.name, 'memory');
      var good = answer && HEAP32[ok >> 2] !== 0;
      _free(at);
      _free(name);
      _free(ok);
      if (good) location.assign(ZW.pageBase() + '?' + text + ZW.languageItem());
      else ZW.setProblem(text);
    },

    // What the page says itself of a file, when the program cannot: it had no memory
    // to read it, or the browser could not read it (why: the browser's error). The
    // name is shown as the program shows it: control characters escaped, cut short.
    fileProblem: function(name, what, why) {
      var characters = Array.from(name);
      var cut = characters.length > 40;
      var shown = characters.slice(0, 40).join('').replace(/[\u0000-\u001f\u007f-\u009f\u200b-\u200f\u2028-\u202e\u2060-\u2069\ufeff]/g,
                               function(c) {
                                 var code = c.charCodeAt(0), hex = code.toString(16).toUpperCase();
                                 return code < 0x80 ? '\\x' + ('0' + hex).slice(-2) : '\\u' + ('000' + hex).slice(-4);
                               });
      if (cut) shown += '...';
      var text;
      // TRANSLATORS: room 60 (the page's panel: after the name of a file opened on the page)
      if (what === 'memory') text = ZW.tr('non c\'\u00e8 memoria per aprirlo');
      // TRANSLATORS: room 40 (the page's panel: after the name of a file; the browser's reason follows)
      else text = ZW.tr('il file non si legge') + ' (' + (why && why.name ? why.name : String(why)) + ')';
      return '"' + shown + '": ' + text;
    },

    setProblem: function(text) {
      var problem = document.getElementById('set-problem');
      problem.textContent = text;
      problem.hidden = !text;
      ZW.placeControls();
      ZW.showControls(0);
    },

    // A problem of the address or of a picture is shown until the page is loaded again.
    problemStands: function() {
      return !document.getElementById('set-problem').hidden;
    },

    // The controls for ms milliseconds (0: for good, while a problem stands); they
    // stay hidden otherwise, so that nothing but the picture is on the page. Where the
    // panel has no room beside the picture, it is the small button that shows; the
    // panel itself then only when the button (or Alt+C) opens it.
    controlsTimer: 0,
    showControls: function(ms) {
      var panel = document.getElementById('set');
      if (!panel.classList.contains('shown')) ZW.refreshLinks();
      panel.classList.add('shown');
      if (ZW.controlsTimer) clearTimeout(ZW.controlsTimer);
      ZW.controlsTimer = 0;
      if (ms > 0 && !ZW.problemStands()) {
        ZW.controlsTimer = setTimeout(function() {
          ZW.controlsTimer = 0;
          panel.classList.remove('shown');
          ZW.showButton();
        }, ms);
      }
      ZW.showButton();
    },

    // The panel over the picture, from the button: until the button is pressed again,
    // the program takes a key or the mouse presses elsewhere.
    openPanel: function(open) {
      var panel = document.getElementById('set');
      if (open) ZW.refreshLinks();
      panel.classList.toggle('opened', open && ZW.panelPlace === 'button');
      ZW.showButton();
    },

    showButton: function() {
      var panel = document.getElementById('set');
      var button = document.getElementById('set-button');
      var shown = ZW.panelPlace === 'button' && !ZW.ended &&
                  (panel.classList.contains('shown') || panel.classList.contains('opened'));
      button.classList.toggle('shown', shown);
      var problem = ZW.problemStands();
      button.classList.toggle('problem', problem);
      button.textContent = problem ? '!' : '\u2261';
      button.setAttribute('aria-expanded', panel.classList.contains('opened') ? 'true' : 'false');
    },

    // The set's panel in the black beside the picture where it has room: left of it,
    // else below it; where neither holds it, the button in the window's bottom right
    // corner (in the black when there is some) opens it over the picture from there.
    placeControls: function() {
      var panel = document.getElementById('set');
      var picture = ZW.pictureBox;
      if (!panel || !picture) return;
      var style = panel.style, gap = 4;
      var width = window.innerWidth, height = window.innerHeight;
      var below = height - (picture.top + picture.height);
      style.left = style.top = style.right = style.bottom = style.maxWidth = style.maxHeight = '';
      // Narrower than this, each link would take more lines than the panel is wide.
      // On a touch screen the bar's button opens it, over the picture.
      if (!ZW.touch && picture.left >= 150 + 2 * gap) {
        ZW.panelPlace = 'left';
        style.left = style.top = gap + 'px';
        style.maxWidth = (picture.left - 2 * gap) + 'px';
        style.maxHeight = (height - 2 * gap) + 'px';
      } else {
        style.left = gap + 'px';
        style.top = (picture.top + picture.height + gap) + 'px';
        style.maxWidth = (width - 2 * gap) + 'px';
        if (!ZW.touch && below >= panel.offsetHeight + 2 * gap) {
          ZW.panelPlace = 'below';
        } else {
          ZW.panelPlace = 'button';
          var button = document.getElementById('set-button');
          style.left = style.top = 'auto';
          style.maxWidth = 'min(30em, ' + (width - 2 * gap) + 'px)';
          style.right = gap + 'px';
          style.bottom = (gap + button.offsetHeight + gap) + 'px';
          style.maxHeight = (height - 3 * gap - button.offsetHeight) + 'px';
        }
      }
      panel.setAttribute('data-place', ZW.panelPlace);
      if (ZW.panelPlace !== 'button') panel.classList.remove('opened');
      ZW.showButton();
    },

    listenToTheSetControls: function() {
      document.getElementById('set-link').addEventListener('click', ZW.copyAddress);
      var button = document.getElementById('set-button');
      // A press takes no focus from the program (its keys are the window's anyway).
      button.addEventListener('mousedown', function(e) { e.preventDefault(); });
      button.addEventListener('click', function(e) {
        e.preventDefault();
        ZW.openPanel(!document.getElementById('set').classList.contains('opened'));
      });
      window.addEventListener('mousedown', function(e) {
        var panel = document.getElementById('set');
        if (panel.classList.contains('opened') && !panel.contains(e.target) && e.target !== button) {
          ZW.openPanel(false);
        }
      });
      var chooser = document.getElementById('set-file');
      chooser.addEventListener('change', function() {
        ZW.openPicture(chooser.files[0]);
        chooser.value = '';
        chooser.blur();
      });
      // Only a mouse that really moves: the browser sends moves of its own after a
      // change of layout.
      window.addEventListener('mousemove', function(e) {
        if (e.movementX || e.movementY) ZW.showControls(3000);
      });
      window.addEventListener('dragover', function(e) {
        e.preventDefault();
        ZW.showControls(3000);
      });
      window.addEventListener('drop', function(e) {
        e.preventDefault();
        if (e.dataTransfer && e.dataTransfer.files.length) ZW.openPicture(e.dataTransfer.files[0]);
      });
    },

    // Sound needs a context the page made after a key (browsers keep a page quiet
    // until the user has done something).
    wakeAudio: function() {
      var AudioContextType = window.AudioContext || window.webkitAudioContext;
      if (!ZW.audio && AudioContextType) {
        try { ZW.audio = new AudioContextType(); } catch (e) { ZW.audio = null; }
      }
      if (ZW.audio && ZW.audio.state === 'suspended') ZW.audio.resume().catch(function() {});
    },

    tone: function(hz) {
      var ctx = ZW.audio;
      if (hz <= 0 || !ctx) {
        if (ZW.oscillator) {
          ZW.oscillator.stop();
          ZW.oscillator.disconnect();
          ZW.oscillator = null;
        }
        return;
      }
      if (ZW.oscillator) {
        ZW.oscillator.frequency.setValueAtTime(hz, ctx.currentTime);
        return;
      }
      var oscillator = ctx.createOscillator();
      oscillator.type = 'square';
      oscillator.frequency.value = hz;
      var gain = ctx.createGain();
      gain.gain.value = 0.08;   // a square wave at full scale is harsh
      oscillator.connect(gain);
      gain.connect(ctx.destination);
      oscillator.start();
      ZW.oscillator = oscillator;
    },

    // The largest 4:3 picture that fits the window, centred on black. At a whole
    // factor #screen is shown with its pixels as blocks; between whole factors
    // #scaled holds the screen at the next whole factor (blocks again) and the
    // browser smooths it down to the picture's size, so that text stays crisp and
    // every cell has the same width.
    layout: function() {
      if (!ZW.canvas) return;
      var ratio = window.devicePixelRatio || 1;
      var w = Math.floor(window.innerWidth * ratio), h = Math.floor(window.innerHeight * ratio);
      // On a touch screen the bar takes its room first: beside the picture where the
      // window is wider than 4:3, below it where it is taller.
      var barW = 0, barH = 0;
      if (ZW.touch) {
        ZW.barSide = w * 3 >= h * 4 ? 'right' : 'below';
        if (ZW.barSide === 'right') barW = Math.ceil(ZW.barWidth * ratio);
        else barH = Math.ceil(ZW.barHeight * ratio);
      }
      var pw = Math.min(w - barW, Math.floor((h - barH) * 4 / 3));
      pw -= pw % 4;
      var ph = pw * 3 / 4;
      if (pw < 4) { pw = 640; ph = 480; }
      var whole = pw % ZW.width === 0 || pw < ZW.width;
      var factor = whole ? 0 : Math.ceil(pw / ZW.width);
      var shown = factor ? ZW.scaled : ZW.canvas;
      var hidden = factor ? ZW.canvas : ZW.scaled;
      if (factor && factor !== ZW.scaledFactor) {
        ZW.scaled.width = ZW.width * factor;
        ZW.scaled.height = ZW.height * factor;
        ZW.scaledContext = ZW.scaled.getContext('2d', {alpha: false});
        ZW.scaledContext.imageSmoothingEnabled = false;
      } else if (!factor && ZW.scaled.width !== 0) {
        // Not shown at a whole factor: its pixels (over 200 MB after a very large
        // window) go back to the browser; it is made again when needed.
        ZW.scaled.width = 0;
        ZW.scaled.height = 0;
      }
      ZW.scaledFactor = factor;
      var style = shown.style;
      style.width = pw / ratio + 'px';
      style.height = ph / ratio + 'px';
      // Beside the bar the picture stands at the left edge, above it at the top.
      var left = barW ? 0 : Math.floor((w - pw) / 2), top = barH || barW ? (barW ? Math.floor((h - ph) / 2) : 0) : Math.floor((h - ph) / 2);
      style.left = left / ratio + 'px';
      style.top = top / ratio + 'px';
      // Below 640x480 the picture can only be smoothed down.
      style.imageRendering = pw < ZW.width ? 'auto' : (factor ? 'auto' : 'pixelated');
      style.display = 'block';
      hidden.style.display = 'none';
      if (factor) ZW.drawScaled();
      ZW.pictureBox = {left: left / ratio, top: top / ratio, width: pw / ratio, height: ph / ratio};
      ZW.placeBar();
      // The switch first: where it has no room of its own it is a line of the panel.
      ZW.placeSwitch();
      ZW.placeControls();
    },

    // A zoom or a move to a monitor of another density changes devicePixelRatio
    // without a resize: a media query on the current ratio says when it changes, and
    // is made again for the new one.
    watchPixelRatio: function() {
      if (!window.matchMedia) return;
      // Held here: a query nothing holds may be collected, and its listener with it.
      var query = ZW.pixelRatioQuery =
          window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      var changed = function() {
        if (query.removeEventListener) query.removeEventListener('change', changed);
        else query.removeListener(changed);
        ZW.layout();
        ZW.watchPixelRatio();
      };
      if (query.addEventListener) query.addEventListener('change', changed);
      else query.addListener(changed);
    },

    drawScaled: function() {
      var f = ZW.scaledFactor;
      ZW.scaledContext.drawImage(ZW.canvas, 0, 0, ZW.width * f, ZW.height * f);
    },

    showEnd: function(status, failure) {
      if (ZW.ended) return;
      ZW.ended = true;
      ZW.tone(0);
      ZW.waker = null;
      document.getElementById('ended-text').textContent = ZW.endText(status, failure);
      var lines = Module['zefraMessages'] || [];
      var messages = document.getElementById('ended-messages');
      messages.textContent = lines.join('\n');
      messages.hidden = lines.length === 0;
      document.getElementById('text').hidden = true;
      if (ZW.canvas) ZW.canvas.style.display = 'none';
      if (ZW.scaled) ZW.scaled.style.display = 'none';
      ZW.makeBar();
      ZW.showButton();
      document.getElementById('ended').hidden = false;
      document.getElementById('restart').focus();
      ZW.setState('ended');
    }
  },

  zefra_js_address__deps: ['$ZW'],
  zefra_js_address: function(text, size) {
    var query = location.search.replace(/^\?/, ''), fragment = location.hash.replace(/^#/, '');
    var address = query && fragment ? query + '&' + fragment : query + fragment;
    stringToUTF8(address, text, size);
    return lengthBytesUTF8(address);
  },

  zefra_js_set_problem__deps: ['$ZW'],
  zefra_js_set_problem: function(message) {
    ZW.setProblem(UTF8ToString(message));
  },

  zefra_js_language__deps: ['$ZW'],
  zefra_js_language: function(code, asked, known, languages) {
    ZW.language = UTF8ToString(code);
    ZW.makeSwitch(UTF8ToString(languages));
    ZW.languageAsked = asked !== 0;
    ZW.languageKnown = known !== 0;
    if (ZW.language !== 'it') ZW.translatePage();
    ZW.languageReady = true;
  },

  zefra_js_open__deps: ['$ZW'],
  zefra_js_open: function(ring, capacity, head, tail, rgba, width, height) {
    var canvas = document.getElementById('screen');
    var context = canvas && canvas.getContext('2d', {alpha: false});
    if (!context) return 0;
    ZW.canvas = canvas;
    ZW.context = context;
    ZW.scaled = document.getElementById('scaled');
    ZW.width = width;
    ZW.height = height;
    ZW.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
    ZW.ringIndex = ring >> 2;
    ZW.capacity = capacity;
    ZW.headIndex = head >> 2;
    ZW.tailIndex = tail >> 2;
    if (!ZW.listening) {
      ZW.listening = true;
      window.addEventListener('keydown', ZW.onKeyDown, true);
      window.addEventListener('pointerdown', ZW.onPointerDown);
      window.addEventListener('pointerup', ZW.onPointerUp);
      window.addEventListener('pointercancel', function() { ZW.press = null; });
      // A long press on the picture opens no menu.
      window.addEventListener('contextmenu', function(e) {
        if (e.target.tagName === 'CANVAS') e.preventDefault();
      });
      ZW.numbers = document.getElementById('numbers');
      if (ZW.numbers) ZW.numbers.addEventListener('input', ZW.numberTyped);
      window.addEventListener('resize', ZW.layout);
      document.addEventListener('fullscreenchange', ZW.fullScreenChanged);
      ZW.watchPixelRatio();
      document.getElementById('restart').addEventListener('click', function() {
        location.reload();
      });
      ZW.listenToTheSetControls();
    }
    if (!ZW.touch && ZW.touchScreen()) {
      ZW.touch = true;
      document.body.classList.add('touch');
      ZW.makeBar();
    }
    ZW.layout();
    ZW.setState('running');
    return 1;
  },

  zefra_js_close__deps: ['$ZW'],
  zefra_js_close: function() {
    ZW.tone(0);
  },

  zefra_js_present__deps: ['$ZW'],
  zefra_js_present: function() {
    ZW.context.putImageData(ZW.image, 0, 0);
    if (ZW.scaledFactor) ZW.drawScaled();
    if (!ZW.firstFrame) {
      ZW.firstFrame = true;
      performance.mark('zefra-first-frame');
    }
  },

  zefra_js_sleep__deps: ['$ZW', '$Asyncify'],
  zefra_js_sleep: function(deadline, flags) {
    Asyncify.handleSleep(function(wakeUp) {
      var done = false, timer = 0, frame = 0;
      function wake() {
        if (done) return;
        done = true;
        if (timer) clearTimeout(timer);
        if (frame) cancelAnimationFrame(frame);
        if (ZW.waker === wake) ZW.waker = null;
        ZW.resume(wakeUp);
      }
      if (ZW.ended) return;   // the program has ended: it never wakes
      if (flags & 1) {
        if (ZW.keysWaiting()) { wake(); return; }
        ZW.waker = wake;
      }
      if (flags & 2) {
        frame = requestAnimationFrame(wake);
        return;
      }
      if (deadline === Infinity) return;
      var due = 0;   // when the timer set last should fire
      function check() {
        if (done) return;
        var now = performance.now();
        if (timer) {
          // Late timers make the margin grow at once; it shrinks slowly.
          var late = now - due;
          ZW.timerSlack = Math.min(8, Math.max(0.5, late + 0.5, 0.95 * ZW.timerSlack));
          timer = 0;
        }
        var left = deadline - now;
        if (left <= 0) {
          wake();
        } else if (left > ZW.timerSlack + 4) {
          // (Timers shorter than 4 ms are stretched to 4 ms once nested.)
          due = now + left - ZW.timerSlack;
          timer = setTimeout(check, left - ZW.timerSlack);
        } else {
          ZW.nextTask(check);
        }
      }
      check();
    });
  },

  zefra_js_tone__deps: ['$ZW'],
  zefra_js_tone: function(hz) {
    ZW.tone(hz);
  },

  zefra_js_waiting__deps: ['$ZW'],
  zefra_js_waiting: function(waiting) {
    if (!ZW.ended) ZW.setState(waiting ? 'waiting' : 'running');
  },

  zefra_js_number_entry__deps: ['$ZW'],
  zefra_js_number_entry: function(open) {
    ZW.numberEntry(open !== 0);
  },

  zefra_js_bar__deps: ['$ZW'],
  zefra_js_bar: function(lines) {
    ZW.setBar(UTF8ToString(lines));
  },

  zefra_js_text__deps: ['$ZW'],
  zefra_js_text: function(lines) {
    ZW.setText(UTF8ToString(lines));
  },

  zefra_js_reduced_motion__deps: ['$ZW'],
  zefra_js_reduced_motion: function() {
    return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
  },

  zefra_js_ended__deps: ['$ZW'],
  zefra_js_ended: function(status) {
    ZW.showEnd(status, null);
  }
};

mergeInto(LibraryManager.library, LibraryZefra);
