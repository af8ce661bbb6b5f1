// Figures of the browser build in headless chromium (a benchmark, not a test): what a first
// visit transfers, compressed as a static host would serve it; navigation to the first drawn
// frame; and the main thread's cost per frame while a run is played, at a 1080x1920 canvas.
//   ./play --web  (once, to build build/web/site), then
//   node bench/web/browser_figures.mjs
import { readFileSync } from "node:fs";
import path from "node:path";
import { gzipSync, brotliCompressSync, constants } from "node:zlib";
import { firstFrame, launch, phonePage, site, startServer, waitForLine } from "../../tests/web/page.mjs";

const server = await startServer();
const browser = await launch();
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const quantile = (a, q) => [...a].sort((x, y) => x - y)[Math.min(a.length - 1, Math.floor(a.length * q))];

// A first visit: every file the page and its offline worker ask for, each counted once, at
// its size in the site folder.
{
  const { ctx, page } = await phonePage(browser);
  const files = new Map();
  ctx.on("request", (r) => {
    const name = new URL(r.url()).pathname;
    if (new URL(r.url()).origin === new URL(server.url).origin)
      files.set(name, readFileSync(path.join(site, name === "/" ? "index.html" : name)));
  });
  await page.goto(server.url);
  await firstFrame(page);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null || navigator.serviceWorker.ready, null, { timeout: 10000 });
  await new Promise((r) => setTimeout(r, 2000));
  let raw = 0, gz = 0, br = 0;
  console.log("file                      bytes      gzip    brotli");
  for (const [name, body] of [...files].sort()) {
    const g = gzipSync(body, { level: 9 }).length;
    const b = brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    raw += body.length; gz += g; br += b;
    console.log(name.padEnd(22), String(body.length).padStart(9), String(g).padStart(9), String(b).padStart(9));
  }
  console.log("first visit".padEnd(22), String(raw).padStart(9), String(gz).padStart(9), String(br).padStart(9));
  await ctx.close();
}

// Navigation to the first drawn frame, a fresh profile each time.
{
  const times = [];
  for (let i = 0; i < 5; i++) {
    const { ctx, page } = await phonePage(browser);
    await page.goto(server.url);
    await firstFrame(page);
    times.push(await page.evaluate(() => window.ricochetFirstFrame));
    await ctx.close();
  }
  console.log(`navigation to first frame: median ${median(times).toFixed(0)} ms of ${times.map((t) => t.toFixed(0)).join(", ")}`);
}

// The main thread's time in each animation frame (the engine's frame and its drawing calls)
// over ten seconds of an autoplayed run.
{
  const { ctx, page, log, errors } = await phonePage(browser);
  await page.addInitScript(() => {
    const raf = window.requestAnimationFrame.bind(window);
    window.ricochetFrameCosts = [];
    window.requestAnimationFrame = (cb) => raf((t) => {
      const start = performance.now();
      cb(t);
      if (window.ricochetMeasure) window.ricochetFrameCosts.push(performance.now() - start);
    });
  });
  await page.goto(server.url + "?autoplay=1&seed=7&mute=1");
  await waitForLine(log, /game state: Start -> Playing/, 150000, errors);
  await page.evaluate(() => { window.ricochetMeasure = true; });
  await new Promise((r) => setTimeout(r, 10000));
  const costs = await page.evaluate(() => window.ricochetFrameCosts);
  console.log(`frame cost in play: ${costs.length} frames, median ${median(costs).toFixed(2)} ms, p95 ${quantile(costs, 0.95).toFixed(2)} ms`);
  await ctx.close();
}

await browser.close();
server.stop();
