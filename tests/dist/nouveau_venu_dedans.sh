#!/bin/bash
# Inside the fresh Debian 12 that tests/dist/nouveau_venu.sh made, as root: what a newcomer does
# after Debian's installer. First as the user the installer makes when it is given a root
# password (no sudo): make and git installed by root, a clone, `make run`. Then as the user it
# makes when it is not (sudo, in its group): a clone, `make test`, and in another clone
# `make run`, its window shown on an Xvfb and closed. Each step is noted in
# /srv/resultat/enregistrement.txt: who ran what, its exit code, how long it took; each
# command's output is kept beside it.
set -uo pipefail
export DEBIAN_FRONTEND=noninteractive
resultat=/srv/resultat
enregistrement=$resultat/enregistrement.txt
: > "$enregistrement"
noter() { echo "$*" >> "$enregistrement"; }

# Runs a step, noting it: etape WHO LABEL LOG COMMAND...
etape() {
  local qui=$1 libelle=$2 journal=$resultat/$3
  shift 3
  local debut code
  debut=$(date +%s)
  "$@" > "$journal" 2>&1
  code=$?
  noter "$qui: $libelle: exit $code, $(duree $(($(date +%s) - debut)))"
  return $code
}
duree() {
  if [ "$1" -ge 60 ]; then echo "$(($1 / 60)) min $(($1 % 60)) s"; else echo "$1 s"; fi
}
# A login shell of the user, as a newcomer's terminal is.
comme() {
  local qui=$1
  shift
  su - "$qui" -c "$*"
}
fin() {
  noter "end: exit $1"
  exit "$1"
}

noter "system: Debian $(cat /etc/debian_version), $(dpkg --print-architecture), debootstrap --variant=minbase with bookworm-updates and bookworm-security"
etape root "apt-get update" apt-update.log apt-get update || fin 1
etape root "apt-get install make git" apt-make-git.log apt-get install -y make git || fin 1

# The clone comes from a git server, as from a forge: a clone of a folder another user owns is
# refused by git. The system shares the host's network, and in its own PID namespace this script
# is always the same process: the port is drawn at random, so that another run beside it serves
# its own revision.
port=$((20000 + $(od -An -N2 -tu2 /dev/urandom) % 20000))
git daemon --reuseaddr --base-path=/srv --export-all --listen=127.0.0.1 --port=$port --detach
sleep 1
depot=git://127.0.0.1:$port/kaldun.git

useradd -m -s /bin/bash invite
noter "invite: a user without sudo (the machine has none)"
etape invite "git clone" invite-clone.log comme invite "git clone -q $depot kaldun" || fin 1
etape invite "make run" invite-make-run.log comme invite "cd kaldun && timeout 600 make run"
noter "invite: make run said: $(tail -n 3 "$resultat/invite-make-run.log" | tr '\n' ' ')"

etape root "apt-get install sudo" apt-sudo.log apt-get install -y sudo || fin 1
useradd -m -s /bin/bash -G sudo eleve
# No one is there to type the password sudo would ask for.
echo "eleve ALL=(ALL) NOPASSWD: ALL" > /etc/sudoers.d/eleve
chmod 440 /etc/sudoers.d/eleve
noter "eleve: a user in group sudo (sudo without a password: no one types it here)"

# What the host lends: Qt for Windows and the release check's chroots and records, as the
# user's own run would have left them: the user's, but for the packages pbuilder kept, which it
# wrote through sudo.
# The user's home as the system gives it: a path written here would be found in what the
# release check builds from this file, by a builder of that name.
pret=~eleve/.cache/kaldun
mkdir -p "$pret"
mount --bind /srv/cache-prete "$pret"
chown -R eleve:eleve ~eleve/.cache
if [ -d "$pret/debian-12/apt" ]; then
  find "$pret/debian-12/apt" -type f -exec chown root:root {} +
fi
noter "eleve: lent from the host's cache: $(cd "$pret" && ls | tr '\n' ' ')"
# The release check that runs inside make test checks its own run apart.
echo "the README's commands as a newcomer runs them: this machine is that check" > /etc/kaldun-nouveau-venu

etape eleve "git clone" eleve-clone.log comme eleve "git clone -q $depot kaldun" || fin 1
etape eleve "make test" eleve-make-test.log comme eleve "cd kaldun && timeout 5h make test"
code=$?
if [ $code -ne 0 ]; then
  noter "eleve: make test stopped on:"
  grep -v '^\s*$' "$resultat/eleve-make-test.log" | tail -n 40 >> "$enregistrement"
fi
etape eleve "git clone (another)" eleve-clone-run.log comme eleve "git clone -q $depot kaldun-run" || fin 1
install -d -o eleve -g eleve "$resultat/eleve"
etape eleve "make run (another clone)" eleve-make-run.log \
  comme eleve "cd kaldun-run && timeout 1h python3 ~/kaldun/tests/dist/make_run.py $resultat/eleve/fenetre.png"
code_run=$?
grep '^make_run:' "$resultat/eleve-make-run.log" | sed 's/^make_run: /eleve: make run: /' >> "$enregistrement"
[ $code -eq 0 ] && [ $code_run -eq 0 ]
fin $?
