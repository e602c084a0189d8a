#!/usr/bin/env bash
# What a configure decides about the self-updater in the program from ORVANTA_SELF_UPDATE, the
# update key and the package build, and which requests it refuses (the package's apt source
# among them). Each row configures the project without tests, benchmarks or tools in a scratch
# folder and builds nothing; " then " configures the same folder again, as a later configure does.
# Usage: option.sh CMAKE SOURCE-DIR SCRATCH-DIR
set -euo pipefail
export LC_ALL=C
cmake=$1 source=$2 scratch=$3
trap 'rm -rf -- "$scratch"' EXIT
key=00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff

# What the last configure said: ON or OFF, or its refusal in one line.
decision() {
    local output
    if output=$("$cmake" -S "$source" -B "$scratch" -DORVANTA_BUILD_TESTS=OFF -DORVANTA_BUILD_BENCH=OFF \
                -DORVANTA_BUILD_TOOLS=OFF "$@" 2>&1); then
        sed -n 's/^-- The program updates itself: //p' <<<"$output"
    else
        echo "refused: $(sed -n '/^CMake Error/,/^$/p' <<<"$output" | sed 1d | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')"
    fi
}

failures=()
while IFS='|' read -r settings expected; do
    rm -rf -- "$scratch"
    said=
    while read -r -a arguments; do
        said=$(decision "${arguments[@]}")
    done < <(sed 's/ then /\n/g' <<<"$settings")
    [[ $said == "$expected"* ]] || failures+=("${settings:-no settings}: expected \"$expected\", the configure said \"$said\"")
done <<ROWS
|OFF
-DORVANTA_UPDATE_PUBLIC_KEY=$key|ON
-DORVANTA_SELF_UPDATE=ON -DORVANTA_UPDATE_PUBLIC_KEY=$key|ON
-DORVANTA_SELF_UPDATE=off -DORVANTA_UPDATE_PUBLIC_KEY=$key|OFF
-DORVANTA_SELF_UPDATE=AUTO then -DORVANTA_UPDATE_PUBLIC_KEY=$key|ON
-DORVANTA_PACKAGE=ON|OFF
-DORVANTA_SELF_UPDATE=ON|refused: ORVANTA_SELF_UPDATE=ON needs ORVANTA_UPDATE_PUBLIC_KEY
-DORVANTA_PACKAGE=ON -DORVANTA_SELF_UPDATE=ON|refused: ORVANTA_SELF_UPDATE=ON does not go with ORVANTA_PACKAGE
-DORVANTA_SELF_UPDATE=maybe|refused: ORVANTA_SELF_UPDATE must be AUTO, ON or OFF
-DORVANTA_PACKAGE=ON -DORVANTA_APT_SOURCE_FILE=orvanta.sources|refused: ORVANTA_APT_SOURCE_FILE must be an absolute path
ROWS

if [ ${#failures[@]} -gt 0 ]; then
    printf 'FAIL: %s\n' "${failures[@]}" >&2
    exit 1
fi
echo "PASS: every configure decided the self-updater as expected"
