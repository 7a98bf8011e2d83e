#!/bin/sh
# Proves the README's two commands on a freshly installed Debian 12: builds a minimal system
# with debootstrap, copies a clean clone of the project into it, runs ./scripts/start.sh and
# ./scripts/test.sh in a chroot, reports both results and removes the system again.
# Needs root. Usage: scripts/check-fresh.sh [MIRROR]   (KEEP=1 keeps the folder for a look)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
mirror=${1:-http://deb.debian.org/debian}
if [ "$(id -u)" -ne 0 ]; then
  echo "check-fresh.sh must run as root (debootstrap and chroot)." >&2
  exit 2
fi
if ! command -v debootstrap >/dev/null 2>&1; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
fi

work=$(mktemp -d /var/tmp/semora-fresh.XXXXXX)
sys="$work/system"
cleanup() {
  for m in dev/pts dev proc sys; do
    mountpoint -q "$sys/$m" 2>/dev/null && umount -l "$sys/$m" || true
  done
  if [ "${KEEP:-0}" = 1 ]; then echo "Kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT INT TERM

echo "== debootstrap --variant=minbase bookworm into $sys"
debootstrap --variant=minbase bookworm "$sys" "$mirror" > "$work/debootstrap.log" 2>&1 || {
  tail -20 "$work/debootstrap.log"
  echo "debootstrap failed"
  exit 1
}
cp /etc/resolv.conf "$sys/etc/resolv.conf"

# A clean clone: what is committed, nothing of this machine's build.
git clone -q --no-hardlinks "$root" "$sys/root/semora"

mount -t proc proc "$sys/proc"
mount --bind /dev "$sys/dev"
mount --bind /dev/pts "$sys/dev/pts"
mount -t sysfs sys "$sys/sys"

run_in() {
  # A login-like environment: no display, the PATH of a root shell, nothing of ours.
  chroot "$sys" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM=dumb /bin/sh -c "cd /root/semora && $1"
}

start_rc=0
test_rc=0
echo "== ./scripts/start.sh"
run_in ./scripts/start.sh > "$work/start.log" 2>&1 || start_rc=$?
tail -15 "$work/start.log"
echo "== ./scripts/test.sh"
run_in ./scripts/test.sh > "$work/test.log" 2>&1 || test_rc=$?
tail -15 "$work/test.log"

echo
echo "start.sh: $( [ $start_rc -eq 0 ] && echo passed || echo "FAILED (exit $start_rc)")"
echo "test.sh:  $( [ $test_rc -eq 0 ] && echo passed || echo "FAILED (exit $test_rc)")"
[ $start_rc -eq 0 ] && [ $test_rc -eq 0 ]
