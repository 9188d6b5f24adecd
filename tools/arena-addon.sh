#!/bin/sh
# Writes an arena add-on: N characters in two armies facing each other across
# an open floor, friends of the player against enemies, and the player shut in
# a closed cell far off so that the mission runs on until one army is gone.
# With "idle" a wall stands between the armies and nobody ever fights.
#   tools/arena-addon.sh STAGE DIR N [idle]    prints the path of the .mif
# DIR gets a link to the stage's textures so that the map finds them.
set -eu
stage=$(cd "$1" && pwd)
dir=$2
n=$3
idle=${4:-}
mkdir -p "$dir/arena"
[ -e "$dir/texture" ] || ln -s "$stage/data/texture" "$dir/texture"
name=arena$n$idle
bd1="$dir/arena/$name.bd1"
pd1="$dir/arena/$name.pd1"

# box X0 Y0 Z0 X1 Y1 Z1 in world units: corners 0-3 the top, 4-7 under them.
box() {
  awk -v x0="$1" -v y0="$2" -v z0="$3" -v x1="$4" -v y1="$5" -v z1="$6" 'BEGIN {
    split(x0 " " x1 " " x1 " " x0, xs, " "); split(z0 " " z0 " " z1 " " z1, zs, " ")
    print "block 0"
    for (c = 1; c <= 4; c++) print "  corner " c - 1 "  " xs[c] * 10 " " y1 * 10 " " zs[c] * 10
    for (c = 1; c <= 4; c++) print "  corner " c + 3 "  " xs[c] * 10 " " y0 * 10 " " zs[c] * 10
    for (f = 0; f < 6; f++) print "  face " f "  texture " (f < 2 ? 0 : 1) "  uv  0 0  4 0  4 4  0 4"
    print "end"
  }'
}

{
  echo 'texture 0 "../texture/concrete.bmp"'
  echo 'texture 1 "../texture/concrete_dark.bmp"'
  for t in 2 3 4 5 6 7 8 9; do echo "texture $t \"\""; done
  box -60 -1 -60 60 0 60
  box -60 0 -60 60 4 -59
  box -60 0 59 60 4 60
  box -60 0 -59 -59 4 59
  box 59 0 -59 60 4 59
  # The player's cell, closed on every side.
  box -56 0 -56 -50 0.2 -50
  box -56 0.2 -56 -50 3 -55.5
  box -56 0.2 -50.5 -50 3 -50
  box -56 0.2 -55.5 -55.5 3 -50.5
  box -50.5 0.2 -55.5 -50 3 -50.5
  box -56 3 -56 -50 3.3 -50
  if [ -n "$idle" ]; then box -58 0 -1 58 6 1; fi
} > "$dir/arena/$name.bd1.txt"
"$stage/selkhar-tool" bd1 build "$dir/arena/$name.bd1.txt" "$bd1" >/dev/null

# Friends (type 2, team 0) stand in rows of twelve south of the line, enemies
# (type 5, team 1) north of it, each guarding its own path point.  IDs: the
# player 0 and its path point 122, characters 1..N, their path points
# -1..-N, the definitions 120 and 121.
awk -v n="$n" 'BEGIN {
  print "point 0  1  -530 1 -530  0  120 122 0"
  print "point 1  0  0 0 0  0  2 0 120"
  print "point 2  0  0 0 0  0  5 1 121"
  print "point 3  3  -530 1 -530  0  2 122 122"
  p = 4
  for (i = 0; i < n; i++) {
    side = i % 2; k = int(i / 2)
    x = (k % 12) * 30 - 165; z = (80 + int(k / 12) * 30) * (side ? 1 : -1)
    angle = side ? "3.1415927" : "0"; def = 120 + side; path = -(i + 1)
    printf "point %d  1  %d 0 %d  %s  %d %d %d\n", p++, x, z, angle, def, path, i + 1
    printf "point %d  3  %d 0 %d  %s  4 %d %d\n", p++, x, z, angle, path, path
  }
}' > "$dir/arena/$name.pd1.txt"
"$stage/selkhar-tool" pd1 build "$dir/arena/$name.pd1.txt" "$pd1" >/dev/null

printf '%s\nArena of %s\n%s\n%s\n0\n0\n!\n!\n!\narena\n' "$name" "$n" "$bd1" "$pd1" > "$dir/$name.mif"
echo "$dir/$name.mif"
