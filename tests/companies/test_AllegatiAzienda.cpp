// The company's archive of documents: real files moved by the archive's internal card, the
// attachments folder shared by the years of the company.
#include "AmbienteAziende.h"

#include "companies/AllegatiAzienda.h"
#include "companies/frmAziendaDatiAnagrafici.h"
#include "framework/kxGriglia.h"
#include "platform/ApriDocumento.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace qv;
using qvtest::AmbienteAziende;

namespace {

class SceltaProva : public SceltaFileAllegato {
public:
    SceltaProva() { ImpostaSceltaFileAllegato(this); }
    ~SceltaProva() override { ImpostaSceltaFileAllegato(nullptr); }
    QString Scegli(QWidget*) override { return cFile; }
    QString cFile;
};

class Allegati : public AmbienteAziende {
protected:
    QString Allegato(const QString& c) const { return cDati + "DIT/ALFA/Allegati/" + c; }
    QLineEdit* NomeFile(frmAziendaDatiAnagrafici* f) const
    {
        return qobject_cast<QLineEdit*>(f->Controllo("txtNomeFile"));
    }
    // Adds the chosen file under cNome; lElimina answers whether the chosen file is deleted
    // once it is archived.
    void Aggiungi(frmAziendaDatiAnagrafici* f, const QString& cOrigine, const QString& cNome, bool lElimina = false)
    {
        scelta.cFile = cOrigine;
        f->kxExplorerBar1()->ImpostaSchedaInput(3);
        messaggi.Aggiungi(lElimina ? mrSI : mrNO);
        f->kxExplorerBar1()->cmdGrid_Click(0);
        if (!cNome.isNull())
            NomeFile(f)->setText(cNome);
        f->kxExplorerBar1()->Conferma();
    }
    SceltaProva scelta;
    ApritoreProva apritore;
};

} // namespace

TEST_F(Allegati, AggiuntoRinominatoEliminatoMuoveIlFile)
{
    const QString cOrigine = cartella.Scrivi("origine/bilancio 2015.pdf", "%PDF-1.4 contenuto");
    auto* f = Apri<frmAziendaDatiAnagrafici>();
    f->kxExplorerBar1()->ImpostaSchedaInput(3);
    EXPECT_TRUE(f->etcLabel(0)->isHidden());

    // The proposed name is the file's own without its extension.
    scelta.cFile = cOrigine;
    messaggi.Aggiungi(mrNO);
    f->kxExplorerBar1()->cmdGrid_Click(0);
    EXPECT_EQ(NomeFile(f)->text(), "bilancio 2015");
    EXPECT_EQ(f->etcLabel(68)->text(), "File importato: " + cOrigine);
    NomeFile(f)->setText("Bilancio");
    f->kxExplorerBar1()->Conferma();
    EXPECT_EQ(messaggi.Testi(), QStringList({"Vuoi eliminare il file originale?"}));
    EXPECT_TRUE(QFile::exists(cOrigine));
    EXPECT_TRUE(QFile::exists(Allegato("Bilancio.pdf")));
    EXPECT_EQ(Righe("dbEsercizio", "SELECT NomeFile, EstensioneFile FROM DatiDittaDocumenti"),
              QStringList({"Bilancio|.pdf"}));
    ASSERT_EQ(f->grdInput(3)->NumeroRighe(), 1);
    EXPECT_FALSE(f->etcLabel(0)->isHidden());

    // Renamed: the file follows.
    f->grdInput(3)->selectRow(0);
    f->kxExplorerBar1()->cmdGrid_Click(1);
    EXPECT_EQ(f->etcLabel(68)->text(), "Nome file completo: Bilancio.pdf");
    NomeFile(f)->setText("Bilancio approvato");
    f->kxExplorerBar1()->Conferma();
    EXPECT_FALSE(QFile::exists(Allegato("Bilancio.pdf")));
    EXPECT_TRUE(QFile::exists(Allegato("Bilancio approvato.pdf")));
    EXPECT_EQ(Righe("dbEsercizio", "SELECT NomeFile FROM DatiDittaDocumenti"), QStringList({"Bilancio approvato"}));

    // Opened with its program.
    f->etcLabel_Click(0);
    EXPECT_EQ(apritore.Richieste(), QStringList({Allegato("Bilancio approvato.pdf")}));

    // Deleted: record, file and the folder left empty.
    messaggi.Aggiungi(mrSI);
    f->kxExplorerBar1()->cmdGrid_Click(2);
    EXPECT_EQ(messaggi.Mostrati().last().cMessaggio, "Confermi l'eliminazione del documento \r\nBilancio approvato?");
    EXPECT_TRUE(Righe("dbEsercizio", "SELECT * FROM DatiDittaDocumenti").isEmpty());
    EXPECT_FALSE(QFile::exists(Allegato("Bilancio approvato.pdf")));
    EXPECT_FALSE(QDir(cDati + "DIT/ALFA/Allegati").exists());
    EXPECT_TRUE(f->etcLabel(0)->isHidden());

    // The next document recreates the folder; answering Yes deletes the chosen file.
    Aggiungi(f, cOrigine, "Verbale", true);
    EXPECT_TRUE(QFile::exists(Allegato("Verbale.pdf")));
    EXPECT_FALSE(QFile::exists(cOrigine));
}

TEST_F(Allegati, IlFileDiUnAltroEsercizioResta)
{
    // Year 2016 lists the file the folder holds.
    const QString cFile = cartella.Scrivi("dati/DIT/ALFA/Allegati/Statuto.pdf", "statuto 2016");
    Anno("2016", "INSERT INTO DatiDittaDocumenti (NomeFile, EstensioneFile) VALUES ('Statuto', '.pdf')");
    const QString cNuovo = cartella.Scrivi("origine/Statuto.pdf", "statuto nuovo");
    auto* f = Apri<frmAziendaDatiAnagrafici>();

    // Its name is refused in 2015 instead of overwriting the file.
    Aggiungi(f, cNuovo, QString());
    EXPECT_EQ(messaggi.Testi(), QStringList({MSG_FILE_ESISTENTE}));
    EXPECT_EQ(f->kxExplorerBar1()->OperazioneInterna(), 2);
    f->kxExplorerBar1()->ButtonANNULLA()->click();
    QFile letto(cFile);
    ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
    EXPECT_EQ(letto.readAll(), "statuto 2016");

    // Listed by both years (as a copied year lists it): deleting it in 2015 keeps the file.
    Anno("2015", "INSERT INTO DatiDittaDocumenti (NomeFile, EstensioneFile) VALUES ('Statuto', '.pdf')");
    auto* g = Apri<frmAziendaDatiAnagrafici>();
    g->kxExplorerBar1()->ImpostaSchedaInput(3);
    g->grdInput(3)->selectRow(0);
    messaggi.Aggiungi(mrSI);
    g->kxExplorerBar1()->cmdGrid_Click(2);
    EXPECT_TRUE(Righe("dbEsercizio", "SELECT * FROM DatiDittaDocumenti").isEmpty());
    EXPECT_TRUE(QFile::exists(cFile));
    EXPECT_EQ(AltriEserciziConDocumento("Statuto", ".pdf"), QStringList({"2016"}));
}

TEST_F(Allegati, NomiEdEstensioniDifficili)
{
    auto* f = Apri<frmAziendaDatiAnagrafici>();
    // A file without an extension is archived as it is.
    Aggiungi(f, cartella.Scrivi("origine/LEGGIMI", "testo"), QString());
    EXPECT_TRUE(QFile::exists(Allegato("LEGGIMI")));
    EXPECT_EQ(Righe("dbEsercizio", "SELECT NomeFile, EstensioneFile FROM DatiDittaDocumenti"), QStringList({"LEGGIMI|"}));

    // Typed separators are dropped; pasted ones, and "..", are refused.
    scelta.cFile = cartella.Scrivi("origine/nota.txt", "nota");
    f->kxExplorerBar1()->cmdGrid_Click(0);
    NomeFile(f)->setText("a");
    NomeFile(f)->setFocus();
    for (Qt::Key k : {Qt::Key_Slash, Qt::Key_Colon, Qt::Key_Backslash}) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, QString(QChar(k == Qt::Key_Backslash ? '\\' : char(k))));
        QApplication::sendEvent(NomeFile(f), &e);
    }
    EXPECT_EQ(NomeFile(f)->text(), "a");
    for (const char* c : {"../fuori", "a/b", ".."}) {
        const int n = messaggi.Quanti();
        NomeFile(f)->setText(QLatin1String(c));
        f->kxExplorerBar1()->Conferma();
        EXPECT_EQ(messaggi.Quanti(), n + 1) << c;
        EXPECT_EQ(f->kxExplorerBar1()->OperazioneInterna(), 2) << c;
    }
    f->kxExplorerBar1()->ButtonANNULLA()->click();
    EXPECT_FALSE(QFile::exists(cDati + "DIT/ALFA/fuori.txt"));
    EXPECT_EQ(QDir(cDati + "DIT/ALFA/Allegati").entryList(QDir::Files), QStringList({"LEGGIMI"}));

    // An extension longer than the table holds is refused when chosen; no file chosen, no save.
    scelta.cFile = cartella.Scrivi("origine/foglio.numbers", "x");
    const int n = messaggi.Quanti();
    f->kxExplorerBar1()->cmdGrid_Click(0);
    EXPECT_EQ(messaggi.Quanti(), n + 1);
    EXPECT_TRUE(f->etcLabel(68)->text().isEmpty());
    f->kxExplorerBar1()->Conferma();
    EXPECT_EQ(messaggi.Testi().last(), MSG_NESSUN_FILE);
    f->kxExplorerBar1()->ButtonANNULLA()->click();
    EXPECT_EQ(Righe("dbEsercizio", "SELECT count(*) FROM DatiDittaDocumenti"), QStringList({"1"}));
}

TEST(NomeDocumento, EstensioniEVerifiche)
{
    EXPECT_EQ(EstensioneFile("/tmp/a.b/relazione.PDF"), ".PDF");
    EXPECT_EQ(NomeSenzaEstensione("/tmp/a.b/relazione.PDF"), "relazione");
    EXPECT_EQ(EstensioneFile("/tmp/a.b/LEGGIMI"), "");
    EXPECT_EQ(EstensioneFile("/tmp/.nascosto"), "");
    EXPECT_EQ(NomeSenzaEstensione("/tmp/.nascosto"), ".nascosto");
    for (const char* c : {"a/b", "a\\b", "..", ".", "x:y", "a|b", "a\"b"})
        EXPECT_FALSE(VerificaNomeDocumento(QLatin1String(c)).isEmpty()) << c;
    for (const char* c : {"bilancio 2015", "a.b", "..a"})
        EXPECT_TRUE(VerificaNomeDocumento(QLatin1String(c)).isEmpty()) << c;
}
