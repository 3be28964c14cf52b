#!/usr/bin/env bash
# A bundle without a "Resources" folder: the program shows an empty page and stays up until Quit, which
# ends it with status 0; no temporary item is left behind.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
program=${1:?"usage: $0 PROGRAM"}
[[ -x "$program" ]] || e2e_fail "no program at $program (build the target dorvo_display)"

e2e_init
bundle=$(e2e_copy_bundle "$(dirname "$(dirname "$(dirname "$program")")")")
rm -r "$bundle/Contents/Resources"

e2e_start_display
e2e_start_program "$bundle/Contents/MacOS/$(basename "$program")"
window=$(e2e_wait_window "Dorvo Display" 30) || e2e_fail "no window titled \"Dorvo Display\"; stderr: $(e2e_stderr)"

# An empty page: the web engine's own white, across the screen.
read -r width height < <(e2e_screen_geometry)
shot="$E2E_TMP/screen.png"
for ((tries = 0; tries < 100; tries++)); do
    e2e_screenshot "$shot"
    seen="$(e2e_pixel "$shot" $((width / 2)) $((height / 2))) $(e2e_pixel "$shot" 1 1)"
    [[ "$seen" == "FFFFFF FFFFFF" ]] && break
    sleep 0.2
done
[[ "$seen" == "FFFFFF FFFFFF" ]] || e2e_fail "the empty page shows $seen, not white"

sleep 2
if e2e_wait_exit 0; then
    e2e_fail "the program ended by itself with status $E2E_STATUS; stderr: $(e2e_stderr)"
fi

e2e_wait_active "$window" 10 || e2e_fail "the window did not get the focus"
e2e_key ctrl+q
e2e_wait_exit 10 || e2e_fail "Ctrl+Q did not end the program"
[[ "$E2E_STATUS" == 0 ]] || e2e_fail "the program ended with status $E2E_STATUS; stderr: $(e2e_stderr)"
e2e_expect_no_temporary_items
e2e_log "PASS: without Resources the page was empty and the program stayed up until Quit (status 0)"
