/* The end-to-end workload: a sieve, a CRC32, a sort, string copies,
   multiplies and divides, folded into one checksum. The same source runs
   on the host and, cross-compiled, in the emulated machine. */
#ifndef WORKLOAD_H
#define WORKLOAD_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

uint32_t workload_checksum(void);

#ifdef __cplusplus
}
#endif

#endif
