// The full arena's frame cost in headless chromium at a 1080x1920 canvas, paired with a plain
// Emscripten + SDL page replaying the same frame's draw calls (a benchmark, not a test).
// Builds the bench pages (target bench_web_site, into build/web/bench_site) and opens, in one
// browser context: the arena drawn again each frame (?mode=draw; it records its first frame
// for the plain page), the arena stepped and drawn as in play (?mode=frame), and the plain
// page. It checks that the plain page's first replay gives the arena page's pixels, then runs
// the three loops one at a time in turns and prints the median and p95 main-thread time per
// animation frame of each, and the ratios of the medians.
// With --before DIR (another build's build/web/bench_site, say a clone of an earlier commit
// where this script has run once) that build's two arena pages run in the same turns, after
// a check that both builds draw the same picture: a change measured side by side.
//   node bench/web/arena_figures.mjs [--rounds N] [--frames N] [--before DIR]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { launch, phonePage, repo, startServer, waitForLine } from "../../tests/web/page.mjs";

const option = (name, fallback) => {
  const i = process.argv.indexOf(name);
  const v = i >= 0 ? Number(process.argv[i + 1]) : fallback;
  if (!Number.isInteger(v) || v < 1) throw new Error(`${name} takes a whole number above 0, not '${process.argv[i + 1]}'`);
  return v;
};
const rounds = option("--rounds", 6);
const frames = option("--frames", 100); // measured per page and round
const settle = 10;                      // frames run unmeasured after each resume
const warmUp = 120;                     // frames run unmeasured on each page first
const beforeAt = process.argv.indexOf("--before");
const before = beforeAt >= 0 ? path.resolve(process.argv[beforeAt + 1] || "") : null;
if (before && !fs.existsSync(path.join(before, "arena.html")))
  throw new Error(`--before takes a folder of bench pages (build/web/bench_site of another build), not '${before}'`);

const log = path.join(repo, "build/web-bench-build.log");
try {
  execFileSync("bash", ["-c", `set -e; source scripts/build.sh; source scripts/web_deps.sh; source scripts/web_build.sh
    ricochet_web_deps >/dev/null; ricochet_web_build "$PWD" "${log}" bench_web_site`], { cwd: repo, stdio: "inherit" });
} catch {
  console.error(`The bench pages did not build; the log is ${log}`);
  process.exit(1);
}

const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const quantile = (a, q) => [...a].sort((x, y) => x - y)[Math.min(a.length - 1, Math.floor(a.length * q))];

// Both builds' pages under one origin, each in its own folder (their kept frames are kept
// by path).
const root = path.join(repo, "build/web");
if (before) {
  fs.rmSync(path.join(root, "bench_before"), { recursive: true, force: true });
  fs.cpSync(before, path.join(root, "bench_before"), { recursive: true });
}
const server = await startServer(root, { isolated: true });
const browser = await launch();
let failed = false;
try {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  // The pages' own console errors end the run; a failure they report is its message.
  async function open(name, url, ready) {
    const p = await phonePage(browser, { context });
    await p.page.goto(server.url + url);
    const end = Date.now() + 180000;
    for (;;) {
      const state = await p.page.evaluate(() => window.benchState);
      if (state && state.error) throw new Error(`${name}: ${state.error}`);
      if (p.errors.length) throw new Error(`${name}: ${p.errors.join("\n")}`);
      if (state && ready(state)) return { name, ...p };
      if (Date.now() > end) throw new Error(`${name} was not ready in 180 s; its last lines:\n${p.log.slice(-10).join("\n")}`);
      await new Promise((r) => setTimeout(r, 200));
    }
  }
  const draw = await open("arena, drawn again", "bench_site/arena.html?mode=draw", (s) => s.ready && s.published);
  if (!await draw.page.evaluate(() => crossOriginIsolated))
    throw new Error("the pages are not cross-origin isolated: their timer would be coarse");
  const recorded = await waitForLine(draw.log, /^recorded: /, 1000, draw.errors);
  const frame = await open("arena, stepped and drawn", "bench_site/arena.html?mode=frame", (s) => s.ready);
  const plain = await open("plain SDL replay", "bench_site/plain.html", (s) => s.ready && s.compare);
  const compare = await plain.page.evaluate(() => window.benchState.compare);
  console.log(`arena page ${recorded}`);
  console.log(`plain replay against the arena's canvas: ${compare.differ} of ${compare.pixels} pixels differ ` +
              `(${compare.over2} by more than 2 of 255), by up to ${compare.most}`);
  // The same picture or the figures compare different work.
  if (!compare.sameSize || compare.over2 > compare.pixels * 0.001) throw new Error("the plain page draws another picture");

  const earlier = [];
  if (before) {
    earlier.push(await open("before: drawn again", "bench_before/arena.html?mode=draw", (s) => s.ready && s.published));
    earlier.push(await open("before: stepped and drawn", "bench_before/arena.html?mode=frame", (s) => s.ready));
    const same = await draw.page.evaluate(async () => {
      const c = await caches.open("bench");
      const a = new Uint8Array(await (await c.match("/bench_site/frame.rgba")).arrayBuffer());
      const b = new Uint8Array(await (await c.match("/bench_before/frame.rgba")).arrayBuffer());
      let differ = 0;
      for (let i = 0; i < Math.min(a.length, b.length); i++) if (a[i] !== b[i]) differ++;
      return { sameSize: a.length === b.length, differ, bytes: a.length };
    });
    console.log(`the earlier build's canvas: ${same.differ} of ${same.bytes} bytes differ`);
    if (!same.sameSize || same.differ > same.bytes * 0.001) throw new Error("the earlier build draws another picture");
  }
  const pages = [draw, frame, ...earlier, plain];
  const costs = new Map(pages.map((p) => [p.name, []]));
  // Only the tab in front gets animation frames.
  const measure = async (p, n, skip) => {
    await p.page.bringToFront();
    const c = await p.page.evaluate(([n, s]) => window.benchMeasure(n, s), [n, skip]);
    if (p.errors.length) throw new Error(`${p.name}: ${p.errors.join("\n")}`);
    return c;
  };
  for (const p of pages) await measure(p, warmUp, 0);
  for (let r = 0; r < rounds; r++)
    for (let k = 0; k < pages.length; k++) {
      const p = pages[(r + k) % pages.length];
      costs.get(p.name).push(...await measure(p, frames, settle));
    }
  const m = (p) => median(costs.get(p.name));
  for (const [name, c] of costs)
    console.log(`${name.padEnd(26)} ${c.length} frames: median ${median(c).toFixed(2)} ms, p95 ${quantile(c, 0.95).toFixed(2)} ms, ` +
                `${(median(c) / m(plain)).toFixed(2)}x the plain replay`);
  console.log(`stepped and drawn / plain replay: ${(m(frame) / m(plain)).toFixed(2)}`);
  console.log(`drawn again / plain replay: ${(m(draw) / m(plain)).toFixed(2)}`);
} catch (e) {
  console.error(String(e.message || e));
  failed = true;
} finally {
  await browser.close();
  server.stop();
}
process.exit(failed ? 1 : 0);
