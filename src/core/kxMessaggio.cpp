#include "kxMessaggio.h"

#include <cstdio>

namespace qv {

namespace {
GestoreMessaggi g_gestore;
}

int PulsantePredefinito(int nStile)
{
    static const int pulsanti[6][3] = {{mrOK, 0, 0},     {mrOK, mrAnnulla, 0},     {mrInterrompi, mrRiprova, mrIgnora},
                                       {mrSI, mrNO, mrAnnulla}, {mrSI, mrNO, 0}, {mrRiprova, mrAnnulla, 0}};
    const int set = (nStile % 256) % 16;
    int n = nStile / 256;
    if (set > 5)
        return mrAnnulla;
    if (n > 2 || pulsanti[set][n] == 0)
        n = 0;
    return pulsanti[set][n];
}

int MostraMessaggio(const QString& cMessaggio, int nStile, const QString& cTitolo, int nFontSize)
{
    if (g_gestore)
        return g_gestore(cMessaggio, nStile, cTitolo, nFontSize);
    std::fprintf(stderr, "%s%s%s\n", qPrintable(cTitolo), cTitolo.isEmpty() ? "" : ": ", qPrintable(cMessaggio));
    return PulsantePredefinito(nStile);
}

void ImpostaGestoreMessaggi(GestoreMessaggi gestore) { g_gestore = std::move(gestore); }

} // namespace qv
