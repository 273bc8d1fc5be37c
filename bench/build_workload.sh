#!/usr/bin/env bash
# Assembles workload.s into workload.img, the page-0 image that the step
# benchmark loads (Debian: binutils-m68k-linux-gnu). The image is committed,
# so the benchmark needs no cross tools.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
m68k-linux-gnu-as -m68000 -o "$work/workload.o" workload.s
m68k-linux-gnu-ld -Ttext=0 -e 0 --oformat=binary -o workload.img "$work/workload.o"
echo "workload.img: $(stat -c %s workload.img) bytes"
