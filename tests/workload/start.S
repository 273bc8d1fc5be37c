| Start-up: the reset vectors, the cleared .bss, the workload as many times
| as `repeats` says (once in the image; the benchmark stores more), its
| checksum stored at `checksum`, then `done`: a breakpoint there stops the
| run before the ILLEGAL, which ends a run without one (the invalid-code
| path).
    .section .vectors,"a"
    .long   __stack_top         | initial A7
    .long   _start              | initial PC

    .section .parameters,"aw"
    .globl  repeats
repeats:
    .long   1

    .text
    .globl  _start
_start:
    lea     __bss_start,%a0
    lea     __bss_end,%a1
clear:
    cmp.l   %a1,%a0
    bcc.s   cleared
    clr.b   (%a0)+
    bra.s   clear
cleared:
    jsr     workload_checksum
    move.l  %d0,checksum
    subq.l  #1,repeats
    bne.s   cleared
    .globl  done
done:
    illegal
