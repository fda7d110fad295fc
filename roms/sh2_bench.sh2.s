! A loop for measuring the SH-2 interpreter: loads and stores to work RAM, arithmetic,
! a multiply, a compare-and-branch with a delay slot and a branch back. Position
! independent: it runs wherever it is loaded; its buffer is at 0x06040000.
	.text
	.global _start
_start:
	mov.l	buffer,r5
	mov.l	pattern,r7
outer:
	mov	r5,r1
	mov	#32,r6
inner:
	mov.l	@r1,r2
	add	r2,r3
	xor	r7,r3
	muls.w	r2,r6
	sts	macl,r4
	add	r4,r3
	mov.l	r3,@(4,r1)
	dt	r6
	bf/s	inner
	add	#4,r1
	bra	outer
	nop
	.align	2
buffer:
	.long	0x06040000
pattern:
	.long	0x5A5A5A5A
