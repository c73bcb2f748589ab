#!/usr/bin/env bash
# Sets up, builds and starts Wingbook in the demo folder (./demo), which holds the files the
# program needs beside its data. A new demo folder gets the demo log: a few years of flights, car
# rentals and hotel stays; a demo folder that holds a log already keeps it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
# clang (which setup.sh installs) builds the programs in about two thirds of g++'s time; a build
# folder configured before keeps the compiler it was configured with.
compilers=()
if [[ ! -f build/release/CMakeCache.txt ]]; then
  compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
fi
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DWB_TESTS=OFF "${compilers[@]}" \
  >/dev/null
cmake --build build/release -j "$(nproc)"
cmake --install build/release --prefix "$PWD/build/install" >/dev/null
mkdir -p demo
if [[ ! -e demo/FLIGHTS.DAT && ! -e demo/AIRLINES.DAT && ! -e demo/CITIES.DAT ]]; then
  build/release/data/demo/wb_make_demo_log demo
fi
for f in build/install/share/wingbook/*; do
  [[ -e $f ]] || continue
  name=$(basename "$f")
  # The demo keeps its own data; only missing files are laid in.
  [[ -e demo/$name ]] || cp "$f" demo/
done
cd demo
exec ../build/install/bin/wingbook
