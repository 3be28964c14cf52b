#!/usr/bin/env bash
# How the program ends when it is not quit from its menu. SIGTERM, SIGINT and SIGHUP (a service manager
# stopping it, an interrupt, a closed terminal) and SIGUSR2 each end it as File > Quit does: status 0, its
# temporary folder gone, no web process left. SIGALRM changes nothing: the page stays and Ctrl+Q ends it
# with status 0. SIGUSR1 is the web engine's own signal for its threads, and left to it. When the X server
# goes away under it, it writes one line naming the display and ends with status 1, its folder gone. With a
# DISPLAY that names no X server it writes one line naming that display and ends with status 1, without
# starting the web engine.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
program=$E2E_PROGRAM

# Succeeds once the program's temporary folder holds something (the page's base is made).
temporary_items_made() {
    [[ -n $(find "$E2E_TMP/tmp" -mindepth 1 -print -quit) ]]
}

# Succeeds once the program has processes below it (its web engine's), and sets `web` to their PIDs.
web_processes_started() {
    web=$(e2e_descendants "$E2E_PROGRAM_PID")
    [[ -n "$web" ]]
}

for signal in TERM INT HUP USR2; do
    e2e_start_program "$program"
    window=$(e2e_wait_window "Dorvo Display" 30) || e2e_fail "SIG$signal: no window; stderr: $(e2e_program_stderr)"
    e2e_wait_until 20 temporary_items_made || e2e_fail "SIG$signal: the page's base was never made"
    e2e_wait_until 20 web_processes_started || e2e_fail "SIG$signal: no web process started"
    kill -s "$signal" "$E2E_PROGRAM_PID"
    e2e_wait_exit 15 || e2e_fail "SIG$signal did not end the program"
    [[ "$E2E_STATUS" == 0 ]] || e2e_fail "SIG$signal: status $E2E_STATUS, not 0; stderr: $(e2e_program_stderr)"
    [[ -z "$(e2e_program_stderr)" ]] || e2e_fail "SIG$signal: the program wrote: $(e2e_program_stderr)"
    e2e_expect_no_temporary_items
    # shellcheck disable=SC2086 # one PID a word
    left=$(e2e_wait_gone $web) || e2e_fail "SIG$signal: web processes left running: $left"
    e2e_wait_window_gone "$window" 5 || e2e_fail "SIG$signal: the window is still there"
    e2e_log "SIG$signal ended the program with status 0, nothing left"
done

e2e_start_program "$program"
window=$(e2e_wait_window "Dorvo Display" 30) || e2e_fail "SIGALRM: no window; stderr: $(e2e_program_stderr)"
e2e_wait_until 20 temporary_items_made || e2e_fail "SIGALRM: the page's base was never made"
kill -s ALRM "$E2E_PROGRAM_PID"
sleep 1
kill -0 "$E2E_PROGRAM_PID" 2>/dev/null || e2e_fail "SIGALRM ended the program: status $(e2e_wait_exit 1; echo "$E2E_STATUS")"
e2e_wait_active "$window" 10 || e2e_fail "SIGALRM: the window did not get the focus"
e2e_key ctrl+q
e2e_expect_exit 0 10 "Ctrl+Q after SIGALRM"
e2e_expect_no_temporary_items
e2e_log "SIGALRM changed nothing; Ctrl+Q then ended the program with status 0"

# A display number that no X server here has taken: neither its socket nor its lock exists.
number=200
while [[ -e "/tmp/.X11-unix/X$number" || -e "/tmp/.X$number-lock" ]]; do
    number=$((number + 1))
done
DISPLAY=":$number" e2e_start_program "$program"
# Every process the program starts is watched for while it runs: the web engine must not be among them.
# Often, so that a process that lives a moment is seen too.
started=""
children_noted_until_exit() {
    started+=$(ps -o comm= --ppid "$E2E_PROGRAM_PID" 2>/dev/null || true)
    e2e_not_running "$E2E_RUNNER_PID"
}
E2E_POLL_INTERVAL=0.01 e2e_wait_until 10 children_noted_until_exit ||
    e2e_fail "without a display the program did not end"
e2e_wait_exit 5 || e2e_fail "without a display the program did not end"
[[ "$E2E_STATUS" == 1 ]] || e2e_fail "without a display: status $E2E_STATUS, not 1; stderr: $(e2e_program_stderr)"
lines=$(e2e_program_stderr | wc -l)
[[ "$lines" == 1 ]] || e2e_fail "without a display: $lines lines on standard error, not one: $(e2e_program_stderr)"
[[ "$(e2e_program_stderr)" == *"\":$number\""* ]] || e2e_fail "the line does not name the display :$number: $(e2e_program_stderr)"
[[ -z "$started" ]] || e2e_fail "without a display the program started: $started"
e2e_expect_no_temporary_items
e2e_log "without a display: status 1 and one line: $(e2e_program_stderr)"

# The session bus cannot be reached while the environment names the accessibility bus of an earlier session
# (its daemon still there, or only its socket left): Ctrl+Q and SIGTERM still end the program cleanly.
earlier_bus="$E2E_TMP/earlier-a11y-bus"
dbus-daemon --session --nofork --address="unix:path=$earlier_bus" >/dev/null 2>&1 &
E2E_PIDS+=($!)
e2e_wait_until 5 test -S "$earlier_bus" || e2e_fail "the earlier session's bus did not start"
for how in ctrl+q TERM; do
    e2e_start_program env DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/no-session-bus" \
        AT_SPI_BUS_ADDRESS="unix:path=$earlier_bus" "$program"
    window=$(e2e_wait_window "Dorvo Display" 30) || e2e_fail "no session bus: no window; stderr: $(e2e_program_stderr)"
    e2e_wait_until 20 temporary_items_made || e2e_fail "no session bus: the page's base was never made"
    if [[ $how == TERM ]]; then
        kill -s TERM "$E2E_PROGRAM_PID"
    else
        e2e_wait_active "$window" 10 || e2e_fail "no session bus: the window did not get the focus"
        e2e_key ctrl+q
    fi
    e2e_expect_exit 0 15 "$how without a session bus"
    e2e_expect_no_temporary_items
    e2e_log "no session bus, an earlier session's accessibility bus: $how ended the program with status 0"
done

# Last, since it takes the display away: the X server ends under the running program. The line is the
# program's own; the desktop services of its session bus may say their own farewell beside it.
e2e_start_program "$program"
window=$(e2e_wait_window "Dorvo Display" 30) || e2e_fail "X server gone: no window; stderr: $(e2e_program_stderr)"
e2e_wait_until 20 temporary_items_made || e2e_fail "X server gone: the page's base was never made"
e2e_stop_pid "${E2E_PIDS[0]}"
e2e_wait_exit 15 || e2e_fail "the X server went away and the program did not end"
[[ "$E2E_STATUS" == 1 ]] || e2e_fail "X server gone: status $E2E_STATUS, not 1; stderr: $(e2e_program_stderr)"
own=$(e2e_program_stderr | grep -c "^$(basename "$program"): " || true)
[[ "$own" == 1 ]] || e2e_fail "X server gone: $own lines of the program's own, not one: $(e2e_program_stderr)"
[[ "$(e2e_program_stderr)" == *"the display \"$DISPLAY\" went away"* ]] ||
    e2e_fail "X server gone: the line does not name the display $DISPLAY: $(e2e_program_stderr)"
e2e_expect_no_temporary_items
e2e_log "X server gone: status 1 and one line: $(e2e_program_stderr | grep "^$(basename "$program"): ")"

e2e_log "PASS: SIGTERM, SIGINT, SIGHUP and SIGUSR2 ended the program cleanly, SIGALRM changed nothing;" \
    "a missing display was named"
