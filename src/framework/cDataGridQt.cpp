#include "framework/cDataGridQt.h"

#include "framework/DatoScheda.h"
#include "framework/DatoSchedaQt.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolTip>

namespace qv {

namespace {

EventiDataGrid& OspiteVuoto()
{
    static EventiDataGrid vuoto;
    return vuoto;
}

// Word break, end ellipsis, modify string: the flags of a written cell.
constexpr int nFlagCellaScritta = atACapo | atPuntiniFine | atModificaTesto;

bool TastoDelCiclo(int nTastoQt)
{
    switch (nTastoQt) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

} // namespace

cDataGrid::cDataGrid(EventiDataGrid* ospite, QObject* parent) : QObject(parent), m_ospite(ospite) {}

cDataGrid::~cDataGrid()
{
    if (m_griglia && m_griglia->Gestore() == static_cast<GestoreGriglia*>(this))
        m_griglia->ImpostaGestore(nullptr);
    for (const auto& e : m_aEditor)
        if (e)
            e->removeEventFilter(this);
}

EventiDataGrid& cDataGrid::Ospite() { return m_ospite ? *m_ospite : OspiteVuoto(); }

QWidget* cDataGrid::Contenitore() const
{
    if (!m_griglia)
        return nullptr;
    return m_griglia->parentWidget() ? m_griglia->parentWidget() : m_griglia.data();
}

void cDataGrid::ImpostaQuadro(QuadroGriglia* p)
{
    m_quadro = p;
    m_oggettoQuadro = dynamic_cast<QObject*>(p);
}

void cDataGrid::AbilitaQuadro(bool l)
{
    if (m_quadro && (m_oggettoQuadro || !dynamic_cast<QObject*>(m_quadro)))
        m_quadro->ImpostaEnabled(l);
}

void cDataGrid::ImpostaDisabilitaInserimento(bool lInput)
{
    m_lDisabilitaInserimento = lInput;
    if (m_griglia)
        m_griglia->ImpostaModificabile(!lInput);
}

// ---- Set-up ----

void cDataGrid::Inizializza(kxGriglia* vData)
{
    if (!vData)
        return;
    QWidget* form = vData->window();

    m_quadro = nullptr;
    m_oggettoQuadro = nullptr;
    const auto figli = form->findChildren<QObject*>();
    for (QObject* o : figli)
        if (auto* q = dynamic_cast<QuadroGriglia*>(o)) {
            m_quadro = q;
            m_oggettoQuadro = o;
        }

    if (m_griglia && m_griglia->Gestore() == static_cast<GestoreGriglia*>(this))
        m_griglia->ImpostaGestore(nullptr);
    m_griglia = vData;
    vData->ImpostaGestore(this);
    m_nRigaCliccata = m_nColonnaCliccata = 0;
    connect(vData, &kxGriglia::CellaCliccata, this, [this, vData](int nRiga, int nColonna) {
        if (m_griglia == vData) {
            m_nRigaCliccata = nRiga;
            m_nColonnaCliccata = nColonna;
        }
    });

    // One label per form, shared by its grids; the host places and shows it.
    m_etichetta = form->findChild<QLabel*>(QStringLiteral("cDataGridLabel"));
    if (!m_etichetta) {
        m_etichetta = new QLabel(form);
        m_etichetta->setObjectName(QStringLiteral("cDataGridLabel"));
        m_etichetta->hide();
    }

    const int nColonne = vData->NumeroColonne();
    m_aDatiColonna.clear();
    m_aDatiColonna.resize(size_t(nColonne));
    m_aEditor.assign(size_t(nColonne), nullptr);
    m_aAllineamento.assign(size_t(nColonne), 0);
    m_aDecimali.assign(size_t(nColonne), nNonImporto);
    m_colonne.Dimensiona(nColonne);

    vData->setFrameShape(QFrame::NoFrame);
    vData->ImpostaModificabile(!m_lDisabilitaInserimento);
    vData->setShowGrid(true);
    vData->setAlternatingRowColors(false);
    vData->setSortingEnabled(false);

    // The frame drawn around the grid, one pixel out on each side.
    const QString cNomeCornice = vData->objectName() + QStringLiteral("Shape");
    m_cornice = form->findChild<QFrame*>(cNomeCornice);
    QWidget* contenitore = Contenitore();
    if (!m_cornice && contenitore != vData) {
        m_cornice = new QFrame(contenitore);
        m_cornice->setObjectName(cNomeCornice);
        m_cornice->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_cornice->setLineWidth(1);
        m_cornice->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (m_cornice) {
        if (m_cornice->parentWidget() != contenitore && contenitore != vData)
            m_cornice->setParent(contenitore);
        m_cornice->setGeometry(vData->geometry().adjusted(-1, -1, 1, 1));
        m_cornice->stackUnder(vData);
        m_cornice->setVisible(!vData->isHidden());
    }
}

DatoScheda* cDataGrid::ColonnaInput(int nCol)
{
    if (!m_colonne.Valida(nCol))
        return nullptr;
    auto& d = m_aDatiColonna[size_t(nCol - 1)];
    if (!d)
        d = std::make_unique<DatoScheda>();
    return d.get();
}

QLineEdit* cDataGrid::EditorColonna(int nCol) const
{
    return m_colonne.Valida(nCol) ? m_aEditor[size_t(nCol - 1)].data() : nullptr;
}

int cDataGrid::DecimaliColonna(int nCol) const
{
    return m_colonne.Valida(nCol) ? m_aDecimali[size_t(nCol - 1)] : nNonImporto;
}

DatoScheda* cDataGrid::InitColonnaInput(int nCol, bool lInput, int nAllineamento, bool lNascondiDecimali)
{
    if (!m_griglia || !m_colonne.Valida(nCol))
        return nullptr;
    DatoScheda* risultato = nullptr;
    if (lInput) {
        DatoScheda* dato = ColonnaInput(nCol);
        QPointer<QLineEdit>& editor = m_aEditor[size_t(nCol - 1)];
        if (!editor) {
            editor = new QLineEdit(Contenitore());
            editor->setObjectName(m_griglia->objectName() + QStringLiteral("TextBox") + QString::number(nCol));
            editor->setFrame(false);
            QPalette p = editor->palette();
            p.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
            editor->setPalette(p);
            editor->hide();
            editor->installEventFilter(this);
            QLineEdit* e = editor;
            connect(editor, &QLineEdit::textChanged, this, [this, e](const QString& cTesto) {
                if (!m_griglia || m_editor != e || m_griglia->RigaSelezionata() < 1)
                    return;
                QString t = cTesto;
                int nRow = m_griglia->RigaSelezionata();
                int nCol = m_colonne.nColonnaCorrente;
                Ospite().CellaChange(t, nRow, nCol);
            });
            CollegaControllo(*dato, editor);
            dato->ImpostaCampoScheda(false);
        }
        m_aAllineamento[size_t(nCol - 1)] = nAllineamento;
        editor->setAlignment((nAllineamento & atCentro) ? Qt::AlignHCenter
                                                        : ((nAllineamento & atDestra) ? Qt::AlignRight : Qt::AlignLeft));
        m_colonne.Imposta(nCol, true);
        risultato = dato;
    } else {
        m_colonne.Imposta(nCol, false);
    }
    m_griglia->Modello()->ImpostaColonnaModificabile(nCol, lInput);
    if (lNascondiDecimali)
        m_aDecimali[size_t(nCol - 1)] = 0;
    m_colonne.nColonnaCorrente = 0;
    m_colonne.Successiva(false);
    m_colonne.nPrimaColonnaInput = m_colonne.nColonnaCorrente;
    return risultato;
}

void cDataGrid::InputColonna(int nCol, bool lInput)
{
    m_colonne.Imposta(nCol, lInput && EditorColonna(nCol));
    if (m_griglia)
        m_griglia->Modello()->ImpostaColonnaModificabile(nCol, m_colonne.Input(nCol));
}

void cDataGrid::Visualizza(bool lVisualizza)
{
    if (!m_griglia)
        return;
    m_griglia->setVisible(lVisualizza);
    if (m_cornice) {
        m_cornice->setGeometry(m_griglia->geometry().adjusted(-1, -1, 1, 1));
        m_cornice->setVisible(lVisualizza);
    }
    if (lVisualizza && !m_lDisabilitaInserimento) {
        m_colonne.nPrimaColonnaInput = m_colonne.Prima();
        m_colonne.nColonnaCorrente = m_colonne.nPrimaColonnaInput;
    }
}

// ---- Amounts ----

void cDataGrid::AdattaColonnaImporti(int nCol, int nRiga)
{
    if (m_griglia->LarghezzaColonna(nCol) - 3 < m_griglia->LarghezzaTestoCella(nRiga, nCol))
        m_griglia->AdattaColonna(nCol);
}

void cDataGrid::ScriviColonnaImporti(int nCol)
{
    const int nDecimali = m_aDecimali[size_t(nCol - 1)];
    for (int r = 1; r < m_griglia->NumeroRighe(); ++r) {
        const Importo n = Importo::DaVariant(m_griglia->ValoreCella(r, nCol));
        m_griglia->ImpostaTestoCella(r, nCol, TestoImportoColonna(n, nDecimali, m_lNascondiZeri));
        AdattaColonnaImporti(nCol, r);
    }
}

QString cDataGrid::FormattaImporto(Importo nValore)
{
    const int nCol = m_colonne.nColonnaCorrente;
    int& nDecimali = m_aDecimali[size_t(nCol - 1)];
    if (DecimaliImporto(nValore) > nDecimali) {
        nDecimali = DecimaliImporto(nValore);
        const int nSelezionata = m_griglia->RigaSelezionata();
        const bool lRidisegna = m_griglia->Ridisegna();
        m_griglia->Ridisegna(false);
        ScriviColonnaImporti(nCol);
        if (m_griglia->RigaSelezionata() != nSelezionata)
            m_griglia->ImpostaRigaSelezionata(nSelezionata);
        m_griglia->Ridisegna(lRidisegna);
    }
    return TestoImportoColonna(nValore, nDecimali, false);
}

void cDataGrid::Inizia()
{
    if (!m_griglia)
        return;
    bool lImporti = false;
    for (int& d : m_aDecimali)
        if (d != nNonImporto) {
            d = 0;
            lImporti = true;
        }
    const int nRighe = m_griglia->NumeroRighe();
    if (!lImporti || nRighe < 2)
        return;
    for (int c = 1; c <= m_colonne.Colonne(); ++c) {
        int& d = m_aDecimali[size_t(c - 1)];
        if (d == nNonImporto)
            continue;
        for (int r = 1; r < nRighe; ++r)
            d = qMax(d, DecimaliImporto(Importo::DaVariant(m_griglia->ValoreCella(r, c))));
    }
    const bool lRidisegna = m_griglia->Ridisegna();
    m_griglia->Ridisegna(false);
    for (int c = 1; c <= m_colonne.Colonne(); ++c)
        if (m_aDecimali[size_t(c - 1)] != nNonImporto)
            ScriviColonnaImporti(c);
    m_griglia->Ridisegna(lRidisegna);
    m_griglia->ImpostaRigaSelezionata(nRighe);
}

void cDataGrid::AdattaAltezzaRiga(int nRiga)
{
    if (nRiga < 1 || nRiga > m_griglia->NumeroRighe())
        return;
    for (int c = 1; c <= m_griglia->NumeroColonne(); ++c)
        if (m_griglia->ColonnaVisibile(c) && !m_griglia->TestoCella(nRiga, c).isEmpty()
            && m_griglia->AltezzaTestoCella(nRiga, c) > m_griglia->AltezzaRigaPredefinita()) {
            m_griglia->AdattaRiga(nRiga);
            return;
        }
}

// ---- Editing cycle ----

bool cDataGrid::EditorAperto() const { return m_editor && !m_editor->isHidden(); }

void cDataGrid::RichiestaModifica(int nRiga, int, int nTasto, bool& lAnnulla)
{
    kxGriglia* g = m_griglia;
    if (!g)
        return;
    const int nUltima = g->NumeroRighe();
    // Asked by the grid (a key, F2, a double click), not by a move of the open editor.
    const bool lDallaGriglia = !m_lInputRiga;

    // Tab, and Enter or no character on the new-row line, do not edit.
    if (nTasto == tgTab || (nRiga == nUltima && (nTasto == tgInvio || nTasto == 0))) {
        lAnnulla = true;
        if (m_lInputRiga) {
            const int nRigaModifica = m_nRigaModifica;
            FineInputRiga(nRigaModifica, false);
        } else if (nTasto == tgInvio) {
            if (m_fuocoInvio)
                m_fuocoInvio->setFocus(Qt::TabFocusReason);
            else
                g->SpostaFuoco(true);
        }
        return;
    }
    if (m_colonne.Conta() == 0) {
        lAnnulla = true;
        return;
    }

    AbilitaQuadro(false);
    if (nRiga == nUltima && !m_lInputRiga) {
        if (m_lDisabilitaInserimento || m_lDisabilitaNuoveRighe) {
            lAnnulla = true;
            AbilitaQuadro(true);
            return;
        }
        m_lNuovaRiga = true;
        g->AggiungiRiga(nRiga);
        g->ImpostaRigaSelezionata(nRiga);
    }

    if (m_lInputRiga) {
        nRiga = m_nRigaModifica;
    } else {
        if (!m_colonne.Input(m_colonne.nColonnaCorrente))
            m_colonne.Successiva(false);
        // Typing after a click on an input cell of an existing row starts on that cell.
        if (!m_lNuovaRiga && nRiga == m_nRigaCliccata && m_colonne.Input(m_nColonnaCliccata))
            m_colonne.nColonnaCorrente = m_nColonnaCliccata;
        m_nRigaCliccata = m_nColonnaCliccata = 0;
        int nColonnaInizio = m_colonne.nColonnaCorrente;
        m_lInputRiga = true;
        m_nRigaModifica = nRiga;
        Ospite().RigaInizioInput(nRiga, nColonnaInizio, m_lNuovaRiga);
        if (m_colonne.Input(nColonnaInizio))
            m_colonne.nColonnaCorrente = nColonnaInizio;
    }

    const int c = m_colonne.nColonnaCorrente;
    DatoScheda* dato = ColonnaInput(c);
    QLineEdit* editor = EditorColonna(c);
    m_editor = editor;

    g->RendiVisibile(nRiga, c);
    QRect rettangolo = g->RettangoloCella(nRiga, c);
    if (QWidget* contenitore = Contenitore(); contenitore != g)
        rettangolo.moveTopLeft(g->mapTo(contenitore, rettangolo.topLeft()));
    editor->setFont(g->FontCella(nRiga, c));
    editor->setText(QString());

    QString cText = g->TestoCella(nRiga, c);
    Importo nValue;
    const bool lNumero = dato->Tipo() == tdNumero;
    if (lNumero) {
        nValue = Importo::DaVariant(g->ValoreCella(nRiga, c));
        cText = TestoSemplice(nValue);
    }
    int nRow = nRiga;
    int nCol = c;
    bool lNuovaRiga = m_lNuovaRiga;
    bool lSaltaCella = g->Modello()->Cella(nRiga, c).lSaltata;
    Ospite().CellaModifica(cText, nRow, nCol, nValue, lNuovaRiga, lSaltaCella);
    m_lNuovaRiga = lNuovaRiga;
    m_nRigaModifica = nRow >= 1 && nRow < g->NumeroRighe() ? nRow : nRiga;

    if (lSaltaCella) {
        if (lNumero)
            dato->ImpostaValore(QVariant::fromValue(nValue));
        else
            dato->ImpostaValore(cText);
        int nCodice = nTasto;
        TastoGiuEditor(nCodice, 0);
        // The framework control stays off when the move opened the next cell's editor.
        if (!EditorAperto()) {
            // A character typed on a skipped cell moves nowhere: the row's input ends there,
            // or the next edit would start again on the skipped cell.
            if (m_lInputRiga && m_nRigaModifica == nRiga && !m_lNuovaRiga)
                ModificaAnnullata();
            AbilitaQuadro(true);
            // What was typed (or F2, or a double click) is refused where the user sees it.
            if (lDallaGriglia && (nTasto == 0 || nTasto >= tgSpazio))
                AvvisaCellaSaltata(nRiga, c);
        }
        return;
    }

    editor->setGeometry(rettangolo);
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
    editor->setText(cText);
    editor->selectAll();
    g->setEnabled(false);
    if (m_etichetta)
        m_etichetta->clear();
    QWidget::setTabOrder(editor, g);
    if (CarattereSostituisce(nTasto) && !TastoPremutoEditor(nTasto))
        editor->insert(QString(QChar(nTasto)));
}

bool cDataGrid::TastoPremutoEditor(int nCarattere)
{
    if (!m_griglia || !m_editor)
        return true;
    int k = nCarattere;
    int nRow = m_griglia->RigaSelezionata();
    int nCol = m_colonne.nColonnaCorrente;
    Ospite().CellaKeyPress(k, m_editor, nRow, nCol);
    if (k == nCarattere)
        return false;
    if (k != 0 && m_editor)
        m_editor->insert(QString(QChar(k)));
    return true;
}

bool cDataGrid::ConfermaCella()
{
    kxGriglia* g = m_griglia;
    const int c = m_colonne.nColonnaCorrente;
    DatoScheda* dato = ColonnaInput(c);
    QLineEdit* editor = EditorColonna(c);
    if (!g || !dato || !editor)
        return false;
    // A refused cell stays in edit on its own row, with the keyboard, also when the message
    // that said why left no window active.
    auto rifiuta = [editor] {
        if (!editor->window()->isActiveWindow())
            editor->activateWindow();
        editor->setFocus(Qt::OtherFocusReason);
        editor->setSelection(0, 255);
        return false;
    };
    if (!dato->Valida() || !DecodificaColonna(*dato))
        return rifiuta();

    QString cText = editor->text();
    Importo nValue;
    const bool lImporto = m_aDecimali[size_t(c - 1)] != nNonImporto;
    if (dato->Tipo() == tdNumero) {
        nValue = dato->ValoreImporto();
        if (lImporto)
            cText = FormattaImporto(nValue);
    }
    int nRow = m_nRigaModifica;
    int nCol = c;
    bool lAnnulla = false;
    Ospite().CellaValidate(cText, nRow, nCol, nValue, lAnnulla);
    if (lAnnulla)
        return rifiuta();
    nRow = m_nRigaModifica;
    nCol = c;
    Ospite().CellaConferma(cText, nRow, nCol, nValue, m_etichetta);

    const int r = m_nRigaModifica;
    g->ImpostaAllineamentoCella(r, c, m_aAllineamento[size_t(c - 1)] | nFlagCellaScritta);
    g->ImpostaTestoCella(r, c, cText);
    g->ImpostaValoreCella(r, c, QVariant::fromValue(nValue));
    if (lImporto)
        AdattaColonnaImporti(c, r);
    editor->setSelection(0, 255);
    return true;
}

bool cDataGrid::TastoGiuEditor(int& nCodice, int nStato)
{
    kxGriglia* g = m_griglia;
    if (!g)
        return false;
    int nRow = g->RigaSelezionata();
    int nCol = m_colonne.nColonnaCorrente;
    Ospite().CellaKeyDown(nCodice, nStato, m_editor, nRow, nCol);
    switch (nCodice) {
    case 0:
        return true;
    case tgSinistra:
    case tgDestra:
        return false;
    case tgSu:
    case tgGiu:
        if (m_colonne.Conta() <= 1)
            return true; // nothing to move to; the line edit has no use for them
        [[fallthrough]];
    case tgInvio:
        if (ConfermaCella())
            SpostaDopoConferma(nCodice);
        return true;
    case tgEsc: {
        int nRiga = m_nRigaModifica;
        ChiudiEditor();
        if (m_lNuovaRiga) {
            g->RimuoviRiga(nRiga);
            nRiga = 0;
        }
        FineInputRiga(nRiga, true);
        return true;
    }
    case tgTab:
        // Tab confirms and moves on as Enter does, Shift+Tab as Up; either way the editor
        // keeps the focus while a row is entered. With one input column Shift+Tab confirms
        // and ends the row's input where it is.
        if (!ConfermaCella())
            return true;
        if (!(nStato & smMaiuscole))
            SpostaDopoConferma(tgInvio);
        else if (m_colonne.Conta() > 1)
            SpostaDopoConferma(tgSu);
        else
            FineInputRiga(m_nRigaModifica, false);
        return true;
    default:
        return false;
    }
}

void cDataGrid::SpostaDopoConferma(int nCodice)
{
    kxGriglia* g = m_griglia;
    QLineEdit* precedente = m_editor;
    const int nRigaModifica = m_nRigaModifica;
    bool lTrovata = false;
    if (nCodice == tgInvio)
        lTrovata = m_colonne.Successiva(true);
    else if (nCodice == tgGiu)
        lTrovata = m_colonne.Successiva(false);
    else
        lTrovata = m_colonne.Precedente();
    if (lTrovata) {
        bool lAnnulla = false;
        RichiestaModifica(g->RigaSelezionata(), m_colonne.nColonnaCorrente, nCodice, lAnnulla);
        if (precedente && precedente != m_editor)
            precedente->hide();
    } else {
        m_lRiportaSelezione = true; // the class itself moves on to the next row
        g->ImpostaRigaSelezionata(nRigaModifica + 1);
        m_lRiportaSelezione = false;
        FineInputRiga(nRigaModifica, false);
        g->RendiVisibile(nRigaModifica + 1, 1);
    }
}

void cDataGrid::AvvisaCellaSaltata(int nRiga, int nColonna)
{
    kxGriglia* g = m_griglia;
    QApplication::beep();
    if (m_etichetta)
        m_etichetta->setText(m_cAvvisoCellaSaltata);
    const QRect r = g->visualRect(g->model()->index(nRiga - 1, nColonna - 1));
    QToolTip::showText(g->viewport()->mapToGlobal(r.bottomLeft()), m_cAvvisoCellaSaltata, g->viewport(), r, 5000);
}

void cDataGrid::ChiudiEditor()
{
    if (!m_griglia)
        return;
    // The editor may hold its window's focus while the window is not active (a message just
    // closed): the grid takes it back all the same, or a hidden editor would get the typing.
    const bool lFuoco = m_editor && (m_editor->hasFocus() || m_editor->window()->focusWidget() == m_editor);
    if (m_editor)
        m_editor->hide();
    m_griglia->setEnabled(true);
    if (!m_colonne.Input(m_colonne.nPrimaColonnaInput))
        m_colonne.nPrimaColonnaInput = m_colonne.Prima();
    m_colonne.nColonnaCorrente = m_colonne.nPrimaColonnaInput;
    AbilitaQuadro(true);
    if (lFuoco)
        m_griglia->setFocus(Qt::OtherFocusReason);
}

void cDataGrid::FineInputRiga(int nRigaRiportata, bool lCancel)
{
    if (nRigaRiportata)
        AdattaAltezzaRiga(nRigaRiportata);
    m_griglia->FineModifica();
    ChiudiEditor();
    m_lInputRiga = false;
    int nRow = nRigaRiportata;
    bool l = lCancel;
    Ospite().RigaFineInput(nRow, l);
    m_lNuovaRiga = false;
}

void cDataGrid::ModificaAnnullata()
{
    ChiudiEditor();
    // The row's input is dropped without an event; a new row stays as it is.
    m_lInputRiga = false;
    m_lNuovaRiga = false;
}

void cDataGrid::InserisciRiga()
{
    kxGriglia* g = m_griglia;
    if (g->NumeroRighe() == 0)
        g->AggiungiRiga();
    int nSelezionata = g->RigaSelezionata();
    if (nSelezionata < 1)
        nSelezionata = g->NumeroRighe();
    m_lNuovaRiga = true;
    g->AggiungiRiga(nSelezionata);
    g->ImpostaRigaSelezionata(nSelezionata);
    g->RichiediModifica(tgInvio);
}

void cDataGrid::TastoGiuGriglia(int& nCodice, int)
{
    kxGriglia* g = m_griglia;
    if (!g)
        return;
    const int nSelezionata = g->RigaSelezionata();
    const bool lRigheBloccate = m_lDisabilitaInserimento || m_lDisabilitaNuoveRighe;
    switch (nCodice) {
    case tgSu:
    case tgGiu:
        // Past the first or the last row the focus moves to the next control; a grid without a
        // new-row line (read-only, or no rows to add) keeps it, so its arrows go on working.
        if ((nCodice == tgSu && nSelezionata == 1) || (nCodice == tgGiu && nSelezionata == g->NumeroRighe())) {
            const bool lAvanti = nCodice == tgGiu;
            nCodice = 0;
            if (!lRigheBloccate)
                g->SpostaFuoco(lAvanti);
        }
        break;
    case tgInserisci:
        if (!lRigheBloccate) {
            nCodice = 0;
            InserisciRiga();
        }
        break;
    case tgElimina:
        if (!lRigheBloccate && nSelezionata >= 1 && nSelezionata < g->NumeroRighe()) {
            nCodice = 0;
            int nRow = nSelezionata;
            bool lCancel = false;
            Ospite().RigaElimina(nRow, lCancel);
            if (!lCancel) {
                g->RimuoviRiga(nSelezionata);
                int nDopo = g->RigaSelezionata();
                Ospite().RigaEliminata(nDopo);
            }
        }
        break;
    default:
        break;
    }
}

void cDataGrid::SelezioneCambiataGriglia(int nRiga, int)
{
    if (!EditorAperto() || !m_lInputRiga || m_lRiportaSelezione || nRiga == m_nRigaModifica)
        return;
    m_lRiportaSelezione = true;
    m_griglia->ImpostaRigaSelezionata(m_nRigaModifica);
    m_lRiportaSelezione = false;
}

void cDataGrid::FuocoGriglia()
{
    kxGriglia* g = m_griglia;
    if (!g)
        return;
    if (EditorAperto()) {
        m_editor->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (g->NumeroRighe() == 0) {
        if (m_lDisabilitaInserimento)
            return;
        g->AggiungiRiga();
        g->ImpostaRigaSelezionata(1);
        if (!m_lDisabilitaNuoveRighe)
            InserisciRiga();
        return;
    }
    if (g->RigaSelezionata() < 1)
        g->ImpostaRigaSelezionata(1);
}

bool cDataGrid::eventFilter(QObject* o, QEvent* e)
{
    auto* editor = qobject_cast<QLineEdit*>(o);
    if (editor && editor->isHidden() && e->type() == QEvent::KeyPress) {
        // A closed editor never takes typing: the key goes to the grid, on the highlighted row.
        if (m_griglia && m_griglia->isEnabled()) {
            auto* k = static_cast<QKeyEvent*>(e);
            m_griglia->setFocus(Qt::OtherFocusReason);
            QKeyEvent copia(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), ushort(k->count()));
            QCoreApplication::sendEvent(m_griglia, &copia);
        }
        return true;
    }
    if (!editor || editor != m_editor)
        return QObject::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::ShortcutOverride:
        // The cycle's keys belong to the editor, not to the form's shortcuts.
        if (TastoDelCiclo(static_cast<QKeyEvent*>(e)->key())) {
            e->accept();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        int nCodice = CodiceTasto(k->key());
        if (nCodice && TastoGiuEditor(nCodice, StatoTasti(int(k->modifiers()))))
            return true;
        if (k->text().isEmpty())
            break;
        const int nCarattere = k->text().at(0).unicode();
        if (nCarattere == '\r' || nCarattere == '\n')
            return true;
        if (TastoPremutoEditor(nCarattere))
            return true;
        break;
    }
    case QEvent::FocusOut: {
        // While a row is entered the editor keeps the focus of its own window.
        const auto motivo = static_cast<QFocusEvent*>(e)->reason();
        if (EditorAperto() && motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason
            && editor->window()->isActiveWindow()) {
            QPointer<QLineEdit> p = editor;
            QTimer::singleShot(0, editor, [this, p] {
                if (p && p == m_editor && EditorAperto())
                    p->setFocus(Qt::OtherFocusReason);
            });
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(o, e);
}

} // namespace qv
