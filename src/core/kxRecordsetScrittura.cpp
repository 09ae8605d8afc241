// The recordset's writes: a new row, the changes of the current one, its deletion, each as a
// statement on the table behind the recordset.
#include "core/kxRecordsetInterno.h"

#include <sqlite3.h>

namespace qv {

using namespace interno;

void Recordset::CaricaInfoTabella()
{
    if (m_info)
        return;
    Connessione& c = ConnessioneAperta();
    auto info = std::make_unique<InfoTabella>();
    int rc = SQLITE_OK;
    sqlite3_stmt* st = interno::Prepara(c, QStringLiteral("PRAGMA table_info(%1)").arg(Identificatore(m_cTabella)), &rc);
    if (!st)
        throw ErroreMotore(interno::Sqlite(c), rc);
    {
        Reimposta r(st);
        int nChiavi = 0, nChiave = -1;
        QString cTipoChiave;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            InfoTabella::Col k;
            k.cNome = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            const char* tipo = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            k.tipo = TipoDaDichiarato(tipo);
            // A column with no default has lDefault false. For a column with a default,
            // DefaultLetterale parses the text and yields no value for an expression the engine
            // must compute.
            k.lDefault = sqlite3_column_type(st, 4) != SQLITE_NULL;
            if (k.lDefault)
                k.vDefault = DefaultLetterale(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 4))));
            if (sqlite3_column_int(st, 5) > 0) {
                ++nChiavi;
                nChiave = int(info->colonne.size());
                cTipoChiave = QString::fromUtf8(tipo ? tipo : "");
            }
            info->colonne.push_back(std::move(k));
        }
        // Any code other than SQLITE_DONE after the rows is an engine error.
        if (rc != SQLITE_DONE)
            throw ErroreMotore(interno::Sqlite(c), rc);
        // Only a single-column primary key declared INTEGER (any case) becomes the counter, since
        // SQLite makes such a column an alias of the rowid. A composite key, or a key declared
        // INT, leaves nContatore as it was.
        if (nChiavi == 1 && cTipoChiave.compare(u"INTEGER", Qt::CaseInsensitive) == 0)
            info->nContatore = nChiave;
    }
    const int n = NumeroCampi();
    // daRecordset maps each field to its table column and daTabella maps each column to a field;
    // -1 means none. A field with an empty origin stays unmapped.
    info->daRecordset.assign(size_t(n), -1);
    info->daTabella.assign(info->colonne.size(), -1);
    for (int i = 0; i < n; ++i) {
        const QString& o = m_colonne[size_t(i)].cOrigine;
        if (o.isEmpty())
            continue;
        for (size_t k = 0; k < info->colonne.size(); ++k) {
            if (info->colonne[k].cNome.compare(o, Qt::CaseInsensitive) == 0) {
                info->daRecordset[size_t(i)] = int(k);
                // When two fields share one column, daTabella keeps the first.
                if (info->daTabella[k] < 0)
                    info->daTabella[k] = i;
                break;
            }
        }
        // The rowid itself ("rowid" with no column of that name) is the counter.
        if (info->daRecordset[size_t(i)] < 0 && info->nContatore >= 0 &&
            (o.compare(u"rowid", Qt::CaseInsensitive) == 0 || o.compare(u"_rowid_", Qt::CaseInsensitive) == 0 ||
             o.compare(u"oid", Qt::CaseInsensitive) == 0))
            info->daRecordset[size_t(i)] = info->nContatore;
    }
    m_info = std::move(info);
}

// Returns a prepared statement over the given fields for a write of type cTipo: 'I' inserts, 'U'
// updates, 'D' deletes, and any other letter selects by rowid. Each type and field list is
// prepared only once.
sqlite3_stmt* Recordset::IstruzioneScrittura(char cTipo, const std::vector<int>& campi)
{
    // A run of writes of the same fields takes the same statement, with nothing to build.
    if (m_ultimaScrittura.st && m_ultimaScrittura.cTipo == cTipo && m_ultimaScrittura.campi == campi)
        return m_ultimaScrittura.st;
    // The cache key is the type byte, then each field index as two bytes, low byte first. An 'U'
    // over fields 3 and 260 gives 'U',3,0,4,1.
    QByteArray chiave(1, cTipo);
    for (int i : campi) {
        chiave.append(char(i & 0xFF));
        chiave.append(char((i >> 8) & 0xFF));
    }
    auto it = m_scritture.constFind(chiave);
    if (it != m_scritture.constEnd()) {
        m_ultimaScrittura = {cTipo, campi, *it};
        return *it;
    }
    Connessione& c = ConnessioneAperta();
    const QString t = Identificatore(m_cTabella);
    QString sql;
    if (cTipo == 'I') {
        if (campi.empty()) {
            // An insert with no changed field still adds a row, filled with the table's own
            // defaults.
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t);
        } else {
            QStringList nomi, segni;
            for (int i : campi) {
                nomi << Identificatore(m_colonne[size_t(i)].cOrigine);
                segni << QStringLiteral("?");
            }
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, nomi.join(u','), segni.join(u','));
        }
    } else if (cTipo == 'U') {
        QStringList set;
        for (int i : campi)
            set << Identificatore(m_colonne[size_t(i)].cOrigine) + QStringLiteral("=?");
        // Parameters follow the order of campi, with the rowid last; Update binds them in that
        // same order.
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(t, set.join(u','));
    } else if (cTipo == 'D') {
        sql = QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(t);
    } else {
        QStringList nomi;
        for (int i : campi)
            nomi << Identificatore(m_colonne[size_t(i)].cOrigine);
        // %1 takes the table and %2 the column list, whatever their order in the text.
        sql = QStringLiteral("SELECT %2 FROM %1 WHERE rowid=?").arg(t, nomi.join(u','));
    }
    sqlite3_stmt* st = nullptr;
    const QByteArray u = sql.toUtf8();
    // SQLITE_PREPARE_PERSISTENT tells the engine the statement is meant to be kept and reused.
    const int rc = sqlite3_prepare_v3(interno::Sqlite(c), u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK) {
        const ErroreDatabase e = ErroreMotore(interno::Sqlite(c), rc);
        sqlite3_finalize(st);
        throw e;
    }
    // The statement is stored under its key and also remembered as the last one used.
    m_scritture.insert(chiave, st);
    m_ultimaScrittura = {cTipo, campi, st};
    return st;
}

// Starts editing a new row. The template row is built on the first call and kept in m_info; later
// calls only copy it into the edit buffer and the changed flags.
void Recordset::AddNew()
{
    ControllaScrivibile(-1);
    SalvaPendente();
    CaricaInfoTabella();
    if (!m_info->rigaNuova) {
        const int n = NumeroCampi();
        std::vector<QVariant> valori(static_cast<size_t>(n));
        std::vector<char> cambiati(size_t(n), 0);
        // A new row shows the literal defaults of its table at once; a Yes/No field without
        // one starts as No (it never holds Null).
        for (int i = 0; i < n; ++i) {
            const int k = m_info->daRecordset[size_t(i)];
            if (k < 0)
                continue;
            const InfoTabella::Col& col = m_info->colonne[size_t(k)];
            // A literal default is shown already converted to the field's read mode. A default
            // that is an expression stays empty here and is read back after the insert.
            if (col.vDefault) {
                valori[size_t(i)] = ConvertiGrezzo(*col.vDefault, static_cast<Lettura>(m_colonne[size_t(i)].nLettura));
            } else if (!col.lDefault && col.tipo && col.tipo->tipo == TipoJet::SiNo) {
                valori[size_t(i)] = false;
                // Marking it changed makes the insert write false instead of leaving the value to
                // the table.
                cambiati[size_t(i)] = 1;
            }
        }
        m_info->rigaNuova.emplace(std::move(valori), std::move(cambiati));
    }
    m_buffer = m_info->rigaNuova->first;
    m_cambiati = m_info->rigaNuova->second;
    m_lNuovo = true;
    m_lModificato = false;
}

void Recordset::CancelUpdate()
{
    // Only the edit flags drop; the buffer and the position are left as they are.
    m_lNuovo = m_lModificato = false;
}

// Writes the row being edited: an INSERT for a new row, an UPDATE of the changed fields for an
// existing one, and nothing for an existing row with no changes. Required columns are checked
// first, so a missing value throws before anything reaches the table.
void Recordset::Update()
{
    if (!InModifica())
        return;
    Connessione& c = ConnessioneAperta();
    sqlite3* db = interno::Sqlite(c);
    CaricaInfoTabella();
    const InfoTabella& info = *m_info;

    for (size_t k = 0; k < info.colonne.size(); ++k) {
        const InfoTabella::Col& col = info.colonne[k];
        // The counter is skipped, because the engine assigns it.
        if (!col.tipo || !col.tipo->lRichiesto || int(k) == info.nContatore)
            continue;
        const int i = info.daTabella[k];
        const bool lCambiato = i >= 0 && m_cambiati[size_t(i)];
        bool lVuoto;
        // For a new row, an unchanged required column counts as empty unless it has a default that
        // is not literally NULL. An expression default passes; DEFAULT NULL fails, since its
        // vDefault holds a Null variant. For an existing row, only a change to Null counts as
        // empty.
        if (m_lNuovo)
            lVuoto = lCambiato ? Nullo(m_buffer[i]) : !(col.vDefault ? !Nullo(*col.vDefault) : col.lDefault);
        else
            lVuoto = lCambiato && Nullo(m_buffer[i]);
        if (lVuoto)
            throw ErroreDatabase(edCampoRichiesto,
                                 QStringLiteral("Il campo '%1.%2' è obbligatorio e non può restare vuoto.")
                                     .arg(m_cTabella, col.cNome));
    }

    // The fields written, in a list kept from row to row: a run of writes allocates nothing.
    std::vector<int>& campi = m_campiScritti;
    // Changed fields in field order. This is the order of the statement's columns and of the bound
    // parameters.
    campi.clear();
    const int n = NumeroCampi();
    for (int i = 0; i < n; ++i)
        if (m_cambiati[size_t(i)])
            campi.push_back(i);

    if (m_lNuovo) {
        sqlite3_stmt* st = IstruzioneScrittura('I', campi);
        qint64 id = 0;
        {
            Reimposta r(st);
            int p = 1;
            for (int i : campi)
                LegaValore(st, p++, m_buffer[i]);
            const int rc = sqlite3_step(st);
            if (rc != SQLITE_DONE)
                throw ErroreMotore(db, rc);
            // The new row's rowid, read right after the step.
            id = sqlite3_last_insert_rowid(db);
        }
        // The counter at once, and the defaults that only the engine can compute.
        std::vector<int> daRileggere;
        for (int i = 0; i < n; ++i) {
            if (m_cambiati[size_t(i)])
                continue;
            const int k = info.daRecordset[size_t(i)];
            if (k < 0)
                continue;
            // Unchanged fields get the counter from the new rowid. Those whose default is an
            // expression are listed for a select by that rowid.
            if (k == info.nContatore)
                m_buffer[i] = Intero(id);
            else if (info.colonne[size_t(k)].lDefault && !info.colonne[size_t(k)].vDefault)
                daRileggere.push_back(i);
        }
        if (!daRileggere.empty()) {
            sqlite3_stmt* sel = IstruzioneScrittura('S', daRileggere);
            Reimposta r(sel);
            sqlite3_bind_int64(sel, 1, id);
            // If the select finds no row, the listed fields keep their buffer values.
            if (sqlite3_step(sel) == SQLITE_ROW)
                for (size_t j = 0; j < daRileggere.size(); ++j)
                    m_buffer[daRileggere[j]] = LeggiValore(sel, int(j), static_cast<Lettura>(m_colonne[size_t(daRileggere[j])].nLettura));
        }
        // The buffer becomes a new row after the stored cells, each value kept through Conserva,
        // and the position moves to that row.
        for (const QVariant& v : m_buffer) {
            ValoriRecordset::Cella c;
            c.tipo = tcNullo;
            m_valori.Conserva(c, v);
            m_valori.push_back(c);
        }
        m_rowid.push_back(id);
        m_nPos = RecordCount() - 1;
        m_lEliminato = false;
    } else if (!campi.empty()) {
        sqlite3_stmt* st = IstruzioneScrittura('U', campi);
        // Writing the counter field changes the row's rowid. The new id is tracked here while the
        // WHERE still binds the old one.
        qint64 nuovoId = m_rowid[size_t(m_nPos)];
        {
            Reimposta r(st);
            int p = 1;
            for (int i : campi) {
                LegaValore(st, p++, m_buffer[i]);
                if (info.daRecordset[size_t(i)] == info.nContatore && info.nContatore >= 0)
                    nuovoId = m_buffer[i].toLongLong();
            }
            sqlite3_bind_int64(st, p, m_rowid[size_t(m_nPos)]);
            const int rc = sqlite3_step(st);
            if (rc != SQLITE_DONE)
                throw ErroreMotore(db, rc);
            // No changed row means no row exists under the stored rowid any more.
            if (sqlite3_changes(db) == 0)
                throw ErroreDatabase(edRigaNonTrovata,
                                     QStringLiteral("La riga da salvare non esiste più nella tabella '%1'.").arg(m_cTabella));
        }
        // The fields written keep their new values; the others keep their cells.
        for (int i : campi)
            m_valori.Conserva(m_valori[size_t(m_nPos) * size_t(n) + size_t(i)], m_buffer[size_t(i)]);
        m_rowid[size_t(m_nPos)] = nuovoId;
    }
    m_lNuovo = m_lModificato = false;
    DimenticaCorrente();
}

// Deletes the current row from the table and from the stored cells. On a row still being added, it
// only drops the edit.
void Recordset::Delete()
{
    ControllaScrivibile(-1);
    if (m_lNuovo) {
        CancelUpdate();
        return;
    }
    ControllaCorrente();
    m_lModificato = false;
    Connessione& c = ConnessioneAperta();
    sqlite3_stmt* st = IstruzioneScrittura('D', {});
    {
        Reimposta r(st);
        sqlite3_bind_int64(st, 1, m_rowid[size_t(m_nPos)]);
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE)
            throw ErroreMotore(interno::Sqlite(c), rc);
        if (sqlite3_changes(interno::Sqlite(c)) == 0)
            throw ErroreDatabase(edRigaNonTrovata,
                                 QStringLiteral("La riga da eliminare non esiste più nella tabella '%1'.").arg(m_cTabella));
    }
    const int n = NumeroCampi();
    // Removes the row's n cells and its rowid, keeping the two stores aligned.
    m_valori.erase(size_t(m_nPos) * size_t(n), size_t(n));
    m_rowid.erase(size_t(m_nPos), 1);
    DimenticaCorrente();
    // Stays set until a later search through CercaAvanti clears it.
    m_lEliminato = true;
}

// Reloads the rows after dropping any edit. A failed read throws with the code and message that
// Leggi fills in.
void Recordset::Requery()
{
    m_lNuovo = m_lModificato = false;
    int n = 0;
    QString e, t;
    if (!Leggi(&n, &e, &t))
        throw ErroreDatabase(n, e);
}

} // namespace qv
