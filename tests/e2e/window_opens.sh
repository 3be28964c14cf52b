#!/usr/bin/env bash
# The program's window, titled "Dorvo Display", appears; Ctrl+Q ends the program with status 0 within a
# few seconds, and nothing it started is left running.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
program=${1:?"usage: $0 PROGRAM"}
[[ -x "$program" ]] || e2e_fail "no program at $program (build the target dorvo_display)"

e2e_init
e2e_start_display
e2e_start_program "$program"

window=$(e2e_wait_window "Dorvo Display" 30) || e2e_fail "no window titled \"Dorvo Display\"; stderr: $(e2e_stderr)"
e2e_wait_active "$window" 10 || e2e_fail "the window did not get the focus"
# The web engine's processes, to check that they end with the program.
mapfile -t helpers < <(e2e_descendants "$E2E_PROGRAM_PID")
program_pid=$E2E_PROGRAM_PID

e2e_key ctrl+q
e2e_wait_exit 5 || e2e_fail "Ctrl+Q did not end the program within 5 seconds"
[[ "$E2E_STATUS" == 0 ]] || e2e_fail "the program ended with status $E2E_STATUS; stderr: $(e2e_stderr)"
if ! left=$(e2e_wait_gone "$program_pid" "${helpers[@]}"); then
    e2e_fail "processes of the program still run: $left"
fi
e2e_log "PASS: the window opened and Ctrl+Q ended the program with status 0"
