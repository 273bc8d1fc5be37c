/* Page 0 of the emulated machine: vectors, the checksum at $3F0 and the
   repeat count at $3F4, code from $400, data and .bss after it, the stack at
   the top of the page. */
ENTRY(_start)
SECTIONS
{
    .vectors 0x0 : { KEEP(*(.vectors)) }
    checksum = 0x3F0;
    .parameters 0x3F4 : { KEEP(*(.parameters)) }
    .text 0x400 : { *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    .bss : { __bss_start = .; *(.bss .bss.* COMMON) __bss_end = .; }
    __stack_top = 0x10000;
    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
