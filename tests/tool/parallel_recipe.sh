#!/bin/sh
# The README's recipe for rendering a folder over several machines with GNU
# parallel, run against this machine alone (--sshlogin :): its outputs must
# be the files `render --out-dir` writes, byte for byte. Exits 77 (skipped)
# without GNU parallel.
set -eu
tool="$1"
command -v parallel >/dev/null || { echo "GNU parallel is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir samples
# Three different inputs: the demo loop through three programs.
for program in 0 3 6; do
  "$tool" render -o "samples/loop-$program.wav" --program "$program" --format float --quiet
done

"$tool" render samples/*.wav --out-dir expected --suffix -banjo --program "Banjo Pluck" \
  --tail 0.5 --quiet

# The recipe, with this machine as the only login.
PATH="$(dirname "$tool"):$PATH"
parallel --will-cite --sshlogin : --transferfile {} --return processed/{/.}-banjo.wav \
  --cleanup 'mkdir -p processed && drovanelle render {} -o processed/{/.}-banjo.wav --program "Banjo Pluck" --tail 0.5 --quiet' \
  ::: samples/*.wav

for expected in expected/*.wav; do
  cmp "$expected" "processed/$(basename "$expected")"
done
count=$(ls processed | wc -l)
[ "$count" -eq 3 ] || { echo "expected 3 outputs, got $count"; exit 1; }
echo "3 outputs equal to --out-dir's"
