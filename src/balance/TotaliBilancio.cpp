#include "balance/TotaliBilancio.h"

#include "core/kxChiaveTesto.h"

#include <QHash>

#include <utility>

namespace qv {

namespace {

// The year's result total takes every row whose code begins with its own, dot or not
// (its member PA.A.XX has no dot after PA.A.X).
const QString CODICE_RISULTATO_PATRIMONIALE = QStringLiteral("PA.A.X");

} // namespace

StrutturaTotali::StrutturaTotali(const RigheBilancio& righe) : m_nRighe(int(righe.size()))
{
    QHash<ChiaveTesto, QList<int>> perCodice;   // code -> indexes into m_totali
    static const QHash<ChiaveTesto, Risultato> risultati = {
        {QStringLiteral("EC.A"), rsA}, {QStringLiteral("EC.B"), rsB},   {QStringLiteral("EC.C"), rsC},
        {QStringLiteral("EC.D"), rsD}, {QStringLiteral("EC.E"), rsE},   {QStringLiteral("EC2"), rsEC2},
        {QStringLiteral("E.22"), rsE22}, {QStringLiteral("E.23"), rsE23},
        {QStringLiteral("EC"), rsSenzaImporto},
    };
    for (int i = 0; i < m_nRighe; ++i) {
        if (!righe[i].Totale())
            continue;
        perCodice[righe[i].cCodice].append(int(m_totali.size()));
        m_totali.push_back({i, risultati.value(righe[i].cCodice, rsNessuno)});
    }

    std::vector<std::vector<int>> membri(m_totali.size());
    const QList<int> risultatoPatrimoniale = perCodice.value(CODICE_RISULTATO_PATRIMONIALE);
    for (int j = 0; j < m_nRighe; ++j) {
        const RigaBilancio& r = righe[j];
        if (r.Totale())
            continue;
        // Every dotted prefix of the code names the totals above the row.
        for (qsizetype p = r.cCodice.indexOf(u'.'); p >= 0; p = r.cCodice.indexOf(u'.', p + 1)) {
            const QString prefisso = r.cCodice.left(p);
            if (prefisso == CODICE_RISULTATO_PATRIMONIALE)
                continue;
            const auto it = perCodice.constFind(prefisso);
            if (it != perCodice.constEnd())
                for (int t : *it)
                    membri[size_t(t)].push_back(j);
        }
        if (r.cCodice.startsWith(CODICE_RISULTATO_PATRIMONIALE))
            for (int t : risultatoPatrimoniale)
                membri[size_t(t)].push_back(j);
    }
    m_inizio.reserve(m_totali.size() + 1);
    for (const auto& m : membri) {
        m_inizio.push_back(int(m_membri.size()));
        m_membri.insert(m_membri.end(), m.begin(), m.end());
    }
    m_inizio.push_back(int(m_membri.size()));
}

void StrutturaTotali::Ricalcola(RigheBilancio& righe) const
{
    if (righe.size() != m_nRighe)
        return;
    // The signed amounts of every row first, in two flat arrays: the sums then run over them.
    RigaBilancio* const dati = righe.data();
    thread_local std::vector<std::pair<int64_t, int64_t>> firmati;
    firmati.resize(size_t(m_nRighe));
    for (int j = 0; j < m_nRighe; ++j) {
        const RigaBilancio& r = dati[j];
        firmati[size_t(j)] = {r.nPrecedente.Decimillesimi() * r.nSegno, r.nAttuale.Decimillesimi() * r.nSegno};
    }
    // Remembered per year: [0] previous, [1] current; indexes by Risultato.
    int64_t memoria[2][rsE23 + 1] = {};
    for (size_t t = 0; t < m_totali.size(); ++t) {
        int64_t p = 0, c = 0;
        for (int k = m_inizio[t]; k < m_inizio[t + 1]; ++k) {
            const auto& f = firmati[size_t(m_membri[size_t(k)])];
            p += f.first;
            c += f.second;
        }
        RigaBilancio& riga = dati[m_totali[t].nRiga];
        p *= riga.nSegno;
        c *= riga.nSegno;
        const Risultato r = m_totali[t].risultato;
        switch (r) {
        case rsEC2:
            p += memoria[0][rsA] - memoria[0][rsB] + memoria[0][rsC] + memoria[0][rsD] + memoria[0][rsE];
            c += memoria[1][rsA] - memoria[1][rsB] + memoria[1][rsC] + memoria[1][rsD] + memoria[1][rsE];
            break;
        case rsE23:
            // Its own members never count.
            p = memoria[0][rsEC2] - memoria[0][rsE22];
            c = memoria[1][rsEC2] - memoria[1][rsE22];
            break;
        case rsSenzaImporto:
            p = c = 0;
            break;
        default:
            break;
        }
        if (r != rsNessuno && r <= rsE23) {
            memoria[0][r] = p;
            memoria[1][r] = c;
        }
        riga.nPrecedente = Importo::DaDecimillesimi(p);
        riga.nAttuale = Importo::DaDecimillesimi(c);
    }
}

void RicalcolaTotaliBilancio(RigheBilancio& righe)
{
    StrutturaTotali(righe).Ricalcola(righe);
}

} // namespace qv
