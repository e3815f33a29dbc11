"use strict";
// The control page: draws the controls of the processor's App. Mode from the record that
// vuz460ctl serve reads back, sends each press as one command of the line protocol and
// follows /api/events. Nothing is shown as done before the processor's answer says so.

const TEXTS = {
  en: {
    linkUp: "Linked", linkDown: "No link", serverLost: "Lost the server; reconnecting…",
    titles: ["App.Mode1（Switcher）", "App. Mode2(2 Mosaic）", "App. Mode3(3 Mosaic）",
      "App. Mode4(4 Mosaic）", "App. Mode5(4 Images）", "App. Mode6(3 Images）"],
    resolution: "Resolution", language: "中文", inputs: "Input", pipInputs: "IMG2",
    img1: "IMG1", img2: "IMG2", up: "UP", current: "Curr. input:  ", preselected: "Pre. input:  ",
    switchMode: "Switch Mode", oneKey: "One Key Switch", preselect: "Pre.+TAKE Switch",
    effect: "Switch Effect", effects: ["Cut", "Fade", "Slip:R->L", "Slip:L->R", "Slip:LU->RD"],
    effectMiddle: "Slip:M->B", time: "Switch Time", memory: "Dis. Mode", output: "Out",
    images: "Images", source: (i) => `IMG${i} Signal Input`, layers: "Layer order",
    picture: "Picture", brightness: "Brightness", contrast: "Contrast", colour: "Colour",
    outputBrightness: "Output brightness", busy: "Device working",
    linkFailed: "The link failed", refused: "Refused", waiting: (c, s) => `${c}: waiting ${s} s`,
    queued: (c) => `${c}: queued`, sending: (c) => `${c}: sending…`, noRecord: "Waiting for the processor's state…",
  },
  zh: {
    linkUp: "已连接", linkDown: "未连接", serverLost: "与服务器的连接中断，正在重连…",
    titles: ["应用模式1（切换器）", "应用模式2（2路拼接）", "应用模式3（3路拼接）",
      "应用模式4（4路拼接）", "应用模式5（4画面）", "应用模式6（3画面）"],
    resolution: "分辨率", language: "English", inputs: "信号", pipInputs: "画面2",
    img1: "画面1", img2: "画面2", up: "置顶", current: "当前信号:  ", preselected: "预选信号:  ",
    switchMode: "切换模式", oneKey: "一键直接切换", preselect: "预选+TAKE切换",
    effect: "切换效果", effects: ["无缝直切", "淡入淡出", "划像:右->左", "划像:左->右", "划像:左上->右下"],
    effectMiddle: "划像:中间->两边", time: "切换时间", memory: "显示模式", output: "输出端口",
    images: "输出图像", source: (i) => `画面${i}信号源`, layers: "图层顺序",
    picture: "图像画质", brightness: "亮度", contrast: "对比度", colour: "色度",
    outputBrightness: "输出亮度", busy: "系统忙",
    linkFailed: "通讯失败", refused: "拒绝", waiting: (c, s) => `${c}：等待 ${s} 秒`,
    queued: (c) => `${c}：排队中`, sending: (c) => `${c}：发送中…`, noRecord: "正在等待处理器的状态…",
  },
};

// Input codes as the processor numbers them, in the order the pages show them.
const INPUTS = [[5, "V1"], [4, "V2"], [3, "VGA"], [2, "DVI"], [1, "HDMI"], [0, "SDI"]];
const INPUT_NAMES = ["SDI", "HDMI", "DVI", "VGA", "V2", "V1"];
const WIPES_OFF = [7, 8, 9, 10, 12];  // resolutions without the three wipes

let state = { link: { up: false, text: "" }, record: null, pending: [], resolutions: [] };
let language = null;  // null: the processor's
let serverLost = false;
let message = "";
// Controls whose command has not been answered: key -> { ref, command, waitUntil }.
const pressed = new Map();
// Commands of other pages and tools that are running.
const others = new Map();
let sliding = null;

const $ = (id) => document.getElementById(id);
const T = () => TEXTS[currentLanguage()];

function currentLanguage() {
  if (language) return language;
  return state.record && state.record.language ? "zh" : "en";
}

function newRef() {
  const bytes = new Uint8Array(8);
  crypto.getRandomValues(bytes);
  return Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
}

function describeFailure(answer) {
  const t = T();
  const kind = answer.exit === 3 ? t.busy : answer.exit === 1 ? t.refused : t.linkFailed;
  const error = answer.error || "";
  return error.startsWith(kind) ? error : `${kind}: ${error}`;
}

async function send(key, command) {
  if (pressed.has(key)) return;  // held until the answer comes
  const ref = newRef();
  pressed.set(key, { ref, command, waitUntil: 0 });
  message = "";
  render();
  try {
    const response = await fetch("/api/command", {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ command, ref }),
      credentials: "same-origin",
    });
    if (response.status === 401) {
      location.href = "/login";
      return;
    }
    const answer = await response.json();
    if (!answer.ok) message = describeFailure(answer);
  } catch (error) {
    message = T().serverLost;
  } finally {
    pressed.delete(key);
    render();
  }
}

function button(key, text, command, options = {}) {
  const b = document.createElement("button");
  b.type = "button";
  b.textContent = text;
  b.dataset.key = key;
  b.dataset.label = text;
  b.setAttribute("aria-pressed", options.latched ? "true" : "false");
  const entry = pressed.get(key);
  if (entry) {
    b.classList.add("pending");
    b.setAttribute("aria-busy", "true");
    const left = Math.ceil((entry.waitUntil - Date.now()) / 1000);
    if (left > 0) b.textContent = `${text} ${left}s`;
  }
  b.disabled = !!options.disabled || !state.link.up;
  b.addEventListener("click", () => {
    if (options.ignore && options.ignore()) return;
    if (command) send(key, command);
  });
  return b;
}

function group(title, ...rows) {
  const g = document.createElement("section");
  g.className = "group";
  if (title) {
    const h = document.createElement("h2");
    h.textContent = title;
    g.append(h);
  }
  g.append(...rows.filter(Boolean));
  return g;
}

function row(...buttons) {
  const r = document.createElement("div");
  r.className = "row";
  r.append(...buttons);
  return r;
}

function caption(text, id) {
  const p = document.createElement("p");
  p.className = "caption";
  p.textContent = text;
  if (id) p.id = id;
  return p;
}

function inputRow(keyPrefix, latched, commandOf, ignore) {
  return row(...INPUTS.map(([code, name]) =>
    button(`${keyPrefix}-${code}`, name, commandOf(code),
      { latched: latched.includes(code), ignore: () => ignore(code) })));
}

function presetRow(r) {
  return row(...[0, 1, 2, 3].map((m) =>
    button(`preset-${m}`, `M${m + 1}`, `select-preset ${m}`, { latched: r.presetIndex === m })));
}

function timeRow(r, effectOf, disabledOf) {
  return row(...[0, 1, 2].map((t) =>
    button(`time-${t}`, `${t}S`, `set-transition ${t} ${effectOf(t)}`,
      { latched: r.transitionTime === t, disabled: disabledOf(t) })));
}

function switchModeRow(r, disabled) {
  const t = T();
  return row(
    button("mode-0", t.oneKey, "set-switch-mode 0", { latched: r.switchMode === 0, disabled }),
    button("mode-1", t.preselect, "set-switch-mode 1", { latched: r.switchMode !== 0, disabled }));
}

function autoOrTake(r) {
  if (r.switchMode) return button("take", "TAKE", "take", { latched: true });
  return button("auto", "AUTO", "vga-auto-adjust", { disabled: r.windowInput[0] !== 3 });
}

function inputCaptions(r) {
  const t = T();
  return [caption(t.current + (INPUT_NAMES[r.windowInput[0]] || ""), "current"),
    caption(t.preselected + (INPUT_NAMES[r.windowInput[1]] || ""), "preselected")];
}

function switcher(r) {
  const t = T();
  const pip = !!r.pipEnabled;
  const preselect = !!r.switchMode && !pip;
  const first = [r.windowInput[0]];
  if (preselect) first.push(r.windowInput[1]);
  const parts = [];
  parts.push(group(pip ? t.img1 : t.inputs,
    inputRow("input", first,
      (code) => (pip ? `set-layer-input 0 ${code}` : `select-input ${code}`),
      (code) => code === r.windowInput[0] || (preselect && code === r.windowInput[1])),
    row(...(pip ? [] : [autoOrTake(r)]),
      button("pip", "PIP", `set-pip ${pip ? "off" : "on"}`, { latched: pip })),
    ...(preselect ? inputCaptions(r) : [])));
  if (pip) {
    parts.push(group(t.pipInputs, inputRow("pip-input", [r.windowInput[1]],
      (code) => `set-layer-input 1 ${code}`, (code) => code === r.windowInput[1])));
    parts.push(group(t.memory, presetRow(r)));
    parts.push(group(t.up, row(
      button("up-0", t.img1, "set-top-layer 0", { latched: r.layerOrder === 0 }),
      button("up-1", t.img2, "set-top-layer 1", { latched: r.layerOrder === 1 }))));
  }
  parts.push(group(t.switchMode, switchModeRow(r, pip)));
  const wipesOff = WIPES_OFF.includes(r.resolution);
  const names = t.effects.slice();
  if ((state.version || 0) >= 115) names[2] = t.effectMiddle;
  parts.push(group(t.effect, row(...names.map((name, i) => {
    const e = i + 1;
    return button(`effect-${e}`, name, `set-transition ${e === 1 ? 0 : 1} ${e}`,
      { latched: r.transitionEffect === e, disabled: pip || (e >= 3 && wipesOff) });
  }))));
  const cut = r.transitionEffect === 1;
  parts.push(group(t.time, timeRow(r, () => r.transitionEffect,
    (time) => pip || (cut ? time !== 0 : time === 0))));
  return parts;
}

function mosaic(r) {
  const t = T();
  const preselect = !!r.switchMode;
  const latched = [r.windowInput[0]];
  if (preselect) latched.push(r.windowInput[1]);
  const outputs = r.appMode + 1;  // App. Mode 2 spreads over 2 outputs, and so on
  return [
    group(t.inputs,
      inputRow("input", latched, (code) => `select-input ${code}`,
        (code) => (!preselect && code === r.windowInput[0]) || (preselect && code === r.windowInput[1])),
      row(autoOrTake(r)), ...(preselect ? inputCaptions(r) : [])),
    group(t.switchMode, switchModeRow(r, false)),
    group(t.memory, presetRow(r)),
    group(t.output, row(...[0, 1, 2, 3].map((k) =>
      button(`output-${k}`, `OUT${k + 1}`, `select-output ${k}`,
        { latched: r.windowIndex === k, disabled: k >= outputs })))),
  ];
}

function layerText(r) {
  const l = r.windowLayer;
  if (!l) return "";
  return r.appMode === 4 ? [l[3], l[2], l[1], l[0]].map((i) => i + 1).join("->")
    : [l[0], l[1], l[2]].map((i) => i + 1).join("->");
}

// Images 1 and 2 form a pair, and 3 and 4: V1 and V2 exclude each other within a pair, and
// DVI and HDMI.
function blockedByPartner(r, image, code) {
  const partner = r.windowInput[image ^ 1];
  const excluded = { 5: 4, 4: 5, 2: 1, 1: 2 };
  return excluded[partner] === code;
}

function multiImage(r) {
  const t = T();
  const images = r.appMode === 4 ? 4 : 3;
  const top = r.windowLayer ? (r.appMode === 4 ? r.windowLayer[3] : r.windowLayer[0]) : -1;
  const parts = [group(t.memory, presetRow(r)),
    group(t.images, row(...[0, 1, 2, 3].map((n) => {
      const fourthIsOut = images === 3 && n === 3;
      return button(`image-${n}`, fourthIsOut ? "OUT4" : `IMG${n + 1}`, `select-output ${n}`,
        { latched: !fourthIsOut && r.windowIndex === n });
    })), caption(`${t.layers}: ${layerText(r)}`, "layers")),
    group(t.time, timeRow(r, () => 0, () => false))];
  for (let i = 0; i < images; i++) {
    parts.push(group(t.source(i + 1), row(...INPUTS.map(([code, name]) =>
      button(`source-${i}-${code}`, name, `set-image-input ${i} ${code}`,
        { latched: r.windowInput[i] === code,
          disabled: code !== r.windowInput[i] && blockedByPartner(r, i, code),
          ignore: () => code === r.windowInput[i] })))));
  }
  return parts;
}

// Built once per language and then only updated: a slider replaced under a finger would end
// the drag.
let slidersBuiltFor = null;

function pictureSliders(r) {
  const t = T();
  const sliders = [["brightness", t.brightness, 100, "set-brightness"],
    ["contrast", t.contrast, 100, "set-contrast"], ["colour", t.colour, 100, "set-colour"],
    ["outputBrightness", t.outputBrightness, 32, "set-output-brightness"]];
  const section = $("picture");
  if (slidersBuiltFor !== currentLanguage() || !section.firstChild) {
    slidersBuiltFor = currentLanguage();
    section.replaceChildren();
    const h = document.createElement("h2");
    h.textContent = t.picture;
    section.append(h);
    for (const [field, label, max, command] of sliders) {
      const wrap = document.createElement("div");
      wrap.className = "slider";
      const l = document.createElement("label");
      l.htmlFor = `slider-${field}`;
      l.textContent = `${label} (0~${max})`;
      const input = document.createElement("input");
      input.type = "range";
      input.id = `slider-${field}`;
      input.min = 0;
      input.max = max;
      const out = document.createElement("output");
      out.id = `value-${field}`;
      input.addEventListener("input", () => {
        sliding = { field, value: Number(input.value) };
        out.textContent = input.value;
      });
      // Sent once, when the finger lifts: the processor is paced by time.
      input.addEventListener("change", () => {
        sliding = null;
        send(`slider-${field}`, `${command} ${input.value}`);
      });
      wrap.append(l, input, out);
      section.append(wrap);
    }
  }
  for (const [field] of sliders) {
    const input = $(`slider-${field}`);
    const out = $(`value-${field}`);
    const key = `slider-${field}`;
    if (!(sliding && sliding.field === field)) {
      input.value = r[field] == null ? 0 : r[field];
      out.textContent = r[field] == null ? "–" : r[field];
    }
    input.disabled = !state.link.up || r[field] == null || pressed.has(key);
    input.classList.toggle("pending", pressed.has(key));
  }
}

function renderHeader() {
  const t = T();
  const r = state.record;
  document.documentElement.lang = currentLanguage() === "zh" ? "zh-CN" : "en";
  const link = $("link");
  link.className = `link ${state.link.up && !serverLost ? "up" : "down"}`;
  link.textContent = serverLost ? t.serverLost
    : state.link.up ? t.linkUp : `${t.linkDown}: ${state.link.text.replace(/^link down: /, "")}`;
  let mode = "";
  if (r && r.appMode != null) {
    mode = t.titles[r.appMode] || `App. Mode code ${r.appMode}`;
    const res = state.resolutions[r.resolution];
    if (res) mode += ` · ${t.resolution} ${res}`;
  }
  $("mode").textContent = mode;
  $("language").textContent = t.language;
  $("language").disabled = !state.link.up || pressed.has("language");
}

function renderActivity() {
  const t = T();
  const lines = [];
  for (const entry of [...pressed.values(), ...others.values()]) {
    const left = Math.ceil((entry.waitUntil - Date.now()) / 1000);
    lines.push(left > 0 ? t.waiting(entry.command, left)
      : entry.queued ? t.queued(entry.command) : t.sending(entry.command));
  }
  $("activity").hidden = lines.length === 0;
  $("activity").textContent = lines.join(" · ");
  $("message").hidden = !message;
  $("message").textContent = message;
}

function render() {
  renderHeader();
  renderActivity();
  const main = $("controls");
  const r = state.record;
  if (!r || r.appMode == null || !r.windowInput) {
    main.replaceChildren(caption(T().noRecord));
    $("picture").replaceChildren();
    slidersBuiltFor = null;
    return;
  }
  main.dataset.appMode = r.appMode;
  main.replaceChildren(...(r.appMode === 0 ? switcher(r) : r.appMode <= 3 ? mosaic(r) : multiImage(r)));
  pictureSliders(r);
}

function onCommand(event) {
  const mine = [...pressed.values()].find((p) => p.ref === event.ref);
  const entry = mine || others.get(event.ref) || { command: event.command, waitUntil: 0 };
  if (event.state === "waiting") {
    entry.waitUntil = Date.now() + event.waitMs;
    entry.queued = false;
  } else if (event.state === "queued") {
    entry.queued = true;
  } else {
    others.delete(event.ref);
    render();
    return;
  }
  if (!mine) others.set(event.ref, entry);
  render();
}

function connect() {
  const events = new EventSource("/api/events");
  events.addEventListener("state", (e) => {
    state = JSON.parse(e.data);
    serverLost = false;
    others.clear();
    for (const p of state.pending) {
      if (![...pressed.values()].some((m) => m.ref === p.ref)) {
        others.set(p.ref, { command: p.command, waitUntil: 0, queued: true });
      }
    }
    render();
  });
  events.addEventListener("record", (e) => {
    state.record = JSON.parse(e.data);
    render();
  });
  events.addEventListener("version", (e) => {
    state.version = JSON.parse(e.data);
    render();
  });
  events.addEventListener("link", (e) => {
    state.link = JSON.parse(e.data);
    render();
  });
  events.addEventListener("command", (e) => onCommand(JSON.parse(e.data)));
  // The browser reconnects on its own after a lost connection; the first event then is the
  // whole state again. After a refusal (a new server that forgot the login, too many
  // streams) it gives up, and the page starts over itself.
  events.addEventListener("error", async () => {
    serverLost = true;
    render();
    if (events.readyState !== EventSource.CLOSED) return;
    try {
      const response = await fetch("/api/status", { credentials: "same-origin" });
      if (response.status === 401) {
        location.href = "/login";
        return;
      }
    } catch (error) {
      // The server is away: try again below.
    }
    setTimeout(connect, 2000);
  });
}

$("language").addEventListener("click", () => {
  const next = currentLanguage() === "zh" ? "en" : "zh";
  language = null;
  send("language", `set-language ${next}`);
});
// The countdowns move on their own between events; only their texts change, so that a press
// never lands on a button that is being replaced.
setInterval(() => {
  if (!pressed.size && !others.size) return;
  renderActivity();
  for (const [key, entry] of pressed) {
    const b = document.querySelector(`button[data-key="${key}"]`);
    const left = Math.ceil((entry.waitUntil - Date.now()) / 1000);
    if (b) b.textContent = left > 0 ? `${b.dataset.label} ${left}s` : b.dataset.label;
  }
}, 500);
render();
connect();
