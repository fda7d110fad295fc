// SCU DMA, direct mode: the whole transfer runs inside the DES write that starts it,
// on the writer's thread, through the bus with CPU number 0.
#include "bus/memory.h"
#include "host/console.h"
#include "host/threads.h"
#include "scu/scu.h"

void SCU::exec_dma(uint8_t channel) {
    const unsigned ch = channel == 1 ? 1 : channel == 2 ? 2 : 0;
    uint32_t src = dma(ch, RAR);
    uint32_t dst = dma(ch, WAR);
    uint32_t count = dma(ch, TBNR);
    const uint32_t mode = dma(ch, MUF);
    if (count == 0) count = 0x1000;

    // Two pieces of one console line, printed whatever any switch word holds.
    con.print("<SCU DMA> direct mode ");
    con.print("(%08X -%08X,%08X-> %08X\n", src, count, mode, dst);

    // Whole words in ascending order; a count that is not a multiple of 4 moves its
    // last bytes one at a time, so every transfer ends exactly at its count. A count
    // of up to 4 GB can take minutes: it gives way when the machine goes down
    // (thread_gives_way, on the count of words still to move), so that quitting never
    // waits for it.
    const int role = thread_current_role();
    while (count >= 4) {
        mem.write4ba(0, dst, mem.read4ba(0, src));
        src += 4;
        dst += 4;
        count -= 4;
        if (thread_gives_way(count >> 2, role)) [[unlikely]]
            count = 0;  // and no bytes after it
    }
    while (count > 0) {
        mem.write1(0, dst, mem.read1(0, src));
        src++;
        dst++;
        count--;
    }

    if (mode & MUF_UPDATE_WAR) dma(ch, WAR) = dst;
    if (mode & MUF_UPDATE_RAR) dma(ch, RAR) = src;
    dma(ch, TBNR) = 0;
}
