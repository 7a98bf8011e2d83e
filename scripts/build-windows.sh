#!/bin/sh
# Cross-builds the library, the model and semora-batch for 64-bit Windows (Release), runs the
# tests under Wine, runs every sample session through semora-batch.exe run and compares its
# output with the Linux build's from the same tree, and leaves dist/semora-windows.zip.
#
# Environment: SEMORA_WIN_BUILD (default build-win), SEMORA_LINUX_BUILD (a Linux build that has
# semora and semora-batch; default build-linux-ref, configured here without the GUI),
# SEMORA_WIN_TESTS=0 to skip the tests under Wine.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)
win=${SEMORA_WIN_BUILD:-$root/build-win}
lin=${SEMORA_LINUX_BUILD:-$root/build-linux-ref}
deps=$win/deps
start=$(date +%s)
say() { echo "== [$(($(date +%s) - start)) s] $*"; }

say "packages"
"$root/scripts/setup.sh" cmake make g++ g++-mingw-w64-x86-64-posix wine64 wine libz-mingw-w64-dev \
  googletest nlohmann-json3-dev libcli11-dev libnlopt-cxx-dev

tmp=$(mktemp -d)
export WINEPREFIX="$tmp/wine" WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
mkdir -p "$WINEPREFIX"
wine wineboot -i >/dev/null 2>&1 || true

# nlopt (the calibration's search) has no Windows package: it is cross-built from Debian's
# source package, fetched with apt into a list of our own so the system's sources stay as they are.
if [ ! -f "$deps/lib/libnlopt.a" ]; then
  say "nlopt from Debian's sources"
  src=$tmp/apt
  mkdir -p "$src/lists/partial" "$src/get"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    >"$src/sources.sources"
  apt_src="-o Dir::Etc::SourceList=$src/sources.sources -o Dir::Etc::SourceParts=/dev/null -o Dir::State::Lists=$src/lists -o APT::Sandbox::User=root"
  # shellcheck disable=SC2086
  apt-get -qq $apt_src update
  # shellcheck disable=SC2086
  (cd "$src/get" && apt-get -qq $apt_src source --download-only nlopt 2>/dev/null)
  tar -xzf "$src"/get/nlopt_*.orig.tar.gz -C "$src"
  cmake -S "$src"/nlopt-*/ -B "$src/nlopt-build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DNLOPT_PYTHON=OFF -DNLOPT_OCTAVE=OFF -DNLOPT_MATLAB=OFF \
    -DNLOPT_GUILE=OFF -DNLOPT_SWIG=OFF -DNLOPT_TESTS=OFF -DNLOPT_FORTRAN=OFF -DCMAKE_INSTALL_PREFIX="$deps" >/dev/null
  cmake --build "$src/nlopt-build" -j"$jobs" >/dev/null
  cmake --install "$src/nlopt-build" >/dev/null
fi
# The header-only libraries, copied so that the cross build never sees the host's /usr/include.
mkdir -p "$deps/include"
cp -r /usr/include/CLI /usr/include/nlohmann "$deps/include/"

say "Windows build"
cmake -S "$root" -B "$win" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DSEMORA_GUI=OFF -DSEMORA_BENCH=OFF -DSEMORA_WIN_DEPS="$deps" -DSEMORA_TESTS="$([ "${SEMORA_WIN_TESTS:-1}" = 0 ] && echo OFF || echo ON)" >/dev/null
cmake --build "$win" -j"$jobs"

if [ "${SEMORA_WIN_TESTS:-1}" != 0 ]; then
  say "tests under Wine"
  # Wine now and then fails to start one of many programs started at once: a test gets two more tries.
  (cd "$win" && ctest --output-on-failure -j"$jobs" --timeout 300 --repeat until-pass:3) | tee "$tmp/ctest.log" | grep -v '^ *[0-9]*/[0-9]* Test *#.*Passed' || true
  grep -q '^100% tests passed' "$tmp/ctest.log" || { echo "tests under Wine failed"; exit 1; }
  echo "skipped under Wine: $(grep -c '(Skipped)$' "$tmp/ctest.log")"
fi

say "Linux build of the model and semora-batch"
if [ ! -x "$lin/model/semora" ] || [ ! -x "$lin/tools/batch/semora-batch" ]; then
  cmake -S "$root" -B "$lin" -DCMAKE_BUILD_TYPE=Release -DSEMORA_GUI=OFF -DSEMORA_TESTS=OFF -DSEMORA_BENCH=OFF >/dev/null
fi
cmake --build "$lin" -j"$jobs" --target semora semora-batch

say "every sample session under Wine against Linux"
# One workspace for both, so the paths that the output names are the same (but for the drive).
ws=$tmp/ws
cmake -DSRC="$root/data" -DDEST="$ws" \
  "-DPROGRAMS=$lin/model/semora|$lin/tools/batch/semora-batch|$win/model/semora.exe|$win/tools/batch/semora-batch.exe" \
  -P "$root/scripts/stage_workspace.cmake"
failed=0
count=0
for smx in "$root"/data/runio/*.smx; do
  session=$(basename "$smx" .smx)
  [ "$session" = SMX ] && continue
  count=$((count + 1))
  for side in linux windows; do
    rm -rf "$ws/output" && mkdir -p "$ws/output"
    if [ $side = linux ]; then
      (cd "$ws/program" && ./semora-batch run "../runio/$session.smx" >"$tmp/$session.$side.txt" 2>&1) || failed=1
    else
      (cd "$ws/program" && wine ./semora-batch.exe run "../runio/$session.smx" </dev/null >"$tmp/$session.$side.txt" 2>&1) || failed=1
    fi
    mkdir -p "$tmp/$side/$session"
    cp "$ws"/output/* "$tmp/$side/$session/"
    cp "$ws/runio/SMX.LOG" "$tmp/$side/$session/" 2>/dev/null || cp "$ws/runio/smx.log" "$tmp/$side/$session/SMX.LOG"
    # Windows names the same folder with its drive.
    [ $side = windows ] && sed -i "s#Z:$ws#$ws#g" "$tmp/$side/$session"/*
  done
  if diff -r "$tmp/linux/$session" "$tmp/windows/$session" >"$tmp/$session.diff"; then
    echo "$session: $(ls "$tmp/windows/$session" | wc -l) files equal"
  else
    echo "$session: the Windows output differs from the Linux output:"
    head -20 "$tmp/$session.diff"
    cat "$tmp/$session.windows.txt"
    failed=1
  fi
done
[ "$count" -gt 0 ] || { echo "no sample session found"; exit 1; }

say "dist/semora-windows.zip"
pkg=$tmp/zip/semora-windows
cmake -DSRC="$root/data" -DDEST="$pkg" "-DPROGRAMS=$win/model/semora.exe|$win/tools/batch/semora-batch.exe" \
  -DHELP="$root/help" -P "$root/scripts/stage_workspace.cmake"
x86_64-w64-mingw32-strip "$pkg/program/semora.exe" "$pkg/program/semora-batch.exe"
ls -l "$pkg/program/semora.exe" "$pkg/program/semora-batch.exe" | awk '{print $5, $NF}'
mkdir -p "$root/dist"
rm -f "$root/dist/semora-windows.zip"
(cd "$tmp/zip" && cmake -E tar cf "$root/dist/semora-windows.zip" --format=zip semora-windows)
ls -l "$root/dist/semora-windows.zip" | awk '{print $5, $NF}'

say "done"
[ "$failed" = 0 ] || { echo "a sample session failed or differs"; exit 1; }
