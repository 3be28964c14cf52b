#!/usr/bin/env bash
# The page fills the whole screen: its colour shows at the centre, the four corners and across the top row,
# so nothing covers it and the text area above the content shows nowhere. Select All and Copy put the
# page's text on the clipboard although the viewer's own actions decline the commands. On a machine with
# no GPU to use, the program's own process has loaded no GL driver: nothing in it draws with GL. Quit ends
# the program with status 0 and no temporary item is left behind.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_copy_program_bundle
page_colour=2E8B57
page_text="Dorvo clipboard check 42"
e2e_write_page "$E2E_BUNDLE" "$page_colour" "$page_text"
e2e_launch

read -r width height < <(e2e_screen_geometry)
e2e_wait_screen_colour "$page_colour" "$((width / 2)) $((height / 2))" "1 1" "$((width - 2)) 1" \
    "1 $((height - 2))" "$((width - 2)) $((height - 2))" "$((width / 4)) 0" "$((width * 3 / 4)) 0" ||
    e2e_fail "the page's colour $page_colour is not everywhere:$E2E_WRONG_POINTS"

if ! e2e_has_gpu; then
    drivers=$(grep -E -o '[^/]*(libLLVM|libgallium|_dri\.so|libEGL_mesa)[^ ]*' "/proc/$E2E_PROGRAM_PID/maps" |
        sort -u | tr '\n' ' ' || true)
    [[ -z "$drivers" ]] || e2e_fail "without a GPU the program's own process loaded GL drivers: $drivers"
fi

e2e_wait_active "$E2E_WINDOW" 10 || e2e_fail "the window did not get the focus"
e2e_key ctrl+a
e2e_key ctrl+c
copied=""
text_copied() {
    copied=$(e2e_clipboard 2>/dev/null || true)
    [[ "$copied" == *"$page_text"* ]]
}
e2e_wait_until 10 text_copied || e2e_fail "the clipboard holds \"$copied\", not the page's text"

e2e_key ctrl+q
e2e_expect_exit 0 10 "Ctrl+Q"
e2e_expect_no_temporary_items
e2e_log "PASS: the page filled the screen, its text was copied, Quit ended the program with status 0"
