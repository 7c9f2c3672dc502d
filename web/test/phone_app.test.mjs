// The page as a phone app: installable, kept by its service worker for offline visits and replaced
// only by a whole new build, small when served compressed, its loading bar counting every download,
// and kind to the phone (quiet and still while hidden or turned sideways, a lost picture explained).
//
// Environment: SUSHI_WEB_DIR the served page (build-web/dist), in the build folder of its files.
import {test, before, after} from "node:test";
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync} from "node:fs";
import {get} from "node:http";
import {tmpdir} from "node:os";
import {dirname, join} from "node:path";
import {fileURLToPath} from "node:url";
import {startServer, launchBrowser, withBrowser, openPhonePage, loadGame, sleep} from "./browser.mjs";

const distDir = process.env.SUSHI_WEB_DIR ?? "build-web/dist";
const buildDir = dirname(distDir);
const makeDist = fileURLToPath(new URL("../make-dist", import.meta.url));
const scratch = mkdtempSync(join(tmpdir(), "sushi-phone-app-test-"));
let server;

before(async () => {
  server = await startServer(distDir);
});
after(() => {
  server?.stop();
  rmSync(scratch, {recursive: true, force: true});
});

const frames = (page) => page.evaluate(() => Module._sushi_frames());

// Whether the page shows the game: the share of the screenshot's pixels that are not the page's
// dark background (a dark page, or one with only the loading text, has next to none).
async function drawnShare(page) {
  const png = await page.screenshot({type: "png", encoding: "base64"});
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = "data:image/png;base64," + base64;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    let drawn = 0;
    for (let i = 0; i < pixels.length; i += 4)
      if (Math.abs(pixels[i] - 0x2b) + Math.abs(pixels[i + 1] - 0x1a) + Math.abs(pixels[i + 2] - 0x10) > 30) ++drawn;
    return drawn / (pixels.length / 4);
  }, png);
}

async function waitFor(what, condition, timeout = 20000) {
  const start = Date.now();
  while (!(await condition())) {
    if (Date.now() - start > timeout) throw new Error(`${what}: not within ${timeout} ms`);
    await sleep(100);
  }
}

// The page's service worker state: whether one controls it, the caches, any worker installing.
const workerState = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  return {controlled: Boolean(navigator.serviceWorker.controller), caches: await caches.keys(),
          installing: Boolean(registration?.installing), waiting: Boolean(registration?.waiting)};
});

test("dist holds only the page's files, served compressed within the first visit's budget", async () => {
  const names = readdirSync(distDir).sort();
  const page = ["index.html", "sushi.js", "sushi.wasm", "sushi.data", "sw.js", "manifest.webmanifest"];
  const expected = [...page.flatMap((n) => [n, n + ".br", n + ".gz"]),
                    "icon-192.png", "icon-512.png", "apple-touch-icon.png"].sort();
  assert.deepEqual(names, expected);

  const fetchHead = (name, encoding) => new Promise((resolve, reject) => {
    get(server.url + name, {headers: {"Accept-Encoding": encoding}}, (response) => {
      let length = 0;
      response.on("data", (chunk) => { length += chunk.length; });
      response.on("end", () => resolve({headers: response.headers, length}));
    }).on("error", reject);
  });
  let firstVisit = 0;
  for (const name of ["index.html", "sushi.js", "sushi.wasm", "sushi.data"]) {
    const br = await fetchHead(name, "gzip, deflate, br");
    assert.equal(br.headers["content-encoding"], "br", name);
    assert.equal(br.length, statSync(join(distDir, name + ".br")).size, name);
    firstVisit += br.length;
    const gz = await fetchHead(name, "gzip");
    assert.equal(gz.headers["content-encoding"], "gzip", name);
    const plain = await fetchHead(name, "identity");
    assert.equal(plain.headers["content-encoding"], undefined, name);
    assert.equal(plain.length, statSync(join(distDir, name)).size, name);
  }
  assert.equal((await fetchHead("sushi.wasm", "br")).headers["content-type"], "application/wasm");
  assert.ok(firstVisit <= 1.5e6, `the first visit downloads ${(firstVisit / 1e6).toFixed(2)} MB brotli`);
  // Nothing outside the folder.
  for (const outside of ["../CMakeCache.txt", "%2e%2e/CMakeCache.txt", "fonts/", "deps/"])
    assert.equal(await new Promise((resolve) => get(server.url + outside, (r) => { r.resume(); resolve(r.statusCode); })),
                 404, outside);
});

test("the loading bar counts the wasm: held back, it keeps the bar short of full",
     () => withBrowser([], async (browser) => {
  const {page} = await openPhonePage(browser, 1);
  await page.setRequestInterception(true);
  let releaseWasm;
  const wasmHeld = new Promise((resolve) => { releaseWasm = resolve; });
  let dataDone = false;
  page.on("request", async (request) => {
    if (request.url().endsWith("/sushi.wasm")) await wasmHeld;
    request.continue();
  });
  page.on("requestfinished", (request) => { if (request.url().endsWith("/sushi.data")) dataDone = true; });
  await page.goto(server.url + "index.html", {waitUntil: "domcontentloaded"});
  await waitFor("sushi.data downloaded", () => dataDone);
  await sleep(300);
  const width = () => page.$eval("#fill", (element) => parseFloat(element.style.width));
  // Every download weighs its compressed size: with all but the wasm in, the bar shows their share.
  const brotli = (name) => statSync(join(distDir, name + ".br")).size;
  const others = brotli("sushi.js") + brotli("sushi.data");
  const share = (100 * others) / (others + brotli("sushi.wasm"));
  const held = await width();
  assert.ok(Math.abs(held - share) < 1, `the bar at ${held}% with the data in and the wasm held back (${share.toFixed(1)}%)`);
  releaseWasm();
  await page.waitForFunction("window.sushiFirstFrameAt !== undefined", {timeout: 60000});
  assert.equal(await width(), 100);
}));

test("installable; the service worker has the page after the first visit and it opens offline",
     () => withBrowser([], async (browser) => {
  const {page, errors} = await openPhonePage(browser, 1);
  await loadGame(page, server.url);
  const session = await page.createCDPSession();
  const {installabilityErrors} = await session.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors, []);
  const manifest = await session.send("Page.getAppManifest");
  assert.deepEqual(manifest.errors, []);

  await waitFor("controlled by the service worker", async () => (await workerState(page)).controlled);
  assert.equal((await workerState(page)).caches.length, 1);

  await page.setOfflineMode(true);
  await page.reload({waitUntil: "load"});
  await page.waitForFunction("window.sushiFirstFrameAt !== undefined", {timeout: 60000});
  await sleep(500);
  const share = await drawnShare(page);
  assert.ok(share > 0.5, `offline, the game covers ${(100 * share).toFixed(0)}% of the page`);
  assert.deepEqual(errors, [], "console errors");
}));

// A second build made from this one's files, with a mark in its page: what a new release is here.
function nextBuild(name) {
  const staging = join(scratch, name);
  mkdirSync(staging);
  for (const file of ["index.html", "sushi.js", "sushi.wasm", "sushi.data"]) cpSync(join(buildDir, file), join(staging, file));
  writeFileSync(join(staging, "index.html"),
                readFileSync(join(staging, "index.html"), "utf8").replace("</body>", "<!-- next build --></body>"));
  execFileSync(makeDist, [staging, join(staging, "dist")], {stdio: "ignore"});
  return join(staging, "dist");
}

test("a new build takes over on the visit after it appears; a half-uploaded one changes nothing", async () => {
  const served = join(scratch, "served");
  cpSync(distDir, served, {recursive: true});
  const next = nextBuild("next");
  const host = await startServer(served);
  const browser = await launchBrowser();
  try {
    const {page, errors} = await openPhonePage(browser, 1);
    await loadGame(page, host.url);
    await waitFor("controlled", async () => (await workerState(page)).controlled);
    const [firstCache] = (await workerState(page)).caches;
    const marked = () => page.evaluate(() => document.documentElement.outerHTML.includes("next build"));

    // Half uploaded: the new page and worker, the old game code (as a host mid-copy serves them).
    for (const file of readdirSync(next)) if (!file.startsWith("sushi.wasm")) cpSync(join(next, file), join(served, file));
    await page.reload({waitUntil: "load"});
    await page.waitForFunction("window.sushiFirstFrameAt !== undefined", {timeout: 60000});
    assert.equal(await marked(), false, "the page still comes from the cache");
    await waitFor("the new worker's install ends", async () => !(await workerState(page)).installing);
    let state = await workerState(page);
    assert.deepEqual(state.caches, [firstCache], "the broken build left the cache as it was");
    assert.equal(state.waiting, false);

    // The upload completes: this visit still runs the old build, the new one takes over behind it.
    cpSync(next, served, {recursive: true});
    await page.reload({waitUntil: "load"});
    await page.waitForFunction("window.sushiFirstFrameAt !== undefined", {timeout: 60000});
    assert.equal(await marked(), false);
    await waitFor("the new build's cache replaces the old", async () => {
      state = await workerState(page);
      return state.caches.length === 1 && state.caches[0] !== firstCache;
    });

    await page.reload({waitUntil: "load"});
    await page.waitForFunction("window.sushiFirstFrameAt !== undefined", {timeout: 60000});
    assert.equal(await marked(), true, "the visit after runs the new build");
    // The failed install's fetch errors are the browser's own lines; the page logged none.
    assert.deepEqual(errors.filter((line) => !/sw\.js|ServiceWorker|service worker/i.test(line)), [], "console errors");
  } finally {
    await browser.close();
    host.stop();
  }
});

// The page's hiding as a phone's browser does it to a tab in the background.
async function setHidden(page, hidden) {
  await page.evaluate((hidden) => {
    Object.defineProperty(document, "visibilityState", {value: hidden ? "hidden" : "visible", configurable: true});
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

async function advances(page, ms = 800) {
  const before = await frames(page);
  await sleep(ms);
  return (await frames(page)) > before;
}

test("hidden, the page's audio is suspended and its frames stop; shown, both go on",
     () => withBrowser([], async (browser) => {
  const {page, errors} = await openPhonePage(browser, 1);
  await loadGame(page, server.url);
  const audio = () => page.evaluate(() => Module.SDL2.audioContext.state);
  await page.touchscreen.tap(72, 400);  // unlocks the audio, as a player's first touch does
  await waitFor("audio running", async () => (await audio()) === "running");

  await setHidden(page, true);
  await waitFor("audio suspended", async () => (await audio()) === "suspended");
  assert.equal(await advances(page), false, "no frames while hidden");
  await setHidden(page, false);
  await waitFor("audio running again", async () => (await audio()) === "running");
  assert.equal(await advances(page), true);
  assert.deepEqual(errors, [], "console errors");
}));

test("a lost WebGL context: the page says so with a reload button, and the reload plays",
     () => withBrowser([], async (browser) => {
  const {page} = await openPhonePage(browser, 1);
  await loadGame(page, server.url);
  await page.evaluate(() => Module.canvas.getContext("webgl2").getExtension("WEBGL_lose_context").loseContext());
  await page.waitForSelector("#overlay.error button", {visible: true, timeout: 5000});
  assert.match(await page.$eval("#message", (element) => element.textContent), /picture was lost/);
  assert.equal(await advances(page), false, "the game stopped drawing");
  await Promise.all([page.waitForNavigation({waitUntil: "load"}), page.click("#overlay button")]);
  await page.waitForFunction("window.sushiFirstFrameAt !== undefined", {timeout: 60000});
  assert.ok(await drawnShare(page) > 0.5, "the reloaded game draws");
}));

test("a phone held sideways shows the turn picture in the browser's language; upright, the game goes on",
     () => withBrowser(["--accept-lang=ja-JP,ja"], async (browser) => {
  const {page, errors} = await openPhonePage(browser, 1);
  await loadGame(page, server.url);
  const turnShown = () => page.$eval("#turn", (element) => getComputedStyle(element).display !== "none");
  assert.equal(await turnShown(), false);
  await page.setViewport({width: 844, height: 390, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true});
  await waitFor("turn picture shown", turnShown, 3000);
  assert.match(await page.$eval("#turn-text", (element) => element.textContent), /縦/);
  assert.equal(await advances(page), false, "the game waits while sideways");
  await page.setViewport({width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true});
  await waitFor("turn picture gone", async () => !(await turnShown()), 3000);
  assert.equal(await advances(page), true);
  assert.deepEqual(errors, [], "console errors");
}));

test("the browser's safe-area insets reach the game, and follow a change",
     () => withBrowser([], async (browser) => {
  const {page, errors} = await openPhonePage(browser, 1);
  const session = await page.createCDPSession();
  await session.send("Emulation.setSafeAreaInsetsOverride", {insets: {top: 47, bottom: 34}});
  await loadGame(page, server.url);
  const insets = () => page.evaluate(() => [0, 1, 2, 3].map((side) => Module._sushi_safe_area_inset(side)));
  assert.deepEqual(await insets(), [47, 0, 34, 0]);
  await session.send("Emulation.setSafeAreaInsetsOverride", {insets: {top: 20, left: 44, right: 44}});
  await waitFor("the new insets", async () => (await insets()).join() === "20,44,0,44", 3000);
  assert.deepEqual(errors, [], "console errors");
}));

test("a long press opens no menu; a cancelled touch logs nothing", () => withBrowser([], async (browser) => {
  const {page, log, errors} = await openPhonePage(browser, 1);
  await loadGame(page, server.url);
  await sleep(500);
  for (const selector of ["#canvas", "#overlay", "body"]) {
    const prevented = await page.$eval(selector, (element) => {
      const event = new MouseEvent("contextmenu", {bubbles: true, cancelable: true});
      element.dispatchEvent(event);
      return event.defaultPrevented;
    });
    assert.ok(prevented, `no menu on ${selector}`);
  }
  const session = await page.createCDPSession();
  const from = log.length;
  await session.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: [{x: 195, y: 470}]});
  await sleep(100);
  await session.send("Input.dispatchTouchEvent", {type: "touchCancel", touchPoints: []});
  await sleep(500);
  assert.deepEqual(log.slice(from), [], "log lines");
  assert.deepEqual(errors, [], "console errors");
}));
