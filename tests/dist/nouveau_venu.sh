#!/bin/bash
# The README's two commands as a newcomer runs them, on a Debian 12 that has nothing else: a
# fresh Debian 12 made here by debootstrap (its minimal variant, with its updates and security
# sources), in which tests/dist/nouveau_venu_dedans.sh installs make and git as root, clones and
# runs the commands as a user without sudo, then as a user with sudo. Run as root; writes the
# record and the commands' output into RESULTAT, a folder.
#   nouveau_venu.sh DEPOT REVISION CACHE RESULTAT
# DEPOT's REVISION is what is cloned. CACHE, the host's ~/.cache/kaldun, is lent to the user with
# sudo read-only (what is made once: Qt for Windows, the release check's chroots and records):
# what the run writes there goes to a layer of its own, thrown away with the rest.
#
# The new system is entered through a mount namespace of its own whose root it is (pivot_root,
# not chroot: in a chroot the kernel refuses the user namespaces that autopkgtest's testbed and
# Chromium's sandbox make), and a PID namespace: whatever the run leaves running ends with it.
set -euo pipefail
ici=$(cd "$(dirname "$0")" && pwd)

if [ "${1-}" = --entrer ]; then
  # In the new namespaces: the new system's mounts, then its root.
  racine=$2 cache=$3 couche=$4 resultat=$5
  mount --rbind "$racine" "$racine"
  mount -t proc proc "$racine/proc"
  mount --rbind /sys "$racine/sys"
  # Its own devices, with the modes a Debian's udev gives them (FUSE's open to every user, for
  # disorderfs), whatever this machine's are.
  dev=$racine/dev
  mount -t tmpfs -o mode=755,nosuid tmpfs "$dev"
  for noeud in null:1:3 zero:1:5 full:1:7 random:1:8 urandom:1:9 tty:5:0 fuse:10:229; do
    IFS=: read -r nom majeur mineur <<< "$noeud"
    mknod -m 666 "$dev/$nom" c "$majeur" "$mineur"
  done
  # The console, root's alone, which autopkgtest's testbed takes from the system's devices.
  mknod -m 600 "$dev/console" c 5 1
  mkdir "$dev/pts" "$dev/shm"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=620,gid=5 devpts "$dev/pts"
  ln -s pts/ptmx "$dev/ptmx"
  mount -t tmpfs -o mode=1777 tmpfs "$dev/shm"
  ln -s /proc/self/fd "$dev/fd"
  ln -s /proc/self/fd/0 "$dev/stdin"
  ln -s /proc/self/fd/1 "$dev/stdout"
  ln -s /proc/self/fd/2 "$dev/stderr"
  mount -t tmpfs -o mode=755 tmpfs "$racine/run"
  mkdir -p "$racine/srv/cache-prete" "$racine/srv/resultat" "$couche/haut" "$couche/travail"
  mount -t overlay overlay -o "lowerdir=$cache,upperdir=$couche/haut,workdir=$couche/travail,metacopy=on" \
    "$racine/srv/cache-prete"
  mount --bind "$resultat" "$racine/srv/resultat"
  cd "$racine"
  mkdir -p .hote
  pivot_root . .hote
  cd /
  umount -l /.hote
  rmdir /.hote
  # Root's home as the new system's own passwd gives it.
  exec /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME="$(getent passwd 0 | cut -d: -f6)" TERM=dumb /bin/bash /srv/nouveau_venu_dedans.sh
fi

# The whole run in a mount namespace of its own, debootstrap's mounts included: none is left on
# the host, whatever becomes of the run.
if [ -z "${KALDUN_NOUVEAU_VENU_A_PART-}" ]; then
  exec env KALDUN_NOUVEAU_VENU_A_PART=1 unshare --mount --propagation private "$0" "$@"
fi
depot=$1 revision=$2 cache=$3 resultat=$4
mkdir -p "$resultat"
resultat=$(cd "$resultat" && pwd)
travail=$(mktemp -d /var/tmp/kaldun-nouveau-venu.XXXXXX)
trap 'rm -rf --one-file-system "$travail"' EXIT
racine=$travail/racine

debut=$(date +%s)
if ! debootstrap --variant=minbase bookworm "$racine" http://deb.debian.org/debian \
    > "$resultat/debootstrap.log" 2>&1; then
  tail -n 40 "$resultat/debootstrap.log" >&2
  exit 1
fi
# What a Debian installed from its installer has besides: its updates and security sources, a
# name and the local names.
rm -f "$racine/etc/apt/sources.list"
cat > "$racine/etc/apt/sources.list.d/debian.sources" <<'SOURCES'
Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
hostname > "$racine/etc/hostname"
# The mounts' table where a booted Debian has it (systemd links it), which fusermount reads to
# unmount what it mounted.
ln -sfn ../proc/self/mounts "$racine/etc/mtab"
printf '127.0.0.1\tlocalhost\n127.0.1.1\t%s\n::1\tlocalhost ip6-localhost ip6-loopback\n' \
  "$(hostname)" > "$racine/etc/hosts"
cp /etc/resolv.conf "$racine/etc/resolv.conf"
# This workplace reaches the registries through an authority only the host's bundle holds: it is
# handed in under a name of its own, for npm's connections (TESTING-NOTES). Not a newcomer's
# doing: on a school's network the usual bundle serves.
if [ -f /etc/ssl/certs/ca-certificates.crt ]; then
  mkdir -p "$racine/usr/local/share/kaldun"
  cp /etc/ssl/certs/ca-certificates.crt "$racine/usr/local/share/kaldun/autorites.crt"
  cat > "$racine/etc/profile.d/kaldun-autorites.sh" <<'AUTORITES'
export NODE_EXTRA_CA_CERTS=/usr/local/share/kaldun/autorites.crt
export npm_config_cafile=/usr/local/share/kaldun/autorites.crt
AUTORITES
fi
# What is cloned: the revision, as a remote's main branch.
git init -q --bare "$racine/srv/kaldun.git"
git -C "$depot" push -q "$racine/srv/kaldun.git" "$revision:refs/heads/main"
git -C "$racine/srv/kaldun.git" symbolic-ref HEAD refs/heads/main
cp "$ici/nouveau_venu_dedans.sh" "$racine/srv/"
echo "debootstrap: $(($(date +%s) - debut)) s" > "$resultat/duree-debootstrap.txt"

unshare --mount --pid --fork --propagation private \
  "$ici/nouveau_venu.sh" --entrer "$racine" "$cache" "$travail/couche" "$resultat"
