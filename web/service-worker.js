// The page's service worker (web/make-dist fills in the build and its files): every file of one
// build in one cache named after the build's content hash, served from there, so the second visit
// opens without a network.
//
// An update: the browser finds a changed sw.js when the page is visited. The new worker fetches
// every file of its build and checks each against the SHA-256 it was built with; only when all
// arrived whole does it count as installed (a cut connection, or a host that serves half the new
// files and half the old, fails the install, and the old worker and its cache go on as they were).
// It then waits until the running page has everything it downloads (web/shell.html tells it, once
// the first frame is drawn) and takes over; the old build's cache goes. The visit after that opens
// the new build.
"use strict";

const BUILD = "@BUILD@";
const FILES = [/*@FILES@*/];
const CACHE = "sushi-" + BUILD;

async function hex(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", buffer));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, "0")).join("");
}

// One file of this build, checked, as the cache keeps it (decoded, without the server's Vary).
async function fetchChecked({url, sha256}) {
  const response = await fetch(url, {cache: "no-cache"});
  if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
  const body = await response.arrayBuffer();
  const actual = await hex(body);
  if (actual !== sha256) throw new Error(`${url}: not this build's file (SHA-256 ${actual})`);
  const headers = {"Content-Type": response.headers.get("Content-Type") || "application/octet-stream"};
  return [url, new Response(body, {headers})];
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    try {
      const responses = await Promise.all(FILES.map(fetchChecked));
      const cache = await caches.open(CACHE);
      await Promise.all(responses.map(([url, response]) => cache.put(url, response)));
    } catch (error) {
      await caches.delete(CACHE);
      throw error;
    }
  })());
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("sushi-") && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// This build's files from its cache (the page's address ignores its ?args), anything else from
// the network.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(event.request, {ignoreSearch: true})) || fetch(event.request);
  })());
});
