#!/usr/bin/env bash
# scripts/check-includes on small trees of its own: a tree whose folders include only
# downwards passes; an include that reaches up, or a folder outside the order, fails with the
# file, its line and the include; the real src/ passes.
set -euo pipefail
check=$VELLUNA_SOURCE/scripts/check-includes
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# tree NAME FILE:INCLUDE...  makes $work/NAME/src with each FILE holding its one include.
tree() {
    local dir=$work/$1/src
    shift
    for pair in "$@"; do
        mkdir -p "$dir/$(dirname "${pair%%:*}")"
        printf '#pragma once\n#include <vector>\n#include "%s"\n' "${pair#*:}" >>"$dir/${pair%%:*}"
    done
    echo "$dir"
}

# name | files | expected exit | expected line in the output
cases=(
  "down|app/main.cpp:show/part.h scenes/a/b.cpp:show/part.h show/part.h:display/vr.h common/x.h:common/y.h|0|every folder includes only itself"
  "up|common/camera.cpp:show/data_interface.h|1|common/camera.cpp:3: includes \"show/data_interface.h\": show/ sits above common/"
  "display to dev|display/vr_engine2.cpp:dev/key_queue.h gpu/a.h:common/b.h|1|display/vr_engine2.cpp:3: includes \"dev/key_queue.h\": dev/ sits above display/"
  "dev to capture|dev/resimulate.h:capture/capture_plan.h|1|dev/resimulate.h:3: includes \"capture/capture_plan.h\": capture/ sits above dev/"
  "unknown target|scenes/x.cpp:driver/part.h|1|scenes/x.cpp:3: includes \"driver/part.h\": driver/ is not in the order"
  "unknown folder|driver/main.cpp:show/part.h|1|driver/main.cpp:3: folder driver/ is not in the order"
)
for c in "${cases[@]}"; do
    IFS='|' read -r name files want line <<<"$c"
    read -r -a list <<<"$files"
    dir=$(tree "${name// /_}" "${list[@]}")
    rc=0
    out=$("$check" "$dir" 2>&1) || rc=$?
    [[ $rc == "$want" ]] || fail "$name: exit $rc, want $want; output: $out"
    grep -qF -- "$line" <<<"$out" || fail "$name: no line '$line' in: $out"
done

"$check" >/dev/null || fail "src/ has an include that reaches up: $("$check")"
echo "ok"
