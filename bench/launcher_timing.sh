#!/usr/bin/env bash
# Launcher figures under a private Xvfb: start to first shown window, and a disc import through the
# window against `velostep --extract` of the same image (medians of ROUNDS runs).
# Usage: bench/launcher_timing.sh BUILD_DIR [ROUNDS] [AUDIO_SECONDS_PER_TRACK]
set -euo pipefail
build=$(realpath "$1"); rounds=${2:-7}; seconds=${3:-60}
work=$(mktemp -d); trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null & xvfb=$!
exec 3>&-
until [ -s "$work/display" ]; do sleep 0.05; done
export DISPLAY=":$(cat "$work/display")" GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
"$build/tests/support/make_game_disc" "$work/disc" "$seconds" 4 > /dev/null
disc="$work/disc/disc.chd"
now() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# Both imports are timed the same way: until library.json, written last, is there.
wait_for_library() { until [ -s "$work/run/Data/library/library.json" ]; do sleep 0.01; done; }
window() { xdotool search --onlyvisible --name '^Velostep$' 2>/dev/null | head -1; }

for i in $(seq "$rounds"); do
  rm -rf "$work/run"; mkdir "$work/run"; cp "$build/velostep" "$work/run/"
  start=$(now); (cd "$work/run" && ./velostep 2>/dev/null) & pid=$!
  until w=$(window) && [ -n "$w" ]; do sleep 0.002; done
  echo $(( ($(now) - start) / 1000000 )) >> "$work/shown"

  # The same import through the window: from the file dialog's close (the launcher has the path)
  # to a complete library.json.
  xdotool mousemove --window "$w" 236 339 click 1
  until d=$(xdotool search --onlyvisible --name '^Choose CHD file$' 2>/dev/null | head -1) && [ -n "$d" ]; do sleep 0.01; done
  xdotool windowfocus --sync "$d" key ctrl+l; xdotool type "$disc"; sleep 0.5
  xdotool key Return
  while [ -n "$(xdotool search --onlyvisible --name '^Choose CHD file$' 2>/dev/null)" ]; do :; done
  start=$(now)
  wait_for_library
  echo $(( ($(now) - start) / 1000000 )) >> "$work/window_import"
  xdotool windowclose "$w"; wait $pid || true

  rm -rf "$work/run/Data"
  start=$(now); (cd "$work/run" && ./velostep --extract "$disc" > /dev/null) & command=$!
  wait_for_library
  echo $(( ($(now) - start) / 1000000 )) >> "$work/command_import"
  wait $command
done
echo "window: $(tr "\n" " " < "$work/window_import")"; echo "command: $(tr "\n" " " < "$work/command_import")"
shown=$(median < "$work/shown"); through=$(median < "$work/window_import"); command=$(median < "$work/command_import")
echo "start to shown window: median ${shown} ms"
echo "import through the window: median ${through} ms; velostep --extract: median ${command} ms"
awk -v a="$through" -v b="$command" 'BEGIN { printf "ratio: %.3f\n", a / b }'
