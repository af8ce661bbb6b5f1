// The page's side of the game: checks the browser, turns the address's options into the
// game's arguments, keeps the player's files in IndexedDB, shows the loading bar, plays the
// phone host's part (reward video, interstitial, store confirmation, haptics) with the same
// messages as the desktop host, and tells the game when the page is hidden or covered.
"use strict";

(function () {
  const $ = (id) => document.getElementById(id);
  const DATA = "/ricochet";
  const notices = [];

  function tell(message) {
    notices.push(message);
    const box = $("notice");
    box.textContent = "";
    const close = document.createElement("button");
    close.textContent = "OK";
    close.onclick = () => { box.style.display = "none"; };
    box.appendChild(close);
    for (const m of notices) {
      const line = document.createElement("div");
      line.textContent = m;
      box.appendChild(line);
    }
    box.style.display = "block";
  }

  function fatal(message) {
    const box = $("fatal");
    box.textContent = message;
    box.style.display = "flex";
    $("loading").style.display = "none";
  }

  // --- what the browser must have -------------------------------------------------------
  function webglMissing() {
    try {
      const c = document.createElement("canvas");
      return !(c.getContext("webgl2") || c.getContext("webgl"));
    } catch (e) {
      return true;
    }
  }
  // The game is built with WebAssembly's own exceptions: a module with one try block (and the
  // tag it needs) validates only where they are there.
  function wasmExceptionsMissing() {
    const module = new Uint8Array([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,
      0x01, 0x04, 0x01, 0x60, 0x00, 0x00, // a type: () -> ()
      0x03, 0x02, 0x01, 0x00, // one function of it
      0x0d, 0x03, 0x01, 0x00, 0x00, // one tag of it
      0x0a, 0x07, 0x01, 0x05, 0x00, 0x06, 0x40, 0x0b, 0x0b]); // its body: try end end
    try {
      return !WebAssembly.validate(module);
    } catch (e) {
      return true;
    }
  }
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function" ||
      wasmExceptionsMissing()) {
    fatal("Ricochet needs a browser with WebAssembly. Please open this page in a current browser.");
    return;
  }
  if (webglMissing()) {
    fatal("Ricochet needs WebGL to draw, and this browser has it switched off or missing. " +
          "Please turn on hardware acceleration or open this page in a current browser.");
    return;
  }

  // --- options from the address ------------------------------------------------------------
  // ?lang=jp ?seed=7 ?autoplay=1 ?mute=1; the game checks the values it takes, the page the
  // switches. A refused one is shown and left out.
  const args = ["--data-dir", DATA, "--open-urls"];
  const switches = { autoplay: "--autoplay", mute: "--mute" };
  const valued = { lang: "--lang", seed: "--seed" };
  for (const [name, value] of new URLSearchParams(location.search)) {
    if (name in switches) {
      if (value === "1") args.push(switches[name]);
      else if (value !== "0") tell(`bad value for ${name}: '${value}' (1 or 0); the game starts with the default`);
    } else if (name in valued) {
      args.push(valued[name], value);
    } else {
      tell(`unknown option '${name}' (lang, seed, autoplay or mute); ignored`);
    }
  }

  // --- storage -----------------------------------------------------------------------------
  let syncing = false, again = false;
  function persist() {
    if (!window.FS || !FS.syncfs) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.warn("Page: could not keep the player's data: " + err);
      if (again) { again = false; persist(); }
    });
  }

  // --- the host's part ---------------------------------------------------------------------
  let deploy = { adsReceiver: "AdsManager", shopReceiver: "ShopListener", adLoadSeconds: 1.5,
                 rewardVideoSeconds: 5, interstitialCloseAfter: 2, interstitialSeconds: 15 };
  let store = { purchaseDelay: 1.5, purchaseOutcome: "success" };
  function readConfig() {
    try { Object.assign(deploy, JSON.parse(FS.readFile("/content/config/deploy.json", { encoding: "utf8" })).host); }
    catch (e) { console.warn("Page: content/config/deploy.json: " + e + "; using the defaults"); }
    try { Object.assign(store, JSON.parse(FS.readFile("/content/config/store.json", { encoding: "utf8" }))); }
    catch (e) { console.warn("Page: content/config/store.json: " + e + "; using the defaults"); }
  }

  function send(object, method, argument) {
    Module.ccall("ricochet_host_send", null, ["string", "string", "string"],
                 [object, method, argument === undefined ? null : argument]);
  }

  let covers = 0, hidden = document.visibilityState === "hidden";
  function focus() {
    if (Module.calledRun) Module.ccall("ricochet_page_focus", null, ["number", "number"], [hidden ? 0 : 1, covers ? 1 : 0]);
  }

  // A full-page cover (video, interstitial, store) with a countdown and one control.
  function cover({ title, detail, seconds, control, countdown, controlAfter, onEnd }) {
    const el = document.createElement("div");
    el.className = "cover";
    const h = document.createElement("h2");
    h.textContent = title;
    const p = document.createElement("div");
    p.textContent = detail;
    const left = document.createElement("div");
    const button = document.createElement("button");
    button.textContent = control;
    el.append(h, p, left, button);
    document.body.appendChild(el);
    covers++;
    focus();
    const start = performance.now();
    let done = false;
    const finish = (completed) => {
      if (done) return;
      done = true;
      clearInterval(timer);
      el.remove();
      covers--;
      focus();
      onEnd(completed);
    };
    const tick = () => {
      const gone = (performance.now() - start) / 1000;
      const rest = Math.max(0, seconds - gone);
      left.textContent = countdown + Math.ceil(rest) + " s";
      button.disabled = gone < (controlAfter || 0);
      if (rest <= 0) finish(true);
    };
    const timer = setInterval(tick, 100);
    tick();
    button.onclick = () => { if (!button.disabled) finish(false); };
    return el;
  }

  const ads = { initialised: false, videoReady: false, interReady: false, videoTimer: 0, interTimer: 0 };
  function online() { return navigator.onLine !== false; }
  function loadVideo() {
    ads.videoReady = false;
    clearTimeout(ads.videoTimer);
    ads.videoTimer = setTimeout(() => {
      if (!online()) return;  // loading resumes when the network is back
      ads.videoReady = true;
      send(deploy.adsReceiver, "AdCached", "1");
    }, deploy.adLoadSeconds * 1000);
  }
  function loadInterstitial() {
    ads.interReady = false;
    clearTimeout(ads.interTimer);
    ads.interTimer = setTimeout(() => { if (online()) ads.interReady = true; }, deploy.adLoadSeconds * 1000);
  }

  function callHost(method) {
    if (method === "AdInit") {
      if (ads.initialised) return;
      ads.initialised = true;
      loadVideo();
      loadInterstitial();
      if (!online()) send(deploy.adsReceiver, "AdCached", "0");
    } else if (method === "ShowRewardAd") {
      if (!ads.videoReady) {
        console.log("Page host: no reward video is loaded");
        send(deploy.adsReceiver, "RewardVideoCallback", "0");
        return;
      }
      ads.videoReady = false;
      send(deploy.adsReceiver, "AdCached", "0");
      cover({ title: "Reward video", detail: "a reward video would play here", seconds: deploy.rewardVideoSeconds,
              control: "Skip", countdown: "Reward in ", onEnd: (finished) => {
                send(deploy.adsReceiver, "RewardVideoCallback", finished ? "1" : "0");
                loadVideo();
              } });
    } else if (method === "ShowIntersAd") {
      if (!ads.interReady) { console.log("Page host: no interstitial is loaded"); return; }
      ads.interReady = false;
      cover({ title: "Advertisement", detail: "an interstitial would show here", seconds: deploy.interstitialSeconds,
              control: "Close", countdown: "Ends in ", controlAfter: deploy.interstitialCloseAfter,
              onEnd: () => loadInterstitial() });
    } else if (method === "hapticFeedback") {
      // Browsers refuse (with a console error) until the player has touched the page.
      const touched = !navigator.userActivation || navigator.userActivation.hasBeenActive;
      if (navigator.vibrate && touched) navigator.vibrate(15);
    } else {
      console.warn("Page host: no method '" + method + "'");
    }
  }

  function confirmPurchase(token, title, price) {
    const answer = (failure) => Module.ccall("ricochet_store_answer", null, ["number", "string"], [token, failure]);
    const outcome = store.purchaseOutcome;
    cover({ title: "Simulated store", detail: title + "  " + price, seconds: store.purchaseDelay, control: "Cancel",
            countdown: "Confirming in ", onEnd: (completed) => {
              if (!completed) answer("UserCancelled");
              else answer(!outcome || outcome === "success" ? "" : outcome);
            } });
  }

  function firstFrame() {
    $("loading").style.display = "none";
    window.ricochetFirstFrame = performance.now();
  }

  // idle: no copy to lasting storage is running or waiting (the tests wait for it).
  const idle = () => !syncing && !again;
  window.RicochetPage = { tell, persist, idle, callHost, confirmPurchase, firstFrame };

  // --- phone life ----------------------------------------------------------------------------
  function audioContext() { return Module.SDL2 && Module.SDL2.audioContext; }
  document.addEventListener("visibilitychange", () => {
    hidden = document.visibilityState === "hidden";
    focus();
    const audio = audioContext();
    if (hidden) {
      persist();
      if (audio && audio.state === "running") audio.suspend();
    } else if (audio && audio.state === "suspended" && unlocked) {
      audio.resume();
    }
  });
  window.addEventListener("pagehide", persist);
  // Browsers start sound only after a touch or a key.
  let unlocked = false;
  const unlock = () => {
    unlocked = true;
    const audio = audioContext();
    if (audio && audio.state === "suspended" && !hidden) audio.resume();
  };
  for (const type of ["pointerdown", "touchend", "keydown"]) window.addEventListener(type, unlock, { capture: true });
  const setOnline = () => { if (Module.calledRun) Module.ccall("ricochet_page_online", null, ["number"], [online() ? 1 : 0]); };
  window.addEventListener("online", setOnline);
  window.addEventListener("offline", setOnline);

  // No page gestures: scrolling, zooming, double-tap zoom, selection, the context menu.
  const stop = (e) => e.preventDefault();
  document.addEventListener("contextmenu", stop);
  document.addEventListener("selectstart", stop);
  document.addEventListener("dblclick", stop);
  document.addEventListener("gesturestart", stop);
  document.addEventListener("touchmove", (e) => { if (!e.target.closest || !e.target.closest(".cover")) e.preventDefault(); },
                            { passive: false });
  document.addEventListener("wheel", (e) => { if (e.ctrlKey) e.preventDefault(); }, { passive: false });

  // --- the module ----------------------------------------------------------------------------
  const canvas = $("canvas");
  canvas.addEventListener("webglcontextlost", (e) => {
    e.preventDefault();
    fatal("The browser took the game's drawing away (WebGL context lost). Reload the page to play on.");
  });
  function progress(done, total) {
    $("fill").style.width = (total ? Math.min(100, 100 * done / total) : 5) + "%";
  }
  window.Module = {
    canvas,
    arguments: args,
    print: (line) => console.log(line),
    // The game's log: errors as errors, the rest as what they are.
    printErr: (line) => {
      if (line.startsWith("[error]")) console.error(line);
      else if (line.startsWith("[warning]")) console.warn(line);
      else console.log(line);
    },
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) progress(+m[1], +m[2]);
      if (text) $("status").textContent = text.replace(/\s*\(.*\)$/, "").replace("Downloading data...", "Loading…");
    },
    preRun: [() => {
      FS.mkdir(DATA);
      FS.mount(IDBFS, {}, DATA);
      Module.addRunDependency("player-data");
      FS.syncfs(true, (err) => {
        if (err) console.warn("Page: the player's data could not be read back (" + err + "); starting fresh");
        Module.removeRunDependency("player-data");
      });
    }],
    onRuntimeInitialized: () => { readConfig(); },
    onAbort: (what) => fatal("The game stopped: " + what + ". Reload the page to play again."),
  };
  if (!online()) args.push("--offline");

  const script = document.createElement("script");
  script.src = "ricochet.js";
  script.onerror = () => fatal("The game's files could not be loaded. Check the connection and reload the page.");
  document.body.appendChild(script);

  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch((e) => console.warn("Page: no offline copy (" + e + ")"));
  }
})();
