/*
 * Builds the base window shared by the company and year forms: the framework control always, then
 * either a list grid or a card frame whose grid layout grows by one row per added field. The
 * Aggiungi helpers append at the layout's next free row, so fields appear in the order they are
 * added. ValidaInUscita links leaving a text box to the framework's check of one field.
 * CampoElenco reads one column of the list's current row and turns every failure into false.
 */
#include "companies/FormAziende.h"

#include "core/kxRecordset.h"
#include "framework/kxDisposizione.h"
#include "framework/kxElenco.h"
#include "framework/kxExplorerBar.h"
#include "framework/OkPredefinito.h"
#include "shell/mMenuPrincipale.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace qv {

FormAziende::FormAziende(const QString& cNome, const QString& cCaption, bool lElenco, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(cNome);
    setWindowTitle(cCaption);
    // Each command starts from a new form: a closed one keeps no company, year or list of its own.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(PixelDa(10500), PixelDa(6300));
    m_kxExplorerBar1 = new kxExplorerBar(this, this);
    // A list form returns here, leaving m_corInput and m_griglia null; the Aggiungi helpers need
    // the card that only the path below creates.
    if (lElenco) {
        m_dbgElenco = new QTableView(this);
        m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));
        return;
    }
    // A card form is a dialog: Enter in a field confirms it.
    ImpostaOkPredefinito(this, m_kxExplorerBar1);
    m_corInput = new QFrame(this);
    m_corInput->setObjectName(QStringLiteral("corInput_0"));
    m_griglia = new QGridLayout(m_corInput);
    m_griglia->setContentsMargins(PixelDa(240), PixelDa(240), PixelDa(240), PixelDa(240));
}

// Whatever aDati holds, the card is reported as unchanged.
void FormAziende::SchedaModificata(ArrayDati& /*aDati*/, bool& lModificata) { lModificata = false; }

void FormAziende::CaptionProgettazione()
{
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

QLabel* FormAziende::AggiungiEtichetta(const QString& cNome, const QString& cTesto)
{
    auto* l = new QLabel(cTesto, m_corInput);
    l->setObjectName(cNome);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    // rowCount() is the next free row: after three fields the label goes on row 3, spanning both
    // columns.
    m_griglia->addWidget(l, m_griglia->rowCount(), 0, 1, 2);
    return l;
}

void FormAziende::AggiungiRiga(const QString& cEtichetta, QWidget* w)
{
    const int n = m_griglia->rowCount();
    m_griglia->addWidget(new QLabel(cEtichetta, m_corInput), n, 0);
    m_griglia->addWidget(w, n, 1);
}

QLineEdit* FormAziende::AggiungiCampo(const QString& cNome, const QString& cEtichetta, const QString& cEtichettaNome)
{
    auto* e = new QLineEdit(m_corInput);
    e->setObjectName(cNome);
    // Label and box share row n, the label in column 0 and the box in column 1.
    const int n = m_griglia->rowCount();
    auto* l = new QLabel(cEtichetta, m_corInput);
    if (!cEtichettaNome.isEmpty())
        l->setObjectName(cEtichettaNome);
    m_griglia->addWidget(l, n, 0);
    m_griglia->addWidget(e, n, 1);
    return e;
}

void FormAziende::ValidaInUscita(QLineEdit* w, uint8_t nDato)
{
    connect(w, &QLineEdit::editingFinished, this, [this, nDato] {
        // An index past the framework's field array (for example 5 when it holds five fields) does
        // nothing.
        if (nDato >= kxExplorerBar1()->aDatis().size())
            return;
        bool Cancel = false;
        // DatiValidate may set Cancel; the field is marked validated only when Cancel stays false.
        kxExplorerBar1()->DatiValidate(Cancel, nDato);
        kxExplorerBar1()->aDati(nDato).ImpostaValidato(!Cancel);
    });
}

bool FormAziende::CampoElenco(const char* cCampo, QString& cValore) const
{
    kxElenco* e = m_kxExplorerBar1->ElencoDati();
    Recordset* r = e ? e->Righe() : nullptr;
    // No list, no rows, no current row (a negative index), or a cursor at Eof or Bof all give
    // false and leave cValore untouched.
    if (!r || e->RigaCorrente() < 0 || r->Eof() || r->Bof())
        return false;
    // A column the row does not have throws, and that exception becomes false.
    try {
        cValore = r->Campo(cCampo).toString();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace qv
