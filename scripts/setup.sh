#!/bin/sh
# Installs what the build and the tests need from Debian's packages (Debian 12), when missing.
# With arguments, installs those packages instead (e.g. what the Slurm cluster test needs).
set -eu
packages="cmake g++ make pkg-config clang libclang-rt-14-dev libgtest-dev libbenchmark-dev
qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-svg-dev libqt6svg6 fonts-dejavu-core libgl-dev libxlsxwriter-dev zlib1g-dev nlohmann-json3-dev libcli11-dev libnlopt-cxx-dev
locales-all xvfb xauth xdg-utils gawk python3-openpyxl libreoffice-calc-nogui"
[ $# -gt 0 ] && packages="$*"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
