// The browser build played in Debian's chromium as a phone: what the player sees first, the
// tutorial by touch, an autoplayed stage, progress across a reload and an offline reload,
// pausing when the page is hidden, and a bad address option. Any console error fails.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { firstFrame, launch, phonePage, readPng, shareNear, startServer, tapAt, waitForLine } from "./page.mjs";

let server, browser;
before(async () => {
  server = await startServer();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const BLUE = [0x4f, 0xc3, 0xf7], YELLOW = [0xff, 0xca, 0x28], BACKGROUND = [0x14, 0x18, 0x26];

function assertNoErrors(errors) {
  assert.deepEqual(errors, [], "the page's console has errors");
}

// The coins and best stage the autoplayer reports, from its log line.
function banked(line) {
  const m = /autoplayer: (\d+) coins banked, best stage (\d+)/.exec(line);
  return m && { coins: +m[1], stage: +m[2] };
}
const bankedLines = (log) => log.map(banked).filter(Boolean);

async function storageIdle(page) {
  await page.waitForFunction(() => window.RicochetPage && window.RicochetPage.idle(), null, { timeout: 10000 });
}

describe("browser build", () => {
  test("the first frames show the launch logo on its background", async () => {
    const { ctx, page, errors } = await phonePage(browser);
    await page.goto(server.url);
    await firstFrame(page);
    assert.equal(await page.locator("#loading").isVisible(), false, "the loading bar stays after the first frame");
    // The logo fades in after a short wait: look until its ring and core are drawn.
    let png, blue = 0, yellow = 0;
    for (let i = 0; i < 40 && !(blue > 0.01 && yellow > 0.005); i++) {
      await sleep(250);
      png = readPng(await page.screenshot());
      blue = shareNear(png, BLUE, [0.2, 0.2, 0.8, 0.6]);
      yellow = shareNear(png, YELLOW, [0.2, 0.2, 0.8, 0.6]);
    }
    assert.equal(png.width, 1080, "the canvas is drawn at the device's pixel ratio");
    assert.ok(blue > 0.01, `the emblem's ring is not drawn (${blue})`);
    assert.ok(yellow > 0.005, `the emblem's core is not drawn (${yellow})`);
    assert.ok(shareNear(png, BACKGROUND, [0, 0.8, 1, 1], 12) > 0.9, "the launch background is not below the logo");
    assertNoErrors(errors);
    await ctx.close();
  });

  // One player across the next two tests: past the tutorial, a run starts at once.
  let player;
  test("touch plays the tutorial to the menu; an autoplayed stage is kept across a reload and an offline reload", async () => {
    player = await phonePage(browser);
    const { ctx, page, log, errors } = player;
    await page.goto(server.url);
    await firstFrame(page);
    await waitForLine(log, /game state: None -> Init/, 30000, errors);
    // The menu's play button, then the tutorial's Start (and a tap anywhere fires), and the
    // power-up panel's close control when the tutorial opens it.
    const began = Date.now();
    while (!log.some((l) => /tutorial: began/.test(l))) {
      assert.ok(Date.now() - began < 30000, "the play button did not start the tutorial:\n" + log.slice(-10).join("\n"));
      await tapAt(page, 0.5, 0.62);
      await sleep(1000);
    }
    for (let i = 0; !log.some((l) => /tutorial: done/.test(l)); i++) {
      assert.ok(Date.now() - began < 150000, "touch did not finish the tutorial:\n" + log.slice(-10).join("\n"));
      await (i % 2 ? tapAt(page, 0.86, 0.165) : tapAt(page, 0.5, 0.745));
      await sleep(700);
    }
    assert.ok(!log.some((l) => /game state: Init -> Setup/.test(l)), "the tutorial ended in a run, not the menu");
    assertNoErrors(errors);

    await page.goto(server.url + "?autoplay=1&seed=7");
    await waitForLine(log, /game state: Playing -> Next/, 150000, errors);
    await waitForLine(log, /best stage 2/, 10000, errors);
    const won = bankedLines(log).at(-1);
    await storageIdle(page);
    await page.goto("about:blank");

    for (const offline of [false, true]) {
      await ctx.setOffline(offline);
      log.length = 0;
      await page.goto(server.url + "?autoplay=1&seed=7");
      await firstFrame(page);
      const first = banked(await waitForLine(log, /coins banked/, 30000, errors));
      assert.ok(first.stage >= won.stage, `${offline ? "offline " : ""}reload lost the stage: ${JSON.stringify(first)} after ${JSON.stringify(won)}`);
      assert.ok(first.coins >= won.coins, `${offline ? "offline " : ""}reload lost coins: ${JSON.stringify(first)} after ${JSON.stringify(won)}`);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
    }
    await ctx.setOffline(false);
    assertNoErrors(errors);
  });

  test("hiding the page during a run pauses it and stops the sound", async () => {
    assert.ok(player, "needs the player of the test before");
    const { ctx, page, log, errors } = player;
    log.length = 0;
    await page.goto(server.url + "?autoplay=1&seed=3");
    await waitForLine(log, /game state: Start -> Playing/, 150000, errors);
    await page.evaluate(() => {
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await waitForLine(log, /Page: hidden; the game loses the focus/, 5000, errors);
    await page.waitForFunction(() => !Module.SDL2 || !Module.SDL2.audioContext || Module.SDL2.audioContext.state !== "running",
                               null, { timeout: 5000 });
    await waitForLine(log, /game state: Playing -> Pause/, 5000, errors);
    assertNoErrors(errors);
    await ctx.close();
  });

  test("bad address options are refused on the page and the game starts with the defaults", async () => {
    const { ctx, page, log, errors } = await phonePage(browser);
    await page.goto(server.url + "?lang=xx&seed=abc&mute=2&colour=red");
    await firstFrame(page);
    const notice = page.locator("#notice");
    await notice.waitFor({ state: "visible" });
    const text = await notice.innerText();
    for (const part of ["--lang: 'xx'", "--seed", "mute: '2'", "unknown option 'colour'"])
      assert.ok(text.includes(part), `the message does not name ${part}: ${text}`);
    await waitForLine(log, /game state: None -> Init/, 30000, errors);
    assertNoErrors(errors);
    await ctx.close();
  });

  test("a browser without WebGL gets a message, not a blank page", async () => {
    const bare = await launch(["--disable-webgl", "--disable-3d-apis"]);
    try {
      const { page, errors } = await phonePage(bare);
      await page.goto(server.url);
      const fatal = page.locator("#fatal");
      await fatal.waitFor({ state: "visible", timeout: 10000 });
      assert.match(await fatal.innerText(), /needs WebGL/);
      assertNoErrors(errors);
    } finally {
      await bare.close();
    }
  });

  test("a browser whose WebAssembly lacks exceptions gets a message", async () => {
    const { ctx, page, errors } = await phonePage(browser);
    // Such a browser refuses modules with a try block; nothing else of the page changes.
    await page.addInitScript(() => {
      const validate = WebAssembly.validate;
      WebAssembly.validate = (bytes) => !new Uint8Array(bytes).includes(0x06) && validate(bytes);
    });
    await page.goto(server.url);
    const fatal = page.locator("#fatal");
    await fatal.waitFor({ state: "visible", timeout: 10000 });
    assert.match(await fatal.innerText(), /needs a browser with WebAssembly/);
    assertNoErrors(errors);
    await ctx.close();
  });
});
