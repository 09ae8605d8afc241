// The tag-table builder form driven as the user would: the required file name, a load through
// OK with its report, a load that fails keeping the path, the browse button.
#include "supporto_xbrl.h"

#include "framework/kxExplorerBar.h"
#include "shell/mMenuPrincipale.h"
#include "xbrl/frmCaricaTabellaTag.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace qv;
using namespace qvtest;

namespace {

class SceltaProva : public SceltaFileTag {
public:
    QString Apri(QWidget*, const QString& cFiltro, const QString&) override
    {
        filtri << cFiltro;
        return risposta;
    }
    QString risposta;
    QStringList filtri;
};

class FormTag : public RiferimentoVuoto {
protected:
    void SetUp() override
    {
        RiferimentoVuoto::SetUp();
        ripristini.Sostituisci(ImpostaSceltaFileTag, &scelta);
        ripristini.Sostituisci(ImpostaProgettazione, true);
        f = new frmCaricaTabellaTag;
        f->show();
        f->kxExplorerBar1()->DocumentoCompletato();
    }
    void TearDown() override
    {
        delete f;
        ripristini.Esegui();
        RiferimentoVuoto::TearDown();
    }
    frmCaricaTabellaTag* f = nullptr;
    SceltaProva scelta;
    Ripristini ripristini;
};

TEST_F(FormTag, CaricaESegnalaCosaHaFatto)
{
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Carica Tabella Tag - frmCaricaTabellaTag"));
    f->kxExplorerBar1()->Conferma();
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_EQ(messaggi.Mostrati()[0].cMessaggio, QStringLiteral("Campo Nome file obbligatorio!"));
    EXPECT_EQ(messaggi.Mostrati()[0].nStile, msErrore);
    EXPECT_EQ(messaggi.Mostrati()[0].cTitolo, QStringLiteral("ERRORE!!!"));

    // Browse: a cancel keeps the path, a choice replaces it.
    f->txtFileName()->setText(QStringLiteral("/x.xml"));
    f->cmdSfoglia()->click();
    EXPECT_EQ(f->txtFileName()->text(), QStringLiteral("/x.xml"));
    scelta.risposta = FileTassonomia(QStringLiteral("sp"));
    f->cmdSfoglia()->click();
    EXPECT_EQ(f->txtFileName()->text(), FileTassonomia(QStringLiteral("sp")));

    f->chkElimina()->setChecked(true);
    f->kxExplorerBar1()->Conferma();
    ASSERT_EQ(messaggi.Quanti(), 2);
    const int n = Righe("SELECT count(*) FROM _TagNI").value(0).toInt();
    EXPECT_GT(n, 50);
    EXPECT_EQ(messaggi.Mostrati()[1].cMessaggio,
              QStringLiteral("Importazione eseguita con successo!\n\nRighe scritte: %1").arg(n));
    EXPECT_EQ(messaggi.Mostrati()[1].nStile, msInformazione);
    EXPECT_TRUE(f->txtFileName()->text().isEmpty());
    EXPECT_TRUE(f->cmdSfoglia()->isEnabled());

    // A path with no file: the catalogue stays, the path too, and the user is told why.
    const QString cMancante = cartella.File("itcc-ci-pre-ce-2015-12-14.xml");
    f->txtFileName()->setText(cMancante);
    f->kxExplorerBar1()->Conferma();
    ASSERT_EQ(messaggi.Quanti(), 3);
    EXPECT_TRUE(messaggi.Mostrati()[2].cMessaggio.contains(QStringLiteral("File non trovati (1):\n") + cMancante));
    EXPECT_EQ(messaggi.Mostrati()[2].nStile & msErrore, msErrore);
    EXPECT_EQ(f->txtFileName()->text(), cMancante);
    EXPECT_EQ(Righe("SELECT count(*) FROM _TagNI").value(0).toInt(), n);
}

} // namespace
