#!/bin/sh
# Cross-compiles the workload into workload.bin, the image of page 0, and
# writes workload_layout.h with the addresses the test needs. Needs Debian's
# gcc-m68k-linux-gnu and binutils-m68k-linux-gnu; the test itself uses only
# the committed outputs. Fails when the code holds an instruction that the
# executor leaves out (Scc, ABCD, SBCD, NBCD).
set -eu
cd "$(dirname "$0")"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cc=m68k-linux-gnu-gcc
flags="-m68000 -O2 -nostdlib -ffreestanding -fno-pic -Wall -Wextra -Wl,-z,noexecstack,--no-warn-rwx-segments"

$cc $flags -Wa,--noexecstack -c start.S -o "$out/start.o"
$cc $flags -c workload.c -o "$out/workload.o"
$cc $flags -fno-tree-loop-distribute-patterns -c runtime.c -o "$out/runtime.o"
$cc $flags -T link.ld -Wl,--build-id=none "$out/start.o" "$out/workload.o" "$out/runtime.o" \
    -o "$out/workload.elf"

m68k-linux-gnu-objdump -d "$out/workload.elf" > "$out/workload.lst"
if grep -E '	(s(t|f|hi|ls|cc|hs|cs|lo|ne|eq|vc|vs|pl|mi|ge|lt|gt|le)|abcd|sbcd|nbcd)(\.b)? ' "$out/workload.lst"; then
    echo "build.sh: the code holds an instruction the executor leaves out" >&2
    exit 1
fi
if m68k-linux-gnu-nm "$out/workload.elf" | grep -E ' U '; then
    echo "build.sh: undefined symbols" >&2
    exit 1
fi

m68k-linux-gnu-objcopy -O binary "$out/workload.elf" workload.bin
address() { m68k-linux-gnu-nm "$out/workload.elf" | awk -v name="$1" '$3 == name { print "0x" toupper($1) }'; }
cat > workload_layout.h <<END
// Written by build.sh: where the workload image keeps its checksum and its
// repeat count, and where its start-up stops (an ILLEGAL) when it is done.
#pragma once

#include <cstdint>

constexpr uint32_t workload_checksum_address = $(address checksum);
constexpr uint32_t workload_repeats_address = $(address repeats);
constexpr uint32_t workload_done_address = $(address done);
END
echo "workload.bin: $(wc -c < workload.bin) bytes"
