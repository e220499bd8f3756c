#!/usr/bin/env bash
# Seeking in developer mode shows the simulation's true state: in the run tree scripts/build
# assembles (the small content set under scripts/test), on llvmpipe at 160 x 90, a seek back
# inside a particle scene that has been playing lands on the frame that an offline capture at
# the same step rate (60 fps) writes for that time, picture for picture. A frame a quarter
# second earlier differs: the comparison can tell times apart.
#   Part_Fallers               particles only
#   Part_ParticleShadowForest  particles that follow trees, which grow with the scene's clock
# And across a cut: after Part_Fallers has played, Page Up goes back to the scene before it; played
# on frame by frame into Part_Fallers, it opens from its start state, not from where it was left.
# (Kept short: every step of a scene costs a fraction of a second on llvmpipe.)
set -euo pipefail
if [[ -z "${VELLUNA_OWN_DISPLAY:-}" ]]; then
    export VELLUNA_OWN_DISPLAY=1
    exec "${VELLUNA_SOURCE:?}/scripts/xvfb-run-here" bash "$0" "$@"
fi
: "${DISPLAY:?needs a display}"
unset GALLIUM_NOOP
export SDL_AUDIODRIVER=dummy
show=$VELLUNA_BUILD/show
fail() { echo "FAIL: $*"; [[ -f ${log:-} ]] && grep '^dev:' "$log" | tail -20; exit 1; }
[[ -x $show/bin/velluna && -f $show/newresources/fallers.objb && -f $show/newresources/buffalo.objb ]] ||
    fail "no run tree with the scenes' content in $show (scripts/build assembles it)"
source "$VELLUNA_SOURCE/tests/dev/dev_helpers.sh"
makeWorkDir
cd "$show/bin"

seekTruth() {  # scene
    local scene=$1
    # The scene's start at 60 fps, from a capture's plan.
    ./velluna --capture "$work/$scene.plan" --scene "$scene" --fps 60 --frames 1 --size 64x36 >"$work/$scene.plan.log" 2>&1 ||
        { tail -20 "$work/$scene.plan.log"; fail "the capture plan did not run"; }
    first=$(sed -n "s/^capture: $scene  *frames *\([0-9]*\)-.*/\1/p" "$work/$scene.plan.log")
    [[ -n $first ]] || { cat "$work/$scene.plan.log"; fail "no span for $scene in the plan"; }
    from=$(awk -v f="$first" 'BEGIN { printf "%.4f", (f + 90) / 60 }')  # 1.5 s into the scene

    log=$work/$scene.dev.log
    ./velluna --dev --windowed 160x90 --scene "$scene" --from "$from" >"$log" 2>&1 &
    pid=$!
    waitLine 1
    grep '^dev: from' "$log" | grep -q 'from scene start' || fail "--from did not step the scene from its start"
    sleep 2  # the scene plays on in real time
    press space >/dev/null
    line=$(press shift+Left)
    echo "$line"
    [[ $line == "dev: seek "*" $scene (from checkpoint "* || $line == "dev: seek "*" $scene (from scene start"* ]] ||
        fail "the seek back did not replay from a checkpoint or the scene's start: $line"
    matchesCapture "$scene" "$(timeOf "$line")" "$scene"
}

# The show's picture now (a screenshot) against the frame a capture of `scene` writes for demo
# time `landing`, and against the frame a quarter second earlier. Ends the show.
matchesCapture() {  # scene landing name
    local scene=$1 landing=$2 name=$3 shot png frame same other mean
    shot=$(press F12)
    png=$(sed -n 's/.*(\(dev_shot_[0-9]*\.png\))$/\1/p' <<<"$shot")
    [[ -n $png && -f $png ]] || fail "no screenshot: $shot"
    mv "$png" "$work/$name.dev.png"
    kill "$pid"; wait "$pid" 2>/dev/null || true; pid=

    frame=$(awk -v t="$landing" 'BEGIN { printf "%d", t * 60 + 0.5 }')
    capture() {  # dir, frame
        timeout 900 ./velluna --capture "$1" --scene "$scene" --fps 60 --from "$(awk -v f="$2" 'BEGIN { printf "%.6f", f / 60 }')" \
            --frames 1 --size 160x90 >"$1.log" 2>&1 || { tail -20 "$1.log"; fail "the capture at frame $2 failed"; }
    }
    capture "$work/$name.at" "$frame"
    capture "$work/$name.before" "$((frame - 15))"
    rmse() { (compare -metric RMSE "$1" "$2" null: 2>&1 || true) | sed -E 's/.*\(([0-9.e-]+)\).*/\1/'; }
    same=$(rmse "$work/$name.dev.png" "$work/$name.at/frame_000000.png")
    other=$(rmse "$work/$name.dev.png" "$work/$name.before/frame_000000.png")
    echo "$name at $landing s (frame $frame): against the capture's frame $same, against a quarter second earlier $other"
    mean=$(convert "$work/$name.dev.png" -colorspace gray -format '%[fx:mean]' info:)
    awk -v m="$mean" 'BEGIN { exit !(m > 0.02) }' || fail "$name: the picture is black (mean $mean)"
    awk -v s="$same" -v o="$other" 'BEGIN { exit !(s <= 0.002 && o > 0.01) }' ||
        fail "$name: the picture is not the capture's frame ($same; a quarter second earlier: $other)"
}

# Part_Fallers plays (1.5 s, stepped from its start), Page Up goes back to the scene before it,
# seeks forward bring it to a second before the cut, and frame steps play on across the cut, half
# a second into Part_Fallers.
acrossTheCut() {
    local scene=Part_Fallers line landing frame ups i
    ./velluna --capture "$work/cut.plan" --scene "$scene" --fps 60 --frames 1 --size 64x36 >"$work/cut.plan.log" 2>&1 ||
        { tail -20 "$work/cut.plan.log"; fail "the capture plan did not run"; }
    first=$(sed -n "s/^capture: $scene  *frames *\([0-9]*\)-.*/\1/p" "$work/cut.plan.log")
    [[ -n $first ]] || { cat "$work/cut.plan.log"; fail "no span for $scene in the plan"; }
    log=$work/cut.dev.log
    ./velluna --dev --windowed 160x90 --scene "$scene" --from "$(awk -v f="$first" 'BEGIN { printf "%.4f", (f + 90) / 60 }')" >"$log" 2>&1 &
    pid=$!
    waitLine 1
    grep '^dev: from' "$log" | grep -q 'from scene start' || fail "--from did not step the scene from its start"
    press space >/dev/null
    line=$(press Prior)
    echo "$line"
    [[ $(sceneOf "$line") != "$scene" ]] || fail "Page Up did not go back a scene: $line"
    # Seconds forward while a second or more is left before the cut, then frame by frame.
    for ((i = 0; i < 60; ++i)); do
        landing=$(timeOf "$line")
        frame=$(awk -v t="$landing" 'BEGIN { printf "%d", t * 60 + 0.5 }')
        ((first - frame >= 360)) && { line=$(press Right); continue; }
        ((first - frame >= 120)) && { line=$(press shift+Right); continue; }
        break
    done
    echo "$line"
    [[ $(sceneOf "$line") != "$scene" ]] || fail "the seeks forward crossed the cut: $line"
    # Across the cut (the frame in which the scene before ends and $scene first runs) and half a
    # second into $scene, so that the frame a quarter second earlier is $scene's own too.
    ups=$((first + 30 - frame))
    for ((i = 0; i < ups; ++i)); do line=$(press Up); done
    echo "$line"
    landing=$(timeOf "$line")
    [[ $(awk -v t="$landing" 'BEGIN { printf "%d", t * 60 + 0.5 }') == "$((first + 30))" ]] ||
        fail "the frame steps did not reach half a second into $scene: $line"
    matchesCapture "$scene" "$landing" cut
}

waitSeconds=300  # a seek on llvmpipe steps hundreds of particle frames
for scene in Part_Fallers Part_ParticleShadowForest; do
    seekTruth "$scene"
done
acrossTheCut
echo PASS
