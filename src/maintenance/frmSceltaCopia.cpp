/*
 * Builds the restore's second step, a dialog that lists each group of a backup set as a check box,
 * all ticked at first, under the set's file name, title, product and notes.
 * SceltaRipristinoFinestra drives both steps. ScegliArchivio asks for the set's file, starting in
 * the folder kept under the registry's Backup key. ScegliGruppi then opens the dialog modally and
 * returns the ticked indices, which follow contenuto.gruppi's order because items are added and
 * read back row by row.
 */
#include "maintenance/frmSceltaCopia.h"

#include "platform/RegistroSistema.h"
#include "shell/frmMain.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

frmSceltaCopia::frmSceltaCopia(const QString& cArchivio, const ContenutoArchivio& contenuto, const QList<bool>& lPresenti,
                               QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSceltaCopia"));
    setWindowTitle(QStringLiteral("Ripristino copie"));
    auto* l = new QVBoxLayout(this);
    auto* etcInfo = new QLabel(this);
    etcInfo->setObjectName(QStringLiteral("etcInfo"));
    // Plain text, so the archive name and notes show literally even when they hold markup
    // characters.
    etcInfo->setTextFormat(Qt::PlainText);
    etcInfo->setWordWrap(true);
    etcInfo->setText(QStringLiteral("Copia di sicurezza: ") + cArchivio + u'\n' + contenuto.cTitolo + u'\n' +
                     contenuto.cProdotto + u'\n' + contenuto.cNote + QStringLiteral("\n\nSelezionare gli elementi da ripristinare:"));
    l->addWidget(etcInfo);
    m_lstGruppi = new QListWidget(this);
    m_lstGruppi->setObjectName(QStringLiteral("lstGruppi"));
    for (int i = 0; i < contenuto.gruppi.size(); ++i) {
        QString c = contenuto.gruppi.at(i).cDescrizione;
        // value() returns false past the end of lPresenti, so a shorter list simply marks the
        // remaining groups as not replacing anything.
        if (lPresenti.value(i))
            c += QStringLiteral(" - sostituisce i dati presenti");
        auto* it = new QListWidgetItem(c, m_lstGruppi);
        // Items are made checkable here and ticked at once, so a group the user leaves alone is
        // restored.
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Checked);
    }
    // Wide enough for the longest group, check box and frame included, within the screen's reach.
    m_lstGruppi->setMinimumWidth(qMin(m_lstGruppi->sizeHintForColumn(0) + 2 * m_lstGruppi->frameWidth() + 8, 900));
    // Stretch 1 gives the list all the dialog's extra height.
    l->addWidget(m_lstGruppi, 1);
    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pulsanti->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Ripristina"));
    pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(pulsanti);
}

QList<int> frmSceltaCopia::Scelti() const
{
    QList<int> l;
    for (int i = 0; i < m_lstGruppi->count(); ++i)
        if (m_lstGruppi->item(i)->checkState() == Qt::Checked)
            l << i;
    return l;
}

QString SceltaRipristinoFinestra::ScegliArchivio()
{
    return QFileDialog::getOpenFileName(FinestraPrincipale(), QStringLiteral("Selezionare la copia di sicurezza da ripristinare"),
                                        LeggiRegistro(QStringLiteral("Backup")).toString(),
                                        QStringLiteral("Copie di sicurezza (*.KXB *.kxb)"));
}

QList<int> SceltaRipristinoFinestra::ScegliGruppi(const QString& cArchivio, const ContenutoArchivio& contenuto,
                                                  const QList<bool>& lPresenti)
{
    frmSceltaCopia f(cArchivio, contenuto, lPresenti, FinestraPrincipale());
    // Cancelling gives an empty list, and so does accepting with nothing ticked; the caller sees
    // both the same way.
    return f.exec() == QDialog::Accepted ? f.Scelti() : QList<int>();
}

} // namespace qv
