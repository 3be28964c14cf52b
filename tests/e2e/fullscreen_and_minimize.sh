#!/usr/bin/env bash
# Once open, the window covers the screen, shows no menu bar of its own (the page's colour reaches the top
# row), keeps its title, and minimizing it ends the program with status 0.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_copy_program_bundle
# A page of one known colour.
page_colour=3366CC
printf '%s\n' "<!DOCTYPE html><html><head><title>colour</title></head>" \
    "<body style='margin:0; background:#$page_colour'></body></html>" >"$E2E_PAGE"
e2e_launch
read -r screen_width screen_height < <(e2e_screen_geometry)

# Full screen: the window's geometry is the screen's (the window manager may take a moment).
covers_the_screen() {
    geometry=$(e2e_window_geometry "$E2E_WINDOW")
    [[ "$geometry" == "0 0 $screen_width $screen_height" ]]
}
e2e_wait_until 10 covers_the_screen ||
    e2e_fail "the window is at $geometry, not over the whole screen ($screen_width x $screen_height)"

# No menu bar of its own: the page's colour reaches the top row, across the window.
e2e_wait_screen_colour "$page_colour" "5 0" "$((screen_width / 2)) 0" "$((screen_width - 5)) 0" ||
    e2e_fail "the top row is not the page's colour $page_colour:$E2E_WRONG_POINTS"

title=$(e2e_window_title "$E2E_WINDOW")
[[ "$title" == "$E2E_WINDOW_TITLE" ]] || e2e_fail "the window's title is \"$title\""

xdotool windowminimize "$E2E_WINDOW"
e2e_expect_exit 0 10 "minimizing the window"
e2e_log "PASS: full screen without a menu bar, title kept, minimizing ended the program with status 0"
