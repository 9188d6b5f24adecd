#!/bin/sh
# Makes the winning replays content/replays/mission-NN.rec again, for every
# briefed row or the rows given: the autopilot plays each row on seeds 1, 2,
# ... until it wins (a route file content/replays/routes/mission-NN.route,
# when there is one, shows it the way), and the first win is kept.  Run it
# after a change to a rule or a mission breaks a replay.
#
#   tools/make-replays.sh [BUILD_STAGE] [ROW...]
#
# SEEDS (default 40) is how many seeds a row gets, from FIRST_SEED (default
# 1); FRAMES (default 9000, five minutes) the longest a run may take.  A row
# that has a replay tries that replay's seed first, with at least half as
# many frames again as it took: some rows win on few seeds, or slowly.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
stage=${1:-$here/build/stage}
[ $# -gt 0 ] && shift
rows=${*:-$(seq 0 57)}
seeds=${SEEDS:-40}
first=${FIRST_SEED:-1}
frames=${FRAMES:-9000}
sim=$stage/selkhar-sim
out=$here/content/replays
[ -x "$sim" ] || { echo "make-replays: no selkhar-sim in $stage (build first)" >&2; exit 2; }
mkdir -p "$out"
missing=""
for row in $rows; do
  name=$(printf 'mission-%02d' "$row")
  route=auto
  [ -f "$out/routes/$name.route" ] && route=$out/routes/$name.route
  won=""
  # The seed and length of the replay there is, if any.
  last_seed=""; budget=$frames
  if [ -f "$out/$name.rec" ]; then
    last_seed=$(awk '$1 == "seed" { print $2; exit }' "$out/$name.rec")
    took=$(awk '$1 == "end" { print $2 }' "$out/$name.rec" | tail -n 1)
    [ -n "$took" ] && [ $((took * 3 / 2)) -gt "$budget" ] && budget=$((took * 3 / 2))
  fi
  for seed in $last_seed $(seq "$first" $((first + seeds - 1)) | grep -vx "$last_seed"); do
    tmp=$(mktemp)
    if "$sim" --mission "$row" --seed "$seed" --frames "$budget" --autopilot "$route" \
         --record "$tmp" > /dev/null 2>&1 &&
       "$sim" --replay "$tmp" | grep -q '"missionResult": 1,'; then
      mv "$tmp" "$out/$name.rec"
      won=$seed
      break
    fi
    rm -f "$tmp"
  done
  if [ -n "$won" ]; then
    echo "$name: won on seed $won, $(tail -n 1 "$out/$name.rec")"
  else
    echo "$name: not won on seeds $first-$((first + seeds - 1))"
    missing="$missing $row"
  fi
done
if [ -n "$missing" ]; then
  echo "make-replays: no winning run for rows$missing" >&2
  exit 1
fi
