#!/bin/sh
# Runs a real host's VST2 scanner (Ardour's, when installed) on the plug-in and
# checks what the host learns from it. Exits 77 (skipped) without a scanner.
plugin="$1"
scanner=$(ls /usr/lib/ardour*/ardour-vst-scanner 2>/dev/null | head -n 1)
[ -n "$scanner" ] || { echo "no ardour-vst-scanner installed"; exit 77; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
out=$(HOME="$home" LD_LIBRARY_PATH="$(dirname "$scanner")" timeout 60 "$scanner" -v -f "$plugin" 2>&1)
echo "$out"
for expected in 'name="Drovanelle"' 'creator="Vandrek"' 'category="Effect"' 'n_inputs="2"' \
    'n_outputs="2"' 'n_midi_inputs="1"' 'is_instrument="0"' 'can_process_replace="1"' \
    'has_editor="1"' 'id="1901344631"'; do
  echo "$out" | grep -q "$expected" || { echo "missing: $expected"; exit 1; }
done
