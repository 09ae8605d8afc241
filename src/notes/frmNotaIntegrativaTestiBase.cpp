/*
 * Pairs a list with one card that edits a plain-text base text for the selected row. SchedaCarica
 * resolves the record to a file name and path through TestoBaseDellaRiga and reads that file into
 * the card. SchedaConferma writes the card back to the same path, and the link on the card lets
 * ImportaTestoProgramma merge the program's base text for that file name into the card.
 * m_cNomeFile and m_cPercorso are cleared on each load, and while they are empty, saving and
 * importing do nothing.
 */
#include "notes/frmNotaIntegrativaTestiBase.h"

#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxRecordset.h"
#include "core/kxServizi.h"
#include "core/mDittaInLinea.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "notes/GrigliaNote.h"
#include "notes/TestiParagrafo.h"
#include "shell/mMenuPrincipale.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace qv {

frmNotaIntegrativaTestiBase::frmNotaIntegrativaTestiBase(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmNotaIntegrativaTestiBase"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Paragrafi base Standard"));
    resize(PixelDa(12000), PixelDa(7500));
    m_kxExplorerBar1 = new kxExplorerBar(this, this);
    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));

    auto* c = new QFrame(this);
    c->setObjectName(QStringLiteral("corInput_0"));
    ImpostaDidascalia(c, QStringLiteral("Introduzione / Commento"));
    auto* l = new QVBoxLayout(c);
    l->setContentsMargins(2, 2, 2, 2);
    m_txtParagrafo = CasellaTestoNote(c, l, QStringLiteral("txtParagrafo"));
    m_etcImporta = EtichettaNote(c, QStringLiteral("etcImporta"), QString(), CarattereNote(9.75, false, true), 0xFF0000,
                                 Qt::AlignLeft);
    m_etcImporta->setText(QStringLiteral("<a href=\"#\">Preleva Testi base Programma</a>"));
    m_etcImporta->setCursor(Qt::PointingHandCursor);
    // The label's link only triggers the import; its href is never used.
    connect(m_etcImporta, &QLabel::linkActivated, this, [this] { ImportaTestoProgramma(); });
    l->addWidget(m_etcImporta);
    c->hide();
}

void frmNotaIntegrativaTestiBase::InizializzaForm(QString& cDatabase, uint8_t& /*nInput*/)
{
    // The list follows the company in line and its current year: the database is "Esercizio" plus
    // the year code under the company path.
    cDatabase = Percorso(pDitta) + QStringLiteral("Esercizio") + DittaInLinea().cEsercizioCodice;
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

void frmNotaIntegrativaTestiBase::SchedaCarica(ArrayDati& /*aDati*/, long& IDRecord, QString& /*cIntestazione*/,
                                               uint8_t& /*nScheda*/)
{
    // Cleared first so that a row without a text leaves no earlier row's path behind for saving or
    // importing.
    m_cNomeFile.clear();
    m_cPercorso.clear();
    m_txtParagrafo->clear();
    try {
        const TestoBaseRiga t = TestoBaseDellaRiga(IDRecord);
        // A row with no base text file: the card stays empty and SchedaConferma will write
        // nothing.
        if (t.cNomeFile.isEmpty())
            return;
        m_cNomeFile = t.cNomeFile;
        m_cPercorso = t.cPercorso;
        // The file is read as UTF-8 into the card.
        m_txtParagrafo->setPlainText(LeggiFileUtf8(m_cPercorso));
    } catch (const std::exception& e) {
        // The error is shown and loading ends here; the framework still goes on to the card.
        MostraMessaggio(QString::fromUtf8(e.what()), msErrore, windowTitle());
    }
}

void frmNotaIntegrativaTestiBase::SchedaConferma(ArrayDati& /*aDati*/, long& /*IDRecord*/, bool& Annulla, QString& cErrore)
{
    // Without a path there is nothing to save, and the confirm goes through unchanged.
    if (m_cPercorso.isEmpty())
        return;
    try {
        // The text as typed: the base text keeps what the user wrote.
        ScriviTestoBaseUtente(m_cPercorso, m_txtParagrafo->toPlainText());
        LasciaPassareEventi();
    } catch (const std::exception& e) {
        // The text stays in the card.
        cErrore = QString::fromUtf8(e.what());
        Annulla = true;
    }
}

void frmNotaIntegrativaTestiBase::ImportaTestoProgramma()
{
    if (m_cNomeFile.isEmpty())
        return;
    try {
        QString t = m_txtParagrafo->toPlainText();
        // PrelevaTestoBaseProgramma works on a copy of the card text, so the card changes only
        // when it returns true; on false, what was typed stays.
        if (PrelevaTestoBaseProgramma(t, m_cNomeFile))
            m_txtParagrafo->setPlainText(t);
    } catch (const std::exception& e) {
        MostraMessaggio(QString::fromUtf8(e.what()), msErrore, windowTitle());
    }
}

} // namespace qv
