/*
 * Shows the sections of the explanatory notes as a ticked list and, on confirmation, writes the
 * notes document from the ticked ones. The constructor builds the list and its buttons, then
 * Carica fills the list from SezioniNotaIntegrativa. Conferma reads back the codes of the ticked
 * rows, asks before replacing an existing file, regenerates the tables and, when asked for, the
 * balance, then creates the document and reports what it left out. done and ApriNotaIntegrativa
 * both enable the main window again, because the calling page left it disabled.
 */
#include "documents/frmNotaIntegrativaCreazione.h"

#include "balance/BilancioRtf.h"
#include "core/InterfacciaPrincipale.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/mDittaInLinea.h"
#include "documents/CatalogoDocumenti.h"
#include "framework/kxDisposizione.h"
#include "documents/SessioneEditor.h"
#include "shell/kxComandi.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString CAPTION = QStringLiteral("Creazione Nota Integrativa");

// Opens an RTF file and, if that fails, shows an error; the reason from ApriFileRtf is added on a
// new line only when it is not empty.
void Apri(const QString& cFile, const QString& cTitolo)
{
    QString cErrore;
    if (!ApriFileRtf(cFile, cErrore))
        MostraMessaggio(QStringLiteral("Impossibile aprire il documento ") + cFile
                            + (cErrore.isEmpty() ? QString() : QStringLiteral("\r\n") + cErrore),
                        msErrore, cTitolo);
}

} // namespace

frmNotaIntegrativaCreazione::frmNotaIntegrativaCreazione(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmNotaIntegrativaCreazione"));
    // The dialog frees itself once closed, so no caller may keep its pointer after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(CAPTION);
    setFixedSize(PixelDa(11820), PixelDa(7320));
    auto* l = new QVBoxLayout(this);
    auto* cornice = new QLabel(QStringLiteral("Elaborazione Automatica Nota Integrativa"), this);
    QFont f = cornice->font();
    f.setBold(true);
    cornice->setFont(f);
    l->addWidget(cornice);
    m_lswProspetto = new QTreeWidget(this);
    m_lswProspetto->setObjectName(QStringLiteral("lswProspetto"));
    m_lswProspetto->setRootIsDecorated(false);
    m_lswProspetto->setHeaderLabels({QString(), QStringLiteral("Nr."), QStringLiteral("Codice"), QStringLiteral("Descrizione")});
    m_lswProspetto->setColumnWidth(0, PixelDa(350));
    l->addWidget(m_lswProspetto, 1);
    auto* b = new QHBoxLayout;
    const char* link[] = {"Deseleziona tutti", "Seleziona tutti"};
    // Runs from 1 down to 0 so that "Seleziona tutti" (index 1, object name etcSeleziona_1, ticks
    // all rows) is placed first and "Deseleziona tutti" (index 0, clears all rows) second.
    for (int i = 1; i >= 0; --i) {
        auto* e = new QPushButton(QString::fromUtf8(link[i]), this);
        e->setObjectName(QStringLiteral("etcSeleziona_%1").arg(i));
        e->setFlat(true);
        e->setStyleSheet(QStringLiteral("color: #0000FF; text-decoration: underline;"));
        e->setCursor(Qt::PointingHandCursor);
        connect(e, &QPushButton::clicked, this, [this, i] { Seleziona(i != 0); });
        b->addWidget(e);
    }
    b->addStretch();
    m_cmdConferma = new QPushButton(QStringLiteral("&Conferma"), this);
    m_cmdConferma->setObjectName(QStringLiteral("cmdConferma"));
    auto* annulla = new QPushButton(QStringLiteral("Annulla"), this);
    b->addWidget(m_cmdConferma);
    b->addWidget(annulla);
    l->addLayout(b);
    // The dialog closes only when Conferma reports success; after a refusal or an error it stays
    // open with the user's ticks intact.
    connect(m_cmdConferma, &QPushButton::clicked, this, [this] {
        if (Conferma())
            accept();
    });
    connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
    // Runs last, because it fills m_lswProspetto, which must exist first.
    Carica();
}

void frmNotaIntegrativaCreazione::Carica()
{
    // Clearing first keeps a reload from adding every section a second time.
    m_lswProspetto->clear();
    try {
        for (const SezioneNota& s : SezioniNotaIntegrativa()) {
            // Column 0 holds only the checkbox; column 2 holds the code that Conferma reads back
            // for each ticked row.
            auto* i = new QTreeWidgetItem(m_lswProspetto, {QString(), QString::number(s.nSequenza), s.cCodice, s.cTitolo});
            i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
            i->setCheckState(0, s.lSpuntata ? Qt::Checked : Qt::Unchecked);
            i->setData(0, Qt::UserRole, qlonglong(s.nID));
            i->setTextAlignment(1, Qt::AlignCenter);
        }
    } catch (const std::exception& e) {
        MostraMessaggio(TestoEccezione(e), msErrore, CAPTION);
    }
    // Only columns 1 to 3 are fitted to their text; column 0 keeps the fixed width set in the
    // constructor.
    for (int k = 1; k <= 3; ++k)
        m_lswProspetto->resizeColumnToContents(k);
}

void frmNotaIntegrativaCreazione::Seleziona(bool lTutti)
{
    for (int i = 0; i < m_lswProspetto->topLevelItemCount(); ++i)
        m_lswProspetto->topLevelItem(i)->setCheckState(0, lTutti ? Qt::Checked : Qt::Unchecked);
}

bool frmNotaIntegrativaCreazione::Conferma()
{
    // Codes are collected in list order, one for each ticked row.
    QStringList codici;
    for (int i = 0; i < m_lswProspetto->topLevelItemCount(); ++i)
        if (m_lswProspetto->topLevelItem(i)->checkState(0) == Qt::Checked)
            codici << m_lswProspetto->topLevelItem(i)->text(2);
    if (codici.isEmpty()) {
        MostraMessaggio(QStringLiteral("Nessun elemento selezionato!"), msAttenzione, CAPTION);
        return false;
    }
    const QString cFile = FileNotaIntegrativa();
    // An existing file is replaced only after the user answers Yes; msSecondoPulsante makes No the
    // default.
    if (QFileInfo::exists(cFile)
        && MostraMessaggio(QStringLiteral("La precedente Nota Integrativa (") + cFile + QStringLiteral(") verrà sovrascritta.")
                               + QStringLiteral("\r\n") + QStringLiteral("Vuoi continuare?"),
                           msSINO | msDomanda | msSecondoPulsante, QStringLiteral("Avvertenza"))
               != mrSI)
        return false;
    // The parameter is read only when it exists, so a missing NIStandard counts as false.
    const bool lStandard = EsisteParametro(QStringLiteral("NIStandard")) && LeggiParametro(QStringLiteral("NIStandard")).toBool();
    // The tables as the balance gives them now; a failed generation has said why.
    if (!PreparaProspettiNota(codici))
        return false;
    EsitoNotaIntegrativa esito;
    try {
        // The balance sheet is quoted as it stands now.
        if (codici.contains(QStringLiteral("Bilancio"), Qt::CaseInsensitive))
            BilancioRtf();
        esito = CreaNotaIntegrativa(codici, lStandard);
    } catch (const ErroreDocumento& e) {
        MostraMessaggio(e.Messaggio(), msErrore, CAPTION);
        return false;
    } catch (const std::exception& e) {
        MostraMessaggio(QStringLiteral("Errore nell'apertura del file o file già aperto!") + QStringLiteral("\r\n") + TestoEccezione(e),
                        msErrore, CAPTION);
        return false;
    }
    // All warnings go into one information message, with a blank line between the two groups.
    QStringList aAvvisi;
    if (!esito.aSenzaTesto.isEmpty())
        aAvvisi << QStringLiteral("Queste sezioni non hanno un testo base: il documento ne riporta il titolo e il prospetto.")
                       + QStringLiteral("\r\n- ") + esito.aSenzaTesto.join(QStringLiteral("\r\n- "));
    if (!esito.aSenzaProspetto.isEmpty())
        aAvvisi << QStringLiteral("Queste sezioni sono nel documento senza il loro prospetto, che è vuoto o non ancora compilato:")
                       + QStringLiteral("\r\n- ") + esito.aSenzaProspetto.join(QStringLiteral("\r\n- "));
    if (!aAvvisi.isEmpty())
        MostraMessaggio(aAvvisi.join(QStringLiteral("\r\n\r\n")), msInformazione, CAPTION);
    // The result is true whatever the answer, because the document has already been written; No is
    // the default.
    if (MostraMessaggio(QStringLiteral("Vuoi visualizzare il risultato?"), msSINO | msDomanda | msSecondoPulsante, CAPTION) == mrSI)
        Apri(cFile, CAPTION);
    return true;
}

// Every close goes through here, whether by Conferma, Annulla or the title-bar button.
void frmNotaIntegrativaCreazione::done(int r)
{
    QDialog::done(r);
    // Opened from the notes manager's page, the window takes over from the page, which left the
    // window below disabled: it is given back when this one closes, however it closes.
    if (InterfacciaPrincipale* p = Principale())
        p->AbilitaFinestra(true);
}

void ApriNotaIntegrativa()
{
    // The notes manager's page runs this after closing, leaving the window below disabled for a
    // form of its own kind to take over; the document and the creation form are not such forms.
    if (InterfacciaPrincipale* p = Principale())
        p->AbilitaFinestra(true);
    // Whether the file exists decides between opening it and offering to create it.
    const QString cFile = FileNotaIntegrativa();
    if (QFileInfo::exists(cFile)) {
        Apri(cFile, QStringLiteral("Gestione nota integrativa"));
        return;
    }
    // Yes is the default: the user asked for the notes.
    if (MostraMessaggio(QStringLiteral("Occorre eseguire la creazione della nota integrativa!") + QStringLiteral("\r\n")
                            + QStringLiteral("Vuoi crearla adesso?"),
                        msSINO | msDomanda, QStringLiteral("Gestione nota integrativa"))
        == mrSI)
        EseguiOpzione(QStringLiteral("NotaIntegrativaCreazione"));
}

} // namespace qv
