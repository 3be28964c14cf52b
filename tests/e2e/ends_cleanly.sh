#!/usr/bin/env bash
# How the program ends when it is not quit from its menu. SIGTERM, SIGINT and SIGHUP (a service manager
# stopping it, an interrupt, a closed terminal) each end it as File > Quit does: status 0, its temporary
# folder gone, no web process left. With a DISPLAY that names no X server it writes one line naming that
# display and ends with status 1, without starting the web engine.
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

for signal in TERM INT HUP; do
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

e2e_log "PASS: SIGTERM, SIGINT and SIGHUP ended the program cleanly; a missing display was named"
