// The page's figures in headless Chromium (SwiftShader's software WebGL 2), a 390 x 844 viewport
// at device pixel ratio 1; bench/run-web prints them as a table.
//   start-up: navigation start to the first drawn frame, fresh browser context each run;
//   frame: the autoplayed play screen with nothing holding a frame back (the browser's 60 Hz
//   animation-frame limit lifted, the game's frame rate target off), so that the interval between
//   frames is what one frame costs; also the engine's own time in each (unpaced, its GL calls
//   wait on the software renderer's queue, so it includes most of the drawing).
import {startServer, launchBrowser, sleep} from "./browser.mjs";

const webDir = process.argv[2] ?? "build-web";
const runs = Number(process.env.RUNS ?? 5);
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
  console.log(JSON.stringify({runs, startupMs: median(startups), frameIntervalMs: median(intervals),
                              engineFrameMs: median(engineTimes)}));
} finally {
  await browser.close();
  server.stop();
}
