/*
 * Template browser mode shared across the program, starting at 0.
 */
#include "reportglobals.h"

int Tasarim_Modu = 0;
