#!/usr/bin/env bash
# What the program does on each display server it runs on: X11 (Xvfb with openbox), and Wayland (weston
# on that X display, its output window over the whole screen). One table of cases, each on a fresh start:
#   full_screen  the page's colour shows at the centre, the four corners and across the top row: the
#                window fills the output in full screen, with no menu bar of its own and nothing around it
#   ctrl_q       Ctrl+Q ends the program with status 0, its temporary folder gone
#   sigterm      SIGTERM ends it the same way
#   minimize     minimizing the window ends it with status 0; on X11 only: Wayland tells no client that
#                it was minimized (xdg-shell has no such state), so there the program cannot know
# In every case the program writes nothing on its standard error.
# Usage: display_servers.sh PROGRAM x11|wayland [CASE...] (all cases when none is named).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
backend=${2:-}
[[ $backend == x11 || $backend == wayland ]] || e2e_fail "usage: $0 PROGRAM x11|wayland [CASE...]"
e2e_setup "$1" "$backend"
e2e_copy_program_bundle
shift 2

# Each row: a case and the display servers it runs on.
table=(
    "full_screen x11 wayland"
    "ctrl_q x11 wayland"
    "sigterm x11 wayland"
    "minimize x11"
)
cases=("$@")
if ((${#cases[@]} == 0)); then
    for row in "${table[@]}"; do
        [[ " $row " == *" $backend "* ]] && cases+=("${row%% *}")
    done
fi

page_colour=3366CC
printf '%s\n' "<!DOCTYPE html><html><head><title>colour</title></head>" \
    "<body style='margin:0; background:#$page_colour'></body></html>" >"$E2E_PAGE"
read -r width height < <(e2e_screen_geometry)

# Starts the program and waits until its page is on screen and its window has the focus.
start_case() {
    e2e_launch
    e2e_wait_screen_colour "$page_colour" "$((width / 2)) $((height / 2))" ||
        e2e_fail "$1: the page did not show:$E2E_WRONG_POINTS; stderr: $(e2e_stderr)"
    e2e_wait_active "$E2E_WINDOW" 10 || e2e_fail "$1: the window did not get the focus"
}

# Fails unless the program ended with status 0 after $2, writing nothing, its temporary items gone.
expect_clean_end() {
    e2e_expect_exit 0 15 "$1: $2"
    [[ -z "$(e2e_program_stderr)" ]] || e2e_fail "$1: the program wrote: $(e2e_program_stderr)"
    e2e_expect_no_temporary_items
}

case_full_screen() {
    start_case "$1"
    e2e_wait_screen_colour "$page_colour" "1 1" "$((width - 2)) 1" "1 $((height - 2))" \
        "$((width - 2)) $((height - 2))" "$((width / 4)) 0" "$((width / 2)) 0" "$((width * 3 / 4)) 0" ||
        e2e_fail "$1: the page's colour $page_colour is not everywhere:$E2E_WRONG_POINTS"
    e2e_key ctrl+q
    expect_clean_end "$1" "Ctrl+Q"
}

case_ctrl_q() {
    start_case "$1"
    e2e_key ctrl+q
    expect_clean_end "$1" "Ctrl+Q"
}

case_sigterm() {
    start_case "$1"
    kill -TERM "$E2E_PROGRAM_PID"
    expect_clean_end "$1" "SIGTERM"
}

case_minimize() {
    start_case "$1"
    xdotool windowminimize "$E2E_WINDOW"
    expect_clean_end "$1" "minimizing the window"
}

for name in "${cases[@]}"; do
    declare -F "case_$name" >/dev/null || e2e_fail "no case named $name"
    e2e_log "$backend: case $name"
    "case_$name" "$name"
    e2e_log "$backend: PASS: $name"
done
e2e_log "PASS on $backend: ${cases[*]}"
