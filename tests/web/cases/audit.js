'use strict';
// The page as an auditor and a shared link meet it: Lighthouse's scores on
// a phone and on a desktop, and what a shared link, the browser's tab and a
// home screen show of it.
const assert = require('node:assert/strict');
const { auditSite, categories } = require('../harness/lighthouse');
const { onRunningPage } = require('../harness/page');

const cases = {};

// Lighthouse's performance score comes from a load it times and then
// simulates on a slow phone, so a busy machine shifts it run by run: the
// median of three runs is judged, as Lighthouse itself advises. Its other
// categories are audits of what the page is, and every run must pass them.
const runs = 3;
const wanted = {
  mobile: { performance: 0.98, blocking: 150 },
  desktop: { performance: 1, blocking: Infinity },
};

function median(values) {
  return [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
}

async function audited(context, form) {
  const results = [];
  for (let run = 0; run < runs; ++run) {
    results.push(await auditSite(context.siteDir, form));
  }
  const told = results.map(({ scores, blocking, longTasks, shortfalls }, run) =>
    `run ${run + 1}: ${JSON.stringify(scores)}, total blocking time ${blocking} ms, long tasks: ` +
    `${longTasks.join(', ') || 'none'}; short of full: ${shortfalls.join('; ') || 'nothing'}`).join('\n');
  const performance = median(results.map(({ scores }) => scores.performance));
  const blocking = median(results.map((result) => result.blocking));
  assert.ok(performance >= wanted[form].performance, `${form}: the median performance ${performance}\n${told}`);
  assert.ok(blocking <= wanted[form].blocking, `${form}: the median total blocking time ${blocking} ms\n${told}`);
  for (const name of categories.filter((each) => each !== 'performance')) {
    assert.ok(results.every(({ scores }) => scores[name] === 1), `${form}: ${name} short of 1\n${told}`);
  }
}

const onlyChromium = 'Lighthouse drives Chromium only';
for (const [name, form] of [['OnAPhone', 'mobile'], ['OnADesktop', 'desktop']]) {
  const key = `Audit.Lighthouse${name}`;
  cases[key] = (context) => audited(context, form);
  cases[key].browsers = ['chromium'];
  cases[key].skipReason = onlyChromium;
  cases[key].timed = true;
}

// Read in the page: an image's size and, for each pixel, whether it is
// dark, light and grey (the box's outline) or coloured (a cube).
function readImage(src) {
  return (async () => {
    const image = new Image();
    image.src = src;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const { data } = context.getImageData(0, 0, canvas.width, canvas.height);
    const kinds = { dark: 0, grey: 0, coloured: 0, lit: [] };
    for (let at = 0; at < data.length; at += 4) {
      const [r, g, b] = data.subarray(at, at + 3);
      const light = Math.max(r, g, b);
      const spread = light - Math.min(r, g, b);
      const pixel = at / 4;
      if (light < 40) {
        ++kinds.dark;
        continue;
      }
      kinds.lit.push([pixel % canvas.width, Math.floor(pixel / canvas.width)]);
      if (spread < 24 && light >= 110) {
        ++kinds.grey;
      } else if (spread >= 40) {
        ++kinds.coloured;
      }
    }
    return { width: canvas.width, height: canvas.height, ...kinds };
  })();
}

function head(page) {
  return page.evaluate(() => {
    const meta = (selector) => document.querySelector(selector)?.content ?? null;
    const link = (selector) => document.querySelector(selector)?.href ?? null;
    const probe = document.createElement('div');
    probe.style.background = 'Canvas';
    document.body.append(probe);
    const canvasColour = getComputedStyle(probe).backgroundColor;
    probe.remove();
    const main = document.querySelector('main');
    const inMain = [document.getElementById('canvas'), ...document.querySelectorAll('button[data-control]')];
    return {
      description: meta('meta[name="description"]'),
      colorScheme: meta('meta[name="color-scheme"]'),
      canvasColour,
      og: {
        title: meta('meta[property="og:title"]'),
        description: meta('meta[property="og:description"]'),
        image: meta('meta[property="og:image"]'),
        width: Number(meta('meta[property="og:image:width"]')),
        height: Number(meta('meta[property="og:image:height"]')),
      },
      imageUrl: new URL(meta('meta[property="og:image"]') ?? '', document.baseURI).href,
      appleTouchIcon: link('link[rel="apple-touch-icon"]'),
      favicon: link('link[rel="icon"][sizes="16x16"]'),
      manifest: link('link[rel="manifest"]'),
      mains: document.querySelectorAll('main').length,
      outsideMain: inMain.filter((element) => !main?.contains(element)).map((element) => element.id ||
        element.dataset.control),
    };
  });
}

// A shared link has a description, a title and a picture of the page as it
// runs (its background and its cubes); a phone's home screen an
// apple-touch-icon and a maskable icon whose picture stays inside the safe
// zone, the circle of 40 % of its size that every mask keeps; the loading
// bar and the browser's own colours are dark; the picture and its controls
// are the page's main landmark; the 16 px favicon shows the box's outline
// (light grey lines) and a few cubes, not a dark smudge.
cases['Page.WhatASharedLinkAndTheBrowserShow'] = (context) => onRunningPage(context, async (program) => {
  const { page } = program;
  const seen = await head(page);
  assert.ok(seen.description?.length >= 50 && seen.description.length <= 160,
    `the meta description: ${seen.description}`);
  assert.ok(seen.og.title && seen.og.description, `og:title and og:description: ${JSON.stringify(seen.og)}`);
  assert.equal(seen.colorScheme, 'dark');
  const [r, g, b] = seen.canvasColour.match(/\d+/g).map(Number);
  assert.ok(Math.max(r, g, b) < 64, `the browser's own background colour is not dark: ${seen.canvasColour}`);
  assert.equal(seen.mains, 1, 'main landmarks');
  assert.deepEqual(seen.outsideMain, [], 'the picture and its controls outside <main>');

  const picture = await page.evaluate(readImage, seen.imageUrl);
  assert.deepEqual([picture.width, picture.height], [seen.og.width, seen.og.height], 'og:image\'s size');
  assert.ok(picture.coloured > 0.01 * picture.width * picture.height, `og:image shows no cubes: ${picture.coloured}`);
  assert.ok(picture.dark > 0.3 * picture.width * picture.height, 'og:image is not of the dark page');

  const touch = await page.evaluate(readImage, seen.appleTouchIcon);
  assert.deepEqual([touch.width, touch.height], [180, 180], 'the apple-touch-icon\'s size');

  const manifest = await page.evaluate(async (url) => (await fetch(url)).json(), seen.manifest);
  const maskable = manifest.icons.find((icon) => (icon.purpose ?? '').split(' ').includes('maskable'));
  assert.ok(maskable, 'no maskable icon in the manifest');
  const mask = await page.evaluate(readImage, new URL(maskable.src, seen.manifest).href);
  assert.equal(`${mask.width}x${mask.height}`, maskable.sizes, 'the maskable icon\'s size');
  const radius = 0.4 * mask.width;
  const outside = mask.lit.filter(([x, y]) => Math.hypot(x + 0.5 - mask.width / 2, y + 0.5 - mask.height / 2) > radius);
  assert.ok(mask.lit.length > 0.05 * mask.width * mask.height, 'the maskable icon is empty');
  assert.deepEqual(outside.slice(0, 5), [], 'the maskable icon\'s picture goes outside the safe zone');

  const favicon = await page.evaluate(readImage, seen.favicon);
  assert.deepEqual([favicon.width, favicon.height], [16, 16], 'the favicon\'s size');
  assert.ok(favicon.grey >= 24, `the favicon shows no outline: ${favicon.grey} light grey pixels`);
  assert.ok(favicon.coloured >= 6 && favicon.coloured <= 64, `the favicon's cubes: ${favicon.coloured} pixels`);
});

module.exports = { cases };
