#!/usr/bin/env bash
# Once open, the window covers the screen, shows no menu bar of its own (the page's colour reaches the top
# row), keeps its title, and minimizing it ends the program with status 0.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
program=${1:?"usage: $0 PROGRAM"}
[[ -x "$program" ]] || e2e_fail "no program at $program (build the target dorvo_display)"

e2e_init
# A copy of the bundle with a page of one known colour.
bundle=$(e2e_copy_bundle "$(dirname "$(dirname "$(dirname "$program")")")")
page_colour=3366CC
printf '%s\n' "<!DOCTYPE html><html><head><title>colour</title></head>" \
    "<body style='margin:0; background:#$page_colour'></body></html>" \
    >"$bundle/Contents/Resources/dorvo-display ONE.html"

e2e_start_display
e2e_start_program "$bundle/Contents/MacOS/$(basename "$program")"

window=$(e2e_wait_window "Dorvo Display" 30) || e2e_fail "no window titled \"Dorvo Display\"; stderr: $(e2e_stderr)"
read -r screen_width screen_height < <(e2e_screen_geometry)

# Full screen: the window's geometry is the screen's (the window manager may take a moment).
geometry=""
for ((tries = 0; tries < 100; tries++)); do
    geometry=$(e2e_window_geometry "$window")
    [[ "$geometry" == "0 0 $screen_width $screen_height" ]] && break
    sleep 0.1
done
[[ "$geometry" == "0 0 $screen_width $screen_height" ]] ||
    e2e_fail "the window is at $geometry, not over the whole screen ($screen_width x $screen_height)"

# No menu bar of its own: the page's colour reaches the top row, across the window.
shot="$E2E_TMP/screen.png"
seen=""
for ((tries = 0; tries < 100; tries++)); do
    e2e_screenshot "$shot"
    seen="$(e2e_pixel "$shot" 5 0) $(e2e_pixel "$shot" $((screen_width / 2)) 0) $(e2e_pixel "$shot" $((screen_width - 5)) 0)"
    [[ "$seen" == "$page_colour $page_colour $page_colour" ]] && break
    sleep 0.2
done
[[ "$seen" == "$page_colour $page_colour $page_colour" ]] ||
    e2e_fail "the top row shows $seen, not the page's colour $page_colour"

title=$(e2e_window_title "$window")
[[ "$title" == "Dorvo Display" ]] || e2e_fail "the window's title is \"$title\""

xdotool windowminimize "$window"
e2e_wait_exit 10 || e2e_fail "minimizing the window did not end the program within 10 seconds"
[[ "$E2E_STATUS" == 0 ]] || e2e_fail "the program ended with status $E2E_STATUS; stderr: $(e2e_stderr)"
e2e_log "PASS: full screen without a menu bar, title kept, minimizing ended the program with status 0"
