#!/usr/bin/env bash
# The restart with glibc's huge-page tunable, on a minimal run tree with placeholder scenes
# (GALLIUM_NOOP=1, dummy audio): each way of starting the show ends in a running show, with the
# tunable where a restart is wanted and without it where not. A start through the dynamic
# loader must not restart (the running image is the loader's, and exec'ing it again would hand
# the program's options to the loader).
set -euo pipefail
: "${DISPLAY:?needs a display (scripts/test runs this under Xvfb)}"
work=$(mktemp -d)
pid=""
cleanup() {
    [[ -n $pid ]] && kill -9 "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export GALLIUM_NOOP=1 SDL_AUDIODRIVER=dummy
source "$VELLUNA_SOURCE/tests/support/placeholder_tree.sh"
make_placeholder_tree "$work/show" 30
cd "$work/show/bin"
fail() { echo "FAIL: $*"; exit 1; }
loader=$(readelf -l velluna | sed -n 's/.*Requesting program interpreter: \(.*\)]$/\1/p')
[[ -x $loader ]] || fail "no program interpreter named in velluna"

hasWindow() { [[ -n $(xdotool search --all --pid "$1" --name "QRB - Velluna" 2>/dev/null | head -1) ]]; }
tunable() { tr '\0' '\n' <"/proc/$1/environ" | grep -q '^GLIBC_TUNABLES=.*glibc\.malloc\.hugetlb=1'; }

# case: how it is started | VELLUNA_HUGE_PAGES (- for unset) | restarted with the tunable
cases=(
    "plain|-|yes"
    "plain|1|yes"
    "plain|0|no"
    "loader|-|no"
    "loader|1|no"
)
for c in "${cases[@]}"; do
    IFS='|' read -r how switch want <<<"$c"
    what="$how start, VELLUNA_HUGE_PAGES=$switch"
    run=(./velluna --placeholders --windowed 160x90)
    [[ $how == loader ]] && run=("$loader" "${run[@]}")
    env=(env -u VELLUNA_HUGE_PAGES -u GLIBC_TUNABLES)
    [[ $switch != - ]] && env+=("VELLUNA_HUGE_PAGES=$switch")
    "${env[@]}" "${run[@]}" >"$work/log" 2>&1 &
    pid=$!
    for _ in $(seq 1800); do
        hasWindow "$pid" && break
        kill -0 "$pid" 2>/dev/null || { cat "$work/log"; fail "$what: the show ended before it opened its window"; }
        sleep 0.1
    done
    hasWindow "$pid" || { cat "$work/log"; fail "$what: no window"; }
    got=no
    tunable "$pid" && got=yes
    [[ $got == "$want" ]] || { cat "$work/log"; fail "$what: restarted with the tunable: $got, expected $want"; }
    kill -TERM "$pid"
    rc=0
    wait "$pid" || rc=$?
    pid=""
    [[ $rc -eq 143 ]] || { cat "$work/log"; fail "$what: exit code $rc after SIGTERM, not 143"; }
    echo "$what: tunable $got"
done
echo PASS
