// What both bench pages share: each animation frame's main-thread time (performance.now
// around the callback, the whole frame the program runs in it), the loop run only while the
// bench script measures, and the hooks the programs call when they are ready or fail.
"use strict";

(function () {
  const raf = window.requestAnimationFrame.bind(window);
  let want = 0, skip = 0, costs = [], done = null;
  window.requestAnimationFrame = (cb) => raf((t) => {
    const start = performance.now();
    cb(t);
    const cost = performance.now() - start;
    if (!done) return;
    if (skip > 0) { skip--; return; }
    costs.push(cost);
    if (costs.length >= want) {
      Module._bench_run(0);
      const d = done;
      done = null;
      d(costs);
    }
  });
  // Runs the program's loop for skipFrames + n frames and gives the last n frames' costs (ms).
  window.benchMeasure = (n, skipFrames) => new Promise((resolve) => {
    want = n; skip = skipFrames; costs = []; done = resolve;
    Module._bench_run(1);
  });
  window.benchState = { ready: false, error: null };
  window.benchReady = () => { window.benchState.ready = true; };
  window.benchFail = (why) => {
    window.benchState.error = why;
    console.error("bench: " + why);
  };
  window.addEventListener("error", (e) => window.benchFail(String(e.message)));
})();
