#!/usr/bin/env bash
# Prints the memory this process may still use, in MiB: the system's
# available memory, or less where the control group that the process runs
# in (a CI runner's, or `systemd-run --scope -p MemoryMax=...`) leaves less.
# The build sizes its link and compile pools from it, the test run the
# number of window programs at once.
set -u
free=$(awk '/^MemAvailable:/ {print int($2 / 1024)}' /proc/meminfo)
lower() { [ -n "$1" ] && [ "$1" -ge 0 ] && [ "$1" -lt "$free" ] && free=$1; }
# cgroup v2: memory.max less memory.current, in the group and each above it.
group=$(awk -F: '$1 == "0" {print $3}' /proc/self/cgroup 2>/dev/null)
while [ -n "${group}" ]; do
  dir="/sys/fs/cgroup${group}"
  if [ -r "${dir}/memory.max" ] && [ "$(cat "${dir}/memory.max")" != "max" ]; then
    lower $(( ($(cat "${dir}/memory.max") - $(cat "${dir}/memory.current")) / 1048576 ))
  fi
  [ "${group}" = "/" ] && break
  group=$(dirname "${group}")
done
# cgroup v1: the limit less what the group's processes hold (its page cache
# gives way under the limit, so it does not count).
group=$(awk -F: '$2 ~ /(^|,)memory(,|$)/ {print $3}' /proc/self/cgroup 2>/dev/null)
while [ -n "${group}" ]; do
  dir="/sys/fs/cgroup/memory${group}"
  if [ -r "${dir}/memory.limit_in_bytes" ] && [ -r "${dir}/memory.stat" ]; then
    limit=$(cat "${dir}/memory.limit_in_bytes")
    held=$(awk '$1 == "total_rss" {print $2}' "${dir}/memory.stat")
    # An unlimited group reads as a number near 2^63.
    if [ "${limit}" -lt 1099511627776000 ] && [ -n "${held}" ]; then lower $(( (limit - held) / 1048576 )); fi
  fi
  [ "${group}" = "/" ] && break
  group=$(dirname "${group}")
done
echo "${free}"
