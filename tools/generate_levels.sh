#!/bin/sh
# Regenerates every level scene, the destruction harness and its projectile template, the level
# table (Korvane/Config/ConfigLevels.csv) and the build list from the descriptions in tools/levels. The output is the same on every run, so
# the committed files change only when a description, the generator or a component type
# changes. Usage: tools/generate_levels.sh [preset]   (default: default)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-default}
cd "$root"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target giantgen
exec "build/$preset/giantgen" --resources "$root/resources" --table "$root/tools/levels/levels.json" \
  "$root/tools/levels/Projectile.json" "$root"/tools/hazards/*.json "$root/tools/cars/vehicles.json" "$root"/tools/levels/Level_*.json \
  "$root/tools/levels/DestructionHarness.json"
