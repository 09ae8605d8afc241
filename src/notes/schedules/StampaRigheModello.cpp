/*
 * Lays out the print of template-grid rows on a DescrittoreStampa and runs the job. Setup comes
 * first: the document, the heading, the numbered footer, four description columns (one per level)
 * and one amount column per year. AvviaStampa follows, then one line per row, then ConcludiStampa.
 */
#include "notes/schedules/StampaRigheModello.h"

#include "core/kxRighe.h"
#include "stampa/DescrittoreStampa.h"
#include "stampa/TestiStampa.h"

namespace qv {

void DescriviStampaRighe(DescrittoreStampa& m, const DescrizioneStampaRighe& d, const RigheModello& righe)
{
    // A company without its row prints an empty line.
    QString cDitta;
    if (const auto r = LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT CodiceFiscale, RagioneSociale FROM DatiDitta")))
        cDitta = RigaDittaIntestazione(r->Testo(QStringLiteral("CodiceFiscale")), r->Testo(QStringLiteral("RagioneSociale")), QString());
    m.Modalita(1);
    m.NuovoDocumento();
    m.IniziaIntestazione();
    m.Font().Name = QStringLiteral("ARIAL");
    m.Font().Size = 12;
    m.Font().Bold = true;
    for (const QString& t : QStringList{cDitta, QString()} + d.aTitoli)
        m.StampaTesto(t, AllineaCentrato, 0, 0, true);
    for (int i = 0; i < d.aTestiAnni.size(); ++i)
        m.StampaTesto(d.aTestiAnni[i].first, AllineaFinoX, 0, d.aTestiAnni[i].second, i + 1 == d.aTestiAnni.size());
    m.FineIntestazione();
    PiePaginaNumerata(m);
    m.Font().Size = 10;
    // Both arrays are indexed by the level clamped to 0..3: level 2 prints in column 20 at 9
    // points, level 5 in column 30 at 8 points. The indent uses the unclamped level, so level 5
    // gets 15 spaces.
    static const int colonne[] = {5, 10, 20, 30};
    static const double punti[] = {12, 10, 9, 8};
    for (int c : colonne)
        m.DefinisciColonna(c, c, d.nLarghezzaDescrizione, 1);
    for (int x : d.aColonneImporti)
        m.DefinisciColonna(x, x, 25, 2);
    bool lAvviata = false;
    m.AvviaStampa(d.cLavoro, 10, 10, 5, 5, 0, lAvviata);
    // When the job does not start, the function returns before any row is printed and without
    // calling ConcludiStampa.
    if (!lAvviata)
        return;
    m.OpzioneAvvio(true);
    for (const RigaModello& r : righe) {
        const int l = qBound(0, r.nLivello, 3);
        m.Font().Size = punti[l];
        // A total is preceded by a blank line, kept with the line above it and with the total
        // below.
        if (r.Totale()) {
            m.TieniConPrecedente();
            m.StampaTesto(QStringLiteral(" "), AllineaSemplice, 0, 0, false);
            m.TieniConSeguente();
            m.ACapo();
            m.StampaTesto(QStringLiteral(" "), AllineaSemplice, 0, 0, false);
        }
        for (int c : colonne)
            m.StampaColonna(c, QString(), false);
        m.StampaColonna(colonne[l], QString(r.nLivello * 3, u' ') + r.cDescrizione, false);
        if (r.Titolo())
            m.TieniConSeguente();
        for (int a = 0; a < d.aColonneImporti.size(); ++a)
            m.StampaColonna(d.aColonneImporti[a], r.Titolo() || r.aVuoto[size_t(a)] ? QString() : TestoImportoStampa(r.importi[size_t(a)]),
                            a + 1 == d.aColonneImporti.size());
    }
    m.ConcludiStampa();
}

} // namespace qv
