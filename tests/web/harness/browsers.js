'use strict';
// Finds and starts the two browsers the page is tested in, headless, with
// software GL, kept off the network, each with a fresh profile of its own.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const install = 'scripts/install-deps.sh test';
const known = {
  chromium: {
    setting: 'CUBARIUM_CHROMIUM',
    names: ['chromium', 'chromium-browser'],
    package: 'chromium',
  },
  firefox: {
    setting: 'CUBARIUM_FIREFOX',
    names: ['firefox-esr', 'firefox'],
    package: 'firefox-esr',
  },
};

class BrowserMissing extends Error {}

function onPath(names) {
  for (const folder of (process.env.PATH || '').split(path.delimiter).filter(Boolean)) {
    for (const name of names) {
      const candidate = path.join(folder, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not in this folder
      }
    }
  }
  return null;
}

// The browser's executable: the environment setting when given, else the
// first of its usual names on PATH.
function findBrowser(name) {
  const browser = known[name];
  if (!browser) {
    throw new Error(`unknown browser "${name}": one of ${Object.keys(known).join(', ')}`);
  }
  const chosen = process.env[browser.setting];
  if (chosen) {
    if (!fs.existsSync(chosen)) {
      throw new BrowserMissing(`${browser.setting}=${chosen}: no such file`);
    }
    return chosen;
  }
  const found = onPath(browser.names);
  if (!found) {
    throw new BrowserMissing(
      `${name} is not installed (none of ${browser.names.join(', ')} on PATH, and ` +
      `${browser.setting} is not set): install it with "${install}" ` +
      `(Debian: apt-get install ${browser.package})`);
  }
  return found;
}

function chromiumOptions(executablePath, { webgl, scrollbars }) {
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', '--no-default-browser-check',
  ];
  if (!webgl) {
    args.push('--disable-webgl', '--disable-3d-apis');
  }
  // Chromium's sandbox refuses to run as root; users are not root.
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox');
  }
  return {
    executablePath,
    headless: true,
    args,
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'cubarium-chromium-')),
    // Headless, it hides the scrollbars unless told to show them.
    ignoreDefaultArgs: scrollbars ? ['--hide-scrollbars'] : [],
  };
}

// Firefox finds its WebGL driver only with an X server to talk to: the case
// runs on a virtual one of its own (scripts/with-xvfb.sh).
function firefoxOptions(executablePath, { webgl, preciseTimers, firefoxPrefs, headless = true }) {
  if (!process.env.DISPLAY) {
    throw new Error('firefox needs DISPLAY, a virtual X server of the case\'s own, for WebGL');
  }
  return {
    browser: 'firefox',
    executablePath,
    headless,
    extraPrefsFirefox: {
      'webgl.disabled': !webgl,
      // Firefox rounds the page's clock to the millisecond unless told not to.
      'privacy.reduceTimerPrecision': !preciseTimers,
      'app.update.enabled': false,
      'browser.safebrowsing.malware.enabled': false,
      'browser.safebrowsing.phishing.enabled': false,
      'browser.safebrowsing.downloads.enabled': false,
      'browser.safebrowsing.provider.mozilla.updateURL': '',
      'captivedetect.canonicalURL': '',
      'network.captive-portal-service.enabled': false,
      'network.connectivity-service.enabled': false,
      'network.dns.disablePrefetch': true,
      'network.prefetch-next': false,
      'extensions.update.enabled': false,
      'datareporting.policy.dataSubmissionEnabled': false,
      'toolkit.telemetry.enabled': false,
      'browser.newtabpage.enabled': false,
      'browser.startup.homepage_override.mstone': 'ignore',
      'media.gmp-manager.url': '',
      'services.settings.server': 'http://127.0.0.1:9/',
      ...firefoxPrefs,
    },
  };
}

// Starts the browser. `webgl: false` starts it with WebGL turned off, as a
// user may have it; `preciseTimers` keeps the page's clock finer than a
// millisecond, for measurements; `firefoxPrefs` are Firefox's own settings
// for what Chromium's automation emulates; `scrollbars` makes Chromium show
// classic ones; `headless: false` shows Firefox's window on the X server,
// for real input. The result's `dispose` also removes its profile.
async function launchBrowser(name, { webgl = true, preciseTimers = false,
  viewport = { width: 1400, height: 1000 }, firefoxPrefs = {}, scrollbars = false, headless = true } = {}) {
  const executablePath = findBrowser(name);
  const options = name === 'chromium'
    ? chromiumOptions(executablePath, { webgl, scrollbars })
    : firefoxOptions(executablePath, { webgl, preciseTimers, firefoxPrefs, headless });
  const browser = await puppeteer.launch({ ...options, defaultViewport: viewport, protocolTimeout: 60000 });
  return {
    browser,
    viewport,
    dispose: async () => {
      await browser.close().catch(() => {});
      if (options.userDataDir) {
        fs.rmSync(options.userDataDir, { recursive: true, force: true });
      }
    },
  };
}

module.exports = { launchBrowser, findBrowser, BrowserMissing, browserNames: Object.keys(known) };
