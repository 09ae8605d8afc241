/*
 * Runs a five-page dialog that creates a new processed document: an introduction, the standard
 * document to copy from, the title, a note and a summary. The four buttons call Naviga, which
 * checks the current page before Avanti or Fine can move on. ImpostaPasso switches the page, the
 * header, the buttons and the captions. Fine is enabled on reaching the summary page and disabled
 * again on entering the note page. Fine hides the dialog, calls CreaDocumentoElaborato, then
 * either opens the new file or previews its text, and accepts.
 */
#include "documents/frmWizard.h"

#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxRighe.h"
#include "documents/CatalogoDocumenti.h"
#include "documents/SessioneEditor.h"
#include "documents/frmAnteprimaRTF.h"
#include "framework/kxDisposizione.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

// CRLF here is a single newline, used to space the instruction texts.
const QString CRLF = QStringLiteral("\n");

// Builds a word-wrapped label; nPunti 0 keeps the default font size.
QLabel* Testo(QWidget* p, const QString& c, bool lGrassetto = false, double nPunti = 0)
{
    auto* l = new QLabel(c, p);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setBold(lGrassetto);
    if (nPunti > 0)
        f.setPointSizeF(nPunti);
    l->setFont(f);
    return l;
}

// The picture of the first and last page: a band with the kind of document.
QLabel* Immagine(QWidget* p)
{
    auto* l = new QLabel(QStringLiteral("RTF"), p);
    QFont f = l->font();
    f.setPointSize(24);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    l->setFixedWidth(PixelDa(1800));
    l->setStyleSheet(QStringLiteral("background: #1F4E79; color: white;"));
    return l;
}

} // namespace

frmWizard::frmWizard(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmWizard"));
    // Room for the summary page's texts, each whole.
    setFixedSize(PixelDa(7800), PixelDa(5700));
    setStyleSheet(QStringLiteral("frmWizard { background: white; }"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    m_testa = new QWidget(this);
    auto* lt = new QVBoxLayout(m_testa);
    // The title and the subtitle form a header that ImpostaPasso shows only on pages 1 to 3.
    m_etcTitle = Testo(m_testa, QString(), true);
    m_etcTitle->setObjectName(QStringLiteral("etcTitle"));
    m_etcInformazioni = Testo(m_testa, QString());
    m_etcInformazioni->setObjectName(QStringLiteral("etcInformazioni"));
    lt->addWidget(m_etcTitle);
    lt->addWidget(m_etcInformazioni);
    l->addWidget(m_testa);
    m_pagine = new QStackedWidget(this);
    l->addWidget(m_pagine, 1);

    // Page 0: introduction.
    auto* p0 = new QWidget;
    auto* l0 = new QHBoxLayout(p0);
    l0->addWidget(Immagine(p0));
    auto* c0 = new QVBoxLayout;
    c0->addWidget(Testo(p0, QStringLiteral("Elaborazione nuovo documento"), true, 12));
    // Every instruction label starts empty; ImpostaDidascalie fills each one on entering its page.
    m_etcIstruzioni[0] = Testo(p0, QString());
    c0->addWidget(m_etcIstruzioni[0], 1, Qt::AlignTop);
    l0->addLayout(c0, 1);
    m_pagine->addWidget(p0);

    // Page 1: the standard document.
    auto* p1 = new QWidget;
    auto* l1 = new QVBoxLayout(p1);
    m_etcIstruzioni[1] = Testo(p1, QString());
    m_chkPreleva = new QCheckBox(QStringLiteral("Preleva dal seguente documento standard"), p1);
    m_chkPreleva->setObjectName(QStringLiteral("chkPreleva"));
    m_lswElenco = new QTreeWidget(p1);
    m_lswElenco->setObjectName(QStringLiteral("lswElenco"));
    m_lswElenco->setRootIsDecorated(false);
    // Column 0 holds only the check box, column 1 the order number, and column 2 the file name,
    // which serves as the title.
    m_lswElenco->setHeaderLabels({QString(), QStringLiteral("Num."), QStringLiteral("Titolo documento")});
    m_lswElenco->setColumnWidth(0, PixelDa(350));
    l1->addWidget(m_etcIstruzioni[1]);
    l1->addWidget(m_chkPreleva);
    l1->addWidget(m_lswElenco, 1);
    m_pagine->addWidget(p1);

    // Page 2: title.
    auto* p2 = new QWidget;
    auto* l2 = new QVBoxLayout(p2);
    m_etcIstruzioni[2] = Testo(p2, QString());
    m_txtTitolo = new QPlainTextEdit(p2);
    m_txtTitolo->setObjectName(QStringLiteral("txtTitolo"));
    // Tab moves the focus on instead of inserting a tab character.
    m_txtTitolo->setTabChangesFocus(true);
    l2->addWidget(m_etcIstruzioni[2]);
    l2->addWidget(m_txtTitolo, 1);
    m_pagine->addWidget(p2);

    // Page 3: note.
    auto* p3 = new QWidget;
    auto* l3 = new QVBoxLayout(p3);
    m_etcIstruzioni[3] = Testo(p3, QString());
    m_txtNote = new QPlainTextEdit(p3);
    m_txtNote->setObjectName(QStringLiteral("txtNote"));
    m_txtNote->setTabChangesFocus(true);
    l3->addWidget(m_etcIstruzioni[3]);
    l3->addWidget(m_txtNote, 1);
    m_pagine->addWidget(p3);

    // Page 4: summary.
    auto* p4 = new QWidget;
    auto* l4 = new QHBoxLayout(p4);
    l4->addWidget(Immagine(p4));
    auto* c4 = new QVBoxLayout;
    c4->addWidget(Testo(p4, QStringLiteral("Completamento elaborazione guidata nuovo documento."), true, 12));
    c4->addWidget(Testo(p4, QStringLiteral("L'elaborazione guidata nuovo documento è stata completata e sono state "
                                           "specificate le seguenti impostazioni:")));
    const char* voci[] = {"Titolo nuovo documento:", "Preleva testo da documento standard:", "Note:"};
    for (int i = 0; i < 3; ++i) {
        c4->addWidget(Testo(p4, QString::fromUtf8(voci[i]), true));
        // m_etcRiepilogo[0..2] hold the title, the base document and the note, filled in
        // ImpostaDidascalie(4).
        m_etcRiepilogo[i] = Testo(p4, QString());
        m_etcRiepilogo[i]->setObjectName(QStringLiteral("etcRiepilogo_%1").arg(i));
        c4->addWidget(m_etcRiepilogo[i]);
    }
    m_chkApri = new QCheckBox(QStringLiteral("Apri il nuovo documento al termine dell'elaborazione"), p4);
    m_chkApri->setObjectName(QStringLiteral("chkApri"));
    c4->addWidget(m_chkApri);
    c4->addWidget(Testo(p4, QStringLiteral("Scegliere Fine per iniziare l'elaborazione del nuovo documento, Indietro per "
                                           "modificare le impostazioni oppure Annulla per terminare senza eseguire "
                                           "l'elaborazione.")));
    c4->addStretch();
    l4->addLayout(c4, 1);
    m_pagine->addWidget(p4);

    auto* barra = new QHBoxLayout;
    barra->addStretch();
    // Index 0 is unused, so m_cmdNav[i] and Naviga(i) share one numbering: 1 Annulla, 2 Indietro,
    // 3 Avanti, 4 Fine.
    const char* testi[] = {"", "Annulla", "< &Indietro", "&Avanti >", "&Fine"};
    for (int i = 1; i <= 4; ++i) {
        m_cmdNav[i] = new QPushButton(QString::fromUtf8(testi[i]), this);
        m_cmdNav[i]->setObjectName(QStringLiteral("cmdNav_%1").arg(i));
        m_cmdNav[i]->setFixedSize(PixelDa(1092), PixelDa(312));
        barra->addWidget(m_cmdNav[i]);
        connect(m_cmdNav[i], &QPushButton::clicked, this, [this, i] { Naviga(i); });
    }
    // Without auto-default, giving Annulla the focus does not make Enter cancel the wizard.
    m_cmdNav[1]->setAutoDefault(false);
    l->addLayout(barra);

    // Unchecking Preleva only disables the list; the checked row stays.
    connect(m_chkPreleva, &QCheckBox::toggled, m_lswElenco, &QWidget::setEnabled);
    // The flag filters out itemChanged emitted by the program's own setCheckState calls, in
    // loading and in SpuntaRiga, which would otherwise re-enter SpuntaRiga.
    connect(m_lswElenco, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* i, int k) {
        if (k == 0 && !m_lSpuntaInCorso)
            SpuntaRiga(m_lswElenco->indexOfTopLevelItem(i));
    });
    // A click anywhere on a row checks that row and clears the others, like a radio choice.
    connect(m_lswElenco, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* i) { SpuntaRiga(m_lswElenco->indexOfTopLevelItem(i)); });

    // The box starts unchecked, so this emits toggled(true) and enables the list before it is
    // filled.
    m_chkPreleva->setChecked(true);
    CaricaElencoDocumenti();
    ImpostaPasso(0);
}

void frmWizard::CaricaElencoDocumenti()
{
    m_lswElenco->clear();
    // A studio that has no standard document yet gets the program's own.
    const bool lDocumenti = DatabaseAperto(DB_DOCUMENTI);
    try {
        if (lDocumenti || ApriDatabase(pDoc, QStringLiteral("Catalogo"), DB_DOCUMENTI))
            InstallaDocumentiStandard();
    } catch (const std::exception&) {
        // The list shows what there is.
    }
    if (!lDocumenti && DatabaseAperto(DB_DOCUMENTI))
        ChiudiDatabase(DB_DOCUMENTI);
    // dbElencoDocumenti follows the same rule: it is closed only if it was opened here. A failed
    // open returns early, skipping the column resizing.
    const bool lAperto = DatabaseAperto(QStringLiteral("dbElencoDocumenti"));
    try {
        if (!lAperto && !ApriDatabase(pDoc, QStringLiteral("Catalogo"), QStringLiteral("dbElencoDocumenti")))
            return;
        const auto righe = LeggiRigheCampi(QStringLiteral("dbElencoDocumenti"),
                                           QStringLiteral("SELECT NumeroOrdine, NomeFile FROM CatalogoDocumenti ORDER BY NumeroOrdine"));
        // setCheckState on each new item emits itemChanged, which the flag makes the handler
        // ignore.
        m_lSpuntaInCorso = true;
        for (const RigaCampi& r : righe) {
            auto* i = new QTreeWidgetItem(m_lswElenco, {QString(), r.Testo(QStringLiteral("NumeroOrdine")),
                                                        r.Testo(QStringLiteral("NomeFile")).trimmed()});
            i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
            i->setCheckState(0, Qt::Unchecked);
        }
        m_lSpuntaInCorso = false;
    } catch (const std::exception& e) {
        MostraMessaggio(TestoEccezione(e), msErrore, QStringLiteral("Elaborazione nuovo documento"));
    }
    if (!lAperto && DatabaseAperto(QStringLiteral("dbElencoDocumenti")))
        ChiudiDatabase(QStringLiteral("dbElencoDocumenti"));
    m_lswElenco->resizeColumnToContents(1);
    m_lswElenco->resizeColumnToContents(2);
}

void frmWizard::SpuntaRiga(int n)
{
    if (n < 0 || n >= m_lswElenco->topLevelItemCount())
        return;
    m_lSpuntaInCorso = true;
    // Rows are matched by order number, so every row carrying the clicked number is checked and
    // all others cleared. m_cUltimoSpuntato keeps the clicked title, which page 2 proposes.
    const QString cNumero = m_lswElenco->topLevelItem(n)->text(1);
    for (int i = 0; i < m_lswElenco->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = m_lswElenco->topLevelItem(i);
        it->setCheckState(0, it->text(1) == cNumero ? Qt::Checked : Qt::Unchecked);
    }
    m_lSpuntaInCorso = false;
    m_cUltimoSpuntato = m_lswElenco->topLevelItem(n)->text(2);
}

// Returns the title of the first checked row, or an empty string when none is checked.
QString frmWizard::TitoloSpuntato() const
{
    for (int i = 0; i < m_lswElenco->topLevelItemCount(); ++i)
        if (m_lswElenco->topLevelItem(i)->checkState(0) == Qt::Checked)
            return m_lswElenco->topLevelItem(i)->text(2);
    return QString();
}

void frmWizard::ImpostaPasso(int nPasso)
{
    // Entering page 3 disables Fine and entering page 4 enables it; pages 0 to 2 leave it as it
    // was.
    if (nPasso == 3)
        m_lFineAbilitato = false;
    else if (nPasso == 4)
        m_lFineAbilitato = true;
    m_pagine->setCurrentIndex(nPasso);
    // Pages 0 and 4 have their own picture and heading, so the header is hidden there.
    m_testa->setVisible(nPasso >= 1 && nPasso <= 3);
    ImpostaPulsanti(nPasso);
    ImpostaDidascalie(nPasso);
}

void frmWizard::ImpostaPulsanti(int nPasso)
{
    m_nPassoCorrente = nPasso;
    // Indietro is off on the first page and Avanti on the last.
    m_cmdNav[2]->setEnabled(nPasso != 0);
    m_cmdNav[3]->setEnabled(nPasso != 4);
    m_cmdNav[4]->setEnabled(m_lFineAbilitato);
}

void frmWizard::ImpostaDidascalie(int nPasso)
{
    // Avanti is the default on every page; only page 4 moves the default to Fine.
    m_cmdNav[3]->setDefault(true);
    switch (nPasso) {
    case 0:
        setWindowTitle(QStringLiteral("Elaborazione guidata nuovo documento"));
        m_etcIstruzioni[0]->setText(
            QStringLiteral("   Questa procedura guidata permette di preparare un documento, elaborando automaticamente un testo base.")
            + CRLF + CRLF
            + QStringLiteral("   L'elaborazione sostituisce le macro eventualmente contenute nel testo base, con i dati effettivi "
                             "dell'azienda e i valori del bilancio.")
            + CRLF.repeated(6) + QStringLiteral("   Per proseguire scegliere Avanti, per terminare Annulla."));
        break;
    case 1:
        m_etcTitle->setText(QStringLiteral("Documento di origine"));
        m_etcInformazioni->setText(QStringLiteral("È possibile prelevare il testo da un documento standard"));
        m_etcIstruzioni[1]->setText(QStringLiteral("Selezionare il testo base da cui si desidera generare, automaticamente, "
                                                   "questo documento.")
                                    + CRLF + QStringLiteral("Se si vuole produrre un documento, ex novo, disattivare la casella."));
        m_chkPreleva->setFocus();
        break;
    case 2:
        m_etcTitle->setText(QStringLiteral("Titolo del documento"));
        m_etcInformazioni->setText(QStringLiteral("È possibile specificare il titolo del documento"));
        m_etcIstruzioni[2]->setText(QStringLiteral("Inserire il titolo che identificherà questo documento. Tale titolo potrà "
                                                   "essere modificato in qualsiasi momento."));
        // The last clicked standard title is proposed only when the box is blank, so a typed title
        // survives going back and forth.
        if (m_txtTitolo->toPlainText().trimmed().isEmpty())
            m_txtTitolo->setPlainText(m_cUltimoSpuntato);
        m_txtTitolo->setFocus();
        break;
    case 3:
        m_etcTitle->setText(QStringLiteral("Commento opzionale"));
        m_etcInformazioni->setText(QStringLiteral("È possibile associare un commento al documento"));
        m_etcIstruzioni[3]->setText(QStringLiteral("Il testo seguente non fa parte del documento, e verrà visualizzato quando si "
                                                   "aprirà il documento.")
                                    + CRLF + QStringLiteral("Sarà sempre possibile modificare questo commento."));
        m_txtNote->setFocus();
        break;
    case 4: {
        m_etcRiepilogo[0]->setText(m_txtTitolo->toPlainText());
        // The summary shows the checked title, or "No" when nothing is copied.
        m_etcRiepilogo[1]->setText(m_chkPreleva->isChecked() ? TitoloSpuntato() : QStringLiteral("No"));
        m_etcRiepilogo[2]->setText(m_txtNote->toPlainText());
        m_cmdNav[4]->setDefault(true);
        m_cmdNav[4]->setFocus();
        break;
    }
    default:
        break;
    }
}

bool frmWizard::VerificaPasso()
{
    // Returns true to block the move. On page 1 with Preleva checked, some row must be checked.
    if (m_nPassoCorrente == 1 && m_chkPreleva->isChecked() && TitoloSpuntato().isEmpty()) {
        MostraMessaggio(QStringLiteral("È obbligatorio selezionare un documento standard!"), msErrore, QStringLiteral("Avvertimento"));
        return true;
    }
    if (m_nPassoCorrente == 2) {
        // On page 2 the title is checked against the catalogue's folder; a non-empty result is the
        // error shown.
        const QString c = VerificaTitoloNuovoDocumento(CatalogoElaborati().cCartella, m_txtTitolo->toPlainText());
        if (!c.isEmpty()) {
            MostraMessaggio(c, msErrore, QStringLiteral("Elaborazione nuovo documento"));
            m_txtTitolo->setFocus();
            return true;
        }
    }
    return false;
}

void frmWizard::Naviga(int n)
{
    // Only forward moves (Avanti, Fine) are checked; Indietro and Annulla are never blocked. On
    // page 4 VerificaPasso tests nothing, so Fine passes.
    if ((n == 3 || n == 4) && VerificaPasso())
        return;
    switch (n) {
    case 1:
        reject();
        break;
    case 2:
        if (m_nPassoCorrente > 0)
            ImpostaPasso(m_nPassoCorrente - 1);
        break;
    case 3:
        if (m_nPassoCorrente < 4)
            ImpostaPasso(m_nPassoCorrente + 1);
        break;
    case 4:
        if (!m_lFineAbilitato)
            return;
        // The dialog is hidden and its buttons disabled, and processEvents lets that show before
        // the creation runs. accept follows even when the creation reported an error.
        hide();
        for (int i = 1; i <= 4; ++i)
            m_cmdNav[i]->setEnabled(false);
        QCoreApplication::processEvents();
        CreaNuovoDocumento();
        accept();
        break;
    default:
        break;
    }
}

void frmWizard::CreaNuovoDocumento()
{
    const QString cTitolo = m_txtTitolo->toPlainText();
    // An empty base means a document written from scratch.
    const QString cBase = m_chkPreleva->isChecked() ? TitoloSpuntato() : QString();
    QString cTesto;
    try {
        // The returned text is used for the preview below.
        cTesto = CreaDocumentoElaborato(cTitolo, m_txtNote->toPlainText(), cBase);
    } catch (const std::exception& e) {
        MostraMessaggio(QStringLiteral("Il documento non è stato creato.\n") + TestoEccezione(e), msErrore,
                        QStringLiteral("Elaborazione nuovo documento"));
        return;
    }
    // The row is committed: opening or showing it no longer holds the catalogue.
    if (m_chkApri->isChecked()) {
        // The file is found from the catalogue's folder and the name derived from the title.
        const QString cFile = TrovaFileDocumento(CatalogoElaborati().cCartella, NomeFileDocumento(cTitolo));
        QString cErrore;
        if (!ApriFileRtf(cFile, cErrore))
            MostraMessaggio(QStringLiteral("Il documento è stato creato ma non è stato possibile aprirlo.")
                                + (cErrore.isEmpty() ? QString() : QStringLiteral("\n") + cErrore),
                            msAttenzione, QStringLiteral("Elaborazione nuovo documento"));
    } else {
        // When the document is not opened, its text is previewed instead, parented to the wizard's
        // parent, since the wizard is hidden and about to close.
        frmAnteprimaRTF::Visualizza(cTesto, QStringLiteral("Anteprima: ") + cTitolo, parentWidget());
    }
}

} // namespace qv
