/*
 * Builds version texts and makes them comparable by turning each into a fixed-width string of
 * digits. Also records in the settings whether the program closed regularly, and shows one warning
 * when an old shared library is found.
 */
#include "core/kxVersioni.h"
#include "Versione.h"

#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxSistema.h"
#include "platform/RegistroSistema.h"
#include "platform/kxFile.h"

#include <QDate>
#include <QFileInfo>
#include <QStringList>

namespace qv {

QString VersioneProgramma()
{
    return QStringLiteral("%1.%2.%3").arg(QV_VERSIONE_MAGGIORE).arg(QV_VERSIONE_MINORE).arg(QV_VERSIONE_REVISIONE);
}

QString VersioneConfrontabile(QString& cVersione)
{
    if (cVersione.isEmpty())
        cVersione = VersioneProgramma();
    const QStringList parti = cVersione.split(u'.');
    QString r;
    for (int i = 0; i < 3; ++i) {
        // A missing or non-numeric part counts as 0.
        const qlonglong n = i < parti.size() ? parti[i].trimmed().toLongLong() : 0;
        r += QString::number(n).rightJustified(4, u'0');
    }
    return r;
}

QString VersioneConfrontabile(const QString& cVersione)
{
    QString c = cVersione;
    return VersioneConfrontabile(c);
}

bool AggiornaChiusuraRegolare(bool lNuovo)
{
    RegistroSistema r;
    r.hRadice = HKEY_CURRENT_USER_QV;
    r.cChiave = CHIAVE_PROGRAMMA;
    r.cNome = QStringLiteral("ChiusuraRegolare");
    r.nTipo = 1;
    r.vPredefinito = QStringLiteral("True");
    const QString letto = r.Leggi().toString().trimmed();
    // True or Vero in any case, -1 and 1 count as true; anything else, such as "False", counts as
    // false. The default "True" makes an absent value read as true.
    const bool precedente = letto.compare(u"True", Qt::CaseInsensitive) == 0
                            || letto.compare(u"Vero", Qt::CaseInsensitive) == 0 || letto == u"-1" || letto == u"1";
    // Written after the read, so the value returned is the state left by the previous run.
    r.Scrivi(lNuovo ? QStringLiteral("True") : QStringLiteral("False"));
    return precedente;
}

void VerificaLibreriaObsoleta()
{
    const QString comuni = CartellaFileComuni();
    if (comuni.isEmpty())
        return;
    const QString cartella = comuni + QStringLiteral("KX/");
    // DirSicura gives the name of the matching file, or empty when the library is not there.
    const QString nome = DirSicura(cartella + QStringLiteral("KXClass.dll"), faNormale);
    if (nome.isEmpty())
        return;
    const QFileInfo info(RisolviPercorso(cartella) + nome);
    const QDate data = info.lastModified().date();
    // A modification date that cannot be read, or one on or after the cutoff, shows no message.
    if (!data.isValid() || data >= QDate(2014, 9, 19))
        return;
    const QString messaggio = QStringLiteral(
        "È stata rilevata una versione obsoleta di una libreria che può generare conflitti con sistemi operativi Windows 7, 8 e 10\n"
        "Si consiglia di:\n"
        "- chiudere tutti i programmi Quorvel\n"
        "- disinstallare il programma\n"
        "- scaricare la versione completa dal nostro sito\n"
        "- reinstallare il programma\n"
        "l 'aggiornamento riguarda solo il programma, lasciando inalterati i vostri dati.\n"
        "Lo staff tecnico è a disposizione per ogni motivo");
    MostraMessaggio(messaggio, msInformazione, QString());
}

} // namespace qv
