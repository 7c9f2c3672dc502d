// The browser build on a phone-sized headless Chromium with touch: it loads cleanly, draws the
// start screen, plays by touch, unlocks its sound on the first touch, switches sound and
// vibration, keeps the progress over a reload and follows the browser's language.
//
// Environment: SUSHI_WEB_DIR the built page (build-web), SUSHI_BINARY the desktop build's sushi,
// whose offscreen screenshots are the reference pictures.
import {test} from "node:test";
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {readFileSync} from "node:fs";
import {join} from "node:path";
import {servePageForTests, launchBrowser, openPhonePage, loadGame, sleep, readSavedRecord, waitForLog, count} from "./browser.mjs";

const webDir = process.env.SUSHI_WEB_DIR ?? "build-web";
const nativeBinary = process.env.SUSHI_BINARY ?? "build/sushi";
const served = servePageForTests(webDir, "sushi-web-test-");
const scratch = served.scratch;

// The desktop build's last of `frames` frames of 1/30 s at the page's canvas size, offscreen, as
// PNG bytes: the same frame as the page's with the same flags, from a fresh record.
function desktopFrame(frames, language) {
  const name = `desktop-${frames}-${language}`;
  execFileSync(nativeBinary, ["--offscreen", "--screen", "390x844", "--frames", String(frames), "--dt", "0.033",
                              "--system-language", language, "--data-dir", join(scratch, name),
                              "--screenshot", join(scratch, name + ".png")]);
  return readFileSync(join(scratch, name + ".png"));
}

// Mean absolute difference (0 to 255 per channel) of two pictures, both scaled to `columns`
// across and the same aspect: renderers differ in their edges, not in what the picture shows.
async function pictureDistance(page, pngA, pngB, columns) {
  return page.evaluate(async (a, b, columns) => {
    const pixels = async (base64) => {
      const image = new Image();
      image.src = "data:image/png;base64," + base64;
      await image.decode();
      const rows = Math.round(columns * image.height / image.width);
      const canvas = new OffscreenCanvas(columns, rows);
      const context = canvas.getContext("2d");
      context.imageSmoothingQuality = "high";
      context.drawImage(image, 0, 0, columns, rows);
      return context.getImageData(0, 0, columns, rows).data;
    };
    const [p, q] = [await pixels(a), await pixels(b)];
    if (p.length !== q.length) return Infinity;
    let sum = 0, count = 0;
    for (let i = 0; i < p.length; i += 4)
      for (let c = 0; c < 3; ++c, ++count) sum += Math.abs(p[i + c] - q[i + c]);
    return sum / count;
  }, Buffer.from(pngA).toString("base64"), Buffer.from(pngB).toString("base64"), columns);
}

// The page's last of `frames` frames of 1/30 s (the loop stops after it, so the canvas keeps it)
// as PNG bytes.
async function pageFrame(browser, frames) {
  const {page, errors} = await openPhonePage(browser);
  await loadGame(page, served.url + `index.html?args=--frames%20${frames}%20--dt%200.033`);
  await page.waitForFunction((n) => Module._sushi_frames() >= n, {}, frames);
  await sleep(300);  // the frame reaches the screen with the next composite
  const png = await page.screenshot({type: "png"});
  await page.close();
  assert.deepEqual(errors, [], "console errors");
  return png;
}

const savedRecord = async (page) => (await readSavedRecord(page, scratch)).rows;

test("the first frame shows the start screen as the desktop build draws it", async (t) => {
  const browser = await launchBrowser();
  try {
    const shot = await pageFrame(browser, 1);
    const distance = await pictureDistance((await browser.pages())[0], shot, desktopFrame(1, "English"), 39);
    t.diagnostic(`distance to the desktop's first frame: ${distance.toFixed(2)}`);
    assert.ok(distance < 12, `the page's first frame differs from the desktop's by ${distance.toFixed(1)} (of 255)`);
  } finally {
    await browser.close();
  }
});

test("the browser's language picks the texts: Japanese", async (t) => {
  const browser = await launchBrowser(["--accept-lang=ja-JP,ja"]);
  try {
    // The texts follow the language from the second frame on.
    const shot = await pageFrame(browser, 3);
    const blank = (await browser.pages())[0];
    // Fine enough to tell the texts apart.
    const toJapanese = await pictureDistance(blank, shot, desktopFrame(3, "Japanese"), 130);
    const toEnglish = await pictureDistance(blank, shot, desktopFrame(3, "English"), 130);
    t.diagnostic(`distance to the Japanese screen ${toJapanese.toFixed(2)}, to the English ${toEnglish.toFixed(2)}`);
    assert.ok(toJapanese < toEnglish * 0.8,
              `closer to the Japanese start screen (${toJapanese.toFixed(2)}) than to the English (${toEnglish.toFixed(2)})`);
  } finally {
    await browser.close();
  }
});

test("without WebGL 2 the page says so instead of starting", async () => {
  const browser = await launchBrowser(["--disable-3d-apis"]);
  try {
    const {page} = await openPhonePage(browser);
    await page.goto(served.url + "index.html", {waitUntil: "load"});
    const message = await page.$eval("#message", (element) => element.textContent);
    assert.match(message, /needs WebGL 2/);
    assert.equal(await page.evaluate(() => typeof window.Module), "undefined", "the game was not loaded");
  } finally {
    await browser.close();
  }
});

test("a mouse plays as a finger does: a click starts, a held button places pieces", async () => {
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 540, height: 960});
    const log = [];
    page.on("console", (message) => log.push(message.text()));
    await loadGame(page, served.url + "index.html?args=--log");
    await waitForLog(log, /^StartProcess$/, 10000);
    await sleep(1000);
    await page.mouse.click(270, 540);
    await waitForLog(log, /^PlayProcess$/, 10000);
    await sleep(500);  // the click started play and places nothing; the next press does
    const made = count(log, /^MakeSushi\(/);
    await page.mouse.down();
    const deadline = Date.now() + 10000;
    while (count(log, /^MakeSushi\(/) === made && Date.now() < deadline) await sleep(50);
    await page.mouse.up();
    assert.ok(count(log, /^MakeSushi\(/) > made, "the held button placed a piece");
  } finally {
    await browser.close();
  }
});

test("the game's frame rate setting paces the page's frames", async () => {
  const browser = await launchBrowser();
  try {
    const {page, errors} = await openPhonePage(browser, 1);
    await loadGame(page, served.url + "index.html?args=--set%20GameSetting.Build.frameRate=10");
    const frames = () => page.evaluate(() => ({at: performance.now(), frames: Module._sushi_frames()}));
    const first = await frames();
    await sleep(3000);
    const last = await frames();
    const rate = (1000 * (last.frames - first.frames)) / (last.at - first.at);
    assert.ok(rate > 7 && rate < 11, `${rate.toFixed(1)} frames a second at a target of 10`);
    assert.deepEqual(errors, [], "console errors");
  } finally {
    await browser.close();
  }
});

test("the first touch unlocks the sound; the sound and vibration switches work", async () => {
  const browser = await launchBrowser();
  try {
    const {page, log, errors} = await openPhonePage(browser);
    // Headless Chromium lets audio start without a gesture; a phone's browser does not. Audio
    // contexts here start suspended, as a phone's do, and vibrations are recorded.
    await page.evaluateOnNewDocument(() => {
      window.AudioContext = class extends window.AudioContext {
        constructor(...rest) { super(...rest); this.suspend(); }
      };
      window.vibrations = [];
      navigator.vibrate = (milliseconds) => window.vibrations.push(milliseconds) > 0;
    });
    await loadGame(page, served.url + "index.html?args=--log");
    await waitForLog(log, /^StartProcess$/, 10000);
    const audio = () => page.evaluate(() => Module.SDL2.audioContext.state);
    const vibrations = () => page.evaluate(() => window.vibrations);
    assert.equal(await audio(), "suspended");
    const switches = {vibration: {x: 72, y: 782}, sound: {x: 195, y: 782}};  // the start screen's buttons

    // Each tap of a switch flips it: off, then on again. Vibration turned on vibrates once.
    const tap = async (where) => {
      const from = log.length;
      await page.touchscreen.tap(where.x, where.y);
      await sleep(700);
      return log.slice(from);
    };
    await tap(switches.vibration);
    assert.equal(await audio(), "running", "the first touch resumed the audio");
    assert.deepEqual(await vibrations(), []);
    await tap(switches.vibration);
    assert.deepEqual(await vibrations(), [500]);

    assert.ok(!(await tap(switches.sound)).some((line) => /^PlaySound\(/.test(line)), "sound off is silent");
    const on = await tap(switches.sound);
    assert.ok(on.includes("PlaySound(Sound/Button)") && on.includes("PlaySound(Sound/Music)"), on.join("\n"));
    assert.equal(count(log, /^PlayProcess$/), 0, "the switches did not start a play");
    assert.deepEqual(errors, [], "console errors");
  } finally {
    await browser.close();
  }
});

test("touch plays: a tap starts, a held finger places pieces and earns money, a reload keeps it", async () => {
  const browser = await launchBrowser();
  try {
    const {page, log, errors} = await openPhonePage(browser);
    await loadGame(page, served.url + "index.html?args=--log");
    await waitForLog(log, /^StartProcess$/, 10000);
    const middle = {x: 195, y: 470};  // beside every button of the start screen

    // A held finger places piece after piece until one lands on bare lane (the tap that starts a
    // play places nothing). Where the first ones land depends on how far the lanes have moved,
    // so each try waits a little longer on the start screen; a try whose pieces all miss waits
    // out the continue offer (10 s) and taps through the miss screen.
    let earned = false;
    let placedWhileHeld = 0;
    for (let attempt = 0; attempt < 6 && !earned; ++attempt) {
      await sleep(1000 + 700 * attempt);
      await page.touchscreen.tap(middle.x, middle.y);
      await waitForLog(log, /^PlayProcess$/, 10000);
      const made = count(log, /^MakeSushi\(/);
      const lanes = count(log, /^HitLane\(/);
      await page.touchscreen.touchStart(middle.x, middle.y);
      const deadline = Date.now() + 30000;
      while (count(log, /^HitLane\(/) === lanes && Date.now() < deadline) await sleep(50);
      await page.touchscreen.touchEnd();
      placedWhileHeld = count(log, /^MakeSushi\(/) - made;
      earned = placedWhileHeld > 0 && count(log, /^GetMoney\(/) > 0;
      if (!earned) {
        const misses = count(log, /^MissProcess$/);
        while (count(log, /^MissProcess$/) === misses) await sleep(100);
        const starts = count(log, /^StartProcess$/);
        await page.touchscreen.tap(middle.x, middle.y);
        while (count(log, /^StartProcess$/) === starts) await sleep(100);
      }
    }
    assert.ok(earned, "a held finger placed a piece on a board; the game's log:\n" +
              log.filter((line) => /Process$|^MakeSushi|^Hit|^GetMoney/.test(line)).join("\n"));

    // The continue offer saves the record, and the save reaches IndexedDB (its copy is
    // asynchronous: the log line comes first, the copy a little later).
    await waitForLog(log, /^RetryProcess$/, 10000);
    let saved = await savedRecord(page);
    for (const deadline = Date.now() + 10000; !(Number(saved.money) > 0) && Date.now() < deadline; await sleep(100))
      saved = await savedRecord(page);
    assert.ok(Number(saved.money) > 0, `money saved: ${saved.money}`);

    log.length = 0;
    await page.reload({waitUntil: "load"});
    await page.waitForFunction("window.sushiFirstFrameAt !== undefined", {timeout: 60000});
    await waitForLog(log, /^StartProcess$/, 10000);
    // The start screen saves what it read: had the reload lost the record, this would be level 1, money 0.
    await page.waitForFunction(() => (window.sushiFlushes ?? 0) > 0, {timeout: 10000});
    const reloaded = await savedRecord(page);
    assert.equal(reloaded.money, saved.money);
    assert.equal(reloaded.level, saved.level);
    assert.deepEqual(errors, [], "console errors");
  } finally {
    await browser.close();
  }
});
