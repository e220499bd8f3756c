#!/usr/bin/env bash
# scripts/bench's per-scene table, from two small capture logs: the llvmpipe column is the
# frame's time until the renderer finished ("drawn ms"), not the process's CPU time; the engine
# column is the scene's own CPU time and the allocations come from the noop run; a scene the
# llvmpipe run did not draw shows "-".
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

header='capture: scene                                     frames   wall ms    cpu ms  drawn ms  scene wall  scene cpu     allocs'
cat >"$work/llvmpipe.log" <<LOG
capture: loaded in 17.9 s, peak resident 4009 MiB
$header
capture: Part_ParticleShadowBoat                       3     3924.1    6603.7    3901.1    3899.549    732.264          -
capture: Part_LidarAO (placeholder)                    2*     100.0     200.0      90.0      80.000     70.000          -
LOG
cat >"$work/noop.log" <<LOG
$header
capture: Part_ParticleShadowBoat                       3       12.0      11.0       2.0       0.400      0.339        0.0
capture: Part_LidarAO (placeholder)                    2*      10.0       9.0       1.0       0.200      0.136        0.0
capture: Part_Fallers                                  3       10.0       9.0       1.0       0.200      0.162        2.5
LOG

out=$("$VELLUNA_SOURCE/scripts/bench" --table "$work/llvmpipe.log" "$work/noop.log")
# scene | engine cpu | allocs | llvmpipe
cases=(
  "Part_ParticleShadowBoat|0.339|0.0|3901.1"
  "Part_LidarAO (placeholder)|0.136|0.0|90.0"
  "Part_Fallers|0.162|2.5|-"
)
for c in "${cases[@]}"; do
    IFS='|' read -r scene cpu allocs drawn <<<"$c"
    line=$(grep -F -- "$scene " <<<"$out" | head -1) || fail "no row for $scene in: $out"
    read -r -a fields <<<"${line#"$scene"}"
    [[ "${fields[*]}" == "$cpu $allocs $drawn" ]] || fail "$scene: '${fields[*]}', want '$cpu $allocs $drawn'"
done
echo "ok"
