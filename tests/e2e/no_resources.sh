#!/usr/bin/env bash
# A bundle without a "Resources" folder: the program shows an empty page and stays up until Quit, which
# ends it with status 0; no temporary item is left behind.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_copy_program_bundle
rm -r "$E2E_BUNDLE/Contents/Resources"
e2e_launch

# An empty page: the web engine's own white, across the screen.
read -r width height < <(e2e_screen_geometry)
e2e_wait_screen_colour FFFFFF "$((width / 2)) $((height / 2))" "1 1" ||
    e2e_fail "the empty page is not white:$E2E_WRONG_POINTS"

sleep 2
if e2e_wait_exit 0; then
    e2e_fail "the program ended by itself with status $E2E_STATUS; stderr: $(e2e_stderr)"
fi

e2e_wait_active "$E2E_WINDOW" 10 || e2e_fail "the window did not get the focus"
e2e_key ctrl+q
e2e_expect_exit 0 10 "Ctrl+Q"
e2e_expect_no_temporary_items
e2e_log "PASS: without Resources the page was empty and the program stayed up until Quit (status 0)"
