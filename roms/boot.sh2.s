! boot.sh2.s - Torvane's own boot program.
!
! What it shows: the word TORVANE in large letters (NBG0) over a pattern of diagonal
! colour bands (NBG1), and a green ball (a VDP1 sprite) that the arrow keys of pad 1
! move around the screen.
!
! How it runs:
!   - Both SH-2s enter at `reset` through the vectors below (VBR stays 0, so the table
!     at address 0 serves every exception and interrupt). Bit 15 of the bus state
!     controller's BCR1 is set on the slave only; that sends each to its own part.
!   - The master sets up VDP2 (registers, colour RAM, the letter tiles, the text map)
!     and VDP1 (the ball's texture, the command table), then switches the slave on
!     through the SMPC. The slave builds the colour pattern layer (its tiles, its map
!     and its colours), reports that it is done and is switched off again.
!   - The master opens SCU interrupt sources 0 (V-blank in), 1 (V-blank out) and 7
!     (SMPC) and lowers its interrupt mask. Each V-blank out asks the SMPC for the pad
!     report (interrupt-back); the SMPC interrupt stores pad byte 1; each V-blank in
!     counts a frame. The main loop waits for the next frame, moves the ball by 2
!     pixels for each arrow held and writes its position into the sprite command.
!
! Everything is reached through the cache-through addresses (0x2xxxxxxx).

	.text
	.global	_start

! ---- Devices ----------------------------------------------------------------------
	.equ	VDP2_REG,	0x25F80000	! VDP2 registers (16-bit)
	.equ	VDP2_CRAM,	0x25F00000	! VDP2 colour RAM (write only)
	.equ	VDP2_VRAM,	0x25E00000	! VDP2 video memory
	.equ	VDP1_REG,	0x25D00000	! VDP1 registers
	.equ	VDP1_VRAM,	0x25C00000	! VDP1 memory: command table, textures
	.equ	SCU_IMR,	0x25FE00A0	! SCU interrupt mask: bit n set masks source n
	.equ	SMPC_IREG0,	0x20100001	! SMPC input registers 0-6 at odd addresses
	.equ	SMPC_COMREG,	0x2010001F	! SMPC command register
	.equ	SMPC_OREG0,	0x20100021	! SMPC output registers 0-31 at odd addresses
	.equ	SMPC_SF,	0x20100063	! SMPC status flag: 1 while a command runs
	.equ	BSC_BCR1_LO,	0xFFFFFFE2	! BCR1, 16-bit read: bit 15 set on the slave

! SMPC commands.
	.equ	SSHON,		0x02		! slave SH-2 on (it is reset through our vectors)
	.equ	SSHOFF,		0x03		! slave SH-2 off
	.equ	INTBACK,	0x10		! interrupt-back: here the pad report only

! ---- Memory of our own (high work RAM) ----------------------------------------------
	.equ	VARS,		0x26000000	! variables, reached through GBR
	.equ	FRAME,		0		!   frames counted by the V-blank-in interrupt
	.equ	PAD,		4		!   pad byte 1 of the last report (bit clear = held)
	.equ	PENDING,	8		!   1 while an interrupt-back is under way
	.equ	SLAVE_DONE,	12		!   set by the slave when its layer is built
	.equ	SPRITE_X,	16		!   position of the ball
	.equ	SPRITE_Y,	20
	.equ	MASTER_STACK,	0x06100000	! stacks grow down from here
	.equ	SLAVE_STACK,	0x060F8000

! ---- Picture layout -----------------------------------------------------------------
! VDP2 video memory: character data from 0, NBG0's names at 0x4000, NBG1's at 0x8000
! (one page of 64 x 64 two-word names each, plane numbers 1 and 2).
	.equ	NBG0_MAP,	VDP2_VRAM + 0x4000
	.equ	NBG1_MAP,	VDP2_VRAM + 0x8000
	.equ	PATTERN_TILE,	16		! first character of the pattern: 16 ... 23
! The text is drawn on a grid of 4 x 4 pixel units (2 x 2 units per 8 x 8 cell); each
! pixel of a 5 x 7 letter is 2 x 2 units, letters are 11 units apart.
	.equ	TEXT_UX,	2		! left edge of the first letter, in units (x 8 px)
	.equ	TEXT_UY,	10		! top edge of the text, in units (y 40 px)
	.equ	LETTERS,	7
! The ball: a 16 x 16 sprite.
	.equ	BALL_TEXTURE,	0x1000		! its texture in VDP1 memory
	.equ	SPRITE_CMD,	VDP1_VRAM + 0x40	! its command in the table
	.equ	START_X,	152
	.equ	START_Y,	150
	.equ	MAX_X,		320 - 16
	.equ	MAX_Y,		224 - 16

! ---- Vector table (VBR = 0) ---------------------------------------------------------
_start:
	.long	reset			! 0: power-on reset, PC
	.long	MASTER_STACK		! 1: power-on reset, stack
	.long	reset			! 2: manual reset, PC
	.long	MASTER_STACK		! 3: manual reset, stack
	.rept	11 - 4
	.long	halt			! 4-10: illegal instructions, address errors
	.endr
	.long	ignore			! 11: NMI
	.rept	0x40 - 12
	.long	halt			! 12-0x3F: traps and on-chip sources we never enable
	.endr
	.long	vblank_in		! 0x40: SCU source 0, V-blank in
	.long	vblank_out		! 0x41: SCU source 1, V-blank out
	.rept	0x47 - 0x42
	.long	ignore			! 0x42-0x46
	.endr
	.long	smpc_report		! 0x47: SCU source 7, the SMPC's report is in
	.rept	0x80 - 0x48
	.long	ignore			! 0x48-0x7F: other SCU and A-bus sources (the CD
	.endr				! block's requests reach us whatever the mask says)

! ---- Reset: both processors come here ------------------------------------------------
reset:
	mov.l	.Lbcr1, r1
	mov.w	@r1, r0			! BCR1, sign-extended: negative on the slave
	cmp/pz	r0
	bt	master
	bra	slave
	nop

! Something we never expect happened: stop here, where the monitor shows it.
halt:
	bra	halt
	nop

! An interrupt we have no use for: return to what it interrupted.
ignore:
	rte
	nop

	.align	2
.Lbcr1:	.long	BSC_BCR1_LO

! ---- Master ---------------------------------------------------------------------------
master:
	mov.l	.Lvars, r0
	ldc	r0, gbr
	mov.l	.Lscu_imr, r1
	mov	#-1, r0
	mov.l	r0, @r1			! every SCU source masked while we set up
	mov	#0, r0
	mov.l	r0, @(FRAME,gbr)
	mov.l	r0, @(PENDING,gbr)
	mov.l	r0, @(SLAVE_DONE,gbr)
	mov	#-1, r0
	mov.l	r0, @(PAD,gbr)		! nothing held yet
	mov.w	.Lstart_x, r0
	mov.l	r0, @(SPRITE_X,gbr)
	mov.w	.Lstart_y, r0
	mov.l	r0, @(SPRITE_Y,gbr)

	bsr	vdp2_setup
	nop
	bsr	vdp1_setup
	nop
	bsr	slave_work		! the slave builds the pattern layer
	nop

	! Show the picture now that it is complete: both layers and the sprites.
	mov.l	.Lbgon, r1
	mov	#3, r0
	mov.w	r0, @r1			! BGON: NBG0 and NBG1 on
	mov.l	.Lptmr, r1
	mov	#2, r0
	mov.w	r0, @r1			! PTMR: VDP1 draws the command table every frame

	! Open V-blank in, V-blank out and the SMPC, then take interrupts at any level.
	mov.l	.Lscu_imr, r1
	mov.w	.Lrun_mask, r0
	mov.l	r0, @r1
	mov	#0, r0
	ldc	r0, sr

main_loop:
	mov.l	@(FRAME,gbr), r0
	mov	r0, r8
1:	mov.l	@(FRAME,gbr), r0	! wait for the next V-blank in
	cmp/eq	r0, r8
	bt	1b
	bsr	move_sprite
	nop
	bra	main_loop
	nop

	.align	2
.Lvars:		.long	VARS
.Lscu_imr:	.long	SCU_IMR
.Lbgon:		.long	VDP2_REG + 0x20
.Lptmr:		.long	VDP1_REG + 0x04
.Lstart_x:	.word	START_X
.Lstart_y:	.word	START_Y
.Lrun_mask:	.word	0xFFFF & ~((1 << 0) | (1 << 1) | (1 << 7))

! ---- move_sprite: one frame's move of the ball from the pad --------------------------
move_sprite:
	mov.l	@(SPRITE_X,gbr), r0
	mov	r0, r4
	mov.l	@(SPRITE_Y,gbr), r0
	mov	r0, r5
	mov.l	@(PAD,gbr), r0		! pad byte 1: a held key reads 0
	tst	#0x80, r0		! RIGHT
	bf	1f
	add	#2, r4
1:	tst	#0x40, r0		! LEFT
	bf	1f
	add	#-2, r4
1:	tst	#0x20, r0		! DOWN
	bf	1f
	add	#2, r5
1:	tst	#0x10, r0		! UP
	bf	1f
	add	#-2, r5
1:	! Keep it on the screen.
	cmp/pz	r4
	bt	1f
	mov	#0, r4
1:	mov.w	.Lmax_x, r1
	cmp/gt	r1, r4
	bf	1f
	mov	r1, r4
1:	cmp/pz	r5
	bt	1f
	mov	#0, r5
1:	mov.w	.Lmax_y, r1
	cmp/gt	r1, r5
	bf	1f
	mov	r1, r5
1:	mov	r4, r0
	mov.l	r0, @(SPRITE_X,gbr)
	mov	r5, r0
	mov.l	r0, @(SPRITE_Y,gbr)
	mov.l	.Lsprite_cmd, r1
	mov	r4, r0
	mov.w	r0, @(0x0C,r1)		! XA
	mov	r5, r0
	rts
	mov.w	r0, @(0x0E,r1)		! YA

	.align	2
.Lsprite_cmd:	.long	SPRITE_CMD
.Lmax_x:	.word	MAX_X
.Lmax_y:	.word	MAX_Y

! ---- Interrupt handlers (each keeps every register it uses) ---------------------------
vblank_in:
	mov.l	r0, @-r15
	mov.l	@(FRAME,gbr), r0
	add	#1, r0
	mov.l	r0, @(FRAME,gbr)
	mov.l	@r15+, r0
	rte
	nop

! Ask for the pad report, unless the last request is still under way.
vblank_out:
	mov.l	r0, @-r15
	mov.l	r1, @-r15
	mov.l	@(PENDING,gbr), r0
	tst	r0, r0
	bf	1f
	mov	#1, r0
	mov.l	r0, @(PENDING,gbr)
	mov.l	.Lireg0, r1
	mov	#0x00, r0
	mov.b	r0, @(0,r1)		! IREG0: no status report
	mov	#0x08, r0
	mov.b	r0, @(2,r1)		! IREG1: the pad report
	mov	#0xF0 - 0x100, r0
	mov.b	r0, @(4,r1)		! IREG2: 0xF0
	mov.l	.Lcomreg, r1
	mov	#INTBACK, r0
	mov.b	r0, @r1
1:	mov.l	@r15+, r1
	mov.l	@r15+, r0
	rte
	nop

! The report is in: port 1 header 0xF1, device 0x02 (a digital pad), then pad byte 1.
smpc_report:
	mov.l	r0, @-r15
	mov.l	r1, @-r15
	mov.l	.Loreg0, r1
	mov.b	@(0,r1), r0
	cmp/eq	#0xF1 - 0x100, r0
	bf	1f
	mov.b	@(2,r1), r0
	cmp/eq	#0x02, r0
	bf	1f
	mov.b	@(4,r1), r0		! OREG2: pad byte 1
	extu.b	r0, r0
	mov.l	r0, @(PAD,gbr)
1:	mov	#0, r0
	mov.l	r0, @(PENDING,gbr)
	mov.l	@r15+, r1
	mov.l	@r15+, r0
	rte
	nop

	.align	2
.Lireg0:	.long	SMPC_IREG0
.Lcomreg:	.long	SMPC_COMREG
.Loreg0:	.long	SMPC_OREG0

! ---- slave_work: switch the slave on, wait for its report, switch it off -------------
slave_work:
	sts.l	pr, @-r15
	mov	#SSHON, r4
	bsr	smpc_command
	nop
	mov.l	.Lslave_wait, r2	! give up after this many looks
1:	mov.l	@(SLAVE_DONE,gbr), r0
	tst	r0, r0
	bf	2f
	dt	r2
	bf	1b
2:	mov	#SSHOFF, r4
	bsr	smpc_command
	nop
	lds.l	@r15+, pr
	rts
	nop

! smpc_command: runs SMPC command r4. Waits for the status flag to clear, sets it,
! writes the command, and waits for the SMPC to clear it again.
smpc_command:
	mov.l	.Lsf, r1
1:	mov.b	@r1, r0
	tst	#1, r0
	bf	1b
	mov	#1, r0
	mov.b	r0, @r1
	mov.l	.Lcomreg2, r2
	mov	r4, r0
	mov.b	r0, @r2
1:	mov.b	@r1, r0
	tst	#1, r0
	bf	1b
	rts
	nop

	.align	2
.Lslave_wait:	.long	0x00100000
.Lsf:		.long	SMPC_SF
.Lcomreg2:	.long	SMPC_COMREG

! ---- VDP2 set-up (master) -------------------------------------------------------------
vdp2_setup:
	sts.l	pr, @-r15
	mov.l	.Lvdp2_reg, r4
	mov.l	.Lvdp2_regs, r5
	bsr	write_regs
	nop
	mov.l	.Ltext_cram, r4		! text colours: entries 1-8
	mov.l	.Ltext_colours, r5
	bsr	copy_words
	mov	#8, r6
	mov.l	.Lnbg0_map, r4		! every NBG0 name: character 0 (blank)
	mov	#0, r5
	mov.w	.Lpage_longs, r6
	bsr	fill_longs
	nop
	bsr	letter_tiles
	nop
	bsr	draw_text
	nop
	lds.l	@r15+, pr
	rts
	nop

	.align	2
.Lvdp2_reg:	.long	VDP2_REG
.Lvdp2_regs:	.long	vdp2_regs
.Ltext_cram:	.long	VDP2_CRAM + 2 * 1
.Ltext_colours:	.long	text_colours
.Lnbg0_map:	.long	NBG0_MAP
.Lpage_longs:	.word	64 * 64

! letter_tiles: characters 0-15 are the 16 ways of filling the four 4 x 4 quarters of
! a cell. Bit 0 of the character number is the top-left quarter, bit 1 top-right,
! bit 2 bottom-left, bit 3 bottom-right. Row r of a filled quarter has colour code
! r + 1, which gives the letters their gradient; code 0 is transparent.
letter_tiles:
	mov.l	.Lvram, r4		! character 0 at VRAM 0, 32 bytes each
	mov	#0, r5			! character number
1:	mov	#0, r6			! row
2:	mov	r5, r0
	mov	#4, r1
	cmp/ge	r1, r6
	bf	3f
	shlr2	r0			! bottom half: bits 2 and 3
3:	mov	r6, r3
	add	#1, r3			! colour code of this row
	mov	r3, r7
	shll2	r7
	shll2	r7
	or	r3, r7			! two pixels of it
	mov	r7, r3
	shll8	r3
	or	r7, r3			! four pixels of it (one 16-bit word)
	mov	#0, r1
	tst	#1, r0			! left quarter
	bt	4f
	mov	r3, r1
4:	mov.w	r1, @r4
	add	#2, r4
	mov	#0, r1
	tst	#2, r0			! right quarter
	bt	4f
	mov	r3, r1
4:	mov.w	r1, @r4
	add	#2, r4
	add	#1, r6
	mov	#8, r1
	cmp/eq	r1, r6
	bf	2b
	add	#1, r5
	mov	#16, r1
	cmp/eq	r1, r5
	bf	1b
	rts
	nop

! draw_text: each set pixel of a letter fills 2 x 2 units of the NBG0 map.
draw_text:
	sts.l	pr, @-r15
	mov.l	.Lglyphs, r8		! 8 bytes per letter, bit 4 of a row is its left pixel
	mov	#TEXT_UX, r9		! left edge of this letter, in units
	mov	#LETTERS, r10
1:	mov	#0, r11			! glyph row
2:	mov	r11, r0
	mov.b	@(r0,r8), r12
	mov	#0, r13			! glyph column
3:	mov	r12, r0
	tst	#0x10, r0
	bt	4f
	mov	r13, r4
	shll	r4
	add	r9, r4			! unit x
	mov	r11, r5
	shll	r5
	add	#TEXT_UY, r5		! unit y
	bsr	set_unit
	nop
	add	#1, r4
	bsr	set_unit
	nop
	add	#1, r5
	bsr	set_unit
	nop
	add	#-1, r4
	bsr	set_unit
	nop
4:	shll	r12
	add	#1, r13
	mov	#5, r0
	cmp/eq	r0, r13
	bf	3b
	add	#1, r11
	mov	#7, r0
	cmp/eq	r0, r11
	bf	2b
	add	#8, r8
	add	#11, r9
	dt	r10
	bf	1b
	lds.l	@r15+, pr
	rts
	nop

! set_unit: fills unit (r4, r5): sets its quarter bit in the character number (the
! second word) of the name of the cell that holds it. Keeps r4-r13.
set_unit:
	mov	r5, r1
	shlr	r1
	shll8	r1			! cell row x 64 names x 4 bytes
	mov	r4, r2
	shlr	r2
	shll2	r2			! cell column x 4 bytes
	add	r2, r1
	mov.l	.Lnbg0_chars, r2
	add	r2, r1			! the name's character word
	mov	r5, r0
	and	#1, r0
	shll	r0
	mov	r0, r2
	mov	r4, r0
	and	#1, r0
	add	r0, r2			! quarter number 0-3
	mov	#1, r3
	tst	r2, r2
	bt	2f
1:	shll	r3
	dt	r2
	bf	1b
2:	mov.w	@r1, r0
	or	r3, r0
	rts
	mov.w	r0, @r1

	.align	2
.Lvram:		.long	VDP2_VRAM
.Lglyphs:	.long	glyphs
.Lnbg0_chars:	.long	NBG0_MAP + 2

! ---- VDP1 set-up (master) -------------------------------------------------------------
vdp1_setup:
	sts.l	pr, @-r15
	mov.l	.Lvdp1_vram, r4		! the command table at VDP1 address 0
	mov.l	.Lcommands, r5
	bsr	copy_words
	mov	#4 * 16, r6
	bsr	ball_texture
	nop
	mov.l	.Lvdp1_reg, r4
	mov.l	.Lvdp1_regs, r5
	bsr	write_regs
	nop
	lds.l	@r15+, pr
	rts
	nop

! ball_texture: a 16 x 16 texture of 16-bit colours: a green disc with a darker rim,
! 0 (transparent) outside. With dx = 2x - 15 and dy = 2y - 15, a pixel is inside when
! dx^2 + dy^2 <= 225 and on the rim when it is above 144.
ball_texture:
	mov.l	.Lball, r4
	mov	#0, r5			! y
1:	mov	#0, r6			! x
2:	mov	r6, r1
	shll	r1
	add	#-15, r1
	muls.w	r1, r1
	sts	macl, r2
	mov	r5, r1
	shll	r1
	add	#-15, r1
	muls.w	r1, r1
	sts	macl, r1
	add	r1, r2			! distance squared
	mov	#0, r0
	mov.w	.Lr_out, r1
	cmp/gt	r1, r2
	bt	3f			! outside
	mov.w	.Lgreen, r0
	mov.w	.Lr_rim, r1
	cmp/gt	r1, r2
	bf	3f
	mov.w	.Ldark_green, r0
3:	mov.w	r0, @r4
	add	#2, r4
	add	#1, r6
	mov	#16, r1
	cmp/eq	r1, r6
	bf	2b
	add	#1, r5
	cmp/eq	r1, r5
	bf	1b
	rts
	nop

	.align	2
.Lvdp1_vram:	.long	VDP1_VRAM
.Lcommands:	.long	commands
.Lvdp1_reg:	.long	VDP1_REG
.Lvdp1_regs:	.long	vdp1_regs
.Lball:		.long	VDP1_VRAM + BALL_TEXTURE
.Lr_out:	.word	225
.Lr_rim:	.word	144
.Lgreen:	.word	0x8000 | (31 << 5) | (4 << 10) | 4	! 16-bit colour: blue, green, red fields
.Ldark_green:	.word	0x8000 | (16 << 5) | (2 << 10) | 2

! ---- Slave: the colour pattern layer ---------------------------------------------------
slave:
	mov.l	.Lslave_stack, r15
	mov.l	.Lvars2, r0
	ldc	r0, gbr
	mov.l	.Lpattern_cram, r4	! pattern colours: entries 257-264
	mov.l	.Lpattern_colours, r5
	bsr	copy_words
	mov	#8, r6
	! Characters 16-23: solid cells of colour codes 1-8.
	mov.l	.Lpattern_chars, r8
	mov	#1, r9			! colour code
1:	mov	r9, r5
	mov	r5, r0
	shll2	r0
	shll2	r0
	or	r0, r5			! the code in both nibbles of a byte
	mov	r5, r0
	shll8	r0
	or	r0, r5
	mov	r5, r0
	shll16	r0
	or	r0, r5			! ... of a long
	mov	r8, r4
	bsr	fill_longs
	mov	#8, r6
	add	#32, r8
	add	#1, r9
	mov	#9, r0
	cmp/eq	r0, r9
	bf	1b
	! The map: diagonal bands 4 cells wide, name = 16 + ((x + y) / 4 mod 8).
	mov.l	.Lnbg1_map, r4
	mov	#0, r5			! cell row
2:	mov	#0, r6			! cell column
3:	mov	r5, r0
	add	r6, r0
	shlr2	r0
	and	#7, r0
	add	#PATTERN_TILE, r0
	mov.l	r0, @r4			! two-word name: palette 0, character r0
	add	#4, r4
	add	#1, r6
	mov	#64, r0
	cmp/eq	r0, r6
	bf	3b
	add	#1, r5
	cmp/eq	r0, r5
	bf	2b
	! Done: tell the master, which switches us off.
	mov	#1, r0
	mov.l	r0, @(SLAVE_DONE,gbr)
4:	bra	4b
	nop

	.align	2
.Lslave_stack:		.long	SLAVE_STACK
.Lvars2:		.long	VARS
.Lpattern_cram:		.long	VDP2_CRAM + 2 * 257
.Lpattern_colours:	.long	pattern_colours
.Lpattern_chars:	.long	VDP2_VRAM + 32 * PATTERN_TILE
.Lnbg1_map:		.long	NBG1_MAP

! ---- Helpers ---------------------------------------------------------------------------

! write_regs: r4 = register base, r5 = table of (offset, value) words ending in 0xFFFF.
write_regs:
	mov.w	@r5+, r0
	cmp/eq	#-1, r0
	bt	1f
	extu.w	r0, r0
	mov.w	@r5+, r1
	add	r4, r0
	bra	write_regs
	mov.w	r1, @r0
1:	rts
	nop

! copy_words: r6 words from r5 to r4.
copy_words:
	mov.w	@r5+, r0
	mov.w	r0, @r4
	dt	r6
	bf/s	copy_words
	add	#2, r4
	rts
	nop

! fill_longs: r6 longs of value r5 from r4 on.
fill_longs:
	mov.l	r5, @r4
	dt	r6
	bf/s	fill_longs
	add	#4, r4
	rts
	nop

! ---- Data --------------------------------------------------------------------------------
	.align	1
! VDP2 registers (offset, value). The layers are switched on (BGON) only once both
! are complete, together with VDP1's plotting.
vdp2_regs:
	.word	0x00, 0x8000		! TVMD: display on, 320 x 224
	.word	0x0E, 0x0000		! RAMCTL: colour RAM mode 0, 1024 colours of 16 bits
	.word	0x20, 0x0000		! BGON: every layer off for now
	.word	0x28, 0x0000		! CHCTLA: NBG0, NBG1 16 colours, 8 x 8 cells
	.word	0x30, 0x0000		! PNCN0: two-word names
	.word	0x32, 0x0000		! PNCN1: two-word names
	.word	0x3A, 0x0000		! PLSZ: planes of one page
	.word	0x3C, 0x0000		! MPOFN: map offsets 0
	.word	0x40, 0x0101		! MPABN0: NBG0 planes A, B = 1 (VRAM 0x4000)
	.word	0x42, 0x0101		! MPCDN0: planes C, D
	.word	0x44, 0x0202		! MPABN1: NBG1 planes A, B = 2 (VRAM 0x8000)
	.word	0x46, 0x0202		! MPCDN1
	.word	0x70, 0x0000		! SCXIN0, SCYIN0: no scroll
	.word	0x74, 0x0000
	.word	0x80, 0x0000		! SCXIN1, SCYIN1
	.word	0x84, 0x0000
	.word	0xE4, 0x0010		! CRAOFA: NBG0 colours from entry 0, NBG1 from 256
	.word	0xF8, 0x0306		! PRINA: NBG0 priority 6, NBG1 priority 3
	.word	0xFFFF

! VDP1 registers (offset, value).
vdp1_regs:
	.word	0x00, 0x0000		! TVMR: 16-bit frame buffer, no rotation
	.word	0x02, 0x0000		! FBCR: frame change on each field
	.word	0x04, 0x0000		! PTMR: idle until the picture is complete
	.word	0xFFFF

! 16-bit colours (bits 0-4 red, 5-9 green, 10-14 blue).
	.macro	rgb r, g, b
	.word	0x8000 | (\b << 10) | (\g << 5) | \r
	.endm
text_colours:				! white to gold, top to bottom of each cell
	rgb	31, 31, 31
	rgb	31, 31, 27
	rgb	31, 31, 23
	rgb	31, 30, 19
	rgb	31, 29, 15
	rgb	31, 28, 11
	rgb	31, 27, 7
	rgb	31, 26, 3
pattern_colours:			! dark hues, so the letters and the ball stand out
	rgb	16, 2, 6
	rgb	16, 8, 2
	rgb	12, 14, 2
	rgb	2, 12, 4
	rgb	2, 12, 14
	rgb	2, 6, 18
	rgb	8, 2, 18
	rgb	14, 2, 14

! The VDP1 command table: 32-byte records of 16 words.
!   CTRL  LINK  PMOD  COLR  SRCA  SIZE  XA  YA  XB  YB  XC  YC  XD  YD  GRDA  -
commands:
	! System clipping to the screen.
	.word	0x0009, 0, 0, 0, 0, 0, 0, 0, 0, 0, 319, 223, 0, 0, 0, 0
	! Local coordinates: origin at the screen's top-left corner.
	.word	0x000A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
	! The ball: a normal sprite, 16-bit colours (PMOD colour mode 5), 16 x 16 texture.
	.word	0x0000, 0, 0x0028, 0, BALL_TEXTURE / 8, (16 / 8) << 8 | 16
	.word	START_X, START_Y, 0, 0, 0, 0, 0, 0, 0, 0
	! End of the table.
	.word	0x8000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0

! The letters T O R V A N E, 5 x 7 pixels, one byte per row (bit 4 = left), 8 bytes each.
glyphs:
	.byte	0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0	! T
	.byte	0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E, 0	! O
	.byte	0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11, 0	! R
	.byte	0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04, 0	! V
	.byte	0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11, 0	! A
	.byte	0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11, 0	! N
	.byte	0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F, 0	! E
