#!/usr/bin/env bash
# The start-up benchmark: from launch to the first full-screen paint of a page of one colour, and the
# memory of the whole process tree (the sum of Pss over /proc/<pid>/smaps_rollup of the program and every
# process below it) once painted, for the program's bundle, for the least GTK 4 + WebKitGTK 6.0 program
# that shows the same page (BareWebView.cpp) and, when one is given, for a peer command. They run in turn,
# round after round, on one private Xvfb with openbox; the table gives the medians, the smallest and
# largest figures, and the medians of the ratios taken round by round (a slow moment of the machine then
# weighs on both sides of a ratio alike).
#
#   tests/benchmarks/startup.sh [OPTION...] [BUILD_DIR [RUNS]]       (defaults: build, 7)
#
#   --new-bus         a new session bus for every start, as on a kiosk's first start after boot: no
#                     service it can start (the desktop portal, the accessibility bus) runs yet. Without
#                     it, one bus serves every start, as on a desktop, and is warmed by one start of each
#                     command that is not counted.
#   --peer COMMAND    also measure COMMAND (split at spaces; "{page}" stands for the page's path).
#   --weston          the peer is a Wayland client: each of its starts gets a weston of its own, full screen
#                     on the X display (its full-screen shell, drawing without GL), started before the clock.
#   --screen WxH      the size of the screen (default 1280x800).
#
# For instance, beside cog (Debian's cog 0.16 paints its page full screen only at its default size, 1024x600:
# at any other size its copy of the page's pixels overruns its buffer):
#
#   tests/benchmarks/startup.sh --new-bus --screen 1024x600 --weston --peer 'cog -P wl file://{page}' build 15
#
# BUILD_DIR is a build made with DORVO_BENCHMARKS: its bundle, startup_bare_webview and first_paint_probe.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
new_bus=0
peer=""
weston=0
screen=""
while (($#)); do
    case "$1" in
    --new-bus) new_bus=1 ;;
    --peer) peer=${2:?startup: --peer needs a command}; shift ;;
    --weston) weston=1 ;;
    --screen) screen=${2:?startup: --screen needs a size}; shift ;;
    --*) echo "startup: unknown option $1" >&2; exit 2 ;;
    *) break ;;
    esac
    shift
done
build=$(cd "${1:-build}" && pwd)
runs=${2:-7}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "startup: not a number of runs: $runs" >&2; exit 2; }
[[ -z "$screen" || "$screen" =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || { echo "startup: not a size: $screen" >&2; exit 2; }
((weston == 0)) || [[ -n "$peer" ]] || { echo "startup: --weston without --peer" >&2; exit 2; }

bundle="$build/Dorvo Display.app"
bare="$build/tests/benchmarks/startup_bare_webview"
probe="$build/tests/benchmarks/first_paint_probe"
for needed in "$bundle/Contents/MacOS/dorvo-display" "$bare" "$probe"; do
    [[ -x "$needed" ]] || { echo "startup: missing $needed (build with DORVO_BENCHMARKS)" >&2; exit 2; }
done

# shellcheck source=../e2e/lib.sh
source "$here/../e2e/lib.sh"
e2e_init
if [[ -n "$screen" ]]; then
    E2E_SCREEN_WIDTH=${screen%x*}
    E2E_SCREEN_HEIGHT=${screen#*x}
fi
e2e_start_display
e2e_set_env

# A colour no toolkit paints by itself, so that only the page can cover the screen with it.
colour=2E7D5B
page="$E2E_TMP/page.html"
printf '%s' "<!DOCTYPE html><html><head><meta charset='utf-8'></head>" \
    "<body style='margin:0; background:#$colour'></body></html>" >"$page"
program_bundle=$(e2e_copy_bundle "$bundle")
cp "$page" "$program_bundle/Contents/Resources/dorvo-display ONE.html"
read -r -a peer_command <<<"${peer//\{page\}/$page}"

bus=""
bus_pid=""
# Starts a session bus with the benchmark's environment; sets bus and bus_pid.
start_bus() {
    "${E2E_ENV[@]}" dbus-daemon --session --nofork --print-address=1 >"$E2E_TMP/bus.address" 2>/dev/null &
    bus_pid=$!
    E2E_PIDS+=("$bus_pid")
    local tries
    for ((tries = 0; tries < 100; tries++)); do
        [[ -s "$E2E_TMP/bus.address" ]] && break
        sleep 0.05
    done
    bus=$(head -n 1 "$E2E_TMP/bus.address")
    [[ -n "$bus" ]] || e2e_fail "the session bus did not start"
}

# Ends the bus and every service it started.
stop_bus() {
    local services
    services=$(e2e_descendants "$bus_pid")
    e2e_stop_pid "$bus_pid"
    wait "$bus_pid" 2>/dev/null || true
    local pid
    for pid in $services; do
        e2e_stop_pid "$pid"
    done
    rm -f "$E2E_TMP/bus.address"
}

weston_pid=""
start_weston() {
    rm -f "$E2E_TMP/runtime/dorvo-bench"*
    "${E2E_ENV[@]}" weston --backend=x11-backend.so --fullscreen --shell=fullscreen-shell.so --use-pixman \
        --socket=dorvo-bench --idle-time=0 >>"$E2E_TMP/weston.log" 2>&1 &
    weston_pid=$!
    E2E_PIDS+=("$weston_pid")
    local tries
    for ((tries = 0; tries < 100; tries++)); do
        [[ -S "$E2E_TMP/runtime/dorvo-bench" ]] && break
        sleep 0.05
    done
    [[ -S "$E2E_TMP/runtime/dorvo-bench" ]] || e2e_fail "weston did not start: $(tail -n 5 "$E2E_TMP/weston.log")"
    # Its window mapped and drawn once, so that the clock measures the peer alone.
    sleep 0.5
}

stop_weston() {
    e2e_stop_pid "$weston_pid"
    wait "$weston_pid" 2>/dev/null || true
}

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

# Runs command "$@" once, with the extra environment in the array `extra`: prints "MILLISECONDS PSS_KIB",
# and ends the program and everything below it. The probe's line goes to a file: the program, still
# running, keeps the probe's standard output open.
measure_once() {
    local ms="" pid="" pss tree status=0
    ((new_bus == 0)) || start_bus
    "${E2E_ENV[@]}" DBUS_SESSION_BUS_ADDRESS="$bus" "${extra[@]}" "$probe" "$colour" 30 "$@" \
        >"$E2E_TMP/probe.out" 2>>"$E2E_TMP/programs.log" || status=$?
    read -r ms pid <"$E2E_TMP/probe.out" || true
    [[ "$pid" =~ ^[0-9]+$ ]] && E2E_PIDS+=("$pid")
    ((status == 0)) || e2e_fail "no first paint of $1: $(tail -n 5 "$E2E_TMP/programs.log")"
    pss=$(tree_pss "$pid")
    tree=$(e2e_descendants "$pid")
    e2e_stop_pid "$pid"
    # shellcheck disable=SC2086 # one PID a word
    e2e_wait_gone $tree >/dev/null || e2e_fail "processes of $1 outlived it"
    ((new_bus == 0)) || stop_bus
    echo "$ms $pss"
}

measure_program() {
    local extra=()
    measure_once "$program_bundle/Contents/MacOS/dorvo-display"
}

measure_bare() {
    local extra=()
    measure_once "$bare" "$page"
}

measure_peer() {
    local extra=() figures
    if ((weston)); then
        start_weston
        extra=(WAYLAND_DISPLAY=dorvo-bench)
    fi
    figures=$(measure_once "${peer_command[@]}")
    ((weston == 0)) || stop_weston
    echo "$figures"
}

# One round: "PROGRAM_MS PROGRAM_PSS BARE_MS BARE_PSS [PEER_MS PEER_PSS]".
measure_round() {
    local figures
    figures="$(measure_program) $(measure_bare)"
    [[ -z "$peer" ]] || figures+=" $(measure_peer)"
    echo "$figures"
}

if ((new_bus == 0)); then
    start_bus
    measure_round >/dev/null
fi
: >"$E2E_TMP/rounds"
for ((run = 1; run <= runs; run++)); do
    measure_round >>"$E2E_TMP/rounds"
    echo "startup: round $run of $runs: $(tail -n 1 "$E2E_TMP/rounds")" >&2
done

setting="one session bus for every start, its services running"
((new_bus == 0)) || setting="a new session bus for every start"
awk -v runs="$runs" -v setting="$setting" -v peer="$peer" -v screen="${E2E_SCREEN_WIDTH}x${E2E_SCREEN_HEIGHT}" '
function median(values, n,    i, j, t) {
    for (i = 2; i <= n; i++)
        for (j = i; j > 1 && values[j - 1] > values[j]; j--) { t = values[j]; values[j] = values[j - 1]; values[j - 1] = t }
    return (n % 2) ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
}
function summary(column, scale, format,    i, v, lo, hi) {
    for (i = 1; i <= NR; i++) { v[i] = figure[i, column] / scale }
    lo = hi = v[1]
    for (i = 2; i <= NR; i++) { if (v[i] < lo) lo = v[i]; if (v[i] > hi) hi = v[i] }
    return sprintf(format " (" format "-" format ")", median(v, NR), lo, hi)
}
function ratio(column, against,    i, v, lo, hi) {
    for (i = 1; i <= NR; i++) { v[i] = figure[i, column] / figure[i, against] }
    lo = hi = v[1]
    for (i = 2; i <= NR; i++) { if (v[i] < lo) lo = v[i]; if (v[i] > hi) hi = v[i] }
    return sprintf("%.2fx (%.2f-%.2f)", median(v, NR), lo, hi)
}
{ for (i = 1; i <= NF; i++) figure[NR, i] = $i; columns = NF }
END {
    printf "start-up, N = %d rounds, %s, screen %s; median (min-max)\n", runs, setting, screen
    if (columns >= 6)
        printf "peer: %s\n", peer
    printf "%-22s %-24s %-24s", "", "launch to paint (ms)", "PSS of the tree (MiB)"
    printf "%-31s %-20s\n", "paint ratio", "PSS ratio"
    printf "%-22s %-24s %-24s\n", "program", summary(1, 1, "%.0f"), summary(2, 1024, "%.1f")
    printf "%-22s %-24s %-24s %-20s %-20s\n", "bare WebKit", summary(3, 1, "%.0f"), summary(4, 1024, "%.1f"), \
        "program/bare " ratio(1, 3), ratio(2, 4)
    if (columns >= 6)
        printf "%-22s %-24s %-24s %-20s %-20s\n", "peer", summary(5, 1, "%.0f"), \
            summary(6, 1024, "%.1f"), "program/peer " ratio(1, 5), ratio(2, 6)
}' "$E2E_TMP/rounds"
