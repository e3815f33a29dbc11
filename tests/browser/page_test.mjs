// The control page of vuz460ctl serve --http in Debian's Chromium, headless, against the
// simulator. One scenario per run: node page_test.mjs SCENARIO (ctest runs each one).
// VUZ460_BIN names the folder of vuz460-sim and vuz460ctl; VUZ460_SHOTS, when set, a folder
// for screenshots of the page.
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import assert from "node:assert/strict";
import puppeteer from "puppeteer-core";

const BIN = process.env.VUZ460_BIN;
const SHOTS = process.env.VUZ460_SHOTS;
// Generous: the processor's own waits are real here (5 s after an input switch).
const EVENT_TIMEOUT = 60000;

const children = [];

// A program whose first line of the form `pattern` tells where it listens.
function start(program, args, pattern) {
  const child = spawn(join(BIN, program), args, { stdio: ["ignore", "pipe", "pipe"] });
  children.push(child);
  child.lines = [];
  child.stderrText = "";
  child.stderr.on("data", (d) => { child.stderrText += d; });
  return new Promise((resolve, reject) => {
    let buffer = "";
    child.stdout.on("data", (data) => {
      buffer += data;
      let end;
      while ((end = buffer.indexOf("\n")) >= 0) {
        const line = buffer.slice(0, end);
        buffer = buffer.slice(end + 1);
        child.lines.push(line);
        const match = line.match(pattern);
        if (match) resolve({ child, port: Number(match[1]) });
      }
    });
    child.on("exit", (code) => reject(new Error(`${program} ended (${code}): ${child.stderrText}`)));
  });
}

async function simulator(args = [], port = 0) {
  const { child, port: bound } = await start("vuz460-sim",
    ["--log", "--port", String(port), ...args], /listening on 127\.0\.0\.1:(\d+)/);
  return { child, port: bound };
}

async function serve(simPort, args = [], httpPort = 0) {
  const { child, port } = await start("vuz460ctl",
    ["--tcp", `127.0.0.1:${simPort}`, "--id", "1", "serve", "--http", `127.0.0.1:${httpPort}`,
      ...args],
    /http on http:\/\/127\.0\.0\.1:(\d+)\//);
  const token = child.lines.map((l) => l.match(/^token (\S+)$/)).find(Boolean);
  return { child, port, url: `http://127.0.0.1:${port}/`, token: token && token[1] };
}

// Frames the simulator logged with this command code, e.g. "01".
function framesWithCode(sim, code) {
  return sim.child.lines.filter((l) => new RegExp(`90 01 ${code} `, "i").test(l));
}

async function waitUntil(test, what) {
  const deadline = Date.now() + EVENT_TIMEOUT;
  while (!test()) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

let browser;
let profile;
async function openPage(url, viewport = { width: 1280, height: 1000 }, link = true) {
  if (!browser) {
    profile = mkdtempSync(join(tmpdir(), "vuz460-chromium-"));
    const args = ["--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--no-proxy-server", `--user-data-dir=${profile}`];
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
    browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: "new",
      args, userDataDir: profile });
  }
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(url);
  if (link) await linked(page);
  return page;
}

async function linked(page) {
  await page.waitForFunction(() => document.querySelector("#link.up") &&
    document.querySelector("#controls button"), { timeout: EVENT_TIMEOUT, polling: 100 });
}

const latched = (page, key) => page.$eval(`button[data-key="${key}"]`,
  (b) => b.getAttribute("aria-pressed") === "true");
const waitLatched = (page, key) => page.waitForFunction((k) => {
  const b = document.querySelector(`button[data-key="${k}"]`);
  return b && b.getAttribute("aria-pressed") === "true";
}, { timeout: EVENT_TIMEOUT, polling: 100 }, key);
// A tab in the background cannot be clicked in headless Chromium: the press brings it forward.
async function press(page, key) {
  await page.bringToFront();
  await page.click(`button[data-key="${key}"]`);
}
const text = (page, selector) => page.$eval(selector, (e) => e.textContent);

async function shot(page, name) {
  if (!SHOTS) return;
  mkdirSync(SHOTS, { recursive: true });
  await page.screenshot({ path: join(SHOTS, `${name}.png`), fullPage: true });
}

const scenarios = {
  // An input press goes out as one frame; the highlight moves once the processor reports it.
  async input() {
    const sim = await simulator();
    const { url } = await serve(sim.port);
    const page = await openPage(url);
    assert.ok(await latched(page, "input-1"), "HDMI is the simulator's first input");
    await page.waitForFunction(() => /Slip:M->B/.test(document.getElementById("controls").textContent),
      { timeout: EVENT_TIMEOUT, polling: 100 });  // the simulator reports version 115
    await shot(page, "http_switcher_en");
    await press(page, "input-0");
    await page.waitForSelector('button[data-key="input-0"].pending');
    await page.waitForFunction(() => /select-input 0: waiting \d s/.test(
      document.getElementById("activity").textContent), { timeout: EVENT_TIMEOUT, polling: 100 });
    await waitLatched(page, "input-0");
    assert.equal(await latched(page, "input-1"), false);
    const switches = framesWithCode(sim, "01");
    assert.equal(switches.length, 1, switches.join("\n"));
    assert.match(switches[0], /90 01 01 00 00 /i);
  },

  // The slider sends its value once, when it is let go.
  async slider() {
    const sim = await simulator();
    const { url } = await serve(sim.port);
    const page = await openPage(url);
    const slider = await page.$("#slider-brightness");
    await page.$eval("#slider-brightness", (input) => {
      input.value = "30";
      input.dispatchEvent(new Event("input"));
      input.dispatchEvent(new Event("change"));
    });
    await waitUntil(() => framesWithCode(sim, "08").length === 1, "the brightness frame");
    assert.match(framesWithCode(sim, "08")[0], /90 01 08 00 1e /i);
    await page.waitForFunction(() => document.querySelector("#slider-brightness").value === "30" &&
      !document.querySelector("#slider-brightness").disabled, { timeout: EVENT_TIMEOUT, polling: 100 });
    assert.ok(await slider.evaluate((e) => e.isConnected),
      "the slider is updated in place, never replaced under a finger");
  },

  // A change made on one page shows on the other.
  async twoPages() {
    const sim = await simulator();
    const { url } = await serve(sim.port);
    const one = await openPage(url);
    const two = await openPage(url);
    await press(one, "effect-2");
    await waitLatched(two, "effect-2");
    await waitLatched(two, "time-1");
  },

  // The link drops: the page says so, holds the controls and comes back by itself.
  async linkDrop() {
    let sim = await simulator();
    const port = sim.port;
    const { url } = await serve(port);
    const page = await openPage(url);
    sim.child.kill("SIGTERM");
    await page.waitForFunction(() => document.querySelector("#link.down") &&
      /No link/.test(document.getElementById("link").textContent), { timeout: EVENT_TIMEOUT, polling: 100 });
    assert.ok(await page.$eval('button[data-key="input-0"]', (b) => b.disabled));
    await shot(page, "http_link_down_en");
    sim = await simulator([], port);
    await linked(page);
    assert.ok(!(await page.$eval('button[data-key="input-0"]', (b) => b.disabled)));
  },

  // The server goes away and comes back: the page says so and picks up the state by itself,
  // including what changed meanwhile.
  async serverRestart() {
    const sim = await simulator();
    const first = await serve(sim.port);
    const page = await openPage(first.url);
    const stopped = new Promise((resolve) => first.child.once("exit", resolve));
    first.child.kill("SIGTERM");
    await stopped;
    await page.waitForFunction(() => /Lost the server/.test(
      document.getElementById("link").textContent), { timeout: EVENT_TIMEOUT, polling: 100 });
    const again = await serve(sim.port, ["--listen", "127.0.0.1:0"], first.port);
    const line = await new Promise((resolve, reject) => {
      const match = again.child.lines.map((l) => l.match(/listening on 127\.0\.0\.1:(\d+)/))
        .find(Boolean);
      if (match) resolve(Number(match[1])); else reject(new Error("no line port"));
    });
    const { Socket } = await import("node:net");
    const client = new Socket();
    await new Promise((resolve) => client.connect(line, "127.0.0.1", resolve));
    client.write("select-input dvi\n");
    await waitLatched(page, "input-2");
    client.destroy();
    assert.match(await text(page, "#link"), /Linked/);
  },

  // A busy processor refuses in words; nothing is shown as done.
  async busy() {
    const sim = await simulator(["--busy-ms", "600000"]);
    const { url } = await serve(sim.port);
    const page = await openPage(url);
    await press(page, "input-0");
    await waitUntil(() => framesWithCode(sim, "01").length === 1, "the first switch");
    await page.waitForFunction(() => !document.querySelector('button[data-key="input-0"].pending'),
      { timeout: EVENT_TIMEOUT, polling: 100 });
    await press(page, "input-2");
    await page.waitForFunction(() => /Device working/.test(
      document.getElementById("message").textContent), { timeout: EVENT_TIMEOUT, polling: 100 });
    assert.equal(await latched(page, "input-2"), false);
    assert.equal(framesWithCode(sim, "01").length, 1, "the refused switch sent no frame");
    await shot(page, "http_busy_en");
  },

  async multiImage() {
    const sim = await simulator(["--mode", "4"]);
    const { url } = await serve(sim.port);
    const page = await openPage(url);
    for (const n of [0, 1, 2, 3]) assert.ok(await page.$(`button[data-key="image-${n}"]`));
    assert.ok(await page.$('button[data-key="source-3-0"]'), "four source rows in App. Mode 5");
    assert.match(await text(page, "#layers"), /\d->\d->\d->\d/);
    await shot(page, "http_multi_image_en");
    await press(page, "image-0");
    await waitUntil(() => framesWithCode(sim, "11").length === 1, "the raise of image 1");
    await page.waitForFunction(() => /: 1->/.test(document.getElementById("layers").textContent),
      { timeout: EVENT_TIMEOUT, polling: 100 });
  },

  async mosaic() {
    const sim = await simulator(["--mode", "2"]);
    const { url } = await serve(sim.port);
    const page = await openPage(url);
    const usable = await page.$$eval('button[data-key^="output-"]', (bs) => bs.map((b) => !b.disabled));
    assert.deepEqual(usable, [true, true, true, false], "App. Mode 3 spreads over 3 outputs");
    await shot(page, "http_mosaic_en");
    await press(page, "output-2");
    await waitLatched(page, "output-2");
  },

  // The page follows the processor's language and switches it.
  async languages() {
    const sim = await simulator(["--language", "zh"]);
    const { url } = await serve(sim.port);
    const page = await openPage(url);
    assert.match(await text(page, "#link"), /已连接/);
    assert.match(await text(page, "#mode"), /应用模式1/);
    await shot(page, "http_switcher_zh");
    await page.bringToFront();
    await page.click("#language");
    await page.waitForFunction(() => /Linked/.test(document.getElementById("link").textContent),
      { timeout: EVENT_TIMEOUT, polling: 100 });
    assert.match(await text(page, "#mode"), /App\.Mode1/);
  },

  // With a token the page asks for it once; a wrong one is said so and logged.
  async login() {
    const sim = await simulator();
    const server = await serve(sim.port, ["--new-token"]);
    assert.match(server.token, /^[0-9a-f]{32}$/);
    const page = await openPage(server.url, undefined, false);
    assert.match(page.url(), /\/login$/);
    await page.type("#token", "not-the-token-at-all");
    await Promise.all([page.waitForNavigation(), page.click("button[type=submit]")]);
    assert.ok(await page.$eval("#failed", (p) => !p.hidden), "the failure is shown");
    await waitUntil(() => /failed login from 127\.0\.0\.1/.test(server.child.stderrText),
      "the failed login on standard error");
    await page.type("#token", server.token);
    await Promise.all([page.waitForNavigation(), page.click("button[type=submit]")]);
    await linked(page);
    await press(page, "input-0");
    await waitLatched(page, "input-0");

    // A new server forgets the login: the page goes back to the login page by itself.
    const stopped = new Promise((resolve) => server.child.once("exit", resolve));
    server.child.kill("SIGTERM");
    await stopped;
    await serve(sim.port, ["--new-token"], server.port);
    await page.waitForFunction(() => location.pathname === "/login",
      { timeout: EVENT_TIMEOUT, polling: 100 });
  },

  // At 360 px nothing runs off the side and every button can be hit with a thumb, in the
  // switcher and in the mode with the most controls.
  async phone() {
    for (const mode of ["0", "4"]) {
      const sim = await simulator(["--mode", mode]);
      const { url } = await serve(sim.port);
      const page = await openPage(url, { width: 360, height: 740, isMobile: true, hasTouch: true });
      const width = await page.evaluate(() => document.documentElement.scrollWidth);
      assert.ok(width <= 360, `App. Mode index ${mode}: the page is ${width} px wide`);
      const smallest = await page.$$eval("button", (bs) =>
        Math.min(...bs.map((b) => b.getBoundingClientRect().height)));
      assert.ok(smallest >= 44, `App. Mode index ${mode}: a button is only ${smallest} px high`);
      if (mode === "0") await shot(page, "http_phone_en");
    }
  },
};

const name = process.argv[2];
let failed = false;
try {
  if (!scenarios[name]) throw new Error(`no scenario ${name}: ${Object.keys(scenarios).join(" ")}`);
  await scenarios[name]();
} catch (error) {
  failed = true;
  console.error(error);
  for (const child of children) {
    console.error(`--- ${child.spawnargs.join(" ")}\n${child.stderrText.slice(-2000)}`);
  }
} finally {
  if (browser) await browser.close();
  // The programs end on SIGTERM; under the sanitizer lanes their reports fail the scenario.
  for (const child of children) {
    if (child.exitCode === null && child.signalCode === null) {
      const ended = new Promise((resolve) => child.once("exit", resolve));
      child.kill("SIGTERM");
      await ended;
    }
    if (/Sanitizer|runtime error/.test(child.stderrText)) {
      failed = true;
      console.error(`--- ${child.spawnargs.join(" ")}\n${child.stderrText}`);
    }
  }
  if (profile) rmSync(profile, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
