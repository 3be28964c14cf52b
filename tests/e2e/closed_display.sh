#!/usr/bin/env bash
# The display is closed to everything but the page, and the page's web process is supervised. One display
# serves every case; each case writes its page into a copy of the bundle, starts the program, waits for the
# page's colour on screen, acts, and checks the sound outcome:
#   context_menu        right-click then Escape, and right-click then each menu entry chosen (by keyboard,
#                       and by pointer where the menu takes no keys), leave the page on screen (no Reload,
#                       nothing that navigates)
#   inspector_keys      Ctrl+Shift+I and Ctrl+Shift+D open no window, and the page stays
#   print               a page that calls print() opens no window; Ctrl+Q still ends the program with 0
#   file_chooser        a click on a page-filling file input opens no window; Ctrl+Q still ends it with 0
#   killed_web_process  kill -9 of the web process: one line on standard error, then the animated page moves
#                       again (two screenshots differ); the time from the kill to that is measured
#   unresponsive_page   a page busy in while(true){} that the pointer's moves reach: after 10 s without an
#                       answer its web process is ended, one line says so, and the page comes back
#   memory_limit        a page that allocates without end: a line naming the memory limit, then the page again
#   busy_page_quit      a page running while(true){}, then Ctrl+Q: the busy web process is gone within 2 s,
#                       the program and every other process it started within 5 s
#   page_reload         a page that calls location.reload() once takes its colour only after the reload:
#                       the reload shows the page's text again, not its empty base file
# Usage: closed_display.sh PROGRAM [CASE...] (all cases when none is named).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "${1:-}"
e2e_copy_program_bundle
shift

all_cases=(context_menu inspector_keys print file_chooser killed_web_process unresponsive_page memory_limit
    busy_page_quit page_reload)
cases=("$@")
((${#cases[@]} > 0)) || cases=("${all_cases[@]}")

page_colour=2E8B57
other_colour=8B2E5A

# Writes the page of a case: a body of the page's colour, with `$1` added inside the body.
write_page() {
    printf '%s\n' "<!DOCTYPE html><html><head><meta charset='utf-8'><title>page</title></head>" \
        "<body style='margin:0; height:100vh; background:#$page_colour; color:#$page_colour'>" \
        "<p>Some text of the page</p>$1</body></html>" >"$E2E_PAGE"
}

# Prints the colour at the screen's point ($1, $2).
colour_at() {
    e2e_screenshot "$E2E_TMP/shot.png"
    e2e_pixel "$E2E_TMP/shot.png" "$1" "$2"
}

# Waits at most $2 seconds (default 20) until the screen's lower right area shows colour $1.
wait_colour() {
    e2e_wait_until "${2:-20}" e2e_screen_shows "$1" "$((width - 20)) $((height - 20))"
}

# The number of top-level windows the window manager manages.
window_count() {
    xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*' | wc -l
}

# Prints the PIDs of the web engine's processes under the program, by their command name.
web_processes() {
    local pid
    for pid in $(e2e_descendants "$E2E_PROGRAM_PID"); do
        [[ $(ps -o comm= -p "$pid" 2>/dev/null) == WebKit* ]] && echo "$pid"
    done
}

start_case() {
    e2e_launch
    wait_colour "$page_colour" 30 || e2e_fail "$1: the page's colour did not show; stderr: $(e2e_stderr)"
    e2e_wait_active "$E2E_WINDOW" 10 || e2e_fail "$1: the window did not get the focus"
}

quit_case() {
    e2e_key ctrl+q
    e2e_wait_exit 10 || e2e_fail "$1: Ctrl+Q did not end the program"
    [[ "$E2E_STATUS" == 0 ]] || e2e_fail "$1: the program ended with status $E2E_STATUS; stderr: $(e2e_stderr)"
}

expect_page_still_shown() {
    wait_colour "$page_colour" 5 ||
        e2e_fail "$1: the page is no longer on screen ($(colour_at "$((width - 20))" "$((height - 20))"))"
    kill -0 "$E2E_PROGRAM_PID" 2>/dev/null || e2e_fail "$1: the program ended; stderr: $(e2e_stderr)"
}

# Fails when, within 3 seconds, there are more windows than $2.
expect_no_new_window() {
    if e2e_wait_until 3 more_windows_than "$2"; then
        e2e_fail "$1: a new window opened"
    fi
}

more_windows_than() {
    (($(window_count) > $1))
}

case_context_menu() {
    write_page ""
    start_case "$1"
    local x=$((width / 3)) y=$((height / 3)) entry down
    xdotool mousemove "$x" "$y" click 3
    sleep 0.5
    e2e_key Escape
    expect_page_still_shown "$1: right-click, Escape"
    # Every entry the menu could offer, by position, with nothing and with all of the text selected. The
    # keys are tried first; where the menu does not follow them (GTK's popover on X takes no keys sent
    # through XTEST), the entry is clicked at its place below the pointer.
    for selection in none all; do
        for ((entry = 0; entry < 6; entry++)); do
            [[ $selection == all ]] && e2e_key ctrl+a
            xdotool mousemove "$x" "$y" click 3
            sleep 0.5
            for ((down = 0; down <= entry; down++)); do e2e_key Down; done
            e2e_key Return
            sleep 0.3
            xdotool mousemove "$((x + 40))" "$((y + 22 + 30 * entry))" click 1
            sleep 0.5
            e2e_key Escape
            expect_page_still_shown "$1: right-click, entry $((entry + 1)), selection $selection"
        done
    done
    quit_case "$1"
}

case_inspector_keys() {
    write_page ""
    start_case "$1"
    local before
    before=$(window_count)
    for keys in ctrl+shift+i ctrl+shift+d; do
        e2e_key "$keys"
        expect_no_new_window "$1: $keys" "$before"
        expect_page_still_shown "$1: $keys"
    done
    quit_case "$1"
}

case_print() {
    write_page "<script>setTimeout(() => print(), 300); setTimeout(() => print(), 1500);</script>"
    start_case "$1"
    expect_no_new_window "$1" "$(window_count)"
    expect_page_still_shown "$1"
    quit_case "$1"
}

case_file_chooser() {
    write_page "<input type='file' style='position:fixed; left:0; top:0; width:100vw; height:100vh; opacity:0'>"
    start_case "$1"
    local before
    before=$(window_count)
    xdotool mousemove "$((width / 2))" "$((height / 2))" click 1
    expect_no_new_window "$1" "$before"
    expect_page_still_shown "$1"
    quit_case "$1"
}

# Waits until two screenshots a moment apart show both of the animation's colours: the page moves. Prints
# nothing; gives up after $1 seconds.
wait_animation() {
    e2e_wait_until "$1" page_moves
}

page_moves() {
    local first second
    first=$(colour_at "$((width - 20))" "$((height - 20))")
    sleep 0.3
    second=$(colour_at "$((width - 20))" "$((height - 20))")
    [[ $first != "$second" && " $page_colour $other_colour " == *" $first "* &&
        " $page_colour $other_colour " == *" $second "* ]]
}

# Succeeds when the program's standard error holds a line with $1.
stderr_says() {
    e2e_stderr | grep -q "$1"
}

case_killed_web_process() {
    write_page "<script>let on = false; setInterval(() => { on = !on;
        document.body.style.background = on ? '#$other_colour' : '#$page_colour'; }, 200);</script>"
    start_case "$1"
    wait_animation 10 || e2e_fail "$1: the page does not move before the kill"
    local processes killed
    processes=$(web_processes)
    [[ -n "$processes" ]] || e2e_fail "$1: no web process found"
    # The web process is the one that draws: the one whose command names it.
    killed=""
    for pid in $processes; do
        [[ $(ps -o comm= -p "$pid") == WebKitWebProces* ]] && killed=$pid
    done
    [[ -n "$killed" ]] || e2e_fail "$1: no WebKitWebProcess among $processes"
    local started
    started=$(date +%s%N)
    kill -KILL "$killed"
    e2e_wait_until 5 stderr_says 'web process' || true
    e2e_log "$1: the end was reported $((($(date +%s%N) - started) / 1000000)) ms after the kill"
    wait_animation 30 || e2e_fail "$1: the page did not move again; stderr: $(e2e_stderr)"
    local elapsed_ms=$((($(date +%s%N) - started) / 1000000))
    e2e_log "$1: the page moved again $elapsed_ms ms after the web process was killed"
    [[ $(e2e_stderr | grep -c 'web process') == 1 ]] ||
        e2e_fail "$1: not one line about the web process on standard error: $(e2e_stderr)"
    e2e_stderr | grep -q 'crashed' || e2e_fail "$1: the line does not say it crashed: $(e2e_stderr)"
    quit_case "$1"
}

case_memory_limit() {
    write_page "<script>const kept = []; setTimeout(() => setInterval(() => {
        for (let i = 0; i < 4; i++) { const block = new Uint8Array(64 << 20); block.fill(1); kept.push(block); }
        }, 50), 1500);</script>"
    start_case "$1"
    e2e_wait_until 60 stderr_says 'memory limit' || e2e_fail "$1: no line names the memory limit; stderr: $(e2e_stderr)"
    wait_colour "$page_colour" 10 || e2e_fail "$1: the page did not come back"
    quit_case "$1"
}

# Succeeds once the program $2 and the web processes $3 are gone; notes in page_gone_ms and web_gone_ms
# when the busy page's web processes (page_processes) and all of them were first seen gone, in milliseconds
# after $1, and leaves in `left` those still running.
all_gone_since() {
    local started=$1 program_pid=$2 processes=$3 pid
    left=""
    for pid in $page_processes; do
        kill -0 "$pid" 2>/dev/null && left+=" $pid"
    done
    elapsed_ms=$((($(date +%s%N) - started) / 1000000))
    [[ -z "$left" && -z "$page_gone_ms" ]] && page_gone_ms=$elapsed_ms
    for pid in $processes; do
        kill -0 "$pid" 2>/dev/null && left+=" $pid"
    done
    [[ -z "$left" && -z "$web_gone_ms" ]] && web_gone_ms=$elapsed_ms
    kill -0 "$program_pid" 2>/dev/null && left+=" $program_pid"
    [[ -z "$left" ]]
}

case_busy_page_quit() {
    # Busy from a click, once the page is on screen: a busy page never draws.
    write_page "<script>addEventListener('click', () => { while (true) {} });</script>"
    start_case "$1"
    xdotool mousemove "$((width / 2))" "$((height / 2))" click 1
    sleep 2
    local processes
    processes=$(web_processes)
    [[ -n "$processes" ]] || e2e_fail "$1: no web process found"
    local names
    names=$(ps -o pid=,comm= -p "$(tr '\n' ',' <<<"$processes" | sed 's/,$//')" | tr -s ' \n' ' ')
    local program_pid=$E2E_PROGRAM_PID started left elapsed_ms
    started=$(date +%s%N)
    e2e_key ctrl+q
    local page_processes="" web_gone_ms="" page_gone_ms=""
    for pid in $processes; do
        [[ $(ps -o comm= -p "$pid") == WebKitWebProces* ]] && page_processes+=" $pid"
    done
    e2e_wait_until 5 all_gone_since "$started" "$program_pid" "$processes" || true
    [[ -z "$left" ]] || e2e_fail "$1: still running 5 s after Ctrl+Q:$left (the program: $program_pid; web processes: $names)"
    [[ -n "$page_gone_ms" ]] && ((page_gone_ms <= 2000)) ||
        e2e_fail "$1: the busy page's web process outlived Ctrl+Q by ${page_gone_ms:-more than 5000} ms"
    e2e_wait_exit 5 || e2e_fail "$1: the program did not end"
    [[ "$E2E_STATUS" == 0 ]] || e2e_fail "$1: the program ended with status $E2E_STATUS"
    e2e_log "$1: after Ctrl+Q the busy page's web process was gone in $page_gone_ms ms, every WebKit process" \
        "in $web_gone_ms ms, the program in $elapsed_ms ms"
}

# Succeeds when a line says the web process stopped answering; otherwise moves the pointer a little, a
# move that the busy page leaves unanswered.
answered_or_nudged() {
    stderr_says 'stopped answering' && return 0
    nudges=$((nudges + 1))
    xdotool mousemove "$((width / 2 + nudges % 20))" "$((height / 2))"
    return 1
}

case_unresponsive_page() {
    # Busy from a click, once the page is on screen; the pointer's moves then go unanswered.
    write_page "<script>addEventListener('click', () => { while (true) {} });</script>"
    start_case "$1"
    xdotool mousemove "$((width / 2))" "$((height / 2))" click 1
    local started
    started=$(date +%s%N)
    local nudges=0
    e2e_wait_until 30 answered_or_nudged || e2e_fail "$1: no line says the web process stopped answering"
    e2e_log "$1: the web process was ended $((($(date +%s%N) - started) / 1000000)) ms after the page went busy"
    wait_colour "$page_colour" 20 || e2e_fail "$1: the page did not come back"
    quit_case "$1"
}

case_page_reload() {
    # The hash survives the reload and tells the page it has been reloaded; until then it is the other colour.
    write_page "<script>
        if (location.hash !== '#reloaded') {
            document.body.style.background = '#$other_colour';
            location.hash = 'reloaded';
            location.reload();
        }
        </script>"
    start_case "$1"
    sleep 1
    expect_page_still_shown "$1"
    quit_case "$1"
}

read -r width height < <(e2e_screen_geometry)
for name in "${cases[@]}"; do
    declare -F "case_$name" >/dev/null || e2e_fail "no case named $name"
    e2e_log "case $name"
    "case_$name" "$name"
    e2e_log "PASS: $name"
done
e2e_log "PASS: ${cases[*]}"
