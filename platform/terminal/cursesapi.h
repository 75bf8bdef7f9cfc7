#pragma once

// curses, wide characters included, for the terminal's own .cpp files: no
// header includes this, so that curses' lowercase macros (timeout, erase,
// clear, move, refresh...) reach no other file.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
