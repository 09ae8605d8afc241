/*
 * Runs a six-step backup wizard in one dialog: six group boxes share a layout, only the current
 * step's box is visible and enabled, and m_nPassaggio holds its index. Every navigation button
 * goes through cmdNav_Click, which validates before Avanti or Fine; then MostraPassaggio swaps the
 * boxes, AggiornaPulsanti records the index and sets the buttons, and ImpostaPassaggio fills the
 * header and that step's content. The company list loads lazily at step 2, and the note is rebuilt
 * at step 4 when a selection change has cleared it. Fine closes the open company, makes the copy,
 * reopens it and remembers the folder.
 */
#include "maintenance/frmWizardBackup.h"

#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxServizi.h"
#include "core/mDittaInLinea.h"
#include "maintenance/SfogliaCartelle.h"
#include "platform/ArchivioCopie.h"
#include "platform/RegistroSistema.h"
#include "platform/kxFile.h"
#include "shell/mMenuPrincipale.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString TITOLO_PICKER = QStringLiteral("Selezionare la cartella destinazione");

// Makes a word-wrapped label; the font is touched only when bold or a point size is asked for, and
// nPunti 0 keeps the inherited size.
QLabel* Etichetta(const QString& cNome, const QString& cTesto, QWidget* parent, bool lGrassetto = false, int nPunti = 0)
{
    auto* l = new QLabel(cTesto, parent);
    l->setObjectName(cNome);
    l->setWordWrap(true);
    if (lGrassetto || nPunti) {
        QFont f = l->font();
        f.setBold(lGrassetto);
        if (nPunti)
            f.setPointSize(nPunti);
        l->setFont(f);
    }
    return l;
}

// The standard documents folder holds an RTF document.
bool DocumentiPresenti()
{
    // Only regular files are listed, so a folder named like an RTF document is not counted.
    const QDir d(RisolviPercorso(Percorso(pDoc)));
    for (const QString& f : d.entryList(QDir::Files))
        if (CorrispondeMaschera(f, QStringLiteral("*.rtf")))
            return true;
    return false;
}

} // namespace

frmWizardBackup::frmWizardBackup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWizardBackup"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    setFont(f);

    auto* principale = new QVBoxLayout(this);
    auto* intestazione = new QWidget(this);
    intestazione->setObjectName(QStringLiteral("picHeader"));
    auto* li = new QHBoxLayout(intestazione);
    auto* testi = new QVBoxLayout;
    m_etcTitle = Etichetta(QStringLiteral("etcTitle"), QString(), intestazione, true);
    m_etcInformazioni = Etichetta(QStringLiteral("etcInformazioni"), QString(), intestazione);
    testi->addWidget(m_etcTitle);
    testi->addWidget(m_etcInformazioni);
    li->addLayout(testi, 1);
    m_imgBackup = new QLabel(intestazione);
    m_imgBackup->setObjectName(QStringLiteral("imgBackup"));
    m_imgBackup->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    li->addWidget(m_imgBackup);
    principale->addWidget(intestazione);

    const char* didascalie[6] = {"Introduzione", "Passaggio 1", "Passaggio 2", "Passaggio 3", "Passaggio 4",
                                 "Operazione completata"};
    const char* testiPassi[6] = {
        "Questa procedura guidata permette di creare una copia di sicurezza dei dati. In caso di errore hardware o "
        "eliminazione accidentale dei dati, è possibile utilizzare la copia di sicurezza per ripristinare i dati.",
        "Selezionare i dati da includere nella copia di sicurezza:",
        "Selezionare la casella di controllo della voce da includere nella copia di sicurezza.",
        "Indicare il percorso di destinazione su cui memorizzare i dati della copia di sicurezza.",
        "Inserire un breve testo descrittivo da includere nella copia di sicurezza. È possibile inserire un commento "
        "di lunghezza massima 256 caratteri.",
        "Completamento della copia di sicurezza guidata."};
    QVBoxLayout* l[6];
    for (int n = 0; n < 6; ++n) {
        m_fraStep[n] = new QGroupBox(QString::fromUtf8(didascalie[n]), this);
        m_fraStep[n]->setObjectName(QStringLiteral("fraStep_%1").arg(n));
        l[n] = new QVBoxLayout(m_fraStep[n]);
        // Step 5's text is bold at 12 points; every other step keeps the dialog font.
        m_lblStep[n] = Etichetta(QStringLiteral("lblStep_%1").arg(n), QString::fromUtf8(testiPassi[n]), m_fraStep[n],
                                 n == 5, n == 5 ? 12 : 0);
        principale->addWidget(m_fraStep[n], 1);
    }

    // Step 0
    m_etcLabel[0] = Etichetta(QStringLiteral("etcLabel_0"), QStringLiteral("Copia di sicurezza"), m_fraStep[0], true, 12);
    auto* imgStep0 = new QLabel(m_fraStep[0]);
    imgStep0->setObjectName(QStringLiteral("imgStep_0"));
    imgStep0->setPixmap(m_imgBackup->pixmap());
    l[0]->addWidget(imgStep0);
    l[0]->addWidget(m_etcLabel[0]);
    l[0]->addWidget(m_lblStep[0]);
    l[0]->addStretch();

    // Step 1
    m_chkAzienda = new QCheckBox(QStringLiteral("Backup azienda (con tutti gli esercizi)"), m_fraStep[1]);
    m_chkAzienda->setObjectName(QStringLiteral("chkAzienda"));
    m_chkAzienda->setChecked(true);
    m_chkDocumenti = new QCheckBox(QStringLiteral("Backup documenti standard"), m_fraStep[1]);
    m_chkDocumenti->setObjectName(QStringLiteral("chkDocumenti"));
    l[1]->addWidget(m_lblStep[1]);
    l[1]->addWidget(m_chkAzienda);
    l[1]->addWidget(m_chkDocumenti);
    l[1]->addStretch();

    // Step 2
    m_lswElenco = new QTreeWidget(m_fraStep[2]);
    m_lswElenco->setObjectName(QStringLiteral("lswElenco"));
    m_lswElenco->setRootIsDecorated(false);
    m_lswElenco->setColumnCount(3);
    // Column 0 has an empty header because it holds only the check box. The minimum height set
    // next is the header plus six rows of font height plus 4, plus two frame widths: header 20,
    // font 13 and frame 1 give 20 + 6 × 17 + 2 = 124 pixels.
    m_lswElenco->setHeaderLabels({QString(), QStringLiteral("Codice"), QStringLiteral("Descrizione azienda")});
    // Room for six companies without scrolling.
    m_lswElenco->setMinimumHeight(m_lswElenco->header()->sizeHint().height() + 6 * (m_lswElenco->fontMetrics().height() + 4)
                                  + 2 * m_lswElenco->frameWidth());
    l[2]->addWidget(m_lblStep[2]);
    l[2]->addWidget(m_lswElenco, 1);

    // Step 3
    m_etcLabel[1] = Etichetta(QStringLiteral("etcLabel_1"), QStringLiteral("Tipo di supporto per il backup:"), m_fraStep[3]);
    m_lstSupporto = new QListWidget(m_fraStep[3]);
    m_lstSupporto->setObjectName(QStringLiteral("lstSupporto"));
    m_lstSupporto->addItems({QStringLiteral("Floppy disk da 3,5 pollici"),
                             QStringLiteral("Disco fisso, disco rimovibile o altro tipo di supporto")});
    m_etcLabel[2] = Etichetta(QStringLiteral("etcLabel_2"), QStringLiteral("Cartella di destinazione del backup:"), m_fraStep[3]);
    m_txtTarget = new QLineEdit(m_fraStep[3]);
    m_txtTarget->setObjectName(QStringLiteral("txtTarget"));
    // The destination cannot be typed; it changes only through the picker, the medium selection or
    // the step 3 validation.
    m_txtTarget->setEnabled(false);
    m_cmdSfoglia = new QPushButton(QStringLiteral("&Sfoglia"), m_fraStep[3]);
    m_cmdSfoglia->setObjectName(QStringLiteral("cmdSfoglia"));
    // Not auto-default, so Enter on step 3 goes to the default Avanti button instead of opening
    // the picker.
    m_cmdSfoglia->setAutoDefault(false);
    auto* riga = new QHBoxLayout;
    riga->addWidget(m_txtTarget, 1);
    riga->addWidget(m_cmdSfoglia);
    l[3]->addWidget(m_lblStep[3]);
    l[3]->addWidget(m_etcLabel[1]);
    l[3]->addWidget(m_lstSupporto);
    l[3]->addWidget(m_etcLabel[2]);
    l[3]->addLayout(riga);
    l[3]->addStretch();

    // Step 4
    m_txtNote = new QPlainTextEdit(m_fraStep[4]);
    m_txtNote->setObjectName(QStringLiteral("txtNote"));
    m_etcLabel[3] = Etichetta(QStringLiteral("etcLabel_3"), QStringLiteral("(caratteri disponibili: 256)"), m_fraStep[4]);
    l[4]->addWidget(m_lblStep[4]);
    l[4]->addWidget(m_txtNote, 1);
    l[4]->addWidget(m_etcLabel[3]);

    // Step 5
    m_etcLabel[4] = Etichetta(QStringLiteral("etcLabel_4"),
                              QStringLiteral("La copia di sicurezza guidata è stata completata e sono state specificate "
                                             "le seguenti impostazioni:"),
                              m_fraStep[5]);
    l[5]->addWidget(m_lblStep[5]);
    l[5]->addWidget(m_etcLabel[4]);
    const char* voci[4] = {"Dati:", "Supporto:", "Destinazione:", "Commento:"};
    for (int n = 0; n < 4; ++n) {
        auto* r = new QHBoxLayout;
        r->addWidget(Etichetta(QString(), QString::fromUtf8(voci[n]), m_fraStep[5], true));
        m_etcInfo[n] = Etichetta(QStringLiteral("etcInfo_%1").arg(n), QString(), m_fraStep[5]);
        // Plain text, so a comment or path with markup-like characters is shown literally.
        m_etcInfo[n]->setTextFormat(Qt::PlainText);
        r->addWidget(m_etcInfo[n], 1);
        l[5]->addLayout(r);
    }
    m_etcLabel[5] = Etichetta(QStringLiteral("etcLabel_5"),
                              QStringLiteral("Scegliere Fine per iniziare la copia di sicurezza, Indietro per modificare "
                                             "le impostazioni oppure Annulla per terminare senza eseguire la copia."),
                              m_fraStep[5]);
    m_etcComp = Etichetta(QStringLiteral("etcComp"), QStringLiteral("Attendere prego, compattazione in corso..."), m_fraStep[5]);
    // Shown only while Fine runs, in place of the closing instructions.
    m_etcComp->setVisible(false);
    l[5]->addWidget(m_etcLabel[5]);
    l[5]->addWidget(m_etcComp);
    l[5]->addStretch();

    // The buttons.
    auto* picNav = new QWidget(this);
    picNav->setObjectName(QStringLiteral("picNav"));
    auto* ln = new QHBoxLayout(picNav);
    ln->addStretch();
    // Indexed to match cmdNav_Click: slot 0 has no caption and its button is never created, so
    // m_cmdNav[0] stays null.
    const char* pulsanti[5] = {nullptr, "Annulla", "< &Indietro", "&Avanti >", "&Fine"};
    // Creation order sets the left-to-right order after the stretch: Indietro, Avanti, Fine,
    // Annulla.
    for (int n : {2, 3, 4, 1}) {
        m_cmdNav[n] = new QPushButton(QString::fromUtf8(pulsanti[n]), picNav);
        m_cmdNav[n]->setObjectName(QStringLiteral("cmdNav_%1").arg(n));
        ln->addWidget(m_cmdNav[n]);
        connect(m_cmdNav[n], &QPushButton::clicked, this, [this, n] { cmdNav_Click(n); });
    }
    principale->addWidget(picNav);

    connect(m_chkAzienda, &QCheckBox::toggled, this, [this] { chkAzienda_Click(); });
    connect(m_chkDocumenti, &QCheckBox::toggled, this, [this] { chkDocumenti_Click(); });
    // Any change or click in the company list clears the note, so step 4 rebuilds the default text
    // from the new selection.
    connect(m_lswElenco, &QTreeWidget::itemChanged, this, [this] { m_txtNote->clear(); });
    connect(m_lswElenco, &QTreeWidget::itemClicked, this, [this] { m_txtNote->clear(); });
    connect(m_txtNote, &QPlainTextEdit::textChanged, this, [this] { txtNote_Change(); });
    connect(m_cmdSfoglia, &QPushButton::clicked, this, [this] { cmdSfoglia_Click(); });
    // Choosing a medium copies the folder parked in the tag property into the destination and
    // enables the picker.
    connect(m_lstSupporto, &QListWidget::currentRowChanged, this, [this] {
        m_txtTarget->setText(m_txtTarget->property("tag").toString());
        m_cmdSfoglia->setEnabled(true);
    });

    // Load.
    m_lstSupporto->setVisible(false);
    m_etcLabel[1]->setVisible(false);
    // The saved folder is parked in the tag property so that the row change below can copy it into
    // the field.
    m_txtTarget->setProperty("tag", LeggiRegistro(QStringLiteral("Backup")).toString());
    m_lFineAbilitato = false;
    for (QGroupBox* g : m_fraStep) {
        g->setVisible(false);
        g->setEnabled(false);
    }
    m_lblStep[0]->setText(m_lblStep[0]->text() + QStringLiteral("\n\n\nPer proseguire scegliere Avanti, per terminare Annulla."));
    m_lRicaricaElenco = true;
    // Selecting row 1 fires currentRowChanged, which copies the tag into txtTarget and enables
    // Sfoglia; the tag is cleared right after, so any later medium change resets the field to
    // empty.
    m_lstSupporto->setCurrentRow(1);
    m_txtTarget->setProperty("tag", QString());
    // Documents can be chosen only when the documents folder holds an RTF file.
    m_chkDocumenti->setEnabled(DocumentiPresenti());
    // Set to 0 before the first MostraPassaggio, so its hide-the-old-step branch is skipped.
    m_nPassaggio = 0;
    MostraPassaggio(0);
}

QList<RigaElencoAziende> frmWizardBackup::Elenco() const
{
    QList<RigaElencoAziende> l;
    for (int i = 0; i < m_lswElenco->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = m_lswElenco->topLevelItem(i);
        l.append({it->checkState(0) == Qt::Checked, it->text(1), it->text(2)});
    }
    return l;
}

void frmWizardBackup::MostraPassaggio(int n)
{
    // Entering step 4 turns Fine off and entering step 5 turns it on; other steps leave the flag
    // unchanged.
    if (n == 4)
        m_lFineAbilitato = false;
    if (n == 5)
        m_lFineAbilitato = true;
    // Still the old index, which AggiornaPulsanti replaces only later in this method, so the
    // previous box is hidden before the new one shows.
    m_fraStep[m_nPassaggio]->setEnabled(false);
    if (n != m_nPassaggio)
        m_fraStep[m_nPassaggio]->setVisible(false);
    m_fraStep[n]->setVisible(true);
    m_fraStep[n]->setEnabled(true);
    // The first and last steps cover the header.
    m_etcTitle->parentWidget()->setVisible(n != 0 && n != 5);
    AggiornaPulsanti(n);
    ImpostaPassaggio(n);
}

void frmWizardBackup::AggiornaPulsanti(int n)
{
    m_nPassaggio = n;
    // Indietro is off only on step 0 and Avanti only on step 5; Fine follows the flag set in
    // MostraPassaggio.
    m_cmdNav[2]->setEnabled(n != 0);
    m_cmdNav[3]->setEnabled(n != 5);
    m_cmdNav[4]->setEnabled(m_lFineAbilitato);
}

void frmWizardBackup::ImpostaPassaggio(int n)
{
    // Avanti becomes default on every step; step 5 then moves the default to Fine.
    m_cmdNav[3]->setDefault(true);
    switch (n) {
    case 0:
        // The object name is added to the title only when Progettazione() returns true.
        setWindowTitle(QStringLiteral("Copia di sicurezza guidata") +
                       (Progettazione() ? QStringLiteral(" - ") + objectName() : QString()));
        break;
    case 1:
        m_etcTitle->setText(QStringLiteral("Selezione copia di sicurezza"));
        m_etcInformazioni->setText(QStringLiteral("È possibile specificare gli elementi di cui eseguire la copia di sicurezza."));
        break;
    case 2:
        m_etcTitle->setText(QStringLiteral("Elementi di cui eseguire la copia di sicurezza"));
        m_etcInformazioni->setText(QStringLiteral("È possibile eseguire la copia di sicurezza di una qualsiasi delle voci elencate."));
        // The list is reloaded only after the company choice changed, and filled only when company
        // backup is selected; the flag is cleared either way.
        if (m_lRicaricaElenco) {
            if (m_chkAzienda->isChecked())
                CaricaElencoAziende();
            m_lRicaricaElenco = false;
        }
        m_lswElenco->setFocus();
        break;
    case 3:
        m_etcTitle->setText(QStringLiteral("Destinazione copia di sicurezza"));
        m_etcInformazioni->setText(
            QStringLiteral("I dati di backup verranno memorizzati nel supporto di destinazione specificato."));
        break;
    case 4:
        m_etcTitle->setText(QStringLiteral("Descrizione copia di sicurezza"));
        m_etcInformazioni->setText(
            QStringLiteral("È possibile aggiungere un commento descrittivo associato alla copia di sicurezza."));
        // A default note is built only for an empty field, so text typed by the user survives
        // going back and forth; CRLF line ends become LF for the plain text editor.
        if (m_txtNote->toPlainText().isEmpty()) {
            QString c = NotaPredefinita(Elenco(), m_chkAzienda->isChecked(), m_chkDocumenti->isChecked());
            c.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            m_txtNote->setPlainText(c);
            m_txtNote->moveCursor(QTextCursor::End);
        }
        m_txtNote->setFocus();
        break;
    case 5: {
        const bool a = m_chkAzienda->isChecked();
        const bool d = m_chkDocumenti->isChecked();
        // The click handlers keep at least one box checked, so the text is both captions joined by
        // " - " or the single checked one.
        m_etcInfo[0]->setText(a && d ? m_chkAzienda->text() + QStringLiteral(" - ") + m_chkDocumenti->text()
                                     : (a ? m_chkAzienda->text() : m_chkDocumenti->text()));
        // An empty entry is shown when no medium is selected.
        m_etcInfo[1]->setText(m_lstSupporto->currentItem() ? m_lstSupporto->currentItem()->text() : QString());
        m_etcInfo[2]->setText(m_txtTarget->text());
        m_etcInfo[3]->setText(m_txtNote->toPlainText());
        m_cmdNav[4]->setDefault(true);
        m_cmdNav[4]->setFocus();
        break;
    }
    default:
        break;
    }
}

void frmWizardBackup::CaricaElencoAziende()
{
    // Signals are blocked while filling, so the itemChanged handler does not clear the note for
    // each row added.
    const QSignalBlocker blocco(m_lswElenco);
    m_lswElenco->clear();
    QTreeWidgetItem* spuntata = nullptr;
    for (const RigaElencoAziende& r : LeggiElencoAziende(DittaInLinea().cDittaCodice)) {
        auto* it = new QTreeWidgetItem(m_lswElenco, {QString(), r.cCodice, r.cNome});
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, r.lSpuntata ? Qt::Checked : Qt::Unchecked);
        // When several rows are checked, the last one becomes current and is scrolled into view.
        if (r.lSpuntata)
            spuntata = it;
    }
    if (spuntata) {
        m_lswElenco->setCurrentItem(spuntata);
        m_lswElenco->scrollToItem(spuntata);
    }
    // 350 / 15 is integer division, so column 0 is 23 pixels wide.
    m_lswElenco->header()->resizeSection(0, 350 / 15);
    m_lswElenco->resizeColumnToContents(1);
    m_lswElenco->resizeColumnToContents(2);
}

bool frmWizardBackup::ValidaPassaggio()
{
    // Returns true to stop navigation: step 2 passes as soon as one company is checked; otherwise
    // a warning is shown and the wizard stays.
    if (m_nPassaggio == 2) {
        for (const RigaElencoAziende& r : Elenco())
            if (r.lSpuntata)
                return false;
        MostraMessaggio(QStringLiteral("È obbligatorio selezionare almeno un'azienda!"), msOK | msErrore,
                        QStringLiteral("Avvertimento"));
        return true;
    }
    if (m_nPassaggio == 3) {
        // VerificaDestinazione may rewrite the path through its reference, so the result goes back
        // to the field even on failure; on failure the picker opens and the step stays.
        QString c = m_txtTarget->text();
        const bool ok = VerificaDestinazione(c);
        m_txtTarget->setText(c);
        if (!ok)
            cmdSfoglia_Click();
        return !ok;
    }
    return false;
}

void frmWizardBackup::chkAzienda_Click()
{
    // Unchecking the last checked box checks the other, and that setChecked runs
    // chkDocumenti_Click as well.
    if (!m_chkAzienda->isChecked() && !m_chkDocumenti->isChecked())
        m_chkDocumenti->setChecked(true);
    m_txtNote->clear();
    // Only the company box forces the list to be reloaded at step 2.
    m_lRicaricaElenco = true;
}

void frmWizardBackup::chkDocumenti_Click()
{
    if (!m_chkAzienda->isChecked() && !m_chkDocumenti->isChecked())
        m_chkAzienda->setChecked(true);
    m_txtNote->clear();
}

void frmWizardBackup::txtNote_Change()
{
    const QString c = m_txtNote->toPlainText();
    // Text longer than nMassimoNota is cut to its first nMassimoNota characters, with signals
    // blocked so this handler does not rerun on its own change; with a limit L, pasting L + 44
    // characters keeps L and the counter shows 0.
    if (c.size() > nMassimoNota) {
        const QSignalBlocker blocco(m_txtNote);
        m_txtNote->setPlainText(c.left(nMassimoNota));
        m_txtNote->moveCursor(QTextCursor::End);
    }
    m_etcLabel[3]->setText(QStringLiteral("(caratteri disponibili: %1)").arg(nMassimoNota - m_txtNote->toPlainText().size()));
}

void frmWizardBackup::cmdSfoglia_Click()
{
    // An empty result leaves the field unchanged.
    QString c = Sfoglia().Mostra(this, m_txtTarget->text(), TITOLO_PICKER);
    if (c.isEmpty())
        return;
    m_txtTarget->setText(ConBarraFinale(QDir::fromNativeSeparators(c)));
}

void frmWizardBackup::cmdNav_Click(int nIndice)
{
    // Ignores the never-created slot 0 and disabled buttons, so a direct call cannot get past the
    // enabled states.
    if (!m_cmdNav[nIndice] || !m_cmdNav[nIndice]->isEnabled())
        return;
    // Only Avanti and Fine validate; Indietro and Annulla act without checks.
    if ((nIndice == 3 || nIndice == 4) && ValidaPassaggio())
        return;
    switch (nIndice) {
    case 1:
        reject();
        break;
    case 2:
        // The target step comes from PassaggioPrecedente or PassaggioSuccessivo, which also take
        // the company choice, so the route can depend on it.
        MostraPassaggio(PassaggioPrecedente(m_nPassaggio, m_chkAzienda->isChecked()));
        break;
    case 3:
        MostraPassaggio(PassaggioSuccessivo(m_nPassaggio, m_chkAzienda->isChecked()));
        break;
    case 4:
        Fine();
        break;
    default:
        break;
    }
}

void frmWizardBackup::Fine()
{
    // All four buttons stay disabled while the copy runs, so cmdNav_Click ignores further clicks.
    for (int n = 1; n <= 4; ++n)
        m_cmdNav[n]->setEnabled(false);
    m_etcComp->setVisible(true);
    m_etcLabel[5]->setVisible(false);
    LasciaPassareEventi();

    const QString cDestinazione = m_txtTarget->text();
    ScriviRegistro(QStringLiteral("Backup"), 1, cDestinazione);
    // Remembers whether a company was open, closes it for the copy, and reopens it afterwards only
    // in that case.
    const bool lInLinea = DittaInLinea().InLinea();
    ChiudiDittaInLinea(false);
    const bool ok = EseguiCopiaDiSicurezza(m_etcInfo[0]->text(), cDestinazione, m_txtNote->toPlainText(),
                                           m_chkAzienda->isChecked(), m_chkDocumenti->isChecked(), Elenco());
    if (lInLinea)
        CaricaDittaInLinea(true);
    if (ok) {
        QString cFile = cDestinazione;
        // Adds the separator when missing, so folders "X" and "X/" both give "X/" before the
        // archive name.
        if (!cFile.endsWith(u'/'))
            cFile += u'/';
        MostraMessaggio(QStringLiteral("Copia di sicurezza completata nel file '") + cFile + CHIAVE_ARCHIVIO_COPIE +
                            ESTENSIONE_ARCHIVIO + QStringLiteral("'."),
                        msOK | msInformazione, QStringLiteral("Fine"));
    }
    m_etcComp->setVisible(false);
    m_etcLabel[5]->setVisible(true);
    // The dialog is accepted whether or not the copy succeeded; only success shows the message.
    accept();
}

} // namespace qv
