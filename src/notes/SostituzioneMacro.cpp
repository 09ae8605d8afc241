#include "notes/SostituzioneMacro.h"

#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxSistema.h"
#include "notes/ProspettiGenerici.h"
#include "notes/TestiParagrafo.h"
#include "notes/ValutaMacro.h"
#include "platform/ApriDocumento.h"
#include "platform/kxFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace qv {

namespace {

const QString NON_TROVATA =
    QStringLiteral(" - MACRO NON TROVATA! Verificare l'esattezza del nome e il carattere spazio alla fine.");

// An occurrence of the word at i stands whole when the end of the text, a blank or a control
// character follows it.
bool Intera(const QString& s, qsizetype i, qsizetype nLunghezza)
{
    const qsizetype f = i + nLunghezza;
    return f >= s.size() || s[f].unicode() <= 32;
}

// The fragment of the year's documents folder named cNome; empty optional when there is none.
std::optional<QString> Frammento(const QString& cNome)
{
    const QString cCartella = Percorso(pDocumentiEsercizio);
    // Only a file of that folder: a name that leads elsewhere is no fragment.
    if (cCartella.isEmpty() || cNome.contains(u'/') || cNome.contains(u'\\') || cNome == QLatin1String("..")
        || cNome == QLatin1String("."))
        return std::nullopt;
    const std::optional<QString> cFrammento = FrammentoProspetto(cNome);
    if (!cFrammento)
        return std::nullopt;
    return TogliSpazi(*cFrammento);
}

QString Sostituisci(const QString& cTesto, QStringList& catena)
{
    QString s = cTesto;
    qsizetype p = 0;
    for (;;) {
        const qsizetype nInizio = s.indexOf(QLatin1String("@@"), p);
        if (nInizio < 0)
            return s;
        qsizetype nFine = s.indexOf(u' ', nInizio);
        if (nFine < 0)
            nFine = s.size();
        const QString cParola = TroncaACaratteriControllo(s.mid(nInizio, nFine - nInizio));
        if (catena.contains(cParola)) {
            // Met again inside its own value: left as written.
            p = nInizio + cParola.size();
            continue;
        }
        QString cValutata = cParola;
        QString cValore = ValutaMacro(cValutata);
        // A macro of the table with nothing to show (no contracts, no result row) vanishes.
        if (cValore.isEmpty() && !MacroDellaTabella(cParola)) {
            const QString cNome = cParola.mid(2);
            const auto frammento = Frammento(cNome);
            cValore = frammento ? *frammento : cNome + NON_TROVATA;
        }
        catena.append(cParola);
        cValore = Sostituisci(cValore, catena);
        catena.removeLast();

        // Every whole occurrence from here on takes the value; the scan goes on after it.
        QString r = s.left(nInizio);
        qsizetype i = nInizio;
        for (;;) {
            const qsizetype j = s.indexOf(cParola, i);
            if (j < 0)
                break;
            if (Intera(s, j, cParola.size())) {
                r += QStringView(s).mid(i, j - i);
                r += cValore;
            } else {
                r += QStringView(s).mid(i, j - i + cParola.size());
            }
            i = j + cParola.size();
        }
        r += QStringView(s).mid(i);
        s = r;
        p = nInizio + cValore.size();
    }
}

} // namespace

QString TroncaACaratteriControllo(const QString& cTesto)
{
    for (qsizetype i = 0; i < cTesto.size(); ++i)
        if (cTesto[i].unicode() < 32)
            return cTesto.left(i);
    return cTesto;
}

QString SostituisciMacroTesto(const QString& cTesto)
{
    QStringList catena;
    return Sostituisci(cTesto, catena);
}

QString PaginaAnteprimaTesto(const QString& cTesto, const QString& cDescrizione)
{
    QString t = cTesto;
    t.replace(QLatin1String(" < "), QLatin1String(" meno di "));
    t.replace(QLatin1String(" > "), QStringLiteral(" più di "));
    t = SostituisciMacroTesto(t);
    t.replace(QLatin1String("\r\n"), QLatin1String("</p><p>"));
    t = QStringLiteral("<p>") + t + QStringLiteral("</p>");
    return QStringLiteral("<html><body><table align=\"center\" style=\"width: 800px;\" border = \"0\"><tr><td>")
           + QStringLiteral("<center><h3>") + cDescrizione + QStringLiteral("</h3></center>") + t
           + QStringLiteral("</td></tr></table></body></html>");
}

void MostraPaginaAnteprima(const QString& cPagina)
{
    const QString cFile = QDir(CartellaTemporanea()).filePath(QStringLiteral("Temp.htm"));
    ScriviFileUtf8(cFile, cPagina);
    ApriDocumentoAvvisando(cFile);
}

void InserisciTestoMacro(QString& cTesto, int& nCursore, const QString& cMacro)
{
    const int n = qBound(0, nCursore, int(cTesto.size()));
    cTesto.insert(n, cMacro);
    nCursore = n + int(cMacro.size());
}

} // namespace qv
