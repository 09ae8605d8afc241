// The recordset: the reading of its statement, its rows, the moves between them and the
// fields of the current row. Its writes, its Find and the collection by name are in the
// kxRecordset*.cpp files beside this one.
#include "core/kxRecordset.h"

#include "core/kxRecordsetInterno.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>

namespace qv {

using namespace interno;

// ---------------------------------------------------------------------------------------------
// Reading the statement: can its rows be written back to one table?
// ---------------------------------------------------------------------------------------------

namespace {

// One lexical piece of the statement: nInizio is its first character and nFine is one past its
// last. nProfondita is the parenthesis depth it sits at. lParola marks a bare word, as opposed to
// a quoted name, a string or punctuation.
struct Token {
    int nInizio = 0;
    int nFine = 0;
    int nProfondita = 0;
    bool lParola = false;
};

// Splits SQL into tokens for ConRowid. Whitespace and comments produce nothing. A quoted string or
// identifier becomes one non-word token. A word starts with a letter or "_" and may go on with
// letters, digits, "_" or "$". Any other character is a token of its own. An unterminated quote or
// comment runs to the end of the text.
std::vector<Token> Tokens(const QString& s)
{
    std::vector<Token> t;
    const int n = int(s.size());
    int p = 0, prof = 0;
    // Returns the index just past the first c found from i, or n when there is none.
    auto chiude = [&](int i, QChar c) {
        while (i < n && s[i] != c)
            ++i;
        return i < n ? i + 1 : n;
    };
    while (p < n) {
        const QChar c = s[p];
        if (c.isSpace()) {
            ++p;
        } else if (c == u'-' && p + 1 < n && s[p + 1] == u'-') {
            p = chiude(p, u'\n');
        } else if (c == u'/' && p + 1 < n && s[p + 1] == u'*') {
            const int f = int(s.indexOf(QStringLiteral("*/"), p + 2));
            p = f < 0 ? n : f + 2;
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            // Only brackets close with a different character; for the three quote forms the
            // closing mark is the opening one.
            const QChar fine = c == u'[' ? QChar(u']') : c;
            int i = p + 1;
            for (;;) {
                i = chiude(i, fine);
                // A doubled quote stays inside the token. For 'it''s', the first stop falls on the
                // second of the two quotes, so the scan goes on to the true closing quote.
                if (i < n && fine != u']' && s[i] == fine) {  // doubled quote
                    ++i;
                    continue;
                }
                break;
            }
            t.push_back({p, i, prof, false});
            p = i;
        } else if (c.isLetter() || c == u'_') {
            int i = p + 1;
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'_' || s[i] == u'$'))
                ++i;
            t.push_back({p, i, prof, true});
            p = i;
        } else {
            // The depth drops before ")" is pushed and rises only after "(" is pushed. As a result
            // both parentheses of a pair carry the depth of the text around them.
            if (c == u')')
                --prof;
            t.push_back({p, p + 1, prof, false});
            if (c == u'(')
                ++prof;
            ++p;
        }
    }
    return t;
}

} // namespace

namespace interno {

// Returns true when the rows can be written back through rowid. The statement must start with
// SELECT, optionally followed by ALL. No top-level word may be DISTINCT, GROUP, HAVING, UNION,
// INTERSECT, EXCEPT or VALUES, and no aggregate name may be directly followed by "(". Words inside
// parentheses, such as subqueries and function arguments, are ignored. pRisultato is written only
// on success.
bool ConRowid(const QString& cSql, QString* pRisultato)
{
    const std::vector<Token> t = Tokens(cSql);
    auto parola = [&](const Token& k) { return QStringView(cSql).mid(k.nInizio, k.nFine - k.nInizio); };
    auto e = [&](const Token& k, QStringView w) { return k.lParola && parola(k).compare(w, Qt::CaseInsensitive) == 0; };
    if (t.empty() || !e(t[0], u"SELECT"))
        return false;
    int nInserimento = t[0].nFine;
    if (t.size() > 1 && e(t[1], u"ALL"))
        nInserimento = t[1].nFine;
    static const char16_t* const vietate[] = {u"DISTINCT", u"GROUP", u"HAVING", u"UNION", u"INTERSECT", u"EXCEPT", u"VALUES"};
    static const char16_t* const aggregati[] = {u"COUNT", u"SUM", u"MIN", u"MAX", u"AVG", u"TOTAL", u"GROUP_CONCAT"};
    for (size_t i = 0; i < t.size(); ++i) {
        const Token& k = t[i];
        if (!k.lParola || k.nProfondita != 0)
            continue;
        for (const char16_t* v : vietate)
            if (e(k, v))
                return false;
        // The next token is tested, not the next character, so "count (x)" with a space is refused
        // just like "count(x)".
        if (i + 1 < t.size() && cSql[t[i + 1].nInizio] == u'(')
            for (const char16_t* a : aggregati)
                if (e(k, a))
                    return false;
    }
    *pRisultato = cSql.left(nInserimento) + QStringLiteral(" rowid AS qv_rowid_,") + cSql.mid(nInserimento);
    return true;
}

QString IstruzioneDi(const QString& cSql)
{
    // Only a lone identifier, possibly padded with spaces, counts as a table name to expand; any
    // other text is treated as a statement already.
    static const QRegularExpression reTabella(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*$"));
    const auto m = reTabella.match(cSql);
    if (m.hasMatch())
        return QStringLiteral("SELECT * FROM ") + Identificatore(m.captured(1));
    return cSql;
}

} // namespace interno

namespace {

[[noreturn]] void NessunRecordCorrente()
{
    throw ErroreDatabase(edNessunRecordCorrente,
                         QStringLiteral("Nessun record corrente: il recordset è all'inizio o alla fine delle righe, "
                                        "oppure il record è stato eliminato."));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Recordset
// ---------------------------------------------------------------------------------------------

Recordset::Recordset() = default;

Recordset::~Recordset()
{
    for (sqlite3_stmt* st : std::as_const(m_scritture))
        sqlite3_finalize(st);
}

Connessione& Recordset::ConnessioneAperta() const
{
    if (!m_conn || !m_conn->Aperta())
        throw ErroreDatabase(edConnessioneChiusa,
                             QStringLiteral("La connessione '%1' del recordset '%2' è chiusa.").arg(m_cConnessione, m_cNome));
    return *m_conn;
}

// Runs the statement and replaces the rows only on full success. On any failure it returns false
// with the number and description filled in. The earlier columns, rows and position stay as they
// were.
bool Recordset::Leggi(int* pNumero, QString* pErrore, QString* pTabellaMancante)
{
    if (!m_conn || !m_conn->Aperta()) {
        *pNumero = edElementoMancante;
        *pErrore = QStringLiteral("La connessione '%1' non è aperta.").arg(m_cConnessione);
        return false;
    }
    Connessione& c = *m_conn;
    sqlite3* db = interno::Sqlite(c);
    // For an engine message "no such table: main.Fondi", pTabellaMancante gets "Fondi". Other
    // errors leave it untouched.
    auto errore = [&](int rc) {
        const ErroreDatabase e = ErroreMotore(db, rc);
        *pNumero = e.Numero();
        *pErrore = e.Descrizione();
        static const QString cManca = QStringLiteral("no such table: ");
        const QString cMotore = QString::fromUtf8(sqlite3_errmsg(db));
        if (cMotore.startsWith(cManca)) {
            QString t = cMotore.mid(cManca.size()).trimmed();
            if (t.startsWith(QStringLiteral("main."), Qt::CaseInsensitive))
                t = t.mid(5);
            *pTabellaMancante = t;
        }
        return false;
    };

    int rc = SQLITE_OK;
    sqlite3_stmt* st = nullptr;
    bool lRowid = false;
    QString cTabella;
    QString cConRowid;
    // The rowid form is tried first, unless the recordset is read-only. Column 0 must come from a
    // table, and every other column must come from that same table or from no table (an
    // expression). Otherwise the plain statement is prepared instead and the recordset is not
    // updatable.
    if (!m_lSolaLettura && ConRowid(m_cSql, &cConRowid)) {
        st = interno::Prepara(c, cConRowid, &rc);
        if (st) {
            const char* t0 = sqlite3_column_table_name(st, 0);
            lRowid = t0 != nullptr;
            if (lRowid) {
                cTabella = QString::fromUtf8(t0);
                const int n = sqlite3_column_count(st);
                for (int i = 1; i < n && lRowid; ++i) {
                    const char* ti = sqlite3_column_table_name(st, i);
                    lRowid = !ti || cTabella.compare(QString::fromUtf8(ti), Qt::CaseInsensitive) == 0;
                }
            }
            if (!lRowid)
                st = nullptr;
        }
    }
    if (!st) {
        st = interno::Prepara(c, m_cSql, &rc);
        if (!st)
            return errore(rc);
    }
    Reimposta reimposta(st);
    // The engine reports the highest parameter index, so a statement using ?1 and ?3 expects three
    // values.
    if (m_parametri.size() != sqlite3_bind_parameter_count(st)) {
        *pNumero = SQLITE_RANGE;
        *pErrore = QStringLiteral("L'istruzione attende %1 valori, ne sono stati dati %2.")
                       .arg(sqlite3_bind_parameter_count(st))
                       .arg(m_parametri.size());
        return false;
    }
    for (int i = 0; i < m_parametri.size(); ++i)
        LegaValore(st, i + 1, m_parametri[i]);

    // Skipping the inserted rowid column keeps field 0 as the first column the caller wrote.
    const int nPrimo = lRowid ? 1 : 0;
    const int nCampi = sqlite3_column_count(st) - nPrimo;
    std::vector<Colonna> colonne(size_t(qMax(0, nCampi)));
    std::vector<Lettura> letture(colonne.size());
    for (int i = 0; i < nCampi; ++i) {
        Colonna& k = colonne[size_t(i)];
        k.cNomeUtf8 = QByteArray(sqlite3_column_name(st, i + nPrimo));
        k.cNome = QString::fromUtf8(k.cNomeUtf8);
        // An all-ASCII name has the same bytes in Latin-1 and UTF-8, which lets IndiceCampo
        // compare a Latin-1 name byte for byte.
        k.lNomeAscii = std::all_of(k.cNomeUtf8.cbegin(), k.cNomeUtf8.cend(), [](char c) { return uchar(c) < 0x80; });
        // Only table columns of an updatable read get an origin. An empty cOrigine is what
        // ControllaScrivibile treats as a computed field.
        if (lRowid && sqlite3_column_table_name(st, i + nPrimo))
            k.cOrigine = QString::fromUtf8(sqlite3_column_origin_name(st, i + nPrimo));
        k.tipo = TipoDaDichiarato(sqlite3_column_decltype(st, i + nPrimo));
        letture[size_t(i)] = LetturaDi(k.tipo);
        // Both start equal; ApplicaTipo changes only nLettura. A difference therefore means the
        // stored cells still need converting when read.
        k.nLettura = k.nLetta = static_cast<unsigned char>(letture[size_t(i)]);
    }

    // The values stay as the engine gave them until they are read.
    ValoriRecordset valori;
    BlocchiRecordset<qint64> rowid;
    // Cells are stored row by row: cell (r, i) sits at r * nCampi + i, which is how Campo and
    // ValoreCella find them. The rowid is 0 when the recordset is not updatable.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        rowid.push_back(lRowid ? sqlite3_column_int64(st, 0) : 0);
        for (int i = 0; i < nCampi; ++i)
            valori.push_back(LeggiCella(st, i + nPrimo, letture[size_t(i)], valori));
    }
    if (rc != SQLITE_DONE)
        return errore(rc);

    m_colonne = std::move(colonne);
    m_valori = std::move(valori);
    m_rowid = std::move(rowid);
    m_lAggiornabile = lRowid;
    m_cTabella = cTabella;
    m_info.reset();
    m_nPos = 0;
    m_lEliminato = false;
    m_lNuovo = m_lModificato = false;
    m_corrente.assign(m_colonne.size(), QVariant());
    m_rigaCorrente.assign(m_colonne.size(), -1);
    // Types declared earlier with DichiaraTipo are applied again, by name, to the fresh columns. A
    // name the new statement no longer has is skipped.
    for (const auto& [cCampo, tipo] : std::as_const(m_tipiDichiarati)) {
        const int i = IndiceCampo(cCampo);
        if (i >= 0)
            ApplicaTipo(i, tipo);
    }
    return true;
}

// The position runs from -1 (before the first row) to the row count (past the last), and an empty
// recordset is at both ends.
bool Recordset::Eof() const { return m_rowid.empty() || m_nPos >= RecordCount(); }
bool Recordset::Bof() const { return m_rowid.empty() || m_nPos < 0; }

// Every move first writes a pending edit through Update, so a move can throw from that write.
void Recordset::SalvaPendente()
{
    if (InModifica())
        Update();
}

void Recordset::MoveFirst()
{
    SalvaPendente();
    m_nPos = 0;
    m_lEliminato = false;
}

void Recordset::MoveLast()
{
    SalvaPendente();
    m_nPos = RecordCount() - 1;
    m_lEliminato = false;
}

// When m_lEliminato is set, the current position already shows the following row, so this MoveNext
// only clears the flag.
void Recordset::MoveNext()
{
    SalvaPendente();
    if (m_lEliminato) {
        // The row after the deleted one has taken its place.
        m_lEliminato = false;
        return;
    }
    if (Eof())
        NessunRecordCorrente();
    ++m_nPos;
}

void Recordset::MovePrevious()
{
    SalvaPendente();
    // After a deletion the step back is allowed even at the start.
    if (Bof() && !m_lEliminato)
        NessunRecordCorrente();
    m_lEliminato = false;
    --m_nPos;
}

void Recordset::VaiA(int nIndice)
{
    SalvaPendente();
    // Both edges are accepted, so a caller can place the recordset before the first row or after
    // the last.
    if (nIndice < -1 || nIndice > RecordCount())
        NessunRecordCorrente();
    m_nPos = nIndice;
    m_lEliminato = false;
}

// Also serves as the range check of TipoCampo, Campo and ImpostaCampo, which call it only for its
// throw.
QString Recordset::NomeCampo(int nIndice) const
{
    if (nIndice < 0 || nIndice >= NumeroCampi())
        throw ErroreDatabase(edElementoMancante, QStringLiteral("Il recordset '%1' non ha il campo %2.").arg(m_cNome).arg(nIndice));
    return m_colonne[size_t(nIndice)].cNome;
}

std::optional<TipoDichiarato> Recordset::TipoCampo(int nIndice) const
{
    NomeCampo(nIndice);
    return m_colonne[size_t(nIndice)].tipo;
}

// Returns -1 when there are no fields or no match. The search makes up to three passes.
int Recordset::IndiceCampo(QAnyStringView cCampo) const
{
    // The name as the statement spells it is the usual case and the cheap one: its bytes are
    // compared with the name kept in the caller's encoding, from the field found last on (a
    // run of writes names the same field again, a loop reads the fields in turn).
    const int n = NumeroCampi();
    if (n == 0)
        return -1;
    const int nInizio = m_nUltimoCampo < n ? m_nUltimoCampo : 0;
    const auto uguali = [](const void* a, qsizetype na, const void* b, qsizetype nb) {
        return na == nb && std::memcmp(a, b, size_t(na)) == 0;
    };
    const int nTrovato = cCampo.visit([&](auto v) {
        // The scan wraps around from the last field found: with five fields and the last one found
        // at 3, the order is 3, 4, 0, 1, 2.
        for (int k = 0, i = nInizio; k < n; ++k, i = i + 1 < n ? i + 1 : 0) {
            const Colonna& c = m_colonne[size_t(i)];
            bool lUguale;
            if constexpr (std::is_same_v<decltype(v), QStringView>)
                lUguale = uguali(c.cNome.utf16(), c.cNome.size() * 2, v.utf16(), v.size() * 2);
            else if constexpr (std::is_same_v<decltype(v), QLatin1StringView>)
                lUguale = c.lNomeAscii && uguali(c.cNomeUtf8.constData(), c.cNomeUtf8.size(), v.data(), v.size());
            else
                lUguale = uguali(c.cNomeUtf8.constData(), c.cNomeUtf8.size(), v.data(), v.size());
            if (lUguale)
                return i;
        }
        return -1;
    });
    if (nTrovato >= 0)
        return m_nUltimoCampo = nTrovato;
    // A name spelt in a different encoding, such as a Latin-1 name with accented letters, is found
    // here.
    for (int i = 0; i < n; ++i)
        if (QAnyStringView::compare(m_colonne[size_t(i)].cNome, cCampo, Qt::CaseSensitive) == 0)
            return m_nUltimoCampo = i;
    // A match that differs only in case is returned without becoming the starting point of the
    // next search.
    for (int i = 0; i < n; ++i)
        if (QAnyStringView::compare(m_colonne[size_t(i)].cNome, cCampo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Recordset::IndiceObbligatorio(QAnyStringView cCampo) const
{
    const int i = IndiceCampo(cCampo);
    if (i < 0)
        throw ErroreDatabase(edElementoMancante,
                             QStringLiteral("Il campo '%1' non è nel recordset '%2'.").arg(cCampo.toString(), m_cNome));
    return i;
}

void Recordset::ControllaCorrente() const
{
    if (m_lEliminato || Eof() || Bof())
        NessunRecordCorrente();
}

const QVariant& Recordset::Campo(QAnyStringView cCampo) const { return Campo(IndiceObbligatorio(cCampo)); }

// While a row is being added or edited, the edit buffer answers without any check on the position.
// Otherwise each field keeps one variant together with the row it was made for. The returned
// reference therefore changes once the same field is read on another row.
const QVariant& Recordset::Campo(int nIndice) const
{
    if (nIndice < 0 || nIndice >= NumeroCampi())
        NomeCampo(nIndice);
    if (m_lNuovo || m_lModificato)
        return m_buffer[size_t(nIndice)];
    ControllaCorrente();
    // A value is made once per row it is read on.
    int& nRiga = m_rigaCorrente[size_t(nIndice)];
    QVariant& v = m_corrente[size_t(nIndice)];
    if (nRiga != m_nPos) {
        const ValoriRecordset::Cella& c = m_valori[size_t(m_nPos) * size_t(NumeroCampi()) + size_t(nIndice)];
        const Colonna& k = m_colonne[size_t(nIndice)];
        // Stored variants and fields whose type has changed go through ValoreCella for conversion.
        // Plain cells are written straight into the kept variant.
        if (c.tipo == tcConservato || k.nLettura != k.nLetta)
            v = ValoreCella(size_t(m_nPos), nIndice);
        else
            CellaInVariante(v, c);
        nRiga = m_nPos;
    }
    return v;
}

// Builds the value of one cell without touching the per-field cache; ImpostaCampo uses it to copy
// a whole row.
QVariant Recordset::ValoreCella(size_t nRiga, int nCampo) const
{
    const ValoriRecordset::Cella& c = m_valori[nRiga * size_t(NumeroCampi()) + size_t(nCampo)];
    if (c.tipo == tcConservato)
        return m_valori.Conservato(c);
    const Colonna& k = m_colonne[size_t(nCampo)];
    if (k.nLettura != k.nLetta)
        return ConvertiGrezzo(VarianteCella(c), static_cast<Lettura>(k.nLettura));
    return VarianteCella(c);
}

void Recordset::DimenticaCorrente() const
{
    std::fill(m_rigaCorrente.begin(), m_rigaCorrente.end(), -1);
}

// With a negative index only the recordset as a whole is checked.
void Recordset::ControllaScrivibile(int nIndice) const
{
    if (!m_lAggiornabile || m_lSolaLettura)
        throw ErroreDatabase(edNonAggiornabile, QStringLiteral("Il recordset '%1' non è aggiornabile.").arg(m_cNome));
    if (nIndice >= 0 && m_colonne[size_t(nIndice)].cOrigine.isEmpty())
        throw ErroreDatabase(edCampoNonAggiornabile,
                             QStringLiteral("Il campo '%1' è calcolato e non può essere modificato.")
                                 .arg(m_colonne[size_t(nIndice)].cNome));
}

void Recordset::ImpostaCampo(QAnyStringView cCampo, const QVariant& vValore)
{
    ImpostaCampo(IndiceObbligatorio(cCampo), vValore);
}

// The value is converted to the field's declared type before storing. On the first change to an
// existing row, the whole row is copied into m_buffer and m_cambiati is cleared. Each later set
// only overwrites its field and marks it.
void Recordset::ImpostaCampo(int nIndice, const QVariant& vValore)
{
    NomeCampo(nIndice);
    ControllaScrivibile(nIndice);
    if (!m_lNuovo)
        ControllaCorrente();
    const Colonna& k = m_colonne[size_t(nIndice)];
    QVariant v = k.tipo ? ConvertiPerCampo(vValore, *k.tipo, m_cTabella, k.cOrigine) : vValore;
    if (!m_lNuovo && !m_lModificato) {
        const int n = NumeroCampi();
        m_buffer.resize(size_t(n));
        for (int i = 0; i < n; ++i)
            m_buffer[size_t(i)] = ValoreCella(size_t(m_nPos), i);
        m_cambiati.assign(size_t(n), 0);
        m_lModificato = true;
    }
    m_buffer[size_t(nIndice)] = std::move(v);
    m_cambiati[size_t(nIndice)] = 1;
}

void Recordset::ApplicaTipo(int nIndice, TipoJet tipo)
{
    Colonna& k = m_colonne[size_t(nIndice)];
    TipoDichiarato t;
    t.tipo = tipo;
    // A declared text type gets a width of 255; every other type gets 0.
    t.nLarghezza = tipo == TipoJet::Testo ? 255 : 0;
    k.tipo = t;
    const Lettura l = LetturaDi(t);
    k.nLettura = static_cast<unsigned char>(l);
    if (m_info)
        m_info->rigaNuova.reset();
    // The cells read from the engine convert when read; values already written convert now.
    const int n = NumeroCampi();
    // Stored variants are converted now. Engine cells convert when read, because nLettura now
    // differs from nLetta.
    for (qsizetype r = 0; r < qsizetype(m_rowid.size()); ++r) {
        const ValoriRecordset::Cella& c = m_valori[size_t(r * n + nIndice)];
        if (c.tipo == tcConservato) {
            QVariant& v = m_valori.Conservato(c);
            v = ConvertiGrezzo(v, l);
        }
    }
    DimenticaCorrente();
}

// Only a computed field with no type of its own accepts a declared type. A second declaration of
// the same field returns early because a type is already set, so m_tipiDichiarati gains no
// duplicate. The entry lets Leggi apply the type again after each read.
void Recordset::DichiaraTipo(QAnyStringView cCampo, TipoJet tipo)
{
    const int i = IndiceObbligatorio(cCampo);
    if (!m_colonne[size_t(i)].cOrigine.isEmpty() || m_colonne[size_t(i)].tipo)
        return;  // a field of a table keeps its own type
    m_tipiDichiarati.append({m_colonne[size_t(i)].cNome, tipo});
    ApplicaTipo(i, tipo);
}

} // namespace qv
