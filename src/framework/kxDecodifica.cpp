/*
 * Runs a field's decode rule, a list whose first element names the command and whose second names
 * the connection; later elements hold SQL templates, label keys and field names. Motore picks the
 * branch from the command, in card or grid mode, and builds a parameterized statement with
 * PreparaIstruzione. It reads only the first row into a Lettura, then updates the label and
 * sometimes the field's value. It returns edAccettato, edRifiutato or edEsistente, and writes the
 * prepared SQL back into elements 2 and 5 of the list it is given.
 */
#include "framework/kxDecodifica.h"

#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxRecordset.h"
#include "core/mDittaInLinea.h"
#include "framework/DatoScheda.h"
#include "framework/kxControlloFiscale.h"

#include <QRegularExpression>

namespace qv {

namespace {

// Placeholder for the field's own value inside SQL templates.
const QString cSegnaposto = QStringLiteral("@VALORE");
// Put in element 5 to record that the alternative key found a record.
const QString cMarcaAlternativo = QStringLiteral("@#");

// Text between quotes for the SQL text.
QString Letterale(const QString& c)
{
    // Doubles embedded quotes: O'Neil becomes 'O''Neil'.
    QString r = c;
    r.replace(u'\'', QStringLiteral("''"));
    return u'\'' + r + u'\'';
}

// A value outside quotes: a whole number goes in as a number, anything else as text.
QVariant ValoreNudo(const QVariant& v)
{
    // Non-text values pass through unchanged. " 42 " becomes the number 42, while "4.2", "abc" or
    // a 19-digit string stay text. The 18-digit limit keeps the conversion within qlonglong.
    if (v.metaType().id() != QMetaType::QString)
        return v;
    static const QRegularExpression intero(QStringLiteral("^[+-]?[0-9]{1,18}$"));
    const QString t = v.toString().trimmed();
    if (intero.match(t).hasMatch())
        return t.toLongLong();
    return v;
}

// ---- Labels ----

// A possibly missing label.
class Etichetta {
public:
    // A null pointer is allowed, and then every method below does nothing.
    explicit Etichetta(std::shared_ptr<EtichettaDecodifica> p = {}) : m_p(std::move(p)) {}
    bool Esiste() const { return m_p != nullptr; }
    EtichettaDecodifica* operator->() const { return m_p.get(); }

    // Back to the start state, keeping the design width in the Tag.
    void Azzera() const
    {
        if (!m_p)
            return;
        // The width is stored only while the Tag is empty, so later resets keep the first design
        // width even after autosize has widened the label.
        if (m_p->Tag().isEmpty())
            m_p->ImpostaTag(QString::number(m_p->Larghezza()));
        m_p->ImpostaCaption(QString());
        m_p->ImpostaVisibile(false);
        m_p->ImpostaAutoSize(true);
        m_p->ImpostaBordo(false);
        m_p->ImpostaOpaco(true);
        m_p->ImpostaColoreSfondo(nColoreDecodificato);
    }
    void Mostra() const
    {
        if (m_p)
            m_p->ImpostaVisibile(true);
    }
    void Testo(const QString& c) const
    {
        if (m_p)
            m_p->ImpostaCaption(c);
    }
    void Inesistente(const QString& cEtichetta) const
    {
        if (!m_p)
            return;
        m_p->ImpostaCaption(QStringLiteral("**** ") + cEtichetta + QStringLiteral(" inesistente! ****"));
        m_p->ImpostaColoreSfondo(nColoreInesistente);
    }
    // Never wider than its design width; the full text in the tooltip.
    void Finisci() const
    {
        if (!m_p)
            return;
        bool ok = false;
        const int nDesign = m_p->Tag().trimmed().toInt(&ok);
        // With Tag "2000" and an autosized width of 3500, autosize is turned off and the width
        // goes back to 2000. A Tag that is not a number leaves the width alone.
        if (ok && m_p->Larghezza() > nDesign) {
            m_p->ImpostaAutoSize(false);
            m_p->ImpostaLarghezza(nDesign);
        }
        m_p->ImpostaSuggerimento(m_p->Caption());
    }

private:
    std::shared_ptr<EtichettaDecodifica> m_p;
};

// ---- Lookups ----

// The first row of a lookup.
struct Lettura {
    // Starts as Errore, so a Lettura returned early reads as a failed lookup.
    enum Stato { Errore, Vuota, Trovata } stato = Errore;
    QStringList nomi;
    QVariantList valori;

    QVariant Campo(const QString& cNome) const
    {
        // Names match without case. An unknown name gives an invalid QVariant.
        for (qsizetype i = 0; i < nomi.size(); ++i)
            if (nomi[i].compare(cNome, Qt::CaseInsensitive) == 0)
                return valori[i];
        return {};
    }
    QVariant Primo() const { return valori.value(0); }
};

// Why a statement could not be opened.
QString MotivoErrore(const QString& cConnessione, const QString& cSql)
{
    if (!DatabaseAperto(cConnessione))
        return QStringLiteral("L'archivio '%1' non è aperto.").arg(cConnessione);
    // Without a specific reason from the database, a generic one is used; the SQL is always
    // appended.
    QString cMotivo = colDatabase(cConnessione).ErroreIstruzione(cSql);
    if (cMotivo.isEmpty())
        cMotivo = QStringLiteral("Lettura non riuscita.");
    return cMotivo + u'\n' + cSql;
}

class Motore {
public:
    // Holds references, so the rule list edited by Codice and Esistente is the caller's list.
    Motore(QVariantList& aRegole, DatoScheda& dato, const AmbienteDecodifica& amb, ModoDecodifica modo)
        : r(aRegole), d(dato), a(amb), lGriglia(modo == ModoDecodifica::Griglia)
    {
    }

    int Esegui();

private:
    QString Elemento(int n) const { return r.value(n).toString(); }
    QVariant Variabile(const QString& cNome) const
    {
        // The environment's callback takes precedence; otherwise an unknown name yields an empty
        // string.
        if (a.variabile)
            return a.variabile(cNome);
        return EsisteParametro(cNome) ? LeggiParametro(cNome) : QVariant(QString());
    }
    bool PartitaIva(const QString& v) const
    {
        return a.partitaIvaValida ? a.partitaIvaValida(v) : PartitaIvaValida(v);
    }
    Etichetta EtichettaRegola(int n) const
    {
        // Without a label callback the Etichetta is empty and all its calls do nothing.
        return Etichetta(a.etichetta ? a.etichetta(r.value(n)) : nullptr);
    }
    Lettura Leggi(const QString& cConnessione, const IstruzioneDecodifica& istr, bool lCreaTabella) const;

    int Rubrica(const QString& cComando);
    int Codice(const QString& cComando);
    int Esistente();

    QVariantList& r;
    DatoScheda& d;
    const AmbienteDecodifica& a;
    const bool lGriglia;
    Etichetta L;
};

Lettura Motore::Leggi(const QString& cConnessione, const IstruzioneDecodifica& istr, bool lCreaTabella) const
{
    Lettura l;
    // A recordset of the name left open elsewhere would be handed back without running ours.
    if (RecordsetAperto(QString::fromLatin1(cRecordsetDecodifica)))
        ChiudiRecordset(QString::fromLatin1(cRecordsetDecodifica));
    if (!ApriRecordsetParametri(cConnessione, istr.cSql,
                                adOpenStatic, adLockBatchOptimistic, QString::fromLatin1(cRecordsetDecodifica), lCreaTabella,
                                istr.parametri)) {
        // With lCreaTabella the data layer has reported the failure itself.
        if (!lCreaTabella)
            MostraMessaggio(QStringLiteral("Errore nella verifica di ") + d.Caption() + QStringLiteral("!\n") +
                                MotivoErrore(cConnessione, istr.cSql),
                            msErrore, a.cTitolo);
        return l;
    }
    GuardiaRecordset guardia(QString::fromLatin1(cRecordsetDecodifica));
    Recordset& rs = colRecordset(QString::fromLatin1(cRecordsetDecodifica));
    // Only the first row is copied, with every column's name and value.
    if (rs.RecordCount() == 0) {
        l.stato = Lettura::Vuota;
        return l;
    }
    rs.MoveFirst();
    for (int i = 0; i < rs.NumeroCampi(); ++i) {
        l.nomi << rs.NomeCampo(i);
        l.valori << rs.Campo(i);
    }
    l.stato = Lettura::Trovata;
    return l;
}

int Motore::Esegui()
{
    const QString c = Elemento(0);
    const bool lRubricaDecodifica = c == u"DecodificaRubrica" || c == u"DecodificaRubricaConto";
    const bool lRubricaVerifica = c == u"VerificaRubrica" || c == u"VerificaRubricaConto";
    const bool lCodice = c == u"DecodificaCodice" || c == u"VerificaCodice" || c == u"VerificaCodiceAlternativo";
    const bool lEsistente = c == u"CodiceEsistente";

    if (lGriglia) {
        // The grid knows only the decode commands and the table lookups; anything else
        // refuses the cell, whatever it holds.
        if (!lRubricaDecodifica && !lCodice)
            return edRifiutato;
        // An empty cell is accepted without a lookup and without touching the label.
        if (!d.Valorizzato())
            return edAccettato;
        L = Etichetta(a.etichettaGriglia);
        return lCodice ? Codice(c) : Rubrica(c);
    }

    // In card mode, commands other than those listed are accepted without effect.
    if (!lRubricaDecodifica && !lRubricaVerifica && !lCodice && !lEsistente)
        return edAccettato;
    if (lEsistente)
        return Esistente();

    // Code commands keep their label key in element 3 and address-book commands in element 2.
    // Clearing it before the lookup removes the last value's text, and Finisci still runs when the
    // field is empty.
    L = EtichettaRegola(lCodice ? 3 : 2);
    L.Azzera();
    int nEsito = edAccettato;
    if (d.Valorizzato())
        nEsito = lCodice ? Codice(c) : Rubrica(c);
    L.Finisci();
    return nEsito;
}

// Address book: the value is a VAT number, a code (with a "C" or "F" prefix for the account
// commands) or the beginning of a search key.
int Motore::Rubrica(const QString& cComando)
{
    const QString cConnessione = Elemento(1);
    const QString v = d.ValoreTesto().trimmed();
    const bool lConto = cComando.endsWith(u"Conto");
    const bool lVerifica = cComando.startsWith(u"Verifica");
    // "123456" is a code in card mode but only a search key in the grid, where codes have at most
    // 5 digits.
    const qsizetype nCifreCodice = lGriglia ? 5 : 6;
    const QString cSelect = QStringLiteral("SELECT Codice, RagioneSociale FROM Rubrica WHERE ");

    int nTipo = 0;
    QString cPrefisso;
    IstruzioneDecodifica istr;
    // A valid VAT number is tried first, then a plain code, then a prefixed code (account commands
    // only), and anything else is a search key.
    if (PartitaIva(v)) {
        nTipo = 3;
        istr = {cSelect + QStringLiteral("PartitaIva = ?"), {v}};
    } else if (SoloCifre(v) && v.size() <= nCifreCodice) {
        nTipo = 1;
        istr = {cSelect + QStringLiteral("Codice = ?"), {ValoreNudo(v)}};
    } else if (lConto && v.size() > 1 && (v[0] == u'C' || v[0] == u'F') && SoloCifre(v.mid(1))) {
        nTipo = 1;
        cPrefisso = v.left(1);
        istr = {cSelect + QStringLiteral("Codice = ?"), {ValoreNudo(v.mid(1))}};
    } else {
        nTipo = 2;
        const QString k = SoloAlfanumerici(v, true);
        // Compares the first k.size() characters of the key without case: "ros" matches a key
        // starting with "ROS".
        istr = {cSelect + QStringLiteral("substr(ChiaveRicerca, 1, ?) = ? COLLATE NOCASE"), {qlonglong(k.size()), k}};
        if (k.isEmpty())
            istr.cSql.clear(); // no letter or digit to search by: nothing matches
    }

    if (!lGriglia)
        L.Mostra();
    Lettura l;
    if (istr.cSql.isEmpty())
        l.stato = Lettura::Vuota;
    else
        l = Leggi(cConnessione, istr, false);
    if (l.stato == Lettura::Errore)
        return edRifiutato;

    if (l.stato == Lettura::Vuota) {
        // In the grid a code not found is accepted and a VAT number or search is refused, with no
        // label or message.
        if (lGriglia)
            return nTipo == 1 ? edAccettato : edRifiutato;
        L.Inesistente(d.Caption());
        if (lVerifica) {
            MostraMessaggio(d.Caption() + QStringLiteral(" inesistente!"), msAttenzione, a.cTitolo);
            return edRifiutato;
        }
        // A decode keeps an unknown plain code, but a VAT number or search with no match is
        // refused.
        return nTipo == 1 ? edAccettato : edRifiutato;
    }

    L.Testo(l.Campo(QStringLiteral("RagioneSociale")).toString());
    const QVariant codice = l.Campo(QStringLiteral("Codice"));
    if (!cPrefisso.isEmpty())
        d.ImpostaValore(cPrefisso + QStringLiteral("%1").arg(codice.toLongLong(), 5, 10, QLatin1Char('0')));
    else if (nTipo != 1)
        d.ImpostaValore(codice);
    return edAccettato;
}

// "DecodificaCodice", "VerificaCodice", "VerificaCodiceAlternativo".
int Motore::Codice(const QString& cComando)
{
    const QString cConnessione = Elemento(1);
    const QString v = d.ValoreTesto();
    const bool lDecodifica = cComando == u"DecodificaCodice";
    const bool lAlternativo = cComando == u"VerificaCodiceAlternativo";
    const auto variabile = [this](const QString& n) { return Variabile(n); };

    IstruzioneDecodifica istr;
    bool lPrincipale = true;
    if (lAlternativo) {
        // The alternative key may name another record: then its code and description are read.
        const IstruzioneDecodifica alt = PreparaIstruzione(Elemento(5), v, true, variabile);
        // The prepared SQL replaces the template in element 5, so the caller's list keeps it.
        r[5] = alt.cSql;
        const Lettura la = Leggi(cConnessione, alt, false);
        if (la.stato == Lettura::Errore)
            return edRifiutato;
        if (la.stato == Lettura::Trovata) {
            // Element 7 names the code column, 4 the description column and 6 the table. The
            // record is the one whose ID is the first column read by the alternative lookup.
            istr.cSql = QStringLiteral("SELECT ") + Elemento(7) + QStringLiteral(", ") + Elemento(4) +
                        QStringLiteral(" FROM ") + Elemento(6) + QStringLiteral(" WHERE ID = ?");
            istr.parametri = {la.Primo()};
            r[5] = cMarcaAlternativo;
            lPrincipale = false;
        }
    }
    if (lPrincipale)
        istr = PreparaIstruzione(Elemento(2), v, !lDecodifica, variabile);
    r[2] = istr.cSql;

    if (!lGriglia)
        L.Mostra();
    // In the grid, failures are reported by the data layer rather than by Leggi.
    const Lettura l = Leggi(cConnessione, istr, lGriglia);
    if (l.stato == Lettura::Errore)
        return edRifiutato;

    if (l.stato == Lettura::Vuota) {
        if (lGriglia) {
            // A sixth element is the caption of a code not found, which is then accepted.
            if (r.size() == 6) {
                L.Testo(Elemento(5));
                return edAccettato;
            }
            if (lDecodifica)
                return edAccettato;
            MostraMessaggio(d.Caption() + QStringLiteral(" inesistente!"), msAttenzione, QString());
            return edRifiutato;
        }
        L.Inesistente(d.Caption());
        if (lDecodifica)
            return edAccettato;
        MostraMessaggio(d.Caption() + QStringLiteral(" inesistente!"), msAttenzione, a.cTitolo);
        return edRifiutato;
    }

    if (lAlternativo && Elemento(5) == cMarcaAlternativo)
        d.ImpostaValore(l.Campo(Elemento(7)));
    if (!lGriglia)
        L.Mostra();
    L.Testo(l.Campo(Elemento(4)).toString());
    return edAccettato;
}

// "CodiceEsistente": offers to open the record that already has this key.
int Motore::Esistente()
{
    if (!d.Valorizzato())
        return edAccettato;
    // The value is substituted here without bracketed variables.
    const IstruzioneDecodifica istr = PreparaIstruzione(Elemento(2), d.ValoreTesto());
    r[2] = istr.cSql;
    const Lettura l = Leggi(Elemento(1), istr, true);
    if (l.stato == Lettura::Errore)
        return edRifiutato;
    if (l.stato == Lettura::Vuota)
        return edAccettato;
    bool ok = false;
    const qlonglong nId = l.Campo(QStringLiteral("Id")).toLongLong(&ok);
    // A missing, zero or non-numeric Id, or one outside the 32-bit range, is treated as no
    // conflict.
    if (!ok || nId == 0 || nId < INT32_MIN || nId > INT32_MAX)
        return edAccettato;
    // The record is opened only on a yes and only when the environment supplies modificaScheda;
    // edEsistente is returned either way.
    if (MostraMessaggio(d.Caption() + QStringLiteral(" esistente. Vuoi modificarlo?"), msSINO | msDomanda,
                        a.cTitolo) == mrSI &&
        a.modificaScheda)
        a.modificaScheda(long(nId));
    return edEsistente;
}

} // namespace

// Scans the template one character at a time. Outside quotes, @VALORE and, when lVariabili is set,
// a [name] each become a ? bound through ValoreNudo. Inside quotes the text is split into a
// concatenation: "LIKE '@VALORE%'" with "ab" gives "LIKE (? || '%')" with parameter "ab", which is
// bound as text even when it is all digits.
IstruzioneDecodifica PreparaIstruzione(const QString& cSql, const QString& cValore, bool lVariabili,
                                       const std::function<QVariant(const QString&)>& variabile)
{
    IstruzioneDecodifica out;
    const auto valoreVariabile = [&](const QString& cNome) -> QVariant {
        if (variabile)
            return variabile(cNome);
        return EsisteParametro(cNome) ? LeggiParametro(cNome) : QVariant(QString());
    };
    // A placeholder at i: its length and value, or 0.
    const auto segnaposto = [&](qsizetype i, QVariant* v) -> qsizetype {
        if (cSql.mid(i, cSegnaposto.size()) == cSegnaposto) {
            *v = cValore;
            return cSegnaposto.size();
        }
        // A '[' with no closing ']' is not a placeholder and is copied as is.
        if (lVariabili && cSql[i] == u'[') {
            const qsizetype f = cSql.indexOf(u']', i + 1);
            if (f > i) {
                *v = valoreVariabile(cSql.mid(i + 1, f - i - 1));
                return f - i + 1;
            }
        }
        return 0;
    };

    const qsizetype n = cSql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = cSql[i];
        QVariant v;
        if (ch == u'\'' || ch == u'"') {
            // A quoted text: its placeholders are bound as text, the rest kept as literals.
            qsizetype j = i + 1;
            QStringList pezzi;      // SQL pieces joined by ||
            QVariantList valori;
            QString testo;
            bool lSegnaposti = false;
            bool lChiuso = false;
            while (j < n) {
                if (cSql[j] == ch) {
                    // A doubled quote is one literal quote inside the text, and scanning continues
                    // past both.
                    if (j + 1 < n && cSql[j + 1] == ch) {
                        testo += ch;
                        j += 2;
                        continue;
                    }
                    lChiuso = true;
                    break;
                }
                if (const qsizetype l = segnaposto(j, &v)) {
                    if (!testo.isEmpty())
                        pezzi << Letterale(testo);
                    testo.clear();
                    pezzi << QStringLiteral("?");
                    valori << QVariant(v.toString());
                    lSegnaposti = true;
                    j += l;
                    continue;
                }
                testo += cSql[j];
                ++j;
            }
            if (!lSegnaposti) {
                // Copied as written (a double-quoted identifier stays one).
                out.cSql += cSql.mid(i, (lChiuso ? j + 1 : j) - i);
            } else {
                if (!testo.isEmpty())
                    pezzi << Letterale(testo);
                // A text made only of a placeholder, like '@VALORE', becomes a bare ? with no
                // parentheses.
                out.cSql += pezzi.size() == 1 ? pezzi.first() : u'(' + pezzi.join(QStringLiteral(" || ")) + u')';
                out.parametri << valori;
            }
            i = lChiuso ? j + 1 : j;
            continue;
        }
        if (const qsizetype l = segnaposto(i, &v)) {
            out.cSql += u'?';
            out.parametri << ValoreNudo(v);
            i += l;
            continue;
        }
        out.cSql += ch;
        ++i;
    }
    return out;
}

int EseguiDecodifica(QVariantList& aRegole, DatoScheda& dato, const AmbienteDecodifica& ambiente, ModoDecodifica modo)
{
    // A fresh Motore for each call, so no label or state carries over between runs.
    return Motore(aRegole, dato, ambiente, modo).Esegui();
}

int DecodificaCampo(QVariantList& aRegole, DatoScheda& dato, const AmbienteDecodifica& ambiente)
{
    if (aRegole.isEmpty())
        return edAccettato;
    return EseguiDecodifica(aRegole, dato, ambiente, ModoDecodifica::Scheda);
}

int DecodificaCampo(DatoScheda& dato, const AmbienteDecodifica& ambiente)
{
    // The rules are held in a local list, so the SQL that Motore writes into elements 2 and 5
    // changes this list only.
    QVariantList aRegole = dato.Decodifica();
    return DecodificaCampo(aRegole, dato, ambiente);
}

bool DecodificaColonna(DatoScheda& dato, const AmbienteDecodifica& ambiente)
{
    QVariantList aRegole = dato.Decodifica();
    if (aRegole.isEmpty())
        return true;
    // Both edRifiutato and edEsistente count as a refused cell.
    return EseguiDecodifica(aRegole, dato, ambiente, ModoDecodifica::Griglia) == edAccettato;
}

} // namespace qv
