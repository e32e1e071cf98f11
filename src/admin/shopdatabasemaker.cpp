/*
 * Creates and removes a company's shop database in a data folder. make picks a name from a moment
 * that no file in the folder has yet, then has the server create the database when the folder is
 * remote, or copies the empty template Bos_Data/DATA.FDB into a local folder, and returns the
 * name. remove undoes either way, and every failure of make is a DbError carrying a message for
 * the user.
 */
#include "shopdatabasemaker.h"

#include "database.h"
#include "datafoldersetup.h"
#include "datamodul.h"
#include "dberror.h"
#include "schema.h"

#include <QFile>
#include <QFileInfo>

ShopDatabaseMaker::ShopDatabaseMaker(const QString &dataFolder, const QString &user,
                                     const QString &password)
    : m_folder(dataFolder), m_user(user), m_password(password)
{
}

QString ShopDatabaseMaker::baseName(const QDateTime &moment)
{
    // Month and day are not in the name: two adds at 14:05:09 on different days of one year share
    // the base ..._14_05_09, and freeName then makes the second ..._14_05_09_2.
    return moment.toString(QStringLiteral("yyyy_HH_mm_ss"));
}

QString ShopDatabaseMaker::connection(const QString &name) const
{
    return TFrm_DataModule::shopDatabasePath(m_folder, name);
}

bool ShopDatabaseMaker::exists(const QString &name) const
{
    // A server's folder is seen here when the server runs on this computer;
    // elsewhere the server itself refuses to create over an existing file.
    return QFileInfo::exists(DataFolderSetup::localPart(connection(name)));
}

QString ShopDatabaseMaker::freeName(const QDateTime &moment) const
{
    return freeName(baseName(moment));
}

QString ShopDatabaseMaker::freeName(const QString &base) const
{
    QString name = base;
    // Tries base, then base_2, base_3 and so on, until no such file exists.
    for (int n = 2; exists(name); ++n)
        name = base + QStringLiteral("_%1").arg(n);
    return name;
}

QString ShopDatabaseMaker::make(const QDateTime &moment)
{
    // Refused before anything is created, so no database is made in an unknown place.
    if (m_folder.trimmed().isEmpty())
        throw DbError(
            QStringLiteral("Veri klasörü bilinmiyor: şirket veritabanı oluşturulamadı."));
    const QString name = freeName(moment);
    const QString target = connection(name);
    if (DataFolderSetup::isRemote(m_folder)) {
        try {
            // The server's own error text is replaced by one naming the target.
            Schema::createShopDatabase(target, m_user, m_password);
        } catch (const DbError &) {
            throw DbError(QStringLiteral("Şirket veritabanı sunucuda oluşturulamadı: %1")
                              .arg(target));
        }
        return name;
    }
    const QString templ = Database::joinPath(m_folder, QStringLiteral("Bos_Data/DATA.FDB"));
    if (!QFileInfo::exists(templ))
        throw DbError(QStringLiteral("Boş şablon veritabanı bulunamadı: %1").arg(templ));
    // QFile::copy never replaces a file and removes its own partial copy when
    // writing fails (folder not writable, disk full).
    if (!QFile::copy(templ, target))
        throw DbError(QStringLiteral("Şirket veritabanı oluşturulamadı: %1 yazılamadı "
                                     "(klasör yazılamıyor ya da disk dolu).")
                          .arg(target));
    // Owner and group get read and write; a failure to set them is ignored.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ReadGroup | QFileDevice::WriteGroup);
    return name;
}

void ShopDatabaseMaker::remove(const QString &name)
{
    // An empty name does nothing, so callers may pass a name that was never set.
    if (name.isEmpty())
        return;
    if (!DataFolderSetup::isRemote(m_folder)) {
        // A local database is a file and is just deleted; a failed delete is ignored.
        QFile::remove(connection(name));
        return;
    }
    // A remote database is dropped by the server, through a connection opened with the stored
    // credentials.
    Database db;
    db.setDatabaseName(connection(name));
    db.setCredentials(m_user, m_password);
    db.open();
    db.drop();
}
