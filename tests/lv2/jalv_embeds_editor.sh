#!/bin/sh
# The installed bundle in a real LV2 host: Debian's jalv.gtk3 on jackd's dummy
# driver finds it under <prefix>/lib/lv2 and shows the editor embedded in its
# own window, mapped at the editor's size. On an X server of its own, so that
# its window covers none of the other tests'. Exits 77 (skipped) without Xvfb,
# jalv.gtk3, jackd or xwininfo.
# Argument: the build tree.
build="$1"
# The VST 2.4 editor's size, as the command-line host reads it.
size=$("$build/tools/drovanelle" info --plugin "$build/Drovanelle.so" |
  sed -n 's/^ *editor size *\([0-9]*\) x \([0-9]*\)$/\1x\2/p')
[ -n "$size" ] || { echo "cannot read the editor's size"; exit 1; }
for tool in Xvfb jalv.gtk3 jackd jack_wait xwininfo; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=
jackd_pid=
jalv_pid=
# One after the other, the client first: taken down together, jackd and the
# X server wait seconds for the client they lose.
stop() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}
cleanup() {
  stop "$jalv_pid"
  stop "$jackd_pid"
  stop "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display and writes its number when it is ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for attempt in $(seq 1 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

cmake --install "$build" --prefix "$work/prefix" >/dev/null || { echo "install failed"; exit 1; }

# A server of this run's own, so that parallel runs and a user's server stay
# apart.
export JACK_DEFAULT_SERVER="drovanelle-test-$$"
export JACK_NO_AUDIO_RESERVATION=1
jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 44100 >"$work/jackd.log" 2>&1 &
jackd_pid=$!
jack_wait -w -t 20 >/dev/null 2>&1 || { cat "$work/jackd.log"; echo "jackd did not start"; exit 1; }

LV2_PATH="$work/prefix/lib/lv2" jalv.gtk3 --jack-name "drovanelle-$$" urn:vandrek:drovanelle \
  >"$work/jalv.log" 2>&1 &
jalv_pid=$!

# jalv's top-level window carries the plug-in's name; the editor is a window
# of the editor's size somewhere below it.
for attempt in $(seq 1 150); do
  top=$(xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "Drovanelle".*/\1/p' | head -n 1)
  if [ -n "$top" ]; then
    editor=$(xwininfo -id "$top" -tree 2>/dev/null | sed -n "s/^ *\(0x[0-9a-f]*\) .* $size+.*/\1/p" | head -n 1)
    if [ -n "$editor" ] && xwininfo -id "$editor" | grep -q "Map State: IsViewable"; then
      echo "jalv.gtk3 shows the editor $editor ($size) inside its window $top"
      exit 0
    fi
  fi
  kill -0 "$jalv_pid" 2>/dev/null || break
  sleep 0.1
done
cat "$work/jalv.log"
xwininfo -root -tree
echo "no editor window of $size inside jalv's window"
exit 1
