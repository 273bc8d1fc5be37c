| The workload of the step benchmark: a page-0 image (reset vectors, program,
| data) that runs about 300 million instructions of the kinds the executor
| runs, in a mix like a compiled program's: moves over every addressing mode,
| quick arithmetic, DBF and Bcc loops, calls through BSR, JSR, LINK and UNLK.
| It ends on ILLEGAL at `done`, which ends the run; what it leaves in memory
| is checked by the benchmark. Built by build_workload.sh.

        .equ    SRC,    0x4000          | 64 bytes, rotated by a word each pass
        .equ    DST,    0x4100          | 64 bytes, copy of SRC
        .equ    ARR,    0x4200          | 16 records of 8 bytes
        .equ    HIST,   0x4300          | 64 bytes written through an index
        .equ    VARS,   0x4400          | counters
        .equ    OUTER,  612
        .equ    INNER,  1000

        .text
        .org    0
        .long   0x00010000              | initial supervisor stack: top of page 0
        .long   start                   | initial PC

        .org    0x400
start:  move.w  #OUTER-1,%d6
outer:  move.w  #INNER-1,%d7
inner:  bsr.w   pass
        dbf     %d7,inner
        addq.l  #1,(VARS+20).w
        dbf     %d6,outer
done:   illegal

| Table entries of the walk below (within reach of its d8(PC,Xn)).
ktab:   .byte   3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3
        .byte   2, 3, 8, 4, 6, 2, 6, 4, 3, 3, 8, 3, 2, 7, 9, 5

| One pass: walk a table, copy, rotate, update records, count signs, call.
pass:
| Table walk: bytes of the rotating data pick entries through d8(An,Xn) and
| d8(PC,Xn), and land in HIST through a long index.
        movea.l #SRC,%a3
        movea.l #HIST,%a4
        moveq   #0,%d1
        moveq   #0,%d2
        moveq   #15,%d0
walk:   move.b  (0,%a3,%d1.w),%d2
        move.b  (ktab,%pc,%d1.w),%d3
        move.b  %d3,(0,%a4,%d1.l)
        move.b  %d2,(32,%a4,%d1.l)
        addq.w  #2,%d1
        dbf     %d0,walk

        movea.l #SRC,%a0
        movea.l #DST,%a1
        moveq   #3,%d0
copy:   move.l  (%a0)+,(%a1)+
        move.l  (%a0)+,(%a1)+
        move.l  (%a0)+,(%a1)+
        move.l  (%a0)+,(%a1)+
        dbf     %d0,copy

| SRC := DST rotated by one word: SRC[i] = DST[i-1], SRC[0] = DST[31].
        movea.l #SRC+64,%a0
        movea.l #DST+62,%a1
        moveq   #30,%d0
rotate: move.w  -(%a1),-(%a0)
        dbf     %d0,rotate
        move.w  (DST+62).w,(SRC).w

| Records: a word, a byte and a long each, through (An), d16(An) and An steps.
        movea.l #ARR,%a2
        moveq   #15,%d0
record: addq.w  #3,(%a2)
        subq.b  #1,2(%a2)
        addq.l  #5,4(%a2)
        addq.w  #8,%a2
        dbf     %d0,record

| Signs of the rotating words, counted with data-dependent branches.
        movea.l #SRC,%a0
        moveq   #31,%d0
        moveq   #0,%d4
        moveq   #0,%d5
sign:   move.w  (%a0)+,%d2
        bmi.s   negative
        beq.s   zero
        addq.l  #1,%d4
        bra.s   next
negative:
        addq.l  #2,%d5
        bra.s   next
zero:   subq.l  #1,%d4
next:   dbf     %d0,sign
        move.l  %d4,(VARS).w
        move.l  %d5,(VARS+4).l

| Calls: JSR absolute and through An, BSR short.
        jsr     (frame).l
        movea.l #spill,%a5
        jsr     (%a5)
        bsr.s   leaf
        addq.w  #1,(VARS+16).w
        bcc.s   1f
        addq.w  #1,(VARS+18).w
1:      rts

| A frame with locals, as a compiled function has.
frame:  link    %a6,#-8
        move.l  %d4,-4(%a6)
        move.l  %d5,-8(%a6)
        move.w  -2(%a6),%d3
        addq.w  #1,-6(%a6)
        move.l  -8(%a6),%d5
        move.l  (VARS+8).w,%d1
        addq.l  #1,%d1
        move.l  %d1,(VARS+8).w
        unlk    %a6
        rts

| Registers kept on the stack, constants from d16(PC), immediates.
spill:  move.l  %d3,-(%sp)
        move.l  %d2,-(%sp)
        moveq   #2,%d0
        move.w  (ktab,%pc),%d2
        move.w  (0,%a3,%d0.w),%d3
        move.w  %d3,(VARS+12).w
        move.b  #0x5A,(VARS+14).w
        move.w  #0x1234,%d2
        movea.w %d2,%a1
        move.l  %a1,(VARS+24).w
        move.l  (%sp)+,%d2
        move.l  (%sp)+,%d3
        rts

leaf:   moveq   #7,%d1
        move.l  %d1,(VARS+28).w
        rts


| Initial data.
        .org    SRC
        .word   0x0001, 0x8000, 0x0000, 0x7FFF, 0x1234, 0xFEDC, 0x0100, 0x0000
        .word   0x4321, 0x9ABC, 0x0F0F, 0xF0F0, 0x0000, 0x5555, 0xAAAA, 0x0042
        .word   0x0003, 0xC000, 0x2000, 0x0000, 0x7777, 0x8888, 0x0011, 0xFFFF
        .word   0x6000, 0x0000, 0x0ABC, 0xBEEF, 0x0101, 0x8001, 0x0000, 0x1111
        .org    ARR
        .long   0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F
        .org    VARS+32
