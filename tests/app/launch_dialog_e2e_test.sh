#!/usr/bin/env bash
# The launch dialog, end to end under the test display: a bare start shows the dialog with
# its caption; Escape quits with code 0 and opens no show window; Return closes the dialog
# and the program goes on into the show, whose render thread starts loading.
set -euo pipefail
# Keys go to the focused window, so this test runs on a display of its own: on the shared
# test display a window of a test running beside it could take the focus, and our keys.
if [[ -z "${VELLUNA_OWN_DISPLAY:-}" ]]; then
    export VELLUNA_OWN_DISPLAY=1
    exec "${VELLUNA_SOURCE:?}/scripts/xvfb-run-here" bash "$0" "$@"
fi
: "${DISPLAY:?needs a display (scripts/test runs this under Xvfb)}"
bin="$VELLUNA_BUILD/velluna"
caption="      QRB - Velluna @  Kessmark 2018"
work=$(mktemp -d)
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT

wait_window() {  # name, seconds
    for _ in $(seq 1 $(($2 * 10))); do
        xdotool search --name "$1" 2>/dev/null | head -1 && return 0
        sleep 0.1
    done
    return 1
}

# 1. Escape quits with 0, and no show window opens.
"$bin" >"$work/out1.log" 2>&1 &
pid=$!
win=$(wait_window "Kessmark 2018" 20) || { echo "FAIL: no dialog window"; cat "$work/out1.log"; exit 1; }
name=$(xdotool getwindowname "$win")
[[ "$name" == "$caption" ]] || { echo "FAIL: caption '$name'"; exit 1; }
[[ -n "${VELLUNA_SCREENSHOT:-}" ]] && import -window "$win" "$VELLUNA_SCREENSHOT"
sleep 0.3
xdotool windowfocus --sync "$win" key Escape || xdotool key --window "$win" Escape
rc=0
timeout 20 tail --pid=$pid -f /dev/null || true
wait $pid || rc=$?
[[ $rc -eq 0 ]] || { echo "FAIL: Escape gave exit code $rc"; cat "$work/out1.log"; exit 1; }
if xdotool search --all --pid "$pid" --name "QRB - Velluna $" >/dev/null 2>&1; then echo "FAIL: a show window opened"; exit 1; fi

# 2. Return runs: the dialog closes and the process goes on.
"$bin" >"$work/out2.log" 2>&1 &
pid=$!
win=$(wait_window "Kessmark 2018" 20) || { echo "FAIL: no dialog window (second start)"; exit 1; }
sleep 0.3
xdotool windowfocus --sync "$win" key Return || xdotool key --window "$win" Return
for _ in $(seq 1 100); do
    xdotool search --name "Kessmark 2018" >/dev/null 2>&1 || break
    sleep 0.1
done
if xdotool search --name "Kessmark 2018" >/dev/null 2>&1; then echo "FAIL: dialog still open after Return"; exit 1; fi
# The show goes on: its render thread starts loading (what happens next depends on the run
# tree, which this test does not provide).
for _ in $(seq 1 100); do
    grep -q "Vertex loading:" "$work/out2.log" && break
    sleep 0.1
done
grep -q "Vertex loading:" "$work/out2.log" || { echo "FAIL: the show did not start after Return"; cat "$work/out2.log"; exit 1; }
echo "PASS"
