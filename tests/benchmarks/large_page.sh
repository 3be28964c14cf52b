#!/usr/bin/env bash
# The program's own memory and time with a large page, run by hand:
#
#   tests/benchmarks/large_page.sh "build/Dorvo Display.app/Contents/MacOS/dorvo-display" [MEGABYTES]
#
# It shows a tiny page first, for the program's usual size, then a generated page of MEGABYTES MiB (200 by
# default), on a private display. The large page is hidden markup followed by a style that colours the
# body, so its colour shows only once the engine has read the whole page: the time to first paint is from
# the start of the program to the first screenshot in that colour. Sizes are the program's own process
# (VmRSS, and VmHWM for the peak, from /proc); the web engine's processes are not counted.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
program=${1:?"usage: $0 PROGRAM [MEGABYTES]"}
megabytes=${2:-200}
[[ -x "$program" ]] || e2e_fail "no program at $program (build the target dorvo_display)"
[[ "$megabytes" =~ ^[1-9][0-9]*$ ]] || e2e_fail "the page's size is a whole number of MiB, not $megabytes"

e2e_init
bundle=$(e2e_copy_bundle "$(dirname "$(dirname "$(dirname "$program")")")")
page="$bundle/Contents/Resources/dorvo-display ONE.html"
page_colour=3C6E91

# Writes a page of about $1 MiB (0: a tiny one) whose body takes the page's colour from a style at its very end.
write_page() {
    local mebibytes=$1
    {
        printf '<!DOCTYPE html><html><head><meta charset="utf-8"><title>large page</title></head><body>\n'
        if ((mebibytes > 0)); then
            # Paragraphs of about 1 KiB, so that the engine builds a realistic number of elements.
            local words='Filler text that the page hides, one sentence of many. ' paragraph block
            paragraph=$words
            while ((${#paragraph} < 1000)); do
                paragraph+=$words
            done
            block=""
            while ((${#block} < 1024 * 1024)); do
                block+="<p>$paragraph</p>"$'\n'
            done
            printf '<div style="display:none">\n'
            local count
            for ((count = 0; count < mebibytes; count++)); do
                printf '%s' "$block"
            done
            printf '</div>\n'
        fi
        printf '<style>html, body { margin: 0; height: 100%%; background: #%s }</style></body></html>\n' \
            "$page_colour"
    } >"$page"
}

# Prints field $1 of the program's /proc status in KiB.
status_kib() {
    awk -v field="$1:" '$1 == field { print $2 }' "/proc/$E2E_PROGRAM_PID/status"
}

# Starts the program on the current page and waits until the page's colour shows at the screen's centre;
# sets `paint_seconds` to the time that took. Not run in a subshell: the program it starts is this shell's.
start_and_wait_for_paint() {
    local started now colour="" tries
    started=$(date +%s.%N)
    e2e_start_program "$bundle/Contents/MacOS/$(basename "$program")"
    local shot="$E2E_TMP/screen.png"
    read -r width height < <(e2e_screen_geometry)
    for ((tries = 0; tries < 1200; tries++)); do
        e2e_screenshot "$shot" 2>/dev/null || true
        colour=$(e2e_pixel "$shot" "$((width / 2))" "$((height / 2))" 2>/dev/null || true)
        [[ "$colour" == "$page_colour" ]] && break
        kill -0 "$E2E_PROGRAM_PID" 2>/dev/null || e2e_fail "the program ended; stderr: $(e2e_stderr)"
        sleep 0.05
    done
    [[ "$colour" == "$page_colour" ]] || e2e_fail "the page's colour never showed"
    now=$(date +%s.%N)
    paint_seconds=$(awk -v a="$started" -v b="$now" 'BEGIN { printf "%.2f", b - a }')
}

# Waits until the program's size has stayed within 1 MiB for two seconds (at most 30 s); prints it in KiB.
settled_kib() {
    local last current steady=0 tries
    last=$(status_kib VmRSS)
    for ((tries = 0; tries < 60 && steady < 4; tries++)); do
        sleep 0.5
        current=$(status_kib VmRSS)
        if ((current - last < 1024 && last - current < 1024)); then
            steady=$((steady + 1))
        else
            steady=0
        fi
        last=$current
    done
    echo "$last"
}

quit_program() {
    e2e_key ctrl+q
    e2e_wait_exit 30 || e2e_fail "Ctrl+Q did not end the program"
}

mib() {
    awk -v kib="$1" 'BEGIN { printf "%.0f MiB", kib / 1024 }'
}

e2e_start_display

write_page 0
e2e_log "tiny page"
start_and_wait_for_paint
usual=$(settled_kib)
quit_program

write_page "$megabytes"
page_kib=$(($(stat -c %s "$page") / 1024))
e2e_log "page of $(mib "$page_kib")"
start_and_wait_for_paint
settled=$(settled_kib)
peak=$(status_kib VmHWM)
quit_program

copies() {
    awk -v above="$(($1 - usual))" -v page="$page_kib" 'BEGIN { printf "%.2f", above / page }'
}
echo "page:           $(mib "$page_kib")"
echo "usual size:     $(mib "$usual") (with a tiny page)"
echo "peak:           $(mib "$peak"), $(copies "$peak") copies of the page above the usual size"
echo "settled:        $(mib "$settled"), $(copies "$settled") copies of the page above the usual size"
echo "first paint:    ${paint_seconds} s after the start"
