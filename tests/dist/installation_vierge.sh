#!/bin/bash
# Run by pbuilder inside a fresh copy of Debian 12 as debootstrap makes it (the release check's
# base chroot), with the network: the project's set-up, as the README gives it, then every
# program and Python module the tests call, and the Debian package's build dependencies,
# looked for. Writes what the set-up installed and
# what was missing to RESULT, and exits non-zero if anything failed.
#   installation_vierge.sh SOURCE RESULT
set -uo pipefail
source=$1 resultat=$2
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
# The registries may be reached through an authority only the host knows: its bundle is handed
# in (as TESTING-NOTES tells), for apt's own and npm's connections.
if [ -f "$source/.autorites.crt" ]; then
  export NODE_EXTRA_CA_CERTS=$source/.autorites.crt npm_config_cafile=$source/.autorites.crt
fi
copie=/tmp/kaldun
cp -a "$source/." "$copie"
cd "$copie"
{
  echo "Debian $(cat /etc/debian_version), $(dpkg --print-architecture)"
  echo "command -v npm before: $(command -v npm || echo none)"
} > "$resultat"
scripts/setup croise web npm dist > "$resultat.setup" 2>&1
code=$?
sed -n 's/^Installing: /installed: /p' "$resultat.setup" >> "$resultat"
echo "setup exit code: $code" >> "$resultat"
if [ "$code" -ne 0 ]; then
  tail -n 40 "$resultat.setup" >> "$resultat"
  exit 1
fi
manquants=()
while read -r programme; do
  [ -n "$programme" ] || continue
  command -v "$programme" > /dev/null || [ -e "$programme" ] || manquants+=("$programme")
done <<'LISTE'
make
cmake
ninja
g++
clang
pkg-config
dpkg-buildpackage
dpkg-parsechangelog
lintian
appstreamcli
desktop-file-validate
Xvfb
xdotool
xwininfo
setxkbmap
xclip
openbox
convert
orca
dbus-launch
/usr/libexec/at-spi-bus-launcher
weston
/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
x86_64-w64-mingw32-g++-posix
wine
wixl
msiextract
msiinfo
aarch64-linux-gnu-g++
qemu-aarch64-static
emcc
esbuild
node
npm
chromium
firefox-esr
WebKitWebDriver
/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser
diffoscope
disorderfs
pbuilder
debootstrap
autopkgtest
reprotest
git
LISTE
# What the Debian package's build asks of the machine, as dpkg-buildpackage asks it.
dpkg-checkbuilddeps debian/control 2> "$resultat.dependances" ||
  manquants+=("build dependencies: $(sed -n 's/.*Unmet build dependencies: //p' "$resultat.dependances")")
for module in pyatspi selenium fontTools brotli debian; do
  /usr/bin/python3 -c "import $module" 2> /dev/null || manquants+=("python3: $module")
done
for module in puppeteer-core axe-core pngjs scorm-again; do
  [ -d "tests/web/node_modules/$module" ] || manquants+=("npm: $module")
done
echo "node $(node --version), npm $(npm --version)" >> "$resultat"
echo "missing: ${manquants[*]:-nothing}" >> "$resultat"
[ ${#manquants[@]} -eq 0 ]
