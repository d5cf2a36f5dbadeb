#!/bin/sh
# Runs editor_host_load on a private Xvfb server and reports the server's CPU
# time beside the process's. Usage:
#   bench/editor_host_load.sh <path to editor_host_load> [--seconds N]
# DROVANELLE_PLUGIN selects another build of the plug-in.
set -eu
program=${1:?usage: editor_host_load.sh <editor_host_load> [--seconds N]}
shift
displayFile=$(mktemp)
trap 'rm -f "$displayFile"' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayFile" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$displayFile"' EXIT
for _ in $(seq 50); do
  [ -s "$displayFile" ] && break
  sleep 0.1
done
if [ ! -s "$displayFile" ]; then
  echo "Xvfb did not start" >&2
  exit 1
fi
DISPLAY=:$(head -n 1 "$displayFile") "$program" --x-server-pid "$server" "$@"
