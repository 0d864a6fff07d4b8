#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (or $ORQ_BUILD_DIR).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/setup.sh"
build="${ORQ_BUILD_DIR:-$here/build}"
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
[ -f "$build/CMakeCache.txt" ] || cmake -S "$here" -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${ORQ_CMAKE_ARGS:-}
cmake --build "$build" --parallel "$(nproc)"
# Ninja learns that a form's generated header changed only after the code generator
# ran, so the sources that include it compile on the next pass; that pass does
# nothing when no form changed.
cmake --build "$build" --parallel "$(nproc)"
