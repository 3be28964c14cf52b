#!/usr/bin/env bash
# A bundle whose page file is missing: the program ends with status 1 and one line on standard error that
# names the nil-object exception and the page's path; no temporary item is left behind.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_copy_program_bundle
rm "$E2E_PAGE"

e2e_start_program "$E2E_PROGRAM"
e2e_expect_exit 1 30 "the missing page"

reports=$(e2e_stderr | grep -c 'unhandled NilObjectException' || true)
[[ "$reports" == 1 ]] || e2e_fail "$reports reports of the exception, not one; stderr: $(e2e_stderr)"
report=$(e2e_stderr | grep 'unhandled NilObjectException')
[[ "$report" == *"$E2E_PAGE"* ]] || e2e_fail "the report does not name $E2E_PAGE: $report"
e2e_expect_no_temporary_items
e2e_log "PASS: a missing page ended the program with status 1 and one report: $report"
