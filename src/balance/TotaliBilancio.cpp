#include "balance/TotaliBilancio.h"

#include "core/kxChiaveTesto.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <numeric>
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

    // Each total's rows as bits, to find the totals whose rows another takes whole. A total
    // that lists a row twice adds it twice, so it is summed from its rows alone and stands
    // for no other.
    const size_t nTotali = m_totali.size();
    const size_t nParole = (size_t(m_nRighe) + 63) / 64;
    std::vector<uint64_t> bit(nTotali * nParole, 0);
    std::vector<char> semplice(nTotali, 1);
    for (size_t t = 0; t < nTotali; ++t)
        for (int j : membri[t]) {
            uint64_t& w = bit[t * nParole + size_t(j) / 64];
            const uint64_t b = uint64_t(1) << (j % 64);
            if (w & b)
                semplice[t] = 0;
            w |= b;
        }
    // Smaller totals first: a total takes whole only totals summed before it, the largest first.
    std::vector<int> ordine(nTotali);
    std::iota(ordine.begin(), ordine.end(), 0);
    std::stable_sort(ordine.begin(), ordine.end(), [&membri](int a, int b) { return membri[size_t(a)].size() < membri[size_t(b)].size(); });
    std::vector<uint64_t> presi(nParole);
    for (size_t k = 0; k < nTotali; ++k) {
        const int t = ordine[k];
        const uint64_t* bt = &bit[size_t(t) * nParole];
        Passo passo;
        passo.nTotale = t;
        passo.nRiga = m_totali[size_t(t)].risultato == rsNessuno ? m_totali[size_t(t)].nRiga : -1;
        passo.nFigli = int(m_figli.size());
        std::fill(presi.begin(), presi.end(), 0);
        for (size_t h = k; semplice[size_t(t)] && h-- > 0;) {
            const int u = ordine[h];
            if (membri[size_t(u)].empty() || !semplice[size_t(u)])
                continue;
            const uint64_t* bu = &bit[size_t(u) * nParole];
            bool lDentro = true;
            for (size_t w = 0; w < nParole && lDentro; ++w)
                lDentro = (bu[w] & ~bt[w]) == 0 && (bu[w] & presi[w]) == 0;
            if (!lDentro)
                continue;
            for (size_t w = 0; w < nParole; ++w)
                presi[w] |= bu[w];
            m_figli.push_back(u);
        }
        passo.nFineFigli = int(m_figli.size());
        passo.nRighe = int(m_righe.size());
        for (int j : membri[size_t(t)])
            if (!((presi[size_t(j) / 64] >> (j % 64)) & 1))
                m_righe.push_back(j);
        passo.nFineRighe = int(m_righe.size());
        m_passi.push_back(passo);
    }
    for (size_t t = 0; t < nTotali; ++t) {
        if (m_totali[t].risultato != rsNessuno)
            m_risultati.push_back(int(t));
        else
            m_ordinari.push_back({int(t), m_totali[t].nRiga});
    }
    // The totals above each row (a total that lists a row twice, twice).
    std::vector<std::vector<int>> sopra(static_cast<size_t>(m_nRighe));
    for (size_t t = 0; t < nTotali; ++t)
        for (int j : membri[t])
            sopra[size_t(j)].push_back(int(t));
    for (int j = 0; j < m_nRighe; ++j) {
        if (sopra[size_t(j)].empty())
            continue;
        if (!m_prese.empty() && m_prese.back().second == j)
            ++m_prese.back().second;
        else
            m_prese.push_back({j, j + 1});
        m_inizioSopra.push_back(int(m_sopra.size()));
        m_sopra.insert(m_sopra.end(), sopra[size_t(j)].begin(), sopra[size_t(j)].end());
    }
    m_inizioSopra.push_back(int(m_sopra.size()));
}

void StrutturaTotali::Ricalcola(RigheBilancio& righe) const
{
    if (righe.size() != m_nRighe)
        return;
    RigaBilancio* const dati = righe.data();
    if (!m_lCalcolata) {
        // The plain signed sums of every total, each from the totals it takes and its own rows.
        m_somme.assign(m_totali.size(), {});
        for (const Passo& s : m_passi) {
            int64_t p = 0, c = 0;
            for (int k = s.nFigli; k < s.nFineFigli; ++k) {
                const auto& f = m_somme[size_t(m_figli[size_t(k)])];
                p += f.first;
                c += f.second;
            }
            for (int k = s.nRighe; k < s.nFineRighe; ++k) {
                const RigaBilancio& r = dati[m_righe[size_t(k)]];
                p += r.nPrecedente.Decimillesimi() * r.nSegno;
                c += r.nAttuale.Decimillesimi() * r.nSegno;
            }
            m_somme[size_t(s.nTotale)] = {p, c};
        }
        m_ultime.clear();
        m_segni.clear();
        for (const auto& [nInizio, nFine] : m_prese)
            for (int j = nInizio; j < nFine; ++j) {
                m_ultime.push_back({dati[j].nPrecedente.Decimillesimi(), dati[j].nAttuale.Decimillesimi()});
                m_segni.push_back(dati[j].nSegno);
            }
        m_cambiate.assign(m_totali.size(), 1);
        m_lCalcolata = true;
    } else {
        // A row that changed adds its change to the totals above it.
        std::pair<int64_t, int64_t>* const pUltima = m_ultime.data();
        size_t i = 0;
        for (const auto& [nInizio, nFine] : m_prese) {
            for (int j = nInizio; j < nFine; ++j, ++i) {
                const RigaBilancio& r = dati[j];
                auto& u = pUltima[i];
                const int64_t p = r.nPrecedente.Decimillesimi(), c = r.nAttuale.Decimillesimi();
                if (((p ^ u.first) | (c ^ u.second)) == 0) [[likely]]
                    continue;
                const int nSegno = m_segni[i];
                const int64_t dp = (p - u.first) * nSegno, dc = (c - u.second) * nSegno;
                for (int k = m_inizioSopra[i]; k < m_inizioSopra[i + 1]; ++k) {
                    const int t = m_sopra[size_t(k)];
                    m_somme[size_t(t)].first += dp;
                    m_somme[size_t(t)].second += dc;
                    m_cambiate[size_t(t)] = 1;
                }
                u = {p, c};
            }
        }
    }
    // A total is written when its sum changed (every total, at the first pass).
    const size_t nOrdinari = m_ordinari.size();
    const std::pair<int, int>* const pOrdinari = m_ordinari.data();
    char* const pCambiate = m_cambiate.data();
    for (size_t i = 0; i < nOrdinari; ++i) {
        const auto [t, nRiga] = pOrdinari[i];
        if (!pCambiate[t]) [[likely]]
            continue;
        RigaBilancio& riga = dati[nRiga];
        const auto& s = m_somme[size_t(t)];
        riga.nPrecedente = Importo::DaDecimillesimi(s.first * riga.nSegno);
        riga.nAttuale = Importo::DaDecimillesimi(s.second * riga.nSegno);
        pCambiate[t] = 0;
    }
    // The totals with a rule, in grid order: each result takes the ones above it.
    // Remembered per year: [0] previous, [1] current; indexes by Risultato.
    int64_t memoria[2][rsE23 + 1] = {};
    for (const int t : m_risultati) {
        RigaBilancio& riga = dati[m_totali[size_t(t)].nRiga];
        int64_t p = m_somme[size_t(t)].first * riga.nSegno, c = m_somme[size_t(t)].second * riga.nSegno;
        const Risultato r = m_totali[size_t(t)].risultato;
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
        if (r <= rsE23) {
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
