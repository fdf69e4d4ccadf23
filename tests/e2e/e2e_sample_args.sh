# The arguments of the end-to-end tests that run on the sample file,
# sourced by each of them with its own arguments: LEXIVANE LEXIVANE_MSG
# SAMPLE, checked; then the shared part (e2e_lib.sh).

if [ $# -ne 3 ]; then
    echo "usage: $0 LEXIVANE LEXIVANE_MSG SAMPLE" >&2
    exit 1
fi
lexivane=$1
lexivane_msg=$2
sample=$3
[ -f "$sample" ] || { echo "FAIL: no sample file $sample" >&2; exit 1; }
. "$(dirname "$0")/e2e_lib.sh"
