#include "maintenance/SfogliaCartelle.h"

#include <QFileDialog>

namespace qv {

namespace {

class SfogliaSistema : public SfogliaCartelle {
public:
    QString Mostra(QWidget* proprietario, const QString& cIniziale, const QString& cTitolo) override
    {
        // Folders only, links left as they are: the path chosen is the one the user sees.
        return QFileDialog::getExistingDirectory(proprietario, cTitolo, cIniziale,
                                                 QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    }
};

SfogliaCartelle*& SfogliaInstallato()
{
    static SfogliaCartelle* s = nullptr;
    return s;
}

} // namespace

SfogliaCartelle& Sfoglia()
{
    static SfogliaSistema sistema;
    return SfogliaInstallato() ? *SfogliaInstallato() : sistema;
}

void ImpostaSfogliaCartelle(SfogliaCartelle* sfoglia) { SfogliaInstallato() = sfoglia; }

} // namespace qv
