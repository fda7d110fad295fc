! A counted loop with a call, for the tests of the SH-2 run loop's budget, breakpoints
! and traces. Loaded at any address: every branch is relative. Offsets on the left.
! From _start the steps run at 00, then 02 04 0C 08 over and over; a delayed branch
! and its slot (06, 0A, 0E) are one step.
	.text
	.global	_start
_start:
	mov	#0, r1		! 00
loop:
	add	#1, r1		! 02
	bsr	sub		! 04
	nop			! 06  slot
	bra	loop		! 08
	add	#2, r2		! 0A  slot
sub:
	rts			! 0C
	add	#4, r3		! 0E  slot
