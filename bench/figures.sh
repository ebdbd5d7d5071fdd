#!/bin/bash
# One run of the benchmarks behind bench/figures.md, each pinned to one core: the giant's
# collapse and standing frame, chunk meshing side by side, hash-set adds and re-parenting.
# Usage: bench/figures.sh [build dir, default build/default] [core, default 2]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/default}
core=${2:-2}
run() { taskset -c "$core" "$build/bench/$1" "${@:2}" 2>/dev/null | grep -E '^BM_'; }
echo "# $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
run bench_giant_collapse
run bench_voxel_chunk_mesh --benchmark_filter='SideBySide|Solid'
run bench_fast_list --benchmark_filter=HashSet
run bench_transform_hierarchy
