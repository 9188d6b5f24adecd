#!/bin/sh
# CPU time of all the game's threads (its own and the GL driver's) per drawn
# frame, on the mission list and in a busy mission (catalogue row 4), in a
# window (it starts at 1280x960 there, the picture scaled twice each way) and
# in full screen on a 1920x1080 desktop.  Runs the real
# game on its own Xvfb display with openbox, so a desktop is not needed:
#   tools/frame-cpu.sh [STAGE] [SECONDS]
# Prints one line a case: the CPU milliseconds per frame and the cores in use
# (CPU seconds per second); and the game's peak resident memory in each mode.  The game draws a frame every 30 ms when it keeps
# up, so the frames are counted from the wall time; a game that falls behind
# shows it as cores near the machine's count.  LP_NUM_THREADS, when set,
# reaches the driver unchanged.
set -eu
stage=$(cd "${1:-build/stage}" && pwd)
seconds=${2:-4}
work=$(mktemp -d)
display=:$((90 + $$ % 100))
cleanup() {
  [ -n "${game:-}" ] && kill "$game" 2>/dev/null || true
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 1

# The list plays a demo the generator picks, and the generator is seeded from
# the clock.  With a C compiler at hand, a preloaded time() that stands still
# makes every run play the same demo, so that two builds compare; set
# FRAME_CPU_FREE_CLOCK=1 to leave the clock alone.
pin=
if [ -z "${FRAME_CPU_FREE_CLOCK:-}" ] && command -v cc >/dev/null 2>&1; then
  printf '%s\n' '#include <time.h>' \
    'time_t time(time_t* t) { if (t) *t = 1000; return 1000; }' >"$work/pin.c"
  cc -shared -fPIC -O2 -o "$work/pin.so" "$work/pin.c" 2>/dev/null && pin=$work/pin.so
fi

# utime + stime of every thread of PID, in clock ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

# measure LABEL: CPU over the next $seconds seconds of the running game.
# With FRAME_CPU_SHOTS=DIR a screenshot of each case goes there.
measure() {
  if [ -n "${FRAME_CPU_SHOTS:-}" ]; then
    DISPLAY=$display import -window root "$FRAME_CPU_SHOTS/$(echo "$1" | tr -c 'a-z0-9\n' -).png"
  fi
  t0=$(ticks "$game"); w0=$(date +%s.%N)
  sleep "$seconds"
  t1=$(ticks "$game"); w1=$(date +%s.%N)
  awk -v label="$1" -v t="$((t1 - t0))" -v hz="$hz" -v w0="$w0" -v w1="$w1" 'BEGIN {
    cpu = t / hz; wall = w1 - w0; frames = wall / 0.030
    printf "%-22s %7.2f ms CPU a frame  %5.2f cores\n", label, 1000 * cpu / frames, cpu / wall
  }'
}

# click X Y: a left click at a point of the game's 640x480 picture.
click() {
  geometry=$(DISPLAY=$display xdotool getwindowgeometry --shell "$window")
  eval "$geometry"
  # The picture is scaled to fit with its aspect kept, centred.
  awk -v x="$1" -v y="$2" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 640 < h / 480 ? w / 640 : h / 480
    printf "%d %d\n", (w - 640 * s) / 2 + x * s, (h - 480 * s) / 2 + y * s
  }' > "$work/at"
  read -r px py < "$work/at"
  # Held over a frame or two, as a hand would.
  DISPLAY=$display xdotool mousemove --window "$window" "$px" "$py"
  sleep 0.2
  DISPLAY=$display xdotool mousedown 1
  sleep 0.1
  DISPLAY=$display xdotool mouseup 1
}

for mode in window full; do
  # A tree of its own with the stage's data, so that its config.dat is ours.
  mkdir -p "$work/run"
  [ -e "$work/run/data" ] || ln -s "$stage/data" "$work/run/data"
  full=no
  [ $mode = full ] && full=yes
  "$stage/selkhar-setup" --defaults --set full_screen=$full --set sound=no \
    "$work/run/config.dat" >/dev/null
  (cd "$work/run" && DISPLAY=$display SDL_AUDIODRIVER=dummy LD_PRELOAD=$pin exec "$stage/selkhar") \
    >/dev/null 2>&1 &
  game=$!
  window=
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    window=$(DISPLAY=$display xdotool search --pid "$game" 2>/dev/null | tail -n 1) || true
    [ -n "$window" ] && break
    sleep 0.5
  done
  [ -n "$window" ] || { echo "frame-cpu: the game opened no window" >&2; exit 1; }
  # Past the opening to the list, then a moment to settle.
  sleep 2
  click 320 240
  sleep 2
  measure "list, $mode"
  click 320 302   # row 4
  sleep 1
  click 320 240   # the briefing: start
  sleep 1
  measure "mission 4, $mode"
  awk -v mode="$mode" '/^VmHWM/ { printf "%-22s %7.1f MB peak resident\n", "game, " mode, $2 / 1024 }' \
    "/proc/$game/status"
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  game=
done
