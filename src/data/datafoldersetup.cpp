/*
 * Prepares a data folder. run creates the folder (locally), then the company database and the
 * empty shop template, each only when its file is absent, and with demo also adds an example
 * company. The demo fills the company database with one company and two users in one transaction,
 * and only when its company list is empty. It then makes that company's shop database, by copying
 * the template locally or building the schema through the server remotely. Finally it fills the
 * shop with units, categories, products, scale items, special barcode rules, opening stock and
 * rates in a second transaction. Each step adds one line to the returned log, and any failure
 * throws and stops the run.
 */
#include "datafoldersetup.h"

#include "database.h"
#include "dberror.h"
#include "ean13.h"
#include "passwordhash.h"
#include "query.h"
#include "schema.h"
#include "transaction.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTime>

DataFolderSetup::DataFolderSetup(const QString &folder, const QString &user, const QString &password)
    : m_folder(folder), m_user(user), m_password(password)
{
}

bool DataFolderSetup::isRemote(const QString &folder)
{
    // "host:/path" or "host/port:/path"; a Windows drive letter is not a host.
    static const QRegularExpression re(QStringLiteral("^[^/\\\\:]{2,}(?:/\\d+)?:"));
    return re.match(folder).hasMatch();
}

QString DataFolderSetup::localPart(const QString &folder)
{
    // Everything after the first colon: "srv/3050:/data" gives "/data", and a local path comes
    // back unchanged.
    return isRemote(folder) ? folder.mid(folder.indexOf(QLatin1Char(':')) + 1) : folder;
}

static bool exists(const QString &conn)
{
    // Existence is checked on this machine's file system, so for a remote folder a file is only
    // seen when the server runs on this machine.
    return QFile::exists(DataFolderSetup::localPart(conn));
}

QStringList DataFolderSetup::run(bool demo)
{
    QStringList log;
    const QString local = localPart(m_folder);
    // Locally, failing to create the folder and its Bos_Data subfolder is an error. Remotely the
    // result is ignored.
    if (!isRemote(m_folder) && !QDir().mkpath(local + QStringLiteral("/Bos_Data")))
        throw DbError(QStringLiteral("Veri klasörü oluşturulamadı: %1").arg(local));
    if (isRemote(m_folder))
        QDir().mkpath(local + QStringLiteral("/Bos_Data")); // same machine as the server, if it is

    const QString company = Database::joinPath(m_folder, QStringLiteral("FIRMA.FDB"));
    // An existing file is left untouched, so running setup again on a prepared folder only adds
    // what is missing.
    if (exists(company)) {
        log << QStringLiteral("FIRMA.FDB zaten var, dokunulmadı.");
    } else {
        Schema::createCompanyDatabase(company, m_user, m_password);
        log << QStringLiteral("FIRMA.FDB oluşturuldu.");
    }
    const QString tpl = Database::joinPath(m_folder, QStringLiteral("Bos_Data/DATA.FDB"));
    if (exists(tpl)) {
        log << QStringLiteral("Bos_Data/DATA.FDB zaten var, dokunulmadı.");
    } else {
        Schema::createShopDatabase(tpl, m_user, m_password);
        log << QStringLiteral("Bos_Data/DATA.FDB oluşturuldu.");
    }
    if (demo)
        fillDemoCompany(log);
    return log;
}

void DataFolderSetup::fillDemoCompany(QStringList &log)
{
    Database db;
    db.setDatabaseName(Database::joinPath(m_folder, QStringLiteral("FIRMA.FDB")));
    db.setCredentials(m_user, m_password);
    db.open();
    Transaction tr(&db);
    // A non-empty company list ends the demo here. Nothing is inserted or committed, and no shop
    // database is made.
    if (Query(&tr, QStringLiteral("select count(*) from firma_tanim")).scalar().toInt() > 0) {
        log << QStringLiteral("Firma listesi dolu, örnek firma eklenmedi.");
        return;
    }
    // The company code also names the shop file (<code>.FDB in the folder) and is stored in
    // data_yol.
    const QString dataName = demoCompanyCode();
    Query firma(&tr, QStringLiteral(
        "insert into firma_tanim (firma_kodu, unvani, adres_1, adres_2, posta_kodu, ilce, il, "
        "telefon_1, vergi_dairesi, vergi_no, web_adresi, email_adresi, data_yol) values "
        "(:kod, :unvan, :adres1, :adres2, '06420', 'Çankaya', 'Ankara', '(312)555-0101', "
        "'Kavaklıdere', '1234567890', 'www.ornekmarket.com.tr', 'bilgi@ornekmarket.com.tr', :data)"));
    firma.setParam(QStringLiteral("kod"), demoCompanyCode());
    firma.setParam(QStringLiteral("unvan"), QStringLiteral("Örnek Market Gıda Ltd. Şti."));
    firma.setParam(QStringLiteral("adres1"), QStringLiteral("Atatürk Bulvarı No: 112"));
    firma.setParam(QStringLiteral("adres2"), QStringLiteral("Kızılay Çarşısı"));
    firma.setParam(QStringLiteral("data"), dataName);
    firma.exec();

    struct User { const char *login, *password, *name, *admin, *job; };
    const User users[] = {{"ADMIN", "1234", "Ayşe Yılmaz", "True", "Mağaza Müdürü"},
                          {"KASIYER", "1111", "Mehmet Öztürk", "False", "Kasiyer"}};
    for (const User &u : users) {
        Query q(&tr, QStringLiteral(
            "insert into kullanici (kullanici_adi, sifre, ekle, sil, degistir, incele, yonetici, "
            "adi_soyadi, gorevi) values (:k, :s, 'True', 'True', 'True', 'True', :y, :ad, :g)"));
        q.setParam(QStringLiteral("k"), QString::fromUtf8(u.login));
        // Passwords are stored only as their hash. The admin flag is the text 'True' or 'False',
        // and every right column gets 'True'.
        q.setParam(QStringLiteral("s"), PasswordHash::hash(QString::fromUtf8(u.password)));
        q.setParam(QStringLiteral("y"), QString::fromUtf8(u.admin));
        q.setParam(QStringLiteral("ad"), QString::fromUtf8(u.name));
        q.setParam(QStringLiteral("g"), QString::fromUtf8(u.job));
        q.exec();
    }
    // The company and users are committed before the shop database exists, so a later failure
    // leaves them in place and the next run skips the demo.
    tr.commit();
    log << QStringLiteral("Örnek firma %1 ile ADMIN (1234) ve KASIYER (1111) kullanıcıları eklendi.")
               .arg(demoCompanyCode());

    const QString shop = Database::joinPath(m_folder, dataName + QStringLiteral(".FDB"));
    // An existing shop file is neither recreated nor filled.
    if (exists(shop)) {
        log << QStringLiteral("%1.FDB zaten var, dokunulmadı.").arg(dataName);
        return;
    }
    // A file on a server cannot be copied from here, so the schema is built through the engine.
    // Locally the template file is copied and given read-write rights for owner and group.
    if (isRemote(m_folder)) {
        Schema::createShopDatabase(shop, m_user, m_password);
    } else {
        const QString local = localPart(m_folder);
        if (!QFile::copy(local + QStringLiteral("/Bos_Data/DATA.FDB"), localPart(shop)))
            throw DbError(QStringLiteral("Şablon veritabanı kopyalanamadı: %1").arg(localPart(shop)));
        QFile::setPermissions(localPart(shop), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                   | QFileDevice::ReadGroup | QFileDevice::WriteGroup);
    }
    fillDemoShop(shop, log);
}

void DataFolderSetup::fillDemoShop(const QString &shopPath, QStringList &log)
{
    Database db;
    db.setDatabaseName(shopPath);
    db.setCredentials(m_user, m_password);
    db.open();
    Transaction tr(&db);

    const QStringList units = {QStringLiteral("ADET"), QStringLiteral("KG"), QStringLiteral("LT"),
                               QStringLiteral("PAKET"), QStringLiteral("KOLİ")};
    for (const QString &u : units) {
        Query q(&tr, QStringLiteral("insert into birim (birim) values (:b)"));
        q.setParam(QStringLiteral("b"), u);
        q.exec();
    }
    const QStringList categories = {QStringLiteral("Gıda"), QStringLiteral("İçecek"),
                                    QStringLiteral("Temizlik"), QStringLiteral("Şarküteri"),
                                    QStringLiteral("Manav")};
    // Maps each category name to the id its insert returned, for the products' kategori_id.
    QHash<QString, qlonglong> catId;
    for (const QString &c : categories) {
        Query q(&tr, QStringLiteral("insert into kategori (kategori) values (:k) returning id"));
        q.setParam(QStringLiteral("k"), c);
        q.exec();
        q.next();
        catId.insert(c, q.value(0).toLongLong());
    }

    struct Product { const char *name, *unit, *category; double buy, sell; };
    const Product products[] = {
        {"Ekmek 250 g", "ADET", "Gıda", 6.50, 10.00},
        {"Süt 1 L", "ADET", "İçecek", 22.00, 29.90},
        {"Yoğurt 1 kg", "ADET", "Gıda", 38.00, 49.50},
        {"Beyaz Peynir 500 g", "ADET", "Şarküteri", 95.00, 124.90},
        {"Yumurta 10'lu", "PAKET", "Gıda", 42.00, 54.90},
        {"Ayçiçek Yağı 1 L", "ADET", "Gıda", 58.00, 74.50},
        {"Toz Şeker 1 kg", "ADET", "Gıda", 30.00, 39.90},
        {"Çay 1 kg", "ADET", "İçecek", 165.00, 219.00},
        {"Türk Kahvesi 100 g", "ADET", "İçecek", 38.00, 52.50},
        {"Makarna 500 g", "ADET", "Gıda", 14.00, 19.90},
        {"Pirinç 1 kg", "ADET", "Gıda", 48.00, 64.90},
        {"Kırmızı Mercimek 1 kg", "ADET", "Gıda", 42.00, 56.00},
        {"Un 2 kg", "ADET", "Gıda", 36.00, 47.50},
        {"Domates Salçası 830 g", "ADET", "Gıda", 44.00, 59.90},
        {"Zeytinyağı 1 L", "ADET", "Gıda", 240.00, 319.00},
        {"Maden Suyu 200 ml", "ADET", "İçecek", 4.50, 7.50},
        {"Su 1,5 L", "ADET", "İçecek", 5.00, 9.00},
        {"Kola 1 L", "ADET", "İçecek", 24.00, 34.90},
        {"Meyve Suyu 1 L", "ADET", "İçecek", 28.00, 39.90},
        {"Çikolata 80 g", "ADET", "Gıda", 18.00, 27.50},
        {"Bisküvi 150 g", "ADET", "Gıda", 11.00, 16.90},
        {"Cips 150 g", "ADET", "Gıda", 26.00, 37.50},
        {"Bulaşık Deterjanı 750 ml", "ADET", "Temizlik", 45.00, 62.90},
        {"Çamaşır Suyu 1 L", "ADET", "Temizlik", 19.00, 27.90},
        {"Tuvalet Kağıdı 12'li", "PAKET", "Temizlik", 120.00, 159.90},
        {"Sabun 4'lü", "PAKET", "Temizlik", 48.00, 66.00},
        {"Şampuan 500 ml", "ADET", "Temizlik", 72.00, 99.90},
        {"Sucuk 250 g", "ADET", "Şarküteri", 110.00, 149.00},
        {"Kaşar Peyniri 400 g", "ADET", "Şarküteri", 120.00, 164.50},
        {"Su 5 L Koli (4x5 L)", "KOLİ", "İçecek", 60.00, 89.00},
    };
    // n numbers the packaged products from 1 to 30. Product 1 passes "869123000001" to
    // Ean13::complete, which appends the check digit.
    int n = 1;
    QVector<qlonglong> ids;
    for (const Product &p : products) {
        // 869 (Turkey) + a made-up company and item number + check digit.
        const QString code = Ean13::complete(QStringLiteral("869123%1").arg(n++, 6, 10, QLatin1Char('0')));
        Query q(&tr, QStringLiteral(
            "insert into stok (stok_adi, barkod, birim, alis_fiyat, satis_fiyat, kdv, kategori_id, "
            "\"MINIMUM\", maksimum) values (:ad, :b, :u, :a, :s, 10, :k, 5, 100) returning id"));
        q.setParam(QStringLiteral("ad"), QString::fromUtf8(p.name));
        q.setParam(QStringLiteral("b"), code);
        q.setParam(QStringLiteral("u"), QString::fromUtf8(p.unit));
        q.setParam(QStringLiteral("a"), p.buy);
        q.setParam(QStringLiteral("s"), p.sell);
        q.setParam(QStringLiteral("k"), catId.value(QString::fromUtf8(p.category)));
        q.exec();
        q.next();
        ids << q.value(0).toLongLong();
    }
    // Goods sold by weight or by a price printed on the scale label carry short
    // product codes that the scale barcodes refer to.
    struct Scale { const char *name, *code; double buy, sell; };
    // The five-digit codes match the PLU length 5 of both special barcode rules below. These items
    // are sold in KG with KDV 1 in the Manav category.
    const Scale scale[] = {{"Domates (kg)", "12345", 18.00, 29.90},
                           {"Siyah Zeytin (kg)", "00123", 140.00, 189.00},
                           {"Muz (kg)", "00456", 45.00, 64.90}};
    for (const Scale &s : scale) {
        Query q(&tr, QStringLiteral(
            "insert into stok (stok_adi, barkod, birim, alis_fiyat, satis_fiyat, kdv, kategori_id) "
            "values (:ad, :b, 'KG', :a, :s, 1, :k) returning id"));
        q.setParam(QStringLiteral("ad"), QString::fromUtf8(s.name));
        q.setParam(QStringLiteral("b"), QString::fromUtf8(s.code));
        q.setParam(QStringLiteral("a"), s.buy);
        q.setParam(QStringLiteral("s"), s.sell);
        q.setParam(QStringLiteral("k"), catId.value(QStringLiteral("Manav")));
        q.exec();
        q.next();
        ids << q.value(0).toLongLong();
    }
    // Flag 27: weight in grams (5-digit code, 5 digits with 3 decimals);
    // flag 22: price (5-digit code, 5 digits with 2 decimals).
    Query(&tr, QStringLiteral("insert into ozel_barkod (isaret_kodu, fiyat_miktar, plu_uzunluk, "
                              "fm_uzunluk, ondalik_uzunluk) values (27, 1, 5, 5, 3)")).exec();
    Query(&tr, QStringLiteral("insert into ozel_barkod (isaret_kodu, fiyat_miktar, plu_uzunluk, "
                              "fm_uzunluk, ondalik_uzunluk) values (22, 2, 5, 5, 2)")).exec();

    // An opening stock receipt for every product.
    const QDate today = QDate::currentDate();
    // ids holds all 33 products (30 packaged, 3 scale). Each gets one incoming movement of 50 at
    // 08:00 today, priced at its purchase price through the insert-select, with document number
    // 'AÇILIŞ'.
    for (qlonglong id : std::as_const(ids)) {
        Query q(&tr, QStringLiteral(
            "insert into stok_hareket (stok_id, miktar, giris_cikis, tarih, saat, fiyat, evrak_no) "
            "select id, 50, 1, :t, :s, alis_fiyat, 'AÇILIŞ' from stok where id = :id"));
        q.setParam(QStringLiteral("t"), today);
        q.setParam(QStringLiteral("s"), QTime(8, 0));
        q.setParam(QStringLiteral("id"), id);
        q.exec();
    }
    // Sets the rates on whatever rows kur already holds; with no rows, nothing changes.
    Query(&tr, QStringLiteral("update kur set usd = 34.25, euro = 36.10")).exec();
    tr.commit();
    log << QStringLiteral("Örnek mağaza verisi eklendi: %1 ürün, 2 özel barkod tanımı.").arg(ids.size());
}
