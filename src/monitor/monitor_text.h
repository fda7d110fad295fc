// The monitor's fixed console texts.
#pragma once

// ? : two columns, sixteen lines.
inline constexpr char kMonitorHelp[] =
    "<Memory>                              <Monitor>                           \n"
    "ma 4X        mem allocation           cx           control CPU change     \n"
    "mf 4X        mem free                 px           active/inactive processer\n"
    "ml           mem list                 1=SH2A 2=SH2B 3=M68K 4=DSP1 5=DSP2 6=RTI\n"
    "ec 8X 2X     enter byte               ?            this message           \n"
    "es 8X 4X     enter short              !            extention optin        \n"
    "el 8X 8X     enter long               q            quit                   \n"
    "d  8X        mem dump                 <File>                              \n"
    "<Processer>                           wd 8X 8X str output to file         \n"
    "bs 8X        bp set                   wr str       redirect to file       \n"
    "bc 4X        bp clear                 we           redirect end           \n"
    "bl           bp list                  <ASPI>                              \n"
    "t  8X        trace                    as 1X 1X 1X  CD scan                \n"
    "g            go                       at           TOC view               \n"
    "u  8X 8X     dis asm                  ar 8X        Read sector            \n"
    "r  reg 8X    store register           #,$,& temp command of development   \n";

// ! : the switch table; values in column order SH2A, SH2B, MC68K, DSP1, DSP2 (always
// 0), and RTI in the xm and CPU Active rows.
inline constexpr char kSwitchTable[] =
    "\t\t\t\tSH2A\tSH2B\tMC68K\tDSP1\tDSP2\tRTI\n"
    "xb\tBreak Point\t\t%d\t%d\t%d\t%d\t%d\n"
    "xr\tDisp Registers\t\t%d\t%d\t%d\t%d\t%d\n"
    "xm\tDisp MemErr,DevAccess\t%d\t%d\t%d\t%d\t%d\t%d\n"
    "xj\tDisp Code about jump\t%d\t%d\t%d\t%d\t%d\n"
    "xd\tDisp Code\t\t%d\t%d\t%d\t%d\t%d\n"
    "xi\tInterrupt Accept\t%d\t%d\t%d\t%d\t%d\n"
    "\tCPU Active\t\t%d\t%d\t%d\t%d\t%d\t%d\n";

// Prompts by CPU number 1-6.
inline constexpr const char* kPrompt[6] = {"SH2A>", "SH2B>", "M68K>", "DSP1>", "DSP2>", "RTI >"};
