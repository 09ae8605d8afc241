/*
 * Provides test forms built on frmSchedaProva, a self-deleting window that holds a titled card and
 * OK/Annulla buttons. OK calls the subclass's SchedaConferma and then closes the form unless
 * ContinuaSuConferma was set during that call. frmCreazionePersonalizzata either loads a text file
 * into its editor, staying open, or saves the editor to that file. frmAggiornaDocumenti opens a
 * fixed document in a folder through m_apri or the system's handler. An empty file or folder
 * argument falls back to CartellaTemporanea.
 */
#include "shell/frmProveSviluppo.h"

#include "core/kxSistema.h"
#include "core/kxServizi.h"
#include "shell/kxProdotto.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QUrl>
#include <QVBoxLayout>

namespace qv {

frmSchedaProva::frmSchedaProva(const QString& cNome, const QString& cTitolo, const QString& cScheda, QSize twips,
                               QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(cNome);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(cTitolo);
    resize(PixelDaTwips(twips.width()), PixelDaTwips(twips.height()));
    auto* l = new QVBoxLayout(this);
    auto* scheda = new QGroupBox(cScheda, this);
    scheda->setObjectName(QStringLiteral("corInput_0"));
    // Subclasses place their controls inside this card through Scheda().
    m_scheda = scheda;
    // Stretch 1 gives the card all the extra height, so the buttons stay at the bottom.
    l->addWidget(scheda, 1);
    auto* pulsanti = new QDialogButtonBox(this);
    QPushButton* ok = pulsanti->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdConferma"));
    QPushButton* annulla = pulsanti->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    annulla->setObjectName(QStringLiteral("cmdAnnulla"));
    connect(ok, &QPushButton::clicked, this, &frmSchedaProva::Conferma);
    connect(annulla, &QPushButton::clicked, this, &QWidget::close);
    l->addWidget(pulsanti);
}

void frmSchedaProva::Conferma()
{
    SchedaConferma();
    // The flag is read only after SchedaConferma, so each subclass decides in that call whether
    // the form stays open.
    if (!ContinuaSuConferma)
        close();
}

frmCreazionePersonalizzata::frmCreazionePersonalizzata(QWidget* parent, const QString& cFile)
    : frmSchedaProva(QStringLiteral("frmCreazionePersonalizzata"), QStringLiteral("Elaborazione Automatica"),
                     QStringLiteral("Elaborazione Automatica Nota Integrativa"), QSize(10605, 4095), parent),
      m_file(cFile.isEmpty() ? CartellaTemporanea() + QStringLiteral("Prova.txt") : cFile)
{
    auto* l = new QVBoxLayout(Scheda());
    m_txtTesto = new QPlainTextEdit(Scheda());
    m_txtTesto->setObjectName(QStringLiteral("txtTesto"));
    m_txtTesto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    l->addWidget(m_txtTesto, 1);
    // The checkbox shows the file path with the platform's separators.
    m_chkLeggi = new QCheckBox(QStringLiteral("Leggi File ") + QDir::toNativeSeparators(m_file), Scheda());
    m_chkLeggi->setObjectName(QStringLiteral("chkLeggi"));
    QFont f = m_chkLeggi->font();
    f.setBold(true);
    m_chkLeggi->setFont(f);
    l->addWidget(m_chkLeggi);
}

void frmCreazionePersonalizzata::SchedaConferma()
{
    if (m_chkLeggi->isChecked()) {
        // Reading keeps the form open so the loaded text can be edited. Unchecking the box and
        // pressing OK again saves it.
        ContinuaSuConferma = true;
        QFile f(m_file);
        // If the file cannot be opened, the editor is cleared. The contents are decoded as UTF-8.
        m_txtTesto->setPlainText(f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
        return;
    }
    ContinuaSuConferma = false;
    // QSaveFile replaces the file only on commit, so a failed write leaves the old contents. If
    // open fails, nothing is written and the form still closes.
    QSaveFile f(m_file);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(m_txtTesto->toPlainText().toUtf8());
        f.commit();
    }
    LasciaPassareEventi();
}

frmAggiornaDocumenti::frmAggiornaDocumenti(QWidget* parent, const QString& cCartella)
    : frmSchedaProva(QStringLiteral("frmAggiornaDocumenti"), QStringLiteral("Aggiorna documenti"),
                     QStringLiteral("Aggiorna documenti"), QSize(8955, 6000), parent),
      m_cartella(cCartella.isEmpty() ? CartellaTemporanea() : cCartella)
{
}

QString frmAggiornaDocumenti::Documento() const
{
    // The document name is fixed and is joined to the folder given, or to the temporary folder.
    return QDir(m_cartella).filePath(QStringLiteral("itcc-ci_NotaIntegrativaAttivo.txt"));
}

void frmAggiornaDocumenti::SchedaConferma()
{
    // A missing document opens nothing and the form closes all the same.
    const QString cFile = Documento();
    if (QFileInfo::exists(cFile)) {
        // A set m_apri takes precedence. Otherwise QDesktopServices opens the file with the
        // program the system associates with it.
        if (m_apri)
            m_apri(cFile);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(cFile));
    }
    LasciaPassareEventi();
}

} // namespace qv
