#!/usr/bin/env bash
# Runs the workstation: in a window where there is a display, else the scripted demonstration of the
# main road, headless. Installs what is missing and builds first.
set -euo pipefail
cd "$(dirname "$0")"

need=()
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
command -v g++ >/dev/null || need+=(g++)
command -v pkg-config >/dev/null || need+=(pkg-config)
dpkg -s libcairo2-dev >/dev/null 2>&1 || need+=(libcairo2-dev)
dpkg -s libsdl2-dev >/dev/null 2>&1 || need+=(libsdl2-dev)
dpkg -s fonts-dejavu-core >/dev/null 2>&1 || need+=(fonts-dejavu-core)
if [ ${#need[@]} -gt 0 ]; then
  echo "run.sh: installing ${need[*]}"
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DAW_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)" --target aw

mkdir -p out
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && build/aw --help | grep -q -- '--window'; then
  exec build/aw --window --root awroot "$@"
fi
echo "run.sh: no display; running the scripted demonstration (demo/main_road.aws)"
rm -rf out/demo-root out/demo-*.txt out/demo-*.png
# A new root, made by a first start without input; then the generated board goes in: its layers
# into the job directory, its aperture table beside the system's own.
build/aw --headless --root out/demo-root --script /dev/null
cp demo/board/*.GBR out/demo-root/CADJOB/
cp demo/board/DEMO.APT out/demo-root/AW/
build/aw --headless --root out/demo-root --script demo/main_road.aws
for f in out/demo-*.txt; do
  echo "---- $f"
  cat "$f"
done
echo "run.sh: the demonstration's screens are in $(pwd)/out/"
echo "run.sh: the presented artwork is in $(pwd)/out/demo-artwork.png"
