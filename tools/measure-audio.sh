#!/bin/sh
# Records what the sound library mixes while the game plays, through SDL's
# disk audio driver, and counts how loud it got: the peak sample, the samples
# at full scale (clipped), the separate clicks they make and the most clipped
# samples in one second.  Each run plays in real time (30 ms a frame).
#   tools/measure-audio.sh [STAGE] [OUT-DIR]          the busiest demo and mission
#   tools/measure-audio.sh STAGE OUT-DIR LABEL SIM-ARGS...   one run of your own
# The recordings stay in OUT-DIR (raw, signed 16-bit, 44100 Hz, two channels;
# `play -t raw -r 44100 -e signed -b 16 -c 2 FILE` plays one).
set -eu
stage=$(cd "${1:-build/stage}" && pwd)
out=${2:-/tmp/selkhar-audio}
mkdir -p "$out"
out=$(cd "$out" && pwd)

# LABEL then the arguments of selkhar-sim.
record() {
  label=$1
  shift
  raw="$out/$label.raw"
  rm -f "$raw"
  plays=$(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" \
    "$stage/selkhar-sim" --root "$stage" --sound "$@" 2>&1 >/dev/null |
    sed -n 's/^selkhar-sim: \([0-9]*\) sounds played.*at most \([0-9]*\) in one second$/\1 \2/p')
  if [ ! -s "$raw" ]; then
    echo "$label: nothing was recorded" >&2
    return 1
  fi
  # One sample a line; full scale is 32767 either way (the mixer clamps there).
  od -An -v -td2 -w2 "$raw" | awk -v label="$label" -v plays="$plays" '
    { s = $1 < 0 ? -$1 : $1
      if (s > peak) peak = s
      if (s >= 32767) {
        clipped++
        if (!inrun) clicks++
        inrun = 1
        sec = int(NR / 88200); persec[sec]++
        if (persec[sec] > worst) worst = persec[sec]
      } else inrun = 0
    }
    END {
      split(plays, p, " ")
      db = peak > 0 ? 20 * log(peak / 32767) / log(10) : -999
      printf "%-22s %6.1f s  sounds %5d (at most %3d a second)  peak %5d (%5.1f dBFS)  clipped %6d in %5d clicks, at most %5d in one second\n",
        label, NR / 88200, p[1], p[2], peak, db, clipped, clicks, worst
    }'
}

if [ $# -ge 3 ]; then
  label=$3
  shift 3
  record "$label" "$@"
  exit
fi
# The opening, as the start-up plays it (about 16 s), then the mission list's demo.
record opening --startup --frames 560 --seed 1
# The busiest demo behind the mission list (RELIC demo) and the busiest mission
# (DUEL extermination2), by the sounds they play in their first 900 frames.
record demo-row63 --mission 63 --frames 900 --seed 1
record mission-row39 --mission 39 --frames 900 --seed 1
