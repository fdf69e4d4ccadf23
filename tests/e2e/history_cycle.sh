#!/bin/sh
# The undo history and the journal through the real program on a virtual X
# display, by the keyboard: three entries, three undos (Ctrl+Z), two redos
# (Ctrl+Y), a replace all in the Replace window (Ctrl+H), then the program
# is killed. Started again on the file, it offers the changes back: Yes.
# Saved, the file holds exactly the two entries redone and the replace,
# checked against lexivane-msg replace on the sample.
#
# Usage: history_cycle.sh LEXIVANE LEXIVANE_MSG SAMPLE
# Exit status: 0 passed, 1 failed (also when xdotool is missing).
set -u

. "$(dirname "$0")/e2e_sample_args.sh"

file=$work/interbase.msg
cp "$sample" "$file" || exit 1
cp "$sample" "$file.OrigBAK" || exit 1

start_program "$file"
wait_for_main_window 'interbase\.msg'

# Enters Text into the current message in the Change text window.
enter() {
    keys Return
    wait_for_window '^Change text$' "$step_timeout"
    focus_window "$window"
    keys ctrl+a
    require_program "typing"
    xdotool type --delay 20 "$1" || fail "xdotool could not type"
    sleep 0.2
    keys Return
    wait_for_window_gone '^Change text$' "$step_timeout"
    focus_window "$main_window"
}

# Translations that keep their placeholders, so that no question comes.
first="Datenbankdatei beschaedigt (%s)"
second="unbekannte Datenbank %s"
third="interne Pruefung fehlgeschlagen: %s (%d), Datei: %s Zeile: %d"

step "three entries: messages 1, 2 and 3"
keys Home
enter "$first"
keys Down
enter "$second"
keys Down
enter "$third"

step "Ctrl+Z three times, Ctrl+Y twice"
keys ctrl+z ctrl+z ctrl+z
keys ctrl+y ctrl+y

step "Ctrl+H: replace 'table' by 'relation' in all messages"
keys ctrl+h
wait_for_window '^Replace$' "$step_timeout"
replace_window=$window
focus_window "$replace_window"
require_program "typing"
xdotool type --delay 20 "table" || fail "xdotool could not type"
keys Tab
xdotool type --delay 20 "relation" || fail "xdotool could not type"
sleep 0.2
keys alt+v
sleep 0.5
keys alt+r
sleep 0.5
keys Escape
wait_for_window_gone '^Replace$' "$step_timeout"

step "the program killed"
kill -9 "$program_pid"
wait "$program_pid" 2>/dev/null
program_pid=""

step "started again: Yes to the changes offered back"
start_program "$file"
wait_for_window '^Confirm$' "$start_timeout"
focus_window "$window"
keys Return
wait_for_window_gone '^Confirm$' "$step_timeout"
wait_for_main_window 'interbase\.msg'

step "Ctrl+S, Alt+X"
keys ctrl+s
sleep 0.5
focus_window "$main_window"
keys alt+x
wait_for_exit

# --- The files ---------------------------------------------------------------

step "checking the file"
"$lexivane_msg" replace "$sample" table relation "$tmp/replaced.msg" >/dev/null
[ -f "$tmp/replaced.msg" ] || fail "lexivane-msg replace wrote nothing"
dump "$tmp/replaced.msg" "$tmp/replaced.dump"
dump "$file" "$tmp/saved.dump"
sed -e "s/^00000001 .*\$/00000001 $first\r/" -e "s/^00000002 .*\$/00000002 $second\r/" \
    "$tmp/replaced.dump" >"$tmp/expected.dump"
if ! cmp -s "$tmp/expected.dump" "$tmp/saved.dump"; then
    echo "Dump of the saved file against the expected one (CR shown as ^M):" >&2
    diff "$tmp/expected.dump" "$tmp/saved.dump" | cat -v | head -n 40 >&2
    fail "the saved file is not the sample with two entries and the replace"
fi
[ ! -e "$tmp/state/lexivane/journals" ] || [ -z "$(ls "$tmp/state/lexivane/journals" 2>/dev/null)" ] \
    || fail "a journal is left after the save: $(ls "$tmp/state/lexivane/journals")"
echo "the file holds the two entries redone and the replace, recovered after the kill"
