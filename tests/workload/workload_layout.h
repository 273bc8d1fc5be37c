// Written by build.sh: where the workload image keeps its checksum and its
// repeat count, and where its start-up stops (an ILLEGAL) when it is done.
#pragma once

#include <cstdint>

constexpr uint32_t workload_checksum_address = 0x000003F0;
constexpr uint32_t workload_repeats_address = 0x000003F4;
constexpr uint32_t workload_done_address = 0x00000428;
