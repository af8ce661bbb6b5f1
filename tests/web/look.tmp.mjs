import { launch, phonePage, startServer, firstFrame } from "/work/wt/web/tests/web/page.mjs";
const server = await startServer();
const browser = await launch();
const { page, log, errors } = await phonePage(browser, { height: +(process.argv[3]||640) });
await page.goto(server.url + (process.argv[2] || ""));
try { await firstFrame(page, 30000); } catch (e) { console.log("no first frame", e.message); }
await new Promise(r => setTimeout(r, +(process.argv[4]||4000)));
await page.screenshot({ path: "/tmp/look.png" });
console.log(log.join("\n").slice(-3000));
console.log("ERRORS", errors);
await browser.close(); server.stop();
