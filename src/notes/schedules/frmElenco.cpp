/*
 * The window of a list schedule or register. The constructor builds the card from the definition's
 * layout, swaps line edits for drop-down lists or memo editors by field kind, and records each
 * field's box by index (m_caselle) and each control by name (m_controlli). The explorer bar then
 * drives the record through the EventiExplorerBar overrides: InizializzaInput types each
 * DatoScheda, SchedaCarica fills the boxes from CaricaRigaElenco, SchedaValidate checks the whole
 * card with VerificaElenco, and SchedaConferma and SchedaElimina store or remove the row through
 * the engine. ValoriScheda turns the boxes back into column values for the engine and for the
 * running total.
 */
#include "notes/schedules/frmElenco.h"

#include "core/kxFormatoNumero.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxSistema.h"
#include "core/mDittaInLinea.h"
#include "framework/CostruttoreScheda.h"
#include "framework/DatoSchedaQt.h"
#include "framework/kxDisposizione.h"
#include "framework/kxElenco.h"
#include "framework/kxExplorerBar.h"
#include "shell/kxModale.h"
#include "notes/TestiParagrafo.h"
#include "notes/ValutaMacro.h"
#include "notes/schedules/RegistriElenchi.h"
#include "platform/kxFile.h"
#include "shell/mMenuPrincipale.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace qv {

namespace {

// A function-local static, so the executor exists on first use; while it is empty, EseguiModale
// falls back to MostraModaleFinoAChiusura.
frmElenco::EsecutoreModale& Esecutore()
{
    static frmElenco::EsecutoreModale f;
    return f;
}

// A box of another kind in place of the line edit the layout made.
template <typename W>
W* Sostituisci(QLineEdit* e)
{
    // The new box takes the old one's parent, object name and geometry, so lookups by control name
    // and the laid-out position still hold; the line edit is deleted, so the caller may use only
    // the returned pointer.
    auto* w = new W(e->parentWidget());
    w->setObjectName(e->objectName());
    w->setGeometry(e->geometry());
    delete e;
    return w;
}

} // namespace

frmElenco::frmElenco(const DefinizioneElenco& d, ContestoElenco ctx, QWidget* parent)
    : QWidget(parent, Qt::Window), m_d(d), m_ctx(std::move(ctx))
{
    setObjectName(m_d.cForm);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_d.cCaption);

    // The register of holdings lists every kind unless its opener chose one.
    if (m_d.specie == Specie::Partecipazioni && !EsisteParametro(QStringLiteral("FiltroPartecipazioni")))
        ImpostaParametro(QStringLiteral("FiltroPartecipazioni"), 0);
    m_kxExplorerBar1 = new kxExplorerBar(this, this);
    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));

    m_corInput0 = new QFrame(this);
    m_corInput0->setObjectName(QStringLiteral("corInput_0"));
    ImpostaDidascalia(m_corInput0, m_d.cScheda);

    const DisposizioneScheda disposizione = DisposizioneElenco(m_d);
    const SchedaCostruita scheda = CostruisciScheda(m_corInput0, disposizione);
    // Every control of the layout is registered by name; the field loop below overwrites the names
    // of the boxes it replaces, so Controllo returns the substituted widget, not the deleted line
    // edit.
    for (const ControlloScheda& c : disposizione)
        m_controlli.insert(c.cNome, scheda.Controllo(c.cNome));
    // The lowest bottom edge of any field box, in m_corInput0 coordinates, used to size the
    // window: a box at y 300 that is 20 high gives 320.
    int nAltezza = 0;
    // The registers of holdings and of leased assets check every line box as it is left (a
    // memo has nothing of its own to check).
    const bool lRegistro = m_d.specie == Specie::Partecipazioni || m_d.specie == Specie::Leasing;
    // Index i of m_d.campi is the field index shared by m_caselle, aDati, LasciaCampo and
    // SchedaValidate's nControllo.
    for (int i = 0; i < m_d.campi.size(); ++i) {
        const CampoElenco& c = m_d.campi[i];
        auto* e = scheda.Controllo<QLineEdit>(c.cControllo);
        QWidget* w = e;
        if (c.genere == GenereCampo::Scelta) {
            auto* cmb = Sostituisci<QComboBox>(e);
            cmb->addItems(c.aScelte);
            w = cmb;
        } else if (c.genere == GenereCampo::Memo) {
            w = Sostituisci<QPlainTextEdit>(e);
        } else {
            // Numeric kinds align right while text, dates, tax codes and VAT numbers stay left; a
            // running number is then centred, overriding the right alignment.
            const bool lDestra = c.genere != GenereCampo::Testo && c.genere != GenereCampo::Data
                                 && c.genere != GenereCampo::CodiceFiscale && c.genere != GenereCampo::PartitaIva;
            if (lDestra)
                e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c.genere == GenereCampo::NumeroOrdine)
                e->setAlignment(Qt::AlignCenter);
            if (c.lCalcolato)
                e->setEnabled(false);
            // Only these boxes validate as they are left: every line box of the two registers, the
            // boxes that feed the total, and the previous and current amounts.
            if (lRegistro || c.lTotale || c.cControllo == QLatin1String("txtPrecedente")
                || c.cControllo == QLatin1String("txtAttuale"))
                connect(e, &QLineEdit::editingFinished, this, [this, i] { LasciaCampo(i); });
        }
        // The top box takes the focus when the card opens, a drop-down list too: the cursor
        // then goes down the boxes in their order.
        if (i == 0)
            ImpostaTag(w, QStringLiteral("*"));
        // m_caselle holds the final widget of each field, after any substitution, which is what
        // Casella and the tab order use.
        m_caselle.insert(i, w);
        m_controlli.insert(c.cControllo, w);
        nAltezza = std::max(nAltezza, w->mapTo(m_corInput0, QPoint(0, w->height())).y());
    }
    // In the differences schedule the variation is recomputed on every keystroke in either amount,
    // not only when a box is left.
    if (m_d.specie == Specie::Differenze) {
        for (const char* c : {"txtPrecedente", "txtAttuale"})
            if (auto* e = qobject_cast<QLineEdit*>(Casella(QString::fromLatin1(c))))
                connect(e, &QLineEdit::textChanged, this, &frmElenco::AggiornaVariazione);
    }
    // The total label is optional; without it qobject_cast gives null and MostraTotale does
    // nothing.
    m_etcTotale = qobject_cast<QLabel*>(m_controlli.value(QStringLiteral("etcLabel_12")));
    // The tab order follows the field index, so the cursor goes down the card in definition order.
    for (int i = 1; i < m_caselle.size(); ++i)
        setTabOrder(m_caselle[i - 1], m_caselle[i]);

    // The other reserves: the availability only in its own schedule, a shorter window in the detail.
    if (m_d.specie == Specie::Riserve) {
        // The frame and the longer title appear only when the context's schedule number is 222;
        // any other number also gets the shorter window below.
        if (QWidget* f = Controllo(QStringLiteral("corInput_10")))
            f->setVisible(m_ctx.nScheda == 222);
        if (m_ctx.nScheda == 222)
            setWindowTitle(QStringLiteral("Origine, possibilità di utilizzo e distribuibilità delle Varie altre riserve"));
    }
    const bool lCorto = m_d.specie == Specie::Riserve && m_ctx.nScheda != 222;
    // The width is fixed; the height is the larger of a floor (5000 or 7000 units, converted by
    // PixelDa) and the lowest box plus 2400 units.
    resize(PixelDa(16500), std::max(PixelDa(lCorto ? 5000 : 7000), nAltezza + PixelDa(2400)));
    m_corInput0->hide();
}

QWidget* frmElenco::Controllo(const QString& cNome) const { return m_controlli.value(cNome); }

QLabel* frmElenco::EtichettaCampo(int n) const
{
    return qobject_cast<QLabel*>(Controllo(QStringLiteral("etcCampo_%1").arg(n)));
}

void frmElenco::ImpostaEsecutoreModale(EsecutoreModale f) { Esecutore() = std::move(f); }

// Tests replace the executor through ImpostaEsecutoreModale; an empty one means the normal modal
// display.
void frmElenco::EseguiModale(QWidget* f)
{
    if (Esecutore())
        Esecutore()(f);
    else
        MostraModaleFinoAChiusura(f);
}

// The database is the year's file in the company folder; nInput is the number of fields, so aDati
// has one entry per field of m_d.campi in the same order.
void frmElenco::InizializzaForm(QString& cDatabase, uint8_t& nInput)
{
    cDatabase = Percorso(pDitta) + QStringLiteral("Esercizio") + DittaInLinea().cEsercizioCodice;
    nInput = uint8_t(m_d.campi.size());
    MostraValoriBilancio();
    if (m_d.specie == Specie::Riserve)
        if (auto* l = qobject_cast<QLabel*>(Controllo(QStringLiteral("etcCampo_1"))))
            l->setText(QStringLiteral("Importo (Valore di Bilancio al ")
                       + DittaInLinea().dFineEsercizio.toString(QStringLiteral("dd/MM/yyyy")) + u')');
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

// Labels etcCodCee_0, etcCodCee_1, … take the balance values in the order of the fields that have
// a CEE code, then the total's code: with codes on fields 0 and 3 and a total code, they fill
// etcCodCee_0, _1 and _2.
void frmElenco::MostraValoriBilancio()
{
    int n = 0;
    auto mostra = [this, &n](const QString& cCodice) {
        // n advances even when the label is missing, so later codes keep their numbering.
        auto* l = qobject_cast<QLabel*>(Controllo(QStringLiteral("etcCodCee_%1").arg(n++)));
        if (!l)
            return;
        QString cMacro = QStringLiteral("@@VALOREBILANCIO_") + cCodice;
        // A macro that fails to evaluate shows 0; the tooltip always names the code.
        try {
            l->setText(ValutaMacro(cMacro));
        } catch (const std::exception&) {
            l->setText(QStringLiteral("0"));
        }
        l->setToolTip(cCodice);
    };
    for (const CampoElenco& c : m_d.campi)
        if (!c.cCodiceCee.isEmpty())
            mostra(c.cCodiceCee);
    if (!m_d.cCodiceTotale.isEmpty())
        mostra(m_d.cCodiceTotale);
}

// Scelta fields get no type: their drop-down list is read and set directly by ValoriScheda and
// SchedaCarica, bypassing the DatoScheda value.
void frmElenco::InizializzaInput(ArrayDati& aDati)
{
    for (int i = 0; i < m_d.campi.size(); ++i) {
        const CampoElenco& c = m_d.campi[i];
        DatoScheda& d = *aDati[i];
        CollegaControllo(d, m_caselle[i]);
        d.ImpostaCaption(c.cCaption);
        switch (c.genere) {
        case GenereCampo::Testo:
        case GenereCampo::Memo:
            d.ImpostaTipo(tdTesto);
            if (c.nLunghezza > 0)
                d.ImpostaLunghezzaMassima(c.nLunghezza);
            break;
        case GenereCampo::Data:
            d.ImpostaTipo(tdData);
            d.ImpostaOpzioneData(false);
            break;
        case GenereCampo::CodiceFiscale:
            d.ImpostaTipo(tdCodiceFiscale);
            break;
        case GenereCampo::PartitaIva:
            d.ImpostaTipo(tdPartitaIva);
            break;
        case GenereCampo::Scelta:
            break;
        default:
            d.ImpostaTipo(tdNumero);
            d.ImpostaDecimali(c.nDecimali);
            // Running numbers and durations are counts, not amounts.
            d.ImpostaMigliaia(c.genere != GenereCampo::NumeroOrdine && c.genere != GenereCampo::Intero);
            if (c.nLunghezza > 0)
                d.ImpostaLunghezzaMassima(c.nLunghezza);
            if (c.vMinimo.isValid())
                d.ImpostaValoreMinimo(c.vMinimo);
            if (c.vMassimo.isValid())
                d.ImpostaValoreMassimo(c.vMassimo);
            break;
        }
        d.ImpostaObbligatorio(c.lObbligatorio);
    }
}

// The trailing space matches the way amounts are written in the grids.
void frmElenco::MostraTotale(Importo t)
{
    if (m_etcTotale)
        m_etcTotale->setText(TestoImportoGriglia(t) + u' ');
}

void frmElenco::AggiornaTotale()
{
    // Only definitions with a total column show a running total; it is computed from the card's
    // current values, not the stored row.
    if (!m_d.cColonnaTotale.isEmpty())
        MostraTotale(TotaleElenco(m_d, ValoriScheda()));
}

// The variation is current minus previous, so 1500 and 1200 give 300; if any of the three boxes is
// missing, nothing is written.
void frmElenco::AggiornaVariazione()
{
    auto* v = qobject_cast<QLineEdit*>(Casella(QStringLiteral("txtVariazione")));
    auto* a = qobject_cast<QLineEdit*>(Casella(QStringLiteral("txtAttuale")));
    auto* p = qobject_cast<QLineEdit*>(Casella(QStringLiteral("txtPrecedente")));
    if (v && a && p)
        v->setText((ValoreImporto(a->text()) - ValoreImporto(p->text())).Formato(0, false));
}

void frmElenco::LasciaCampo(int n)
{
    // A box left validates itself: its check, then the total. A box left for Annulla is not
    // checked: the card is dropped, and a message there would swallow the click.
    QWidget* w = Casella(n);
    // Hidden or disabled boxes are not checked, nor any box while the bar is not showing the card
    // (vsScheda).
    if (!w || !w->isVisible() || !w->isEnabled() || m_kxExplorerBar1->Visualizza() != vsScheda)
        return;
    if (QApplication::focusWidget() == m_kxExplorerBar1->ButtonANNULLA())
        return;
    bool Cancel = false;
    // Cancel starts false and DatiValidate sets it when the check fails; the outcome is stored as
    // the field's validated flag.
    m_kxExplorerBar1->DatiValidate(Cancel, uint8_t(n));
    m_kxExplorerBar1->aDati(uint8_t(n)).ImpostaValidato(!Cancel);
}

ValoriElenco frmElenco::ValoriScheda() const
{
    ValoriElenco v;
    for (int i = 0; i < m_d.campi.size(); ++i) {
        const CampoElenco& c = m_d.campi[i];
        if (c.genere == GenereCampo::Scelta) {
            if (auto* cmb = qobject_cast<QComboBox*>(Casella(i)))
                v.insert(c.cColonna, std::max(0, cmb->currentIndex()));
            continue;
        }
        DatoScheda& d = m_kxExplorerBar1->aDati(uint8_t(i));
        switch (c.genere) {
        case GenereCampo::Testo:
        case GenereCampo::Memo:
        case GenereCampo::CodiceFiscale:
        case GenereCampo::PartitaIva:
            v.insert(c.cColonna, d.ValoreTesto());
            break;
        case GenereCampo::Data:
            v.insert(c.cColonna, d.ValoreData());
            break;
        case GenereCampo::NumeroOrdine:
        case GenereCampo::Intero:
            // Counts keep only the whole part of the amount, truncated by integer division; an
            // empty box stays a null value rather than 0.
            v.insert(c.cColonna, d.Valore().isNull() ? QVariant() : QVariant(qlonglong(d.ValoreImporto().Decimillesimi() / Importo::SCALA)));
            break;
        default:
            v.insert(c.cColonna, QVariant::fromValue(d.ValoreImporto()));
            break;
        }
    }
    return v;
}

// Clears the total and resets a drop-down list in the first field; for the members' and leasing
// registers, the first field is offered the next running number of the table.
void frmElenco::SchedaAzzera(ArrayDati& aDati, QString& /*cIntestazione*/)
{
    MostraTotale(Importo());
    if (auto* cmb = qobject_cast<QComboBox*>(Casella(0)))
        cmb->setCurrentIndex(0);
    if (m_d.specie == Specie::Soci || m_d.specie == Specie::Leasing) {
        try {
            aDati[0]->ImpostaValore(qlonglong(ProssimoNumeroOrdine(m_d.cTabella)));
        } catch (const std::exception&) {
            // No proposal: the user types the number.
        }
    }
}

void frmElenco::SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& /*cIntestazione*/, uint8_t& /*nScheda*/)
{
    std::optional<ValoriElenco> v;
    try {
        // A read error shows the engine's text and leaves the card unfilled; an empty result means
        // the row was deleted after the list was shown.
        v = CaricaRigaElenco(m_d, IDRecord, m_ctx);
    } catch (const std::exception& e) {
        MostraMessaggio(QStringLiteral("Impossibile leggere la riga.\r\n") + QString::fromUtf8(e.what()), msErrore, windowTitle());
        return;
    }
    if (!v) {
        MostraMessaggio(QStringLiteral("La riga non esiste più: è stata eliminata da un'altra postazione."), msAttenzione,
                        windowTitle());
        return;
    }
    for (int i = 0; i < m_d.campi.size(); ++i) {
        const CampoElenco& c = m_d.campi[i];
        if (c.genere == GenereCampo::Scelta) {
            if (auto* cmb = qobject_cast<QComboBox*>(Casella(i)))
                cmb->setCurrentIndex(std::clamp(v->value(c.cColonna).toInt(), 0, int(c.aScelte.size()) - 1));
            continue;
        }
        aDati[i]->ImpostaValore(v->value(c.cColonna));
    }
    if (!m_d.cColonnaTotale.isEmpty())
        MostraTotale(Importo::DaVariant(v->value(m_d.cColonnaTotale)));
    if (m_d.specie == Specie::Differenze)
        AggiornaVariazione();
}

void frmElenco::SchedaValidate(ArrayDati& /*aDati*/, bool& Annulla, uint8_t& nControllo)
{
    // nControllo is a field index, or NESSUNA_SCHEDA for the whole card. The total is refreshed
    // for the whole card or for a total field past the first, while single fields stop here with
    // no row check.
    if (nControllo == NESSUNA_SCHEDA || (nControllo > 0 && nControllo < m_d.campi.size() && m_d.campi[nControllo].lTotale))
        AggiornaTotale();
    if (nControllo != NESSUNA_SCHEDA)
        return;
    QString cMessaggio;
    try {
        // An exception from the check becomes the message itself, so it cancels the save like any
        // failed rule.
        cMessaggio = VerificaElenco(m_d, ValoriScheda(), m_kxExplorerBar1->IDRecord());
    } catch (const std::exception& e) {
        cMessaggio = QString::fromUtf8(e.what());
    }
    if (cMessaggio.isEmpty())
        return;
    const bool lTipo = m_d.specie == Specie::Partecipazioni;
    // The holdings register shows its message with only an OK button under "Attenzione"; the
    // others show it as an error under the window title. Either way the save is cancelled and the
    // first box takes the focus.
    MostraMessaggio(cMessaggio, lTipo ? msOK : msErrore, lTipo ? QStringLiteral("Attenzione") : windowTitle());
    Annulla = true;
    if (QWidget* w = Casella(0))
        w->setFocus(Qt::OtherFocusReason);
}

void frmElenco::SchedaConferma(ArrayDati& /*aDati*/, long& IDRecord, bool& Annulla, QString& cErrore)
{
    try {
        // IDRecord takes the ID the engine returns, which gives a new row its own ID. Only
        // ErroreElenco is caught here; any other exception leaves this method.
        IDRecord = SalvaRigaElenco(m_d, IDRecord, ValoriScheda(), m_ctx);
    } catch (const ErroreElenco& e) {
        // Nothing was stored: the framework says so and the card stays as typed.
        Annulla = true;
        cErrore = e.Testo();
    }
}

QString frmElenco::TestoColonnaElenco(int nColonna) const
{
    const kxElenco* e = m_kxExplorerBar1->ElencoDati();
    // Empty when there is no list or no current row, so the question below is asked with empty
    // names.
    return e && e->RigaCorrente() >= 0 ? e->Modello()->Testo(e->RigaCorrente(), nColonna) : QString();
}

void frmElenco::SchedaElimina(ArrayDati& /*aDati*/, long& IDRecord, bool& Annulla)
{
    // Annulla starts true so any early return keeps the row; it becomes false only after the
    // engine has deleted it.
    Annulla = true;
    const QString cDomanda = DomandaEliminazione(m_d, TestoColonnaElenco(0), TestoColonnaElenco(1));
    // Only a plain Yes deletes: a question closed any other way keeps the row.
    if (MostraMessaggio(cDomanda, msSINO | msDomanda | msSecondoPulsante, windowTitle()) != mrSI)
        return;
    try {
        EliminaRigaElenco(m_d, IDRecord);
    } catch (const ErroreElenco& e) {
        MostraMessaggio(QStringLiteral("Impossibile eliminare la riga.\r\n") + e.Testo(), msErrore, windowTitle());
        return;
    }
    Annulla = false;
}

void frmElenco::SchedaVisualizza(ArrayDati& aDati, int& /*nTipo*/, uint8_t& /*nScheda*/)
{
    // Nothing changes unless the definition names a type parameter and that parameter exists.
    if (m_d.cParametroTipo.isEmpty() || !EsisteParametro(m_d.cParametroTipo))
        return;
    const int nTipo = LeggiParametro(m_d.cParametroTipo).toInt();
    // Each entry matching the parameter's value is applied in turn, so the last match wins; an
    // empty label keeps the current caption of field 0 or 1.
    for (const DidascalieTipo& t : m_d.didascalie) {
        if (t.vTipo.toInt() != nTipo)
            continue;
        setWindowTitle(t.cCaption + (Progettazione() ? QStringLiteral(" - ") + objectName() : QString()));
        ImpostaTag(m_dbgElenco, t.cTitoloElenco);
        ImpostaDidascalia(m_corInput0, t.cScheda);
        const QString e[2] = {t.cEtichetta0, t.cEtichetta1};
        for (int i = 0; i < 2; ++i) {
            if (e[i].isEmpty())
                continue;
            if (QLabel* l = EtichettaCampo(i))
                l->setText(e[i]);
            aDati[i]->ImpostaCaption(e[i]);
        }
    }
}

void frmElenco::MenuComando(int& nTipo, QString& cComando, uint8_t& /*nScheda*/, bool& /*AnnullaComando*/)
{
    // Only plain commands are handled, and only for definitions with a macro code; the HTML
    // preview applies only to the leasing register.
    if (nTipo != tcComando || m_d.cCodiceMacro.isEmpty())
        return;
    if (cComando == QLatin1String("AnteprimaRtf"))
        AnteprimaRtf();
    else if (cComando == QLatin1String("AnteprimaHtm") && m_d.specie == Specie::Leasing)
        AiutoProspettoLeasing();
}

void frmElenco::AnteprimaRtf()
{
    const QString cFile = Percorso(pDocumentiEsercizio) + QStringLiteral("Elaborato.rtf");
    // The old document is removed first; a write that fails, or a document builder that throws,
    // gives the same single message.
    QFile::remove(cFile);
    try {
        // The document is escaped to plain ASCII.
        if (!SostituisciFile(cFile, DocumentoAnteprimaRegistro(m_d.cCodiceMacro).toLatin1()))
            throw std::runtime_error("scrittura");
    } catch (const std::exception&) {
        MostraMessaggio(QStringLiteral("Errore nell'apertura del file o file già aperto!"), msErrore, windowTitle());
        return;
    }
    ApriDocumentoAvvisando(cFile, windowTitle());
}

void frmElenco::AiutoProspettoLeasing()
{
    // A help paragraph naming the @@PROSPETTOLEASING marker comes before the table in a temporary
    // file; a write error shows the exception text.
    const QString cFile = CartellaTemporanea() + QStringLiteral("temp.htm");
    try {
        ScriviFileUtf8(cFile, QStringLiteral("<p>Il seguente prospetto può essere inserito in qualsiasi testo della nota "
                                             "integrativa, scrivendo nel testo la parola <b>@@PROSPETTOLEASING</b> nel "
                                             "punto dove si desidera posizionare il prospetto.</p>")
                                  + HtmlProspettoLeasing());
    } catch (const std::exception& e) {
        MostraMessaggio(QString::fromUtf8(e.what()), msErrore, windowTitle());
        return;
    }
    ApriDocumentoAvvisando(cFile, windowTitle());
}

std::optional<bool> frmElenco::VerificaSchedaCompilata()
{
    // The closing marks are left only when the check gave an answer; an empty result passes
    // through unchanged.
    const std::optional<bool> l = ElencoConDati(m_d, m_ctx);
    if (l)
        ChiusuraElenco(m_d, m_ctx, *l);
    return l;
}

} // namespace qv
