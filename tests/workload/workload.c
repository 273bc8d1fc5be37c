/* Comparisons only steer branches: no truth value is stored, so the 68000
   code has no Scc. */
#include "workload.h"

/* Multiplies modulo 2^32. The result depends on the order of the values, so exchanging two calls
   changes the checksum. */
static uint32_t mix(uint32_t hash, uint32_t value) { return (hash ^ value) * 16777619u; }

/* A linear congruential sequence: 32-bit multiplies. */
static uint32_t next_random(uint32_t* state) {
    *state = *state * 1103515245u + 12345u;
    /* The low bits of such a sequence repeat after short periods, so they are dropped; results run
       from 0 to 0xFFFFFF. */
    return *state >> 8;
}

static uint8_t sieve_flags[6000];

/* Counts the primes below 6000. The flags are set anew on each call, so a repeated call gives the
   same count. */
static uint32_t sieve(void) {
    uint32_t count = 0;
    for (uint32_t i = 0; i < sizeof sieve_flags; ++i) sieve_flags[i] = 1;
    for (uint32_t i = 2; i < sizeof sieve_flags; ++i) {
        if (!sieve_flags[i]) continue;
        ++count;
        for (uint32_t j = i + i; j < sizeof sieve_flags; j += i) sieve_flags[j] = 0;
    }
    return count;
}

/* The usual reflected CRC-32, one bit at a time without a table. For length 0 the two inversions
   cancel and the result is 0. */
static uint32_t crc32(const uint8_t* bytes, uint32_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    while (length--) {
        crc ^= *bytes++;
        for (int bit = 0; bit < 8; ++bit) {
            if (crc & 1) crc = (crc >> 1) ^ 0xEDB88320u;
            else crc >>= 1;
        }
    }
    return ~crc;
}

static uint8_t crc_buffer[700];

static uint32_t crc_of_random_bytes(void) {
    uint32_t state = 1;
    for (uint32_t i = 0; i < sizeof crc_buffer; ++i) crc_buffer[i] = (uint8_t)next_random(&state);
    return crc32(crc_buffer, sizeof crc_buffer);
}

#define SORTED 200
static int32_t numbers[SORTED];

static uint32_t sort_numbers(void) {
    uint32_t state = 7;
    /* Moves the range 0 to 0xFFFFFF down to -0x800000 to 0x7FFFFF, so that the sort compares
       negative numbers too. */
    for (int i = 0; i < SORTED; ++i) numbers[i] = (int32_t)(next_random(&state) - 0x800000u);
    for (int i = 1; i < SORTED; ++i) {
        int32_t value = numbers[i];
        int j = i - 1;
        /* The index is tested first, so numbers[-1] is never read; j must be signed for this. */
        while (j >= 0 && numbers[j] > value) {
            numbers[j + 1] = numbers[j];
            --j;
        }
        numbers[j + 1] = value;
    }
    uint32_t hash = 0;
    for (int i = 0; i < SORTED; ++i) {
        /* A wrongly sorted pair gives 0 in place of the hash. */
        if (i > 0 && numbers[i - 1] > numbers[i]) return 0;
        hash = mix(hash, (uint32_t)numbers[i] * (uint32_t)(i + 1));
    }
    return hash;
}

static uint32_t string_length(const char* text) {
    const char* end = text;
    while (*end) ++end;
    return (uint32_t)(end - text);
}

static char* string_copy(char* to, const char* from) {
    char* start = to;
    while ((*to++ = *from++) != 0) {
    }
    return start;
}

static int string_compare(const char* a, const char* b) {
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    /* Compared as unsigned, so bytes above 127 come after ASCII whether or not char is signed. */
    return (unsigned char)*a - (unsigned char)*b;
}

static char text[256];

static uint32_t strings(void) {
    static const char* const words[] = {"sieve", "of", "Eratosthenes", "and", "a", "CRC", "for", "good measure"};
    uint32_t hash = 0;
    char* end = text;
    for (unsigned round = 0; round < 3; ++round) {
        end = text;
        for (unsigned i = 0; i < sizeof words / sizeof words[0]; ++i) {
            /* Each round starts one word later: round 1 begins with "of" and ends with "sieve".
               The words and their blanks take 49 characters, well within text. */
            string_copy(end, words[(i + round) % (sizeof words / sizeof words[0])]);
            end += string_length(end);
            *end++ = ' ';
            *end = 0;
        }
        hash = mix(hash, string_length(text));
        hash = mix(hash, crc32((const uint8_t*)text, string_length(text)));
        /* The text starts with this same word and a blank, so the comparison ends at blank against
           terminator and gives 32. */
        hash = mix(hash, (uint32_t)string_compare(text, words[round]));
    }
    return hash;
}

static uint32_t multiply_divide(void) {
    uint32_t state = 99, hash = 0;
    for (int i = 0; i < 120; ++i) {
        uint32_t a = next_random(&state), b = next_random(&state);
        /* The shift varies the divisor from 24 bits down to 9, which reaches both ways of dividing
           in runtime.c; the set low bit keeps it from being zero. */
        uint32_t divisor = (b >> (i & 15)) | 1;
        hash = mix(hash, a / divisor);
        hash = mix(hash, a % divisor);
        int32_t sa = (int32_t)(a - 0x800000u), sb = (int32_t)(b & 0xFFF) - 0x800;
        /* sb runs from -2048 to 2047, and zero cannot be a divisor. */
        if (sb == 0) sb = 3;
        hash = mix(hash, (uint32_t)(sa / sb));
        hash = mix(hash, (uint32_t)(sa % sb));
        hash = mix(hash, (uint32_t)(uint16_t)a * (uint32_t)(uint16_t)b);
        hash = mix(hash, (uint32_t)((int32_t)(int16_t)a * (int16_t)b));
    }
    return hash;
}

/* The seeds are fixed and each part sets up its own data, so every call returns the same value. */
uint32_t workload_checksum(void) {
    uint32_t hash = 0;
    hash = mix(hash, sieve());
    hash = mix(hash, crc_of_random_bytes());
    hash = mix(hash, sort_numbers());
    hash = mix(hash, strings());
    hash = mix(hash, multiply_divide());
    return hash;
}
