#include "m68k/mc68k.h"
MC68K m68k;
