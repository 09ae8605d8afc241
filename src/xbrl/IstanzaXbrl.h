#pragma once
// The XBRL instance: its frame (declaration, generator comment, root with the namespaces,
// schema reference, the four contexts, the three units, the closing tag), the syntax of its
// facts and the forms of their values, and the atomic write of the finished text. Every line
// ends with CR LF; the frame has no indentation.

#include "core/Importo.h"
#include "core/kxFormatoNumero.h"
#include "core/kxChiaveTesto.h"
#include "xbrl/LetturaXbrl.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <cstring>

namespace qv {

// What the instance declares; one place, so that another taxonomy version is a change of data.
namespace TassonomiaIstanza {
inline const QString cVersione = QStringLiteral("2015-12-14");
// How the generator comment starts: it tells an instance this program wrote.
inline const QString cFirmaGeneratore = QStringLiteral("DODEDUVUDIDI;Quorvel S.r.l.;");
inline const QString cBase = QStringLiteral("http://www.infocamere.it/itnn/fr/itcc/ci/");
inline const QString cSchemaIdentificativo = QStringLiteral("http://www.infocamere.it");
inline const QString cIdentificativo = QStringLiteral("00000000000");
inline const QString cScenario = QStringLiteral("Depositato");
inline const QString cPrefisso = QStringLiteral("itcc-ci");
inline const QString nsIstanza = QStringLiteral("http://www.xbrl.org/2003/instance");
inline const QString nsLinkbase = QStringLiteral("http://www.xbrl.org/2003/linkbase");
inline const QString nsXlink = QStringLiteral("http://www.w3.org/1999/xlink");
inline const QString nsIso4217 = QStringLiteral("http://www.xbrl.org/2003/iso4217");
inline const QString cArcroleLinkbase = QStringLiteral("http://www.w3.org/1999/xlink/properties/linkbase");
} // namespace TassonomiaIstanza

// Context and unit ids.
inline const QString ctxIAttuale = QStringLiteral("i_Attuale");
inline const QString ctxDAttuale = QStringLiteral("d_Attuale");
inline const QString ctxIPrecedente = QStringLiteral("i_Precedente");
inline const QString ctxDPrecedente = QStringLiteral("d_Precedente");
inline const QString unitEur = QStringLiteral("eur");
inline const QString unitShares = QStringLiteral("shares");
inline const QString unitPure = QStringLiteral("pure");

// The dates of the four contexts of a financial year.
struct DateContesti {
    QDate dIPrecedente;          // the day before the start
    QDate dInizioPrecedente;     // the start's month and day one year earlier (28 February
                                 // for a year starting on 29 February)
    QDate dFinePrecedente;       // the day before the start
    QDate dIAttuale;             // the end
    QDate dInizioAttuale, dFineAttuale;
};
DateContesti CalcolaDateContesti(const QDate& dInizioEsercizio, const QDate& dFineEsercizio);

// What the frame depends on.
struct ParametriIstanza {
    bool lAbbreviato = false;      // "abb" variant, else "ese"
    bool lProgettazione = false;   // design mode: no generator comment
    QDate dInizioEsercizio, dFineEsercizio;
    int nVersioneMaggiore = 0, nVersioneMinore = 0, nRevisione = 0;
    QDate dDataProgramma;          // last change of the program's executable
    bool lIncludiDiretto = true;   // cash flow by the direct method in the notes facts
    bool lIncludiIndiretto = true; // cash flow by the indirect method
};

// Value forms.
// A stored percentage as a ratio with "." and exact digits: 25 gives "0.25", 3.9 "0.039".
QString ValorePercentualeXbrl(const Importo& v);
QString ValoreDataXbrl(const QDate& d);
QString ValoreBooleanoXbrl(bool l);

// "d mmmm yyyy" with the Italian month names: 26 settembre 2023.
QString DataEstesaItaliana(const QDate& d);

// The instance being assembled. Sections only append to it.
class IstanzaXbrl {
public:
    explicit IstanzaXbrl(ParametriIstanza p) : m_p(std::move(p)) {}

    const ParametriIstanza& Parametri() const { return m_p; }
    QString Variante() const { return m_p.lAbbreviato ? QStringLiteral("abb") : QStringLiteral("ese"); }

    // The declaration line, then the generator comment outside design mode; what the buffer
    // held is discarded.
    void ScriviIntestazioneXml();
    // Root start tag, schema reference, contexts and units.
    void ScriviContestiUnita();
    // The closing tag, with no line end of its own.
    void ScriviChiusura();

    // One numeric item; the value is written as given.
    void FattoNumerico(const QString& cElemento, const QString& cContesto, const QString& cUnita,
                       int nDecimali, const QString& cValore);
    // An amount in eur with decimals 0.
    void FattoImporto(const QString& cElemento, const QString& cContesto, const Importo& v);
    // A non-numeric item; cValore must already be fit for element content. An empty value (or
    // only blanks) writes no fact.
    void FattoTesto(const QString& cElemento, const QString& cContesto, const QString& cValore);
    void InizioTupla(const QString& cElemento);
    void FineTupla(const QString& cElemento);

    QString Testo() const { return QString::fromUtf8(m_aTesto); }
    const QByteArray& TestoUtf8() const { return m_aTesto; }

    // The text as the structural check reads it, kept while it is written: the facts and
    // tuples of the itcc-ci namespaces with their lines and attributes (the value of numeric
    // facts only: the check reads no other), the contexts and units declared, and in cErrore
    // the first thing that would make the text not well-formed XML: a name that is not one or
    // has an undeclared prefix, markup or a character XML does not allow in a value, a tuple
    // not closed, an element outside the root. The same as LeggiStrutturaXbrl(TestoUtf8())
    // gives, without reading the text again.
    StrutturaXbrl Struttura() const;

private:
    void Aggiungi(QStringView c);
    void Aggiungi(QLatin1StringView c) { AggiungiByte(c.data(), c.size()); }
    void Aggiungi(const QByteArray& a) { AggiungiByte(a.constData(), a.size()); }
    void Aggiungi(char c) { AggiungiByte(&c, 1); }
    // Bytes as they are; the buffer has room for most of the text from the start.
    void AggiungiByte(const char* p, qsizetype n)
    {
        const qsizetype nDa = m_aTesto.size();
        m_aTesto.resize(nDa + n);
        std::memcpy(m_aTesto.data() + nDa, p, size_t(n));
    }
    void Riga(QStringView cRiga);
    // An element's name as written, worked out once per name.
    struct Nome {
        QByteArray aScritto;   // qualified with the prefix when bare (the chart stores it qualified), UTF-8
        QString cLocale;       // for the check; null for an element outside the taxonomy's namespaces
        QString cDifetto;      // why the name makes the text not well-formed, empty when it does not
        bool lValido = true;   // a name XML accepts (cDifetto may still be set: an undeclared prefix)
    };
    const Nome& NomeDi(const QString& cElemento);
    void ApriFatto(const Nome& n, const QString& cContesto);   // up to the last attribute
    void ChiudiElemento(const Nome& n);   // the end tag and the line end
    // Keeps the element whose start tag ends here for Struttura; cContesto null for a tuple.
    void Registra(const Nome& n, const QString& cContesto, const QString& cUnita = QString(), int nDecimali = 0,
                  const QString& cValore = QString());
    void Difetto(const QString& cMotivo);   // the first one only, at the current position
    qint64 RigaA(qsizetype nPosizione);   // the line of a position at or past the last one asked

    ParametriIstanza m_p;
    QByteArray m_aTesto;   // UTF-8, the form the file takes
    // The names worked out so far for the instance's variant: shared by every instance of the
    // thread with that variant, since a name's form and validity depend on nothing else.
    QHash<ChiaveTesto, Nome>& Nomi() const;
    QList<ElementoScritto> m_aElementi;
    qint64 m_nRighe = 1;          // lines counted up to m_nContate
    qsizetype m_nContate = 0;
    QStringList m_aTupleAperte;
    bool m_lRadice = false, m_lChiusa = false;
    QString m_cDifetto;
    qsizetype m_nPosizioneDifetto = 0;
    // The last attribute values found valid (contexts and units, the same few strings every
    // time): a value sharing their text needs no second check. Kept as copies, so the text
    // they share cannot change or go.
    QString m_attributiValidi[4];
    int m_nAttributoValido = 0;
};

// Writes the text as UTF-8 without byte-order mark, atomically: the file at cPercorso is
// replaced only once the whole text is on disk; on failure it stays as it was. False with the
// reason in *pErrore.
bool ScriviFileIstanza(const QString& cPercorso, const QString& cTesto, QString* pErrore = nullptr);
// The same with the text already in UTF-8.
bool ScriviFileIstanza(const QString& cPercorso, const QByteArray& aUtf8, QString* pErrore = nullptr);

} // namespace qv
