/*
 * Turns a sibling program's year archive into imported accounts in two steps: LeggiArchivio reads
 * everything the take-over needs into an ArchivioLetto, and the readers after it (balance, notes
 * movements, company tables) work only on that value, filling a BilancioImportato, a NoteImportate
 * or a TabellaImportata. The archive need not stay open while the readers run. The readers share
 * no state, so they can run in any order.
 */
#include "imports/CopiaImporti.h"

#include <QHash>

namespace qv {

ArchivioLetto LeggiArchivio(const ArchivioEsterno& origine, bool lMovimenti,
                            const QList<std::pair<QString, QStringList>>& tabelle)
{
    // BilancioUfficiale is read with no HaTabella check here; the optional parts below are the
    // only ones guarded.
    ArchivioLetto a;
    a.bilancio = origine.Righe(QStringLiteral("BilancioUfficiale"),
                               {QStringLiteral("codPianoContiCee"), QStringLiteral("ImportoAnnoAttuale"),
                                QStringLiteral("ImportoAnnoPrecedente")});
    // Without lMovimenti, or when the archive lacks NiXBRL, movimenti stays empty, which
    // NoteDaArchivio takes as nothing to add.
    if (lMovimenti && origine.HaTabella(QStringLiteral("NiXBRL")))
        a.movimenti = origine.Righe(QStringLiteral("NiXBRL"),
                                    {QStringLiteral("CodiceCee"), QStringLiteral("Tipo"), QStringLiteral("Importo")});
    // A table the archive lacks is skipped, so a.tabelle holds only the tables actually found.
    for (const auto& [cTabella, campi] : tabelle) {
        if (!origine.HaTabella(cTabella))
            continue;
        TabellaLetta t;
        // An empty field list means every field the archive's table has, in the archive's order.
        t.campi = campi.isEmpty() ? origine.Campi(cTabella) : campi;
        t.righe = origine.Righe(cTabella, t.campi);
        a.tabelle.insert(cTabella, t);
    }
    return a;
}

void BilancioDaArchivio(const ArchivioLetto& a, ColonneImportate colonne, bool lSegno, const PianoConti& piano,
                        BilancioImportato& b)
{
    // The chart's codes are keyed trimmed and upper-case so the lookup below matches whatever case
    // the archive uses.
    QHash<QString, int> segni;
    for (const VocePiano& p : piano)
        segni.insert(p.cCodice.trimmed().toUpper(), p.nSegno);
    for (const QVariantList& riga : a.bilancio) {
        const QString cCodice = riga.value(0).toString().trimmed();
        // Rows without a code are skipped rather than written under an empty code.
        if (cCodice.isEmpty())
            continue;
        const Importo nAttuale = Importo::DaVariant(riga.value(1));
        const Importo nPrecedente = Importo::DaVariant(riga.value(2));
        switch (colonne) {
        // Both columns: the previous amount is set here, then the fall-through sets the current
        // one.
        case ColonneImportate::Entrambe:
            b.Imposta(cCodice, false, nPrecedente);
            [[fallthrough]];
        case ColonneImportate::Attuale:
            // With lSegno a code missing from the chart keeps its amount unchanged (factor 1); for
            // example, 500 on a line of Segno -1 becomes -500.
            b.Imposta(cCodice, true, lSegno ? nAttuale * segni.value(cCodice.toUpper(), 1) : nAttuale);
            break;
        // The source's current amount goes into the previous column; the source's previous amount
        // is ignored and no sign is applied.
        case ColonneImportate::PrecedenteDaAttuale:
            b.Imposta(cCodice, false, nAttuale);
            break;
        }
    }
}

void NoteDaArchivio(const ArchivioLetto& a, const QList<VoceCatalogoNI>& catalogo, const SchedeDeiValori& schede,
                    NoteImportate& n)
{
    // The text a tag of each kind of movement holds; kind 3 has none.
    static const QHash<int, QString> testi = {
        {0, QStringLiteral("VariazioniEsercizioIncrementiAcquisizioni")},
        {1, QStringLiteral("VariazioniEsercizioAmmortamento")},
        {2, QStringLiteral("VariazioniEsercizioSvalutazioniEffettuate")},
        {4, QStringLiteral("VariazioniEsercizioDecrementiAlienazioni")},
    };
    // Marked as taken over even when the archive has no movements, so the earlier take-over's rows
    // are still cleared.
    n.lPrelevate = true;
    if (!a.movimenti)
        return;
    for (const QVariantList& riga : *a.movimenti) {
        bool lNumero = false;
        // A kind that is not a number, or that has no text (3 or any unlisted value), is skipped.
        const int nTipo = riga.value(1).toInt(&lNumero);
        if (!lNumero || !testi.contains(nTipo))
            continue;
        const QString cCodice = riga.value(0).toString();
        QString cTag;
        // Among the catalogue entries whose code matches (ignoring case) and whose tag holds the
        // kind's text, the lowest tag in string order wins, so the choice does not depend on the
        // catalogue's order.
        for (const VoceCatalogoNI& v : catalogo)
            if (v.cCodice.compare(cCodice, Qt::CaseInsensitive) == 0 && v.cTag.contains(testi.value(nTipo))
                && (cTag.isEmpty() || v.cTag < cTag))
                cTag = v.cTag;
        if (cTag.isEmpty())
            continue;
        // The schedule comes from the chosen tag and the code; the amount is read the same way as
        // the balance amounts.
        n.valori.append({schede.Scheda(cTag, cCodice),
                         ValoreNI{cTag, ColonnaNI::Importo, QVariant::fromValue(Importo::DaVariant(riga.value(2)))}});
    }
}

TabellaImportata TabellaDaArchivio(const ArchivioLetto& a, const QString& cTabella, bool lPrimaSola)
{
    // A table the archive lacks yields no rows but still replaces, so writing it empties the
    // year's table.
    TabellaImportata t{cTabella, true, {}};
    const TabellaLetta l = a.tabelle.value(cTabella);
    for (const QVariantList& r : l.righe) {
        RigaImportata riga;
        for (qsizetype i = 0; i < l.campi.size(); ++i)
            riga.Imposta(l.campi[i], r.value(i));
        t.righe << riga;
        if (lPrimaSola)
            break;
    }
    return t;
}

} // namespace qv
