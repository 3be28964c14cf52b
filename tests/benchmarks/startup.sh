#!/usr/bin/env bash
# The start-up benchmark: from launch to the first full-screen paint of a page of one colour, and the
# memory of the whole process tree (the sum of Pss over /proc/<pid>/smaps_rollup of the program and every
# process below it) once painted, for the program's bundle and for the least GTK 4 + WebKitGTK 6.0 program
# that shows the same page (BareWebView.cpp). The two run in turn, several times, on one private Xvfb with
# openbox and one session bus; the table gives the medians and their ratio.
#
#   tests/benchmarks/startup.sh [BUILD_DIR [RUNS]]       (defaults: build, 7)
#
# BUILD_DIR is a build made with DORVO_BENCHMARKS: its bundle, startup_bare_webview and first_paint_probe.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-build}" && pwd)
runs=${2:-7}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "startup: not a number of runs: $runs" >&2; exit 2; }

bundle="$build/Dorvo Display.app"
bare="$build/tests/benchmarks/startup_bare_webview"
probe="$build/tests/benchmarks/first_paint_probe"
for needed in "$bundle/Contents/MacOS/dorvo-display" "$bare" "$probe"; do
    [[ -x "$needed" ]] || { echo "startup: missing $needed (build with DORVO_BENCHMARKS)" >&2; exit 2; }
done

# shellcheck source=../e2e/lib.sh
source "$here/../e2e/lib.sh"
e2e_init
e2e_start_display

# A colour no toolkit paints by itself, so that only the page can cover the screen with it.
colour=2E7D5B
page="$E2E_TMP/page.html"
printf '%s' "<!DOCTYPE html><html><head><meta charset='utf-8'></head>" \
    "<body style='margin:0; background:#$colour'></body></html>" >"$page"
program_bundle=$(e2e_copy_bundle "$bundle")
cp "$page" "$program_bundle/Contents/Resources/dorvo-display ONE.html"

# One session bus for every run, so that neither program pays for starting one.
e2e_set_env
"${E2E_ENV[@]}" dbus-daemon --session --nofork --print-address=1 >"$E2E_TMP/bus.address" 2>/dev/null &
E2E_PIDS+=($!)
for ((tries = 0; tries < 100; tries++)); do
    [[ -s "$E2E_TMP/bus.address" ]] && break
    sleep 0.05
done
bus=$(head -n 1 "$E2E_TMP/bus.address")
[[ -n "$bus" ]] || e2e_fail "the session bus did not start"

# Prints the sum of Pss, in KiB, of process $1 and every process below it.
tree_pss() {
    local pid total=0 kib
    for pid in "$1" $(e2e_descendants "$1"); do
        kib=$(awk '/^Pss:/ { print $2 }' "/proc/$pid/smaps_rollup" 2>/dev/null) || kib=""
        [[ -n "$kib" ]] || { echo "startup: cannot read the memory of process $pid" >&2; kib=0; }
        total=$((total + kib))
    done
    echo "$total"
}

# Runs command "$@" once: prints "MILLISECONDS PSS_KIB", and ends the program and everything below it. The
# probe's line goes to a file: the program, still running, keeps the probe's standard output open.
measure_once() {
    local ms="" pid="" pss tree status=0
    "${E2E_ENV[@]}" DBUS_SESSION_BUS_ADDRESS="$bus" "$probe" "$colour" 30 "$@" \
        >"$E2E_TMP/probe.out" 2>>"$E2E_TMP/programs.log" || status=$?
    read -r ms pid <"$E2E_TMP/probe.out" || true
    [[ "$pid" =~ ^[0-9]+$ ]] && E2E_PIDS+=("$pid")
    ((status == 0)) || e2e_fail "no first paint of $1: $(tail -n 5 "$E2E_TMP/programs.log")"
    pss=$(tree_pss "$pid")
    tree=$(e2e_descendants "$pid")
    e2e_stop_pid "$pid"
    # shellcheck disable=SC2086 # one PID a word
    e2e_wait_gone $tree >/dev/null || e2e_fail "processes of $1 outlived it"
    echo "$ms $pss"
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

: >"$E2E_TMP/program" && : >"$E2E_TMP/bare"
for ((run = 1; run <= runs; run++)); do
    measure_once "$program_bundle/Contents/MacOS/dorvo-display" >>"$E2E_TMP/program"
    measure_once "$bare" "$page" >>"$E2E_TMP/bare"
    echo "startup: run $run of $runs: program $(tail -n 1 "$E2E_TMP/program"), bare $(tail -n 1 "$E2E_TMP/bare")" >&2
done

program_ms=$(awk '{ print $1 }' "$E2E_TMP/program" | median)
bare_ms=$(awk '{ print $1 }' "$E2E_TMP/bare" | median)
program_pss=$(awk '{ print $2 }' "$E2E_TMP/program" | median)
bare_pss=$(awk '{ print $2 }' "$E2E_TMP/bare" | median)
awk -v runs="$runs" -v pm="$program_ms" -v bm="$bare_ms" -v pp="$program_pss" -v bp="$bare_pss" 'BEGIN {
    printf "start-up, medians of %d runs     %12s %12s %8s\n", runs, "program", "bare WebKit", "ratio"
    printf "launch to first full paint (ms)  %12.0f %12.0f %7.2fx\n", pm, bm, pm / bm
    printf "PSS of the process tree (MiB)    %12.1f %12.1f %7.2fx\n", pp / 1024, bp / 1024, pp / bp
}'
