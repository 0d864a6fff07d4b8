#!/usr/bin/env bash
# Sets up, builds and starts the tool.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/build.sh"
exec "${ORQ_BUILD_DIR:-$here/build}/app/orq_cfg" "$@"
