#!/bin/sh
# Instructions per stereo frame of the audio path under callgrind, which
# counts the same on every run whatever else the machine does: the floor, and
# for each program and block size the whole path and its parts by function
# (the modulation pass and the filter pass of the chunks that run them apart,
# the chunks that run both in one loop, the sine itself, the trace points, and
# the rest: the block set-up and the format layer).
# Also prints the output hash of each workload (compare two builds with it).
#   bench/profile_stages.sh <build dir> [seconds of audio, default 2]
set -eu
build=$1
seconds=${2:-2}
profile=$build/bench/drovanelle_profile
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Inclusive instructions of the functions whose names match, summed.
inclusive() {
  callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null |
    awk -v pattern="$2" '$0 ~ pattern { gsub(",", "", $1); sum += $1 } END { print sum + 0 }'
}

run() {
  file=$out/$1-$2.out
  valgrind --tool=callgrind --callgrind-out-file="$file" --toggle-collect='*processWorkload*' \
    --toggle-collect='*collectOutput*' "$profile" "$1" "$2" "$seconds" 2>/dev/null |
    sed -n 's/.*output hash //p' > "$out/hash"
  frames=$(awk -v s="$seconds" -v b="$2" 'BEGIN { n = int(s * 44100); print int((n + b - 1) / b) * b }')
  total=$(callgrind_annotate "$file" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
  modulation=$(inclusive "$file" 'SorvoEngine::modulationPass')
  filter=$(inclusive "$file" 'filterPass\(')
  fused=$(inclusive "$file" 'SorvoEngine::processChunk')
  sine=$(inclusive "$file" '__sin')
  pixel=$(inclusive "$file" 'SorvoEngine::processPixel')
  awk -v name="$1" -v block="$2" -v n="$frames" -v t="$total" -v m="$modulation" -v f="$filter" \
    -v u="$fused" -v s="$sine" -v p="$pixel" -v hash="$(cat "$out/hash")" 'BEGIN {
      printf "%-6s %5d %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f  %s\n", name, block, t / n, m / n,
        f / n, u / n, s / n, p / n, (t - m - f - u - p) / n, hash }'
}

printf '%-6s %5s %7s %7s %7s %7s %7s %7s %7s  %s\n' program block total modul filter both \
  '(sine)' trace rest hash
run floor 512
for program in 8 7 5; do
  for block in 32 64 512; do run "$program" "$block"; done
done
