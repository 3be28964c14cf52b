#!/usr/bin/env bash
# Runs a test executable of the GTK toolkit on a private X display with a window manager, under its own
# session bus, with HOME and XDG_* in a temporary folder; ends everything it started. Listing the tests
# needs no display.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"

for argument in "$@"; do
    if [[ "$argument" == --gtest_list_tests ]]; then
        exec "$@"
    fi
done

# Shorter than the test's CTest timeout, so that the clean-up always runs.
timeout_seconds=${DORVO_TOOLKIT_TEST_TIMEOUT:-150}

e2e_init
e2e_start_display
e2e_start_program "$@"
finished=0
e2e_wait_exit "$timeout_seconds" && finished=1
cat "$E2E_TMP/stdout"
cat "$E2E_TMP/stderr" >&2
((finished)) || e2e_fail "the test did not end within $timeout_seconds seconds"
exit "$E2E_STATUS"
