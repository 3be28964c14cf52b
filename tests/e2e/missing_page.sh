#!/usr/bin/env bash
# A bundle whose page file is missing: the program ends with status 1 and one line on standard error that
# names the nil-object exception and the page's path; no temporary item is left behind.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
program=${1:?"usage: $0 PROGRAM"}
[[ -x "$program" ]] || e2e_fail "no program at $program (build the target dorvo_display)"

e2e_init
bundle=$(e2e_copy_bundle "$(dirname "$(dirname "$(dirname "$program")")")")
page="$bundle/Contents/Resources/dorvo-display ONE.html"
rm "$page"

e2e_start_display
e2e_start_program "$bundle/Contents/MacOS/$(basename "$program")"
e2e_wait_exit 30 || e2e_fail "the program did not end"
[[ "$E2E_STATUS" == 1 ]] || e2e_fail "the program ended with status $E2E_STATUS, not 1; stderr: $(e2e_stderr)"

reports=$(e2e_stderr | grep -c 'unhandled NilObjectException' || true)
[[ "$reports" == 1 ]] || e2e_fail "$reports reports of the exception, not one; stderr: $(e2e_stderr)"
report=$(e2e_stderr | grep 'unhandled NilObjectException')
[[ "$report" == *"$page"* ]] || e2e_fail "the report does not name $page: $report"
e2e_expect_no_temporary_items
e2e_log "PASS: a missing page ended the program with status 1 and one report: $report"
