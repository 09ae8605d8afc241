// The Jet archives on any bytes, read as the take-overs read them: the program never crashes
// (the library's crashes and endless loops end only the reader process), a refused file has a
// message naming it, and every row of an accepted table has a value or Null for each field.
#include "core/kxDatabase.h"
#include "imports/ArchivioJet.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> cartella;

// A refusal is a message of the program that names the file.
void Rifiuto(const std::exception& e, const QString& cFile)
{
    const auto* d = dynamic_cast<const qv::ErroreDatabase*>(&e);
    if (!d || !d->Descrizione().contains(cFile))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The reader process is looked for beside the running program. The application lives to
    // the end: Qt's own state is gone before the destructors of this file run.
    new QCoreApplication(*argc, *argv);
    cartella = std::make_unique<QTemporaryDir>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n)
{
    const QString cFile = cartella->filePath(QStringLiteral("Esercizio2015.mdb"));
    QFile f(cFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(reinterpret_cast<const char*>(dati), qint64(n));
    f.close();
    std::unique_ptr<qv::ArchivioEsterno> a;
    try {
        a = qv::ApriArchivioJet(cFile);
    } catch (const std::exception& e) {
        Rifiuto(e, cFile);
        return 0;
    }
    // Every table with all its fields; where a field is of a kind the program does not read,
    // each field on its own.
    for (const QString& t : {"BilancioUfficiale", "NiXBRL", "DatiDitta", "DatiDittaSedi", "DatiDittaPersone",
                             "DatiDittaCee", "RendicontoFinanziarioDiretto", "DateTest"}) {
        if (!a->HaTabella(t))
            continue;
        const QStringList campi = a->Campi(t);
        QList<QStringList> letture{campi};
        for (const QString& c : campi)
            letture << QStringList{c};
        for (const QStringList& l : letture) {
            try {
                for (const QVariantList& r : a->Righe(t, l))
                    if (r.size() != l.size())
                        std::abort();
                break;
            } catch (const qv::ErroreDatabase& e) {
                Rifiuto(e, cFile);
                if (e.Numero() != qv::edTipoNonCorrispondente)
                    break;
            }
        }
    }
    return 0;
}
