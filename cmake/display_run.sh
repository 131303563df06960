#!/usr/bin/env bash
# display_run.sh PROGRAM [ARGS...]: runs PROGRAM in a virtual X server of its own (1280x720, 24 bits) and exits with
# its status. The server chooses a free display itself and reports it (-displayfd), so programs started side by
# side never race for one display number, as `xvfb-run -a` can.
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/kt-display-XXXXXX") || exit 1
server=""
finish() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap finish EXIT
trap 'exit 143' TERM INT

mkfifo "$dir/display" || exit 1
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$dir/display" 2>"$dir/server.log" &
server=$!
display=""
read -r -t 60 display <"$dir/display"
if ! [[ "$display" =~ ^[0-9]+$ ]]; then
  echo "display_run: the virtual X server did not start" >&2
  cat "$dir/server.log" >&2
  exit 1
fi
# The software renderer draws on the program's own thread: tests run side by side on every core already, and its
# worker threads cost more than they give there (a fifth more CPU time for a menu suite on two cores).
export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"
DISPLAY=":$display" "$@"
