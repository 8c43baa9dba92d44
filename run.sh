#!/usr/bin/env bash
# Installs what is missing, builds Release and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/ensure-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" >/dev/null
if [ -x build/bin/chess ]; then
  exec build/bin/chess "$@"
fi
echo "The game screen is not built yet; running the perft tool on the start position instead."
exec build/bin/perft "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1" 5 --divide
