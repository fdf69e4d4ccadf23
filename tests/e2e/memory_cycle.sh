#!/bin/sh
# The translation memory through the real program on a virtual X display, by
# the keyboard. File one: French chosen (Options > Translation language),
# Ctrl+J to the first untranslated message, its translation typed, saved:
# the memory holds one pair. File two, the same originals: it is French by
# itself; Ctrl+J to the same message, Ctrl+1 puts the memory's translation
# in, Ctrl+J to the next, a new translation typed, saved: the file holds
# both and the memory has grown to two pairs.
#
# Usage: memory_cycle.sh LEXIVANE LEXIVANE_MSG SAMPLE
# Exit status: 0 passed, 1 failed (also when xdotool is missing).
set -u

. "$(dirname "$0")/e2e_sample_args.sh"

for name in one two; do
    cp "$sample" "$work/$name.msg" || exit 1
    cp "$sample" "$work/$name.msg.OrigBAK" || exit 1
done

# Types Text into the Change text window, which Return opens on the current
# message, unless Text is empty: then Ctrl+1 puts the first suggestion in.
enter() {
    keys Return
    wait_for_window '^Change text$' "$step_timeout"
    focus_window "$window"
    require_program "typing"
    if [ -n "$1" ]; then
        keys ctrl+a
        xdotool type --delay 20 "$1" || fail "xdotool could not type"
    else
        keys ctrl+1
    fi
    sleep 0.2
    keys Return
    wait_for_window_gone '^Change text$' "$step_timeout"
    focus_window "$main_window"
}

pairs() {
    "$lexivane_msg" memory stats | sed -n 's/^pairs: //p'
}

first="base de donnees %s inconnue"
second="echec du controle interne : %s (%d), fichier : %s ligne : %d"

start_program "$work/one.msg"
wait_for_main_window 'one\.msg'

step "Options > Translation language...: French"
keys alt+o t
wait_for_window '^Translation language$' "$step_timeout"
focus_window "$window"
require_program "typing"
xdotool type --delay 20 "(fr)" || fail "xdotool could not type"
sleep 0.2
keys Return
wait_for_window_gone '^Translation language$' "$step_timeout"
focus_window "$main_window"

step "Home, Ctrl+J, a translation typed; Ctrl+S, Alt+X"
keys Home ctrl+j
enter "$first"
keys ctrl+s
sleep 0.5
focus_window "$main_window"
keys alt+x
wait_for_exit
[ "$(pairs)" = 1 ] || fail "the memory holds $(pairs) pairs after the first file, not 1"

start_program "$work/two.msg"
wait_for_main_window 'two\.msg'

step "Home, Ctrl+J, Ctrl+1; Ctrl+J, a translation typed; Ctrl+S, Alt+X"
keys Home ctrl+j
enter ""
keys ctrl+j
enter "$second"
keys ctrl+s
sleep 0.5
focus_window "$main_window"
keys alt+x
wait_for_exit

# --- The files ---------------------------------------------------------------

step "checking the file and the memory"
dump "$sample" "$tmp/sample.dump"
dump "$work/two.msg" "$tmp/two.dump"
sed -e "s/^00000002 .*\$/00000002 $first\r/" -e "s/^00000003 .*\$/00000003 $second\r/" \
    "$tmp/sample.dump" >"$tmp/expected.dump"
if ! cmp -s "$tmp/expected.dump" "$tmp/two.dump"; then
    echo "Dump of the saved file against the expected one (CR shown as ^M):" >&2
    diff "$tmp/expected.dump" "$tmp/two.dump" | cat -v | head -n 40 >&2
    fail "the second file does not hold the memory's translation and the new one"
fi
[ "$(pairs)" = 2 ] || fail "the memory holds $(pairs) pairs after the second file, not 2"
echo "the second file took the first one's translation from the memory, and the memory grew"
