/*
 * Checks the structure of a written instance and gathers the element names the program accepts.
 * ControllaIstanza reads the XML with LeggiStrutturaXbrl and hands the result to
 * ControllaStruttura. That function walks the elements once, in document order, and appends one
 * Italian line per finding, so the result is valid only when no line was added.
 * ElementiNotiIstanza builds the set of known local names from the names written by code, the
 * tuple elements, the grouped abridged elements and two columns of the reference database.
 */
#include "xbrl/ControlloIstanza.h"

#include "core/kxChiaveTesto.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxRecordset.h"
#include "notes/ElementiAstratti.h"
#include "xbrl/FattiBilancio.h"
#include "xbrl/IstanzaXbrl.h"
#include "xbrl/LetturaXbrl.h"
#include "xbrl/TupleIstanza.h"

#include <QHash>

namespace qv {

namespace {

// One or more digits 0-9, after a minus sign when lSegno allows one.
bool Cifre(QStringView c, bool lSegno)
{
    // The sign is dropped before the digit test, so "-2" passes, while a lone "-" leaves an empty
    // view that the emptiness test rejects.
    if (lSegno && c.startsWith(u'-'))
        c = c.mid(1);
    return !c.isEmpty() && SoloCifre(c);
}

} // namespace

EsitoControlloIstanza ControllaIstanza(const QByteArray& cXml, const std::function<bool(const QString&)>& elementoNoto)
{
    return ControllaStruttura(LeggiStrutturaXbrl(cXml), elementoNoto);
}

EsitoControlloIstanza ControllaStruttura(const StrutturaXbrl& s, const std::function<bool(const QString&)>& elementoNoto)
{
    EsitoControlloIstanza e;
    // A read error ends the check at once, and the result carries only that line.
    if (!s.cErrore.isEmpty()) {
        e.aErrori << s.cErrore;
        return e;
    }
    // A missing root is reported, but the elements that were read are still checked.
    if (!s.lRadice)
        e.aErrori << QStringLiteral("Manca l'elemento radice xbrl dell'istanza");

    // Each unknown name is reported once, at its first row, however often it recurs.
    QSet<QString> ignoti;
    QHash<ChiaveCoppia, qint64> visti;   // element and context of each fact outside tuples
    visti.reserve(s.aElementi.size());
    for (const ElementoScritto& f : s.aElementi) {
        // The name test runs on every element, tuples included, before the checks that apply to
        // facts only. An empty elementoNoto skips it.
        if (elementoNoto && !elementoNoto(f.cNome) && !ignoti.contains(f.cNome)) {
            ignoti.insert(f.cNome);
            e.aErrori << QStringLiteral("Riga %1: elemento sconosciuto alla tassonomia: %2").arg(f.nRiga).arg(f.cNome);
        }
        if (!f.lFatto)
            continue;
        // The opening of a finding, made only when there is one.
        const auto riga = [&f] { return QStringLiteral("Riga %1: %2").arg(f.nRiga).arg(f.cNome); };
        if (!s.aContesti.contains(f.cContesto))
            e.aErrori << riga() + QStringLiteral(": contesto non definito \"%1\"").arg(f.cContesto);
        // A fact with a unit is numeric. It must name a defined unit, carry decimals (either "INF"
        // or an integer that may be signed, such as "-3") and hold a number.
        if (!f.cUnita.isNull()) {
            if (!s.aUnita.contains(f.cUnita))
                e.aErrori << riga() + QStringLiteral(": unità non definita \"%1\"").arg(f.cUnita);
            if (f.cDecimali.isNull())
                e.aErrori << riga() + QStringLiteral(": manca l'attributo decimals");
            else if (f.cDecimali != u"INF" && !Cifre(QStringView(f.cDecimali), true))
                e.aErrori << riga() + QStringLiteral(": decimals non valido \"%1\"").arg(f.cDecimali);
            // The value is tested after trimming. "12.50" splits at p=2 into "12", which may be
            // signed, and "50", which may not. "-7" has p=-1, so left() returns the whole view.
            // ".5" and "1,5" both fail.
            const QStringView v = QStringView(f.cValore).trimmed();
            const qsizetype p = v.indexOf(u'.');
            if (v.isEmpty())
                e.aErrori << riga() + QStringLiteral(": valore numerico vuoto");
            else if (!Cifre(v.left(p), true) || (p >= 0 && !Cifre(v.mid(p + 1), false)))
                e.aErrori << riga() + QStringLiteral(": valore non numerico \"%1\"").arg(f.cValore);
        } else if (!f.cDecimali.isNull()) {
            e.aErrori << riga() + QStringLiteral(": decimals su un fatto non numerico");
        }
        // Title elements of the taxonomy may not carry a fact.
        if (ElementoAstratto(f.cNome))
            e.aErrori << riga() + QStringLiteral(": fatto su un elemento astratto (titolo) della tassonomia");
        // Facts inside tuples are left out of the duplicate test. Outside them, each element and
        // context pair must be unique, and the first row seen is kept for the message.
        if (!f.lInTupla) {
            const ChiaveCoppia k{f.cNome, f.cContesto};
            const auto it = visti.constFind(k);
            if (it != visti.cend())
                e.aErrori << riga() + QStringLiteral(": fatto ripetuto nel contesto %1 (già alla riga %2)").arg(f.cContesto).arg(*it);
            else
                visti.insert(k, f.nRiga);
        }
    }
    return e;
}

// Built once on the first call. These are the element names that FattiDatiAnagrafici and
// ScriviValoriBilancio write by code.
const QStringList& ElementiScrittiDalCodice()
{
    static const QStringList l = {
        QStringLiteral("DatiAnagraficiDenominazione"),
        QStringLiteral("DatiAnagraficiPartitaIva"),
        QStringLiteral("DatiAnagraficiCodiceFiscale"),
        QStringLiteral("DatiAnagraficiSede"),
        QStringLiteral("DatiAnagraficiCapitaleSociale"),
        QStringLiteral("DatiAnagraficiCapitaleSocialeInteramenteVersato"),
        QStringLiteral("DatiAnagraficiCodiceCciaa"),
        QStringLiteral("DatiAnagraficiNumeroRea"),
        QStringLiteral("DatiAnagraficiFormaGiuridica"),
        QStringLiteral("DatiAnagraficiSettoreAttivitaPrevalenteAteco"),
        QStringLiteral("DatiAnagraficiAppartenenzaGruppo"),
        QStringLiteral("DatiAnagraficiDenominazioneSocietaCapogruppo"),
        QStringLiteral("DatiAnagraficiPaeseCapogruppo"),
        QStringLiteral("DatiAnagraficiSocietaLiquidazione"),
        QStringLiteral("DatiAnagraficiSocietaConSocioUnico"),
        QStringLiteral("DatiAnagraficiSocietaSottopostaAltruiAttivitaDirezioneCoordinamento"),
        QStringLiteral("DatiAnagraficiDenominazioneSocietaEnteEsercitaAttivitaDirezioneCoordinamento"),
        QStringLiteral("DatiAnagraficiNumeroIscrizioneAlboCooperative"),
        QStringLiteral("DifferenzaValoreCostiProduzione"),
    };
    return l;
}

QSet<QString> ElementiNotiIstanza(const QString& db)
{
    // Both calls return the same static list, so the two iterators belong to one container.
    QSet<QString> s(ElementiScrittiDalCodice().begin(), ElementiScrittiDalCodice().end());
    for (const QString& n : ElementiTupleIstanza())
        s.insert(n);
    for (const QString& n : ElementiRaggruppatiAbbreviato())
        s.insert(n);
    const QString rs = QStringLiteral("rsElementiIstanza");
    for (const QString& cSql : {QStringLiteral("SELECT TagTo FROM _TagNI WHERE ifnull(TagTo, '') <> ''"),
                                QStringLiteral("SELECT Xbrl FROM _PianoContiCEE WHERE ifnull(Xbrl, '') <> ''")}) {
        GuardiaRecordset g(rs);
        // A failed open throws, so a partial set is never returned.
        if (!ApriRecordset(db, cSql, adOpenStatic, adLockReadOnly, rs))
            throw ErroreDatabase(0, QStringLiteral("Impossibile leggere: ") + cSql);
        for (Recordset& r = colRecordset(rs); !r.Eof(); r.MoveNext()) {
            QString n = r.Campo(0).toString();
            // A stored value may carry a prefix. Only the part after the first colon is kept, to
            // match the local names the check passes in.
            const qsizetype p = n.indexOf(u':');
            s.insert(p >= 0 ? n.mid(p + 1) : n);
        }
    }
    return s;
}

} // namespace qv
