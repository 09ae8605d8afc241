/*
 * A three-page import dialog held in one stacked widget: an introduction, a checklist of the
 * companies found under the search roots, and a summary before the import runs. Each navigation
 * button goes through cmdNav_Click, which validates first. MostraPassaggio then switches the page,
 * sets which buttons are enabled and which is the default, and starts the one search when the list
 * page is reached moving forward. The roots and the folder picker live in function-local statics
 * set by the free functions, and each wizard copies the roots when it is built. The m_lInSelezione
 * flag keeps the list's change signal from re-entering Seleziona while code sets check boxes.
 */
#include "imports/frmWizardImporta.h"

#include "core/kxMessaggio.h"
#include "core/kxServizi.h"
#include "framework/kxDisposizione.h"
#include "imports/ImportazioneDos.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

// A function-local static, so the installed roots exist from the first call on; an empty list
// means none are installed.
QStringList& RadiciInstallate()
{
    static QStringList r;
    return r;
}

// An empty function here means cmdAggiungi_Click falls back to the standard directory dialog.
SceltaCartellaDos& SceltaInstallata()
{
    static SceltaCartellaDos f;
    return f;
}

// The folders one level under each of these, where removable and network media are mounted.
QStringList RadiciPredefinite()
{
    // The home folder comes first, then the direct subfolders of each mount point in name order; a
    // mount point that does not exist adds nothing.
    QStringList r{QDir::homePath()};
    for (const QString& cMontaggi : {QStringLiteral("/media"), QStringLiteral("/mnt"),
                                     QStringLiteral("/media/") + qEnvironmentVariable("USER")})
        for (const QFileInfo& f : QDir(cMontaggi).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            r << f.absoluteFilePath();
    // With USER unset the third path is "/media/", which lists the same folders as "/media";
    // without this step a folder such as /media/usb would appear twice.
    r.removeDuplicates();
    return r;
}

// nPunti 0 keeps the inherited point size; red is applied through a style sheet, not through the
// font.
QLabel* Etichetta(const QString& cNome, const QString& cTesto, QWidget* parent, int nPunti = 0, bool lGrassetto = false,
                  bool lRosso = false)
{
    auto* l = new QLabel(cTesto, parent);
    l->setObjectName(cNome);
    l->setWordWrap(true);
    QFont f = l->font();
    if (nPunti)
        f.setPointSizeF(nPunti);
    f.setBold(lGrassetto);
    l->setFont(f);
    if (lRosso)
        l->setStyleSheet(QStringLiteral("color: red"));
    return l;
}

} // namespace

void ImpostaRadiciDos(const QStringList& radici) { RadiciInstallate() = radici; }
// Example: after ImpostaRadiciDos({}) the installed list is empty again, so the defaults are
// worked out afresh on each call.
QStringList RadiciDos() { return RadiciInstallate().isEmpty() ? RadiciPredefinite() : RadiciInstallate(); }
void ImpostaSceltaCartellaDos(SceltaCartellaDos f) { SceltaInstallata() = std::move(f); }

frmWizardImporta::frmWizardImporta(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWizardImporta"));
    // Only a title bar is shown, without the close and other system buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setStyleSheet(QStringLiteral("QDialog#frmWizardImporta, QStackedWidget, QStackedWidget > QWidget { background: white; }"));
    setFixedSize(PixelDa(7500), PixelDa(5400));
    auto* v = new QVBoxLayout(this);
    m_fraStep = new QStackedWidget(this);
    v->addWidget(m_fraStep, 1);

    // Page 0: introduction.
    auto* p0 = new QWidget(m_fraStep);
    p0->setObjectName(QStringLiteral("fraStep_0"));
    auto* l0 = new QVBoxLayout(p0);
    l0->addWidget(Etichetta(QStringLiteral("etcLabel_0"), QStringLiteral("Importazione dati"), p0, 12, true));
    m_lblStep0 = Etichetta(QStringLiteral("lblStep_0"), QString(), p0);
    l0->addWidget(m_lblStep0, 1);
    m_lblWarning = Etichetta(QStringLiteral("lblWarning"), QString(), p0, 0, true, true);
    l0->addWidget(m_lblWarning);
    m_fraStep->addWidget(p0);

    // Page 1: the choice of the company.
    auto* p1 = new QWidget(m_fraStep);
    p1->setObjectName(QStringLiteral("fraStep_1"));
    auto* l1 = new QVBoxLayout(p1);
    m_etcTitle = Etichetta(QStringLiteral("etcTitle"), QString(), p1, 0, true);
    m_etcDescrizione = Etichetta(QStringLiteral("etcDescrizione"), QString(), p1);
    m_lblStep2 = Etichetta(QStringLiteral("lblStep_2"), QString(), p1);
    m_lswElenco = new QTreeWidget(p1);
    m_lswElenco->setObjectName(QStringLiteral("lswElenco"));
    m_lswElenco->setRootIsDecorated(false);
    m_lswElenco->setHeaderLabels({QStringLiteral("Unità"), QStringLiteral("Codice"), QStringLiteral("Descrizione")});
    m_lswElenco->setSortingEnabled(true);
    // Sorting stays on, so rows that cmdAggiungi_Click adds later are placed in root order rather
    // than appended at the end.
    m_lswElenco->sortByColumn(0, Qt::AscendingOrder);
    m_cmdAggiungi = new QPushButton(QStringLiteral("Aggiungi &cartella..."), p1);
    m_cmdAggiungi->setObjectName(QStringLiteral("cmdAggiungi"));
    m_cmdAggiungi->setToolTip(QStringLiteral("Cerca i dati da importare in un'altra cartella"));
    for (QWidget* w : {static_cast<QWidget*>(m_etcTitle), static_cast<QWidget*>(m_etcDescrizione),
                       static_cast<QWidget*>(m_lblStep2), static_cast<QWidget*>(m_lswElenco)})
        l1->addWidget(w, w == m_lswElenco ? 1 : 0);
    l1->addWidget(m_cmdAggiungi, 0, Qt::AlignLeft);
    m_fraStep->addWidget(p1);
    connect(m_cmdAggiungi, &QPushButton::clicked, this, &frmWizardImporta::cmdAggiungi_Click);
    connect(m_lswElenco, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { Seleziona(i); });
    // Column 0 holds the check box; changes that code makes while m_lInSelezione is set are
    // ignored here, so Seleziona does not call itself again.
    connect(m_lswElenco, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* i, int c) {
        if (c == 0 && !m_lInSelezione)
            Seleziona(i);
    });

    // Page 2: summary.
    auto* p2 = new QWidget(m_fraStep);
    p2->setObjectName(QStringLiteral("fraStep_2"));
    auto* l2 = new QVBoxLayout(p2);
    l2->addWidget(Etichetta(QStringLiteral("lblStep_5"), QStringLiteral("Completamento importazione dati guidata."), p2, 12, true));
    l2->addWidget(Etichetta(QStringLiteral("etcLabel_4"),
                            QStringLiteral("L'importazione dati guidata è stata completata e sono state specificate le "
                                           "seguenti impostazioni:"),
                            p2));
    auto* riga1 = new QHBoxLayout;
    riga1->addWidget(Etichetta(QStringLiteral("etcLabel_7"), QStringLiteral("Origine dati:"), p2, 0, true));
    m_etcInfo1 = Etichetta(QStringLiteral("etcInfo_1"), QString(), p2);
    riga1->addWidget(m_etcInfo1, 1);
    auto* riga2 = new QHBoxLayout;
    riga2->addWidget(Etichetta(QStringLiteral("etcLabel_8"), QStringLiteral("Azienda"), p2, 0, true));
    m_etcInfo2 = Etichetta(QStringLiteral("etcInfo_2"), QString(), p2);
    riga2->addWidget(m_etcInfo2, 1);
    l2->addLayout(riga1);
    l2->addLayout(riga2);
    l2->addWidget(Etichetta(QStringLiteral("etcWarning_1"),
                            QStringLiteral("Avvertenza!!! Se si importa da una unità di rete, assicurarsi che nessun altro "
                                           "utente utilizzi i dati in importazione."),
                            p2, 0, true, true));
    l2->addStretch(1);
    l2->addWidget(Etichetta(QStringLiteral("etcLabel_5"),
                            QStringLiteral("Scegliere Fine per iniziare l'importazione dati, Indietro per modificare le "
                                           "impostazioni oppure Annulla per terminare senza eseguire l'importazione."),
                            p2));
    m_fraStep->addWidget(p2);

    // The navigation strip.
    auto* picNav = new QWidget(this);
    picNav->setObjectName(QStringLiteral("picNav"));
    auto* n = new QHBoxLayout(picNav);
    n->addStretch(1);
    // Index 0 is unused, so each button's index is the value passed to cmdNav_Click: 1 Annulla, 2
    // back, 3 forward, 4 Fine.
    const char* testi[] = {nullptr, "Annulla", "< &Indietro", "&Avanti >", "&Fine"};
    for (int i = 1; i <= 4; ++i) {
        m_cmdNav[i] = new QPushButton(QString::fromUtf8(testi[i]), picNav);
        m_cmdNav[i]->setObjectName(QStringLiteral("cmdNav_") + QString::number(i));
        // Auto-default is off, so Enter triggers only the button that ImpostaPassaggio marks as
        // default.
        m_cmdNav[i]->setAutoDefault(false);
        connect(m_cmdNav[i], &QPushButton::clicked, this, [this, i] { cmdNav_Click(i); });
        n->addWidget(m_cmdNav[i]);
    }
    v->addWidget(picNav);

    // The roots are copied once: roots installed after the wizard is built do not reach it, and
    // added folders go only into this copy.
    m_radici = RadiciDos();
    MostraPassaggio(0, 0);
}

void frmWizardImporta::MostraPassaggio(int n, int nDirezione)
{
    // Fine becomes available only on reaching the summary and is withdrawn on returning to the
    // list; page 0 keeps whatever was last set, which starts as false.
    if (n == 1)
        m_lFineAbilitato = false;
    else if (n == 2)
        m_lFineAbilitato = true;
    m_fraStep->setCurrentIndex(n);
    AggiornaPulsanti(n);
    ImpostaPassaggio(n);
    // nDirezione 2 means a forward move from cmdNav_Click; the constructor passes 0 and a back
    // move passes 1, so returning from the summary does not search again.
    if (n == 1 && nDirezione == 2)
        CercaArchiviDos();
}

// m_nPassaggio is updated here, so every later button press works from the page now shown.
void frmWizardImporta::AggiornaPulsanti(int n)
{
    m_nPassaggio = n;
    m_cmdNav[2]->setEnabled(n != 0);
    m_cmdNav[3]->setEnabled(n != 2);
    m_cmdNav[4]->setEnabled(m_lFineAbilitato);
}

void frmWizardImporta::ImpostaPassaggio(int n)
{
    // Each page starts with Avanti as the default; the summary page moves the default to Fine
    // below.
    m_cmdNav[4]->setDefault(false);
    m_cmdNav[3]->setDefault(true);
    switch (n) {
    case 0:
        setWindowTitle(QStringLiteral("Importazione dati guidata"));
        m_lblStep0->setText(QStringLiteral("Questa procedura guidata permette di importare un'azienda e il relativo bilancio "
                                           "dal programma Zef") +
                            QString::number(ANNO_DOS) + QStringLiteral(".") + QString(7, u'\n') +
                            QStringLiteral("I dati da importare selezionati non verranno accodati a quelli già esistenti, "
                                           "ma li sostituiranno del tutto.") +
                            QString(3, u'\n') + QStringLiteral("Per proseguire scegliere Avanti, per terminare Annulla."));
        m_lblWarning->setText(QStringLiteral("ATTENZIONE!!! SE SI IMPORTANO ARCHIVI CON LA STESSA SIGLA, GLI ARCHIVI "
                                             "ATTUALI SARANNO PERDUTI"));
        break;
    case 1:
        m_etcTitle->setText(QStringLiteral("Selezione dati da importare"));
        m_etcDescrizione->setText(QStringLiteral("È possibile selezionare gli elementi di cui effettuare l'importazione."));
        m_lswElenco->setFocus();
        break;
    case 2:
        // The current row is the one Seleziona ticked. For example, code "12" with description
        // "Alfa" shows as "12 - Alfa", and the source is the root with native separators.
        if (QTreeWidgetItem* i = m_lswElenco->currentItem()) {
            m_etcInfo1->setText(i->text(0));
            m_etcInfo2->setText(i->text(1) + QStringLiteral(" - ") + i->text(2));
        }
        m_cmdNav[3]->setDefault(false);
        m_cmdNav[4]->setDefault(true);
        m_cmdNav[4]->setFocus();
        break;
    default:
        break;
    }
}

// Returns true to block the move. Only the list page is checked, and it passes as soon as any row
// is ticked.
bool frmWizardImporta::ValidaPassaggio()
{
    if (m_nPassaggio != 1)
        return false;
    for (int i = 0; i < m_lswElenco->topLevelItemCount(); ++i)
        if (m_lswElenco->topLevelItem(i)->checkState(0) == Qt::Checked)
            return false;
    // An empty list means the search found nothing, so the message points to Aggiungi cartella
    // instead of asking for a choice.
    if (m_lswElenco->topLevelItemCount() == 0)
        MostraMessaggio(QStringLiteral("Non è stato trovato nessun archivio di Zef") + QString::number(ANNO_DOS) +
                            QStringLiteral(".\nCon \"Aggiungi cartella...\" si può indicare la cartella che contiene ") +
                            QDir::toNativeSeparators(QStringLiteral("ZEF05/DIT")) + u'.',
                        msAttenzione, QStringLiteral("Avvertimento"));
    else
        MostraMessaggio(QStringLiteral("È obbligatorio effettuare una selezione!"), msErrore, QStringLiteral("Avvertimento"));
    return true;
}

void frmWizardImporta::cmdNav_Click(int nIndice)
{
    // Only Avanti and Fine are validated; Annulla and Indietro always go ahead.
    if ((nIndice == 3 || nIndice == 4) && ValidaPassaggio())
        return;
    switch (nIndice) {
    case 1:
        hide();
        break;
    case 2:
        MostraPassaggio(m_nPassaggio - 1, 1);
        break;
    case 3:
        MostraPassaggio(m_nPassaggio + 1, 2);
        break;
    case 4:
        // All four buttons are disabled before the import, so no further press can start another
        // step while it runs.
        for (int i = 1; i <= 4; ++i)
            m_cmdNav[i]->setEnabled(false);
        ImportaSelezionate();
        hide();
        break;
    default:
        break;
    }
}

void frmWizardImporta::CercaArchiviDos()
{
    // Once per wizard: going back and forward keeps the list.
    if (m_lswElenco->topLevelItemCount() > 0)
        return;
    // Counts only the searches that actually run; the early return above leaves the count
    // unchanged.
    ++m_nRicerche;
    m_lblStep2->setText(QStringLiteral("Ricerca dei dati di Zef") + QString::number(ANNO_DOS) +
                        QStringLiteral(" in corso, attendere prego..."));
    // The list is hidden and the waiting text is set before LasciaPassareEventi and the search
    // itself run.
    m_lswElenco->hide();
    LasciaPassareEventi();
    m_lswElenco->clear();
    // Rows from every root go into the one list; AziendeDos supplies each root's companies.
    for (const QString& r : std::as_const(m_radici))
        CaricaAziendeDos(AziendeDos(r));
    for (int c = 0; c < 3; ++c)
        m_lswElenco->resizeColumnToContents(c);
    m_lswElenco->show();
    m_lblStep2->setText(QStringLiteral("Selezionare la casella di controllo di ogni elemento da importare."));
    m_lswElenco->setFocus();
}

void frmWizardImporta::CaricaAziendeDos(const QList<AziendaDos>& aziende)
{
    // Setting check states emits itemChanged; the flag makes the connected lambda skip Seleziona
    // for these rows.
    m_lInSelezione = true;
    for (const AziendaDos& a : aziende) {
        auto* i = new QTreeWidgetItem({QDir::toNativeSeparators(a.cRadice), a.cCodice, a.cDescrizione});
        // The root is kept in its own form in the user data for the import, while column 0 shows
        // it with native separators.
        i->setData(0, Qt::UserRole, a.cRadice);
        i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
        i->setCheckState(0, Qt::Unchecked);
        m_lswElenco->addTopLevelItem(i);
    }
    m_lInSelezione = false;
}

void frmWizardImporta::cmdAggiungi_Click()
{
    // An installed picker replaces the directory dialog; either one gives an empty text when
    // cancelled.
    const QString c = SceltaInstallata() ? SceltaInstallata()(this)
                                         : QFileDialog::getExistingDirectory(this, QStringLiteral("Cerca i dati in"),
                                                                             QDir::homePath());
    // A cancelled choice, or a root already searched, adds nothing and shows no message.
    if (c.isEmpty() || m_radici.contains(c))
        return;
    const QList<AziendaDos> aziende = AziendeDos(c);
    if (aziende.isEmpty()) {
        MostraMessaggio(QStringLiteral("La cartella ") + QDir::toNativeSeparators(c) +
                            QStringLiteral(" non contiene dati di Zef") + QString::number(ANNO_DOS) + QStringLiteral(" (") +
                            QDir::toNativeSeparators(QStringLiteral("ZEF05/DIT/DITT0.DBF")) + QStringLiteral(")."),
                        msAttenzione, QStringLiteral("Avvertimento"));
        return;
    }
    // The root is recorded only when it holds companies, so a refused folder can be chosen again
    // later.
    m_radici << c;
    CaricaAziendeDos(aziende);
    for (int k = 0; k < 3; ++k)
        m_lswElenco->resizeColumnToContents(k);
}

// Called from both itemClicked and itemChanged. Clicking the box of a ticked row leaves it ticked,
// because the clicked row is always set to checked.
void frmWizardImporta::Seleziona(QTreeWidgetItem* item)
{
    // The flag also stops the itemChanged signals emitted by the loop below from calling back in.
    if (!item || m_lInSelezione)
        return;
    m_lInSelezione = true;
    for (int i = 0; i < m_lswElenco->topLevelItemCount(); ++i) {
        QTreeWidgetItem* x = m_lswElenco->topLevelItem(i);
        x->setCheckState(0, x == item ? Qt::Checked : Qt::Unchecked);
    }
    // The current item is what the summary page reads for its source and company.
    m_lswElenco->setCurrentItem(item);
    m_lswElenco->scrollToItem(item);
    m_lInSelezione = false;
}

// Imports each ticked row; since Seleziona keeps at most one row ticked, this normally runs once.
void frmWizardImporta::ImportaSelezionate()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int i = 0; i < m_lswElenco->topLevelItemCount(); ++i) {
        QTreeWidgetItem* x = m_lswElenco->topLevelItem(i);
        if (x->checkState(0) != Qt::Checked)
            continue;
        QString cCodice = x->text(1);
        // lGestioneBilancio becomes true if any import reports success and is never reset here;
        // the opener reads it after the dialog hides.
        if (ImportaAziendaDos(cCodice, x->data(0, Qt::UserRole).toString(), x->text(2)))
            lGestioneBilancio = true;
    }
    QApplication::restoreOverrideCursor();
}

} // namespace qv
