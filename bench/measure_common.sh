# What the measuring scripts of the front ends share (sourced; needs $work): the demo's IDs
# file of 200 accessions, and the least of five runs of a command.

# 200 accessions of the demo: those of its sample pages, and the rest not held by the site.
write_demo_ids() {
  {
    echo IDs_HMDB
    for n in $(seq 1 200); do printf 'HMDB%07d\n' "$n"; done
  } >"$1"
}

best() {  # the least of five runs of "$@": wall seconds and peak kB
  local least=""
  for _ in 1 2 3 4 5; do
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1 || true  # exit 3: pages unread
    read -r wall peak < <(tail -1 "$work/time")  # after "Command exited with …", if any
    if [[ -z $least ]] || awk "BEGIN{exit !($wall < ${least%% *})}"; then least="$wall $peak"; fi
  done
  echo "$least"
}
