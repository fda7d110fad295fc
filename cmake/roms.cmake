# Programs for the emulated CPUs are our own assembly, assembled at build time with
# the cross binutils into raw big-endian images.
find_program(SH_AS sh4-linux-gnu-as)
find_program(SH_OBJCOPY sh4-linux-gnu-objcopy)
find_program(SH_LD sh4-linux-gnu-ld)
find_program(M68K_AS m68k-linux-gnu-as)
find_program(M68K_OBJCOPY m68k-linux-gnu-objcopy)
find_program(M68K_LD m68k-linux-gnu-ld)

# torvane_sh2_image(<target> <source.s> <output.bin>): assemble an SH-2 program that
# starts at address 0 of its image into a raw binary.
function(torvane_sh2_image target source output)
  get_filename_component(src_abs ${source} ABSOLUTE)
  set(obj ${CMAKE_CURRENT_BINARY_DIR}/${target}.o)
  set(elf ${CMAKE_CURRENT_BINARY_DIR}/${target}.elf)
  add_custom_command(OUTPUT ${output}
    COMMAND ${SH_AS} --isa=sh2 -big -o ${obj} ${src_abs}
    COMMAND ${SH_LD} -EB -Ttext=0 -e 0 --oformat=elf32-shbig-linux -o ${elf} ${obj}
    COMMAND ${SH_OBJCOPY} -O binary ${elf} ${output}
    DEPENDS ${src_abs}
    COMMENT "Assembling SH-2 program ${source}")
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()

# torvane_m68k_image(<target> <source.s> <output.bin>): the same for the 68000.
function(torvane_m68k_image target source output)
  get_filename_component(src_abs ${source} ABSOLUTE)
  set(obj ${CMAKE_CURRENT_BINARY_DIR}/${target}.o)
  set(elf ${CMAKE_CURRENT_BINARY_DIR}/${target}.elf)
  add_custom_command(OUTPUT ${output}
    COMMAND ${M68K_AS} -m68000 -o ${obj} ${src_abs}
    COMMAND ${M68K_LD} -Ttext=0 -e 0 -o ${elf} ${obj}
    COMMAND ${M68K_OBJCOPY} -O binary ${elf} ${output}
    DEPENDS ${src_abs}
    COMMENT "Assembling 68000 program ${source}")
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
