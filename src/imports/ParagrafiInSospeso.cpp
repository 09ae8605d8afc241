/*
 * Stages the paragraph texts of an import in a pending area of the year's NI folder and records
 * which files must be removed. It seals the staging on the import's connection and returns a
 * closure that completes the move. The staging is owned by a shared Sospensione, and its
 * destructor discards everything unless the closure has run.
 */
#include "imports/ParagrafiInSospeso.h"

#include "companies/OperazioniAziende.h"
#include "core/TestiInSospeso.h"
#include "core/kxGestioneStringhe.h"
#include "notes/TestiParagrafo.h"
#include "platform/kxFile.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <stdexcept>

namespace qv {

namespace {

// The staging of one import; dropped when the import ends without its move being asked for.
struct Sospensione {
    QString cNI;
    QString cDocumenti;  // the year's documents folder when this import made it
    bool lRichiesta = false;
    ~Sospensione()
    {
        // Runs when the last shared copy goes. Once the move was asked for, the staging is left
        // for CompletaTestiInSospeso, even if that call failed.
        if (lRichiesta)
            return;
        ScartaTestiInSospeso(cNI);
        // The documents folder is removed only if this import created it, it holds no files and
        // the NI folder is empty.
        if (!cDocumenti.isEmpty() && QDir(cDocumenti).entryList(QDir::Files | QDir::Hidden).isEmpty() &&
            QDir(cNI).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
            QDir(cDocumenti).removeRecursively();
    }
};

} // namespace

void ScriviParagrafiImportati(const QList<ParagrafoImportato>& paragrafi, const QString& cCartella)
{
    for (const ParagrafoImportato& a : paragrafi)
        ScriviFileUtf8(cCartella + a.cTag + QStringLiteral(".txt"), TestoVuoto(a.cTesto) ? QString() : a.cTesto);
}

std::function<void()> PreparaParagrafiImportati(const QList<ParagrafoImportato>& paragrafi, const QString& cCartellaDitta,
                                                const QString& cEsercizio, const QString& cConnessione)
{
    auto s = std::make_shared<Sospensione>();
    const QString cDocumenti = RisolviPercorso(ConBarraFinale(cCartellaDitta) + QStringLiteral("Documenti") + cEsercizio + u'/');
    // Recorded only when the folder did not exist before, so the cleanup never removes a folder
    // that was already there.
    if (!QFileInfo(cDocumenti).isDir())
        s->cDocumenti = cDocumenti;
    s->cNI = RisolviPercorso(ConBarraFinale(cDocumenti) + QStringLiteral("NI/"));

    const QString cSospesi = PreparaTestiInSospeso(s->cNI);
    ScriviParagrafiImportati(paragrafi, cSospesi);
    // A paragraph without text leaves no file: the year's file of that tag goes.
    QStringList aRimossi;
    for (const ParagrafoImportato& p : paragrafi) {
        const QString cNome = p.cTag + QStringLiteral(".txt");
        // A repeated tag adds its name once.
        if (!QFileInfo::exists(cSospesi + cNome) && !aRimossi.contains(cNome))
            aRimossi << cNome;
    }
    SigillaTestiInSospeso(s->cNI, aRimossi, cConnessione);
    return [s] {
        // Set before completing, so a failed completion keeps the staging for the next opening of
        // the year.
        s->lRichiesta = true;
        if (!CompletaTestiInSospeso(Percorso(pNIEsercizio), DB_ESERCIZIO))
            throw std::runtime_error(QStringLiteral("i testi saranno completati alla prossima apertura dell'esercizio")
                                         .toStdString());
    };
}

} // namespace qv
