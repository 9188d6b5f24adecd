#!/bin/sh
# Measures what the game costs while it idles on the mission list: CPU per
# thread (the game's main thread and the driver's threads) in a window and in
# full screen, on a virtual desktop of its own (Xvfb with openbox).
#   tools/idle-cpu.sh [STAGE] [SECONDS]   (defaults: build/stage, 10)
# SELKHAR_GAME=/other/selkhar runs another build of the game on the same
# staged data, to compare two builds under the same load.
# Needs Xvfb, openbox and xdotool.
set -eu
stage=$(cd "${1:-build/stage}" && pwd)
seconds=${2:-10}
size=${SELKHAR_DESKTOP:-1920x1080}
work=$(mktemp -d)
pids=""
cleanup() {
  for p in $pids; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# A display number nobody uses.
n=140
while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
Xvfb :$n -screen 0 ${size}x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids="$pids $!"
export DISPLAY=:$n
i=0
until xdotool getdisplaygeometry >/dev/null 2>&1; do
  i=$((i + 1)); [ $i -lt 50 ] || { echo "Xvfb did not start" >&2; exit 1; }; sleep 0.1
done
openbox >"$work/openbox.log" 2>&1 &
pids="$pids $!"
sleep 1

ticks=$(getconf CLK_TCK)
# One line per thread of PID: TID NAME TICKS (user + system time so far).
sample() {
  for t in /proc/$1/task/*; do
    [ -r "$t/stat" ] || continue
    # After the name in parentheses: state is field 3, utime 14, stime 15.
    rest=$(sed 's/^.*) //' "$t/stat")
    echo "${t##*/} $(tr ' ' '_' <"$t/comm") $(echo "$rest" | awk '{ print $12 + $13 }')"
  done
}

measure() {  # LABEL FULL_SCREEN(yes|no)
  dir="$work/$1"
  mkdir -p "$dir"
  for f in "$stage"/*; do ln -s "$f" "$dir/"; done
  rm -f "$dir/config.dat" "$dir/selkhar.ini"
  [ -z "${SELKHAR_GAME:-}" ] || ln -sf "$SELKHAR_GAME" "$dir/selkhar"
  "$stage/selkhar-setup" --set full_screen=$2 --set sound=no "$dir/config.dat"
  (cd "$dir" && exec ./selkhar) >"$dir/game.log" 2>&1 &
  game=$!
  pids="$pids $game"
  # From the opening to the mission list, with the game's window in front.
  xdotool search --sync --name '^Selkhar$' windowactivate --sync >/dev/null 2>&1 || true
  sleep 2
  xdotool key Return
  sleep 3
  sample $game >"$dir/before"
  sleep "$seconds"
  sample $game >"$dir/after"
  [ -z "${SELKHAR_SHOT:-}" ] || import -window root "$SELKHAR_SHOT-$1.png"
  kill $game 2>/dev/null || true
  wait $game 2>/dev/null || true
  echo "$1 ($size desktop, mission list, $seconds s): % of one core per thread"
  awk -v s="$seconds" -v hz="$ticks" -v main="$game" '
    NR == FNR { before[$1] = $3; next }
    { used = ($3 - before[$1]) / hz / s * 100; total += used
      if (used >= 0.1 || $1 == main)
        printf "  %-8s %-16s %6.1f%s\n", $1, $2, used, $1 == main ? "  (main thread)" : "" }
    END { printf "  %-25s %6.1f\n", "all threads", total }' "$dir/before" "$dir/after"
}

measure windowed no
measure full-screen yes
