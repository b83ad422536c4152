#!/bin/sh
# Runs one test program with its own HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and TMPDIR,
# removed afterwards.
set -u
box=$(mktemp -d "${TMPDIR:-/tmp}/vexalo-test.XXXXXX") || exit 1
mkdir -p "$box/home" "$box/config" "$box/data" "$box/cache" "$box/tmp"
HOME="$box/home" XDG_CONFIG_HOME="$box/config" XDG_DATA_HOME="$box/data" XDG_CACHE_HOME="$box/cache" \
  TMPDIR="$box/tmp" "$@"
rc=$?
rm -rf "$box"
exit $rc
