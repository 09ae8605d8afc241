#include "frmProvaControllo.h"

#include "DatoSchedaQt.h"
#include "kxDisposizione.h"
#include "kxExplorerBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>

namespace qv {

namespace {

QFrame* NuovaCornice(const QString& cNome, QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setObjectName(cNome);
    return f;
}

// Places a control at twips inside its frame.
template <typename W>
W* In(W* w, int x, int y, int larghezza, int altezza)
{
    w->setGeometry(RettangoloPixel(QRect(x, y, larghezza, altezza)));
    return w;
}

QLabel* Etichetta(const QString& c, QWidget* parent, int x, int y)
{
    return In(new QLabel(c, parent), x, y, 1500, 285);
}

} // namespace

frmProvaControllo::frmProvaControllo(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmProvaControllo"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Prova del controllo"));
    resize(PixelDa(10800), PixelDa(7200));

    m_kxExplorerBar1 = new kxExplorerBar(this, this);

    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));
    m_modello = new QStandardItemModel(0, 3, m_dbgElenco);
    m_modello->setHorizontalHeaderLabels({QStringLiteral("Id"), QStringLiteral("Codice"), QStringLiteral("Descrizione")});
    const QList<QPair<QString, QString>> righe = {
        {QStringLiteral("A01"), QStringLiteral("Prima voce")},
        {QStringLiteral("B02"), QStringLiteral("Seconda voce")},
        {QStringLiteral("C03"), QStringLiteral("Terza voce")}};
    int id = 10;
    for (const auto& [codice, descrizione] : righe) {
        m_modello->appendRow({new QStandardItem(QString::number(id)), new QStandardItem(codice),
                              new QStandardItem(descrizione)});
        id += 10;
    }
    m_dbgElenco->setModel(m_modello);
    m_dbgElenco->setColumnHidden(0, true);
    m_dbgElenco->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_dbgElenco->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_dbgElenco->horizontalHeader()->setStretchLastSection(true);
    m_dbgElenco->setCurrentIndex(m_modello->index(0, 1));

    QFrame* c0 = NuovaCornice(QStringLiteral("corInput_0"), this);
    Etichetta(QStringLiteral("Codice"), c0, 120, 200);
    m_txtCodice = In(new QLineEdit(c0), 1700, 180, 1500, 315);
    m_txtCodice->setObjectName(QStringLiteral("txtCodice"));
    Etichetta(QStringLiteral("Descrizione"), c0, 120, 700);
    m_txtDescrizione = In(new QLineEdit(c0), 1700, 680, 4500, 315);
    m_txtDescrizione->setObjectName(QStringLiteral("txtDescrizione"));

    QFrame* c1 = NuovaCornice(QStringLiteral("corInput_1"), this);
    Etichetta(QStringLiteral("Note"), c1, 120, 200);
    m_txtNote = In(new QLineEdit(c1), 1700, 180, 4500, 315);
    m_txtNote->setObjectName(QStringLiteral("txtNote"));
    Etichetta(QStringLiteral("Tipo"), c1, 120, 700);
    m_cboTipo = In(new QComboBox(c1), 1700, 680, 2500, 315);
    m_cboTipo->setObjectName(QStringLiteral("cboTipo"));
    m_cboTipo->addItems({QStringLiteral("Ordinario"), QStringLiteral("Straordinario")});
    m_cboTipo->setProperty("Tag", QStringLiteral("*"));
    m_grdInput1 = In(new QTableWidget(3, 2, c1), 120, 1200, 6000, 2000);
    m_grdInput1->setObjectName(QStringLiteral("grdInput1"));
    m_grdInput1->setHorizontalHeaderLabels({QStringLiteral("Riga"), QStringLiteral("Importo")});

    QFrame* s0 = NuovaCornice(QStringLiteral("corStampa_0"), this);
    m_chkDettaglio = In(new QCheckBox(QStringLiteral("Stampa con dettaglio"), s0), 120, 200, 3500, 315);
    m_chkDettaglio->setObjectName(QStringLiteral("chkDettaglio"));
}

void frmProvaControllo::InizializzaForm(QString& /*cDatabase*/, uint8_t& nInput) { nInput = 3; }

void frmProvaControllo::InizializzaInput(ArrayDati& aDati)
{
    CollegaControllo(*aDati[0], m_txtCodice);
    aDati[0]->ImpostaCaption(QStringLiteral("Codice"));
    aDati[0]->ImpostaCampoCodice(true);
    aDati[0]->ImpostaObbligatorio(true);
    aDati[0]->ImpostaLunghezzaMassima(10);
    CollegaControllo(*aDati[1], m_txtDescrizione);
    aDati[1]->ImpostaCaption(QStringLiteral("Descrizione"));
    aDati[1]->ImpostaLunghezzaMassima(60);
    CollegaControllo(*aDati[2], m_txtNote);
    aDati[2]->ImpostaCaption(QStringLiteral("Note"));
}

} // namespace qv
