// A pupil's desktop of the test's own, with a screen reader: an Xvfb, openbox, a session bus, the
// accessibility bus and Debian's Orca without a voice, whose every utterance is read from its
// debug log. Keys are typed through the X server, as a keyboard types them, so that Orca sees
// them first, as it does a pupil's.
import {execFileSync, spawn} from 'node:child_process';
import {appendFileSync, chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync,
  statSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {setTimeout as attendre} from 'node:timers/promises';

async function jusqua(condition, message, delai = 20_000) {
  const fin = Date.now() + delai;
  for (;;) {
    const valeur = await condition();
    if (valeur)
      return valeur;
    if (Date.now() > fin)
      throw new Error(typeof message === 'function' ? message() : message);
    await attendre(50);
  }
}

// A process of the desktop's, ended with the desktop; start_new_session's equivalent so that
// what it starts goes with it.
function demarrer(bureau, commande, args, env) {
  const processus = spawn(commande, args, {env, stdio: 'ignore', detached: true});
  bureau.processus.unshift(processus);
  return processus;
}

// Orca's settings: no speech server (with speech-dispatcher and no sound device Orca hangs), and
// its log line-buffered through its own hook, so that it can be read while it runs.
function reglagesOrca(maison) {
  const reglages = join(maison, 'orca');
  mkdirSync(reglages, {recursive: true});
  writeFileSync(join(reglages, 'user-settings.conf'), JSON.stringify({
    general: {speechServerFactory: ''}, pronunciations: {}, keybindings: {},
    profiles: {default: {profile: ['Default', 'default']}}}));
  writeFileSync(join(reglages, 'orca-customizations.py'),
                'import orca.debug\nif orca.debug.debugFile:\n' +
                '    orca.debug.debugFile = open(orca.debug.debugFile.name, \'a\', buffering=1)\n');
  // Orca refuses to start beside another Orca of the same user: this one sees none.
  const outils = join(maison, 'bin');
  mkdirSync(outils);
  writeFileSync(join(outils, 'pgrep'), '#!/bin/sh\nexit 1\n');
  chmodSync(join(outils, 'pgrep'), 0o755);
  return {reglages, outils};
}

export async function ouvrirBureau() {
  const maison = mkdtempSync(join(tmpdir(), 'kaldun-bureau-'));
  const bureau = {maison, processus: []};
  const affichage = await new Promise((fin, echec) => {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten',
                                'tcp', '-noreset'], {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
    bureau.processus.push(xvfb);
    let lu = '';
    xvfb.stdio[3].on('data', (d) => {
      lu += d;
      if (lu.includes('\n'))
        fin(`:${lu.trim()}`);
    });
    xvfb.on('exit', () => echec(new Error('Xvfb did not start')));
  });
  const runtime = join(maison, 'runtime');
  mkdirSync(runtime, {mode: 0o700});
  // A desktop's session is in a UTF-8 locale, whatever the caller's: in C, Firefox cannot give
  // its window a title with « — » in it that other programs read.
  const env = {...process.env, DISPLAY: affichage, XDG_RUNTIME_DIR: runtime,
               HOME: maison, XDG_CONFIG_HOME: join(maison, 'config'),
               XDG_CACHE_HOME: join(maison, 'cache'), XDG_DATA_HOME: join(maison, 'donnees'),
               GSETTINGS_BACKEND: 'memory', GNOME_ACCESSIBILITY: '1', NO_AT_BRIDGE: '0',
               LANG: 'C.UTF-8'};
  delete env.WAYLAND_DISPLAY;
  delete env.LC_ALL;
  bureau.env = env;

  const dbus = execFileSync('dbus-launch', ['--sh-syntax'], {env, encoding: 'utf8'});
  for (const [, nom, valeur] of dbus.matchAll(/^(DBUS_\w+)='?([^';]*)'?;/gm))
    env[nom] = valeur;
  bureau.busDeSession = Number(env.DBUS_SESSION_BUS_PID);

  demarrer(bureau, 'openbox', [], env);
  await jusqua(() => execFileSync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'],
                                  {env, encoding: 'utf8'}).includes('window id'),
               'openbox did not start');
  demarrer(bureau, '/usr/libexec/at-spi-bus-launcher', ['--launch-immediately'], env);

  const {reglages, outils} = reglagesOrca(maison);
  bureau.journal = join(maison, 'orca.log');
  demarrer(bureau, 'orca', ['-u', reglages, '--debug-file', bureau.journal],
           {...env, LANG: 'C.UTF-8', PATH: `${outils}:/usr/bin:/bin`});
  await jusqua(() => lire(bureau.journal).includes('ORCA: Starting registry'),
               'Orca did not start');
  bureau.entendues = 0;
  return bureau;
}

export function fermerBureau(bureau) {
  for (const p of bureau.processus) {
    try {
      process.kill(p.spawnargs[0] === 'Xvfb' ? p.pid : -p.pid, 'SIGKILL');
    } catch {
      // Already gone.
    }
  }
  if (bureau.busDeSession)
    process.kill(bureau.busDeSession, 'SIGTERM');
  rmSync(bureau.maison, {recursive: true, force: true});
}

function lire(chemin) {
  return existsSync(chemin) ? readFileSync(chemin, 'utf8') : '';
}

// Every string Orca has spoken so far, its blanks and line breaks folded.
export function paroles(bureau) {
  return [...lire(bureau.journal).matchAll(/SPEECH OUTPUT: '([\s\S]*?)' ?\{/g)]
    .map(([, p]) => p.split(/\s+/).join(' ').trim());
}

// A note in Orca's log, to find in it which utterances followed which step.
export function marquer(bureau, texte) {
  appendFileSync(bureau.journal, `\n---- ${texte}\n`);
}

// The pupil goes to another window of the desktop, then back to the window named so: a window of
// the test's own, which a screen reader reads as any program's (GTK, as Orca itself is written
// with), opened and closed for the purpose.
const AUTRE_FENETRE = `
import gi
gi.require_version('Gtk', '3.0')
from gi.repository import Gtk
fenetre = Gtk.Window(title='Une autre fenêtre')
fenetre.add(Gtk.Button(label='Bouton'))
fenetre.connect('destroy', Gtk.main_quit)
fenetre.show_all()
Gtk.main()
`;

export async function allerEtRevenir(bureau, nom) {
  const fenetre = xdotool(bureau, 'search', '--onlyvisible', '--name', nom).trim().split('\n')[0];
  const autre = demarrer(bureau, '/usr/bin/python3', ['-c', AUTRE_FENETRE], bureau.env);
  const sienne = await jusqua(() => {
    try {
      return xdotool(bureau, 'search', '--onlyvisible', '--name', 'Une autre fenêtre').trim();
    } catch {
      return '';
    }
  }, 'no other window');
  xdotool(bureau, 'windowactivate', '--sync', sienne.split('\n')[0]);
  await silence(bureau, 1000);
  // The other window closed first: the window manager then leaves the focus alone.
  process.kill(-autre.pid, 'SIGKILL');
  await jusqua(() => {
    try {
      xdotool(bureau, 'search', '--onlyvisible', '--name', 'Une autre fenêtre');
      return false;
    } catch {
      return true;
    }
  }, 'the other window stays');
  xdotool(bureau, 'windowactivate', '--sync', fenetre);
}

export function xdotool(bureau, ...args) {
  return execFileSync('xdotool', args, {env: bureau.env, encoding: 'utf8', timeout: 20_000});
}

export function taper(bureau, texte) {
  xdotool(bureau, 'type', '--delay', '30', '--', texte);
}

export function touche(bureau, ...noms) {
  xdotool(bureau, 'key', ...noms);
}

// Waits until Orca's log has not grown for a while: it has finished speaking.
export async function silence(bureau, calme = 500) {
  let taille = -1;
  let depuis = Date.now();
  const fin = depuis + 20_000;
  while (Date.now() - depuis < calme) {
    if (Date.now() > fin)
      throw new Error('Orca never stopped');
    const nouvelle = existsSync(bureau.journal) ? statSync(bureau.journal).size : 0;
    if (nouvelle !== taille) {
      taille = nouvelle;
      depuis = Date.now();
    }
    await attendre(50);
  }
}

export {jusqua};
