// Every text of the company forms fits its room at the default font: labels, check boxes,
// buttons and column headers of each card and of its internal card, and the side panel's texts
// as they change with the card.
#include "AmbienteAziende.h"
#include "common/TestiTagliati.h"

#include "companies/frmAziendaDatiAnagrafici.h"
#include "companies/frmAziendaDatiCee.h"
#include "companies/frmNuovaAzienda.h"
#include "companies/frmNuovoEsercizio.h"
#include "companies/frmSalvaConNomeAzienda.h"
#include "companies/frmTipoElenco.h"
#include "framework/KXInternalButton.h"

#include <algorithm>

using namespace qv;
using qvtest::AmbienteAziende;
using qvtest::TestiTagliati;

namespace {

class TestiAziende : public AmbienteAziende {
protected:
    // Each card of the form in turn, and the internal card of those that have one.
    template <typename F>
    void OgniScheda(F* f, int nSchede, std::initializer_list<int> interne = {})
    {
        for (int n = 0; n < nSchede; ++n) {
            SCOPED_TRACE(f->objectName().toStdString() + " scheda " + std::to_string(n));
            f->kxExplorerBar1()->ImpostaSchedaInput(uint8_t(n));
            QApplication::processEvents();
            EXPECT_EQ(TestiTagliati(f).join(u'\n').toStdString(), "");
            if (std::find(interne.begin(), interne.end(), n) != interne.end()) {
                f->kxExplorerBar1()->cmdGrid_Click(0);
                QApplication::processEvents();
                EXPECT_EQ(TestiTagliati(f).join(u'\n').toStdString(), "");
                f->kxExplorerBar1()->ButtonANNULLA()->click();
            }
        }
    }
};

} // namespace

TEST_F(TestiAziende, AnagraficaEDatiCee)
{
    OgniScheda(Apri<frmAziendaDatiAnagrafici>(), 4, {1, 2});
    OgniScheda(Apri<frmAziendaDatiCee>(), 4);
}

TEST_F(TestiAziende, FinestreDiDialogo)
{
    OgniScheda(Apri<frmNuovaAzienda>(), 1);
    OgniScheda(Apri<frmNuovoEsercizio>(), 1);
    OgniScheda(Apri<frmSalvaConNomeAzienda>(), 1);
}

// The pickers' lists: every column header whole, the fixed ones included.
TEST_F(TestiAziende, ElenchiDiScelta)
{
    for (const char* c : {"frmTipoSede", "frmTipoMansione", "frmAteco2007"}) {
        SCOPED_TRACE(c);
        auto* f = new frmTipoElenco(QLatin1String(c));
        f->show();
        f->kxExplorerBar1()->DocumentoCompletato();
        QApplication::processEvents();
        EXPECT_EQ(TestiTagliati(f).join(u'\n').toStdString(), "");
        delete f;
    }
}
