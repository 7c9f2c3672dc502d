// Headless Chromium on the built page (build-web/dist), served as `make web-play` serves it: what the browser test
// (page.test.mjs) and the page benchmark (web/bench) share.
import {spawn, execFileSync} from "node:child_process";
import {mkdtempSync, rmSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {before, after} from "node:test";
import {fileURLToPath} from "node:url";
import puppeteer from "puppeteer-core";

// Debian's chromium, or the browser named by SUSHI_CHROMIUM.
export function chromiumPath() {
  if (process.env.SUSHI_CHROMIUM) return process.env.SUSHI_CHROMIUM;
  try {
    return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"], {encoding: "utf8"}).trim();
  } catch {
    throw new Error("no chromium on PATH (scripts/install-deps installs Debian's; SUSHI_CHROMIUM names another)");
  }
}

// web/serve (compressed copies, as `make web-play` serves) on a free port of 127.0.0.1, serving
// `dir`. Its output is read to the end: a pipe closed early would break the server's next write.
export async function startServer(dir) {
  const script = fileURLToPath(new URL("../serve", import.meta.url));
  const server = spawn("python3", ["-u", script, dir, "0"], {stdio: ["ignore", "pipe", "pipe"]});
  const url = await new Promise((resolve, reject) => {
    let output = "";
    const read = (chunk) => {
      output += chunk;
      const found = / at (http:\/\/\S+\/)/.exec(output);
      if (found) resolve(found[1]);
    };
    server.stdout.on("data", read);
    server.stderr.on("data", read);
    server.on("exit", (code) => reject(new Error(`web/serve ended (${code}): ${output}`)));
  });
  return {url, stop: () => server.kill()};
}

// For a test file: the built page served while its tests run, and a scratch folder of its own;
// `served.url` once the tests start.
export function servePageForTests(dir, scratchPrefix) {
  const served = {scratch: mkdtempSync(join(tmpdir(), scratchPrefix)), url: null};
  let server;
  before(async () => {
    server = await startServer(dir);
    served.url = server.url;
  });
  after(() => {
    server?.stop();
    rmSync(served.scratch, {recursive: true, force: true});
  });
  return served;
}

// Software WebGL 2 (SwiftShader), no network of its own, no sandbox only where it cannot run (root).
export async function launchBrowser(extraArgs = []) {
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic", ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({executablePath: chromiumPath(), headless: true, args});
}

// Runs `body` with a fresh browser (launchBrowser's `args`), closed however the body ends.
export async function withBrowser(args, body) {
  const browser = await launchBrowser(args);
  try {
    return await body(browser);
  } finally {
    await browser.close();
  }
}

// A phone: 390 x 844 CSS pixels at `pixelRatio`, touch, mobile.
export async function openPhonePage(browser, pixelRatio = 3) {
  const page = await browser.newPage();
  await page.setViewport({width: 390, height: 844, deviceScaleFactor: pixelRatio, isMobile: true, hasTouch: true});
  const log = [];
  const errors = [];
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
    else log.push(message.text());
  });
  page.on("pageerror", (error) => errors.push(error.message));
  return {page, log, errors};
}

// Loads the page and waits for its first drawn frame; the time from navigation to it, in ms.
export async function loadGame(page, url, {timeout = 60000} = {}) {
  await page.goto(url, {waitUntil: "load"});
  await page.waitForFunction("window.sushiFirstFrameAt !== undefined", {timeout});
  return page.evaluate(() => window.sushiFirstFrameAt);
}

export async function sleep(ms) {
  await new Promise((resolve) => setTimeout(resolve, ms));
}

export async function waitForLog(log, pattern, timeout) {
  const start = Date.now();
  while (!log.some((line) => pattern.test(line))) {
    if (Date.now() - start > timeout) throw new Error(`no log line ${pattern} within ${timeout} ms`);
    await sleep(50);
  }
}

export const count = (log, pattern) => log.filter((line) => pattern.test(line)).length;

// The game's IndexedDB database, its store and the record's key (web/save_store.js).
export const saveDatabase = {name: "sushi-conveyor", store: "record", key: "current"};

// The saved record as IndexedDB holds it, read on `page` (any page of the game's origin): its
// generation and the rows of its prefs.sqlite3, read with sqlite3 in `scratch`; null when there is
// none.
export async function readSavedRecord(page, scratch) {
  const stored = await page.evaluate((where) => new Promise((resolve, reject) => {
    const open = indexedDB.open(where.name);
    open.onerror = () => reject(new Error(`no IndexedDB database ${where.name}`));
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains(where.store)) return resolve(null);
      const get = db.transaction(where.store).objectStore(where.store).get(where.key);
      get.onsuccess = () => {
        const record = get.result;
        db.close();
        resolve(record ? {generation: record.generation, bytes: Array.from(record.files["prefs.sqlite3"])} : null);
      };
      get.onerror = () => reject(get.error);
    };
  }), saveDatabase);
  if (!stored) return null;
  const file = join(scratch, "saved.sqlite3");
  writeFileSync(file, Buffer.from(stored.bytes));
  const rows = execFileSync("sqlite3", [file, "select key, value from prefs"], {encoding: "utf8"});
  return {generation: stored.generation, rows: Object.fromEntries(rows.trim().split("\n").map((row) => row.split("|")))};
}

// Waits until the saved record in IndexedDB passes `accept`; the last one read when it never does.
export async function waitForSavedRecord(page, scratch, accept, timeout = 15000) {
  let record = null;
  for (const deadline = Date.now() + timeout; Date.now() < deadline; await sleep(100)) {
    record = await readSavedRecord(page, scratch);
    if (record && accept(record)) return record;
  }
  return record;
}
