#include "documents/NotaIntegrativaRtf.h"

#include "core/kxGestioneStringhe.h"
#include "core/kxRichText.h"
#include "core/kxRighe.h"
#include "core/mDittaInLinea.h"
#include "documents/CatalogoDocumenti.h"
#include "notes/MacroRtf.h"

#include <QDir>

namespace qv {

namespace {

// The base texts the program ships, in its own folder.
const QString CARTELLA_PROGRAMMA = QStringLiteral("TestiBaseRtf/");

} // namespace

QString FileNotaIntegrativa()
{
    return Percorso(pDocumentiEsercizio) + QStringLiteral("Nota__Integrativa__") + TogliSpazi(DittaInLinea().cDittaCodice)
           + QStringLiteral(".rtf");
}

QList<SezioneNota> SezioniNotaIntegrativa()
{
    QList<SezioneNota> l;
    const auto righe = LeggiRigheCampi(DB_ESERCIZIO,
                                       QStringLiteral("SELECT * FROM Macro WHERE ifnull(FlagTestoBase, 0) <> 0 ORDER BY Sequenza, ID"));
    for (const RigaCampi& r : righe) {
        SezioneNota s;
        s.nID = r[QStringLiteral("ID")].toLongLong();
        s.nSequenza = r[QStringLiteral("Sequenza")].toInt();
        s.cCodice = r.Testo(QStringLiteral("CodiceMacro"));
        s.cTitolo = r.Testo(QStringLiteral("Titolo"));
        s.lSpuntata = r.Vero(QStringLiteral("PresenzaRighe")) && s.cCodice != QStringLiteral("Bilancio");
        l.append(s);
    }
    return l;
}

QString FileTestoBaseRtf(const QString& cCodice, bool lStandard)
{
    const QString cNome = SoloAlfanumerici(cCodice, true);
    const QString c = TrovaFileDocumento(Percorso(lStandard ? pNIUtente : pNIEsercizio), cNome);
    if (!c.isEmpty())
        return c;
    return TrovaFileDocumento(Percorso(pProgrammaFile) + CARTELLA_PROGRAMMA, cNome);
}

void CreaNotaIntegrativa(const QStringList& cCodici, bool lStandard)
{
    QString cDocumento;
    bool lPrimo = true;
    for (const QString& cCodice : cCodici) {
        const QString cFile = FileTestoBaseRtf(cCodice, lStandard);
        // A section without its text is left out.
        if (cFile.isEmpty())
            continue;
        const QString cTesto = LeggiFileRtf(cFile);
        qint32 nInizio = 0, nFine = 0;
        QString cCorpo = EstraiCorpoRtf(cTesto, nInizio, nFine);
        if (nInizio == 0)
            throw ErroreDocumento(QStringLiteral("Verificare che nel documento ") + cFile + QStringLiteral("\r\n")
                                  + QStringLiteral("sia presente all'inizio la macro:") + QStringLiteral("\r\n")
                                  + cMarcatoreInizioDocumento);
        if (lPrimo)
            cDocumento = cTesto.left(nInizio - 1);
        else
            cCorpo.remove(cMarcatoreInizioDocumento);
        try {
            cDocumento += EspandiMacroRtf(cCorpo);
        } catch (const std::exception& e) {
            throw ErroreDocumento(QStringLiteral("Errore nella sostituzione delle macro del documento ") + cFile + QStringLiteral(": ")
                                  + QString::fromUtf8(e.what()));
        }
        lPrimo = false;
    }
    if (lPrimo)
        throw ErroreDocumento(QStringLiteral("Nessuno dei testi base delle sezioni scelte è presente: la nota integrativa non è "
                                             "stata creata."));
    cDocumento += u'}';
    QDir().mkpath(Percorso(pDocumentiEsercizio));
    ScriviFileRtf(FileNotaIntegrativa(), cDocumento);
}

} // namespace qv
