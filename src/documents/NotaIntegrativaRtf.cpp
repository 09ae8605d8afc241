#include "documents/NotaIntegrativaRtf.h"

#include "core/kxGestioneStringhe.h"
#include "core/kxNomiDatabase.h"
#include "core/kxRichText.h"
#include "core/kxRighe.h"
#include "core/mDittaInLinea.h"
#include "documents/CatalogoDocumenti.h"
#include "notes/MacroRtf.h"
#include "notes/schedules/RegistriElenchi.h"

#include <QDir>

namespace qv {

namespace {

// The base texts the program ships, in its own folder.
const QString CARTELLA_PROGRAMMA = QStringLiteral("TestiBaseRtf/");

// The head of a document none of whose sections has a base text: the one the shipped texts have.
const QString TESTA_PREDEFINITA = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\r\n{\\fonttbl{\\f0\\froman Times New Roman;}}\r\n"
                                                 "{\\header \\qc {Nota integrativa}\\par}\r\n{\\footer \\qc {}}\r\n");

// The title of a section in the year's catalogue; its code when it has none.
QString TitoloSezione(const QString& cCodice)
{
    const auto r = LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT Titolo FROM Macro WHERE CodiceMacro = ? COLLATE NOCASE ORDER BY ID"),
                                  {cCodice});
    const QString c = r ? r->Testo(QStringLiteral("Titolo")).trimmed() : QString();
    return c.isEmpty() ? cCodice : c;
}

} // namespace

QString CorpoSezioneGenerato(const QString& cCodice, const QString& cTitolo)
{
    return QStringLiteral("\\pard\\plain\\f0\\fs24\r\n\\pard\\sb240\\sa120\\keepn\\qc\\b ") + RtfTesto(cTitolo)
           + QStringLiteral("\\b0\\par\r\n\\pard\\ql \r\n[@TAB_") + cCodice + QStringLiteral("]\r\n\\pard\\par\r\n");
}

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

QStringList CreaNotaIntegrativa(const QStringList& cCodici, bool lStandard)
{
    if (cCodici.isEmpty())
        throw ErroreDocumento(QStringLiteral("Nessun elemento selezionato!"));
    // The registers are quoted as their rows stand now.
    for (const DefinizioneElenco& d : DefinizioniElenchi())
        if (!d.cCodiceMacro.isEmpty() && cCodici.contains(d.cCodiceMacro, Qt::CaseInsensitive))
            ScriviProspettoRegistro(d, DB_ESERCIZIO);

    QString cTesta, cCorpi;
    QStringList aGenerate;
    bool lPrimo = true;
    for (const QString& cCodice : cCodici) {
        const QString cFile = FileTestoBaseRtf(cCodice, lStandard);
        QString cCorpo;
        if (cFile.isEmpty()) {
            // A section without its text still gets its title and its table.
            const QString cTitolo = TitoloSezione(cCodice);
            cCorpo = CorpoSezioneGenerato(cCodice, cTitolo);
            aGenerate << cTitolo;
        } else {
            const QString cTesto = LeggiFileRtf(cFile);
            qint32 nInizio = 0, nFine = 0;
            cCorpo = EstraiCorpoRtf(cTesto, nInizio, nFine);
            if (nInizio == 0)
                throw ErroreDocumento(QStringLiteral("Verificare che nel documento ") + cFile + QStringLiteral("\r\n")
                                      + QStringLiteral("sia presente all'inizio la macro:") + QStringLiteral("\r\n")
                                      + cMarcatoreInizioDocumento);
            if (cTesta.isEmpty())
                cTesta = cTesto.left(nInizio - 1);
        }
        // Only the first body keeps its marker; the expansion removes it.
        if (!lPrimo)
            cCorpo.remove(cMarcatoreInizioDocumento);
        lPrimo = false;
        try {
            cCorpi += EspandiMacroRtf(cCorpo);
        } catch (const std::exception& e) {
            throw ErroreDocumento(QStringLiteral("Errore nella sostituzione delle macro del documento ")
                                  + (cFile.isEmpty() ? cCodice : cFile) + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        }
    }
    QDir().mkpath(Percorso(pDocumentiEsercizio));
    ScriviFileRtf(FileNotaIntegrativa(), (cTesta.isEmpty() ? TESTA_PREDEFINITA : cTesta) + cCorpi + u'}');
    return aGenerate;
}

} // namespace qv
