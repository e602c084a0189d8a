#!/usr/bin/env bash
# The one configuration of the ordinary build tree, which ./test, ./run and .ci/run share: a
# tree configured alike by all three is built once, whichever comes first.
# Sourced; sets orvanta_build to the tree (ORVANTA_BUILD_DIR, default build).
orvanta_build=${ORVANTA_BUILD_DIR:-build}
orvanta_configure() {
    cmake -S . -B "$orvanta_build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
}
