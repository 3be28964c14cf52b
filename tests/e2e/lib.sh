#!/usr/bin/env bash
# Functions the end-to-end tests share: a private X display with a window manager (and on it, when asked,
# a Wayland compositor), the program under its own session bus with a private HOME, windows, screenshots,
# keys and the clipboard, and one way to wait for anything. Source it, then call e2e_init first: from then
# on every process started here is ended, by its own PID, when the shell exits, whatever the reason, and
# the temporary folder is removed.
#
#   source tests/e2e/lib.sh
#   e2e_init
#   e2e_start_display                 # or: e2e_start_display wayland
#   e2e_start_program "path/to/program"
#   window=$(e2e_wait_window "Title")
#   e2e_key ctrl+q
#   e2e_wait_exit 10 && echo "status $E2E_STATUS"

# The E2E_ variables are read by the scripts that source this file.
# shellcheck disable=SC2034
E2E_SCREEN_WIDTH=1280
E2E_SCREEN_HEIGHT=800
E2E_TMP=""
E2E_PIDS=()          # every process started here, oldest first
E2E_PROGRAM_PID=""   # the program itself (inside its session bus)
E2E_RUNNER_PID=""    # dbus-run-session around the program: its exit status is the program's
E2E_BUS_PID=""       # the session bus's daemon, which dbus-run-session ends when the program ends
E2E_STATUS=""        # the program's exit status, once e2e_wait_exit has seen it end
E2E_BACKEND=x11      # the display server the program is shown on: x11, or wayland (weston on the X display)
E2E_WAYLAND_SOCKET=e2e-wayland

# Runs the command given after $1 until it succeeds, every E2E_POLL_INTERVAL seconds (a tenth by
# default), for at most $1 seconds (whole seconds). Returns 1 when it never did. The command runs in this
# shell: it may set variables.
e2e_wait_until() {
    local timeout=$1
    shift
    local deadline=$((${EPOCHREALTIME/./} + timeout * 1000000))
    while :; do
        "$@" && return 0
        ((${EPOCHREALTIME/./} < deadline)) || return 1
        sleep "${E2E_POLL_INTERVAL:-0.1}"
    done
}

# Succeeds once process $1 no longer runs.
e2e_not_running() {
    ! kill -0 "$1" 2>/dev/null
}

e2e_log() {
    echo "e2e: $*" >&2
}

# Fails the test. What the program's session bus and the services it started wrote is shown too: it is
# kept apart from the program's own standard error.
e2e_fail() {
    echo "e2e: FAIL: $*" >&2
    if [[ -s "$E2E_TMP/bus.log" ]]; then
        echo "e2e: the session bus and its services wrote:" >&2
        sed 's/^/    /' "$E2E_TMP/bus.log" >&2
    fi
    exit 1
}

# Makes the temporary folder (HOME and XDG_* of the programs started here) and installs the clean-up.
e2e_init() {
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/dorvo-e2e.XXXXXX")
    mkdir -p "$E2E_TMP/home" "$E2E_TMP/config" "$E2E_TMP/data" "$E2E_TMP/cache" "$E2E_TMP/state" \
        "$E2E_TMP/runtime" "$E2E_TMP/tmp"
    chmod 700 "$E2E_TMP/runtime"
    trap e2e_cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
}

# The environment every process started here gets, nothing of the caller's desktop session, as a command
# prefix in E2E_ENV. Used as `"${E2E_ENV[@]}" program &`, so that $! is the program's own PID (env execs it).
# E2E_PROGRAM_ENV is the same for the program itself, on the display server of E2E_BACKEND.
e2e_set_env() {
    local private=(-u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY -u SESSION_MANAGER -u DISPLAY
        HOME="$E2E_TMP/home" XDG_CONFIG_HOME="$E2E_TMP/config" XDG_DATA_HOME="$E2E_TMP/data"
        XDG_CACHE_HOME="$E2E_TMP/cache" XDG_STATE_HOME="$E2E_TMP/state" XDG_RUNTIME_DIR="$E2E_TMP/runtime"
        TMPDIR="$E2E_TMP/tmp")
    E2E_ENV=(env "${private[@]}" GDK_BACKEND=x11 DISPLAY="$DISPLAY")
    if [[ $E2E_BACKEND == wayland ]]; then
        # Nothing of the program may reach the X display: the compositor is its only display.
        E2E_PROGRAM_ENV=(env "${private[@]}" GDK_BACKEND=wayland WAYLAND_DISPLAY="$E2E_WAYLAND_SOCKET")
    else
        E2E_PROGRAM_ENV=("${E2E_ENV[@]}")
    fi
}

# Ends one process by its PID: TERM, then KILL if it is still there after a few seconds.
e2e_stop_pid() {
    local pid=$1
    kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null || true
    e2e_wait_until 3 e2e_not_running "$pid" || kill -KILL "$pid" 2>/dev/null || true
}

e2e_cleanup() {
    local status=$?
    trap - EXIT INT TERM
    local i
    if [[ -n "$E2E_PROGRAM_PID" ]]; then
        e2e_stop_pid "$E2E_PROGRAM_PID"
    fi
    if [[ -n "$E2E_RUNNER_PID" ]]; then
        # dbus-run-session ends its bus once the program has gone; it is given the time to.
        e2e_wait_until 3 e2e_not_running "$E2E_RUNNER_PID" || true
    fi
    if [[ -n "$E2E_BUS_PID" ]]; then
        e2e_stop_pid "$E2E_BUS_PID"
    fi
    # Newest first: the program's session bus before the window manager, the window manager before X.
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        e2e_stop_pid "${E2E_PIDS[i]}"
        wait "${E2E_PIDS[i]}" 2>/dev/null || true
    done
    E2E_PIDS=()
    if [[ -n "$E2E_TMP" && -d "$E2E_TMP" ]]; then
        rm -rf "$E2E_TMP"
    fi
    exit "$status"
}

# Starts a private Xvfb (the server picks a free display number and tells it) and openbox, and waits until
# the window manager runs. Exports DISPLAY. With "wayland" as $1, also starts weston on that display (its
# X11 back end, one output window over the whole screen, so that screenshots of the X display show what
# it shows, and keys sent to the X display reach it), and the program is shown there.
e2e_start_display() {
    E2E_BACKEND=${1:-x11}
    [[ $E2E_BACKEND == x11 || $E2E_BACKEND == wayland ]] || e2e_fail "no display server named $E2E_BACKEND"
    local fifo="$E2E_TMP/displayfd"
    : >"$fifo"
    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN_WIDTH}x${E2E_SCREEN_HEIGHT}x24" -nolisten tcp -noreset \
        3>"$fifo" >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    local xvfb=$!
    # Xvfb writes the number once it accepts connections.
    e2e_wait_until 10 e2e_display_told "$fifo" "$xvfb" || e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
    local number
    number=$(tr -dc '0-9' <"$fifo")
    [[ -n "$number" ]] || e2e_fail "Xvfb told no display number"
    export DISPLAY=":$number"

    e2e_set_env
    "${E2E_ENV[@]}" openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
    E2E_PIDS+=($!)
    e2e_wait_until 10 e2e_window_manager_runs ||
        e2e_fail "the window manager did not start: $(cat "$E2E_TMP/openbox.log")"
    [[ $E2E_BACKEND == wayland ]] && e2e_start_compositor
    return 0
}

# Succeeds once Xvfb has written its display number to file $1; fails the test when Xvfb ($2) ended.
e2e_display_told() {
    [[ -s "$1" ]] && return 0
    kill -0 "$2" 2>/dev/null || e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
    return 1
}

e2e_window_manager_runs() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Starts weston on the X display, with its desktop shell, never idle and never locked, and waits until its
# output window has the focus (keys then reach the compositor's focused surface).
e2e_start_compositor() {
    command -v weston >/dev/null || e2e_fail "weston is missing (it is in the package weston)"
    printf '%s\n' "[core]" "idle-time=0" "[shell]" "locking=false" >"$E2E_TMP/weston.ini"
    "${E2E_ENV[@]}" weston --backend=x11-backend.so --fullscreen --width="$E2E_SCREEN_WIDTH" \
        --height="$E2E_SCREEN_HEIGHT" --socket="$E2E_WAYLAND_SOCKET" --config="$E2E_TMP/weston.ini" \
        --log="$E2E_TMP/weston.log" >"$E2E_TMP/weston.out" 2>&1 &
    E2E_PIDS+=($!)
    e2e_wait_until 20 test -S "$E2E_TMP/runtime/$E2E_WAYLAND_SOCKET" ||
        e2e_fail "weston did not start: $(cat "$E2E_TMP/weston.out" "$E2E_TMP/weston.log" 2>/dev/null)"
    e2e_wait_until 10 e2e_focus_taken || e2e_fail "weston's output window did not get the focus"
    # Weston draws the pointer into its output, where screenshots would see it: it is put on the right
    # edge, half-way down, where no test reads a colour.
    xdotool mousemove "$((E2E_SCREEN_WIDTH - 1))" "$((E2E_SCREEN_HEIGHT / 2))"
}

# Succeeds when some window has the X display's input focus.
e2e_focus_taken() {
    xdotool getactivewindow >/dev/null 2>&1
}

# Starts a program under its own session bus, on the display server of E2E_BACKEND, with the private HOME
# and XDG_*. Its standard error goes to $E2E_TMP/stderr; what the session bus and the services it starts
# write goes to $E2E_TMP/bus.log. E2E_PROGRAM_PID is the program's own PID.
e2e_start_program() {
    local pidfile="$E2E_TMP/program.pid" busfile="$E2E_TMP/bus.pid"
    rm -f "$pidfile" "$busfile"
    # The shell inside the session records the bus daemon's PID and its own, then becomes the program
    # (exec keeps the PID), its standard error sent to a file of its own: the bus daemon and every service
    # it starts keep dbus-run-session's. The script is the inner shell's, expanded there.
    e2e_set_env
    # shellcheck disable=SC2016
    "${E2E_PROGRAM_ENV[@]}" dbus-run-session -- bash -c '
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.DBus 2>/dev/null |
            awk "/uint32/ { print \$2 }" >"$1"
        echo $$ >"$0"
        exec "${@:3}" 2>"$2"' "$pidfile" "$busfile" "$E2E_TMP/stderr" "$@" \
        >"$E2E_TMP/stdout" 2>"$E2E_TMP/bus.log" &
    E2E_RUNNER_PID=$!
    E2E_PIDS+=("$E2E_RUNNER_PID")
    E2E_STATUS=""
    e2e_wait_until 5 test -s "$pidfile" || e2e_fail "the program did not start: $(cat "$E2E_TMP/bus.log")"
    E2E_PROGRAM_PID=$(<"$pidfile")
    E2E_BUS_PID=$(<"$busfile") || E2E_BUS_PID=""
}

# The program's standard error so far.
e2e_stderr() {
    cat "$E2E_TMP/stderr"
}

# What the program itself wrote on standard error, without the GLib warnings of the web engine's sandboxed
# processes, which name themselves "(process:N)" with a PID of their own namespace and may come as such a
# process is ended, and without the empty lines GLib writes before a warning. The program's own warnings,
# "(process:PID)" with its real PID, stay.
e2e_program_stderr() {
    local pid
    pid=$(cat "$E2E_TMP/program.pid" 2>/dev/null || true)
    e2e_stderr | awk -v own="(process:$pid):" '
        /^$/ { next }
        match($0, /\(process:[0-9]+\):/) && substr($0, RSTART, RLENGTH) != own { next }
        { print }'
}

# Prints the PIDs of every process below process $1 (the web engine's processes, for the program).
e2e_descendants() {
    local parent=$1 child
    for child in $(ps -o pid= --ppid "$parent" 2>/dev/null); do
        echo "$child"
        e2e_descendants "$child"
    done
}

# Waits until none of the given PIDs runs any more, at most 10 seconds; prints those still running.
e2e_wait_gone() {
    e2e_wait_until 10 e2e_none_running "$@" && return 0
    echo "${E2E_LEFT[*]}"
    return 1
}

# Succeeds when none of the given PIDs runs; E2E_LEFT holds those that do.
e2e_none_running() {
    local pid
    E2E_LEFT=()
    for pid in "$@"; do
        kill -0 "$pid" 2>/dev/null && E2E_LEFT+=("$pid")
    done
    ((${#E2E_LEFT[@]} == 0))
}

# Copies the application bundle $1 into the temporary folder (for a test that changes its page) and
# prints the copy's path.
e2e_copy_bundle() {
    local copy
    copy="$E2E_TMP/bundle/$(basename "$1")"
    mkdir -p "$E2E_TMP/bundle"
    cp -R "$1" "$copy"
    echo "$copy"
}

# Waits for the program to end, at most $1 seconds (default 10). Returns 0 and sets E2E_STATUS when it
# ended, 1 when it still runs.
e2e_wait_exit() {
    e2e_wait_until "${1:-10}" e2e_not_running "$E2E_RUNNER_PID" || return 1
    local status=0
    wait "$E2E_RUNNER_PID" || status=$?
    E2E_STATUS=$status
    E2E_PROGRAM_PID=""
}

# Prints the id of the first window titled exactly $1, waiting at most $2 seconds (default 20).
e2e_wait_window() {
    local title=$1 timeout=${2:-20}
    local ids
    ids=$(timeout "$timeout" xdotool search --sync --name "^${title}\$" 2>/dev/null) || return 1
    head -n 1 <<<"$ids"
}

# Prints "X Y WIDTH HEIGHT" of window $1, its position on the root window included.
e2e_window_geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X/ { x = $NF }
        /Absolute upper-left Y/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END { print x, y, w, h }'
}

# Prints "WIDTH HEIGHT" of the screen.
e2e_screen_geometry() {
    xwininfo -root | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w, h }'
}

# Waits until window $1 has the input focus, at most $2 seconds (default 10).
e2e_wait_active() {
    e2e_wait_until "${2:-10}" e2e_is_active "$1"
}

e2e_is_active() {
    [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]
}

# Waits until window $1 is gone, at most $2 seconds (default 10).
e2e_wait_window_gone() {
    e2e_wait_until "${2:-10}" e2e_window_gone "$1"
}

e2e_window_gone() {
    ! xwininfo -id "$1" >/dev/null 2>&1
}

# Prints the title of window $1.
e2e_window_title() {
    xdotool getwindowname "$1"
}

# Saves a screenshot of the whole screen to $1.
e2e_screenshot() {
    import -window root "$1"
}

# Prints the colour at ($2, $3) of picture $1 as RRGGBB in capitals.
e2e_pixel() {
    convert "$1" -format "%[hex:p{$2,$3}]" info: | tr 'a-f' 'A-F' | cut -c1-6
}

# Sends keys to the focused window through XTEST (GTK ignores keys sent to a named window).
e2e_key() {
    xdotool key "$@"
}

# Fails unless the program's temporary folder ($E2E_TMP/tmp) is empty: every temporary item it made is
# removed when it ends.
e2e_expect_no_temporary_items() {
    local left
    left=$(find "$E2E_TMP/tmp" -mindepth 1 -print 2>/dev/null)
    [[ -z "$left" ]] || e2e_fail "temporary items were left behind: $left"
}

# Writes a page into bundle $1: a body of background colour $2 (RRGGBB) holding the text $3 in the same
# colour, so that the text shows in no screenshot but is there to select.
e2e_write_page() {
    printf '%s\n' "<!DOCTYPE html><html><head><meta charset='utf-8'><title>page</title></head>" \
        "<body style='margin:0; background:#$2; color:#$2'><p>$3</p></body></html>" \
        >"$1/Contents/Resources/dorvo-display ONE.html"
}

# Whether this machine has a GPU the program may draw with: a DRM render node this user can open.
e2e_has_gpu() {
    local node
    for node in /dev/dri/renderD*; do
        [[ -r "$node" && -w "$node" ]] && return 0
    done
    return 1
}

# Prints the text on the clipboard.
e2e_clipboard() {
    timeout 5 xclip -o -selection clipboard
}

# The set-up the tests share ---------------------------------------------------------------------------------
#
#   e2e_setup "$1" [wayland]    # the program argument checked, e2e_init, the private display
#   e2e_copy_program_bundle     # optional: run a copy of the bundle whose page the test may change
#   e2e_launch                  # the program started and its window found: E2E_WINDOW

# The title of the program's window.
E2E_WINDOW_TITLE="Dorvo Display"
E2E_PROGRAM=""       # the program's executable: the script's argument, or its copy
E2E_BUNDLE=""        # the copy of the program's bundle, once e2e_copy_program_bundle made it
E2E_PAGE=""          # the copy's page file
E2E_WINDOW=""        # the program's window, once e2e_launch found it
E2E_WRONG_POINTS=""  # what e2e_wait_screen_colour saw where the colour was not

# Takes the script's arguments: the program's executable, which must exist. Sets E2E_PROGRAM.
e2e_program_argument() {
    E2E_PROGRAM=${1:-}
    [[ -n "$E2E_PROGRAM" ]] || e2e_fail "usage: $0 PROGRAM"
    [[ -x "$E2E_PROGRAM" ]] || e2e_fail "no program at $E2E_PROGRAM (build the target dorvo_display)"
}

# What every test does first: takes the program's executable $1 (e2e_program_argument), e2e_init and
# e2e_start_display on the display server $2 (x11 when not given).
e2e_setup() {
    e2e_program_argument "${1:-}"
    e2e_init
    e2e_start_display "${2:-x11}"
}

# Copies the bundle that holds E2E_PROGRAM (BUNDLE/Contents/MacOS/NAME) into the temporary folder, and makes
# E2E_PROGRAM the copy's executable. Sets E2E_BUNDLE and E2E_PAGE, the copy's page file.
e2e_copy_program_bundle() {
    local name
    name=$(basename "$E2E_PROGRAM")
    E2E_BUNDLE=$(e2e_copy_bundle "$(dirname "$(dirname "$(dirname "$E2E_PROGRAM")")")")
    E2E_PROGRAM="$E2E_BUNDLE/Contents/MacOS/$name"
    E2E_PAGE="$E2E_BUNDLE/Contents/Resources/dorvo-display ONE.html"
}

# Starts E2E_PROGRAM and waits at most 30 seconds for its window; fails, with the program's standard error,
# when none appears. Sets E2E_WINDOW. On Wayland the program's window is no X window: E2E_WINDOW is then
# the compositor's output window, which has the X display's focus, and the caller waits for what the
# program shows instead.
e2e_launch() {
    e2e_start_program "$E2E_PROGRAM"
    if [[ $E2E_BACKEND == wayland ]]; then
        E2E_WINDOW=$(xdotool getactivewindow)
        return 0
    fi
    E2E_WINDOW=$(e2e_wait_window "$E2E_WINDOW_TITLE" 30) ||
        e2e_fail "no window titled \"$E2E_WINDOW_TITLE\"; stderr: $(e2e_stderr)"
}

# Waits at most $2 seconds for the program to end, after $3 (what ends it, for the message), and fails
# unless it ended with status $1.
e2e_expect_exit() {
    local expected=$1 timeout=$2 cause=$3
    e2e_wait_exit "$timeout" || e2e_fail "$cause did not end the program within $timeout seconds"
    [[ "$E2E_STATUS" == "$expected" ]] ||
        e2e_fail "the program ended with status $E2E_STATUS, not $expected; stderr: $(e2e_stderr)"
}

# Waits until each point "X Y" given after $1 shows colour $1 (RRGGBB) on the screen, at most 20 seconds.
# Returns 1 when they never all do; E2E_WRONG_POINTS then tells what the last screenshot showed where.
e2e_wait_screen_colour() {
    e2e_wait_until 20 e2e_screen_shows "$@"
}

# Succeeds when each point "X Y" given after $1 shows colour $1 (RRGGBB) on the screen now; sets
# E2E_WRONG_POINTS to what the screenshot showed where it did not.
e2e_screen_shows() {
    local colour=$1 shot="$E2E_TMP/screen.png"
    shift
    local point x y seen
    e2e_screenshot "$shot"
    E2E_WRONG_POINTS=""
    for point in "$@"; do
        read -r x y <<<"$point"
        seen=$(e2e_pixel "$shot" "$x" "$y")
        [[ "$seen" == "$colour" ]] || E2E_WRONG_POINTS+=" ($x,$y) is $seen"
    done
    [[ -z "$E2E_WRONG_POINTS" ]]
}
