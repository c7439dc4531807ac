'use strict';
// ESLint's settings for the project's JavaScript, run from the root of the
// tree by scripts/lint.sh: the recommended rules, and the globals each file
// meets where it runs.
const js = require('@eslint/js');
const globals = require('globals');

module.exports = [
  js.configs.recommended,
  {
    // The page's own scripts, loaded by index.html as classic scripts.
    files: ['web/**/*.js'],
    languageOptions: {
      sourceType: 'script',
      globals: globals.browser,
    },
  },
  {
    // page.js makes the page of the parts the scripts before it define.
    files: ['web/page/page.js'],
    languageOptions: {
      globals: Object.fromEntries([
        'CubariumButtons', 'CubariumEmbedding', 'CubariumFullScreen', 'CubariumKeys', 'CubariumLoader',
        'CubariumLostGraphics', 'CubariumOutcome', 'CubariumProgramInput', 'CubariumSpin', 'CubariumStart',
        'CubariumStartupChecks', 'CubariumStatus', 'CubariumTouch', 'CubariumWheel',
      ].map((name) => [name, 'readonly'])),
    },
  },
  {
    // The service worker runs in a scope of its own.
    files: ['web/page/sw.js'],
    languageOptions: {
      globals: globals.serviceworker,
    },
  },
  {
    // Emscripten's --js-library file: its functions are copied into the
    // generated cubarium.js, where these names of the runtime are defined.
    files: ['web/gl/page_hooks.js'],
    languageOptions: {
      globals: {
        mergeInto: 'readonly',
        LibraryManager: 'readonly',
        Module: 'readonly',
        abort: 'readonly',
        Browser: 'readonly',
        UTF8ToString: 'readonly',
        Asyncify: 'readonly',
        _SDL_GetTicks: 'readonly',
      },
    },
  },
  {
    // The browser tests and the page's measurements run under node; the functions they hand to
    // page.evaluate() run in the page, so the browser's globals are known too.
    files: ['tests/web/**/*.js', 'bench/**/*.js'],
    languageOptions: {
      sourceType: 'commonjs',
      globals: { ...globals.node, ...globals.browser },
    },
  },
  {
    // The check of the shared facts' copies runs under node alone.
    files: ['tests/facts/**/*.js'],
    languageOptions: {
      sourceType: 'commonjs',
      globals: globals.node,
    },
  },
];
