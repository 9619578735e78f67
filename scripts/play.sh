#!/usr/bin/env bash
# Install what is missing, build the game and start it. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target blocktime
exec build/release/app/blocktime "$@"
