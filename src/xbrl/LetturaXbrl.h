#pragma once
// Reading an XBRL instance lodged elsewhere: the file is parsed once as XML (namespaces resolved
// by URI, entities and CDATA decoded), checked, and kept as its facts, tuples and periods.
// Qt Core only.

#include "core/Importo.h"
#include "core/kxChiaveTesto.h"

#include <QByteArray>
#include <QVariant>
#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <stdexcept>

namespace qv {

struct FattoXbrl {            // one fact, top-level or tuple member, document order
    QString cNome;            // local name; its namespace is the taxonomy's, checked by URI
    QString cContesto;        // contextRef value ("" for none)
    QString cValore;          // text content, entities and CDATA decoded, not trimmed
    qint64 nRiga = 0;         // line of its start tag
    bool lNumerico = false;   // it names a unit
};

struct TuplaXbrl {
    QString cNome;
    QList<FattoXbrl> aMembri; // the facts inside it, nested tuples flattened, document order
};

// The two years of the instance: the current year is the duration with the latest end (the
// shortest of equal ends, the first of equal periods), the previous one the latest with the same
// segment and scenario that ends before it starts. Instants at either end belong to their year;
// a context with another segment or scenario belongs to none. The ids are the first context of
// each period; a fact counts for a year by its context's period.
struct PeriodiXbrl {
    QString cDurataAttuale, cDurataPrecedente, cIstanteAttuale, cIstantePrecedente;   // context ids
    QDate dInizioAttuale, dFineAttuale, dInizioPrecedente, dFinePrecedente;
    QDate dIstanteAttuale, dIstantePrecedente;
};

namespace LimitiXbrl {
inline constexpr qint64 nDimensioneMassima = 20 * 1024 * 1024;   // bytes
} // namespace LimitiXbrl

class IstanzaLetta {
public:
    // Reads and parses the file. Refuses (Valida()==false, an Italian message in *pErrore) a
    // file larger than the cap, text that is not UTF-8, malformed XML, any DTD or entity
    // declaration, a root that is not an XBRL instance, an instance of no known taxonomy or whose
    // entry schema does not name one variant (abridged or full) of the facts' taxonomy, context
    // ids that repeat, a fact whose context does not exist, a numeric fact whose amount is empty,
    // no number or beyond the amounts' range once rounded to units, and one element with two
    // different values for the same period. Equal repetitions are kept once.
    static IstanzaLetta Leggi(const QString& cPercorso, QString* pErrore);
    static IstanzaLetta DaTesto(const QByteArray& aTesto, QString* pErrore);   // same, from memory

    bool Valida() const { return m_lValida; }
    QString TipoIstanza() const { return m_cTipo; }               // "Abbreviato", "Esteso" or ""
    QString VersioneTassonomia() const { return m_cVersione; }   // "2011-01-04", "2014-11-17", ...
    // Written by this program (its generator comment before the root). Its texts are the
    // user's own: an apostrophe in them stays one through DecodificaTestoXml.
    bool Nostra() const { return m_lNostra; }
    const PeriodiXbrl& Periodi() const { return m_periodi; }
    const QList<FattoXbrl>& Fatti() const { return m_aFatti; }   // top-level facts only
    QList<TuplaXbrl> Tuple(const QString& cNome) const;          // every tuple of that name
    const QList<TuplaXbrl>& TutteLeTuple() const { return m_aTuple; }
    QString Valore(const QString& cNome) const;                  // first top-level fact, or ""
    // Value of the fact for a period: the one whose context has that period's dates. "" when none.
    QString ValorePeriodo(const QString& cNome, bool lAttuale) const;
    // The same as a number rounded to units (halves away from zero); *pOk false when the text
    // is not a plain decimal number (an absent fact gives 0 and ok).
    qint64 ImportoPeriodo(const QString& cNome, bool lAttuale, bool* pOk = nullptr) const;
    // Whether the period has a fact of that name (an empty value counts).
    bool PresentePeriodo(const QString& cNome, bool lAttuale) const;
    // The year a fact's context falls in: 1 current, 2 previous, 0 neither.
    int AnnoFatto(const FattoXbrl& f) const { return m_anni.value(f.cContesto, 0); }

private:
    bool m_lValida = false;
    bool m_lNostra = false;
    QString m_cTipo, m_cVersione;
    PeriodiXbrl m_periodi;
    QList<FattoXbrl> m_aFatti;
    QList<TuplaXbrl> m_aTuple;
    QHash<ChiaveTesto, int> m_anni;   // context id -> AnnoFatto
    QHash<ChiaveTesto, QList<qsizetype>> m_indice;   // element -> its top-level facts, in order
    const FattoXbrl* FattoPeriodo(const QString& cNome, int nAnno) const;

    friend class LettoreXbrl;
};

// One element of the taxonomy's namespaces as the document writes it.
struct ElementoScritto {
    QString cNome;
    qint64 nRiga = 0;
    bool lFatto = false;      // it carries a contextRef; else it is a tuple
    bool lInTupla = false;    // inside a tuple
    QString cContesto, cValore;
    QString cUnita, cDecimali;   // null when the attribute is absent
};

// The document as written, for the structural check of an instance before it is lodged: the
// same pass as the import's reading, which here collects instead of refusing.
struct StrutturaXbrl {
    QString cErrore;          // not well-formed, or with DTD or entity declarations: nothing else is valid
    bool lRadice = false;     // the root is an XBRL instance
    QSet<ChiaveTesto> aContesti, aUnita;   // the ids declared
    QList<ElementoScritto> aElementi;  // facts and tuples of any itcc-ci namespace, document order
};
StrutturaXbrl LeggiStrutturaXbrl(const QByteArray& aTesto);

// A plain decimal number in XBRL form ("-1500.50", " 12 ", ".5"): point as decimal separator,
// optional sign, no exponent, no grouping. Empty when the text is anything else or too large.
std::optional<Importo> NumeroXbrl(const QString& cTesto);
// The same rounded to units, halves away from zero.
std::optional<qint64> UnitaXbrl(const QString& cTesto);
// Both of the above exist: the text is an amount the tables can hold.
bool ImportoXbrlValido(const QString& cTesto);
// The message for a value that is not what its element needs; nRiga 0 leaves the line out.
QString MessaggioValoreXbrl(const QString& cElemento, const QString& cValore, qint64 nRiga = 0);

// A value of the instance that its element cannot take; the message is Italian.
class ErroreValoreXbrl : public std::runtime_error {
public:
    ErroreValoreXbrl(const QString& cElemento, const QString& cValore, qint64 nRiga = 0);
    explicit ErroreValoreXbrl(const QString& cMessaggio);
    const QString& Messaggio() const { return m_cMessaggio; }

private:
    QString m_cMessaggio;
};

// How the tables keep a fact's value.
enum class TipoValoreXbrl {
    Testo,        // decoded (DecodificaTestoXml), then cut to its column
    Numero,       // an Importo, to four decimals
    Unita,        // an Importo rounded to units, halves away from zero
    Percentuale,  // a ratio as the percentage the tables keep: 0.25 gives 25, 0.039 gives 3.9
    Data,         // a date written yyyy-mm-dd
};

// The text of a fact as the tables keep it: the one place where the import decodes a value.
// A text is cut to nMassimo characters (0 keeps it whole; a surrogate pair is never split). A
// blank text is 0 for the numbers and a null date. A text that is not what the kind needs (or
// an amount beyond the amounts' range) throws ErroreValoreXbrl naming cElemento and, when not
// 0, the line nRiga. Returns a QString, an Importo or a QDate.
QVariant ValoreXbrl(const QString& cElemento, const QString& cTesto, TipoValoreXbrl tipo, int nMassimo = 0,
                    qint64 nRiga = 0);

// Free text of a fact made plain: PulisciTesto, the apostrophe spellings of accented vowels,
// the HTML entity names in use, then every numeric reference (decimal or hexadecimal) as its
// character, 128 to 159 read in the Windows Latin-1 code page.
QString DecodificaTestoXml(const QString& cTesto);

} // namespace qv
