#!/usr/bin/env bash
# The kill test: plays the tour again and again on one data folder and kills each run with
# SIGKILL at a random moment (every fifth one right as a look or a show scene starts being
# saved); after each kill every look and scene the run had on disk must be in the store, and
# the store must open without being moved aside. Prints the figures; exits 1 on a failure.
#
#   scripts/kill-test.sh [KILLS] [SEED]      (default 30 kills, seed 30)
#
# It runs the KilledRuns test of the built suite (tests/e2e/reliability/KilledRunsTest.cpp),
# so build first (./test.sh, or cmake --build build).
set -euo pipefail
cd "$(dirname "$0")/.."
test=build/test_e2e_reliability
[ -x "$test" ] || { echo "kill-test: no $test (build first)" >&2; exit 2; }
VELMORA_KILLS=${1:-30} VELMORA_KILL_SEED=${2:-30} "$test" --gtest_filter=KilledRuns.KillsAtRandomMoments \
  --gtest_brief=1
