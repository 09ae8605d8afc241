/*
 * Shared pieces of the movement and line schedule windows. VoceMovimenti and CifraMovimenti fill
 * layout entries field by field, and CostruisciSchedaMovimenti builds the card from them.
 * ValidaUscitaMovimenti then wires each edit box to the explorer bar's validation.
 */
#include "notes/schedules/MovimentiComuniQt.h"

#include "core/kxDatabase.h"
#include "core/mConfermaScheda.h"
#include "framework/CostruttoreScheda.h"
#include "framework/kxExplorerBar.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace qv {

ControlloScheda VoceMovimenti(const QString& cNome, TipoControllo t, QRect r, const QString& cCaption, int nStile, long nColore)
{
    ControlloScheda c;
    c.cNome = cNome;
    c.nTipo = t;
    c.rettangolo = r;
    c.cCaption = cCaption;
    c.nStile = nStile;
    c.nColoreTesto = nColore;
    return c;
}

ControlloScheda CifraMovimenti(const QString& cNome, QRect r)
{
    ControlloScheda c = VoceMovimenti(cNome, TipoControllo::Etichetta, r, QString(), scDestra | scGrassetto | scSfondo, COLORE_BLU_MOVIMENTI);
    // Amounts pair the background flag with an explicit white, and the same flag later makes
    // CostruisciSchedaMovimenti frame the label.
    c.nColoreSfondo = 0xFFFFFF;
    return c;
}

QString TraParentesiMovimenti(const QString& c)
{
    return c.isEmpty() ? QString() : QStringLiteral(" (") + c + u')';
}

void ValidaUscitaMovimenti(kxExplorerBar* barra, QLineEdit* t, int nDato, QObject* contesto)
{
    QObject::connect(t, &QLineEdit::editingFinished, contesto, [barra, nDato] {
        // An index at or past the bar's data count does nothing.
        if (nDato >= int(barra->aDatis().size()))
            return;
        bool Cancel = false;
        barra->DatiValidate(Cancel, uint8_t(nDato));
        // The field counts as validated unless DatiValidate set Cancel.
        barra->aDati(uint8_t(nDato)).ImpostaValidato(!Cancel);
    });
}

void SegnaDatiMovimenti(bool& lFatto)
{
    if (lFatto)
        return;
    // The flag is raised before the check, so a check that throws is not retried on a later call.
    lFatto = true;
    try {
        if (DatabaseAperto(DB_ESERCIZIO))
            VerificaDatiScheda();
    } catch (const std::exception&) {
        // The notes manager keeps the mark it had.
    }
}

QHash<QString, QWidget*> CostruisciSchedaMovimenti(QWidget* cornice, const DisposizioneScheda& d)
{
    const SchedaCostruita scheda = CostruisciScheda(cornice, d);
    QHash<QString, QWidget*> controlli;
    for (const ControlloScheda& c : d) {
        controlli.insert(c.cNome, scheda.Controllo(c.cNome));
        if (auto* l = qobject_cast<QLabel*>(scheda.Controllo(c.cNome)); l && (c.nStile & scSfondo))
            l->setFrameShape(QFrame::Box);
    }
    return controlli;
}

} // namespace qv
