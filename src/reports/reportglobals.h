#pragma once

// Template browser mode, set by the command that opens the browser and reset
// to 0 when it closes: 1 label templates ("Rapor/Barkod"), 2 report templates
// ("Rapor").
extern int Tasarim_Modu;
