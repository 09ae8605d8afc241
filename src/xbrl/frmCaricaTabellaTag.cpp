/*
 * Runs the tag-table load form. The browse button fills the file box through a replaceable picker,
 * and the framework's confirm event sends the typed path to one of three loads of the form's
 * loader. The picker is looked up on every browse, so one installed by ImpostaSceltaFileTag takes
 * effect at once. Validation only requires a non-blank name. Confirm then picks the load from the
 * path and reports the outcome through RapportoCaricamentoTag: as the framework's error text on
 * failure, or as a message on success.
 */
#include "xbrl/frmCaricaTabellaTag.h"

#include "core/kxMessaggio.h"
#include "framework/DatoSchedaQt.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "framework/OkPredefinito.h"
#include "shell/mMenuPrincipale.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv {

namespace {

const QString CAPTION = QStringLiteral("Carica Tabella Tag");

class SceltaFileSistema : public SceltaFileTag {
public:
    QString Apri(QWidget* proprietario, const QString& cFiltro, const QString& cIniziale) override
    {
        return QFileDialog::getOpenFileName(proprietario, QString(), cIniziale, cFiltro);
    }
};

// A function-local static, so the slot exists before its first use; the returned reference is what
// ImpostaSceltaFileTag assigns. The pointer is not owned, so an installed picker must outlive its
// installation.
SceltaFileTag*& SceltaInstallata()
{
    static SceltaFileTag* p = nullptr;
    return p;
}

SceltaFileTag& SceltaCorrente()
{
    static SceltaFileSistema sistema;
    return SceltaInstallata() ? *SceltaInstallata() : sistema;
}

} // namespace

void ImpostaSceltaFileTag(SceltaFileTag* p) { SceltaInstallata() = p; }

// Success gives the count of written rows, failure gives the loader's own error text. In both
// cases any missing files are appended with their count: two missing give "File non trovati (2):"
// followed by one name per line.
QString RapportoCaricamentoTag(const EsitoCaricamentoTag& e)
{
    QString c = e.Riuscito() ? QStringLiteral("Importazione eseguita con successo!\n\nRighe scritte: %1").arg(e.nScritte)
                             : e.cErrore;
    if (!e.aMancanti.isEmpty())
        c += QStringLiteral("\n\nFile non trovati (%1):\n").arg(e.aMancanti.size()) + e.aMancanti.join(u'\n');
    return c;
}

frmCaricaTabellaTag::frmCaricaTabellaTag(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmCaricaTabellaTag"));
    setWindowTitle(CAPTION);
    resize(PixelDa(9000), PixelDa(4500));

    m_kxExplorerBar1 = new kxExplorerBar(this, this);
    ImpostaOkPredefinito(this, m_kxExplorerBar1);

    auto* scheda = new QFrame(this);
    scheda->setObjectName(QStringLiteral("corInput_0"));
    auto* g = new QGridLayout(scheda);
    auto* etichetta = new QLabel(QStringLiteral("Seleziona File da importare:"), scheda);
    m_txtFileName = new QLineEdit(scheda);
    m_txtFileName->setObjectName(QStringLiteral("txtFileName"));
    m_txtFileName->setToolTip(QStringLiteral("Inserire il file Xbrl da caricare"));
    m_cmdSfoglia = new QPushButton(QStringLiteral("&Sfoglia"), scheda);
    m_cmdSfoglia->setObjectName(QStringLiteral("cmdSfoglia"));
    m_cmdSfoglia->setToolTip(QStringLiteral("Ricerca il file esterno"));
    connect(m_cmdSfoglia, &QPushButton::clicked, this, &frmCaricaTabellaTag::cmdSfoglia_Click);
    m_chkElimina = new QCheckBox(QStringLiteral("Elimina Tabella"), scheda);
    m_chkElimina->setObjectName(QStringLiteral("chkElimina"));
    m_chkAbbreviato = new QCheckBox(QStringLiteral("Abbreviato"), scheda);
    m_chkAbbreviato->setObjectName(QStringLiteral("chkAbbreviato"));
    g->addWidget(etichetta, 0, 0, 1, 2);
    g->addWidget(m_txtFileName, 1, 0);
    g->addWidget(m_cmdSfoglia, 1, 1);
    g->addWidget(m_chkElimina, 2, 0, 1, 2);
    g->addWidget(m_chkAbbreviato, 3, 0, 1, 2);
    g->setRowStretch(4, 1);
}

void frmCaricaTabellaTag::cmdSfoglia_Click()
{
    // The current text is the dialog's starting path. An empty result, as after a cancel, leaves
    // the typed path in place.
    const QString c = SceltaCorrente().Apri(this, QStringLiteral("File Xml (*.Xml *.xml)"), m_txtFileName->text());
    if (!c.isEmpty())
        m_txtFileName->setText(c);
}

// ---- Framework events ------------------------------------------------------------------------

void frmCaricaTabellaTag::InizializzaForm(QString& /*cDatabase*/, uint8_t& nInput)
{
    // Three input values, bound in InizializzaInput in the order file name, delete table,
    // abbreviated.
    nInput = 3;
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

void frmCaricaTabellaTag::InizializzaInput(ArrayDati& aDati)
{
    CollegaControllo(*aDati[0], m_txtFileName);
    CollegaControllo(*aDati[1], m_chkElimina);
    CollegaControllo(*aDati[2], m_chkAbbreviato);
    aDati[0]->ImpostaCaption(QStringLiteral("Nome file"));
    aDati[0]->ImpostaTipo(tdTesto);
}

void frmCaricaTabellaTag::SchedaModificata(ArrayDati& /*aDati*/, bool& lModificata) { lModificata = false; }

void frmCaricaTabellaTag::SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo)
{
    // Only the whole-card check (NESSUNA_SCHEDA) is handled here; a name made only of blanks
    // counts as empty after trimming.
    if (nControllo != NESSUNA_SCHEDA || !aDati[0]->ValoreTesto().trimmed().isEmpty())
        return;
    MostraMessaggio(QStringLiteral("Campo ") + aDati[0]->Caption() + QStringLiteral(" obbligatorio!"), msErrore,
                    QStringLiteral("ERRORE!!!"));
    Annulla = true;
    m_txtFileName->setFocus();
}

void frmCaricaTabellaTag::SchedaConferma(ArrayDati& aDati, long& /*IDRecord*/, bool& Annulla, QString& cErrore)
{
    const QString cPercorso = m_txtFileName->text();
    EsitoCaricamentoTag e;
    // A path holding "mapping" anywhere, matched case-sensitively, goes to the mapping load even
    // when it ends in ".xsd".
    if (cPercorso.contains(QLatin1String("mapping"))) {
        e = m_caricatore.CaricaMappingTag(cPercorso);
        // A mapping load without error neither shows a message nor clears the name.
        if (e.cErrore.isEmpty())
            return;   // the mapping load closes without a message
    } else {
        // Browsing is off while a load runs. The tag-file load writes each file it reads into the
        // name box through the callback, which is why a failure below restores the typed path.
        m_cmdSfoglia->setEnabled(false);
        if (cPercorso.endsWith(QLatin1String(".xsd"), Qt::CaseInsensitive))
            e = m_caricatore.CaricaDichiarazioniTag(cPercorso);
        else
            e = m_caricatore.CaricaFileTag(cPercorso, m_chkElimina->isChecked(),
                                           [this](const QString& c) { m_txtFileName->setText(c); });
        m_cmdSfoglia->setEnabled(true);
    }
    if (!e.Riuscito()) {
        m_txtFileName->setText(cPercorso);
        Annulla = true;
        cErrore = RapportoCaricamentoTag(e);
        return;
    }
    // Success with missing files is shown as a warning rather than an information message; the
    // name is then cleared.
    MostraMessaggio(RapportoCaricamentoTag(e), e.aMancanti.isEmpty() ? msInformazione : msAttenzione, windowTitle());
    aDati[0]->ImpostaValore(QString());
}

} // namespace qv
