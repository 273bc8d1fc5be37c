/* What the compiler calls for on a bare 68000: 32-bit multiply and divide
   (the processor has 16-bit MULU/MULS and 32/16 DIVU/DIVS only), memset and
   memcpy. Guest only. */
#include <stddef.h>
#include <stdint.h>

/* MULU.W: 16 x 16 bits to 32; in C the compiler would call __mulsi3. */
static uint32_t mulu_w(uint16_t a, uint16_t b) {
    uint32_t product = a;
    __asm__("mulu.w %1,%0" : "+d"(product) : "dm"(b));
    return product;
}

uint32_t __mulsi3(uint32_t a, uint32_t b) {
    uint32_t cross = mulu_w((uint16_t)(a >> 16), (uint16_t)b) + mulu_w((uint16_t)a, (uint16_t)(b >> 16));
    return mulu_w((uint16_t)a, (uint16_t)b) + (cross << 16);
}

/* DIVU.W: a 32-bit dividend by a 16-bit divisor, quotient in the low word
   and remainder in the high word; the quotient must fit 16 bits. */
static uint32_t divu_w(uint32_t dividend, uint16_t divisor) {
    __asm__("divu.w %1,%0" : "+d"(dividend) : "dm"(divisor));
    return dividend;
}

static uint32_t divide(uint32_t n, uint32_t d, uint32_t* remainder) {
    if (d < 0x10000) {
        /* Two steps of DIVU.W: the high word, then the remainder and the low word. */
        uint32_t high = divu_w(n >> 16, (uint16_t)d);
        uint32_t low = divu_w((high & 0xFFFF0000u) | (n & 0xFFFF), (uint16_t)d);
        *remainder = low >> 16;
        return (high << 16) | (low & 0xFFFF);
    }
    /* A divisor of 17 bits or more leaves a quotient of at most 16 bits. */
    uint32_t quotient = 0, rest = 0;
    for (int bit = 31; bit >= 0; --bit) {
        uint32_t carry = rest >> 31;
        rest = (rest << 1) | (n >> bit & 1);
        quotient <<= 1;
        if (carry || rest >= d) {
            rest -= d;
            quotient |= 1;
        }
    }
    *remainder = rest;
    return quotient;
}

uint32_t __udivsi3(uint32_t n, uint32_t d) {
    uint32_t r;
    return divide(n, d, &r);
}

uint32_t __umodsi3(uint32_t n, uint32_t d) {
    uint32_t r;
    divide(n, d, &r);
    return r;
}

int32_t __divsi3(int32_t n, int32_t d) {
    uint32_t r;
    uint32_t q = divide(n < 0 ? -(uint32_t)n : (uint32_t)n, d < 0 ? -(uint32_t)d : (uint32_t)d, &r);
    if ((n < 0) != (d < 0)) return -(int32_t)q;
    return (int32_t)q;
}

int32_t __modsi3(int32_t n, int32_t d) {
    uint32_t r;
    divide(n < 0 ? -(uint32_t)n : (uint32_t)n, d < 0 ? -(uint32_t)d : (uint32_t)d, &r);
    if (n < 0) return -(int32_t)r;
    return (int32_t)r;
}

void* memset(void* to, int value, size_t length) {
    uint8_t* p = to;
    while (length--) *p++ = (uint8_t)value;
    return to;
}

void* memcpy(void* to, const void* from, size_t length) {
    uint8_t* p = to;
    const uint8_t* q = from;
    while (length--) *p++ = *q++;
    return to;
}
