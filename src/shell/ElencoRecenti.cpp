/*
 * Keeps the recent-companies list in memory, newest first, and moves it to and from the settings
 * under a "Recenti" subkey. Aggiungi and Carica treat two entries as the same when DittaEsercizio
 * gives the same company/year pair, so the list holds one entry per pair. Both end by trimming the
 * list to nMassimo. Salva writes Voce1..VoceN and then Numero, and deletes the entries a longer
 * earlier list left behind. AggiornaVociRecenti copies the list onto the four menu items.
 */
#include "shell/ElencoRecenti.h"

#include "platform/RegistroSistema.h"

#include <algorithm>

namespace qv {

namespace {
QString ChiaveElenco(const QString& cChiave)
{
    // An empty key falls back to the program's key; either way the list lives under its Recenti
    // subkey.
    return (cChiave.isEmpty() ? CHIAVE_PROGRAMMA : cChiave) + QStringLiteral("\\Recenti");
}

// The company and year an entry names ("CODE/YEAR" before " - "), without regard to case or to
// blanks around them: the name after it may have changed since.
QString DittaEsercizio(const QString& cVoce)
{
    const qsizetype nBarra = cVoce.indexOf(u'/');
    // " - " is searched only after the slash, so a dash before it does not count.
    const qsizetype nTrattino = nBarra < 0 ? -1 : cVoce.indexOf(QStringLiteral(" - "), nBarra);
    if (nTrattino < 0)
        return cVoce;
    // Example: "abc / 2023 - Rossi" has the slash at 4; "abc " trimmed and upper-cased gives
    // "ABC", " 2023" gives "2023", so the result is "ABC/2023". An entry with no slash, or no " -
    // " after it, is compared whole.
    return cVoce.left(nBarra).trimmed().toUpper() + u'/' + cVoce.mid(nBarra + 1, nTrattino - nBarra - 1).trimmed().toUpper();
}
} // namespace

void ElencoRecenti::ImpostaMassimo(int n)
{
    // A negative maximum counts as zero, which empties the list.
    nMassimo = n < 0 ? 0 : n;
    while (m_voci.size() > nMassimo)
        m_voci.removeLast();
}

void ElencoRecenti::Aggiungi(const QString& cVoce)
{
    if (cVoce.isEmpty())
        return;
    const QString cDitta = DittaEsercizio(cVoce);
    // Every older entry of the same pair goes, the identical one included, so adding an existing
    // entry moves it to the top.
    m_voci.removeIf([&cDitta](const QString& v) { return DittaEsercizio(v) == cDitta; });
    m_voci.prepend(cVoce);
    // Trimming to the current maximum drops the oldest entry when the list has grown past it.
    ImpostaMassimo(nMassimo);
}

void ElencoRecenti::Carica(const QString& cChiave, int)
{
    // Cleared first, so a reload never mixes with entries already held.
    m_voci.clear();
    const QString chiave = ChiaveElenco(cChiave);
    // The entries are read from one reading of the settings file, not one each.
    ModificheImpostazioni lettura;
    // A count that does not convert reads as 0 and loads nothing.
    const int n = LeggiRegistro(QStringLiteral("Numero"), 1, HKEY_CURRENT_USER_QV, chiave).toInt();
    for (int i = 1; i <= n; ++i) {
        const QString v = LeggiRegistro(QStringLiteral("Voce%1").arg(i), 1, HKEY_CURRENT_USER_QV, chiave).toString();
        const QString cDitta = DittaEsercizio(v);
        // Empty entries are skipped, and of two entries of the same pair only the first read, the
        // more recent, is kept.
        if (!v.isEmpty() && std::none_of(m_voci.cbegin(), m_voci.cend(), [&cDitta](const QString& x) {
                return DittaEsercizio(x) == cDitta;
            }))
            m_voci.append(v);
    }
    ImpostaMassimo(nMassimo);
}

void ElencoRecenti::Salva(const QString& cChiave, int) const
{
    const QString chiave = ChiaveElenco(cChiave);
    ModificheImpostazioni modifiche;
    // The old count is read before writing, so it can tell which Voce entries lie beyond the new
    // list.
    const int nPrima = LeggiRegistro(QStringLiteral("Numero"), 1, HKEY_CURRENT_USER_QV, chiave).toInt();
    for (int i = 0; i < m_voci.size(); ++i)
        ScriviRegistro(QStringLiteral("Voce%1").arg(i + 1), 1, m_voci[i], HKEY_CURRENT_USER_QV, chiave);
    // Example: old count 4, new list of 2: Voce3 and Voce4 are deleted.
    for (int i = static_cast<int>(m_voci.size()) + 1; i <= nPrima; ++i) {
        RegistroSistema r;
        r.cChiave = chiave;
        r.cNome = QStringLiteral("Voce%1").arg(i);
        r.Elimina();
    }
    ScriviRegistro(QStringLiteral("Numero"), 1, QString::number(m_voci.size()), HKEY_CURRENT_USER_QV, chiave);
}

void AggiornaVociRecenti(const ElencoRecenti& elenco, VociRecenti& voci)
{
    // Stops at the shorter of the list and the four items; position i fills item i-1. Only the
    // first entry sets the mark, and nothing here clears it.
    for (int i = 1; i <= elenco.Quanti() && i <= static_cast<int>(voci.size()); ++i) {
        if (!elenco.Presente(i))
            continue;
        StatoVoceRecente& v = voci[static_cast<size_t>(i - 1)];
        if (i == 1)
            v.lSegnata = true;
        v.lAbilitata = true;
        v.cCaption = elenco.Caption(i);
    }
}

} // namespace qv
