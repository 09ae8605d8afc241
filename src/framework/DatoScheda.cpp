/*
 * Reads Italian-style numbers and dates and implements the field descriptor that converts between
 * a control's text and typed values. Valore reads the control by kind, ImpostaValore formats a
 * value into it, Verifica builds the refusal message, and Valida shows that message or writes the
 * normal form back. Writes from code go through ScriviControllo or raise m_lScritturaInCorso, so
 * the change callback set by ImpostaControllo leaves the modified flag alone. The length limit is
 * recomputed when the kind, the limit or the grouping options change, and reaches the control only
 * once one is bound.
 */
#include "framework/DatoScheda.h"

#include "core/kxMessaggio.h"
#include "framework/kxControlloFiscale.h"

#include <QDateTime>
#include <QMetaObject>
#include <QRegularExpression>

namespace qv {

namespace {

bool SoloCifre(const QString& c)
{
    for (QChar ch : c)
        if (ch < u'0' || ch > u'9')
            return false;
    // An empty text has no character to refuse, so it is refused here.
    return !c.isEmpty();
}

bool SoloLettereECifre(const QString& c)
{
    for (QChar ch : c)
        if (!((ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z')))
            return false;
    return !c.isEmpty();
}

// Defaults for fixed-form kinds: 10 fits dd/mm/yyyy, 16 a tax code, 11 a VAT number; 0 means no
// limit.
int LunghezzaPredefinita(int nTipo)
{
    switch (nTipo) {
    case tdData:
        return 10;
    case tdCodiceFiscale:
        return 16;
    case tdPartitaIva:
        return 11;
    default:
        return 0;
    }
}

bool Limite(const QVariant& v) { return v.isValid() && !v.isNull(); }

QString TestoData(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// Takes a QDate, a QDateTime, an ISO text (only its first ten characters are read, so a trailing
// time is ignored) or an Italian date through LeggiData; anything else gives an invalid QDate.
QDate DataDi(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    const QDate iso = QDate::fromString(s.left(10), Qt::ISODate);
    if (iso.isValid())
        return iso;
    return LeggiData(s).value_or(QDate());
}

} // namespace

// ---- Parsing -------------------------------------------------------------------------------

std::optional<Importo> LeggiNumeroItaliano(const QString& cTesto, int* nDecimali)
{
    // migliaia matches grouped integers such as 1.234.567; punto matches one dot with digits after
    // it.
    static const QRegularExpression migliaia(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3})+$"));
    static const QRegularExpression cifre(QStringLiteral("^[0-9]*$"));
    static const QRegularExpression punto(QStringLiteral("^([0-9]*)\\.([0-9]+)$"));
    QString t = cTesto.trimmed();
    QString segno;
    // The sign is split off, and only a minus is kept.
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        if (t.startsWith(u'-'))
            segno = QStringLiteral("-");
        t = t.mid(1).trimmed();
    }
    QString intero, frazione;
    // With a comma there must be exactly one, and the integer part may be grouped: 1.234,5 gives
    // intero 1234 and frazione 5.
    if (t.contains(u',')) {
        const QStringList parti = t.split(u',');
        if (parti.size() != 2)
            return std::nullopt;
        intero = parti[0];
        frazione = parti[1];
        if (migliaia.match(intero).hasMatch())
            intero.remove(u'.');
        if (!cifre.match(intero).hasMatch() || !cifre.match(frazione).hasMatch())
            return std::nullopt;
    } else if (t.contains(u'.')) {
        // Without a comma, text that fits the grouping is an integer (1.234 is 1234). Otherwise a
        // single dot is the decimal point (12.5), and any other dotted text is refused.
        if (migliaia.match(t).hasMatch()) {
            intero = t;
            intero.remove(u'.');
        } else if (const auto m = punto.match(t); m.hasMatch()) {
            intero = m.captured(1);
            frazione = m.captured(2);
        } else {
            return std::nullopt;
        }
    } else {
        if (!cifre.match(t).hasMatch())
            return std::nullopt;
        intero = t;
    }
    // Empty text or a lone comma is no number. An empty integer part becomes 0, so ",5" reads as
    // 0,5.
    if (intero.isEmpty() && frazione.isEmpty())
        return std::nullopt;
    // The parts are rebuilt as a plain text for Importo::DaTesto, which gives the final answer.
    // nDecimali is written only on success and counts every digit typed after the separator,
    // trailing zeros included.
    const auto n = Importo::DaTesto(segno + (intero.isEmpty() ? QStringLiteral("0") : intero)
                                    + (frazione.isEmpty() ? QString() : QStringLiteral(",") + frazione));
    if (n && nDecimali)
        *nDecimali = int(frazione.size());
    return n;
}

std::optional<QDate> LeggiData(const QString& cTesto)
{
    // The backreference forces the same separator both times, so "1/2-2024" is refused.
    static const QRegularExpression separata(QStringLiteral("^([0-9]{1,2})([/.-])([0-9]{1,2})\\2([0-9]{4}|[0-9]{2})$"));
    static const QRegularExpression unita(QStringLiteral("^([0-9]{2})([0-9]{2})([0-9]{4}|[0-9]{2})$"));
    const QString t = cTesto.trimmed();
    QString g, m, a;
    if (const auto r = separata.match(t); r.hasMatch()) {
        g = r.captured(1);
        m = r.captured(3);
        a = r.captured(4);
    } else if (const auto u = unita.match(t); u.hasMatch()) {
        g = u.captured(1);
        m = u.captured(2);
        a = u.captured(3);
    } else {
        return std::nullopt;
    }
    int anno = a.toInt();
    // Two-digit years pivot at 30: 29 gives 2029, 30 gives 1930.
    if (a.size() == 2)
        anno += anno < 30 ? 2000 : 1900;
    // QDate checks the calendar, so 31/04 or a month of 13 comes out invalid.
    const QDate d(anno, m.toInt(), g.toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// ---- Descriptor --------------------------------------------------------------------------

DatoScheda::DatoScheda() = default;

DatoScheda::~DatoScheda()
{
    // Both callbacks capture this, so they are emptied before the member destructor releases the
    // adapter.
    if (m_controllo) {
        m_controllo->avvisoModifica = nullptr;
        m_controllo->avvisoF2 = nullptr;
    }
}

void DatoScheda::ImpostaControllo(std::unique_ptr<ControlloDato> controllo)
{
    m_controllo = std::move(controllo);
    if (!m_controllo)
        return;
    // User edits report through this callback; writes made by the descriptor itself raise
    // m_lScritturaInCorso and are not counted.
    m_controllo->avvisoModifica = [this] {
        if (!m_lScritturaInCorso)
            m_lModificato = true;
    };
    m_controllo->avvisoF2 = [this] { ApriScelta(); };
    // A limit set before the control was bound is applied now.
    if (m_nLunghezzaMassima > 0)
        ApplicaLunghezza();
}

void DatoScheda::ImpostaTipo(int nTipo)
{
    m_nTipo = nTipo;
    // A new kind resets the limit to that kind's default only until ImpostaLunghezzaMassima has
    // set one explicitly.
    if (!m_lLunghezzaImpostata)
        m_nLunghezzaMassima = LunghezzaPredefinita(nTipo);
    if (m_nLunghezzaMassima > 0)
        ApplicaLunghezza();
}

void DatoScheda::ImpostaLunghezzaMassima(int n)
{
    m_nLunghezzaMassima = qMax(0, n);
    m_lLunghezzaImpostata = true;
    ApplicaLunghezza();
}

void DatoScheda::ImpostaCampoScheda(bool l)
{
    m_lCampoScheda = l;
    ApplicaLunghezza();
}

void DatoScheda::ImpostaMigliaia(bool l)
{
    m_lMigliaia = l;
    ApplicaLunghezza();
}

void DatoScheda::ApplicaLunghezza()
{
    if (!m_controllo)
        return;
    const int n = m_nLunghezzaMassima;
    // Adds one dot for each full group of three after the first: n = 7 gives 7 + 6/3 = 9, enough
    // for 1.234.567.
    m_controllo->ImpostaLunghezzaMassima(n > 0 && Migliaia() ? n + (n - 1) / 3 : n);
}

QString DatoScheda::TestoControllo() const { return m_controllo ? m_controllo->Testo() : QString(); }

void DatoScheda::ScriviControllo(const QString& cTesto)
{
    if (!m_controllo)
        return;
    // The previous flag is restored rather than cleared, so a write nested inside another keeps
    // the outer one marked.
    const bool prima = m_lScritturaInCorso;
    m_lScritturaInCorso = true;
    m_controllo->ImpostaTesto(cTesto);
    m_lScritturaInCorso = prima;
}

QString DatoScheda::Campo() const { return QStringLiteral("Campo ") + m_cCaption; }

QVariant DatoScheda::Valore() const
{
    if (!m_controllo)
        return {};
    // A check box yields 1 or 0 whatever the kind.
    if (m_controllo->Logico())
        return m_controllo->Spuntato() ? 1 : 0;
    const QString testo = TestoControllo();
    // The untrimmed text must equal a description exactly. A description with no code at its index
    // falls through to the rules of the kind.
    if (!m_aCodici.isEmpty()) {
        const qsizetype i = m_aDescrizioni.indexOf(testo);
        if (i >= 0 && i < m_aCodici.size())
            return m_aCodici[i];
    }
    const QString t = testo.trimmed();
    switch (m_nTipo) {
    case tdNumero: {
        if (t.isEmpty())
            return m_nDecimali == 0 ? QVariant(qlonglong(0)) : QVariant::fromValue(Importo());
        const auto n = LeggiNumeroItaliano(t);
        if (!n)
            return {};
        // On a zero-decimal field a whole value becomes a qlonglong: it is whole when
        // Decimillesimi is an exact multiple of Importo::SCALA. A value such as 12,5 stays an
        // Importo.
        if (m_nDecimali == 0 && n->Decimillesimi() % Importo::SCALA == 0)
            return qlonglong(n->Decimillesimi() / Importo::SCALA);
        return QVariant::fromValue(*n);
    }
    case tdData: {
        const auto d = LeggiData(t);
        return d ? QVariant(*d) : QVariant();
    }
    case tdCodiceFiscale:
    case tdPartitaIva:
    case tdSigla:
        return t.toUpper();
    case tdCifre:
        return t;
    default:
        return m_lCampoCodice ? t.toUpper() : testo;
    }
}

QString DatoScheda::ValoreTesto() const
{
    const QVariant v = Valore();
    // An Importo is written with the field's decimals and no grouping; a date as dd/MM/yyyy.
    if (v.metaType() == QMetaType::fromType<Importo>())
        return v.value<Importo>().Formato(m_nDecimali, false);
    if (v.metaType().id() == QMetaType::QDate)
        return TestoData(v.toDate());
    return v.toString();
}

Importo DatoScheda::ValoreImporto() const { return Importo::DaVariant(Valore()); }

QDate DatoScheda::ValoreData() const { return Valore().toDate(); }

void DatoScheda::ImpostaValore(const QVariant& v)
{
    if (!m_controllo)
        return;
    // An invalid or null value empties the field, or unticks a check box.
    const bool nullo = !v.isValid() || v.isNull();
    if (m_controllo->Logico()) {
        bool l = false;
        if (!nullo)
            l = v.metaType() == QMetaType::fromType<Importo>() ? !v.value<Importo>().Zero() : v.toBool();
        const bool prima = m_lScritturaInCorso;
        m_lScritturaInCorso = true;
        m_controllo->ImpostaSpuntato(l);
        m_lScritturaInCorso = prima;
        return;
    }
    QString testo;
    if (!nullo) {
        if (!m_aCodici.isEmpty()) {
            // A code found in the list shows its description and skips formatting. A code not
            // found is formatted like any other value.
            const qsizetype i = m_aCodici.indexOf(v.toString());
            if (i >= 0 && i < m_aDescrizioni.size()) {
                ScriviControllo(m_aDescrizioni[i]);
                return;
            }
        }
        const bool importo = v.metaType() == QMetaType::fromType<Importo>();
        switch (m_nTipo) {
        case tdNumero:
            // Numbers and Importo are formatted directly. A string is first read the Italian way
            // and is shown as given when it is no number.
            if (importo || v.metaType().id() != QMetaType::QString) {
                testo = Importo::DaVariant(v).Formato(m_nDecimali, Migliaia());
            } else {
                const QString s = v.toString().trimmed();
                const auto n = LeggiNumeroItaliano(s);
                testo = n ? n->Formato(m_nDecimali, Migliaia()) : s;
            }
            break;
        case tdData: {
            const QDate d = DataDi(v);
            // A value DataDi cannot read is shown as raw text, which Verifica then refuses unless
            // it is blank.
            testo = d.isValid() ? TestoData(d) : v.toString();
            break;
        }
        default:
            if (importo)
                testo = v.value<Importo>().Formato(m_nDecimali, false);
            else if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime)
                testo = TestoData(DataDi(v));
            else
                testo = v.toString();
        }
    }
    ScriviControllo(testo);
}

bool DatoScheda::Valorizzato() const
{
    if (!m_controllo)
        return false;
    if (m_controllo->Logico())
        return m_controllo->Spuntato();
    return !TestoControllo().trimmed().isEmpty();
}

QString DatoScheda::Verifica() const
{
    if (!m_controllo || m_controllo->Logico())
        return {};
    const QString testo = TestoControllo();
    const QString t = testo.trimmed();
    if (t.isEmpty()) {
        // An empty date is refused even on a field that is not required, unless OpzioneData has
        // been set False.
        if (m_lObbligatorio || (m_nTipo == tdData && m_lOpzioneData))
            return Campo() + QStringLiteral(" obbligatorio!");
        return {};
    }
    // A description from the code list is accepted as it is, with no length or kind checks.
    if (!m_aCodici.isEmpty() && m_aDescrizioni.contains(testo))
        return {};
    // A number counts the characters of its value: not the dots of its thousands, nor the zeros
    // its format adds after the comma ("100,00" is the 100 typed in a box of 5).
    qsizetype nLunghezza = testo.size();
    if (m_nTipo == tdNumero) {
        int nDecimali = 0;
        if (const auto n = LeggiNumeroItaliano(t, &nDecimali)) {
            // Drops trailing zero decimals while rounding one place fewer leaves the value
            // unchanged: for 100,00, nDecimali goes 2, 1, 0, and the length counted is that of
            // "100".
            while (nDecimali > 0 && Arrotonda(*n, nDecimali - 1) == *n)
                --nDecimali;
            nLunghezza = n->Formato(nDecimali, false).size();
        }
    }
    if (m_nLunghezzaMassima > 0 && nLunghezza > m_nLunghezzaMassima)
        return Campo() + QStringLiteral(": massimo ") + QString::number(m_nLunghezzaMassima) + QStringLiteral(" caratteri!");

    // Bounds of numbers and codes of digits.
    auto fuoriLimiti = [&](const Importo& n) -> QString {
        // Each bound may be any QVariant that Importo::DaVariant reads; a missing side is not
        // checked.
        const bool min = Limite(m_vMinimo);
        const bool max = Limite(m_vMassimo);
        const Importo vMin = min ? Importo::DaVariant(m_vMinimo) : Importo();
        const Importo vMax = max ? Importo::DaVariant(m_vMassimo) : Importo();
        if ((!min || n >= vMin) && (!max || n <= vMax))
            return {};
        if (min && max)
            return Campo() + QStringLiteral(": il valore deve essere compreso tra ") + vMin.Formato(m_nDecimali)
                   + QStringLiteral(" e ") + vMax.Formato(m_nDecimali) + u'!';
        if (min)
            return Campo() + QStringLiteral(": il valore non può essere inferiore a ") + vMin.Formato(m_nDecimali) + u'!';
        return Campo() + QStringLiteral(": il valore non può essere superiore a ") + vMax.Formato(m_nDecimali) + u'!';
    };

    switch (m_nTipo) {
    case tdNumero: {
        int nDecimali = 0;
        const auto n = LeggiNumeroItaliano(t, &nDecimali);
        if (!n)
            return Campo() + QStringLiteral(": valore numerico non valido!");
        // The decimals count is checked before the bounds, and it counts every digit typed, so
        // 5,10 on a one-decimal field is refused.
        if (nDecimali > m_nDecimali)
            return m_nDecimali == 0 ? Campo() + QStringLiteral(": non sono ammessi decimali!")
                                    : Campo() + QStringLiteral(": massimo ") + QString::number(m_nDecimali)
                                          + QStringLiteral(" decimali!");
        return fuoriLimiti(*n);
    }
    case tdData: {
        const auto d = LeggiData(t);
        if (!d)
            return Campo() + QStringLiteral(": data non valida (gg/mm/aaaa)!");
        // Date bounds go through DataDi, so they may be a QDate, a QDateTime or a text.
        const QDate min = Limite(m_vMinimo) ? DataDi(m_vMinimo) : QDate();
        const QDate max = Limite(m_vMassimo) ? DataDi(m_vMassimo) : QDate();
        if ((!min.isValid() || *d >= min) && (!max.isValid() || *d <= max))
            return {};
        if (min.isValid() && max.isValid())
            return Campo() + QStringLiteral(": la data deve essere compresa tra ") + TestoData(min) + QStringLiteral(" e ")
                   + TestoData(max) + u'!';
        if (min.isValid())
            return Campo() + QStringLiteral(": la data non può essere anteriore al ") + TestoData(min) + u'!';
        return Campo() + QStringLiteral(": la data non può essere successiva al ") + TestoData(max) + u'!';
    }
    case tdCodiceFiscale:
        return CodiceFiscaleValido(t) ? QString() : Campo() + QStringLiteral(": codice fiscale non valido!");
    case tdPartitaIva:
        return PartitaIvaValida(t) ? QString() : Campo() + QStringLiteral(": partita IVA non valida!");
    case tdCifre: {
        if (!SoloCifre(t))
            return Campo() + QStringLiteral(": sono ammesse solo cifre!");
        if (!Limite(m_vMinimo) && !Limite(m_vMassimo))
            return {};
        // The digits become a number only when a bound is set. With a bound, a code longer than 14
        // digits is refused as no valid number.
        const auto n = t.size() <= 14 ? Importo::DaTesto(t) : std::nullopt;
        if (!n)
            return Campo() + QStringLiteral(": valore numerico non valido!");
        return fuoriLimiti(*n);
    }
    case tdSigla:
        return SoloLettereECifre(t) ? QString() : Campo() + QStringLiteral(": sono ammessi solo lettere e cifre!");
    default:
        return {};
    }
}

QString DatoScheda::Normalizza(const QString& cTesto) const
{
    const QString t = cTesto.trimmed();
    // Blank text comes back unchanged, spaces included.
    if (t.isEmpty())
        return cTesto;
    switch (m_nTipo) {
    case tdNumero: {
        const auto n = LeggiNumeroItaliano(t);
        // Same reading as Valore, but the number is written back with the field's decimals and
        // thousands grouping. Text that cannot be read is left as typed.
        return n ? n->Formato(m_nDecimali, Migliaia()) : cTesto;
    }
    case tdData: {
        const auto d = LeggiData(t);
        return d ? TestoData(*d) : cTesto;
    }
    case tdCodiceFiscale:
    case tdPartitaIva:
    case tdSigla:
        return t.toUpper();
    case tdCifre:
        return t;
    default:
        return m_lCampoCodice ? t.toUpper() : cTesto;
    }
}

bool DatoScheda::Valida()
{
    const QString errore = Verifica();
    if (!errore.isEmpty()) {
        MostraMessaggio(errore, msErrore, m_controllo ? m_controllo->TitoloFinestra() : QString());
        return false;
    }
    // Check boxes and code-list descriptions are never rewritten. Other text is written back only
    // when its normal form differs, through ScriviControllo, so the modified flag stays as it was.
    if (m_controllo && !m_controllo->Logico() && !(!m_aCodici.isEmpty() && m_aDescrizioni.contains(TestoControllo()))) {
        const QString testo = TestoControllo();
        const QString normale = Normalizza(testo);
        if (normale != testo)
            ScriviControllo(normale);
    }
    return true;
}

void DatoScheda::ImpostaSceltaF2(QObject* proprietario, const QString& cMetodo, QObject* codice, QObject* descrizione,
                                 QObject* extra)
{
    m_scelta.proprietario = proprietario;
    m_scelta.cMetodo = cMetodo;
    m_scelta.codice = codice;
    m_scelta.descrizione = descrizione;
    m_scelta.extra = extra;
}

bool DatoScheda::ApriScelta()
{
    if (!HaScelta())
        return false;
    const QByteArray metodo = m_scelta.cMetodo.toUtf8();
    // The call is direct and synchronous. It returns false when the owner has no method of that
    // name taking (QObject*, QObject*). The extra object is not passed.
    return QMetaObject::invokeMethod(m_scelta.proprietario.data(), metodo.constData(), Qt::DirectConnection,
                                     Q_ARG(QObject*, m_scelta.codice.data()), Q_ARG(QObject*, m_scelta.descrizione.data()));
}

} // namespace qv
