// What the browser tests share: the static server, Debian's chromium through playwright-core,
// a phone-shaped page whose console is kept (any error in it fails the test), and a small
// PNG reader for looking at the pixels of a screenshot.
import { spawn, execFileSync } from "node:child_process";
import { once } from "node:events";
import { inflateSync } from "node:zlib";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, "../..");
export const site = process.env.RICOCHET_WEB_SITE || path.join(repo, "build/web/site");

// Serves folder (the site unless named) on a free port of 127.0.0.1; isolated: see serve_web.py.
export async function startServer(folder = site, { isolated = false } = {}) {
  const server = spawn("python3", [path.join(repo, "scripts/serve_web.py"), folder, "0", ...(isolated ? ["--isolated"] : [])], { stdio: ["ignore", "pipe", "inherit"] });
  const [line] = await once(server.stdout, "data");
  return { url: String(line).trim(), stop: () => server.kill() };
}

export async function launch(extraArgs = []) {
  // The browser on PATH, never one downloaded for the tests.
  const executablePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
  return chromium.launch({
    executablePath,
    args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--autoplay-policy=no-user-gesture-required",
           ...extraArgs],
  });
}

// A phone: 360x640 CSS pixels at a pixel ratio of 3 is a 1080x1920 screen.
export async function phonePage(browser, { width = 360, height = 640, scale = 3, context } = {}) {
  const ctx = context || await browser.newContext({
    viewport: { width, height }, deviceScaleFactor: scale, isMobile: true, hasTouch: true,
  });
  const page = await ctx.newPage();
  const log = [];
  const errors = [];
  page.on("console", (m) => {
    log.push(m.text());
    if (m.type() === "error") errors.push(m.text());
  });
  page.on("pageerror", (e) => errors.push(String(e) + (process.env.RICOCHET_WEB_STACKS ? "\n" + e.stack : "")));
  page.on("crash", () => errors.push("the page crashed"));
  return { ctx, page, log, errors };
}

export async function waitForLine(log, pattern, timeoutMs, errors) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const hit = log.find((l) => pattern.test(l));
    if (hit) return hit;
    if (errors && errors.length) throw new Error("console error: " + errors.join("\n"));
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`no console line matching ${pattern} in ${timeoutMs} ms; the last lines:\n` + log.slice(-15).join("\n"));
}

export async function firstFrame(page, timeoutMs = 60000) {
  await page.waitForFunction(() => window.ricochetFirstFrame !== undefined, null, { timeout: timeoutMs });
}

// Taps at a fraction of the canvas, by touch.
export async function tapAt(page, fx, fy) {
  const box = await page.locator("#canvas").boundingBox();
  await page.touchscreen.tap(box.x + box.width * fx, box.y + box.height * fy);
}

// RGBA pixels of a PNG (8-bit RGB or RGBA, not interlaced: what chromium writes).
export function readPng(buffer) {
  let pos = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (pos < buffer.length) {
    const len = buffer.readUInt32BE(pos);
    const kind = buffer.toString("ascii", pos + 4, pos + 8);
    const data = buffer.subarray(pos + 8, pos + 8 + len);
    if (kind === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      type = data[9];
      if (data[8] !== 8 || (type !== 2 && type !== 6) || data[12] !== 0) throw new Error("unexpected PNG kind");
    } else if (kind === "IDAT") idat.push(data);
    pos += 12 + len;
  }
  const bpp = type === 6 ? 4 : 3;
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * bpp;
  const out = Buffer.alloc(width * height * 4);
  const prev = Buffer.alloc(stride), cur = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)];
    raw.copy(cur, 0, y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= bpp ? cur[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let p = 0;
      if (f === 1) p = a;
      else if (f === 2) p = b;
      else if (f === 3) p = (a + b) >> 1;
      else if (f === 4) {
        const e = a + b - c, pa = Math.abs(e - a), pb = Math.abs(e - b), pc = Math.abs(e - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[i] = (cur[i] + p) & 255;
    }
    for (let x = 0; x < width; x++) {
      out[(y * width + x) * 4] = cur[x * bpp];
      out[(y * width + x) * 4 + 1] = cur[x * bpp + 1];
      out[(y * width + x) * 4 + 2] = cur[x * bpp + 2];
      out[(y * width + x) * 4 + 3] = bpp === 4 ? cur[x * bpp + 3] : 255;
    }
    cur.copy(prev);
  }
  return { width, height, pixels: out };
}

// The share of pixels in a box (fractions of the picture) within 'tolerance' of a colour.
export function shareNear(png, [r, g, b], box = [0, 0, 1, 1], tolerance = 40) {
  const [x0, y0, x1, y1] = [Math.floor(box[0] * png.width), Math.floor(box[1] * png.height),
                            Math.floor(box[2] * png.width), Math.floor(box[3] * png.height)];
  let near = 0, all = 0;
  for (let y = y0; y < y1; y++)
    for (let x = x0; x < x1; x++) {
      const i = (y * png.width + x) * 4;
      all++;
      if (Math.abs(png.pixels[i] - r) + Math.abs(png.pixels[i + 1] - g) + Math.abs(png.pixels[i + 2] - b) <= tolerance) near++;
    }
  return all ? near / all : 0;
}
