#!/bin/sh
# Prints one line per headless run, "LABEL HASH", over every catalogue row on
# two seeds, the variant tables, the start-up and two add-ons driven by input
# scripts.  Two builds that print the same lines play every one of these runs
# the same way: compare before and after a change that must not alter play,
# on one stage path (the add-on paths are hashed with the rest).
#   tools/sim-hashes.sh [STAGE] > hashes.txt
set -eu
stage=$(cd "${1:-build/stage}" && pwd)
# The add-on paths are part of the state hashed: the scratch folder is named
# after the stage, so that runs of one stage path compare.
work=${TMPDIR:-/tmp}/selkhar-sim-hashes-$(printf '%s' "$stage" | cksum | cut -d' ' -f1)
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

hash_of() { sed -n 's/.*"hash": "\([0-9a-f]*\)".*/\1/p'; }
run() {  # LABEL SIM ARGS...
  label=$1; sim=$2; shift 2
  printf '%s %s\n' "$label" "$("$stage/$sim" --root "$stage" "$@" | hash_of)"
}

for seed in 1 7; do
  row=0
  while [ $row -le 64 ]; do
    run "row$row-seed$seed" selkhar-sim --mission $row --frames 900 --seed $seed
    row=$((row + 1))
  done
done
for row in 0 5 20 44 60; do
  run "variant-row$row" selkhar-sim-alt --mission $row --frames 900 --seed 3 --variant
done
run startup selkhar-sim --startup --frames 1500 --seed 1

# Two add-ons over built-in maps, walked, turned and fired by script.
cat > "$work/walk.txt" <<'SCRIPT'
0 down W
5 move 40 0
20 down LBUTTON
24 up LBUTTON
60 move -15 3
90 up W
100 down D
140 down LBUTTON
180 up LBUTTON
200 up D
220 down R
225 up R
SCRIPT
i=0
for map in map3:d3 map8:d8; do
  dir=${map%%:*}; pts=${map##*:}
  pd1=$(ls "$stage/data/$dir"/*.pd1 | head -n 1)
  printf 'ADDON%s\nAddon %s\n%s\n%s\n1\n0\n!\n!\n!\nscripted\n' \
    "$i" "$dir" "$stage/data/$dir/temp.bd1" "$pd1" > "$work/a$i.mif"
  run "addon-$dir" selkhar-sim --addon "$work/a$i.mif" --frames 600 --seed 5 --input "$work/walk.txt"
  i=$((i + 1))
done

# The arenas of the simulation benchmark: armies of 8 to 96 fighting, and 96
# kept apart by a wall.
for arena in 8 24 48 96 "96 idle"; do
  # shellcheck disable=SC2086
  mif=$("$(dirname "$0")/arena-addon.sh" "$stage" "$work" $arena)
  for seed in 1 7; do
    run "arena$(echo $arena | tr -d ' ')-seed$seed" selkhar-sim --addon "$mif" --frames 1200 --seed $seed
  done
done
