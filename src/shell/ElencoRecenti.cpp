#include "shell/ElencoRecenti.h"

#include "platform/RegistroSistema.h"

namespace qv {

namespace {
QString ChiaveElenco(const QString& cChiave)
{
    return (cChiave.isEmpty() ? CHIAVE_PROGRAMMA : cChiave) + QStringLiteral("\\Recenti");
}
} // namespace

void ElencoRecenti::ImpostaMassimo(int n)
{
    nMassimo = n < 0 ? 0 : n;
    while (m_voci.size() > nMassimo)
        m_voci.removeLast();
}

void ElencoRecenti::Aggiungi(const QString& cVoce)
{
    if (cVoce.isEmpty())
        return;
    m_voci.removeAll(cVoce);
    m_voci.prepend(cVoce);
    ImpostaMassimo(nMassimo);
}

void ElencoRecenti::Carica(const QString& cChiave, int)
{
    m_voci.clear();
    const QString chiave = ChiaveElenco(cChiave);
    // The entries are read from one reading of the settings file, not one each.
    ModificheImpostazioni lettura;
    const int n = LeggiRegistro(QStringLiteral("Numero"), 1, HKEY_CURRENT_USER_QV, chiave).toInt();
    for (int i = 1; i <= n; ++i) {
        const QString v = LeggiRegistro(QStringLiteral("Voce%1").arg(i), 1, HKEY_CURRENT_USER_QV, chiave).toString();
        if (!v.isEmpty() && !m_voci.contains(v))
            m_voci.append(v);
    }
    ImpostaMassimo(nMassimo);
}

void ElencoRecenti::Salva(const QString& cChiave, int) const
{
    const QString chiave = ChiaveElenco(cChiave);
    ModificheImpostazioni modifiche;
    const int nPrima = LeggiRegistro(QStringLiteral("Numero"), 1, HKEY_CURRENT_USER_QV, chiave).toInt();
    for (int i = 0; i < m_voci.size(); ++i)
        ScriviRegistro(QStringLiteral("Voce%1").arg(i + 1), 1, m_voci[i], HKEY_CURRENT_USER_QV, chiave);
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
