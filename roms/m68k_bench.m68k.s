| A sound-driver-like loop for the 68000 benchmark: walk a table, copy and combine
| words, multiply, keep a stack, call a subroutine, loop with DBF.
        .text
        .long   0x00008000              | initial stack pointer
        .long   start                   | initial PC
        .org    0x400
start:
        movea.l #table,%a0
        movea.l #0x7000,%a1
        move.w  #255,%d7
loop:
        move.w  (%a0)+,%d1
        move.w  %d1,%d2
        add.w   %d1,%d0
        move.l  %d2,-(%a7)
        cmp.w   #0x100,%d1
        bne.s   1f
        addq.w  #1,%d5
1:
        and.w   #0x0FFF,%d2
        lsl.w   #2,%d2
        mulu.w  %d1,%d4
        move.l  (%a7)+,%d3
        move.w  %d2,(%a1)+
        dbf     %d7,loop
        bsr.s   tick
        bra.s   start
tick:
        moveq   #1,%d4
        add.l   %d4,%d6
        rts
        .even
table:
        .rept   256
        .word   0x0123
        .endr
