#!/usr/bin/env bash
# Damaged installs, odd machines and killed runs against the real executable: every fault
# ends in words, a non-zero exit for a fatal error, no hang and no litter (see the script).
set -euo pipefail
exec python3 "$(dirname "$0")/hostile_inputs.py" "$1"
