#!/usr/bin/env bash
# Builds the release a second time, from a copy of the sources made now (other
# file times, as another checkout has them) in another folder, later, with
# another HOME, TMPDIR and umask, and compares it byte for byte with the first
# build's: the
# staged exes, the packages, SHA256SUMS and the manifests. The second build is
# configured as the first (its MAROVEX_* options, build type and toolchain) but
# without the tests, and builds only what ships: the exes and their stage, then
# the packages with CPack, as `--target package` does.
#   reproducible_test.sh FIRST_BUILD_DIR FIRST_PACKAGES_DIR WORK_DIR
set -euo pipefail
first=$(cd "$1" && pwd)
first_packages=$(cd "$2" && pwd)
work=$3
started=$(date +%s)

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$first/CMakeCache.txt" | head -n 1; }
source_dir=$(cache_value CMAKE_HOME_DIRECTORY)
options=(-G "$(cache_value CMAKE_GENERATOR)" "-DCMAKE_BUILD_TYPE=$(cache_value CMAKE_BUILD_TYPE)")
toolchain=$(cache_value CMAKE_TOOLCHAIN_FILE)
[ -z "$toolchain" ] || options+=("-DCMAKE_TOOLCHAIN_FILE=$toolchain")
while IFS= read -r line; do
  options+=("-D$line")
done < <(grep -E '^MAROVEX_[A-Z0-9_]+:(BOOL|PATH|FILEPATH|STRING)=' "$first/CMakeCache.txt" |
         grep -v -E '^MAROVEX_(TESTS|GTEST_SOURCE_DIR):')
options+=(-DMAROVEX_TESTS=OFF)

rm -rf "$work"
mkdir -p "$work/home" "$work/tmp"
sleep 1  # a later second for every time stamp the build could take
# The release's time as the first build had it: from the environment when it
# was configured with SOURCE_DATE_EPOCH, else from the last commit (the copy
# has no history: it is given the commit's time as a packager would).
given_epoch=$(sed -n 's/^MAROVEX_SOURCE_DATE_EPOCH_GIVEN:INTERNAL=//p' "$first/CMakeCache.txt")
if [ -z "$given_epoch" ]; then
  given_epoch=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || true)
fi
# The sources without their build trees and history, every file's time now.
mkdir -p "$work/source"
tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$work/source" -xf - --touch
(
  if [ -n "$given_epoch" ]; then export SOURCE_DATE_EPOCH=$given_epoch; else unset SOURCE_DATE_EPOCH; fi
  export HOME=$work/home TMPDIR=$work/tmp
  umask 027
  cmake -S "$work/source" -B "$work/build" "${options[@]}" >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log"; exit 1; }
  cmake --build "$work/build" --target stage >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
  cpack --config "$work/build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
)

failed=0
compare() {
  if cmp -s "$1" "$2"; then
    echo "same: $3"
  else
    echo "DIFFERENT: $3 ($1, $2)"
    cmp "$1" "$2" | head -n 1 || true
    failed=1
  fi
}
for exe in Marovex.exe marovex-check.exe; do
  compare "$first/stage/$exe" "$work/build/stage/$exe" "stage/$exe"
done
released() { find "$1" -maxdepth 1 -type f -printf '%f\n' | sort; }
if [ "$(released "$first_packages")" != "$(released "$work/packages")" ]; then
  echo "DIFFERENT: the packages folders hold other files:"
  diff <(released "$first_packages") <(released "$work/packages") || true
  failed=1
fi
count=0
while IFS= read -r name; do
  compare "$first_packages/$name" "$work/packages/$name" "packages/$name"
  count=$((count + 1))
done < <(released "$first_packages")
[ "$count" -ge 3 ] || { echo "too few release files: $count"; failed=1; }
echo "second build and comparison: $(( $(date +%s) - started )) s"
exit $failed
