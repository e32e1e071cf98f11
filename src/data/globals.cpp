#include "globals.h"

#include <QSysInfo>

QString Veri_Yolu;
QString Aktif_Fis_No;
// The computer's name until the settings name the till otherwise.
QString Kasa_Adi = QSysInfo::machineHostName();
int Satis_Yonu = 2;
int Stok_Sec_Modu = 0;
int Kur_Cagiran = 0;
int Stok_Kart_Modu = 0;
int Islem_Modu = 0;
int Detay_Rapor_Secim = 0;
int Rapor_Secim = 0;
