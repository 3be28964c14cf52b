#!/usr/bin/env bash
# The page fills the whole screen: its colour shows at the centre, the four corners and across the top row,
# so nothing covers it and the text area above the content shows nowhere. Select All and Copy put the
# page's text on the clipboard although the viewer's own actions decline the commands. Quit ends the
# program with status 0 and no temporary item is left behind.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
program=${1:?"usage: $0 PROGRAM"}
[[ -x "$program" ]] || e2e_fail "no program at $program (build the target dorvo_display)"

e2e_init
bundle=$(e2e_copy_bundle "$(dirname "$(dirname "$(dirname "$program")")")")
page_colour=2E8B57
page_text="Dorvo clipboard check 42"
e2e_write_page "$bundle" "$page_colour" "$page_text"

e2e_start_display
e2e_start_program "$bundle/Contents/MacOS/$(basename "$program")"
window=$(e2e_wait_window "Dorvo Display" 30) || e2e_fail "no window titled \"Dorvo Display\"; stderr: $(e2e_stderr)"
read -r width height < <(e2e_screen_geometry)

points=("$((width / 2)) $((height / 2))" "1 1" "$((width - 2)) 1" "1 $((height - 2))"
    "$((width - 2)) $((height - 2))" "$((width / 4)) 0" "$((width * 3 / 4)) 0")
shot="$E2E_TMP/screen.png"
for ((tries = 0; tries < 100; tries++)); do
    e2e_screenshot "$shot"
    wrong=""
    for point in "${points[@]}"; do
        read -r x y <<<"$point"
        colour=$(e2e_pixel "$shot" "$x" "$y")
        [[ "$colour" == "$page_colour" ]] || wrong+=" ($x,$y) is $colour"
    done
    [[ -z "$wrong" ]] && break
    sleep 0.2
done
[[ -z "$wrong" ]] || e2e_fail "the page's colour $page_colour is not everywhere:$wrong"

e2e_wait_active "$window" 10 || e2e_fail "the window did not get the focus"
e2e_key ctrl+a
e2e_key ctrl+c
copied=""
for ((tries = 0; tries < 50; tries++)); do
    copied=$(e2e_clipboard 2>/dev/null || true)
    [[ "$copied" == *"$page_text"* ]] && break
    sleep 0.2
done
[[ "$copied" == *"$page_text"* ]] || e2e_fail "the clipboard holds \"$copied\", not the page's text"

e2e_key ctrl+q
e2e_wait_exit 10 || e2e_fail "Ctrl+Q did not end the program"
[[ "$E2E_STATUS" == 0 ]] || e2e_fail "the program ended with status $E2E_STATUS; stderr: $(e2e_stderr)"
e2e_expect_no_temporary_items
e2e_log "PASS: the page filled the screen, its text was copied, Quit ended the program with status 0"
