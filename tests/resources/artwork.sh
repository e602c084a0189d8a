#!/usr/bin/env bash
# The scalable icon in resources/ is what the artwork tool writes today, so that it never lags
# behind the drawing the PNGs come from.
#   artwork.sh ARTWORK-TOOL SOURCE-DIR
. "$(dirname "$0")/../release/common.sh"
tool=$1 source=$2
QT_QPA_PLATFORM=offscreen "$tool" "$scratch/drawn" >/dev/null || fail "the artwork tool failed"
cmp "$scratch/drawn/icons/orvanta.svg" "$source/resources/icons/orvanta.svg" \
    || fail "resources/icons/orvanta.svg is not what the artwork tool draws: run it again"
echo "PASS: resources/icons/orvanta.svg is the artwork tool's drawing"
