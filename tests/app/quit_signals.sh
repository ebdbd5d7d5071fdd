#!/usr/bin/env bash
# Headless without a frame count keeps to real time until it is told to quit; SIGTERM and SIGINT
# end it through the game's normal quit path, so the preferences are written.
# quit_signals.sh <giants> <work folder>
set -euo pipefail
giants=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

# Waits (up to 20 s) until the log holds the text.
wait_for() {
  local text=$1 log=$2
  for _ in $(seq 400); do
    grep -qF "$text" "$log" && return 0
    sleep 0.05
  done
  return 1
}

# SIGTERM at the home screen, SIGINT early in the launch.
for run in "TERM:giants: home screen reached" "INT:HeadlessDriver: tapping 'btnOK'"; do
  sig=${run%%:*}
  until=${run#*:}
  data="$work/$sig"
  log="$work/$sig.log"
  start=$(date +%s.%N)
  "$giants" --headless --data-dir "$data" >"$log" 2>&1 &
  pid=$!
  if ! wait_for "$until" "$log"; then
    kill -KILL "$pid" || true
    echo "SIG$sig run: no '$until':"; cat "$log"; exit 1
  fi
  kill "-$sig" "$pid"
  code=0
  wait "$pid" || code=$?
  end=$(date +%s.%N)
  if [ "$code" -ne 0 ]; then echo "SIG$sig run exited with $code:"; cat "$log"; exit 1; fi
  grep -qF "giants: SIG$sig received, quitting" "$log" || { echo "SIG$sig run: no quit line:"; cat "$log"; exit 1; }
  # The launch notes its permission ask in memory; only the quit path writes it out.
  if [ "$sig" = TERM ] && ! grep -q '"permission_check_last"' "$data/prefs.json"; then
    echo "SIGTERM run: preferences not written at quit"; exit 1
  fi
  frames=$(sed -n 's/.*giants: ran \([0-9]*\) frames.*/\1/p' "$log")
  # In step with real time: about 60 frames a second, not as many as the machine can run.
  if ! awk -v f="$frames" -v s="$start" -v e="$end" 'BEGIN { exit !(f <= 90 * (e - s) + 60) }'; then
    echo "SIG$sig run: $frames frames in $(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }') s: not paced"; exit 1
  fi
done
