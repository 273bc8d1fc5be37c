// The register-keeping call of the memory map's slow paths (memory.h).
//
// The inline fast path of an access calls its slow path from inside the
// handler that made the access. Through an ordinary call the handler would
// have to keep every value it needs afterwards in callee-saved registers,
// and save and restore them on every step, fast or slow. Through these
// stubs the slow path keeps every register but the result, so the handler
// allocates its registers for the fast path alone. The caller steps over its
// own red zone before the call; the unwind notes describe that step, so a
// backtrace from inside the slow path still reaches the handler.
#include "machine/memory.h"

extern "C" uint32_t pexul_memory_read_slow(uint32_t address, int width) { return memory.read_slow(address, width); }

extern "C" void pexul_memory_write_slow(uint32_t address, uint32_t value, int width) {
    memory.write_slow(address, value, width);
}

#if PEXUL_REGISTER_KEEPING_CALL
// One stub per access kind and width. The address arrives in eax (a read's
// value leaves in eax), a write's value in edx; the stub saves every other
// caller-saved general register (a write's eax too) and xmm0-xmm15 around
// the entry. At the stub's entry the caller's stack pointer is 128 + 8
// above it.
asm(R"(
    .macro register_keeping_stub name, entry, width, write
    .text
    .globl \name
    .hidden \name
    .type \name, @function
\name:
    .cfi_startproc
    .cfi_def_cfa_offset 136
    .cfi_offset %rip, -136
    push %rbp
    .cfi_adjust_cfa_offset 8
    .cfi_offset %rbp, -144
    mov %rsp, %rbp
    .cfi_def_cfa_register %rbp
    push %rcx
    push %rdx
    push %rsi
    push %rdi
    push %r8
    push %r9
    push %r10
    push %r11
    .if \write
    push %rax
    .endif
    and $-16, %rsp
    sub $256, %rsp
    movaps %xmm0, 0(%rsp)
    movaps %xmm1, 16(%rsp)
    movaps %xmm2, 32(%rsp)
    movaps %xmm3, 48(%rsp)
    movaps %xmm4, 64(%rsp)
    movaps %xmm5, 80(%rsp)
    movaps %xmm6, 96(%rsp)
    movaps %xmm7, 112(%rsp)
    movaps %xmm8, 128(%rsp)
    movaps %xmm9, 144(%rsp)
    movaps %xmm10, 160(%rsp)
    movaps %xmm11, 176(%rsp)
    movaps %xmm12, 192(%rsp)
    movaps %xmm13, 208(%rsp)
    movaps %xmm14, 224(%rsp)
    movaps %xmm15, 240(%rsp)
    mov %eax, %edi
    .if \write
    mov %edx, %esi
    mov $\width, %edx
    .else
    mov $\width, %esi
    .endif
    call \entry@PLT
    movaps 0(%rsp), %xmm0
    movaps 16(%rsp), %xmm1
    movaps 32(%rsp), %xmm2
    movaps 48(%rsp), %xmm3
    movaps 64(%rsp), %xmm4
    movaps 80(%rsp), %xmm5
    movaps 96(%rsp), %xmm6
    movaps 112(%rsp), %xmm7
    movaps 128(%rsp), %xmm8
    movaps 144(%rsp), %xmm9
    movaps 160(%rsp), %xmm10
    movaps 176(%rsp), %xmm11
    movaps 192(%rsp), %xmm12
    movaps 208(%rsp), %xmm13
    movaps 224(%rsp), %xmm14
    movaps 240(%rsp), %xmm15
    .if \write
    lea -72(%rbp), %rsp
    pop %rax
    .else
    lea -64(%rbp), %rsp
    .endif
    pop %r11
    pop %r10
    pop %r9
    pop %r8
    pop %rdi
    pop %rsi
    pop %rdx
    pop %rcx
    pop %rbp
    .cfi_def_cfa %rsp, 136
    ret
    .cfi_endproc
    .size \name, . - \name
    .endm

    register_keeping_stub pexul_memory_read_slow_1, pexul_memory_read_slow, 1, 0
    register_keeping_stub pexul_memory_read_slow_2, pexul_memory_read_slow, 2, 0
    register_keeping_stub pexul_memory_read_slow_4, pexul_memory_read_slow, 4, 0
    register_keeping_stub pexul_memory_write_slow_1, pexul_memory_write_slow, 1, 1
    register_keeping_stub pexul_memory_write_slow_2, pexul_memory_write_slow, 2, 1
    register_keeping_stub pexul_memory_write_slow_4, pexul_memory_write_slow, 4, 1
    .purgem register_keeping_stub
)");
#endif
