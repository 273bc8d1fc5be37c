// The emulated machine as at process start, for each fuzz input: no pages,
// a zeroed CPU record and attention word, zeroed device blocks. Device registers (a DMA
// channel's setup among them) would otherwise carry over from one input to
// the next, and a fault would depend on the inputs before it.
#pragma once

namespace fuzz {

void fresh_machine();

}  // namespace fuzz
