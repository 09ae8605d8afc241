#include "imports/CopiaImporti.h"

#include "core/Importo.h"
#include "core/kxDatabase.h"
#include "core/kxRecordset.h"
#include "core/kxServizi.h"
#include "core/kxTransazione.h"

#include <QHash>

namespace qv {

namespace {

const QString TAB_BILANCIO = QStringLiteral("BilancioUfficiale");

// The chart's sign of every code, by code in upper case.
QHash<QString, QVariant> SegniPiano(const QString& cDestinazione)
{
    QHash<QString, QVariant> segni;
    const QString rs = QStringLiteral("rsSegniPiano");
    GuardiaRecordset g(rs);
    if (!ApriRecordset(cDestinazione, QStringLiteral("SELECT CodiceCee, Segno FROM PianoContiCee"), adOpenStatic,
                       adLockReadOnly, rs))
        throw ErroreDatabase(edElementoMancante, QStringLiteral("piano dei conti CEE illeggibile"));
    for (Recordset& r = colRecordset(rs); !r.Eof(); r.MoveNext())
        segni.insert(r.Campo(0).toString().trimmed().toUpper(), r.Campo(1));
    return segni;
}

} // namespace

int CopiaBilancioUfficiale(const ArchivioEsterno& origine, const QString& cDestinazione, ColonneImportate colonne,
                           bool lSegno)
{
    const QList<QVariantList> righe =
        origine.Righe(TAB_BILANCIO, {QStringLiteral("codPianoContiCee"), QStringLiteral("ImportoAnnoAttuale"),
                                     QStringLiteral("ImportoAnnoPrecedente")});
    const QHash<QString, QVariant> segni = lSegno ? SegniPiano(cDestinazione) : QHash<QString, QVariant>();
    Transazione t(cDestinazione);
    const QString rs = QStringLiteral("TabUfficiale");
    int n = 0;
    for (const QVariantList& riga : righe) {
        const QString cCodice = riga[0].toString();
        if (cCodice.trimmed().isEmpty())
            continue;
        const Importo nAttuale = Arrotonda(riga[1], 0);
        const Importo nPrecedente = Arrotonda(riga[2], 0);
        GuardiaRecordset g(rs);
        if (!ApriRecordsetParametri(cDestinazione,
                                    QStringLiteral("SELECT * FROM BilancioUfficiale WHERE codPianoContiCee = ?"),
                                    adOpenStatic, adLockOptimistic, rs, true, {cCodice}))
            throw ErroreDatabase(edElementoMancante, QStringLiteral("bilancio dell'esercizio illeggibile"));
        Recordset& r = colRecordset(rs);
        if (r.RecordCount() == 0) {
            r.AddNew();
            r.ImpostaCampo("codPianoContiCee", cCodice);
        } else {
            r.MoveFirst();
        }
        switch (colonne) {
        case ColonneImportate::Entrambe:
            r.ImpostaCampo("ImportoAnnoPrecedente", QVariant::fromValue(nPrecedente));
            [[fallthrough]];
        case ColonneImportate::Attuale: {
            QVariant vAttuale = QVariant::fromValue(nAttuale);
            if (lSegno) {
                const QVariant vSegno = segni.value(cCodice.trimmed().toUpper());
                vAttuale = vSegno.isNull() ? QVariant() : QVariant::fromValue(nAttuale * vSegno.toLongLong());
            }
            r.ImpostaCampo("ImportoAnnoAttuale", vAttuale);
            break;
        }
        case ColonneImportate::PrecedenteDaAttuale:
            r.ImpostaCampo("ImportoAnnoPrecedente", QVariant::fromValue(nAttuale));
            break;
        }
        r.Update();
        ++n;
        LasciaPassareEventi();
    }
    t.Conferma();
    return n;
}

int PrelevaNotaIntegrativaOstrel(const ArchivioEsterno& origine, const QString& cDestinazione)
{
    // The text a tag of each kind of movement holds; kind 3 has none.
    static const QHash<int, QString> testi = {
        {0, QStringLiteral("VariazioniEsercizioIncrementiAcquisizioni")},
        {1, QStringLiteral("VariazioniEsercizioAmmortamento")},
        {2, QStringLiteral("VariazioniEsercizioSvalutazioniEffettuate")},
        {4, QStringLiteral("VariazioniEsercizioDecrementiAlienazioni")},
    };
    Transazione t(cDestinazione);
    EseguiSQL(cDestinazione, QStringLiteral("DELETE FROM NIUfficiale WHERE FlagOstrel <> 0"));
    int n = 0;
    if (origine.HaTabella(QStringLiteral("NiXBRL"))) {
        const QList<QVariantList> righe = origine.Righe(
            QStringLiteral("NiXBRL"), {QStringLiteral("CodiceCee"), QStringLiteral("Tipo"), QStringLiteral("Importo")});
        const QString rsTag = QStringLiteral("rsTag");
        const QString rsNi = QStringLiteral("TabNiUff");
        for (const QVariantList& riga : righe) {
            bool lNumero = false;
            const int nTipo = riga[1].toInt(&lNumero);
            if (!lNumero || !testi.contains(nTipo))
                continue;
            QString cTag;
            {
                GuardiaRecordset g(rsTag);
                if (ApriRecordsetParametri(cDestinazione,
                                           QStringLiteral("SELECT TagTo FROM TagNI WHERE OldCodiceCee = ? AND "
                                                          "instr(TagTo, ?) > 0 ORDER BY TagTo LIMIT 1"),
                                           adOpenStatic, adLockReadOnly, rsTag, false,
                                           {riga[0].toString(), testi.value(nTipo)})) {
                    Recordset& r = colRecordset(rsTag);
                    if (r.RecordCount() > 0) {
                        r.MoveFirst();
                        cTag = r.Campo(0).toString();
                    }
                }
            }
            if (cTag.isEmpty())
                continue;
            GuardiaRecordset g(rsNi);
            if (!ApriRecordsetParametri(cDestinazione, QStringLiteral("SELECT * FROM NIUfficiale WHERE CodTagTo = ?"),
                                        adOpenStatic, adLockOptimistic, rsNi, true, {cTag}))
                throw ErroreDatabase(edElementoMancante, QStringLiteral("valori della nota integrativa illeggibili"));
            Recordset& r = colRecordset(rsNi);
            if (r.RecordCount() == 0)
                r.AddNew();
            else
                r.MoveFirst();
            r.ImpostaCampo("CodTagTo", cTag);
            r.ImpostaCampo("Importo", QVariant::fromValue(Importo::DaVariant(riga[2])));
            r.ImpostaCampo("FlagOstrel", true);
            r.Update();
            ++n;
            LasciaPassareEventi();
        }
    }
    t.Conferma();
    return n;
}

int CopiaRighe(const ArchivioEsterno& origine, const QString& cTabella, const QStringList& aCampi,
               const QString& cDestinazione, bool lPrimaSola)
{
    const QString rs = QStringLiteral("Tab") + cTabella;
    GuardiaRecordset g(rs);
    if (!ApriRecordset(cDestinazione, QStringLiteral("SELECT * FROM ") + cTabella + QStringLiteral(" WHERE 0"), adOpenStatic,
                       adLockOptimistic, rs, true))
        throw ErroreDatabase(edElementoMancante, QStringLiteral("tabella ") + cTabella + QStringLiteral(" illeggibile"));
    Recordset& r = colRecordset(rs);
    // Only the fields this table has are read: the source's others (a picture) need not be readable.
    QStringList campi;
    for (const QString& c : aCampi)
        if (r.EsisteCampo(c))
            campi << c;
    const QList<QVariantList> righe = origine.Righe(cTabella, campi);
    int n = 0;
    for (const QVariantList& riga : righe) {
        r.AddNew();
        for (int i = 0; i < campi.size(); ++i)
            r.ImpostaCampo(campi[i], riga[i]);
        r.Update();
        ++n;
        LasciaPassareEventi();
        if (lPrimaSola)
            break;
    }
    return n;
}

} // namespace qv
