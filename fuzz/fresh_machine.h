// The emulated machine as at process start, for each fuzz input: no pages,
// a zeroed CPU record and attention word, zeroed device blocks. Device
// registers (a DMA channel's setup among them) would otherwise carry over
// from one input to the next, and a fault would depend on the inputs before
// it. A DMA channel start moves at most dma_unit_bound units, far fewer than
// a program's, so that an input whose steps start long chains stays quick.
#pragma once

#include <cstdint>

namespace fuzz {

constexpr uint32_t dma_unit_bound = 4096;

void fresh_machine();

}  // namespace fuzz
