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
# What a passer-by, the page or the desktop tries, each row followed by the sound outcome: the program
# running, the page's colour on screen in full screen, no other window or popup, the page's own script
# going on (a square of it keeps changing colour), and at the end Ctrl+Q with status 0 and nothing left in
# TMPDIR:
#   keys                F7; Tab then typing (the page gets the key); Shift+F10; the menu key; Ctrl+.; Ctrl+;
#   navigation          a click, middle click and Ctrl+click on links to another address and to a file;
#                       the page setting location (about:blank, a file, a data: page, another page address),
#                       a meta refresh and a form; a fragment and pushState stay the page's
#   script_dialogs      alert, confirm and prompt: no window, confirm false, prompt null, no wait
#   dropped_address     an address and a file dragged from another window and dropped on the display, over
#                       a page that takes typing and drops: nothing is taken, nothing navigates
#   full_screen_kept    a pager taking full screen away, maximizing the window, resizing it
#   frozen_page_alone   a page that loops for ever with nobody at the screen: its web process is ended and
#                       the page moves again; the time from the freeze to that is measured
# Usage: closed_display.sh PROGRAM [CASE...] (all cases when none is named).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "${1:-}"
e2e_copy_program_bundle
shift

all_cases=(context_menu inspector_keys print file_chooser killed_web_process unresponsive_page memory_limit
    busy_page_quit page_reload keys navigation script_dialogs dropped_address full_screen_kept frozen_page_alone)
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

# --- What a passer-by, the page or the desktop tries ---------------------------------------------------------

square_colour=D2691E
# A page of the page's colour whose square at the lower left changes colour every 100 ms while its script
# runs, with `$1` added inside the body.
write_live_page() {
    write_page "<div id='live' style='position:fixed; left:0; bottom:0; width:60px; height:60px'></div>
        <script>let tick = 0; setInterval(() => { tick = (tick + 1) % 200;
            live.style.background = 'rgb(' + tick + ',' + (200 - tick) + ',90)'; }, 100);</script>$1"
}

# Succeeds when the page's square shows two colours a moment apart: its script runs.
square_moves() {
    local first
    first=$(colour_at 30 "$((height - 30))")
    sleep 0.3
    [[ $(colour_at 30 "$((height - 30))") != "$first" ]]
}

# Fails unless the page's script still runs.
expect_script_going_on() {
    e2e_wait_until 6 square_moves || e2e_fail "$1: the page's script no longer runs (its square stays still)"
}

# Succeeds when the window covers the screen.
covers_screen() {
    [[ $(e2e_window_geometry "$E2E_WINDOW") == "0 0 $width $height" ]]
}

# Fails unless the window covers the screen.
expect_full_screen() {
    e2e_wait_until 5 covers_screen ||
        e2e_fail "$1: the window is at $(e2e_window_geometry "$E2E_WINDOW"), not over the whole screen"
}

# The sound outcome after each row: running, the page's colour at the corners where a popup would show,
# full screen, one window, the page's script going on.
expect_sound() {
    expect_page_still_shown "$1"
    local corner
    for corner in "5 5" "$((width - 5)) 5" "$((width / 2)) $((height / 2))"; do
        # shellcheck disable=SC2086 # two words: x and y
        [[ $(colour_at $corner) == "$page_colour" ]] ||
            e2e_fail "$1: something covers the page at ($corner): $(colour_at $corner)"
    done
    expect_full_screen "$1"
    (($(window_count) == 1)) || e2e_fail "$1: $(window_count) windows, not the display alone"
    expect_script_going_on "$1"
}

quit_and_expect_clean() {
    quit_case "$1"
    e2e_expect_no_temporary_items
}

case_keys() {
    # A key typed once the focus has moved shows on the page: its upper right square turns the marker colour.
    write_live_page "<div id='typed' style='position:fixed; right:0; top:40px; width:60px; height:60px'></div>
        <script>addEventListener('keydown', (e) => { if (e.key === 'x') typed.style.background = '#$square_colour'; });
        </script>"
    start_case "$1"
    local rows=("F7" "F7 F7 F7" "Tab x" "shift+F10" "Menu" "ctrl+period" "ctrl+semicolon" "Tab Tab shift+F10 x")
    local row key
    for row in "${rows[@]}"; do
        for key in $row; do
            e2e_key "$key"
            sleep 0.2
        done
        sleep 0.5
        expect_sound "$1: $row"
        if [[ $row == *x ]]; then
            [[ $(colour_at "$((width - 30))" 70) == "$square_colour" ]] ||
                e2e_fail "$1: $row: the page did not get the key typed after it"
        fi
        e2e_log "$1: $row: the page stays, full screen, alone, and runs"
    done
    quit_and_expect_clean "$1"
}

case_navigation() {
    # Links fill the upper half (another page address) and the lower right quarter (a file); the digit keys
    # have the page's script try the other ways out, one each.
    write_live_page "<a href='dorvo-page://page/elsewhere' style='position:fixed; left:0; top:0; width:100vw;
            height:50vh; display:block'></a>
        <a href='file:///etc/passwd' style='position:fixed; right:0; bottom:0; width:50vw; height:50vh;
            display:block'></a>
        <form id='form' action='about:blank'></form>
        <script>const attempts = {
            1: () => { location = 'about:blank'; },
            2: () => { location.href = 'file:///etc/passwd'; },
            3: () => { location.assign('data:text/html,<body style=background:red>'); },
            4: () => { location.replace('dorvo-page://page/elsewhere'); },
            5: () => { document.head.insertAdjacentHTML('beforeend',
                           \"<meta http-equiv='refresh' content='0; url=about:blank'>\"); },
            6: () => { form.submit(); },
            7: () => { location.hash = 'further'; history.pushState({}, '', '#pushed'); },
            8: () => { location.reload(); },
            9: () => { location = URL.createObjectURL(new Blob(['<body style=\"background:red\">'],
                           { type: 'text/html' })); },
        };
        addEventListener('keydown', (e) => { if (attempts[e.key]) attempts[e.key](); });</script>"
    start_case "$1"
    local clicks=("1 click" "2 middle click" "ctrl+1 Ctrl+click")
    local row button what
    for row in "${clicks[@]}"; do
        read -r button what <<<"$row"
        for target in "$((width / 2)) $((height / 4)) another page" "$((width * 3 / 4)) $((height * 3 / 4)) a file"; do
            read -r x y where <<<"$target"
            if [[ $button == ctrl+* ]]; then
                xdotool mousemove "$x" "$y" keydown ctrl click "${button#ctrl+}" keyup ctrl
            else
                xdotool mousemove "$x" "$y" click "$button"
            fi
            sleep 1
            expect_sound "$1: $what on a link to $where"
            e2e_log "$1: $what on a link to $where: the page stays"
        done
    done
    xdotool mousemove "$((width / 4))" "$((height * 3 / 4))"
    local attempt names=(1 "location = about:blank" 2 "location = a file" 3 "location = a data: page"
        4 "location = another page address" 5 "a meta refresh" 6 "a form" 7 "a fragment and pushState"
        8 "a reload" 9 "location = a blob: page of its own")
    for ((attempt = 0; attempt < ${#names[@]}; attempt += 2)); do
        e2e_key "${names[attempt]}"
        sleep 1.5
        expect_sound "$1: ${names[attempt + 1]}"
        e2e_log "$1: ${names[attempt + 1]}: the page stays"
    done
    quit_and_expect_clean "$1"
}

case_script_dialogs() {
    # Each answer shows as the colour of a square of its own; a dialog that waited would stop the script.
    write_live_page "<div id='answers' style='position:fixed; right:0; top:40px; width:60px; height:60px'></div>
        <script>setTimeout(() => {
            const started = Date.now();
            alert('alert');
            const confirmed = confirm('confirm');
            const prompted = prompt('prompt', 'default');
            const quick = Date.now() - started < 1000;
            answers.style.background = (!confirmed && prompted === null && quick) ? '#$square_colour' : '#FF0000';
        }, 500);</script>"
    start_case "$1"
    sleep 1
    expect_sound "$1"
    [[ $(colour_at "$((width - 30))" 70) == "$square_colour" ]] ||
        e2e_fail "$1: the dialogs did not answer at once with false and null ($(colour_at "$((width - 30))" 70))"
    e2e_log "$1: alert returned, confirm false, prompt null, at once and with no window"
    quit_and_expect_clean "$1"
}

case_dropped_address() {
    # The whole page takes typing and drops: whatever it took would turn it red.
    write_live_page "<div contenteditable='true' style='position:fixed; inset:0'
        oninput=\"document.body.style.background = '#FF0000'\"></div>"
    local source="${E2E_HELPERS:-}/e2e_drag_source"
    [[ -x $source ]] || e2e_fail "$1: no drag source at $source (build e2e_drag_source; E2E_HELPERS names its folder)"
    start_case "$1"
    local address title drag_window geometry sx sy sw sh step
    for address in "file:///etc/passwd" "dorvo-page://page/elsewhere" "data:text/html,<body style=background:red>"; do
        title="drag source $RANDOM"
        "${E2E_ENV[@]}" "$source" "$address" "$title" >"$E2E_TMP/drag.log" 2>&1 &
        local drag_pid=$!
        E2E_PIDS+=("$drag_pid")
        drag_window=$(e2e_wait_window "$title" 20) || e2e_fail "$1: the drag source did not open"
        xdotool windowmove "$drag_window" 0 0 windowactivate "$drag_window" 2>/dev/null || true
        sleep 0.5
        read -r sx sy sw sh < <(e2e_window_geometry "$drag_window")
        xdotool mousemove "$((sx + sw / 2))" "$((sy + sh / 2))" mousedown 1
        for ((step = 1; step <= 20; step++)); do
            xdotool mousemove "$((sx + sw / 2 + step * (width / 2 - sx - sw / 2) / 20))" \
                "$((sy + sh / 2 + step * (height / 2 - sy - sh / 2) / 20))"
            sleep 0.05
        done
        sleep 0.3
        xdotool mouseup 1
        sleep 1
        e2e_stop_pid "$drag_pid"
        wait "$drag_pid" 2>/dev/null || true
        e2e_wait_window_gone "$drag_window" 5 || true
        xdotool windowactivate "$E2E_WINDOW" 2>/dev/null || true
        e2e_wait_active "$E2E_WINDOW" 10 || e2e_fail "$1: the display did not get the focus back"
        sleep 0.5
        expect_sound "$1: $address dropped"
        e2e_log "$1: $address dropped on the display: the page stays"
    done
    quit_and_expect_clean "$1"
}

case_full_screen_kept() {
    write_live_page ""
    local request="${E2E_HELPERS:-}/e2e_wm_request"
    [[ -x $request ]] || e2e_fail "$1: no window-manager request at $request (build e2e_wm_request)"
    start_case "$1"
    local rows=("full screen taken away|$request $E2E_WINDOW remove fullscreen"
        "maximized|$request $E2E_WINDOW add maximized"
        "resized|xdotool windowsize $E2E_WINDOW 400 300"
        "full screen taken away and resized|$request $E2E_WINDOW remove fullscreen; xdotool windowsize $E2E_WINDOW 300 200")
    local row what command
    for row in "${rows[@]}"; do
        IFS='|' read -r what command <<<"$row"
        eval "$command"
        sleep 1
        expect_sound "$1: $what"
        e2e_log "$1: $what: the window went back to full screen"
    done
    quit_and_expect_clean "$1"
}

case_frozen_page_alone() {
    # Frozen 4 s after each load, with nobody at the screen; the square says when the script runs.
    write_live_page "<script>setTimeout(() => { while (true) {} }, 4000);</script>"
    start_case "$1"
    expect_script_going_on "$1: before the freeze"
    # The freeze is the moment the square stops: the last of two screenshots that differed.
    local last_change="" previous="" colour now started
    started=$(date +%s%N)
    while :; do
        colour=$(colour_at 30 "$((height - 30))")
        now=$(date +%s%N)
        if [[ $colour != "$previous" ]]; then
            [[ -n $previous && -n $last_change && $((now - last_change)) -gt 2000000000 ]] && break
            last_change=$now
        fi
        previous=$colour
        (((now - started) < 60000000000)) || e2e_fail "$1: the page never moved again; stderr: $(e2e_stderr)"
        sleep 0.05
    done
    local frozen_ms=$(((now - last_change) / 1000000))
    e2e_log "$1: the page moved again $frozen_ms ms after it froze, nobody at the screen"
    e2e_stderr | grep -q 'stopped answering' || e2e_fail "$1: no line says the web process stopped answering"
    ((frozen_ms <= 16000)) || e2e_fail "$1: $frozen_ms ms from the freeze to the page moving again, not about 15 s"
    quit_and_expect_clean "$1"
}

read -r width height < <(e2e_screen_geometry)
for name in "${cases[@]}"; do
    declare -F "case_$name" >/dev/null || e2e_fail "no case named $name"
    e2e_log "case $name"
    "case_$name" "$name"
    e2e_log "PASS: $name"
done
e2e_log "PASS: ${cases[*]}"
