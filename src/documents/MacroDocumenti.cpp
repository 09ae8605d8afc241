#include "documents/MacroDocumenti.h"

#include "core/kxNomiDatabase.h"
#include "core/kxRighe.h"
#include "notes/SceltaMacro.h"

namespace qv {

QString CodiceMacroDocumento(const QString& cInterno, const QString& cMacro, const QString& cConto)
{
    return QStringLiteral("[@") + cInterno + cMacro + cConto + u']';
}

const QList<VoceMacro>& MacroDatiDitta()
{
    static const QList<VoceMacro> a = [] {
        const struct {
            const char* cCodice;
            const char* cTitolo;
        } voci[] = {
            {"0102", "Ragione sociale"},
            {"0104", "Codice fiscale"},
            {"0106", "Partita IVA"},
            {"0108", "Indirizzo"},
            {"0110", "Comune"},
            {"0120", "Ragione sociale e sede legale"},
            {"0125", "Attività svolta"},
            {"0130", "Provincia del R.E.A."},
            {"0131", "Numero R.E.A."},
            {"0132", "Registro delle imprese"},
            {"0140", "Capitale sociale"},
            {"0150", "Capitale versato"},
            {"0160", "Inizio esercizio"},
            {"0170", "Fine esercizio"},
            {"0180", "Anno dell'esercizio"},
            {"0190", "Bilancio abbreviato o esteso"},
            {"0400", "Organo amministrativo"},
            {"0410", "Amministratore"},
            {"0420", "Presidente del consiglio di amministrazione"},
            {"0421", "Composizione del consiglio di amministrazione"},
            {"0422", "Consiglieri"},
            {"0500", "Utili o perdite dell'esercizio"},
            {"0600", "Collegio sindacale"},
        };
        QList<VoceMacro> l;
        for (const auto& v : voci)
            l.append({CodiceMacroDocumento(QString(), QString::fromLatin1(v.cCodice)), QString::fromUtf8(v.cTitolo)});
        return l;
    }();
    return a;
}

QList<VoceMacro> MacroProspetti()
{
    QList<VoceMacro> l;
    const auto righe = LeggiRigheCampi(DB_ESERCIZIO,
                                       QStringLiteral("SELECT CodiceMacro, Titolo FROM Macro WHERE CodiceInterno = 'TAB_' "
                                                      "ORDER BY Sequenza, ID"));
    for (const RigaCampi& r : righe)
        l.append({CodiceMacroDocumento(QStringLiteral("TAB_"), r.Testo(QStringLiteral("CodiceMacro"))), r.Testo(QStringLiteral("Titolo"))});
    return l;
}

QList<VoceMacro> MacroContiCee(int nModo)
{
    GuardiaTabelle tabelle;
    QList<VoceMacro> l;
    const auto righe = LeggiRigheCampi(DB_TABELLE,
                                       QStringLiteral("SELECT CodiceCEE, Livello, SubCodice, Denominazione FROM _PianoContiCEE "
                                                      "WHERE Completo <> 0 ORDER BY ifnull(Classe, '') || ifnull(CodiceCEE, '')"));
    const QString cModo = QStringLiteral("/") + QString::number(nModo);
    for (const RigaCampi& r : righe) {
        const QString cSub = r.Testo(QStringLiteral("SubCodice"));
        const QString cTitolo = QString(r[QStringLiteral("Livello")].toInt() * 4, u' ')
                                + (cSub.isEmpty() ? QString() : cSub + QStringLiteral(") ")) + r.Testo(QStringLiteral("Denominazione"));
        l.append({CodiceMacroDocumento(QStringLiteral("CEE_"), cModo, r.Testo(QStringLiteral("CodiceCEE"))), cTitolo});
    }
    return l;
}

} // namespace qv
