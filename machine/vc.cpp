/*
 * Both accesses look their register up through register_at(), which matches the whole address:
 * $2402 gives null, as does any other address between the registers.
 */
#include "machine/vc.h"

VC vc;

SharedField<uint16_t>* VC::register_at(uint16_t argument) {
    switch (argument) {
    case 0x2400: return &registers[0];
    case 0x2500: return &registers[1];
    case 0x2600: return &registers[2];
    default: return nullptr;
    }
}

uint16_t VC::read_word(uint16_t argument) {
    const SharedField<uint16_t>* r = register_at(argument);
    return r ? r->load() : 0xFFFF;
}

void VC::write_word(uint16_t argument, uint16_t value) {
    if (SharedField<uint16_t>* r = register_at(argument)) *r = value;
}
