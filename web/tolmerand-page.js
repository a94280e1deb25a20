// The converter's page: runs the program's modern command line in its
// WebAssembly build (tolmerand.js, the entry point Tolmerand/WebMain.cpp) and
// shows what the program writes: the record as text and as JSON, the GNSS
// calendar of the epoch's month or year (the program's --calendar --html),
// its messages, and the leap-second data it uses.
//
// The command line is kept in the address's fragment (index.html#--gps%202005%20481530.5),
// so a link opens the page on that conversion.
"use strict";

(function () {
  const $ = (id) => document.getElementById(id);
  const state = {
    module: null,
    leapFile: "",        // a leap-seconds.list loaded into the module's files, or ""
    calendarYear: false, // the epoch's whole year, not its month
    follow: null,        // the timer of the Now button
    runs: 0,             // conversions shown, for scripts that wait on the page
    calendars: 0,        // calendars drawn after them
    calendarOf: null,    // [line, output] of the conversion whose calendar is due
    calendarTask: false, // that calendar's task is scheduled
    calendarKey: "",     // the calendar command last drawn
  };

  // One run of the program: {status, out, err}.
  function run(line) {
    const m = state.module;
    const status = m.ccall("tolmerand_run", "number", ["string", "string"], [line, state.leapFile]);
    return {
      status: status,
      out: m.ccall("tolmerand_stdout", "string", [], []),
      err: m.ccall("tolmerand_stderr", "string", [], []),
    };
  }

  // The words of a line, only to look for options (the program splits it).
  function words(line) {
    return line.trim().split(/\s+/).filter((w) => w !== "");
  }
  function without(line, word) {
    return words(line).filter((w) => w !== word).join(" ");
  }

  function show(id, text) {
    const e = $(id);
    e.textContent = text;
    if (e.classList.contains("messages")) e.hidden = text === "";
  }

  // The calendar's page (the program's --calendar --html) in a shadow root,
  // its body as the program writes it and its own style, untouched by the
  // page's: the document's rules (:root, html, body) go to the shadow's host
  // and to a box in place of the body. On a narrow screen the months go one
  // across; the box is zoomed to the width there is.
  const calendarView = { style: null, sheet: "", page: null };
  function drawCalendar(html) {
    const host = $("calendar");
    const root = host.shadowRoot || host.attachShadow({ mode: "open" });
    if (html === "") {
      root.textContent = "";
      calendarView.style = calendarView.page = null;
      return;
    }
    const cut = (text, open, close) =>
      text.slice(text.indexOf(open) + open.length, text.lastIndexOf(close));
    const sheet = cut(html, "<style>", "</style>");
    if (calendarView.style === null || sheet !== calendarView.sheet) {
      const own = ":host { display: block; } .page { margin: 0 !important; }\n" +
        "@media (max-width: 40rem) { .page { --cols: 1 !important; } }\n";
      root.innerHTML = "<style></style><div class=\"page\"></div>";
      calendarView.style = root.firstChild;
      calendarView.page = root.lastChild;
      calendarView.style.textContent = sheet.replace(/:root\b/g, ":host")
        .replace(/(^|[\s{}])(html|body)(?=\s*\{)/g, "$1.page") + "\n" + own;
      calendarView.sheet = sheet;
    }
    calendarView.page.innerHTML = cut(html, "<body>", "</body>");
    fitCalendar();
  }
  function fitCalendar() {
    const page = calendarView.page;
    if (!page) return;
    page.style.zoom = "1";
    const natural = Math.max(page.scrollWidth, page.offsetWidth);
    const room = $("calendar").clientWidth;
    if (natural > room && room > 0) page.style.zoom = String(room / natural);
  }

  // The calendar of the epoch of a JSON record (its GPS date), or of a --calendar line.
  function calendarFor(line, json) {
    const w = words(line);
    let cmd = "";
    if (w.includes("--calendar")) {
      cmd = w.filter((x) => x !== "--html" && x !== "--svg").join(" ") + " --html";
    } else {
      const m = /"gps_time":"(\d{4})-(\d{2})-(\d{2})/.exec(json);
      if (!m) return "";
      const span = state.calendarYear ? m[1] : m[1] + "-" + m[2];
      cmd = "--calendar " + span + " --html --today " + m[1] + "-" + m[2] + "-" + m[3];
    }
    if (cmd === state.calendarKey) return null;  // drawn already
    state.calendarKey = cmd;
    const r = run(cmd);
    return r.status === 0 ? r.out : "";
  }

  // Converts the input line and shows everything it gives.
  function convert() {
    const line = $("command").value;
    const w = words(line);
    const started = performance.now();
    let record, json = { status: 0, out: "", err: "" };
    if (w.includes("--json")) {
      json = run(line);
      record = run(without(line, "--json"));
    } else {
      record = run(line);
      if (record.status === 0 && !w.includes("--calendar")) {
        json = run(line + " --json");
        // --json on a line that takes none: a usage error, or --help's text.
        if (json.status !== 0 || !/^[[{]/.test(json.out)) json = { status: 0, out: "", err: "" };
      }
    }
    const typed = w.includes("--json") ? json : record;  // the run of the line as typed
    show("record", record.out);
    show("json", json.out);
    show("messages", typed.err);
    const took = performance.now() - started;
    $("status").textContent = "exit status " + typed.status + " \u00b7 " + took.toFixed(1) + " ms";
    state.runs += 1;
    document.body.dataset.runs = String(state.runs);
    document.body.dataset.status = String(typed.status);
    if (state.runs === 1) {
      requestAnimationFrame(() => {  // the frame that shows it, laid out
        void document.body.offsetHeight;
        window.tolmerandFirstResult = performance.now();
      });
    }
    // The calendar comes after the record is on the screen, in a task of its own.
    state.calendarOf = record.status === 0 || json.out !== "" ? [line, json.out || record.out] : null;
    if (!state.calendarTask) {
      state.calendarTask = true;
      requestAnimationFrame(() => setTimeout(showCalendar, 0));
    }
  }

  // The calendar of the last conversion (none for a line that failed).
  function showCalendar() {
    state.calendarTask = false;
    const calendar = state.calendarOf ? calendarFor(state.calendarOf[0], state.calendarOf[1]) : "";
    if (calendar !== null) {
      drawCalendar(calendar);
      if (calendar === "") state.calendarKey = "";
    }
    state.calendars += 1;
    document.body.dataset.calendars = String(state.calendars);
  }

  function setFragment(line) {
    const fragment = "#" + encodeURIComponent(line);
    if (location.hash !== fragment) history.replaceState(null, "", fragment);
  }
  function lineOfFragment() {
    if (location.hash.length <= 1) return null;
    try {
      return decodeURIComponent(location.hash.slice(1));
    } catch (e) {
      return location.hash.slice(1);
    }
  }

  function stopFollowing() {
    if (state.follow === null) return;
    clearInterval(state.follow);
    state.follow = null;
    $("now").setAttribute("aria-pressed", "false");
  }
  // Now: the clock's epoch, converted again each second until pressed again
  // or another line is converted.
  function toggleNow() {
    if (state.follow !== null) {
      stopFollowing();
      return;
    }
    $("command").value = "--now";
    setFragment($("command").value);
    convert();
    state.follow = setInterval(convert, 1000);
    $("now").setAttribute("aria-pressed", "true");
  }

  function showLeapData() {
    const r = run("--leap-info");
    show("leap-info", r.out);
    show("leap-messages", r.err);
    const rows = state.module.ccall("tolmerand_leap_rows", "string", ["string"], [state.leapFile]);
    const body = $("leap-table").tBodies[0];
    body.textContent = "";
    for (const row of rows.split("\n")) {
      if (row === "") continue;
      const tr = body.insertRow();
      for (const cell of row.split(" ")) tr.insertCell().textContent = cell;
    }
  }

  // A chosen leap-seconds.list: written into the module's files under its own
  // name and used when the program accepts it (its hash matched), with the
  // program's message otherwise.
  async function loadLeapFile(file) {
    const fs = state.module.FS;
    const name = file.name.replace(/\//g, "_") || "leap-seconds.list";
    const bytes = new Uint8Array(await file.arrayBuffer());
    fs.writeFile(name, bytes);
    const previous = state.leapFile;
    state.leapFile = name;
    const check = run("--leap-info");
    if (check.status !== 0) {
      state.leapFile = previous;
      showLeapData();
      show("leap-messages", check.err);
    } else {
      showLeapData();
    }
    state.calendarKey = "";
    convert();
  }

  function copy(id, button) {
    const text = $(id).textContent;
    const done = () => {
      button.textContent = "Copied";
      setTimeout(() => { button.textContent = "Copy"; }, 1200);
    };
    if (navigator.clipboard && window.isSecureContext) {
      navigator.clipboard.writeText(text).then(done, () => selectText(id));
    } else {
      selectText(id);
      if (document.execCommand && document.execCommand("copy")) done();
    }
  }
  function selectText(id) {
    const range = document.createRange();
    range.selectNodeContents($(id));
    const sel = window.getSelection();
    sel.removeAllRanges();
    sel.addRange(range);
  }

  function setCalendarSpan(year) {
    state.calendarYear = year;
    $("cal-year").setAttribute("aria-pressed", String(year));
    $("cal-month").setAttribute("aria-pressed", String(!year));
    convert();
  }

  function start(module) {
    performance.mark("tolmerand-ready");
    state.module = module;
    const fromFragment = lineOfFragment();
    if (fromFragment !== null) $("command").value = fromFragment;
    convert();
    setTimeout(showLeapData, 0);  // after the first conversion is on the screen
    // Keyboard first: the line takes the focus, but not on a touch screen,
    // where that would open the keyboard over the result.
    if (window.matchMedia("(pointer: fine)").matches) $("command").focus();
    $("run").addEventListener("submit", (e) => {
      e.preventDefault();
      stopFollowing();
      setFragment($("command").value);
      convert();
    });
    window.addEventListener("hashchange", () => {
      const line = lineOfFragment();
      if (line === null || line === $("command").value) return;
      stopFollowing();
      $("command").value = line;
      convert();
    });
    window.addEventListener("resize", fitCalendar);
    $("now").addEventListener("click", toggleNow);
    $("cal-month").addEventListener("click", () => setCalendarSpan(false));
    $("cal-year").addEventListener("click", () => setCalendarSpan(true));
    for (const b of document.querySelectorAll("button.copy"))
      b.addEventListener("click", () => copy(b.dataset.copy, b));
    $("leap-file").addEventListener("change", (e) => {
      if (e.target.files.length > 0) loadLeapFile(e.target.files[0]);
    });
    $("leap-builtin").addEventListener("click", () => {
      state.leapFile = "";
      $("leap-file").value = "";
      showLeapData();
      state.calendarKey = "";
      convert();
    });
    // The test and the benchmark drive the page through this.
    window.tolmerandPage = { convert: convert, showCalendar: showCalendar, run: run, state: state };
  }

  createTolmerand().then(start, (e) => {
    $("status").textContent = "The converter could not be loaded: " + e;
  });
})();
