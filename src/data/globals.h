#pragma once

#include <QString>

// Program-wide values shared by the screens (see the main window's commands).
extern QString Veri_Yolu;        // data folder, read at start-up
extern QString Aktif_Fis_No;     // current receipt number
extern QString Kasa_Adi;         // this till's name: its basket lines carry it
extern int Satis_Yonu;           // direction of new basket lines: 2 sale, 1 return, 0 closed
extern int Stok_Sec_Modu;        // who opened the product picker: 5 the main window
extern int Kur_Cagiran;          // who opened the rate dialog: 1 main window, 2 payment
extern int Stok_Kart_Modu;       // stock card mode: 2 view only, 0 normal
extern int Islem_Modu;           // movement dialog mode: 2 view only, 0 normal
extern int Detay_Rapor_Secim;    // detailed sales report choice
extern int Rapor_Secim;          // date-range report choice: 1 daily, 2 per category
