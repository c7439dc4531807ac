'use strict';
// Holds every copy of a shared fact to tests/facts/facts.json: the caption
// and the outline's grey where they are written out (the program's sources,
// the manual page, the page's title, the tests that keep a copy), and the
// controls table of the README, the manual page, the Windows README and the
// page, each of which names every control once, and the pace figures where
// it gives them; the keys the program binds are those of the table.
//   node check_copies.js SOURCE_DIR
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const facts = require('./facts.json');

const root = process.argv[2] ?? path.join(__dirname, '..', '..');
const read = (file) => fs.readFileSync(path.join(root, file), 'utf8');

// Where each copy of a fact is, and how it is spelt there: a pattern whose
// groups are the copy; every match must agree. The program's own copies, the
// docs' and the page's must be found; a test's may go, once it reads the
// facts instead.
const grey = facts.colours.outlineGrey;
const copies = [
  { fact: 'caption', value: [facts.caption], file: 'src/main.cpp', pattern: /caption = "([^"]*)"/g },
  { fact: 'caption', value: [facts.caption], file: 'web/page/index.html', pattern: /<title>([^<]*)<\/title>/g },
  {
    fact: 'window', value: [String(facts.windowWidth), String(facts.windowHeight), facts.caption],
    file: 'packaging/linux/cubarium.6.in', pattern: /^opens a (\d+) \\\(mu (\d+) OpenGL window titled\n\.RI \\\(lq "([^"]*)" \\\(rq$/gm,
  },
  {
    fact: 'caption', value: [facts.caption], file: 'tests/web/cases/scene.js', pattern: /const caption = '([^']*)'/g,
    mayGo: true,
  },
  {
    fact: 'caption', value: [facts.caption], file: 'tests/unit/shell/shell_test.cpp',
    pattern: /SDL_WM_SetCaption\(\\"([^\\]*)\\",NULL\)/g, mayGo: true,
  },
  { fact: 'caption', value: [facts.caption], file: 'HACKING.md', pattern: /^\| `([^`]*)` \| `main.cpp` \| the window's caption/gm },
  { fact: 'outline grey', value: grey.map(String), file: 'src/gamelife.cpp', pattern: /outlineGrey\{(\d+), (\d+), (\d+)\}/g },
  {
    fact: 'outline grey', value: grey.map(String), file: 'tests/unit/drawing_test.cpp',
    pattern: /glColor3ub\((\d+),(\d+),(\d+)\)/g, mayGo: true,
  },
];

function checkCopy({ fact, value, file, pattern, mayGo }) {
  const text = mayGo && !fs.existsSync(path.join(root, file)) ? '' : read(file);
  const found = [...text.matchAll(pattern)].map((match) => match.slice(1));
  assert.ok(found.length > 0 || mayGo, `no ${fact} found in ${file} (looked for ${pattern})`);
  for (const copy of found) {
    assert.deepEqual(copy, value, `${file} gives the ${fact} as ${copy.join(', ')}, not ${value.join(', ')}`);
  }
}

// The rows of each copy of the controls table: [input, effect], as text.
function readmeRows() {
  const section = read('README.md').split(/^## Controls$/m)[1].split(/^## /m)[0];
  return section.split('\n').filter((line) => line.startsWith('| ')).slice(1)
    .map((line) => line.split('|').slice(1, 3).map((cell) => cell.trim()));
}

function windowsReadmeRows() {
  const section = read('packaging/windows/README.txt').split(/^Controls\n-+\n\n/m)[1].split('\n\n')[0];
  return section.split('\n').map((line) => line.trim().split(/ {2,}/));
}

// The manual page's tagged paragraphs under its Keyboard and Mouse headings,
// with the roff requests and escapes taken out.
function manualPageRows() {
  const text = (lines) => lines.join(' ').replace(/^\.[A-Z]+ /, '').replace(/\\\([a-z]{2}/g, ' ')
    .replace(/ \.[A-Z]+ /g, ' ');
  const page = read('packaging/linux/cubarium.6.in').split('\n');
  const rows = [];
  let section = null;
  for (let at = 0; at < page.length; ++at) {
    const line = page[at];
    if (/^\.S[SH] /.test(line)) {
      section = /^\.SS (Keyboard|Mouse)$/.test(line) ? line : null;
    } else if (section && line === '.TP') {
      const tag = page[at + 1];
      const body = [];
      for (at += 2; at < page.length && !/^\.(TP|PP|SS|SH)\b/.test(page[at]); ++at) {
        body.push(page[at]);
      }
      rows.push([text([tag]), text(body)]);
      --at;
    }
  }
  return rows;
}

function pageRows() {
  const section = read('web/page/index.html').split('<section class="controls">')[1].split('</section>')[0];
  return [...section.matchAll(/<tr><th>(.*?)<\/th><td>(.*?)<\/td><\/tr>/g)].map((match) => match.slice(1, 3));
}

// Each row names one control, and each control the copy shows comes once.
// Where a control has figures, they are the first numbers of its effect. The
// Windows program's copy names the Windows keys too.
function checkControls(name, rows, { onPage = false, onWindows = false } = {}) {
  const wanted = facts.controls.filter((control) => onPage || !control.pageOnly);
  const seen = new Set();
  assert.ok(rows.length > 0, `no controls table found in ${name}`);
  for (const [input, effect] of rows) {
    const matches = wanted.filter((control) => new RegExp(control.input, 'i').test(input));
    assert.equal(matches.length, 1, `${name}: "${input}" names ${matches.length} of the controls, not one`);
    const [control] = matches;
    assert.ok(!seen.has(control.control), `${name}: ${control.control} comes twice`);
    seen.add(control.control);
    if (onWindows && control.windowsInput) {
      assert.match(input, new RegExp(control.windowsInput, 'i'), `${name}: ${control.control} leaves out Windows' key`);
    }
    const figures = (control.figures ?? []).map((figure) => facts.pace[figure]);
    const numbers = (effect.match(/\d+/g) ?? []).map(Number).slice(0, figures.length);
    assert.deepEqual(numbers, figures, `${name}: ${control.control} says "${effect}"`);
  }
  const missing = wanted.filter((control) => !seen.has(control.control)).map((control) => control.control);
  assert.deepEqual(missing, [], `${name} leaves out ${missing.join(', ')}`);
}

// The keys the sources compare with, those of the Windows program alone (in
// an #ifdef _WIN32, up to its #else or #endif) apart.
function boundKeys() {
  const keys = { everywhere: new Set(), windows: new Set() };
  const sources = fs.readdirSync(path.join(root, 'src')).filter((file) => file.endsWith('.cpp'));
  for (const file of sources) {
    let windows = false;
    for (const line of read(`src/${file}`).split('\n')) {
      windows = /^#ifdef _WIN32/.test(line) || (windows && !/^#(else|endif)/.test(line));
      for (const [, key] of line.matchAll(/(?:case|==) (SDLK_\w+)/g)) {
        keys[windows ? 'windows' : 'everywhere'].add(key);
      }
    }
  }
  return { everywhere: [...keys.everywhere].sort(), windows: [...keys.windows].sort() };
}

const listed = (field) => facts.controls.filter((control) => control[field]).map((control) => control[field]).sort();

copies.forEach(checkCopy);
checkControls('README.md', readmeRows());
checkControls('packaging/windows/README.txt', windowsReadmeRows(), { onWindows: true });
checkControls('packaging/linux/cubarium.6.in', manualPageRows());
checkControls('web/page/index.html', pageRows(), { onPage: true });
const bound = boundKeys();
assert.deepEqual(bound.everywhere, listed('key'), 'the keys the program binds are not those of tests/facts/facts.json');
assert.deepEqual(bound.windows, listed('windowsKey'),
  'the keys the Windows program alone binds are not those of tests/facts/facts.json');
console.log('every copy agrees with tests/facts/facts.json');
