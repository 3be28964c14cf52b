#!/usr/bin/env bash
# The program's window, titled "Dorvo Display", appears; Ctrl+Q ends the program with status 0 within a
# few seconds, and nothing it started is left running. It is started as on a machine without a GPU,
# whatever this one has (LIBGL_ALWAYS_SOFTWARE=1): the program then sets GTK's switches for drawing without
# GL, and writes nothing on standard error, so the running GTK knows every switch it was given.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
LIBGL_ALWAYS_SOFTWARE=1 e2e_launch
e2e_wait_active "$E2E_WINDOW" 10 || e2e_fail "the window did not get the focus"
# The web engine's processes, to check that they end with the program.
mapfile -t helpers < <(e2e_descendants "$E2E_PROGRAM_PID")
program_pid=$E2E_PROGRAM_PID

e2e_key ctrl+q
e2e_expect_exit 0 5 "Ctrl+Q"
[[ -z "$(e2e_program_stderr)" ]] || e2e_fail "the program wrote: $(e2e_program_stderr)"
if ! left=$(e2e_wait_gone "$program_pid" "${helpers[@]}"); then
    e2e_fail "processes of the program still run: $left"
fi
e2e_log "PASS: the window opened and Ctrl+Q ended the program with status 0"
