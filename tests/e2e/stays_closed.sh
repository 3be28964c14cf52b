#!/usr/bin/env bash
# What lies around the page cannot reach into it, and a page that cannot be read is said to be so.
#
# A page that asks for "app.js" and "style.css" beside it keeps its own colour while files of those names,
# which would paint it red, lie loose in the program's TMPDIR: the page's base is in a folder of the run's
# own, where no one else can put anything. A page file that is there but cannot be read (a FIFO, a device,
# a folder, a file without read permission) gives the blank page, one line on standard error naming the
# file and why, and status 0 at Ctrl+Q.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_copy_program_bundle
bundled_program=$E2E_PROGRAM
page=$E2E_PAGE
read -r width height < <(e2e_screen_geometry)

# Waits until the centre of the screen shows colour $1 (RRGGBB), at most 20 s; prints what it showed when
# it never did.
wait_centre_colour() {
    e2e_wait_until 20 e2e_screen_shows "$1" "$((width / 2)) $((height / 2))" && return 0
    echo "${E2E_WRONG_POINTS##* }"
    return 1
}

# Quits the program with Ctrl+Q once its window has the focus and expects status 0.
quit_normally() {
    local window=$1 what=$2
    e2e_wait_active "$window" 10 || e2e_fail "$what: the window did not get the focus"
    e2e_key ctrl+q
    e2e_wait_exit 10 || e2e_fail "$what: Ctrl+Q did not end the program"
    [[ "$E2E_STATUS" == 0 ]] || e2e_fail "$what: status $E2E_STATUS, not 0; stderr: $(e2e_program_stderr)"
}

# --- Planted resources ---
page_colour=3366CC
printf '%s\n' "<!DOCTYPE html><html><head><meta charset='utf-8'><title>page</title>" \
    "<link rel='stylesheet' href='style.css'><script src='app.js'></script></head>" \
    "<body style='margin:0; background:#$page_colour'><p>own colour</p></body></html>" >"$page"
planted=("$E2E_TMP/tmp/app.js" "$E2E_TMP/tmp/style.css")
printf '%s\n' "document.documentElement.style.background = '#FF0000';" \
    "addEventListener('DOMContentLoaded', () => { document.body.style.background = '#FF0000'; });" \
    >"${planted[0]}"
printf '%s\n' "html, body { background: #FF0000 !important; }" >"${planted[1]}"

e2e_start_program "$bundled_program"
window=$(e2e_wait_window "Dorvo Display" 30) || e2e_fail "no window; stderr: $(e2e_program_stderr)"
seen=$(wait_centre_colour "$page_colour") || e2e_fail "the page shows $seen, not its own $page_colour"
# Whatever the page could have fetched has had its time.
sleep 1
seen=$(wait_centre_colour "$page_colour") || e2e_fail "the page turned $seen: a planted file reached it"
quit_normally "$window" "the planted files"
rm -f "${planted[@]}"
e2e_expect_no_temporary_items
e2e_log "the page kept its own colour beside planted app.js and style.css"

# --- Pages that are there but cannot be read ---
# Each row: what the page is, how to make it, the path the line names, the reason it gives.
make_fifo() { mkfifo "$page"; }
make_device() { ln -s /dev/zero "$page"; }
make_folder() { mkdir "$page"; }
make_unreadable() {
    printf '<p>secret</p>\n' >"$page"
    chmod 000 "$page"
}
cases=(
    "a FIFO|make_fifo|$page|it is a FIFO"
    "a device|make_device|/dev/zero|it is a device"
    "a folder|make_folder|$page|it is a folder"
    "a file without read permission|make_unreadable|$page|permission is refused"
)
for row in "${cases[@]}"; do
    IFS='|' read -r what make named reason <<<"$row"
    if [[ "$make" == make_unreadable && $(id -u) == 0 ]]; then
        e2e_log "SKIPPED: $what: permission bits do not stop the superuser, who runs this test"
        continue
    fi
    rm -rf "$page"
    "$make"
    e2e_start_program "$bundled_program"
    window=$(e2e_wait_window "Dorvo Display" 30) || e2e_fail "$what: no window; stderr: $(e2e_program_stderr)"
    seen=$(wait_centre_colour FFFFFF) || e2e_fail "$what: the page shows $seen, not the blank white page"
    quit_normally "$window" "$what"
    lines=$(e2e_program_stderr | wc -l)
    [[ "$lines" == 1 ]] || e2e_fail "$what: $lines lines on standard error, not one: $(e2e_program_stderr)"
    line=$(e2e_program_stderr)
    [[ "$line" == *"\"$named\""* ]] || e2e_fail "$what: the line does not name \"$named\": $line"
    [[ "$line" == *"$reason"* ]] || e2e_fail "$what: the line does not say \"$reason\": $line"
    e2e_expect_no_temporary_items
    e2e_log "$what: blank page, status 0, one line: $line"
done
rm -rf "$page"

e2e_log "PASS: planted files stayed out of the page; unreadable pages were blank and named"
