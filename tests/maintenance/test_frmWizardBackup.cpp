// The backup wizard walked as the user would, with scripted answers and picker, and its
// commands as the menu reaches them.
#include "supporto_copie.h"
#include "common/TestiTagliati.h"

#include "maintenance/RegistraManutenzione.h"
#include "maintenance/SfogliaCartelle.h"
#include "maintenance/frmWizardBackup.h"
#include "shell/kxComandi.h"
#include "shell/kxTabellaComandi.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

using namespace qv;
using namespace qvtest;

namespace {

// Folder browser driven by the test: it registers itself for its lifetime through
// ImpostaSfogliaCartelle, records each opening as "initial | title", and hands back the queued
// answers in order, then an empty string once they run out.
class SfogliaScritto : public SfogliaCartelle {
public:
    SfogliaScritto() { ImpostaSfogliaCartelle(this); }
    // Unregistering on destruction means later code never reaches an object that no longer exists.
    ~SfogliaScritto() override { ImpostaSfogliaCartelle(nullptr); }
    QString Mostra(QWidget*, const QString& cIniziale, const QString& cTitolo) override
    {
        aperture << cIniziale + QStringLiteral(" | ") + cTitolo;
        return risposte.isEmpty() ? QString() : risposte.takeFirst();
    }
    QStringList risposte;
    QStringList aperture;
};

class WizardBackup : public DatiCopie {
protected:
    // Finds a wizard widget by object name and records a failure that names it when it is absent.
    template <typename T>
    T* W(const char* cNome) const
    {
        T* w = f->findChild<T*>(QString::fromLatin1(cNome));
        EXPECT_NE(w, nullptr) << cNome;
        return w;
    }
    // The navigation buttons are named cmdNav_n: 1 Annulla, 2 Indietro, 3 Avanti, 4 Fine.
    void Premi(int n) { W<QPushButton>(QStringLiteral("cmdNav_%1").arg(n).toLatin1().constData())->click(); }
    void Avanti() { Premi(3); }
    void Indietro() { Premi(2); }
    QString Testo(const char* cNome) const { return W<QLabel>(cNome)->text(); }
    // Buttons Indietro, Avanti, Fine: enabled or not.
    QString Pulsanti() const
    {
        // Gives one character per button, so "110" means Indietro and Avanti are enabled and Fine
        // is not.
        QString c;
        for (int n : {2, 3, 4})
            c += W<QPushButton>(QStringLiteral("cmdNav_%1").arg(n).toLatin1().constData())->isEnabled() ? u'1' : u'0';
        return c;
    }
    QTreeWidget* Elenco() const { return W<QTreeWidget>("lswElenco"); }
    QStringList Spuntate() const
    {
        QStringList l;
        // Column 0 carries the tick and column 1 the company code, which is what gets collected.
        for (int i = 0; i < Elenco()->topLevelItemCount(); ++i)
            if (Elenco()->topLevelItem(i)->checkState(0) == Qt::Checked)
                l << Elenco()->topLevelItem(i)->text(1);
        return l;
    }
    void Spunta(const QString& cCodice, bool lSi)
    {
        for (int i = 0; i < Elenco()->topLevelItemCount(); ++i)
            if (Elenco()->topLevelItem(i)->text(1) == cCodice)
                Elenco()->topLevelItem(i)->setCheckState(0, lSi ? Qt::Checked : Qt::Unchecked);
    }

    // Tests prepare data, registry and scripted answers before calling this, and only then is the
    // wizard built.
    void Apri()
    {
        ASSERT_TRUE(ApriDatabase(pDati, QStringLiteral("DatiStudio"), QStringLiteral("dbDatiStudio")));
        f = std::make_unique<frmWizardBackup>();
    }

    // As a member, the browser is registered before the wizard exists and stays so for the whole
    // test.
    SfogliaScritto sfoglia;
    std::unique_ptr<frmWizardBackup> f;
};

TEST_F(WizardBackup, PassoDopoPassoFinoAllaCopia)
{
    CreaDati();
    const QString cDestinazione = cartella.File(QStringLiteral("nuova/copie"));
    sfoglia.risposte = {cDestinazione};
    // The four answers are taken in order by the four messages checked at the end: no company
    // chosen, empty destination, the create-folder question (answered SI), and the completion
    // notice.
    RisposteMessaggi risposte({mrOK, mrOK, mrSI, mrOK});
    Apri();

    EXPECT_EQ(f->windowTitle(), QStringLiteral("Copia di sicurezza guidata"));
    EXPECT_EQ(f->nPassaggio(), 0);
    // Step 0 is the welcome page: only Avanti is enabled and the step title label is hidden.
    EXPECT_EQ(Pulsanti(), QStringLiteral("010"));
    EXPECT_TRUE(Testo("lblStep_0").endsWith(QStringLiteral("\n\n\nPer proseguire scegliere Avanti, per terminare Annulla.")));
    EXPECT_FALSE(W<QLabel>("etcTitle")->isVisibleTo(f.get()));

    Avanti();
    EXPECT_EQ(f->nPassaggio(), 1);
    EXPECT_EQ(Pulsanti(), QStringLiteral("110"));
    EXPECT_EQ(Testo("etcTitle"), QStringLiteral("Selezione copia di sicurezza"));
    auto* chkAzienda = W<QCheckBox>("chkAzienda");
    auto* chkDocumenti = W<QCheckBox>("chkDocumenti");
    EXPECT_TRUE(chkAzienda->isChecked());
    EXPECT_FALSE(chkDocumenti->isChecked());
    EXPECT_TRUE(chkDocumenti->isEnabled());

    // Without companies the companies step is skipped both ways; the two boxes are never both off.
    chkAzienda->click();
    // Unticking chkAzienda ticks chkDocumenti, so at least one of the two stays on.
    EXPECT_TRUE(chkDocumenti->isChecked());
    Avanti();
    EXPECT_EQ(f->nPassaggio(), 3);
    Indietro();
    EXPECT_EQ(f->nPassaggio(), 1);
    chkAzienda->click();

    Avanti();
    EXPECT_EQ(f->nPassaggio(), 2);
    EXPECT_EQ(Elenco()->topLevelItemCount(), 2);
    EXPECT_EQ(Spuntate(), QStringList());
    // With no company ticked, Avanti stays on step 2; this uses the first scripted answer.
    Avanti();
    EXPECT_EQ(f->nPassaggio(), 2);
    Spunta(QStringLiteral("AB-1"), true);
    Avanti();
    EXPECT_EQ(f->nPassaggio(), 3);

    // An empty destination sends the user to the picker; a missing folder is created on request.
    EXPECT_EQ(W<QLineEdit>("txtTarget")->text(), QString());
    // The empty path first raises the warning (second answer), then opens the browser with an
    // empty start folder. Its answer is written back with a trailing slash and the step does not
    // change.
    Avanti();
    EXPECT_EQ(f->nPassaggio(), 3);
    EXPECT_EQ(W<QLineEdit>("txtTarget")->text(), cDestinazione + u'/');
    EXPECT_EQ(sfoglia.aperture, QStringList({QStringLiteral(" | Selezionare la cartella destinazione")}));
    // The folder does not exist yet; the yes answer to the question creates it and moves on to
    // step 4.
    Avanti();
    EXPECT_EQ(f->nPassaggio(), 4);
    EXPECT_TRUE(QFileInfo(cDestinazione).isDir());
    EXPECT_EQ(Pulsanti(), QStringLiteral("110"));
    EXPECT_EQ(W<QPlainTextEdit>("txtNote")->toPlainText(),
              QStringLiteral("Azienda AB-1 Bar dell'Angolo, s.n.c.\nDocumenti standard\n"));
    // The counter shows nMassimoNota minus the note's current length.
    EXPECT_EQ(Testo("etcLabel_3"),
              QStringLiteral("(caratteri disponibili: %1)").arg(nMassimoNota - W<QPlainTextEdit>("txtNote")->toPlainText().size()));

    Avanti();
    EXPECT_EQ(f->nPassaggio(), 5);
    // On the summary step Avanti is off and Fine is on.
    EXPECT_EQ(Pulsanti(), QStringLiteral("101"));
    EXPECT_EQ(Testo("etcInfo_0"), QStringLiteral("Backup azienda (con tutti gli esercizi) - Backup documenti standard"));
    EXPECT_EQ(Testo("etcInfo_1"), QStringLiteral("Disco fisso, disco rimovibile o altro tipo di supporto"));
    EXPECT_EQ(Testo("etcInfo_2"), cDestinazione + u'/');

    // Fine writes Quadrelvisto.KXB into the destination and stores the destination under "Backup"
    // in the registry. The note is stored with its lines joined by "; ".
    Premi(4);
    EXPECT_EQ(f->result(), int(QDialog::Accepted));
    EXPECT_EQ(Registro(QStringLiteral("Backup")), cDestinazione + u'/');
    ContenutoArchivio c;
    ASSERT_TRUE(LeggiContenutoArchivio(cDestinazione + QStringLiteral("/Quadrelvisto.KXB"), c));
    EXPECT_EQ(c.cTitolo, QStringLiteral("Backup azienda (con tutti gli esercizi) - Backup documenti standard"));
    EXPECT_EQ(c.cNote, QStringLiteral("Azienda AB-1 Bar dell'Angolo, s.n.c.; Documenti standard; "));
    // One group for the standard documents and one for company AB-1, which comes second.
    ASSERT_EQ(c.gruppi.size(), 2);
    EXPECT_EQ(c.gruppi[1].cCodice, QStringLiteral("AB-1"));
    EXPECT_EQ(risposte.Testi(), QStringList({
                                    QStringLiteral("È obbligatorio selezionare almeno un'azienda!"),
                                    QStringLiteral("Occorre inserire un percorso destinazione valido!"),
                                    QStringLiteral("La cartella destinazione specificata '") + cDestinazione +
                                        QStringLiteral("/' non esiste! Si desidera crearla ?"),
                                    QStringLiteral("Copia di sicurezza completata nel file '") + cDestinazione +
                                        QStringLiteral("/Quadrelvisto.KXB'."),
                                }));
    // Only the create-folder question is shown with yes/no buttons in information style.
    EXPECT_EQ(risposte.Mostrati()[2].nStile, msSINO | msInformazione);
}

TEST_F(WizardBackup, ElencoENotaSeguonoLeScelte)
{
    CreaDati();
    // The destination stored under "Backup" is what the target box shows on step 3.
    ScriviRegistro(QStringLiteral("Backup"), 1, Copie());
    // The company in line is 123, the one expected ticked on entering the list.
    DittaInLinea().cDittaCodice = QStringLiteral("123");
    Apri();
    Avanti();
    Avanti();
    // The company in line comes ticked; the list is refilled only after a click on the box.
    EXPECT_EQ(Spuntate(), QStringList({"123"}));
    // Shown, the list has room for several companies and every text fits.
    f->show();
    QApplication::processEvents();
    ASSERT_GT(Elenco()->topLevelItemCount(), 0);
    // At least five rows must fit in the list's visible area.
    EXPECT_GE(Elenco()->viewport()->height(), 5 * Elenco()->visualItemRect(Elenco()->topLevelItem(0)).height());
    // TestiTagliati collects texts cut short in the wizard; joined, they must be empty.
    EXPECT_EQ(TestiTagliati(f.get()).join(u'\n').toStdString(), "");
    Spunta(QStringLiteral("123"), false);
    Spunta(QStringLiteral("AB-1"), true);
    // Going back and forth without touching chkAzienda keeps the user's ticks: AB-1 stays, 123
    // stays off.
    Indietro();
    Avanti();
    EXPECT_EQ(Spuntate(), QStringList({"AB-1"}));
    Avanti();
    EXPECT_EQ(W<QLineEdit>("txtTarget")->text(), Copie());
    Avanti();
    auto* txtNote = W<QPlainTextEdit>("txtNote");
    EXPECT_EQ(txtNote->toPlainText(), QStringLiteral("Azienda AB-1 Bar dell'Angolo, s.n.c.\n"));
    // 300 characters are cut down to nMassimoNota, so the counter reaches 0.
    txtNote->setPlainText(QString(300, u'x'));
    EXPECT_EQ(txtNote->toPlainText().size(), nMassimoNota);
    EXPECT_EQ(Testo("etcLabel_3"), QStringLiteral("(caratteri disponibili: 0)"));

    // A change of the choice rebuilds the note.
    Indietro();
    Indietro();
    Indietro();
    // Two clicks turn the box off and on again. That counts as a change, so the list is refilled
    // with the company in line and the note is rebuilt, including the documents line, since
    // chkDocumenti stays ticked.
    W<QCheckBox>("chkAzienda")->click();
    W<QCheckBox>("chkAzienda")->click();
    Avanti();
    EXPECT_EQ(Spuntate(), QStringList({"123"}));
    Avanti();
    Avanti();
    EXPECT_TRUE(W<QCheckBox>("chkDocumenti")->isChecked());
    EXPECT_EQ(txtNote->toPlainText(), QStringLiteral("Azienda 123 Società Uno & C.\nDocumenti standard\n"));

    // Annulla leaves without writing anything.
    ScriviRegistro(QStringLiteral("Backup"), 1, QStringLiteral("prima"));
    // Annulla: the dialog is rejected, the registry keeps "prima", no archive is written and no
    // message is shown.
    Premi(1);
    EXPECT_EQ(f->result(), int(QDialog::Rejected));
    EXPECT_EQ(Registro(QStringLiteral("Backup")), QStringLiteral("prima"));
    EXPECT_FALSE(QFileInfo::exists(Archivio()));
    EXPECT_EQ(messaggi.Quanti(), 0);
}

TEST_F(WizardBackup, IComandiAprinoProceduraERipristino)
{
    // The maintenance commands are registered, the restore choice is routed to the fixture's
    // scelta, and modal runs are replaced by a recorder of each form's name and its parent's name.
    RegistraManutenzione();
    ImpostaSceltaRipristino(&scelta);
    QStringList mostrati;
    QPointer<QWidget> ultimo;
    ImpostaEsecutoreModale([&](QWidget* w) {
        mostrati << w->objectName() + QStringLiteral(" di ") + (w->parentWidget() ? w->parentWidget()->objectName() : QString());
        ultimo = w;
    });
    ASSERT_TRUE(ApriDatabase(pDati, QStringLiteral("DatiStudio"), QStringLiteral("dbDatiStudio")));

    EseguiOpzione(QStringLiteral("CopiaDiSicurezza"));
    EXPECT_EQ(mostrati, QStringList({QStringLiteral("frmWizardBackup di ")}));
    // QPointer becomes null once the widget is deleted, so the wizard is destroyed after its modal
    // run.
    EXPECT_TRUE(ultimo.isNull());  // unloaded once closed

    EseguiOpzione(QStringLiteral("RipristinoCopia"));
    // The restore command goes through the choice hook once and shows no message.
    EXPECT_EQ(scelta.nArchivi, 1);
    EXPECT_EQ(messaggi.Quanti(), 0);

    // The hooks, the form registration and the restore action are reset so later tests find them
    // empty.
    ImpostaEsecutoreModale({});
    RegistraForm(QStringLiteral("frmWizardBackup"), {});
    Azioni().RipristinaCopiaDiSicurezza = {};
}

} // namespace
