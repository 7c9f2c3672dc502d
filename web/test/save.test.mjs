// The page keeps the player's record through what a browser does to it: a reload in the middle of
// a play, a stale second tab, IndexedDB failing at load or in a write or missing altogether, and a
// link whose flags would erase the record. Each case reads the record back from IndexedDB and
// compares it with what was earned.
//
// Environment: SUSHI_WEB_DIR the built page (build-web).
import {test} from "node:test";
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {readFileSync, rmSync} from "node:fs";
import {join} from "node:path";
import {servePageForTests, launchBrowser, openPhonePage, loadGame, sleep, readSavedRecord, waitForSavedRecord, waitForLog,
        count, saveDatabase} from "./browser.mjs";

const webDir = process.env.SUSHI_WEB_DIR ?? "build-web";
const served = servePageForTests(webDir, "sushi-save-test-");
const scratch = served.scratch;

// A player well into the game, as the record the tests start from.
const seeded = {vibration: "0", level: "6", money: "54321", playNum: "40", startDateTime: "2026/01/02 03:04:05"};
const seededGeneration = 5;

// The seeded record as a prefs.sqlite3 file's bytes.
function seedFile() {
  const file = join(scratch, "seed.sqlite3");
  rmSync(file, {force: true});
  const rows = Object.entries(seeded).map(([key, value]) => `('${key}', ${/^\d+$/.test(value) ? value : `'${value}'`})`);
  execFileSync("sqlite3", [file, `CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value); INSERT INTO prefs VALUES ${rows.join(", ")}`]);
  return readFileSync(file);
}

// Puts the seeded record into IndexedDB as the page stores it, from a page of the origin that
// does not start the game (its address carries a flag the page refuses).
async function seedRecord(page) {
  await page.goto(served.url + "index.html?args=--data-dir%20elsewhere", {waitUntil: "load"});
  await page.evaluate((where, bytes, generation) => new Promise((resolve, reject) => {
    const open = indexedDB.open(where.name, 1);
    open.onupgradeneeded = () => open.result.createObjectStore(where.store);
    open.onsuccess = () => {
      const transaction = open.result.transaction(where.store, "readwrite");
      transaction.objectStore(where.store).put({generation, files: {"prefs.sqlite3": new Uint8Array(bytes)}}, where.key);
      transaction.oncomplete = () => {
        open.result.close();
        resolve();
      };
      transaction.onerror = () => reject(transaction.error);
    };
    open.onerror = () => reject(open.error);
  }), saveDatabase, Array.from(seedFile()), seededGeneration);
}

const kPrices = {Roll: 100, Egg: 120, Mackerel: 150, Shrimp: 200, Gunkan: 300, Tuna: 500};
// The money the game's log shows as earned.
const earned = (log) => log.reduce((sum, line) => sum + (kPrices[/^GetMoney\((\w+)\)$/.exec(line)?.[1]] ?? 0), 0);

async function inBrowser(body) {
  const browser = await launchBrowser();
  try {
    await body(browser);
  } finally {
    await browser.close();
  }
}

const progress = (rows) => ({level: rows.level, money: rows.money, playNum: rows.playNum});

test("a reload in the middle of a play keeps every piece placed up to it", () => inBrowser(async (browser) => {
  const {page, log, errors} = await openPhonePage(browser);
  await loadGame(page, served.url + "index.html?args=--log%20--autoplay%20--mute");
  // Placings paid since the play screen's save: only the page's last-moment copy holds them.
  for (const deadline = Date.now() + 60000; Date.now() < deadline; await sleep(20)) {
    const last = log.findLast((line) => line === "DataSave" || line.startsWith("GetMoney("));
    if (count(log, /^GetMoney\(/) >= 3 && last?.startsWith("GetMoney(")) break;
  }
  let cut = -1;
  page.once("framenavigated", () => { cut = log.length; });
  await page.goto(served.url + "index.html?args=--log", {waitUntil: "load"});
  const before = log.slice(0, cut);
  assert.ok(cut > 0 && count(before, /^GetMoney\(/) >= 3, "the built-in player earned money before the reload");
  const money = earned(before);
  const record = await waitForSavedRecord(page, scratch, (r) => Number(r.rows.money) === money);
  assert.equal(record?.rows.money, String(money), `money saved: ${record?.rows.money}, earned ${money}`);
  assert.deepEqual(errors, [], "console errors");
}));

test("a stale tab never writes over a newer record and reloads it before it plays on", () => inBrowser(async (browser) => {
  const setup = await browser.newPage();
  await seedRecord(setup);
  // One idle tab hears of the newer record at once (BroadcastChannel); one without it finds out
  // when it saves, as it goes to the background.
  const listening = await openPhonePage(browser);
  await loadGame(listening.page, served.url + "index.html?args=--log");
  const deaf = await openPhonePage(browser);
  await deaf.page.evaluateOnNewDocument(() => { delete window.BroadcastChannel; });
  await loadGame(deaf.page, served.url + "index.html?args=--log");
  for (const tab of [listening, deaf]) await tab.page.evaluate(() => { window.sinceLoad = true; });

  const player = await openPhonePage(browser);
  await loadGame(player.page, served.url + "index.html?args=--log%20--autoplay%20--mute");
  // Three pages share the software renderer here: the playing one may take a minute to its first save.
  const newer = await waitForSavedRecord(setup, scratch, (r) => Number(r.rows.money) > Number(seeded.money), 150000);
  assert.ok(Number(newer?.rows.money) > Number(seeded.money), "the playing tab saved what it earned");
  const notice = (page) => page.$eval("#notice", (element) => (element.hidden ? "" : element.textContent));
  assert.match(await notice(listening.page), /saved in another tab/);

  // Shown again, the listening tab reloads before anything can be played in it.
  const reloaded = async (tab) => {
    await tab.page.waitForFunction(() => window.sinceLoad === undefined && window.sushiFirstFrameAt !== undefined,
                                   {timeout: 60000});
    await waitForLog(tab.log.slice(tab.log.lastIndexOf("DataCheck")), /^DataLoad$/, 10000);
  };
  await listening.page.bringToFront();
  await reloaded(listening);

  // The deaf tab, shown and then sent to the background, saves: its save must not go out, and it
  // learns that it is stale. A touch then reloads it instead of playing on.
  await deaf.page.bringToFront();
  await deaf.page.evaluate(() => Module._sushi_page_visible(0));
  assert.match(await notice(deaf.page), /saved in another tab/);
  const afterHide = await readSavedRecord(setup, scratch);
  assert.ok(Number(afterHide.rows.money) >= Number(newer.rows.money), `money ${afterHide.rows.money} after ${newer.rows.money}`);
  // The finger's lift would go to a page that is being replaced: only the touch is sent.
  await deaf.page.touchscreen.touchStart(195, 470);
  await reloaded(deaf);
  for (const tab of [listening, deaf]) assert.equal(count(tab.log, /^PlayProcess$/), 0, "the idle tabs never played");

  const final = await readSavedRecord(setup, scratch);
  assert.ok(Number(final.rows.money) >= Number(newer.rows.money), `money ${final.rows.money} after ${newer.rows.money}`);
  for (const tab of [listening, deaf, player]) assert.deepEqual(tab.errors, [], "console errors");
}));

test("IndexedDB failing once at load is tried again and the record loads", () => inBrowser(async (browser) => {
  const setup = await browser.newPage();
  await seedRecord(setup);
  const {page, log, errors} = await openPhonePage(browser);
  await page.evaluateOnNewDocument((name) => {
    const open = IDBFactory.prototype.open;
    let failed = false;
    IDBFactory.prototype.open = function (database, ...rest) {
      if (database === name && !failed) {
        failed = true;
        throw new DOMException("the disk is busy", "UnknownError");
      }
      return open.call(this, database, ...rest);
    };
  }, saveDatabase.name);
  await loadGame(page, served.url + "index.html?args=--log");
  await waitForLog(log, /^StartProcess$/, 10000);
  const record = await waitForSavedRecord(setup, scratch, (r) => r.generation > seededGeneration);
  assert.deepEqual(progress(record.rows), progress(seeded));
  assert.ok(log.includes("DataLoad"), "the game loaded the stored record");
  assert.equal(await page.$eval("#notice", (notice) => notice.hidden), true, "no notice");
  assert.deepEqual(errors, [], "console errors");
}));

test("one aborted write is reported once and tried again; later saves still reach IndexedDB", () => inBrowser(async (browser) => {
  const setup = await browser.newPage();
  await seedRecord(setup);
  const {page, log, errors} = await openPhonePage(browser);
  await page.evaluateOnNewDocument(() => {
    const transaction = IDBDatabase.prototype.transaction;
    let aborted = false;
    IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
      const made = transaction.call(this, stores, mode, ...rest);
      if (mode === "readwrite" && !aborted) {
        aborted = true;
        queueMicrotask(() => made.abort());
      }
      return made;
    };
  });
  await loadGame(page, served.url + "index.html?args=--log");
  await waitForLog(log, /^StartProcess$/, 10000);
  const first = await waitForSavedRecord(setup, scratch, (r) => r.generation > seededGeneration);
  assert.ok(first.generation > seededGeneration, "the start screen's save reached IndexedDB on the second try");
  await sleep(1000);
  await page.touchscreen.tap(195, 470);  // starts a play: its screen saves
  await waitForLog(log, /^PlayProcess$/, 10000);
  const later = await waitForSavedRecord(setup, scratch, (r) => r.generation > first.generation);
  assert.ok(later.generation > first.generation, "the play screen's save reached IndexedDB");
  assert.deepEqual(progress(later.rows), progress(seeded));
  assert.equal(errors.length, 1, errors.join("\n"));
  assert.match(errors[0], /saving progress to IndexedDB failed .*; trying again/);
}));

test("without IndexedDB the game plays, the page says the visit is not kept, and nothing is written", () => inBrowser(async (browser) => {
  const setup = await browser.newPage();
  await seedRecord(setup);
  const {page, log, errors} = await openPhonePage(browser);
  await page.evaluateOnNewDocument(() => Object.defineProperty(window, "indexedDB", {value: undefined}));
  await loadGame(page, served.url + "index.html?args=--log");
  await waitForLog(log, /^StartProcess$/, 10000);
  await page.touchscreen.tap(195, 470);
  await waitForLog(log, /^PlayProcess$/, 10000);
  assert.match(await page.$eval("#notice", (notice) => (notice.hidden ? "" : notice.textContent)),
               /progress will not be kept/);
  assert.equal(await page.evaluate(() => localStorage.getItem("sushi-conveyor.record")), null, "localStorage untouched");
  const record = await readSavedRecord(setup, scratch);
  assert.equal(record.generation, seededGeneration);
  assert.deepEqual(record.rows, seeded);
  assert.equal(errors.length, 1, errors.join("\n"));
  assert.match(errors[0], /could not be read from IndexedDB/);
}));

test("a record saved by the page's earlier versions (IndexedDB \"/data\") is read when there is no other", () => inBrowser(async (browser) => {
  const setup = await browser.newPage();
  await setup.goto(served.url + "index.html?args=--data-dir%20elsewhere", {waitUntil: "load"});
  await setup.evaluate((bytes) => new Promise((resolve, reject) => {
    const open = indexedDB.open("/data", 21);
    open.onupgradeneeded = () => open.result.createObjectStore("FILE_DATA");
    open.onsuccess = () => {
      const transaction = open.result.transaction("FILE_DATA", "readwrite");
      transaction.objectStore("FILE_DATA").put({timestamp: new Date(), mode: 33206, contents: new Uint8Array(bytes)},
                                               "/data/prefs.sqlite3");
      transaction.oncomplete = () => {
        open.result.close();
        resolve();
      };
      transaction.onerror = () => reject(transaction.error);
    };
    open.onerror = () => reject(open.error);
  }), Array.from(seedFile()));
  const {page, log, errors} = await openPhonePage(browser);
  await loadGame(page, served.url + "index.html?args=--log");
  await waitForLog(log, /^StartProcess$/, 10000);
  const record = await waitForSavedRecord(setup, scratch, (r) => r.generation > 0);
  assert.deepEqual(progress(record.rows), progress(seeded));
  assert.deepEqual(errors, [], "console errors");
}));

test("?args= refuses the flags that could change or erase the record, with a message", () => inBrowser(async (browser) => {
  const setup = await browser.newPage();
  await seedRecord(setup);
  const {page} = await openPhonePage(browser);
  for (const [args, said] of [["--set%20GameSetting.Test.cleanData=true", /GameSetting\.Test\.cleanData .*erases the saved progress/],
                              ["--log%20--data-dir%20elsewhere", /--data-dir .*could change or erase the saved progress/],
                              ["--input%20x.txt", /--input is not one of the flags the page takes/]]) {
    await page.goto(served.url + "index.html?args=" + args, {waitUntil: "load"});
    await page.waitForFunction(() => document.getElementById("overlay").className === "error", {timeout: 30000});
    assert.match(await page.$eval("#message", (message) => message.textContent), said);
  }
  const record = await readSavedRecord(setup, scratch);
  assert.equal(record.generation, seededGeneration);
  assert.deepEqual(record.rows, seeded);
}));
