/*
 * Implements DataSet, a table model over a select. open runs the select and reads one block of
 * rows into m_rows; views pull more through canFetchMore and fetchMore. Editing copies the current
 * row into m_buffer, and into m_original for updates, so value() and data() show the buffer until
 * post writes it and re-reads the row, or cancel drops it. Write statements are prepared lazily in
 * unique_ptr slots and dropped when their text, the table or the transaction changes. Each dataset
 * registers as a cursor owner of its transaction and follows its Database's close and reconnect
 * signals.
 */
#include "dataset.h"

#include "database.h"
#include "dberror.h"

#include <QSet>

DataSet::DataSet(Transaction *transaction, QObject *parent) : QAbstractTableModel(parent)
{
    setTransaction(transaction);
}

DataSet::~DataSet()
{
    // Unregisters so the transaction keeps no pointer to a destroyed dataset.
    if (m_tr)
        m_tr->removeCursorOwner(this);
}

void DataSet::setTransaction(Transaction *transaction)
{
    if (m_tr == transaction)
        return;
    // Rows and prepared statements belong to the old transaction, so they are discarded before
    // switching.
    if (isOpen())
        close();
    if (m_tr)
        m_tr->removeCursorOwner(this);
    dropStatements();
    m_tr = transaction;
    if (m_tr) {
        m_tr->addCursorOwner(this);
        // A dataset closes with its connection, as its rows cannot be written any more.
        connect(m_tr->database(), &Database::aboutToClose, this, &DataSet::close,
                Qt::UniqueConnection);
        connect(m_tr->database(), &Database::reconnected, this, &DataSet::rereadAfterReconnect,
                Qt::UniqueConnection);
    }
}

void DataSet::rereadAfterReconnect()
{
    // The rows were read on the dropped connection and may miss what its
    // last moments did or undid. Re-read once the action that attached again
    // is over, never in its midst (it may be posting a row of this dataset).
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The queued call checks the state when it actually runs: a dataset closed or in
            // Insert or Edit by then is left alone. fullRefresh would otherwise cancel the pending
            // row.
            if (m_state != Browse)
                return;
            try {
                fullRefresh();
            } catch (...) {
                // The next action tells what went wrong.
            }
        },
        Qt::QueuedConnection);
}

void DataSet::setInsertSql(const QString &sql)
{
    m_insertSql = sql;
    // Each setter resets its slot, so the next use prepares the new text.
    m_insertQ.reset();
}

void DataSet::setUpdateSql(const QString &sql)
{
    m_updateSql = sql;
    m_updateQ.reset();
}

void DataSet::setDeleteSql(const QString &sql)
{
    m_deleteSql = sql;
    m_deleteQ.reset();
}

void DataSet::setRefreshSql(const QString &sql)
{
    m_refreshSql = sql;
    m_refreshQ.reset();
}

void DataSet::setGenerator(const QString &generator)
{
    m_generator = generator;
    m_generatorQ.reset();
}

void DataSet::dropStatements()
{
    m_insertQ.reset();
    m_updateQ.reset();
    m_deleteQ.reset();
    m_refreshQ.reset();
    m_generatorQ.reset();
}

Query &DataSet::statement(std::unique_ptr<Query> &slot, const QString &sql)
{
    // Reuses the slot's Query when it is on the current transaction and only swaps its text;
    // otherwise it builds a new one, so a statement from a former transaction never runs on the
    // new one.
    if (!slot || slot->transaction() != m_tr)
        slot = std::make_unique<Query>(m_tr, sql);
    else
        slot->setSql(sql);
    return *slot;
}

void DataSet::setSelectSql(const QString &sql)
{
    // Changing the select closes the dataset; the new text runs on the next open.
    if (isOpen())
        close();
    m_selectSql = sql;
}

void DataSet::setTable(const QString &table, const QString &generator, const QStringList &columns)
{
    // The key comes first and is never repeated or placed in the SET list. Example: with key K and
    // columns a, b, k, the insert is insert into T ("K", "A", "B") values (:K, :A, :B) and the
    // update sets "A" = :A, "B" = :B where "K" = :OLD_K.
    QStringList all{m_keyField};
    for (const QString &c : columns)
        if (c.toUpper() != m_keyField)
            all << c.toUpper();
    QStringList quoted, params, sets;
    for (const QString &c : all) {
        quoted << QLatin1Char('"') + c + QLatin1Char('"');
        params << QLatin1Char(':') + c;
        if (c != m_keyField)
            sets << QStringLiteral("\"%1\" = :%1").arg(c);
    }
    m_insertSql = QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(table, quoted.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
    // The OLD_ parameter binds the key as read before editing, so an edit that changes the key
    // still finds its row.
    m_updateSql = QStringLiteral("update %1 set %2 where \"%3\" = :OLD_%3")
                      .arg(table, sets.join(QStringLiteral(", ")), m_keyField);
    m_deleteSql = QStringLiteral("delete from %1 where \"%2\" = :OLD_%2").arg(table, m_keyField);
    m_generator = generator;
    // The previous table's prepared statements, including the generator's, are dropped so the next
    // use prepares these.
    dropStatements();
}

void DataSet::setParam(const QString &name, const QVariant &value)
{
    // Keys are uppercased, so setParam("id") and setParam("ID") set the same parameter.
    m_params.insert(name.toUpper(), value);
}

void DataSet::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged(s);
}

void DataSet::open()
{
    if (isOpen())
        return;
    if (!m_tr)
        throw DbError(QStringLiteral("Veri kümesine işlem (transaction) atanmamış."));
    // The select runs before any model state is touched, so a failing exec leaves the dataset as
    // it was.
    auto q = std::make_unique<Query>(m_tr, m_selectSql);
    for (const QString &n : q->paramNames())
        q->setParam(n, m_params.value(n));
    q->exec();

    beginResetModel();
    // While m_resetting is set, canFetchMore reports false, so views cannot pull rows during the
    // reset.
    m_resetting = true;
    m_select = std::move(q);
    m_cursorOpen = true;
    takeFields(*m_select);
    m_rows.clear();
    m_buffer.clear();
    m_original.clear();
    // The state is set directly, so stateChanged goes out once at the end, after the rows are in.
    m_state = Browse;
    try {
        fetchRows(m_fetchBlock);
    } catch (...) {
        endResetModel();
        m_resetting = false;
        close();
        throw;
    }
    // The first row becomes current, or -1 when the select returned none.
    m_current = m_rows.isEmpty() ? -1 : 0;
    endResetModel();
    m_resetting = false;
    emit stateChanged(m_state);
    emit afterOpen();
    emit currentRowChanged(m_current);
}

void DataSet::takeFields(const Query &q)
{
    m_fields.clear();
    m_fieldIndex.clear();
    for (int i = 0; i < q.fieldCount(); ++i) {
        const QString name = q.fieldName(i);
        m_fields << name;
        // A column name returned twice, as with barkod.*, stok.*, maps to its first position;
        // later ones are reached only by column number.
        if (!m_fieldIndex.contains(name))
            m_fieldIndex.insert(name, i);
    }
}

void DataSet::describe()
{
    // Only prepares the select to learn its column names, so a closed dataset can still show
    // headers; it does nothing when open or without a select.
    if (isOpen() || m_selectSql.isEmpty())
        return;
    if (!m_tr)
        throw DbError(QStringLiteral("Veri kümesine işlem (transaction) atanmamış."));
    Query q(m_tr, m_selectSql);
    q.prepare();
    beginResetModel();
    takeFields(q);
    endResetModel();
}

void DataSet::close()
{
    if (m_state == Inactive && !m_select)
        return;
    beginResetModel();
    if (m_select)
        m_select->close();
    m_select.reset();
    m_cursorOpen = false;
    m_rows.clear();
    m_buffer.clear();
    m_original.clear();
    m_current = -1;
    m_state = Inactive;
    endResetModel();
    emit stateChanged(m_state);
    emit currentRowChanged(-1);
}

void DataSet::transactionEnding()
{
    // A hard end of the transaction ends the cursor; the rows read so far stay.
    if (m_select)
        m_select->close();
    m_cursorOpen = false;
}

void DataSet::connectionDropped()
{
    // The select's handles went with the connection (it is an owner of its
    // own); the rows read so far stay until they are read again.
    m_cursorOpen = false;
}

void DataSet::connectionClosing()
{
    transactionEnding();
    // The prepared write statements are dropped too, so none of them outlives the connection's
    // handles.
    if (m_select)
        m_select->connectionClosing();
    dropStatements();
}

void DataSet::fetchRows(int count)
{
    // Appends without insertion signals, so it suits only a caller inside a model reset, as open
    // is.
    if (!m_cursorOpen || !m_select)
        return;
    QVector<QVector<QVariant>> fresh;
    while (count-- > 0) {
        if (!m_select->next()) {
            // Running out of rows marks the cursor closed, which is what allFetched reports.
            m_cursorOpen = false;
            break;
        }
        fresh << m_select->row();
    }
    m_rows += fresh;
}

bool DataSet::allFetched() const { return !m_cursorOpen; }

void DataSet::clearRows()
{
    if (!isOpen())
        return;
    if (isEditing())
        cancel();
    // The cursor has nothing more to give; the select stays prepared.
    if (m_select)
        m_select->close();
    m_cursorOpen = false;
    // Views are told of a removal only when there were rows to remove.
    if (!m_rows.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, int(m_rows.size()) - 1);
        m_rows.clear();
        m_current = -1;
        endRemoveRows();
    }
    m_current = -1;
    emit currentRowChanged(-1);
}

void DataSet::fetchAll()
{
    if (!m_cursorOpen || !m_select)
        return;
    QVector<QVector<QVariant>> fresh;
    // Reads all remaining rows in one pass; appendFetched announces them as one insertion.
    while (m_select->next())
        fresh << m_select->row();
    m_cursorOpen = false;
    appendFetched(fresh);
}

bool DataSet::canFetchMore(const QModelIndex &parent) const
{
    // Stays false during a reset or an insertion announcement, so a view cannot re-enter fetching
    // while the model changes.
    return !parent.isValid() && m_cursorOpen && m_select && !m_resetting;
}

void DataSet::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || !m_cursorOpen || !m_select || m_resetting)
        return;
    QVector<QVector<QVariant>> fresh;
    for (int i = 0; i < m_fetchBlock; ++i) {
        if (!m_select->next()) {
            m_cursorOpen = false;
            break;
        }
        fresh << m_select->row();
    }
    appendFetched(fresh);
}

void DataSet::appendFetched(const QVector<QVector<QVariant>> &fresh)
{
    if (fresh.isEmpty())
        return;
    // Views may ask for more while the insertion is announced: not now.
    const bool wasResetting = m_resetting;
    // Restores the previous flag rather than clearing it, so a call made inside open's reset keeps
    // the reset guarded.
    m_resetting = true;
    const int before = int(m_rows.size());
    beginInsertRows(QModelIndex(), before, before + int(fresh.size()) - 1);
    m_rows += fresh;
    endInsertRows();
    m_resetting = wasResetting;
}

qint64 DataSet::serverRecordCount()
{
    // Counts with a fresh statement on the same select and parameters, ignoring how many rows are
    // read locally.
    Query q(m_tr, m_selectSql);
    for (const QString &n : q.paramNames())
        q.setParam(n, m_params.value(n));
    return q.countRows();
}

void DataSet::fullRefresh()
{
    if (isEditing())
        cancel();
    if (!isOpen()) {
        open();
        return;
    }
    const int key = fieldIndex(m_keyField);
    // The current row's key is noted so the row can be found again after the re-read; without a
    // key column or current row, only the row number is kept.
    const QVariant keyValue = (key >= 0 && m_current >= 0) ? m_rows.at(m_current).at(key) : QVariant();
    const int oldRow = m_current;

    // Re-run the select and read as many rows as were shown, then update the
    // rows in place: views keep their state and repaint only what changed.
    // The select stays prepared: run it again rather than compiling it anew.
    std::unique_ptr<Query> q = std::move(m_select);
    if (!q || q->transaction() != m_tr || q->sql() != m_selectSql)
        q = std::make_unique<Query>(m_tr, m_selectSql);
    m_cursorOpen = false; // until the statement runs again
    for (const QString &n : q->paramNames())
        q->setParam(n, m_params.value(n));
    q->exec();
    QStringList fields;
    for (int i = 0; i < q->fieldCount(); ++i)
        fields << q->fieldName(i);
    // A changed column list cannot be updated in place, so the dataset is closed and opened again.
    if (fields != m_fields) {
        close();
        open();
        return;
    }
    QVector<QVector<QVariant>> fresh;
    // Reads at least as many rows as were shown, or one block. Example: 120 rows shown with a
    // block of 50 reads up to 120; 10 rows shown reads up to 50.
    const int want = qMax(int(m_rows.size()), m_fetchBlock);
    bool cursorOpen = true;
    while (int(fresh.size()) < want) {
        if (!q->next()) {
            cursorOpen = false;
            break;
        }
        fresh << q->row();
    }
    m_select = std::move(q);
    m_cursorOpen = cursorOpen;

    const int common = int(qMin(fresh.size(), m_rows.size()));
    for (int r = 0; r < common; ++r) {
        // Only rows whose values differ send dataChanged, so views repaint only those.
        if (m_rows.at(r) != fresh.at(r)) {
            m_rows[r] = fresh.at(r);
            emit dataChanged(index(r, 0), index(r, columnCount() - 1));
        }
    }
    // Surplus old rows are removed; extra new rows are appended with insertion signals.
    if (fresh.size() < m_rows.size()) {
        beginRemoveRows(QModelIndex(), common, int(m_rows.size()) - 1);
        m_rows.resize(common);
        m_current = qMin(m_current, common - 1);
        endRemoveRows();
    } else if (fresh.size() > m_rows.size()) {
        appendFetched(fresh.mid(common));
    }

    // Reset to -1 so locate's setCurrentRow, which ignores the row already current, still moves to
    // and announces the found row.
    m_current = -1;
    if (!keyValue.isNull() && locate(m_keyField, keyValue))
        return;
    if (!m_rows.isEmpty())
        m_current = qBound(0, oldRow, int(m_rows.size()) - 1);
    emit currentRowChanged(m_current);
}

bool DataSet::reReadRow(const QVariant &key, QVector<QVariant> &row)
{
    // Without a refresh statement the select is wrapped and filtered by the key column, for
    // example select * from (select * from kur) where "K" = :K.
    const QString sql = m_refreshSql.isEmpty()
        ? QStringLiteral("select * from (%1) where \"%2\" = :%2").arg(m_selectSql, m_keyField)
        : m_refreshSql;
    Query &q = statement(m_refreshQ, sql);
    for (const QString &n : q.paramNames())
        q.setParam(n, n == m_keyField ? key : m_params.value(n));
    q.exec();
    // When the row is no longer found, the caller's row stays untouched and false is returned.
    if (!q.next())
        return false;
    // Map by name: the refresh statement may list columns in another order.
    // A name given twice (a join's second "ID") is the first one's: a later
    // column of that name must not overwrite it.
    QVector<QVariant> fresh = row;
    QSet<QString> seen;
    for (int i = 0; i < q.fieldCount(); ++i) {
        const QString name = q.fieldName(i);
        if (seen.contains(name))
            continue;
        seen.insert(name);
        const int idx = fieldIndex(name);
        // Returned columns the dataset lacks are ignored; dataset columns the refresh does not
        // return keep the values they had.
        if (idx >= 0)
            fresh[idx] = q.value(i);
    }
    q.close();
    row = fresh;
    return true;
}

void DataSet::refreshCurrent()
{
    // Does nothing while editing, with no current row, or when the dataset has no key column.
    if (m_state != Browse || m_current < 0)
        return;
    const int key = fieldIndex(m_keyField);
    if (key < 0)
        return;
    QVector<QVariant> row = m_rows.at(m_current);
    if (reReadRow(row.at(key), row)) {
        m_rows[m_current] = row;
        emit dataChanged(index(m_current, 0), index(m_current, columnCount() - 1));
    }
}

void DataSet::setCurrentRow(int row)
{
    // Out-of-range rows and the row already current are ignored; -1 is accepted and clears the
    // position.
    if (row < -1 || row >= int(m_rows.size()) || row == m_current)
        return;
    // Moving away posts a pending edit first; if post throws, the position stays where it was.
    if (isEditing())
        post();
    m_current = row;
    emit currentRowChanged(m_current);
}

void DataSet::first()
{
    if (!m_rows.isEmpty())
        setCurrentRow(0);
}

void DataSet::last()
{
    // Reads every remaining row first, so it lands on the true end of the result rather than the
    // last row read.
    fetchAll();
    if (!m_rows.isEmpty())
        setCurrentRow(int(m_rows.size()) - 1);
}

bool DataSet::next()
{
    // At the end of what has been read, one more block is fetched before giving up.
    if (m_current + 1 >= int(m_rows.size()) && m_cursorOpen)
        fetchMore(QModelIndex());
    if (m_current + 1 >= int(m_rows.size()))
        return false;
    setCurrentRow(m_current + 1);
    return true;
}

bool DataSet::prior()
{
    if (m_current <= 0)
        return false;
    setCurrentRow(m_current - 1);
    return true;
}

bool DataSet::locate(const QString &field, const QVariant &value)
{
    const int f = fieldIndex(field);
    if (f < 0)
        return false;
    auto matches = [&](const QVariant &v) {
        // Nulls match only nulls. If either side is a string, the text forms are compared;
        // otherwise values match when equal or equal as doubles, so 5 and 5.0 match.
        if (v.isNull() || value.isNull())
            return v.isNull() && value.isNull();
        if (v.typeId() == QMetaType::QString || value.typeId() == QMetaType::QString)
            return v.toString() == value.toString();
        return v == value || v.toDouble() == value.toDouble();
    };
    // Searches from row 0 and fetches blocks as needed, so a match beyond the rows read pulls rows
    // in up to it.
    for (int r = 0;; ++r) {
        if (r >= int(m_rows.size())) {
            if (!m_cursorOpen)
                return false;
            fetchMore(QModelIndex());
            if (r >= int(m_rows.size()))
                return false;
        }
        if (matches(m_rows.at(r).at(f))) {
            setCurrentRow(r);
            return true;
        }
    }
}

int DataSet::fieldIndex(const QString &name) const
{
    // Field names are matched by their uppercase form; an unknown name gives -1.
    return m_fieldIndex.value(name.toUpper(), -1);
}

QVariant DataSet::value(const QString &field) const
{
    const int f = fieldIndex(field);
    // Unlike the row overload, an unknown field throws rather than returning null.
    if (f < 0)
        throw DbError(QStringLiteral("%1 alanı bulunamadı.").arg(field));
    // While editing, the buffer is read, so changes not yet posted are seen.
    if (isEditing())
        return m_buffer.value(f);
    if (m_current < 0)
        return QVariant();
    return m_rows.at(m_current).at(f);
}

QVariant DataSet::value(int row, const QString &field) const
{
    const int f = fieldIndex(field);
    if (f < 0 || row < 0 || row >= int(m_rows.size()))
        return QVariant();
    if (isEditing() && row == m_current)
        return m_buffer.value(f);
    return m_rows.at(row).at(f);
}

void DataSet::setValue(const QString &field, const QVariant &value)
{
    const int f = fieldIndex(field);
    if (f < 0)
        throw DbError(QStringLiteral("%1 alanı bulunamadı.").arg(field));
    // Setting a value starts an edit of the current row. edit() refuses on a read-only dataset,
    // outside Browse or with no current row, and then the value is dropped without an error.
    if (!isEditing()) {
        edit();
        if (!isEditing())
            return; // read-only
    }
    m_buffer[f] = value;
    emit dataChanged(index(m_current, f), index(m_current, f));
}

QVector<QVariant> DataSet::emptyRow() const
{
    return QVector<QVariant>(m_fields.size());
}

void DataSet::startNewRow(int position)
{
    if (m_readOnly)
        return;
    if (!isOpen())
        open();
    if (isEditing())
        post();
    QVector<QVariant> row = emptyRow();
    // The key is taken from the generator before the row shows, so it is known before posting; a
    // cancelled row still uses up that generator step.
    if (!m_generator.isEmpty()) {
        const int key = fieldIndex(m_keyField);
        if (key >= 0)
            // The name comes from the program's own set-up, never from input.
            row[key] = statement(m_generatorQ,
                                 QStringLiteral("select gen_id(%1, 1) from rdb$database").arg(m_generator))
                           .scalar();
    }
    beginInsertRows(QModelIndex(), position, position);
    m_rows.insert(position, row);
    endInsertRows();
    // m_original stays empty for an insert, so bindRowParams gives OLD_ parameters the new values.
    m_buffer = row;
    m_original.clear();
    m_current = position;
    setState(Insert);
    emit currentRowChanged(m_current);
}

void DataSet::append()
{
    if (m_readOnly)
        return;
    if (!isOpen())
        open();
    // All rows are read first, so the new row goes after the real last row rather than the last
    // one read.
    fetchAll();
    startNewRow(int(m_rows.size()));
}

void DataSet::insert()
{
    if (m_readOnly)
        return;
    // Inserts before the current row, or at the top when there is none; startNewRow opens the
    // dataset if needed.
    startNewRow(m_current < 0 ? 0 : m_current);
}

void DataSet::edit()
{
    if (m_readOnly || isEditing() || m_state != Browse || m_current < 0)
        return;
    m_buffer = m_rows.at(m_current);
    m_original = m_buffer;
    setState(Edit);
}

void DataSet::bindRowParams(Query &q, const QVector<QVariant> &values, const QVector<QVariant> &old)
{
    for (const QString &n : q.paramNames()) {
        // OLD_X takes X from the row as read before editing, or the new value when there is no
        // original; names that match no field come from m_params.
        if (n.startsWith(QLatin1String("OLD_"))) {
            const int f = fieldIndex(n.mid(4));
            if (f >= 0) {
                q.setParam(n, old.isEmpty() ? values.value(f) : old.value(f));
                continue;
            }
        }
        const int f = fieldIndex(n);
        q.setParam(n, f >= 0 ? values.value(f) : m_params.value(n));
    }
}

void DataSet::post()
{
    if (!isEditing())
        return;
    const QString sql = m_state == Insert ? m_insertSql : m_updateSql;
    if (sql.isEmpty())
        throw DbError(QStringLiteral("Bu liste değiştirilemez."));
    Query &q = statement(m_state == Insert ? m_insertQ : m_updateQ, sql);
    bindRowParams(q, m_buffer, m_original);
    // If exec throws, the dataset stays in Insert or Edit with its buffer intact, so the row can
    // be corrected and posted again.
    q.exec();

    QVector<QVariant> row = m_buffer;
    // The written row is re-read by key so server-set values appear; if the re-read finds nothing,
    // the buffered values stand.
    const int key = fieldIndex(m_keyField);
    if (key >= 0 && !row.at(key).isNull())
        reReadRow(row.at(key), row);
    m_rows[m_current] = row;
    m_buffer.clear();
    m_original.clear();
    setState(Browse);
    emit dataChanged(index(m_current, 0), index(m_current, columnCount() - 1));
    emit afterPost();
}

void DataSet::cancel()
{
    if (!isEditing())
        return;
    if (m_state == Insert) {
        // The row goes and the cursor moves before anyone is told: listeners
        // read the current row, which must be one that exists.
        const int row = m_current;
        m_buffer.clear();
        m_original.clear();
        m_state = Browse;
        beginRemoveRows(QModelIndex(), row, row);
        m_rows.removeAt(row);
        // The next row takes the removed row's place, or the previous one at the end; -1 when none
        // remain.
        m_current = qMin(row, int(m_rows.size()) - 1);
        endRemoveRows();
        emit stateChanged(m_state);
        emit currentRowChanged(m_current);
    } else {
        m_buffer.clear();
        m_original.clear();
        setState(Browse);
        emit dataChanged(index(m_current, 0), index(m_current, columnCount() - 1));
    }
    emit afterCancel();
}

void DataSet::remove()
{
    if (m_readOnly)
        return;
    if (m_state == Insert) {
        cancel();
        return;
    }
    // A pending edit is dropped, then the row as read is deleted; its values bind as both new and
    // OLD_ parameters.
    if (m_state == Edit)
        cancel();
    if (m_current < 0)
        return;
    if (m_deleteSql.isEmpty())
        throw DbError(QStringLiteral("Bu listeden kayıt silinemez."));
    Query &q = statement(m_deleteQ, m_deleteSql);
    const QVector<QVariant> row = m_rows.at(m_current);
    bindRowParams(q, row, row);
    q.exec();
    // The row leaves the model only after the delete has run, so a failing delete keeps it shown.
    const int r = m_current;
    beginRemoveRows(QModelIndex(), r, r);
    m_rows.removeAt(r);
    m_current = qMin(r, int(m_rows.size()) - 1);
    endRemoveRows();
    emit currentRowChanged(m_current);
    emit afterDelete();
}

void DataSet::save()
{
    post();
    // commitRetaining commits while keeping the transaction and its cursors open, so other
    // datasets on it keep reading.
    if (m_tr)
        m_tr->commitRetaining();
}

void DataSet::cancelChanges()
{
    cancel();
    // The rollback undoes all unsaved work on the shared transaction, not only this dataset's; the
    // re-read then shows the database as it is.
    if (m_tr)
        m_tr->rollbackRetaining();
    if (isOpen())
        fullRefresh();
}

int DataSet::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DataSet::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant DataSet::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()) || index.column() >= m_fields.size())
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    // Views show the edit buffer for the row being edited.
    if (isEditing() && index.row() == m_current)
        return m_buffer.value(index.column());
    return m_rows.at(index.row()).at(index.column());
}

bool DataSet::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || m_readOnly)
        return false;
    // Editing another row first moves there, which posts any pending edit.
    if (index.row() != m_current)
        setCurrentRow(index.row());
    setValue(m_fields.at(index.column()), value);
    // False when the dataset could not enter edit mode.
    return isEditing();
}

Qt::ItemFlags DataSet::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Cells are editable only with an update statement and when not read-only.
    if (!m_readOnly && !m_updateSql.isEmpty())
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant DataSet::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_fields.size())
        return m_fields.at(section);
    return QAbstractTableModel::headerData(section, o, role);
}
