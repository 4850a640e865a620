// The browser test of the web build: serves the build's output folder on 127.0.0.1, opens the page
// in headless Chromium as a phone with a touch screen, walks the path a player takes (title page,
// two swipes up, tools menu, chord library, the picker to D major, play) with real touch events,
// and compares each stop with the native app's headless run of the same path. Then it changes an
// option in the page, reloads without leaving the options screen, and checks that the option is
// still set. It walks the same path on
// a tablet, opens both sideways and turns them (the upright layout, centred), goes back through
// three screens and out by the browser's back, lets the tuner hear a fake microphone and compares
// its readings with the desktop's of the same recording, refuses it the microphone, plays a video
// in the page, and reports
// what the first load cost. Prints "browser: N passed, N failed" last and
// exits with 1 when anything failed.
//
// Usage: node browser-test.mjs --web-dir DIR --native BIN --out DIR --node-modules DIR
//            [--page NAME] [--chromium PATH] [--device NAME] [--tablet-device NAME]
// The devices are what the native app stands for in the references: by default the browser device
// of each viewport ("390x844@3"), which is what the page itself is.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { parseArgs } from 'node:util';

import { changedBlocks, crop, distance } from './compare.mjs';
import {
  KEY_COLUMN_AT,
  KEY_ROWS_TO_D,
  STOPS,
  WHEEL_BAND_ABOVE_BOTTOM,
  WHEEL_ROW,
  dragLines,
  nativeReferences,
} from './native.mjs';
import { NOTES, NOTE_SECONDS, desktopReadings, medianByNote, writeTuningWav } from './microphone.mjs';
import { decodePng } from './png.mjs';
import { startServer } from './server.mjs';

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// The native app's --device for a browser viewport: its CSS size and device pixels per CSS pixel.
const viewportDevice = (v) => `${v.width}x${v.height}@${v.deviceScaleFactor}`;
const TABLET = { width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// Headless without a GPU, and quiet: no first-run pages, no background fetches or updates of its
// own that would add to the bytes and time measured. (puppeteer-core adds --headless=new too.)
const CHROMIUM_FLAGS = [
  '--headless',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  // WebGL on the CPU without a GPU: Chromium warns that it will stop falling back to it unasked.
  // This browser only ever opens our own page on the loopback interface.
  '--enable-unsafe-swiftshader',
];
const TITLE_TIMEOUT_MS = 60_000;
// A screenshot matches its reference when few blocks are far off; the thresholds leave room for
// the browser's own text rendering and scaling, not for a different screen.
const MATCH = { cols: 24, rows: 48, tolerance: 48 };
const MAX_MISMATCHED = 0.12;
// Looser, for telling when the title page has come up while it is still settling.
const TITLE_LOOK = { cols: 12, rows: 24, tolerance: 60, mismatched: 0.25 };

const { values: args } = parseArgs({
  options: {
    'web-dir': { type: 'string' },
    page: { type: 'string', default: 'strumora.html' },
    native: { type: 'string' },
    cli: { type: 'string' },
    device: { type: 'string', default: viewportDevice(PHONE) },
    'tablet-device': { type: 'string', default: viewportDevice(TABLET) },
    out: { type: 'string' },
    chromium: { type: 'string', default: process.env.CHROMIUM ?? '' },
    'node-modules': { type: 'string' },
    only: { type: 'string' },
  },
});
for (const name of ['web-dir', 'native', 'out', 'node-modules', 'chromium'])
  if (!args[name]) throw new Error(`browser test: --${name} is missing`);

const require = createRequire(path.join(path.resolve(args['node-modules']), '..', 'loader.cjs'));
const puppeteer = require('puppeteer-core');

const out = path.resolve(args.out);
fs.mkdirSync(out, { recursive: true });
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'strumora-browser-'));

// ---------------------------------------------------------------- results

const results = [];
function check(name, ok, detail = '') {
  results.push({ name, ok });
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ` (${detail})` : ''}`);
  return ok;
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const fmt = (d) => `mean ${d.mean.toFixed(1)}, ${(100 * d.mismatched).toFixed(1)} % of blocks off`;

// ---------------------------------------------------------------- the page

// Where the shown object with that id lies, in CSS pixels, as the page reports it; null when the
// object is not shown.
async function bounds(page, id) {
  return page.evaluate((name) => (typeof window.strumoraBounds === 'function' ? window.strumoraBounds(name) : undefined), id);
}

async function tap(page, id) {
  const b = await bounds(page, id);
  if (b === undefined) throw new Error('the page has no window.strumoraBounds(id) to aim touches with');
  if (!b) throw new Error(`the page shows no object with id ${id}`);
  await page.touchscreen.tap(b.x + b.width / 2, b.y + b.height / 2);
}

// Where the content area lies in the viewport, in CSS pixels: the content of the device the page
// stands for (the same as the native reference's) fitted into the canvas and centred, as the app
// letterboxes it (for the viewport's own device that is the whole canvas).
async function contentFrame(page, content) {
  const r = await page.evaluate(() => {
    const canvas = document.querySelector('canvas');
    if (!canvas) return null;
    const b = canvas.getBoundingClientRect();
    return { x: b.left, y: b.top, width: b.width, height: b.height };
  });
  if (!r) throw new Error('the page has no canvas');
  const scale = Math.min(r.width / content.width, r.height / content.height);
  return {
    x: r.x + (r.width - content.width * scale) / 2,
    y: r.y + (r.height - content.height * scale) / 2,
    width: content.width * scale,
    height: content.height * scale,
    content,
  };
}

// On the viewport's own device the content area is the whole viewport: no letterbox bars, no strip
// left for a notch. (Another --device is letterboxed on purpose, so this only holds for that one.)
function checkFillsViewport(name, frame, viewport, device) {
  if (device !== viewportDevice(viewport)) return;
  const off = Math.max(Math.abs(frame.x), Math.abs(frame.y), Math.abs(frame.width - viewport.width), Math.abs(frame.height - viewport.height));
  check(`${name}: the content fills the ${viewport.width}x${viewport.height} viewport`, off < 1,
    `content ${frame.content.width.toFixed(1)}x${frame.content.height.toFixed(1)} units at ${frame.x.toFixed(1)},${frame.y.toFixed(1)} size ${frame.width.toFixed(1)}x${frame.height.toFixed(1)} CSS px`);
}

// The same slow drag as the native run's, in content units mapped onto the canvas.
async function drag(page, frame, x, y0, y1) {
  const sx = frame.width / frame.content.width;
  const sy = frame.height / frame.content.height;
  const at = (cx, cy) => [frame.x + cx * sx, frame.y + cy * sy];
  for (const line of dragLines(x, y0, y1)) {
    const [verb, a, b, c] = line.split(' ');
    if (verb === 'wait') await sleep(Number(a));
    else if (a === 'began') await page.touchscreen.touchStart(...at(Number(b), Number(c)));
    else if (a === 'moved') await page.touchscreen.touchMove(...at(Number(b), Number(c)));
    else await page.touchscreen.touchEnd();
  }
}

// Saves the viewport as name.png and returns the content area's part of it (the whole viewport
// without a frame), which is what the native screenshot of the same device shows.
async function shot(page, name, frame = null) {
  const file = path.join(out, `${name}.png`);
  const img = decodePng(Buffer.from(await page.screenshot({ path: file })), file);
  if (!frame) return img;
  const k = page.viewport().deviceScaleFactor;
  return crop(img, frame.x * k, frame.y * k, frame.width * k, frame.height * k);
}

// Waits for the title page and returns { ms, firstFrameMs }: ms from the page request until a
// photograph of the viewport at a tenth of its size, taken every few tens of milliseconds, has come
// back looking like the native title page; firstFrameMs the page's own record of its first shown frame
// (window.strumoraFirstFrameAt, on the page's clock that starts at the request), when it has one.
// Null when the title does not come in time.
async function titleFrame(page, titleRef, requestedAt) {
  const deadline = performance.now() + TITLE_TIMEOUT_MS;
  const viewport = page.viewport();
  while (performance.now() < deadline) {
    const small = await page
      .screenshot({ clip: { x: 0, y: 0, width: viewport.width, height: viewport.height, scale: 0.1 } })
      .catch(() => null);
    // When the picture has come back: an upper bound of when the frame it shows was drawn.
    const taken = performance.now();
    if (small && distance(decodePng(Buffer.from(small)), titleRef, TITLE_LOOK).mismatched <= TITLE_LOOK.mismatched) {
      const firstFrameMs = await page.evaluate(() =>
        typeof window.strumoraFirstFrameAt === 'number' ? window.strumoraFirstFrameAt : null);
      return { ms: taken - requestedAt, firstFrameMs };
    }
    await sleep(40);
  }
  return null;
}

// Opens the page and waits for the title page (see titleFrame).
async function load(page, url, titleRef, what) {
  const requestedAt = performance.now();
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  const at = await titleFrame(page, titleRef, requestedAt);
  if (at === null) throw new Error(`${what}: no title page within ${TITLE_TIMEOUT_MS / 1000} s`);
  return { ...at, requestedAt };
}

function newPage(browser, viewport, log) {
  return browser.newPage().then(async (page) => {
    await page.setViewport(viewport);
    page.on('console', (m) => log.push(`[${m.type()}] ${m.text()}`));
    page.on('pageerror', (e) => log.push(`[pageerror] ${e.message}`));
    page.on('requestfailed', (r) => log.push(`[requestfailed] ${r.url()} ${r.failure()?.errorText ?? ''}`));
    return page;
  });
}

// ---------------------------------------------------------------- the run

// Compares a web screenshot with its native reference, and checks that it is nearer to that
// reference than to any other stop's (so a stuck or blank page cannot pass on a lenient threshold).
function matchStop(label, stop, web, refs) {
  const own = distance(web, refs[stop], MATCH);
  let nearest = stop;
  let nearestMean = own.mean;
  for (const other of STOPS) {
    if (other === stop || other === 'playing' || (stop === 'playing' && other === 'chords_d')) continue;
    const d = distance(web, refs[other], MATCH);
    if (d.mean < nearestMean) {
      nearest = other;
      nearestMean = d.mean;
    }
  }
  check(`${label}: looks like the native ${stop}`, own.mismatched <= MAX_MISMATCHED && nearest === stop,
    `${fmt(own)}${nearest === stop ? '' : `; nearer to the native ${nearest}`}`);
}

// Where the native screen changed from before to after, the web screenshot must show the after.
function showsChange(label, { before, after, web, rect }) {
  const blocks = changedBlocks(before, after, { ...MATCH, rect });
  const toAfter = distance(web, after, { ...MATCH, rect, only: blocks });
  const toBefore = distance(web, before, { ...MATCH, rect, only: blocks });
  check(label, blocks.length > 0 && toAfter.mismatched <= 0.25 && toAfter.mean < toBefore.mean / 2,
    `${blocks.length} blocks; to the native after: ${fmt(toAfter)}; before: ${fmt(toBefore)}`);
}

async function phoneRun(browser, server, refs, sizes, log) {
  const page = await newPage(browser, PHONE, log);
  const url = server.url + args.page;
  const title = await load(page, url, refs.title, 'phone');
  // What the page asked for before it drew: the requests that came in before its first frame (the
  // page's record of it, else the title's photograph), on the server's clock.
  const drawnAt = server.at(title.requestedAt + (title.firstFrameMs ?? title.ms));
  const firstLoad = server.measureGzip(server.log.filter((r) => r.at <= drawnAt && r.status === 200));
  const later = server.measureGzip(server.log.filter((r) => r.at > drawnAt && r.status === 200));
  const frame = await contentFrame(page, sizes.phone);
  checkFillsViewport('phone', frame, PHONE, args.device);

  const webShots = {};
  await sleep(3000);
  webShots.title = await shot(page, 'phone_title', frame);
  const x = Math.round(frame.content.width / 2);
  await drag(page, frame, x, frame.content.height - 80, 60);
  await sleep(600);
  await drag(page, frame, x, frame.content.height - 80, 60);
  await sleep(1200);
  webShots.scrolled = await shot(page, 'phone_title_scrolled', frame);
  await checkFirstScreenComplete(page, 'phone');
  await tap(page, 'tools_lt');
  await sleep(800);
  await tap(page, 'help');
  await sleep(500);
  webShots.tools = await shot(page, 'phone_tools_menu', frame);
  await tap(page, 'chords_lt');
  await sleep(900);
  webShots.chords_c = await shot(page, 'phone_chord_library_c_major', frame);
  await tap(page, 'pickerOpen');
  await sleep(500);
  const wheel = {
    x: frame.x + frame.content.width * KEY_COLUMN_AT * (frame.width / frame.content.width),
    y: frame.y + (frame.content.height - WHEEL_BAND_ABOVE_BOTTOM + WHEEL_ROW * KEY_ROWS_TO_D) * (frame.height / frame.content.height),
  };
  await page.touchscreen.tap(wheel.x, wheel.y);
  await sleep(500);
  await tap(page, 'pickerClose');
  await sleep(900);
  webShots.chords_d = await shot(page, 'phone_chord_library_d_major', frame);
  // The sounds come in a second package after the first frame; play is silent until it is there.
  const soundsArrived = await page
    .waitForFunction(() => window.strumoraLaterLoaded === true, { timeout: 30_000, polling: 50 })
    .then(() => true, () => false);
  check('the sounds arrive after the first frame', soundsArrived);
  // A screen of 3 pixels per content unit then fetches the @4x images, and the screens drawn
  // after they arrived use them.
  const sharpArrived = await page
    .waitForFunction(() => window.strumoraSharpLoaded === true, { timeout: 30_000, polling: 50 })
    .then(() => true, () => false);
  const sounds = server.log.find((r) => r.path.endsWith('/strumora-later.data') && r.status === 200);
  const sharp = server.log.find((r) => r.path.endsWith('/strumora-sharp.data') && r.status === 200);
  check('phone: the @4x images are fetched after the first frame and the sounds',
    sharpArrived && sharp && sounds && sharp.at > drawnAt && sharp.at > sounds.at,
    sharp ? `at ${Math.round(sharp.at)} ms, sounds at ${Math.round(sounds?.at ?? -1)} ms` : 'never fetched');
  if (sounds && !later.some((r) => r.path === sounds.path)) later.push(...server.measureGzip([sounds]));
  if (sharp) later.push(...server.measureGzip([sharp]));
  // A meter on the page's audio output: the loudest sample the app hands to the browser from now on.
  // It listens after SDL's own handler, which has filled the buffer by then.
  const metered = await page.evaluate(() => {
    const node = window.Module?.SDL2?.audio?.scriptProcessorNode;
    if (!node) return false;
    window.strumoraTestPeak = 0;
    node.addEventListener('audioprocess', (e) => {
      for (let c = 0; c < e.outputBuffer.numberOfChannels; ++c)
        for (const v of e.outputBuffer.getChannelData(c)) window.strumoraTestPeak = Math.max(window.strumoraTestPeak, Math.abs(v));
    });
    return true;
  });
  await tap(page, 'play');
  const tapped = performance.now();
  // The pause button stands in for play while the chord sounds (a slow machine may take a while to
  // start it).
  const pauseShown = await page
    .waitForFunction(() => Boolean(window.strumoraBounds?.('pause')), { timeout: 3000, polling: 20 })
    .then(() => true, () => false);
  await sleep(Math.max(0, 400 - (performance.now() - tapped)));
  webShots.playing = await shot(page, 'phone_chord_library_playing', frame);

  for (const stop of STOPS) matchStop(`phone ${stop}`, stop, webShots[stop], refs);

  // The dots: where the native C major and D major differ on the fretboard, the web D major must
  // show what the native D major shows. Likewise where play changes the button row of the native
  // screen (play becomes pause); the strummed strings move on with time, so they are left out.
  showsChange('chord library: D major shows its dots where the native one does',
    { before: refs.chords_c, after: refs.chords_d, web: webShots.chords_d, rect: { x0: 0.15, y0: 0.12, x1: 0.85, y1: 0.8 } });
  showsChange('play: the play button turns into pause as the native one does',
    { before: refs.chords_d, after: refs.playing, web: webShots.playing, rect: { x0: 0.6, y0: 0.8, x1: 1, y1: 0.95 } });

  // Play: the play button becomes the pause button, and the page's audio runs.
  await sleep(600);
  const audio = await page.evaluate(() => ({
    state: window.Module?.SDL2?.audioContext?.state ?? 'none',
    peak: window.strumoraTestPeak ?? 0,
  }));
  check('play: the pause button is shown', pauseShown);
  check('play: the audio context runs', audio.state === 'running', `state ${audio.state}`);
  check('play: the strum reaches the audio output', metered && audio.peak > 0.02,
    metered ? `peak ${audio.peak.toFixed(3)}` : 'no audio output node on the page');
  const switched = await page.evaluate(() => window.strumoraSharperImages ?? 0);
  await page.close();
  check('phone: the screens drawn after they arrived use the @4x images', switched > 0,
    `${switched} images switched`);
  return { title, firstLoad, later };
}

// A check box set in the options screen stays set after a reload of the page while the options
// screen is still shown.
async function preferenceRun(browser, server, refs, sizes, log) {
  const page = await newPage(browser, PHONE, log);
  const url = server.url + args.page;
  const box = 'optionChordNotes';
  const openOptions = async () => {
    const frame = await contentFrame(page, sizes.phone);
    const x = Math.round(frame.content.width / 2);
    await sleep(1500);
    await drag(page, frame, x, frame.content.height - 80, 60);
    await sleep(600);
    await drag(page, frame, x, frame.content.height - 80, 60);
    await sleep(1200);
    await tap(page, 'options_lt');
    await sleep(900);
  };
  const boxShot = async (name) => {
    const b = await bounds(page, box);
    if (!b) throw new Error(`the options screen shows no ${box} check box`);
    const img = await shot(page, name);
    const vw = PHONE.width;
    const vh = PHONE.height;
    return { img, rect: { x0: b.x / vw, y0: b.y / vh, x1: (b.x + b.width) / vw, y1: (b.y + b.height) / vh } };
  };

  await load(page, url, refs.title, 'preferences');
  await openOptions();
  const before = await boxShot('phone_options_before');
  const storesBefore = await page.evaluate(() => window.strumoraStores | 0);
  await tap(page, box);
  await sleep(400);
  const after = await boxShot('phone_options_after');
  // Reloaded without leaving the screen: the option is stored as it changes.
  const stored = await page
    .waitForFunction((n) => (window.strumoraStores | 0) > n, { timeout: 5000, polling: 50 }, storesBefore)
    .then(() => true, () => false);
  check('options: the change reaches the browser store without leaving the screen', stored);
  const reloadedAt = performance.now();
  await page.reload({ waitUntil: 'domcontentloaded' });
  if ((await titleFrame(page, refs.title, reloadedAt)) === null) throw new Error('preferences: no title frame after the reload');
  await openOptions();
  const reloaded = await boxShot('phone_options_reloaded');

  const cmp = { cols: 4, rows: 4, tolerance: 40, rect: after.rect };
  const flipped = distance(before.img, after.img, cmp);
  const kept = distance(reloaded.img, after.img, cmp);
  check('options: touching the check box changes it', flipped.mismatched > 0.2, fmt(flipped));
  check('options: the check box is still set after a reload', kept.mismatched < 0.1 && kept.mean < flipped.mean / 3, fmt(kept));
  await page.close();
}

// Waits until the page has shown the title (by the scene it reports, not by its look, which a
// letterboxed page does not share with the reference) and gives it time to settle.
async function untilTitle(page, what) {
  const shown = await page
    .waitForFunction(() => window.strumoraScene === 'scenes.title' && window.strumoraFrames > 0,
      { timeout: TITLE_TIMEOUT_MS, polling: 50 })
    .then(() => true, () => false);
  if (!shown) throw new Error(`${what}: no title page within ${TITLE_TIMEOUT_MS / 1000} s`);
  await sleep(3000);
}

// A device held sideways: the page opens in landscape and shows the upright layout centred, turns
// upright and fills the screen, turns back, and each time looks like the native upright screen.
// The tools menu is reached and compared in landscape and again after a turn.
async function orientationRun(browser, server, refs, size, upright, label, log) {
  const context = await browser.createBrowserContext();
  const sideways = { ...upright, width: upright.height, height: upright.width, isLandscape: true };
  const page = await newPage(context, sideways, log);
  await page.goto(server.url + args.page, { waitUntil: 'domcontentloaded' });
  await untilTitle(page, `${label} landscape`);
  const compare = async (name, stop) => {
    const frame = await contentFrame(page, size);
    const web = await shot(page, `${label}_${name}`, frame);
    // The crop is where the centred content must be: matching the native screen there is the test.
    matchStop(`${label} ${name} (content at ${frame.x.toFixed(1)},${frame.y.toFixed(1)} size ${frame.width.toFixed(1)}x${frame.height.toFixed(1)} CSS px)`, stop, web, refs);
    return frame;
  };
  const turn = async (viewport) => {
    await page.setViewport(viewport);
    await sleep(1000);
  };
  let frame = await compare('landscape_title', 'title');
  check(`${label}: opened sideways, the upright layout sits between bars`, frame.width < sideways.width * 0.75,
    `${frame.width.toFixed(1)} of ${sideways.width} CSS px wide`);
  await turn(upright);
  frame = await compare('turned_upright_title', 'title');
  checkFillsViewport(`${label} turned upright`, frame, upright, viewportDevice(upright));
  await turn(sideways);
  frame = await compare('turned_sideways_title', 'title');
  // The tools menu, reached by touch in landscape, and turned.
  const x = Math.round(frame.content.width / 2);
  await drag(page, frame, x, frame.content.height - 80, 60);
  await sleep(600);
  await drag(page, frame, x, frame.content.height - 80, 60);
  await sleep(1200);
  await tap(page, 'tools_lt');
  await sleep(800);
  await tap(page, 'help');
  await sleep(500);
  await compare('landscape_tools_menu', 'tools');
  await turn(upright);
  await compare('turned_upright_tools_menu', 'tools');
  await context.close();
}

// The back gesture: the browser's back goes back a screen at a time, and on the title leaves the
// app for the page that was open before it.
async function backRun(browser, server, sizes, log) {
  const context = await browser.createBrowserContext();
  const page = await newPage(context, PHONE, log);
  await page.goto('about:blank');
  await page.goto(server.url + args.page, { waitUntil: 'domcontentloaded' });
  await untilTitle(page, 'back gesture');
  const frame = await contentFrame(page, sizes.phone);
  const scene = () => page.evaluate(() => window.strumoraScene);
  const until = (name) => page
    .waitForFunction((n) => window.strumoraScene === n, { timeout: 5000, polling: 50 }, name)
    .then(() => true, () => false);
  const x = Math.round(frame.content.width / 2);
  await drag(page, frame, x, frame.content.height - 80, 60);
  await sleep(600);
  await drag(page, frame, x, frame.content.height - 80, 60);
  await sleep(1200);
  await tap(page, 'tools_lt');
  await sleep(800);
  await tap(page, 'help');
  await sleep(500);
  await tap(page, 'chords_lt');
  const entered = await until('scenes.chordLibrary');
  check('back gesture: title, tools menu, chord library entered', entered, `on ${await scene()}`);
  await sleep(900);
  const back = () => page.evaluate(() => window.history.back());
  for (const to of ['scenes.toolsMenu', 'scenes.title']) {
    await back();
    const arrived = await until(to);
    check(`back gesture: back to ${to}`, arrived, `on ${await scene()}`);
    await sleep(900);
  }
  await back();
  let left = false;
  for (let i = 0; i < 100 && !left; ++i) {
    await sleep(50);
    left = page.url() === 'about:blank';
  }
  check('back gesture: back on the title leaves the app', left, page.url());
  await context.close();
}

// The practice log in the page's SQLite: a session of touches on the chord library is recorded when
// the screen is left, reaches the browser's store, and the progress screen shows it after a reload;
// the page has asked the browser to keep its storage.
async function practiceLogRun(browser, server, sizes, log) {
  const context = await browser.createBrowserContext();
  const page = await newPage(context, PHONE, log);
  await page.goto(server.url + args.page, { waitUntil: 'domcontentloaded' });
  await untilTitle(page, 'practice log');
  let frame = await contentFrame(page, sizes.phone);
  const x = Math.round(frame.content.width / 2);
  const until = (name) => page
    .waitForFunction((n) => window.strumoraScene === n, { timeout: 5000, polling: 50 }, name)
    .then(() => true, () => false);
  await toChordLibrary(page, frame);
  check('practice log: chord library entered', await until('scenes.chordLibrary'));
  // Fourteen seconds of touches on the board: more than the ten a session needs.
  for (let i = 0; i < 8; ++i) {
    await page.touchscreen.tap(frame.x + frame.width / 2, frame.y + frame.height * 0.55);
    await sleep(2000);
  }
  const storesBefore = await page.evaluate(() => window.strumoraStores | 0);
  await tap(page, 'back');
  check('practice log: back on the tools menu', await until('scenes.toolsMenu'));
  const stored = await page
    .waitForFunction((n) => (window.strumoraStores | 0) > n, { timeout: 5000, polling: 50 }, storesBefore)
    .then(() => true, () => false);
  check('practice log: the recorded session reaches the browser store', stored);
  const persisted = await page
    .waitForFunction(() => typeof window.strumoraPersisted === 'boolean', { timeout: 5000, polling: 50 })
    .then(() => page.evaluate(() => window.strumoraPersisted), () => undefined);
  check('practice log: the page asked the browser to keep its storage', typeof persisted === 'boolean',
    `answer ${persisted}`);

  await page.reload({ waitUntil: 'domcontentloaded' });
  await untilTitle(page, 'practice log after the reload');
  frame = await contentFrame(page, sizes.phone);
  await drag(page, frame, x, frame.content.height - 80, 60);
  await sleep(600);
  await drag(page, frame, x, frame.content.height - 80, 60);
  await sleep(1200);
  await tap(page, 'tools_lt');
  await sleep(800);
  await tap(page, 'help');  // the tools menu's help, shown on its first visit of a run
  await sleep(500);
  for (let i = 0; i < 2; ++i) {
    await drag(page, frame, x, frame.content.height - 80, 60);
    await sleep(1500);
  }
  await tap(page, 'progress_lt');
  check('practice log: the progress screen opens after the reload', await until('scenes.progress'),
    `on ${await page.evaluate(() => window.strumoraScene)}`);
  await sleep(900);
  await shot(page, 'phone_progress_reloaded');
  check('practice log: the progress screen shows the session after a reload',
    (await bounds(page, 'streaks')) !== null && (await bounds(page, 'noPractice')) === null);
  await context.close();
}

// The title, scrolled or not, draws only files of the first download: it asked for none that was
// still on its way (the page records each such file in strumoraAskedEarly).
async function checkFirstScreenComplete(page, label) {
  const early = await page.evaluate(() => window.strumoraAskedEarly ?? []);
  check(`${label}: the title needs nothing that comes after the first download`, early.length === 0,
    early.length ? `asked early for ${early.join(' ')}` : 'nothing asked early');
}

// A screen opened before the other screens' files have come waits on the title, the page saying it
// is still loading, and opens once they are in.
async function screensHeldRun(browser, server, sizes, log) {
  const context = await browser.createBrowserContext();
  const page = await newPage(context, PHONE, log);
  await page.setBypassServiceWorker(true);
  await page.setRequestInterception(true);
  let held = null;
  page.on('request', (request) => {
    if (request.url().endsWith('/strumora-screens.data') && held === null) held = request;
    else request.continue();
  });
  await page.goto(server.url + args.page, { waitUntil: 'domcontentloaded' });
  await untilTitle(page, 'screens held');
  const frame = await contentFrame(page, sizes.phone);
  const x = Math.round(frame.content.width / 2);
  await drag(page, frame, x, frame.content.height - 80, 60);
  await sleep(600);
  await drag(page, frame, x, frame.content.height - 80, 60);
  await sleep(1200);
  await checkFirstScreenComplete(page, 'screens held');
  await tap(page, 'tools_lt');
  await sleep(1500);
  const waiting = await page.evaluate(() => ({
    scene: window.strumoraScene,
    waitingFor: window.strumoraWaitingFor ?? '',
    notice: document.getElementById('notice')?.style.display === 'block' ? document.getElementById('notice').textContent : '',
  }));
  await shot(page, 'phone_screen_waiting');
  check('screens on their way: the tools menu waits on the title, the page saying it is loading',
    held !== null && waiting.scene === 'scenes.title' && waiting.waitingFor !== '' && waiting.notice.startsWith('Still loading'),
    `on ${waiting.scene}, waiting for "${waiting.waitingFor}", notice "${waiting.notice}"`);
  if (held) await held.continue();
  const opened = await page
    .waitForFunction(() => window.strumoraScene !== 'scenes.title' && window.strumoraScreensLoaded === true &&
      window.strumoraWaitingFor === '', { timeout: 15_000, polling: 50 })
    .then(() => true, () => false);
  const after = await page.evaluate(() => ({
    scene: window.strumoraScene,
    notice: document.getElementById('notice')?.style.display ?? '',
  }));
  check('screens arrived: the waiting screen opens and the notice goes',
    opened && after.scene === waiting.waitingFor && after.notice === 'none', `on ${after.scene}, notice ${after.notice}`);
  await context.close();
}

// Play before the sounds have come says that they are still loading; once their fetch has failed,
// play says that they could not be loaded.
async function soundsBlockedRun(browser, server, sizes, log) {
  const context = await browser.createBrowserContext();
  const page = await newPage(context, PHONE, log);
  // The page's own fetches, not its service worker's (which would fetch the sounds for its cache).
  await page.setBypassServiceWorker(true);
  await page.setRequestInterception(true);
  let held = null;
  page.on('request', (request) => {
    if (request.url().endsWith('/strumora-later.data')) held = request;
    else request.continue();
  });
  await page.goto(server.url + args.page, { waitUntil: 'domcontentloaded' });
  await untilTitle(page, 'sounds blocked');
  const frame = await contentFrame(page, sizes.phone);
  const x = Math.round(frame.content.width / 2);
  await drag(page, frame, x, frame.content.height - 80, 60);
  await sleep(600);
  await drag(page, frame, x, frame.content.height - 80, 60);
  await sleep(1200);
  await tap(page, 'tools_lt');
  await sleep(800);
  await tap(page, 'help');
  await sleep(500);
  await tap(page, 'chords_lt');
  await sleep(900);
  const notice = async () => {
    await sleep(1500);
    return page.evaluate(() => {
      const element = document.getElementById('notice');
      return { text: window.strumoraSoundNotice ?? '', shown: Boolean(element && element.style.display === 'block') };
    });
  };
  await tap(page, 'play');
  const loading = await notice();
  await shot(page, 'phone_sounds_loading');
  check('sounds on their way: play says they are still loading',
    held !== null && loading.shown && loading.text === 'Sounds are still loading', `"${loading.text}"`);
  if (held) await held.abort('failed');
  await sleep(500);
  await tap(page, 'pause').catch(() => {});
  await sleep(500);
  await tap(page, 'play');
  const failed = await notice();
  await shot(page, 'phone_sounds_failed');
  check('sounds blocked: play says they could not be loaded',
    failed.shown && failed.text.startsWith('Sounds could not be loaded') && failed.text.includes('reload'), `"${failed.text}"`);
  await context.close();
}

// Songs into the page: one picked with the file chooser that the song list's Import button opens,
// one dropped on the page, and a file that is no song refused, each as the desktop imports it.
async function importRun(browser, server, sizes, log) {
  const context = await browser.createBrowserContext();
  const page = await newPage(context, PHONE, log);
  await page.goto(server.url + args.page, { waitUntil: 'domcontentloaded' });
  await untilTitle(page, 'import');
  const frame = await contentFrame(page, sizes.phone);
  const x = Math.round(frame.content.width / 2);
  const onScreen = async (id) => {
    const b = await bounds(page, id);
    return Boolean(b) && b.y >= frame.y && b.y + b.height <= frame.y + frame.height;
  };
  const openSongList = async (when) => {
    await drag(page, frame, x, frame.content.height - 80, 60);
    await sleep(600);
    await drag(page, frame, x, frame.content.height - 80, 60);
    await sleep(1200);
    await tap(page, 'tools_lt');
    await sleep(800);
    // The tools menu's help shows the first time only.
    if (await bounds(page, 'helpOverlay')) {
      await tap(page, 'help');
      await sleep(500);
    }
    // The Songs entry is further down the menu.
    for (let i = 0; i < 4 && !(await onScreen('songs_lt')); ++i) {
      await drag(page, frame, x, frame.content.height - 80, 100);
      await sleep(800);
    }
    await tap(page, 'songs_lt');
    const opened = await page
      .waitForFunction(() => window.strumoraScene === 'scenes.songs', { timeout: 5000, polling: 50 })
      .then(() => true, () => false);
    check(`import: the song list opens${when}`, opened, `on ${await page.evaluate(() => window.strumoraScene)}`);
    await sleep(900);
  };
  await openSongList('');
  const imported = (count) => page
    .waitForFunction((n) => (window.strumoraImports | 0) >= n, { timeout: 5000, polling: 50 }, count)
    .then(() => true, () => false);
  const rows = async () => {
    let count = 0;
    while (await bounds(page, `song${count + 1}`)) ++count;
    return count;
  };
  const shipped = await rows();
  // Each import is answered with an alert (its words are checked natively); OK closes it.
  const alerted = async (what) => {
    const shown = await page
      .waitForFunction(() => Boolean(window.strumoraBounds('alertButton1')), { timeout: 5000, polling: 50 })
      .then(() => true, () => false);
    check(`import: an alert tells the player ${what}`, shown);
    if (shown) await tap(page, 'alertButton1');
    await sleep(400);
  };

  const picked = path.join(work, 'Picked Tune.txt');
  fs.writeFileSync(picked, 'Picked Tune\n\nC       G\nAll the day\n');
  const [chooser] = await Promise.all([
    page.waitForFileChooser({ timeout: 5000 }),
    tap(page, 'importSongs'),
  ]);
  await chooser.accept([picked]);
  const afterPick = (await imported(1)) ? (await sleep(300), await rows()) : shipped;
  check('import: a picked file is imported and listed', shipped > 0 && afterPick === shipped + 1,
    `${shipped} songs, then ${afterPick}`);
  await alerted('the picked song was imported');

  const drop = (name, bytes) => page.evaluate((fileName, content) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(content)], fileName));
    const canvas = document.querySelector('canvas');
    for (const type of ['dragenter', 'dragover', 'drop'])
      canvas.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, name, [...bytes]);
  await drop('Dropped.cho', Buffer.from('{title: Dropped Tune}\n[F]Over the [C]hill\n'));
  const afterDrop = (await imported(2)) ? (await sleep(300), await rows()) : afterPick;
  check('import: a file dropped on the page is imported and listed', afterDrop === afterPick + 1,
    `${afterPick} songs, then ${afterDrop}`);
  await alerted('the dropped song was imported');
  await drop('binary.cho', Buffer.from([0, 1, 2, 3]));
  const afterBinary = (await imported(3)) ? (await sleep(300), await rows()) : -1;
  check('import: a dropped file that is no song is refused, nothing stored', afterBinary === afterDrop,
    `${afterDrop} songs, then ${afterBinary}`);
  await alerted('why the file was refused');
  await shot(page, 'phone_songs_imported', frame);

  // The imported songs are in the browser's store: a reload lists them again.
  const storedOnce = await page
    .waitForFunction(() => (window.strumoraStores | 0) > 0, { timeout: 5000, polling: 50 })
    .then(() => true, () => false);
  await sleep(500);
  await page.reload({ waitUntil: 'domcontentloaded' });
  await untilTitle(page, 'import reload');
  await openSongList(' after a reload');
  const afterReload = await rows();
  check('import: the imported songs are still there after a reload', storedOnce && afterReload === afterDrop,
    `${afterDrop} songs, then ${afterReload}`);

  // Export in a browser offers the sheet as a download: an SVG file lands in the downloads folder.
  const downloads = fs.mkdtempSync(path.join(work, 'downloads-'));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', {
    behavior: 'allow', downloadPath: downloads, browserContextId: context.id, eventsEnabled: true });
  await tap(page, 'song1');
  await sleep(600);
  await tap(page, 'export');
  let sheet = '';
  for (let i = 0; i < 50 && !sheet; ++i) {
    await sleep(100);
    const done = fs.readdirSync(downloads).filter((f) => f.endsWith('.svg'));
    if (done.length) sheet = fs.readFileSync(path.join(downloads, done[0]), 'utf8');
  }
  check('export: the sheet is downloaded as an SVG file', sheet.includes('<svg'),
    `downloads: ${fs.readdirSync(downloads).join(', ') || 'none'}`);
  await alerted('where the sheet went');

  // The browser's back over a held chord's fingerings closes them, then the song, then the tool.
  const chord = await bounds(page, 'chord1');
  if (chord) {
    await page.touchscreen.touchStart(chord.x + chord.width / 2, chord.y + chord.height / 2);
    await sleep(800);
    await page.touchscreen.touchEnd();
    await sleep(300);
  }
  check('back gesture: a held chord shows its fingerings', Boolean(await bounds(page, 'fingerings')));
  const back = async () => {
    await page.evaluate(() => window.history.back());
    await sleep(900);
  };
  await back();
  check('back gesture: back closes the fingerings, the song stays',
    !(await bounds(page, 'fingerings')) && Boolean(await bounds(page, 'songSheet')));
  await back();
  check('back gesture: back again closes the song', !(await bounds(page, 'songSheet')) &&
    Boolean(await bounds(page, 'song1')), `on ${await page.evaluate(() => window.strumoraScene)}`);
  await back();
  check('back gesture: back from the song list leaves the tool',
    (await page.evaluate(() => window.strumoraScene)) === 'scenes.toolsMenu');
  await context.close();
}

// From the title into the tuner by touch, listening in chromatic mode (any note named, no string).
async function toTunerListening(page, frame) {
  const x = Math.round(frame.content.width / 2);
  await drag(page, frame, x, frame.content.height - 80, 60);
  await sleep(600);
  await drag(page, frame, x, frame.content.height - 80, 60);
  await sleep(1200);
  await tap(page, 'tools_lt');
  await sleep(800);
  await tap(page, 'help');
  await sleep(500);
  await tap(page, 'tuner_lt');
  await sleep(900);
  await tap(page, 'listen');
  await sleep(600);
}

// The tuner in a browser of its own whose microphone is a recording we make (a steady A4, then the
// open strings of every tuning): the capture is asked for with echo cancellation, noise
// suppression and automatic gain off, arrives without a gap at the pace of the clock, and each
// note reads within 1 cent of what the desktop reads of the same file. The page shows whole cents,
// so the browser's median of those is held to the desktop's median. Then a page refused the
// microphone says how to allow it.
async function microphoneRun(sizes, log) {
  const wav = path.join(work, 'tuning.wav');
  writeTuningWav(wav);
  const cli = args.cli ?? path.join(path.dirname(args.native), 'strumora-cli');
  const desktop = desktopReadings(cli, wav);
  const browser = await puppeteer.launch({
    executablePath: args.chromium,
    headless: true,
    args: [...CHROMIUM_FLAGS, ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
      '--deny-permission-prompts', '--use-fake-device-for-media-stream', `--use-file-for-fake-audio-capture=${wav}`],
    userDataDir: path.join(work, 'profile-microphone'),
  });
  const server = await startServer(args['web-dir']);
  try {
    // Allowed for this page, as after a user's yes; every other page's prompt is answered no.
    const context = await browser.createBrowserContext();
    await context.overridePermissions(new URL(server.url).origin, ['microphone']);
    const page = await newPage(context, PHONE, log);
    await page.goto(server.url + args.page, { waitUntil: 'domcontentloaded' });
    await untilTitle(page, 'microphone');
    await toTunerListening(page, await contentFrame(page, sizes.phone));
    await tap(page, 'chromatic');
    // Once round the recording and a part more, so every note is heard whole at least once.
    const listenMs = (NOTES.length * NOTE_SECONDS + 4) * 1000;
    const readings = [];
    const startedAt = performance.now();
    const before = await page.evaluate(() => ({ ...window.strumoraCapture }));
    while (performance.now() - startedAt < listenMs) {
      const shown = await page.evaluate(() => [window.strumoraText('listenNote'), window.strumoraText('listenCents')]);
      const cents = /^([+-]?\d+) cents$/.exec(shown[1] ?? '');
      if (shown[0] && cents) readings.push([shown[0], Number(cents[1])]);
      if (readings.length === 40) await shot(page, 'phone_tuner_listening');
      await sleep(60);
    }
    const elapsed = (performance.now() - startedAt) / 1000;
    const capture = await page.evaluate(() => ({ ...window.strumoraCapture }));
    const settings = capture.settings ?? {};
    check('microphone: captured with echo cancellation, noise suppression and automatic gain off',
      capture.state === 'capturing' && settings.echoCancellation === false && settings.noiseSuppression === false &&
      settings.autoGainControl === false, `${capture.state}; ${JSON.stringify(settings)}`);
    // Every frame of the listening time, none lost between the blocks (the recording plays in real time).
    const seconds = (capture.frames - before.frames) / capture.rate;
    check('microphone: the capture arrives without gaps at the pace of the clock',
      capture.gaps === 0 && seconds > 0.97 * elapsed && seconds < 1.03 * elapsed,
      `${capture.gaps} gaps; ${seconds.toFixed(2)} s of sound in ${elapsed.toFixed(2)} s at ${capture.rate} Hz`);
    const web = medianByNote(readings);
    const off = [];
    const lines = [];
    for (const [note] of NOTES) {
      const [w, d] = [web.get(note), desktop.get(note)];
      lines.push(`${note} ${w ?? '-'}/${d ?? '-'}`);
      if (w === null || d === null || Math.abs(w - d) > 1) off.push(note);
    }
    check('microphone: a steady A4 reads within 1 cent of the desktop', !off.includes('A4'), lines[0]);
    check('microphone: the open strings of every tuning read within 1 cent of the desktop',
      off.filter((n) => n !== 'A4').length === 0, `browser/desktop cents: ${lines.slice(1).join(', ')}`);
    await context.close();

    // Refused: the page's prompt is answered no.
    const refusedContext = await browser.createBrowserContext();
    const refusedPage = await newPage(refusedContext, PHONE, log);
    await refusedPage.goto(server.url + args.page, { waitUntil: 'domcontentloaded' });
    await untilTitle(refusedPage, 'microphone refused');
    await toTunerListening(refusedPage, await contentFrame(refusedPage, sizes.phone));
    await sleep(1000);
    const message = await refusedPage.evaluate(() => window.strumoraText('listenMessage'));
    const state = await refusedPage.evaluate(() => window.strumoraCapture.state);
    await shot(refusedPage, 'phone_tuner_refused');
    check('microphone refused: the tuner says how to allow it', state === 'refused' && /allow it/.test(message ?? ''),
      `${state}: "${message}"`);
    await refusedContext.close();
  } finally {
    await browser.close();
    await server.close();
  }
}

// The page as an installed app's window shows it: Chromium's app mode (--app) opens it in a window
// of its own whose display mode is standalone, as the manifest asks. The title there looks like the
// native title.
async function standaloneRun(refs, sizes, log) {
  const server = await startServer(args['web-dir']);
  const browser = await puppeteer.launch({
    executablePath: args.chromium,
    headless: true,
    args: [...CHROMIUM_FLAGS, ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), `--app=${server.url}${args.page}`],
    userDataDir: path.join(work, 'profile-standalone'),
  });
  try {
    let page = null;
    for (let i = 0; i < 100 && !page; ++i) {
      page = (await browser.pages()).find((p) => p.url().includes(args.page)) ?? null;
      if (!page) await sleep(100);
    }
    if (!page) throw new Error('standalone: the app window did not open');
    page.on('console', (m) => log.push(`[${m.type()}] ${m.text()}`));
    await page.setViewport(PHONE);
    await page.reload({ waitUntil: 'domcontentloaded' });
    await untilTitle(page, 'standalone');
    const standalone = await page.evaluate(() => window.matchMedia('(display-mode: standalone)').matches);
    const web = await shot(page, 'phone_standalone_title', await contentFrame(page, sizes.phone));
    check('standalone: the app window is in standalone display mode', standalone);
    matchStop('standalone title', 'title', web, refs);
  } finally {
    await browser.close();
    await server.close();
  }
}

// A video opens in the page: the viewer's page shows in a frame over the viewer's panel, with the
// video site's player inside it, the app's header still drawn around it, no tab is opened, and back
// takes the frame away. A browser of its own that composites on its (software) GPU: without one,
// headless Chromium stops drawing a WebGL canvas once a frame lies over it, which a phone does not.
async function videoRun(sizes, log) {
  const browser = await puppeteer.launch({
    executablePath: args.chromium,
    headless: true,
    args: [...CHROMIUM_FLAGS.filter((f) => f !== '--disable-gpu'), '--use-angle=swiftshader',
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
    userDataDir: path.join(work, 'profile-video'),
  });
  const server = await startServer(args['web-dir']);
  try {
    const context = await browser.createBrowserContext();
    const page = await newPage(context, PHONE, log);
    await page.goto(server.url + args.page, { waitUntil: 'domcontentloaded' });
    await untilTitle(page, 'video');
    const frame = await contentFrame(page, sizes.phone);
    const x = Math.round(frame.content.width / 2);
    await drag(page, frame, x, frame.content.height - 80, 60);
    await sleep(600);
    await drag(page, frame, x, frame.content.height - 80, 60);
    await sleep(1200);
    await tap(page, 'videos_lt');
    await sleep(900);
    await tap(page, 'help');  // the menu's first-run help
    await sleep(500);
    await tap(page, 'playlist');
    await sleep(900);
    // The first row of a list, under its header, twice: a playlist, then its first video.
    const firstRow = async () => {
      await page.touchscreen.tap(frame.x + x * (frame.width / frame.content.width), frame.y + 150 * (frame.height / frame.content.height));
      await sleep(900);
    };
    const tabsBefore = (await browser.pages()).length;
    await firstRow();
    await firstRow();
    await sleep(2000);
    const shown = await page.evaluate(() => {
      const f = window.strumoraPages?.videoWebView;
      if (!f) return null;
      const r = f.getBoundingClientRect();
      const player = f.contentDocument?.querySelector('iframe');
      return { display: f.style.display, box: { x: r.x, y: r.y, width: r.width, height: r.height },
        view: window.strumoraBounds('videoWebView'), player: player ? player.getAttribute('src') : null };
    });
    const withPage = await shot(page, 'phone_video_in_page');
    const tabsAfter = (await browser.pages()).length;
    const fits = shown && shown.view && ['x', 'y', 'width', 'height'].every((k) => Math.abs(shown.box[k] - shown.view[k]) < 1);
    check('video: the viewer shows the page in a frame over its panel, with the player, and opens no tab',
      Boolean(shown && shown.display === 'block' && fits && shown.player && /embed\//.test(shown.player) && tabsAfter === tabsBefore),
      shown ? `frame at ${JSON.stringify(shown.box)}, view at ${JSON.stringify(shown.view)}, player ${shown.player}; tabs ${tabsBefore} -> ${tabsAfter}` : 'no frame');
    if (shown) {
      // Above the frame the app's header shows as it does with the frame out of sight.
      await page.evaluate(() => { window.strumoraPages.videoWebView.style.visibility = 'hidden'; });
      await sleep(500);
      const without = await shot(page, 'phone_video_viewer_without_page');
      await page.evaluate(() => { window.strumoraPages.videoWebView.style.visibility = ''; });
      const k = PHONE.deviceScaleFactor;
      const header = (img) => crop(img, 0, 0, PHONE.width * k, Math.floor(shown.box.y * k));
      const d = distance(header(withPage), header(without), { cols: 12, rows: 4, tolerance: 24 });
      check('video: the app\'s header stays drawn around the frame', d.mismatched === 0, fmt(d));
    }
    await tap(page, 'back');
    await sleep(900);
    const gone = await page.evaluate(() => !window.strumoraPages?.videoWebView && !document.querySelector('iframe.strumora-page'));
    check('video: back takes the frame away', gone);
  } finally {
    await browser.close();
    await server.close();
  }
}

// From the title into the chord library by touch (the first-run help of the tools menu closed).
async function toChordLibrary(page, frame) {
  const x = Math.round(frame.content.width / 2);
  await drag(page, frame, x, frame.content.height - 80, 60);
  await sleep(600);
  await drag(page, frame, x, frame.content.height - 80, 60);
  await sleep(1200);
  await tap(page, 'tools_lt');
  await sleep(800);
  await tap(page, 'help');
  await sleep(500);
  await tap(page, 'chords_lt');
  await sleep(900);
}

// Play on the chord library; the loudest sample the page's audio output carried in the next second
// (null when the page has no output node to listen to).
async function playPeak(page) {
  const metered = await page.evaluate(() => {
    const node = window.Module?.SDL2?.audio?.scriptProcessorNode;
    if (!node) return false;
    window.strumoraTestPeak = 0;
    node.addEventListener('audioprocess', (e) => {
      for (let c = 0; c < e.outputBuffer.numberOfChannels; ++c)
        for (const v of e.outputBuffer.getChannelData(c)) window.strumoraTestPeak = Math.max(window.strumoraTestPeak, Math.abs(v));
    });
    return true;
  });
  await tap(page, 'play');
  await sleep(1200);
  return metered ? page.evaluate(() => window.strumoraTestPeak) : null;
}

// Installable and offline: after one visit the page passes Chromium's installability check, starts
// offline with its sounds, and shows as an installed app would (standalone). A new build is taken
// on the next start. Runs on a copy of the page's folder, which it changes to make the new build.
async function offlineRun(browser, sizes, log) {
  const site = path.join(work, 'site');
  fs.cpSync(args['web-dir'], site, { recursive: true });
  const server = await startServer(site);
  // The browser's own profile: Chromium installs no app from an incognito context. The copy's server
  // is an origin of its own, which no earlier run has visited.
  const context = browser.defaultBrowserContext();
  const pages = [];
  try {
    const page = await newPage(context, PHONE, log);
    pages.push(page);
    const url = server.url + args.page;
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await untilTitle(page, 'first visit');
    // The sharper images too, which the worker keeps as they pass (it controls the page once active).
    await page.waitForFunction(() => window.strumoraSharpLoaded === true, { timeout: 30_000, polling: 50 }).catch(() => {});
    const ready = await page.evaluate(() => navigator.serviceWorker.ready.then(() => true))
      .catch(() => false);
    check('offline: the service worker is installed on the first visit', ready);
    // A sharp screen's worker keeps the @4x images as well.
    const sharpKept = await page
      .waitForFunction(() => caches.match('strumora-sharp.data').then(Boolean), { timeout: 30_000, polling: 200 })
      .then(() => true, () => false);
    check('offline: the worker keeps the @4x images for a sharp screen', sharpKept);
    const cdp = await page.createCDPSession();
    const installability = await cdp.send('Page.getInstallabilityErrors').then((r) => r.installabilityErrors, (e) => [{ errorId: `(not asked: ${e.message})` }]);
    check('installable: Chromium finds no installability errors', installability.length === 0,
      installability.map((e) => e.errorId).join(', '));
    const manifest = await cdp.send('Page.getAppManifest').catch(() => null);
    check('installable: the manifest is read without errors', manifest && manifest.errors.length === 0 && manifest.data?.includes('standalone'),
      manifest ? manifest.errors.map((e) => e.message).join('; ') : 'no manifest');

    // Offline: the page and its sounds from the cache. The server drops every request from now on (the
    // page's offline mode does not reach its service worker).
    await page.setOfflineMode(true);
    server.setOffline(true);
    await page.reload({ waitUntil: 'domcontentloaded' });
    await untilTitle(page, 'offline reload');
    const sounds = await page
      .waitForFunction(() => window.strumoraLaterLoaded === true, { timeout: 20_000, polling: 50 })
      .then(() => true, () => false);
    await shot(page, 'phone_offline_title');
    // The browser's own check for a new worker script may go out; nothing else may.
    const fromServer = server.offlineHits().filter((p) => !p.startsWith('/strumora-sw.js'));
    const sharp = await page.evaluate(() => window.strumoraSharpLoaded === true);
    check('offline: the reload starts the app with its sounds and sharp images, nothing else asked of the server',
      sounds && sharp && fromServer.length === 0,
      `sounds ${sounds}, sharp images ${sharp}; ${fromServer.length ? `asked for ${fromServer.join(' ')}` : 'nothing asked'}`);
    const frame = await contentFrame(page, sizes.phone);
    await toChordLibrary(page, frame);
    const peak = await playPeak(page);
    check('offline: play reaches the audio output', peak !== null && peak > 0.02, `peak ${peak === null ? 'unmetered' : peak.toFixed(3)}`);
    await page.setOfflineMode(false);
    server.setOffline(false);

    // Standalone, as the installed app's window shows it (the display mode emulated).
    const standalone = await cdp.send('Emulation.setEmulatedMedia', { features: [{ name: 'display-mode', value: 'standalone' }] })
      .then(() => page.evaluate(() => window.matchMedia('(display-mode: standalone)').matches), () => false);
    if (standalone) {
      await page.reload({ waitUntil: 'domcontentloaded' });
      await untilTitle(page, 'standalone');
      await shot(page, 'phone_standalone_title');
    }
    console.log(`standalone: the display mode ${standalone ? 'is emulated for phone_standalone_title.png' : 'cannot be emulated in this tab (the standalone run opens an app window instead)'}`);
    await page.close();

    // A new build: the worker's version and the page change. The first start after it still runs the
    // kept build and fetches the new one; the next start takes it.
    const marker = '<!-- the next build -->';
    const sw = path.join(site, 'strumora-sw.js');
    fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/const VERSION = '([^']*)'/, "const VERSION = '$1-next'"));
    fs.appendFileSync(path.join(site, args.page), marker + '\n');
    const pageHas = async (p) => (await p.content()).includes('the next build');
    const first = await newPage(context, PHONE, log);
    pages.push(first);
    await first.goto(url, { waitUntil: 'domcontentloaded' });
    await untilTitle(first, 'start after the new build');
    const oldKept = !(await pageHas(first));
    await first.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && r.update()).catch(() => {}));
    await sleep(3000);
    await first.close();
    const second = await newPage(context, PHONE, log);
    pages.push(second);
    await second.goto(url, { waitUntil: 'domcontentloaded' });
    let taken = false;
    for (let i = 0; i < 100 && !taken; ++i) {
      await sleep(100);
      taken = await pageHas(second).catch(() => false);
    }
    check('a new build: kept for the start that finds it, taken on the next start', oldKept && taken,
      `first start ${oldKept ? 'ran the kept build' : 'already had the new page'}; next start ${taken ? 'runs the new build' : 'still the kept one'}`);
    await second.close();
  } finally {
    for (const p of pages) await p.close().catch(() => {});
    await server.close();
  }
}

// A first visit as on a phone network: 9 Mbit/s down, 85 ms latency, a CPU four times slower.
// Reported, not asserted: the time to the title and to the sounds, and the bytes before the title
// (raw, and gzipped as the slow link sends them).
async function throttledRun(browser, server, refs, log) {
  const context = await browser.createBrowserContext();
  const page = await newPage(context, PHONE, log);
  await page.setCacheEnabled(false);
  // The link is the server's own (Chromium's network emulation does not slow the loopback here).
  server.setLink({ bitsPerSecond: 9e6, latencyMs: 85 });
  await page.emulateCPUThrottling(4);
  const requestedAt = performance.now();
  const first = server.log.length;
  await page.goto(server.url + args.page, { waitUntil: 'domcontentloaded' });
  const title = await titleFrame(page, refs.title, requestedAt);
  // Requests that came in before the page's first frame (the later packages are asked for after it).
  const drawnAt = server.at(requestedAt + (title ? (title.firstFrameMs ?? title.ms) : 0));
  const screens = await page
    .waitForFunction(() => window.strumoraScreensLoaded === true, { timeout: 120_000, polling: 100 })
    .then(() => performance.now() - requestedAt, () => null);
  const sounds = await page
    .waitForFunction(() => window.strumoraLaterLoaded === true, { timeout: 120_000, polling: 100 })
    .then(() => performance.now() - requestedAt, () => null);
  server.setLink(null);
  await checkFirstScreenComplete(page, 'throttled');
  const records = server.measureGzip(server.log.slice(first).filter((r) => r.status === 200));
  const sum = (list, key) => list.reduce((n, r) => n + r[key], 0);
  const beforeTitle = records.filter((r) => r.at <= drawnAt);
  const s = (ms) => (ms === null ? 'never' : `${(ms / 1000).toFixed(2)} s`);
  const mb = (n) => `${(n / 1e6).toFixed(2)} MB`;
  console.log(`throttled first load (9 Mbit/s, 85 ms, CPU x4): the first frame at ${s(title ? title.firstFrameMs : null)}, ` +
    `the title on screen at ${s(title ? title.ms : null)} (goal 3 s), ` +
    `the other screens' files at ${s(screens)}, the sounds at ${s(sounds)}; before the title ${mb(sum(beforeTitle, 'bytes'))} raw, ${mb(sum(beforeTitle, 'gzipBytes'))} gzipped ` +
    `(goal 2.5 MB); with the sounds ${mb(sum(records, 'bytes'))} raw, ${mb(sum(records, 'gzipBytes'))} gzipped`);
  fs.writeFileSync(path.join(out, 'throttled-load.json'),
    JSON.stringify({ titleMs: title ? title.ms : null, screensMs: screens, soundsMs: sounds, beforeTitle: beforeTitle.map(({ file, ...r }) => r), all: records.map(({ file, ...r }) => r) }, null, 2) + '\n');
  await context.close();
}

// The title page, the tools menu and the chord library as a tablet shows them, compared with the
// native tablet run and saved to be looked at.
async function tabletRun(browser, server, refs, sizes, log) {
  // A context of its own: fresh storage, so the first-run help comes up as in the native run.
  const context = await browser.createBrowserContext();
  const page = await newPage(context, TABLET, log);
  await load(page, server.url + args.page, refs.title, 'tablet');
  const frame = await contentFrame(page, sizes.tablet);
  checkFillsViewport('tablet', frame, TABLET, args['tablet-device']);
  const x = Math.round(frame.content.width / 2);
  await sleep(3000);
  const web = {};
  web.title = await shot(page, 'tablet_title', frame);
  await drag(page, frame, x, frame.content.height - 80, 60);
  await sleep(600);
  await drag(page, frame, x, frame.content.height - 80, 60);
  await sleep(1200);
  web.scrolled = await shot(page, 'tablet_title_scrolled', frame);
  await tap(page, 'tools_lt');
  await sleep(800);
  await tap(page, 'help');
  await sleep(500);
  web.tools = await shot(page, 'tablet_tools_menu', frame);
  await tap(page, 'chords_lt');
  await sleep(900);
  web.chords_c = await shot(page, 'tablet_chord_library', frame);
  for (const stop of Object.keys(web)) matchStop(`tablet ${stop}`, stop, web[stop], refs);
  check('tablet: the chord library opens', Boolean(await bounds(page, 'pickerOpen')));
  await context.close();
}

function report({ title, firstLoad, later }) {
  const raw = firstLoad.reduce((s, r) => s + r.bytes, 0);
  const gz = firstLoad.reduce((s, r) => s + r.gzipBytes, 0);
  const mb = (n) => `${(n / 1e6).toFixed(2)} MB`;
  console.log(`first load: ${firstLoad.length} files, ${mb(raw)} raw, ${mb(gz)} gzipped before the title page (goal: under 6 MB gzipped)`);
  for (const r of [...firstLoad].sort((a, b) => b.bytes - a.bytes).slice(0, 8))
    console.log(`  ${r.path}: ${mb(r.bytes)} (${mb(r.gzipBytes)} gzipped)`);
  for (const r of later) console.log(`  then ${r.path}: ${mb(r.bytes)} (${mb(r.gzipBytes)} gzipped)`);
  const s = (ms) => `${(ms / 1000).toFixed(2)} s`;
  console.log(`first load: the title page is on screen ${s(title.ms)} after the page request (goal: under 3 s)` +
    (title.firstFrameMs === null ? '' : `; the page's first frame came at ${s(title.firstFrameMs)}`));
  fs.writeFileSync(path.join(out, 'first-load.json'),
    JSON.stringify(
      {
        titleMs: title.ms,
        firstFrameMs: title.firstFrameMs,
        rawBytes: raw,
        gzipBytes: gz,
        files: firstLoad.map(({ file, ...r }) => r),
        later: later.map(({ file, ...r }) => r),
      },
      null,
      2,
    ) + '\n');
}

async function main() {
  const server = await startServer(args['web-dir']);
  const log = [];
  let browser;
  try {
    const { images: refs, files, size } = nativeReferences({ bin: args.native, device: args.device, work: path.join(work, 'native') });
    const tablet = nativeReferences({ bin: args.native, device: args['tablet-device'], work: path.join(work, 'native-tablet') });
    for (const stop of STOPS) {
      fs.copyFileSync(files[stop], path.join(out, `native_phone_${stop}.png`));
      fs.copyFileSync(tablet.files[stop], path.join(out, `native_tablet_${stop}.png`));
    }
    const sizes = { phone: size, tablet: tablet.size };
    browser = await puppeteer.launch({
      executablePath: args.chromium,
      headless: true,
      args: [...CHROMIUM_FLAGS, ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
      userDataDir: path.join(work, 'profile'),
    });
    // --only NAME,...: just those runs (phone, preferences, tablet, orientation, back, sounds,
    // screens, microphone, video, standalone, offline, throttled, import, log), for working on one
    // of them.
    const only = args.only ? args.only.split(',') : null;
    const want = (name) => !only || only.includes(name);
    if (want('phone')) report(await phoneRun(browser, server, refs, sizes, log));
    if (want('preferences')) await preferenceRun(browser, server, refs, sizes, log);
    if (want('tablet')) await tabletRun(browser, server, tablet.images, sizes, log);
    if (want('orientation')) {
      await orientationRun(browser, server, refs, sizes.phone, PHONE, 'phone', log);
      await orientationRun(browser, server, tablet.images, sizes.tablet, TABLET, 'tablet', log);
    }
    if (want('back')) await backRun(browser, server, sizes, log);
    if (want('sounds')) await soundsBlockedRun(browser, server, sizes, log);
    if (want('screens')) await screensHeldRun(browser, server, sizes, log);
    if (want('microphone')) await microphoneRun(sizes, log);
    if (want('video')) await videoRun(sizes, log);
    if (want('standalone')) await standaloneRun(refs, sizes, log);
    if (want('offline')) await offlineRun(browser, sizes, log);
    if (want('throttled')) await throttledRun(browser, server, refs, log);
    if (want('import')) await importRun(browser, server, sizes, log);
    if (want('log')) await practiceLogRun(browser, server, sizes, log);
  } catch (e) {
    check('the run completes', false, e.message);
  } finally {
    if (browser) await browser.close();
    await server.close();
    fs.writeFileSync(path.join(out, 'console.log'), log.join('\n') + '\n');
    fs.rmSync(work, { recursive: true, force: true });
  }
  const failed = results.filter((r) => !r.ok).length;
  if (failed) {
    console.log(`browser test: the page's console is in ${path.join(out, 'console.log')}; its last lines:`);
    for (const line of log.slice(-10)) console.log(`  ${line}`);
  }
  console.log(`screenshots in ${out}`);
  console.log(`browser: ${results.length - failed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
}

await main();
