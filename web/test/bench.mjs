// The page's figures in headless Chromium (SwiftShader's software WebGL 2), a 390 x 844 viewport
// at device pixel ratio 1; bench/run-web prints them as a table.
//   start-up: navigation start to the first drawn frame, fresh browser context each run;
//   slow network: the first visit on an emulated phone network (1.6 Mbps down, 150 ms round trip,
//   served compressed, as web/serve does), navigation to the first drawn frame; then, once the
//   service worker holds the page, a repeat visit on the same network;
//   frame: the autoplayed play screen with nothing holding a frame back (the browser's 60 Hz
//   animation-frame limit lifted, the game's frame rate target off), so that the interval between
//   frames is what one frame costs; also the engine's own time in each (unpaced, its GL calls
//   wait on the software renderer's queue, so it includes most of the drawing).
import {startServer, launchBrowser, sleep} from "./browser.mjs";

const webDir = process.argv[2] ?? "build-web";
const runs = Number(process.env.RUNS ?? 5);
const slowRuns = Number(process.env.SLOW_RUNS ?? 3);
// A slow phone network, in the DevTools protocol's units: bytes a second and milliseconds.
const slowNetwork = {offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8};
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = await startServer(webDir);
const browser = await launchBrowser(["--disable-gpu-vsync", "--disable-frame-rate-limit"]);
try {
  const startups = [];
  const intervals = [];
  const engineTimes = [];
  for (let run = 0; run < runs; ++run) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true});
    await page.goto(server.url + "index.html?args=--autoplay%20--set%20GameSetting.Build.frameRate=-1");
    await page.waitForFunction("window.sushiFirstFrameAt !== undefined", {timeout: 60000});
    startups.push(await page.evaluate(() => window.sushiFirstFrameAt));
    await sleep(4000);  // into the play screen
    const sample = () => page.evaluate(() => ({at: performance.now(), frames: Module._sushi_frames(),
                                              seconds: Module._sushi_frame_seconds()}));
    const first = await sample();
    await sleep(10000);
    const last = await sample();
    const frames = last.frames - first.frames;
    intervals.push((last.at - first.at) / frames);
    engineTimes.push(1000 * (last.seconds - first.seconds) / frames);
    await context.close();
  }
  const slowFirst = [];
  const slowRepeat = [];
  for (let run = 0; run < slowRuns; ++run) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true});
    const session = await page.createCDPSession();
    await session.send("Network.enable");
    await session.send("Network.emulateNetworkConditions", slowNetwork);
    const firstFrame = async () => {
      await page.waitForFunction("window.sushiFirstFrameAt !== undefined", {timeout: 120000});
      return page.evaluate(() => window.sushiFirstFrameAt);
    };
    await page.goto(server.url, {waitUntil: "domcontentloaded", timeout: 120000});
    slowFirst.push(await firstFrame());
    await page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return Boolean(navigator.serviceWorker.controller && registration?.active && !registration.installing);
    }, {timeout: 120000, polling: 200});
    await page.goto(server.url, {waitUntil: "domcontentloaded", timeout: 120000});
    slowRepeat.push(await firstFrame());
    await context.close();
  }
  console.log(JSON.stringify({runs, startupMs: median(startups), frameIntervalMs: median(intervals),
                              engineFrameMs: median(engineTimes), slowRuns, slowFirstMs: median(slowFirst),
                              slowRepeatMs: median(slowRepeat)}));
} finally {
  await browser.close();
  server.stop();
}
