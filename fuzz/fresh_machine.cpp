#include "fuzz/fresh_machine.h"

#include <new>

#include "machine/attention.h"
#include "machine/crtc.h"
#include "machine/dmac.h"
#include "machine/fdc.h"
#include "machine/mc68k.h"
#include "machine/memory.h"
#include "machine/mfp.h"
#include "machine/sprbg.h"
#include "machine/sysport.h"
#include "machine/vc.h"

namespace fuzz {

namespace {

// Ends the object's life and starts a new, value-initialized (zeroed) one
// in its place: the globals hold atomics, which cannot be assigned whole.
template <class Block>
void renew(Block& block) {
    block.~Block();
    new (&block) Block();
}

}  // namespace

void fresh_machine() {
    memory.free_all();
    renew(mc68k);
    renew(cpu_attention);
    renew(crtc);
    renew(dmac);
    dmac.unit_bound = dma_unit_bound;
    renew(fdc);
    renew(mfp);
    renew(sprbg);
    renew(sysport);
    renew(vc);
}

}  // namespace fuzz
