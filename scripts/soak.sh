#!/usr/bin/env bash
# The soak: plays selection -> dressing -> show -> selection over and over (scripts/soak/*.txt)
# with --audit-caches, then checks the audit lines of every scene change: nothing cached that
# the scene on stage does not use, and resident memory after the first 50 changes growing less
# than 5 %. Prints the figures; exits 1 when a check fails.
#
#   scripts/soak.sh [CHANGES]      (default 500 scene changes)
#
# VELMORA=path/to/velmora plays an executable already built (default build/velmora);
# SOAK_RENDER=no runs without drawing (--no-render: far quicker, no GL driver memory);
# SOAK_KEEP=DIR keeps the script and the log in DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
changes=${1:-500}
velmora=${VELMORA:-build/velmora}
[ -x "$velmora" ] || { echo "soak: no executable $velmora (build first, or set VELMORA)" >&2; exit 2; }
work=${SOAK_KEEP:-$(mktemp -d)}
mkdir -p "$work"
[ -n "${SOAK_KEEP:-}" ] || trap 'rm -rf "$work"' EXIT

# The start brings two changes, each round three; one more round covers a remainder.
rounds=$(( (changes - 2 + 2) / 3 ))
{
  cat scripts/soak/start.txt
  for ((i = 0; i < rounds; i++)); do cat scripts/soak/round.txt; done
  echo "quit"
} > "$work/soak.txt"

mode=--headless
[ "${SOAK_RENDER:-yes}" = no ] && mode=--no-render
start=$(date +%s)
status=0
"$velmora" "$mode" --fixed-step --audit-caches --ads hidden --autoplay "$work/soak.txt" \
  --out "$work/out" --data-dir "$work/data" > /dev/null 2> "$work/log.txt" || status=$?
seconds=$(( $(date +%s) - start ))

awk -v want="$changes" -v status="$status" -v seconds="$seconds" '
  /^I\/CacheAudit: scene change / {
    n = $4 + 0
    rss[n] = $(NF - 1) + 0
    if ($0 !~ / 0 unused, 0 held off stage;/) bad++
  }
  /^W\/CacheAudit: / { if (shown++ < 10) print "  " $0 }
  /^E\// { errors++; if (errorsShown++ < 10) print "  " $0 }
  END {
    first = 0; last = 0
    for (i = 1; i <= 50 && i <= n; i++) if (rss[i] > first) first = rss[i]
    for (i = (n > 50 ? n - 49 : 1); i <= n; i++) if (rss[i] > last) last = rss[i]
    growth = first > 0 ? (last - first) * 100.0 / first : 0
    printf "scene changes audited   %d (wanted %d)\n", n, want
    printf "exit code               %d after %d s\n", status, seconds
    printf "changes with leftovers  %d\n", bad
    printf "error lines             %d\n", errors
    printf "resident kB             change 1: %d, 50: %d, %d: %d\n", rss[1], rss[50], n, rss[n]
    printf "peak resident kB        changes 1-50: %d, last 50: %d (%+.2f %%)\n", first, last, growth
    failed = status != 0 || n < want || bad > 0 || errors > 0 || growth >= 5
    print failed ? "soak: FAILED" : "soak: passed"
    exit failed
  }' "$work/log.txt"
