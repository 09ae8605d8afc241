/*
 * The base window for schedules edited as a grid of model rows. The constructor creates the
 * explorer bar and a kxGriglia bound to the m_griglia model inside a grey frame. MostraRighe lays
 * out the rows of Righe() through a callback, usually ScriviRiga, which styles titles and totals.
 * CellaModifica skips rows that cannot be edited, and CellaConferma stores a typed amount into its
 * row for the year of the column and marks the window modified. RigaFineInput recalculates,
 * SchedaConferma saves and clears the mark, and Protetto turns errors into messages.
 */
#include "notes/schedules/frmGrigliaModello.h"

#include "core/kxDatabase.h"
#include "core/kxMessaggio.h"
#include "core/kxRighe.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "shell/mMenuPrincipale.h"
#include "stampa/MotoreStampa.h"

#include <QFrame>
#include <QVBoxLayout>

namespace qv {

frmGrigliaModello::frmGrigliaModello(const QString& cNome, bool lAperturaDaMenu, QWidget* parent)
    : QWidget(parent, Qt::Window), m_lAperturaDaMenu(lAperturaDaMenu)
{
    setObjectName(cNome);
    setAttribute(Qt::WA_DeleteOnClose);
    m_kxExplorerBar1 = new kxExplorerBar(this, this);
    m_corInput0 = CorniceColorata(QStringLiteral("corInput_0"), this, 0xE0E0E0);
    auto* l = new QVBoxLayout(m_corInput0);
    l->setContentsMargins(4, 2, 4, 2);
    m_grdInput0 = new kxGriglia(m_corInput0);
    m_grdInput0->setObjectName(QStringLiteral("grdInput0"));
    m_grdInput0->ImpostaModello(&m_griglia);
    l->addWidget(m_grdInput0);
    // Insert adds no row.
    connect(m_grdInput0, &kxGriglia::TastoGiu, this, [](int& nCodice, int nStato) {
        if (nStato == 0 && nCodice == tgInserisci)
            nCodice = 0;
    });
}

frmGrigliaModello::~frmGrigliaModello() = default;

// Database errors show their description and other standard exceptions their text; anything else
// leaves the method.
void frmGrigliaModello::Protetto(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ErroreDatabase& e) {
        MostraMessaggio(QStringLiteral("Errore: ") + e.Descrizione(), msErrore, windowTitle());
    } catch (const std::exception& e) {
        MostraMessaggio(QStringLiteral("Errore: ") + QString::fromUtf8(e.what()), msErrore, windowTitle());
    }
}

void frmGrigliaModello::AggiungiColonneBase(int nLarghezzaCodice)
{
    kxGriglia* g = m_grdInput0;
    g->AggiungiColonna(QStringLiteral("Mastro"), QStringLiteral("Mastro"), 2, -1, nLarghezzaCodice, Progettazione());
    // The description takes the usable width minus 200, never under 100: a usable width of 650
    // gives 450.
    g->AggiungiColonna(QStringLiteral("Descrizione"), QStringLiteral("Descrizione"), 0, -1, qMax(100, g->LarghezzaUtile() - 200));
}

CellaGriglia frmGrigliaModello::CellaNascosta(const QString& cTesto, const QVariant& vValore)
{
    CellaGriglia c;
    c.cTesto = cTesto;
    c.vValore = vValore;
    return c;
}

void frmGrigliaModello::ScriviImporto(int nRiga, int nCol, Importo n, long nSfondo, long nTesto)
{
    m_griglia.ImpostaImporto(nRiga, nCol, n, TestoImportoGriglia(n) + u' ');
    m_griglia.ImpostaColori(nRiga, nCol, nSfondo, nTesto);
}

void frmGrigliaModello::ScriviRiga(int nRiga, const RigaModello& r, const QList<int>& aColonneImporti, double nPunti,
                                   double nPuntiSpeciali)
{
    const bool lTitolo = r.Titolo(), lTotale = r.Totale();
    QFont f(QStringLiteral("Sans Serif"));
    f.setPointSizeF(lTitolo || lTotale ? nPuntiSpeciali : nPunti);
    f.setBold(lTitolo || lTotale);
    // Titles are red, totals blue, other rows black; titles and totals also use the bold, special
    // point size.
    const long nTesto = lTitolo ? coloreRosso : lTotale ? coloreBlu : coloreNero;
    // Rows that cannot be edited are marked so the cursor skips them.
    const bool lSalta = !RigaModificabile(r);
    const auto cella = [&](const QString& cTesto, int nAllineamento, const QVariant& v = QVariant()) {
        return CellaGriglia{.cTesto = cTesto, .vValore = v, .nAllineamento = nAllineamento, .nIcona = -1,
                            .nColoreSfondo = coloreGrigio, .nColoreTesto = nTesto, .cFont = f.toString(), .lSaltata = lSalta};
    };
    m_griglia.ImpostaCella(nRiga, 1, cella(r.cCodice, atSinistra));
    // Each level indents by three spaces, so level 2 starts with six.
    m_griglia.ImpostaCella(nRiga, 2, cella(QString(r.nLivello * 3, u' ') + r.cDescrizione, atSinistra | atACapo | atPuntiniFine));
    for (int a = 0; a < aColonneImporti.size(); ++a) {
        const Importo n = r.importi[size_t(a)];
        // Title rows show no amount and use the grey colour, though the cell still carries the
        // value.
        CellaGriglia c = cella(lTitolo ? QString() : TestoImportoGriglia(n) + u' ', atDestra, QVariant::fromValue(n));
        if (lTitolo)
            c.nColoreTesto = coloreGrigio;
        m_griglia.ImpostaCella(nRiga, aColonneImporti[a], c);
    }
}

void frmGrigliaModello::MostraRighe(const std::function<void(int nRiga, const RigaModello&)>& scrivi)
{
    kxGriglia* g = m_grdInput0;
    g->Ridisegna(false);
    g->Svuota(false);
    const RigheModello& righe = Righe();
    for (int i = 0; i < righe.size(); ++i) {
        // Rows are appended at the end and keyed by code; grid rows are 1-based, which is why
        // CellaModifica and CellaConferma index Righe() with nRow - 1.
        const int n = m_griglia.AggiungiRiga(-1, righe[i].cCodice);
        scrivi(n, righe[i]);
        g->AltezzaRiga(n, 17);
    }
    // The first row is selected only when there is one.
    if (!righe.isEmpty())
        g->ImpostaRigaSelezionata(1);
    g->Ridisegna(true);
}

void frmGrigliaModello::AdattaAltezze()
{
    kxGriglia* g = m_grdInput0;
    g->Ridisegna(false);
    for (int i = 1; i <= g->NumeroRighe(); ++i)
        g->AltezzaRiga(i, 17);
    g->Ridisegna(true);
}

void frmGrigliaModello::ComandoStampa()
{
    // Printing is allowed only when the window was opened from the menu; otherwise the print menu
    // is named in a warning.
    if (m_lAperturaDaMenu) {
        Protetto([this] { StampaGriglia(); });
        return;
    }
    MostraMessaggio(QStringLiteral("La stampa non è consentita in questo contesto!\r\n\r\n") + MenuDiStampa(), msAttenzione,
                    QStringLiteral("Avvertimento"));
}

void frmGrigliaModello::StampaRighe(const DescrizioneStampa& d)
{
    MotoreStampa m;
    m.FormProprietario(this);
    // The description's own rows are printed when it has them, else the model's rows.
    DescriviStampaRighe(m, d, d.righe ? *d.righe : Righe());
}

// The flag is set by CellaConferma and cleared only after a save that succeeds.
void frmGrigliaModello::SchedaModificata(ArrayDati& /*aDati*/, bool& lModificata) { lModificata = m_lModificato; }

void frmGrigliaModello::SchedaConferma(ArrayDati& /*aDati*/, long& /*IDRecord*/, bool& Annulla, QString& cErrore)
{
    // A failed save keeps the window open with what was typed; the framework says why.
    try {
        Salva();
        m_lModificato = false;
    } catch (const ErroreDatabase& e) {
        Annulla = true;
        cErrore = e.Descrizione();
    } catch (const std::exception& e) {
        Annulla = true;
        cErrore = QString::fromUtf8(e.what());
    }
}

void frmGrigliaModello::CellaModifica(QString& /*cText*/, int& nRow, int& /*nCol*/, Importo& /*nValue*/, bool& /*lNuovaRiga*/,
                                      bool& lSaltaCella)
{
    const RigheModello& righe = Righe();
    // Rows out of range or not editable are skipped, so no value is typed into a title or total.
    if (nRow < 1 || nRow > righe.size() || !RigaModificabile(righe[nRow - 1]))
        lSaltaCella = true;
}

void frmGrigliaModello::CellaConferma(QString& cText, int& nRow, int& nCol, Importo& nValue, QLabel* /*etcInput*/)
{
    RigheModello& righe = Righe();
    // A negative year means the column holds no amount, and the edit is ignored.
    const int a = AnnoDellaColonna(nCol);
    if (nRow < 1 || nRow > righe.size() || a < 0)
        return;
    righe[nRow - 1].importi[size_t(a)] = nValue;
    cText = TestoImportoGriglia(nValue) + u' ';
    m_griglia.ImpostaImporto(nRow, nCol, nValue, cText);
    m_lModificato = true;
}

void frmGrigliaModello::CellaKeyDown(int& nKeyCode, int& /*nShift*/, QLineEdit* /*objText*/, int& /*nRow*/, int& /*nCol*/)
{
    // The up and down arrows are swallowed while a cell is being edited.
    if (nKeyCode == tgSu || nKeyCode == tgGiu)
        nKeyCode = 0;
}

// Rows can never be deleted from these grids.
void frmGrigliaModello::RigaElimina(int& /*nRow*/, bool& lCancel) { lCancel = true; }

void frmGrigliaModello::RigaFineInput(int& /*nRow*/, bool& /*lCancel*/)
{
    // Totals are recomputed after each row's input; a failure is shown as a message instead of
    // leaving the handler.
    Protetto([this] { Ricalcola(); });
}

} // namespace qv
