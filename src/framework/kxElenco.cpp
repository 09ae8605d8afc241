/*
 * Shows a database query as a read-only list. kxElenco keeps the parts of a SELECT statement,
 * their parameters and a chosen order, opens them as a named static recordset on a connection, and
 * copies every row into ModelloElenco, a Qt table model that turns values into text through each
 * column's format. Ordering, searching, filtering and rereading all reopen the recordset through
 * ApriSorgente, which records the statement and parameters that opened in m_cSorgente and
 * m_parametri. When a reopen fails, Ripristina brings back the previous statement, filter flag and
 * row. Each move of the current row is announced through RigaCorrenteCambiata.
 */
#include "framework/kxElenco.h"

#include "core/Importo.h"
#include "core/kxDatabase.h"
#include "core/kxFormatoNumero.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxRecordset.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <exception>

namespace qv {

namespace {

// Column widths are worked out in twips. LarghezzeColonnePixel converts pixels to twips with this
// factor and converts the results back.
constexpr int TWIPS_PER_PIXEL = 15;

// ---- Texts of values ------------------------------------------------------------------------

// A number through a list column's number format; none for a value that is no number.
std::optional<QString> TestoNumeroFormato(const QVariant& v, const QString& cFormato)
{
    // Amounts take the format directly, so their exact value is used instead of going through
    // double.
    if (v.metaType() == QMetaType::fromType<Importo>())
        return FormattaConFormato(v.value<Importo>(), cFormato);
    const int t = v.metaType().id();
    // Strings and booleans are refused even when they would convert to a number, so text such as
    // "12" or true never gets a number format and falls back to the default texts of
    // TestoValoreElenco.
    if (t == QMetaType::QString || t == QMetaType::Bool)
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return FormattaConFormato(d, cFormato);
}

// A list column's date format (d, m, y, h, n, s) in the form QDateTime reads; empty when the
// text is no date format.
QString FormatoDataQt(const QString& cFormato)
{
    // A format counts as a date format only when it has d, m or y and holds no # or 0 digit
    // placeholder. So "#,##0.00" is left to the number path, while "dd/mm/yyyy" becomes
    // "dd/MM/yyyy".
    static const QRegularExpression reData(QStringLiteral("[dmy]"), QRegularExpression::CaseInsensitiveOption);
    if (!cFormato.contains(reData) || cFormato.contains(u'#') || cFormato.contains(u'0'))
        return QString();
    QString r;
    QChar cPrecedente;
    // Each run of one letter, case ignored, is translated as a whole. Tracing "dd/mm/yy hh:nn": dd
    // gives dd, / is copied, mm gives MM because the last letter was d, yy gives yy, the space is
    // copied, hh gives HH, : is copied, and nn gives mm. The result is "dd/MM/yy HH:mm".
    for (qsizetype i = 0; i < cFormato.size();) {
        const QChar c = cFormato[i].toLower();
        qsizetype n = 1;
        while (i + n < cFormato.size() && cFormato[i + n].toLower() == c)
            ++n;
        switch (c.unicode()) {
        case 'd': r += QString(n, u'd'); break;
        // One or two y give a two-digit year; three or more give the four-digit year.
        case 'y': r += n >= 3 ? QStringLiteral("yyyy") : QStringLiteral("yy"); break;
        // An m run right after an h run means minutes, as in "h:mm"; otherwise it means the month.
        // cPrecedente only tracks letters, so a separator between h and m does not break the rule.
        case 'm': r += QString(n, cPrecedente == u'h' ? u'm' : u'M'); break;
        case 'n': r += QString(n, u'm'); break;
        case 'h': r += QString(n, u'H'); break;
        case 's': r += QString(n, u's'); break;
        default:
            // Any other letter is quoted so QDateTime prints it literally instead of reading it as
            // one of its own format letters.
            if (c.isLetter())
                r += u'\'' + cFormato.mid(i, n) + u'\'';
            else
                r += cFormato.mid(i, n);
            break;
        }
        if (c.isLetter())
            cPrecedente = c;
        i += n;
    }
    return r;
}

// Dates become the start of their day. Strings are tried as an ISO date first and then as an ISO
// date-time. Any other type gives an invalid QDateTime, so the caller falls back to the default
// text.
QDateTime ComeDataOra(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate().startOfDay();
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        const QDate d = QDate::fromString(s, Qt::ISODate);
        if (d.isValid())
            return d.startOfDay();
        return QDateTime::fromString(s, Qt::ISODate);
    }
    default: return {};
    }
}

// ---- Search ------------------------------------------------------------------------------------


bool Nullo(const QVariant& v) { return !v.isValid() || v.isNull(); }


// True when the first column of the order is descending.
bool OrdineDiscendente(const QString& cOrdine)
{
    // Only the first entry of a comma-separated ORDER BY list is checked. "Nome DESC, Id" counts
    // as descending; "Nome, Id DESC" does not.
    static const QRegularExpression desc(QStringLiteral("\\s+DESC$"), QRegularExpression::CaseInsensitiveOption);
    return cOrdine.section(u',', 0, 0).trimmed().contains(desc);
}

// The LIKE pattern of "contains the text", its wildcards taken literally.
QString ModelloContiene(const QString& cTesto)
{
    // The backslash is escaped too, matching the ESCAPE '\' clause that Cerca adds. For example,
    // "10%_a" becomes "%10\%\_a%".
    QString c;
    for (const QChar ch : cTesto) {
        if (ch == u'\\' || ch == u'%' || ch == u'_')
            c += u'\\';
        c += ch;
    }
    return u'%' + c + u'%';
}

} // namespace

// Null or invalid values give empty text. A non-empty format is tried first as a date format, then
// as a number format. When neither fits (a non-date value under a date format, or a non-number),
// the default text for the value's type is used.
QString TestoValoreElenco(const QVariant& v, const QString& cFormato)
{
    if (Nullo(v))
        return QString();
    if (!cFormato.isEmpty()) {
        const QString cData = FormatoDataQt(cFormato);
        if (!cData.isEmpty()) {
            const QDateTime d = ComeDataOra(v);
            if (d.isValid())
                return QLocale(QLocale::Italian, QLocale::Italy).toString(d, cData);
        } else if (const auto c = TestoNumeroFormato(v, cFormato)) {
            return *c;
        }
    }
    // Without a usable format, amounts are shown with two decimals.
    if (v.metaType() == QMetaType::fromType<Importo>())
        return TestoImportoGriglia(v.value<Importo>(), 2);
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        // A date-time at exactly midnight shows only the date, so dates stored as date-times don't
        // show 00:00:00.
        if (d.time() == QTime(0, 0))
            return d.toString(QStringLiteral("dd/MM/yyyy"));
        return d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("Sì") : QStringLiteral("No");
    case QMetaType::Double:
    case QMetaType::Float:
        // Up to 15 significant digits, with a decimal comma; for example, 1234.5 gives "1234,5".
        return QString::number(v.toDouble(), 'g', 15).replace(u'.', u',');
    default:
        return v.toString();
    }
}

int ConfrontaTestoElenco(const QString& a, const QString& b) { return ConfrontaTesti(a, b); }

// ---- Model ---------------------------------------------------------------------------------------

ModelloElenco::ModelloElenco(QObject* parent) : QAbstractTableModel(parent) {}

int ModelloElenco::rowCount(const QModelIndex& parent) const
{
    // The table is flat: the row count comes from m_id, and any valid parent has no children.
    return parent.isValid() ? 0 : int(m_id.size());
}

int ModelloElenco::columnCount(const QModelIndex& parent) const
{
    // Columns are the shown ones, m_mostrate. Ricarica fills these from the recordset's fields
    // when no columns are configured.
    return parent.isValid() ? 0 : int(m_mostrate.size());
}

QVariant ModelloElenco::Valore(int nRiga, int nColonna) const
{
    if (nRiga < 0 || nRiga >= rowCount() || nColonna < 0 || nColonna >= columnCount())
        return {};
    // m_valori is row-major with one slot per shown column. Row 2, column 1 of a 3-column list is
    // at 2*3+1 = 7.
    return m_valori[size_t(nRiga) * size_t(m_mostrate.size()) + size_t(nColonna)];
}

QString ModelloElenco::Testo(int nRiga, int nColonna) const
{
    if (nColonna < 0 || nColonna >= columnCount())
        return QString();
    return TestoValoreElenco(Valore(nRiga, nColonna), m_mostrate[nColonna].cFormato);
}

qint64 ModelloElenco::Id(int nRiga) const
{
    // Rows out of range give Id 0, the same value Ricarica stores when the recordset has no Id
    // field.
    return nRiga >= 0 && nRiga < rowCount() ? m_id[size_t(nRiga)] : 0;
}

QVariant ModelloElenco::data(const QModelIndex& indice, int nRuolo) const
{
    if (!indice.isValid() || indice.row() >= rowCount() || indice.column() >= columnCount())
        return {};
    switch (nRuolo) {
    case Qt::DisplayRole:
        return Testo(indice.row(), indice.column());
    case Qt::TextAlignmentRole: {
        // nAllineamento 1 means right, 2 means centred, and any other value means left. Every cell
        // is also vertically centred.
        const int n = m_mostrate[indice.column()].nAllineamento;
        const Qt::Alignment a = n == 1 ? Qt::AlignRight : n == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
        return QVariant::fromValue(a | Qt::AlignVCenter);
    }
    // RuoloValore returns the raw field value rather than its text, and RuoloId returns the row's
    // Id.
    case RuoloValore:
        return Valore(indice.row(), indice.column());
    case RuoloId:
        return Id(indice.row());
    default:
        return {};
    }
}

QVariant ModelloElenco::headerData(int nSezione, Qt::Orientation orientamento, int nRuolo) const
{
    if (orientamento != Qt::Horizontal || nRuolo != Qt::DisplayRole || nSezione < 0 || nSezione >= columnCount())
        return QAbstractTableModel::headerData(nSezione, orientamento, nRuolo);
    return m_mostrate[nSezione].cIntestazione;
}

Qt::ItemFlags ModelloElenco::flags(const QModelIndex& indice) const
{
    return indice.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ModelloElenco::ImpostaColonne(const QList<ColonnaElenco>& aColonne)
{
    // Setting the columns drops every row. Rows come back only through Ricarica, which
    // kxElenco::ImpostaColonne calls when the list is open.
    beginResetModel();
    m_colonne = aColonne;
    m_mostrate = aColonne;
    m_valori.clear();
    m_id.clear();
    endResetModel();
}

void ModelloElenco::Ricarica(Recordset* rs)
{
    beginResetModel();
    // Each reload starts again from the configured columns, so columns taken from a previous
    // recordset's fields don't linger.
    m_mostrate = m_colonne;
    m_valori.clear();
    m_id.clear();
    // A null recordset leaves an empty model that shows the configured columns.
    if (rs) {
        // With no configured columns, every field of the recordset is shown, headed by its field
        // name.
        if (m_mostrate.isEmpty())
            for (int i = 0; i < rs->NumeroCampi(); ++i) {
                ColonnaElenco c;
                c.cIntestazione = c.cCampo = rs->NomeCampo(i);
                m_mostrate.append(c);
            }
        // Field indexes are resolved once. A column whose field is missing gets -1 here and an
        // invalid value in every row.
        std::vector<int> campi;
        for (const ColonnaElenco& c : std::as_const(m_mostrate))
            campi.push_back(rs->IndiceCampo(c.cCampo));
        const int nId = rs->IndiceCampo(u"Id");
        // Copying the rows moves the cursor, so the starting position is restored afterwards. The
        // current row does not change because of a reload.
        const int nPosizione = rs->Posizione();
        const int nRighe = rs->RecordCount();
        m_valori.reserve(size_t(nRighe) * campi.size());
        m_id.reserve(size_t(nRighe));
        for (int r = 0; r < nRighe; ++r) {
            rs->VaiA(r);
            for (int n : campi)
                m_valori.push_back(n >= 0 ? rs->Campo(n) : QVariant());
            m_id.push_back(nId >= 0 ? rs->Campo(nId).toLongLong() : 0);
        }
        rs->VaiA(nPosizione);
    }
    endResetModel();
}

// ---- List ------------------------------------------------------------------------------------------

kxElenco::kxElenco(QObject* parent) : QObject(parent), m_modello(new ModelloElenco(this)) {}

kxElenco::~kxElenco()
{
    // Exceptions are swallowed because a destructor that throws would end the program.
    try {
        if (!m_cNome.isEmpty() && RecordsetAperto(m_cNome))
            ChiudiRecordset(m_cNome);
    } catch (const std::exception&) {
    }
}

void kxElenco::Imposta(const ConfigurazioneMenu& cfg)
{
    // Only the column change reloads at once. The new statement and keys take effect at the next
    // Apri or reread.
    ImpostaIstruzione(cfg.cSqlSelect, cfg.cSqlFrom, cfg.cSqlWhere, cfg.aParametriFrom, cfg.aParametriWhere);
    ImpostaChiaviRicerca(cfg.aChiaviRicerca);
    ImpostaColonne(cfg.aColonne);
}

void kxElenco::ImpostaIstruzione(const QString& cSelect, const QString& cFrom, const QString& cWhere,
                                 const QVariantList& aParametriFrom, const QVariantList& aParametriWhere)
{
    m_cSqlSelect = cSelect;
    m_cSqlFrom = cFrom;
    m_cSqlWhere = cWhere;
    m_aParametriFrom = aParametriFrom;
    m_aParametriWhere = aParametriWhere;
}

void kxElenco::ImpostaChiaviRicerca(const QStringList& aChiavi)
{
    m_aChiavi = aChiavi;
    // The first search key becomes the starting order. OrdinaElenco numbers the keys from 1.
    m_cOrdine = aChiavi.isEmpty() ? QString() : aChiavi.first();
}

void kxElenco::ImpostaColonne(const QList<ColonnaElenco>& aColonne)
{
    m_modello->ImpostaColonne(aColonne);
    // When the list is closed, the columns are simply kept for the next ApriSorgente.
    if (Recordset* rs = Righe())
        m_modello->Ricarica(rs);
}

void kxElenco::Apri(const QString& cConnessione, const QString& cNomeRecordset)
{
    // Chiudi clears the recordset name, so the new name is set only after it.
    Chiudi();
    m_cConnessione = cConnessione;
    m_cNome = cNomeRecordset;
    // FROM parameters go before WHERE parameters; Cerca keeps the same order around its own LIKE
    // parameter.
    ApriSorgente(ComponiSqlElenco(), m_aParametriFrom + m_aParametriWhere);
    AvvisaRigaCorrente();
}

void kxElenco::Chiudi()
{
    // Closing also clears the filter flag and the saved statement, and empties the model.
    if (!m_cNome.isEmpty() && RecordsetAperto(m_cNome))
        ChiudiRecordset(m_cNome);
    m_cNome.clear();
    m_cSorgente.clear();
    m_parametri.clear();
    m_lFiltrato = false;
    m_modello->Ricarica(nullptr);
}

bool kxElenco::Aperto() const { return !m_cNome.isEmpty() && RecordsetAperto(m_cNome); }

Recordset* kxElenco::Righe() const { return Aperto() ? &colRecordset(m_cNome) : nullptr; }

QString kxElenco::ComponiSqlElenco() const
{
    return qv::ComponiSqlElenco(m_cSqlSelect, m_cSqlFrom, m_cSqlWhere, m_cOrdine);
}

void kxElenco::ApriSorgente(QString cSql, QVariantList parametri)
{
    // The recordset is reopened under the same name, so colRecordset(m_cNome) keeps working for
    // callers.
    if (RecordsetAperto(m_cNome))
        ChiudiRecordset(m_cNome);
    m_cSorgente.clear();
    m_parametri.clear();
    // On failure the model is emptied and the statement is run directly, so the database layer can
    // raise its own error; the generic ErroreDatabase is thrown only when that run does not.
    // m_cSorgente stays empty in this case, so it only ever holds a statement that opened.
    if (!ApriRecordsetParametri(m_cConnessione, cSql, adOpenStatic, adLockReadOnly, m_cNome, false, parametri)) {
        m_modello->Ricarica(nullptr);
        // The engine's own reason, raised by running the statement directly.
        colDatabase(m_cConnessione).Esegui(cSql, parametri);
        throw ErroreDatabase(edElementoMancante, QStringLiteral("Impossibile leggere l'elenco '%1'.").arg(m_cNome));
    }
    // The statement is recorded only after it opened; Aggiorna and Ripristina replay exactly this.
    m_cSorgente = std::move(cSql);
    m_parametri = std::move(parametri);
    m_modello->Ricarica(&colRecordset(m_cNome));
}

// Best effort: errors are swallowed because this runs while another failure is already being
// handled. An empty cSql, meaning nothing had been opened, does nothing, and a row outside the
// recordset leaves the cursor where opening left it.
void kxElenco::Ripristina(const QString& cSql, const QVariantList& parametri, bool lFiltrato, int nRiga)
{
    if (cSql.isEmpty())
        return;
    try {
        ApriSorgente(cSql, parametri);
        m_lFiltrato = lFiltrato;
        Recordset& rs = colRecordset(m_cNome);
        if (nRiga >= 0 && nRiga < rs.RecordCount())
            rs.VaiA(nRiga);
    } catch (const std::exception&) {
    }
}

bool kxElenco::OrdinaElenco(int nChiave, const QString& cTesto, bool lFiltro)
{
    // Keys are numbered from 1: with three keys, only 1, 2 and 3 are accepted.
    if (nChiave < 1 || nChiave > m_aChiavi.size() || !Aperto())
        return false;
    // The current order, statement, parameters, filter flag and row are saved so a failed reopen
    // can put them all back.
    const QString cPrecedente = m_cOrdine;
    const QString cSql = m_cSorgente;
    const QVariantList parametri = m_parametri;
    const bool lFiltrato = m_lFiltrato;
    const int nRiga = RigaCorrente();
    m_cOrdine = m_aChiavi[nChiave - 1];
    try {
        ApriSorgente(ComponiSqlElenco(), m_aParametriFrom + m_aParametriWhere);
        // Reopening with the whole statement drops any filter.
        m_lFiltrato = false;
    } catch (...) {
        m_cOrdine = cPrecedente;
        // On failure the old order and rows are restored and the error is rethrown to the caller.
        Ripristina(cSql, parametri, lFiltrato, nRiga);
        AvvisaRigaCorrente();
        throw;
    }
    // The text is then applied again under the new order, so a filter or a position survives the
    // change of order.
    Cerca(cTesto, lFiltro, false);
    return true;
}

void kxElenco::CercaElenco(const QString& cTesto, bool lFiltro) { Cerca(cTesto, lFiltro, false); }

void kxElenco::FiltraElenco(const QString& cTesto, bool lFiltro) { Cerca(cTesto, lFiltro, true); }

void kxElenco::Cerca(const QString& cTesto, bool lFiltro, bool lComandoFiltro)
{
    if (!Aperto())
        return;
    const QString cSql = m_cSorgente;
    const QVariantList parametri = m_parametri;
    const bool lFiltrato = m_lFiltrato;
    const int nRiga = RigaCorrente();

    // Filtering needs text. With empty text, the code falls through and reloads the whole list.
    if (!cTesto.isEmpty() && lFiltro) {
        // The rows whose search column contains the text; the page's condition keeps its own
        // meaning whatever operators it holds.
        const QString cCampo = CampoRicerca(m_cOrdine);
        // When the order gives no search column, nothing is reopened and only the current row is
        // announced.
        if (!cCampo.isEmpty()) {
            QString c = QStringLiteral("SELECT ") + m_cSqlSelect + QStringLiteral(" FROM ") + m_cSqlFrom +
                        QStringLiteral(" WHERE (") + cCampo + QStringLiteral(" LIKE ? ESCAPE '\\')");
            if (!m_cSqlWhere.isEmpty())
                c += QStringLiteral(" AND (") + m_cSqlWhere + u')';
            if (!m_cOrdine.isEmpty())
                c += QStringLiteral(" ORDER BY ") + m_cOrdine;
            try {
                // The pattern's ? is written after the FROM text and before the page's WHERE
                // condition, so its value sits between those two parameter lists.
                ApriSorgente(c, m_aParametriFrom + QVariantList{ModelloContiene(cTesto)} + m_aParametriWhere);
                m_lFiltrato = true;
            } catch (const std::exception&) {
                Ripristina(cSql, parametri, lFiltrato, nRiga);
            }
        }
        AvvisaRigaCorrente();
        return;
    }
    // Empty text or a filter command reloads the full list and clears the filter. A plain search
    // with text keeps the current rows, filtered or not, and only moves the cursor.
    if (cTesto.isEmpty() || lComandoFiltro) {
        try {
            ApriSorgente(ComponiSqlElenco(), m_aParametriFrom + m_aParametriWhere);
            m_lFiltrato = false;
        } catch (const std::exception&) {
            Ripristina(cSql, parametri, lFiltrato, nRiga);
        }
    }
    Posiziona(cTesto, lComandoFiltro);
    AvvisaRigaCorrente();
}

void kxElenco::Posiziona(const QString& cTesto, bool lComandoFiltro)
{
    Recordset* rs = Righe();
    if (!rs || rs->RecordCount() == 0)
        return;
    // Any exception while searching sends the cursor back to this row.
    const int nPartenza = rs->Posizione();
    try {
        if (cTesto.isEmpty()) {
            rs->MoveFirst();
            return;
        }
        const QString cCampo = CampoRicerca(m_cOrdine, true);
        const int nCampo = cCampo.isEmpty() ? -1 : rs->IndiceCampo(cCampo);
        if (nCampo < 0)
            return;
        const int nRighe = rs->RecordCount();
        const auto tipo = rs->TipoCampo(nCampo);
        bool lTesto = false;
        // The field's declared type decides whether the comparison is by text. Without one, the
        // first non-null value decides, and a column of nulls alone counts as non-text.
        if (tipo) {
            lTesto = tipo->tipo == TipoJet::Testo || tipo->tipo == TipoJet::Memo;
        } else {
            for (int r = 0; r < nRighe; ++r) {
                rs->VaiA(r);
                const QVariant& v = rs->Campo(nCampo);
                if (!Nullo(v)) {
                    lTesto = v.metaType().id() == QMetaType::QString;
                    break;
                }
            }
        }

        std::function<std::optional<int>(const QVariant&)> confronta;
        if (lTesto) {
            QString t = cTesto;
            // The typed text is prepared the way the field holds it. "Chiave" fields pass it
            // through SoloAlfanumerici. "Codice" fields go through FormattaCodice at the field
            // width, or are trimmed and upper-cased when the width is unknown. CODICEFISCALE is
            // left as typed on a plain search.
            if (cCampo.contains(QStringLiteral("Chiave"), Qt::CaseInsensitive)) {
                t = SoloAlfanumerici(t, true);
            } else if (cCampo.contains(QStringLiteral("Codice"), Qt::CaseInsensitive) &&
                       (lComandoFiltro || cCampo.toUpper() != QStringLiteral("CODICEFISCALE"))) {
                const int nLarghezza = tipo ? tipo->nLarghezza : 0;
                t = nLarghezza > 0 ? FormattaCodice(t, nLarghezza) : t.trimmed().toUpper();
            }
            // A null value gives no result, so nonSotto treats it as below the text.
            confronta = [t](const QVariant& v) -> std::optional<int> {
                if (Nullo(v))
                    return std::nullopt;
                return ConfrontaTestoElenco(v.toString(), t);
            };
        } else {
            bool ok = false;
            // A decimal comma is accepted, so "12,5" reads as 12.5. Text that is not a number
            // leaves the row where it is.
            const QString cNumero = QString(cTesto).trimmed().replace(u',', u'.');
            const double x = cNumero.toDouble(&ok);
            if (!ok)
                return;  // not a number: the list keeps its row
            // Amounts compare exactly, in ten-thousandths.
            const std::optional<Importo> xImporto = Importo::DaTesto(QString(cNumero).replace(u'.', u','));
            confronta = [x, xImporto](const QVariant& v) -> std::optional<int> {
                // Strings, booleans and dates never match a number.
                if (Nullo(v) || v.metaType().id() == QMetaType::QString || v.metaType().id() == QMetaType::Bool ||
                    v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime)
                    return std::nullopt;
                if (xImporto && v.metaType() == QMetaType::fromType<Importo>()) {
                    const Importo a = v.value<Importo>();
                    // (a > b) - (a < b) yields -1, 0 or 1, like a three-way compare.
                    return (a > *xImporto) - (a < *xImporto);
                }
                const double d = v.metaType() == QMetaType::fromType<Importo>() ? v.value<Importo>().ToDouble()
                                                                                 : v.toDouble();
                return (d > x) - (d < x);
            };
        }
        // nonSotto moves the cursor while it tests; the final VaiA sets the row that was found.
        auto nonSotto = [&](int r) {
            rs->VaiA(r);
            const auto c = confronta(rs->Campo(nCampo));
            return c && *c >= 0;
        };

        // Ascending: the first row not below the text. Descending: the rows not below the text
        // come first, and the last of them is the one nearest to the text. Nothing found:
        // the last row, as the ascending list does.
        int nTrovata = nRighe - 1;
        // Ascending values 10, 20, 30: searching 15 stops at row 1 (20). Searching 35 finds no row
        // and keeps nTrovata = 2, the last row.
        if (!OrdineDiscendente(m_cOrdine)) {
            for (int r = 0; r < nRighe; ++r)
                if (nonSotto(r)) {
                    nTrovata = r;
                    break;
                }
        } else {
            // Descending values 30, 20, 10: searching 15 stops r at 2, giving row 1 (20).
            // Searching 35 fails at r = 0, giving row 0. Searching 5 runs r to 3, giving the last
            // row.
            int r = 0;
            while (r < nRighe && nonSotto(r))
                ++r;
            if (r < nRighe)
                nTrovata = r > 0 ? r - 1 : 0;
        }
        rs->VaiA(nTrovata);
    } catch (const std::exception&) {
        // An error while returning to the starting row is ignored as well.
        try {
            rs->VaiA(nPartenza);
        } catch (const std::exception&) {
        }
    }
}

void kxElenco::RileggeDatabase()
{
    if (!Aperto())
        return;
    // The current Id is remembered so the same record becomes current after reopening. With no
    // current row or no readable Id, the cursor stays where reopening left it.
    std::optional<qint64> nId;
    if (RigaCorrente() >= 0) {
        try {
            nId = colRecordset(m_cNome).Campo(u"Id").toLongLong();
        } catch (const std::exception&) {
        }
    }
    const QString cSql = m_cSorgente;
    const QVariantList parametri = m_parametri;
    const bool lFiltrato = m_lFiltrato;
    const int nRiga = RigaCorrente();
    try {
        // Rereading uses the whole statement, so any filter is dropped.
        ApriSorgente(ComponiSqlElenco(), m_aParametriFrom + m_aParametriWhere);
        m_lFiltrato = false;
    } catch (...) {
        Ripristina(cSql, parametri, lFiltrato, nRiga);
        AvvisaRigaCorrente();
        throw;
    }
    if (nId)
        PosizionaRecord(*nId);
    AvvisaRigaCorrente();
}

bool kxElenco::RileggeDatabase(const PaginaMenu& pagina, const QString& cTitolo)
{
    // The new statement comes from the page. When there is none, the method returns false and
    // nothing changes.
    const auto istruzione = LeggiIstruzioneElenco(pagina, cTitolo);
    if (!istruzione)
        return false;
    // The old statement is kept so a failed reread leaves the list's statement as it was;
    // RileggeDatabase itself restores the rows.
    const IstruzioneElenco precedente{m_cSqlSelect, m_cSqlFrom, m_cSqlWhere, m_aParametriFrom, m_aParametriWhere};
    ImpostaIstruzione(istruzione->cSqlSelect, istruzione->cSqlFrom, istruzione->cSqlWhere, istruzione->aParametriFrom,
                      istruzione->aParametriWhere);
    try {
        RileggeDatabase();
    } catch (...) {
        ImpostaIstruzione(precedente.cSqlSelect, precedente.cSqlFrom, precedente.cSqlWhere, precedente.aParametriFrom,
                          precedente.aParametriWhere);
        throw;
    }
    return true;
}

void kxElenco::Aggiorna()
{
    if (!Aperto())
        return;
    try {
        // The recorded statement is replayed as it is, so a filter stays in place and m_lFiltrato
        // is untouched.
        ApriSorgente(m_cSorgente, m_parametri);
    } catch (...) {
        AvvisaRigaCorrente();
        throw;
    }
    AvvisaRigaCorrente();
}

bool kxElenco::PosizionaRecord(qint64 nId)
{
    Recordset* rs = Righe();
    bool lTrovato = false;
    if (rs) {
        try {
            rs->MoveFirst();
            // The search starts from the first row. The record counts as found only when Find
            // succeeds and the cursor is not past the end.
            lTrovato = rs->Find(u"Id", QVariant(nId)) && !rs->Eof();
        } catch (const std::exception&) {
            lTrovato = false;
        }
    }
    AvvisaRigaCorrente();
    return lTrovato;
}

int kxElenco::RigaCorrente() const
{
    const Recordset* rs = Righe();
    // Gives -1 when there is no open list or the cursor is before the first row or after the last.
    return rs && !rs->Eof() && !rs->Bof() ? rs->Posizione() : -1;
}

void kxElenco::ImpostaRigaCorrente(int nRiga)
{
    Recordset* rs = Righe();
    // Only values from -1 up to the row count reach VaiA; anything else is ignored without a
    // signal.
    if (!rs || nRiga < -1 || nRiga > rs->RecordCount())
        return;
    rs->VaiA(nRiga);
    AvvisaRigaCorrente();
}

qint64 kxElenco::IdCorrente() const
{
    // Gives 0 when there is no current row or the Id cannot be read.
    if (RigaCorrente() < 0)
        return 0;
    try {
        return colRecordset(m_cNome).Campo(u"Id").toLongLong();
    } catch (const std::exception&) {
        return 0;
    }
}

int kxElenco::NumeroRighe() const
{
    const Recordset* rs = Righe();
    return rs ? rs->RecordCount() : 0;
}

void kxElenco::AvvisaRigaCorrente() { emit RigaCorrenteCambiata(RigaCorrente()); }

QList<int> kxElenco::LarghezzeColonnePixel(int nLarghezzaPixel,
                                           const std::function<int(const QString&)>& fMisuraPixel) const
{
    // The pixel measure is scaled to twips so LarghezzeColonne works in twips throughout. Each
    // result is rounded back, so 1500 twips gives 100 pixels.
    std::function<int(const QString&)> fMisura;
    if (fMisuraPixel)
        fMisura = [&](const QString& c) { return fMisuraPixel(c) * TWIPS_PER_PIXEL; };
    QList<int> r;
    for (int n : LarghezzeColonne(m_modello->Colonne(), nLarghezzaPixel * TWIPS_PER_PIXEL, fMisura))
        r.append(int(std::lround(double(n) / TWIPS_PER_PIXEL)));
    return r;
}

} // namespace qv
