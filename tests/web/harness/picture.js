'use strict';
// What the canvas shows, as the desktop suite reads a window: the colours the
// program draws with, and the measures the cases judge a picture by.
const { PNG } = require('pngjs');
const facts = require('../../facts/facts.json');

const { background: black, outlineGrey } = facts.colours;
const measures = facts.picture;

class Picture {
  // `rgba`: width * height pixels, four bytes each, row by row. A screenshot
  // is opaque: its alpha is 255 throughout.
  constructor(width, height, rgba) {
    this.width = width;
    this.height = height;
    this.rgba = rgba;
  }

  // A screenshot, as the browsers take it.
  static fromPng(png) {
    const { width, height, data } = PNG.sync.read(png);
    return new Picture(width, height, data);
  }

  get pixelCount() {
    return this.width * this.height;
  }

  equals(other) {
    return this.width === other.width && this.height === other.height && this.rgba.equals(other.rgba);
  }

  is(index, [r, g, b]) {
    const at = index * 4;
    return this.rgba[at] === r && this.rgba[at + 1] === g && this.rgba[at + 2] === b;
  }

  shareOf(colour) {
    let count = 0;
    for (let i = 0; i < this.pixelCount; ++i) {
      count += this.is(i, colour) ? 1 : 0;
    }
    return this.pixelCount === 0 ? 0 : count / this.pixelCount;
  }

  // The smallest box around every pixel of exactly this colour (edges
  // inclusive), or null.
  boundsOf(colour) {
    let box = null;
    for (let y = 0; y < this.height; ++y) {
      for (let x = 0; x < this.width; ++x) {
        if (!this.is(y * this.width + x, colour)) {
          continue;
        }
        if (!box) {
          box = { left: x, top: y, right: x, bottom: y };
        }
        box.left = Math.min(box.left, x);
        box.right = Math.max(box.right, x);
        box.top = Math.min(box.top, y);
        box.bottom = Math.max(box.bottom, y);
      }
    }
    return box && { ...box, width: box.right - box.left + 1, height: box.bottom - box.top + 1 };
  }
}

// Whether a picture shows a drawn frame: enough of the outline's grey, which
// an empty canvas never holds.
function showsAFrame(picture) {
  return picture.shareOf(outlineGrey) > measures.firstFrameOutlineShare;
}

// Pixels that turned from outline grey to background black or back. Live
// cells only ever cover or uncover the outline, so only a move of the outline
// itself (the spin, the camera) makes such a change.
function outlineMoves(before, after) {
  if (before.pixelCount !== after.pixelCount) {
    return 0;
  }
  let moves = 0;
  for (let i = 0; i < before.pixelCount; ++i) {
    if ((before.is(i, outlineGrey) && after.is(i, black)) ||
        (before.is(i, black) && after.is(i, outlineGrey))) {
      ++moves;
    }
  }
  return moves;
}

function isDrawn(picture, index) {
  return !picture.is(index, black) && !picture.is(index, outlineGrey);
}

// Groups of touching pixels (side or corner) drawn in anything but the
// background and the outline's grey: on a sparse world about one group per
// live cell.
function drawnShapes(picture) {
  const { width, height } = picture;
  const seen = new Uint8Array(picture.pixelCount);
  const pending = [];
  let shapes = 0;
  for (let start = 0; start < picture.pixelCount; ++start) {
    if (seen[start] || !isDrawn(picture, start)) {
      continue;
    }
    ++shapes;
    seen[start] = 1;
    pending.push(start);
    while (pending.length > 0) {
      const at = pending.pop();
      const x = at % width;
      const y = (at - x) / width;
      for (let ny = Math.max(y - 1, 0); ny <= Math.min(y + 1, height - 1); ++ny) {
        for (let nx = Math.max(x - 1, 0); nx <= Math.min(x + 1, width - 1); ++nx) {
          const next = ny * width + nx;
          if (!seen[next] && isDrawn(picture, next)) {
            seen[next] = 1;
            pending.push(next);
          }
        }
      }
    }
  }
  return shapes;
}

// The six hues of the cubes' faces, by the sector of the colour wheel a
// tinted pixel falls in.
const hueNames = ['red', 'yellow', 'green', 'cyan', 'blue', 'magenta'];

function hueOf(r, g, b, high, low) {
  let degrees;
  if (high === r) {
    degrees = (60 * (g - b)) / (high - low);
  } else if (high === g) {
    degrees = 120 + (60 * (b - r)) / (high - low);
  } else {
    degrees = 240 + (60 * (r - g)) / (high - low);
  }
  return hueNames[Math.floor((((degrees + 30) % 360) + 360) % 360 / 60)];
}

// What the cubes look like, from the tinted pixels: those that are neither
// the black background nor a grey of the outline or of white.
function cubeColours(picture) {
  const colours = { tinted: 0, oneLayer: 0, fullStrength: 0, hues: {} };
  for (let i = 0; i < picture.rgba.length; i += 4) {
    const r = picture.rgba[i];
    const g = picture.rgba[i + 1];
    const b = picture.rgba[i + 2];
    const high = Math.max(r, g, b);
    const low = Math.min(r, g, b);
    if (high - low < measures.tintedSpread) {
      continue;
    }
    ++colours.tinted;
    // Seen through one face over the background, a face's colour reaches 100
    // of 255 at most: the faces' alpha.
    if (high <= measures.oneLayerHighest) {
      ++colours.oneLayer;
      const hue = hueOf(r, g, b, high, low);
      colours.hues[hue] = (colours.hues[hue] || 0) + 1;
    }
    colours.fullStrength += high >= measures.fullStrengthLowest ? 1 : 0;
  }
  return colours;
}

// Hues seen in a good number of one-layer pixels, not in a stray few.
function clearHues(colours) {
  return Object.keys(colours.hues).filter((hue) => colours.hues[hue] >= 20).sort();
}

// Why a still picture of a light world does not show the scene as the program
// draws it (the grey outline and translucent cubes of several hues on black),
// or null when it does.
function sceneFault(picture) {
  if (picture.shareOf(black) <= measures.sceneBlackShare) {
    return 'less than half of the picture is black';
  }
  if (!showsAFrame(picture)) {
    return 'no outline';
  }
  const colours = cubeColours(picture);
  if (colours.oneLayer <= measures.oneLayerPixels) {
    return `only ${colours.oneLayer} pixels seen through one translucent face`;
  }
  // Where many faces overlap they may add up to full strength, but that is
  // rare.
  if (colours.fullStrength >= colours.tinted / 100) {
    return `${colours.fullStrength} of ${colours.tinted} tinted pixels at full strength: opaque faces`;
  }
  const hues = clearHues(colours);
  if (hues.length < 3) {
    return `cubes in fewer than three hues: ${hues.join(', ') || 'none'}`;
  }
  return null;
}

module.exports = { Picture, outlineGrey, showsAFrame, outlineMoves, drawnShapes, sceneFault };
