#!/usr/bin/env bash
# Runs a window test program under a virtual X server with Mesa's software OpenGL.
set -euo pipefail
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "window tests skipped: xvfb-run is not installed (scripts/setup installs xvfb and xauth)"
  exit 77
fi
export LIBGL_ALWAYS_SOFTWARE=1
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
