! Unsigned division of the 64-bit R1:R2 by R0 (R1 < R0), the published
! DIV0U/DIV1 sequence: quotient in R2. Returns with RTS.
	.text
	.global _start
_start:
	div0u
	.rept 32
	rotcl	r2
	div1	r0,r1
	.endr
	rotcl	r2
	rts
	nop
