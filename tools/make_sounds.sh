#!/usr/bin/env bash
# Synthesises the game's sound clips into resources/Sounds/ with sox.
# Mono, 22050 Hz, 16-bit WAV, short; -R keeps the noise repeatable, so a rerun
# writes the same files. Run it after changing a sound, then commit the .wav files.
set -euo pipefail

if ! command -v sox >/dev/null; then
  echo "make_sounds: sox is missing (apt-get install sox)" >&2
  exit 1
fi

out="$(cd "$(dirname "$0")/.." && pwd)/resources/Sounds"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fmt=(-r 22050 -c 1 -b 16)
# Writes $1 from the null input through the given effects.
gen() {
  local file="$1"; shift
  sox -R -D -n "${fmt[@]}" "$file" "$@"
}
# Mixes the given files into $1 (the first argument after it is the result).
mix() {
  local file="$1"; shift
  sox -R -D -m "$@" "${fmt[@]}" "$file" norm -2
}
# Joins the given files one after another into $1.
join() {
  local file="$1"; shift
  sox -R -D "$@" "${fmt[@]}" "$file"
}
# A plucked or square note: tone FILE SHAPE SEMITONES_FROM_A4 SECONDS GAIN_DB
tone() {
  gen "$1" synth "$4" "$2" "%$3" fade 0.005 "$4" "$(awk "BEGIN{print $4*0.6}")" gain "$5"
}

# Explosions: low rumble of brown noise and a falling thump.
gen "$work/boom_noise.wav" synth 1.2 brownnoise gain -4 lowpass 900 fade 0.005 1.2 1.1
gen "$work/boom_thump.wav" synth 0.6 sine 90-35 fade 0 0.6 0.5 gain -4
mix "$out/explosion.wav" "$work/boom_noise.wav" "$work/boom_thump.wav"

gen "$work/tnt_crack.wav" synth 0.12 whitenoise gain -6 highpass 1500 fade 0 0.12 0.11
gen "$work/tnt_body.wav" synth 1.0 brownnoise gain -4 lowpass 1400 fade 0.002 1.0 0.95
gen "$work/tnt_thump.wav" synth 0.5 sine 120-40 fade 0 0.5 0.45 gain -3
mix "$out/tnt_bomb.wav" "$work/tnt_crack.wav" "$work/tnt_body.wav" "$work/tnt_thump.wav"

gen "$work/plane_boom_noise.wav" synth 1.6 brownnoise gain -5 lowpass 700 reverb 40 fade 0.01 1.6 1.4
gen "$work/plane_boom_thump.wav" synth 0.9 sine 70-28 fade 0 0.9 0.8 gain -3
mix "$out/plane_explosion.wav" "$work/plane_boom_noise.wav" "$work/plane_boom_thump.wav"

# Glass: a bright noise burst with a few high chimes; three variants.
glass() {
  local file="$1" len="$2" a="$3" b="$4" c="$5"
  gen "$work/g_noise.wav" synth "$len" whitenoise gain -8 highpass 3000 fade 0 "$len" "$len"
  gen "$work/g_bell.wav" synth "$len" sine "$a" sine "$b" sine "$c" channels 1 \
    fade 0 "$len" "$len" gain -10
  mix "$file" "$work/g_noise.wav" "$work/g_bell.wav"
}
glass "$out/glass_break_1.wav" 0.45 3150 4420 5870
glass "$out/glass_break_2.wav" 0.55 2790 3960 6310
glass "$out/glass_break_3.wav" 0.40 3520 4890 5480

# Gear shift: a short mechanical clunk.
gen "$work/gear_click.wav" synth 0.15 square 180-90 gain -8 lowpass 1200 fade 0 0.15 0.13
gen "$work/gear_hiss.wav" synth 0.15 pinknoise bandpass 2500 800 fade 0 0.15 0.12 gain -14
mix "$out/gear_shift.wav" "$work/gear_click.wav" "$work/gear_hiss.wav"

# Engine: a whole number of cycles and tremolo periods, so the loop has no seam.
gen "$out/engine_loop.wav" synth 1.0 sawtooth 80 synth 1.0 sine amod 20 40 \
  gain -10 lowpass 700

# Nitro: a rising whoosh.
gen "$work/nitro_noise.wav" synth 0.8 pinknoise bandpass 1800 1200 fade 0.08 0.8 0.4 gain -6
gen "$work/nitro_sweep.wav" synth 0.8 sine 300-1400 fade 0.08 0.8 0.4 gain -16
mix "$out/nitro_boost.wav" "$work/nitro_noise.wav" "$work/nitro_sweep.wav"

# Coin: two quick bright notes.
tone "$work/coin_a.wav" square 14 0.07 -9
tone "$work/coin_b.wav" square 19 0.2 -9
join "$out/coin.wav" "$work/coin_a.wav" "$work/coin_b.wav"

# Button click.
gen "$out/button_click.wav" synth 0.05 sine 1500 fade 0 0.05 0.045 gain -8

# Victory: a rising major arpeggio ending on a held chord.
for i in 3 7 10; do tone "$work/win_$i.wav" pluck "$i" 0.14 -4; done
gen "$work/win_chord.wav" synth 1.0 pluck %15 pluck %19 pluck %22 channels 1 fade 0 1.0 0.8 gain -4
join "$out/victory_jingle.wav" "$work/win_3.wav" "$work/win_7.wav" "$work/win_10.wav" "$work/win_chord.wav"

# Fail: three falling notes.
tone "$work/fail_1.wav" square 2 0.22 -9
tone "$work/fail_2.wav" square 1 0.22 -9
gen "$work/fail_3.wav" synth 0.6 square %0-%-3 fade 0 0.6 0.5 gain -9
join "$out/fail_sting.wav" "$work/fail_1.wav" "$work/fail_2.wav" "$work/fail_3.wav"

# Plane: a propeller drone that swells and fades as it passes.
gen "$work/prop.wav" synth 2.5 sawtooth 110 synth 2.5 sine amod 24 45 gain -10 lowpass 900
gen "$work/prop_air.wav" synth 2.5 brownnoise gain -16 lowpass 500
mix "$work/plane_raw.wav" "$work/prop.wav" "$work/prop_air.wav"
sox -R -D "$work/plane_raw.wav" "${fmt[@]}" "$out/plane_fly.wav" fade q 0.6 2.5 0.9

# Leaderboard: a ticking roll and a finishing chime.
tone "$work/tick.wav" square 27 0.03 -10
gen "$work/tick_gap.wav" synth 0.07 sine 0 gain -100
join "$work/tick_pair.wav" "$work/tick.wav" "$work/tick_gap.wav"
sox -R -D "$work/tick_pair.wav" "${fmt[@]}" "$out/leaderboard_roll.wav" repeat 19
gen "$out/leaderboard_finish.wav" synth 0.8 pluck %15 pluck %22 pluck %27 channels 1 \
  fade 0 0.8 0.6 gain -4

# Music: four bars at 150 bpm (6.4 s), bass and a plucked melody; no fades, it loops.
beat=0.4
bass=(-33 -33 -26 -26 -29 -29 -24 -24 -33 -33 -26 -26 -31 -31 -28 -28)
lead=(3 7 10 7 5 8 12 8 3 7 10 15 10 7 5 2)
bass_files=()
lead_files=()
for i in "${!bass[@]}"; do
  gen "$work/bass_$i.wav" synth "$beat" triangle "%${bass[$i]}" fade 0.01 "$beat" 0.05 gain -9
  bass_files+=("$work/bass_$i.wav")
  gen "$work/lead_$i.wav" synth "$beat" pluck "%${lead[$i]}" fade 0.005 "$beat" 0.15 gain -9
  lead_files+=("$work/lead_$i.wav")
done
join "$work/bass.wav" "${bass_files[@]}"
join "$work/lead.wav" "${lead_files[@]}"
mix "$out/music_loop.wav" "$work/bass.wav" "$work/lead.wav"

du -ch "$out"/*.wav | tail -1
