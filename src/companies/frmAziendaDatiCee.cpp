/*
 * Builds and runs a four-card window for a company's yearly statutory data. Costruisci lays out
 * every control from the Campi table plus the board and auditor grids. InizializzaInput binds each
 * control to its descriptor, numbered 0 to 44. SchedaCarica reads the stored data into the
 * descriptors and into m_regole, SchedaValidate fills in and checks the year's dates, and
 * SchedaConferma gathers the values back and saves them. The check boxes mirror m_regole: a click
 * goes to the rules, and AllineaCaselle copies the rules' ticks and enabled flags back onto the
 * widgets, so it has to run after every change to m_regole.
 */
#include "core/kxNomiDatabase.h"
#include "companies/frmAziendaDatiCee.h"

#include "companies/frmAziendaControlli.h"
#include "companies/frmTipoElenco.h"
#include "core/kxMessaggio.h"
#include "core/mDittaInLinea.h"
#include "framework/DatoSchedaQt.h"
#include "framework/kxExplorerBar.h"
#include "shell/mMenuPrincipale.h"

#include <QFontMetrics>
#include <QHash>
#include <QPlainTextEdit>
#include <QScreen>

#include <algorithm>

namespace qv {

namespace {

const QString CAPTION = QStringLiteral("Azienda Dati Cee");

// A field of the form: descriptor, control, card and place, the text beside it on the card,
// and the descriptor's settings (kind -1: a check box, which gets only its caption).
struct CampoCee {
    // Index of the field's descriptor in ArrayDati; for check boxes it also picks the box through
    // CasellaDi.
    int n;
    const char* cNome;
    // nRiga is multiplied by the card's row pitch in Costruisci; nColonna picks one of the four
    // layouts there.
    int nScheda, nRiga, nColonna;
    const char* cTestoScheda;
    const char* cEtichetta;
    int nTipo;
    int nLunghezza;
};

const QList<CampoCee>& Campi()
{
    // Each n appears once. The missing indices (24, 29 to 37, 41 to 44) are the descriptors bound
    // separately in InizializzaInput. Costruisci keys a hash on the addresses of these entries,
    // which stay put because the list is static and never modified.
    static const QList<CampoCee> c = {
        {0, "txtDa", 0, 0, 0, "Esercizio dal", "Data inizio esercizio", tdData, 0},
        {1, "txtA", 0, 0, 1, "al", "Data fine esercizio", tdData, 0},
        {8, "chkBilancioNormale", 0, 1, 0, "Esteso", "Bilancio Normale", -1, 0},
        {9, "chkBilancioAbbreviato", 0, 1, 1, "Abbreviato", "Bilancio Abbreviato", -1, 0},
        {2, "txtCapSottoscritto", 0, 2, 0, "Capitale Sottoscritto", "Capitale sottoscritto", tdNumero, 12},
        {3, "txtCapVersato", 0, 2, 1, "Capitale Versato", "Capitale versato", tdNumero, 12},
        {4, "txtRegistro", 0, 3, 0, "Reg. imprese di", "Registro imprese di", tdTesto, 30},
        {5, "txtREA", 0, 3, 1, "Codice CCIAA", "Codice CCIAA", tdTesto, 30},
        {6, "txtREANr", 0, 4, 0, "Numero REA", "R.E.A. Nr.", tdCifre, 8},
        {7, "txtCooperative", 0, 5, 2, "Nr. Iscrizione Albo Cooperative", "Numero di iscrizione all'albo delle cooperative", tdTesto, 20},
        {10, "txtFormaGiuridica", 0, 6, 2, "Forma giuridica", "Forma giuridica", tdTesto, 50},
        {11, "txtAteco", 0, 7, 0, "Codice ATECO", "Codice Ateco", tdTesto, 6},
        {12, "chkAppartenenza", 0, 8, 2, "Appartenenza a un Gruppo", "Appartenenza a un gruppo", -1, 0},
        {13, "txtSocieta", 0, 9, 0, "Società ", "Società capogruppo", tdTesto, 50},
        {14, "txtPaese", 0, 9, 1, "Paese", "Paese della capogruppo", tdTesto, 50},
        {15, "chkSocietaLiquidazione", 0, 10, 0, "Società in liquidazione", "Società in liquidazione", -1, 0},
        {16, "chkSocietaSocioUnico", 0, 10, 1, "Società con socio unico", "Società con socio unico", -1, 0},
        {17, "chkSocietaAltruiAttivita", 0, 11, 2, "Società sottoposta ad altrui attività di direzione e coordinamento",
         "Società sottoposta ad altrui attività di direzione e coordinamento", -1, 0},
        {18, "txtDenominazioneSocietaEnte", 0, 12, 3,
         "Denominazione della società o ente che esercita l'attività di direzione e coordinamento",
         "Denominazione della società o ente che esercita l'attività di direzione e coordinamento", tdTesto, 60},
        {19, "chkAmmUnico", 1, 1, 2, "Amministratore unico", "Amministratore Unico", -1, 0},
        {20, "chkLiquidatore", 1, 2, 2, "Liquidatore", "Liquidatore", -1, 0},
        {21, "chkConsiglioAmm", 1, 3, 2, "Consiglio di amministrazione", "Consiglio amministrazione", -1, 0},
        {22, "txtAmmLiquidatore", 1, 4, 0, "Ammin. / Liquid.", "Amministratore / Liquidatore", tdTesto, 40},
        {23, "txtScadenzaAmm", 1, 4, 1, "Scad.", "Scadenza amministratore", tdData, 0},
        {25, "chkConsiglio", 2, 0, 2, "Presenza del consiglio di amministrazione", "Consiglio", -1, 0},
        {26, "txtScadConsiglio", 2, 1, 0, "Scadenza", "Scadenza Consiglio amministrazione", tdData, 0},
        {27, "txtPresidenteCons", 2, 2, 0, "Presidente", "Presidente consiglio", tdTesto, 40},
        {28, "txtAmmConsiglio", 2, 2, 1, "Amministratore delegato", "Amministratore consiglio", tdTesto, 40},
        {38, "chkCollegioSindacale", 3, 0, 2, "Presenza del collegio sindacale", "Collegio sindacale", -1, 0},
        {39, "txtScadCollegio", 3, 1, 0, "Scadenza", "Scadenza Collegio Sindacale", tdData, 0},
        {40, "txtPresidenteCollegio", 3, 2, 0, "Presidente", "Presidente collegio", tdTesto, 40},
    };
    return c;
}

// Laid out three per row on the board card and bound to descriptors 29 to 37 in this order.
const char* const CONSIGLIERI[] = {"txtConsigliere1", "txtConsigliere2", "txtConsigliere3", "txtConsigliere4",
                                   "txtConsigliere5", "txtConsigliere6", "txtConsigliere7", "txtConsigliere8",
                                   "txtConsigliere9"};
// Laid out two per row on the auditors card and bound to descriptors 41 to 44.
const char* const SINDACI[] = {"txtSindaco1", "txtSindaco2", "txtSindaco3", "txtSindaco4"};

const QStringList& CampiConsiglio()
{
    // Built on the first call: the fields that lConsiglioAbilitato enables or disables together.
    static const QStringList a = [] {
        QStringList l{QStringLiteral("txtScadConsiglio"), QStringLiteral("txtPresidenteCons"),
                      QStringLiteral("txtAmmConsiglio")};
        for (const char* c : CONSIGLIERI)
            l << QLatin1String(c);
        return l;
    }();
    return a;
}

const QStringList& CampiCollegio()
{
    // Built on the first call: the fields that lCollegioAbilitato enables or disables together.
    static const QStringList a = [] {
        QStringList l{QStringLiteral("txtScadCollegio"), QStringLiteral("txtPresidenteCollegio")};
        for (const char* c : SINDACI)
            l << QLatin1String(c);
        return l;
    }();
    return a;
}

// The box of each descriptor of a check box.
CasellaCee CasellaDi(int n)
{
    // Only descriptor 38 reaches the default among the check boxes in Campi.
    switch (n) {
    case 8: return ccBilancioNormale;
    case 9: return ccBilancioAbbreviato;
    case 12: return ccAppartenenza;
    case 15: return ccLiquidazione;
    case 16: return ccSocioUnico;
    case 17: return ccAltruiAttivita;
    case 19: return ccAmmUnico;
    case 20: return ccLiquidatore;
    case 21: return ccConsiglioAmm;
    case 25: return ccConsiglio;
    default: return ccCollegioSindacale;
    }
}

// The activity code's row on the first card, and the room under it, in twips, for the code's
// description across the card: four lines of the form's font, enough for the longest description
// of the shipped codes. The rows after it stand that much lower and the window is that much taller.
constexpr int RIGA_ATECO = 7;
// For example, a line spacing of 16 px gives 4 * 16 + 6 = 70 px, which is then turned into twips.
int AltezzaDescrizioneAteco(const QFont& f) { return TwipsDa(4 * QFontMetrics(f).lineSpacing() + 6); }

} // namespace

frmAziendaDatiCee::frmAziendaDatiCee(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAziendaDatiCee"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(CAPTION);
    // The extra height is the Ateco description's room plus the same 60 twips that Costruisci adds
    // under the rows after the Ateco row.
    setFixedSize(PixelDa(11400), PixelDa(7200 + AltezzaDescrizioneAteco(font()) + 60));
    // screen() can return null before the window is shown, so the centring is skipped in that
    // case.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    m_kxExplorerBar1 = new kxExplorerBar(this, this);
    Costruisci();

    // c indexes nomi directly, so the order of CampoRegoleCee has to match this array.
    m_regole.Svuota = [this](CampoRegoleCee c) {
        static const char* const nomi[] = {"txtAmmLiquidatore", "txtScadConsiglio", "txtScadCollegio"};
        if (QLineEdit* e = Campo(QLatin1String(nomi[c])))
            e->clear();
    };
    // The boxes are realigned before focusing, so a field the rules have just enabled can actually
    // take the focus.
    m_regole.Fuoco = [this](CampoRegoleCee c) {
        QLineEdit* e = Campo(QLatin1String(c == crScadConsiglio ? "txtScadConsiglio" : "txtScadCollegio"));
        if (e && e->isVisible()) {
            AllineaCaselle();
            e->setFocus(Qt::OtherFocusReason);
        }
    };
}

QLineEdit* frmAziendaDatiCee::Campo(const QString& cNome) const
{
    // Returns null for names that are missing or that hold something other than a line edit, such
    // as check boxes or txtAttivita.
    return qobject_cast<QLineEdit*>(m_controlli.value(cNome));
}

void frmAziendaDatiCee::Costruisci()
{
    const QStringList titoli = {QStringLiteral("Informazioni Generali"), QStringLiteral("Altri Dati"),
                                QStringLiteral("Consiglio Amministrazione"), QStringLiteral("Collegio Sindacale")};
    QFrame* schede[4];
    for (int i = 0; i < 4; ++i) {
        schede[i] = CorniceAzienda(QStringLiteral("corInput_%1").arg(i), this);
        ImpostaDidascalia(schede[i], titoli[i]);
        schede[i]->hide();
    }
    // Two columns of label and field; column 2 a box or a field across the card, 3 a label over
    // a wide field. The labels of columns 0 and 1 are as wide as the longest text of their column
    // (at least 1600 twips), that of column 2 as its own: the fields follow them.
    QHash<const CampoCee*, QLabel*> etichette;
    // Pixel widths of the label columns 0 and 1 for each card, filled by the first pass.
    int larghezze[4][2] = {};
    for (const CampoCee& c : Campi()) {
        // Check boxes carry their own caption, and column 3 makes its label in the second pass.
        if (c.nTipo < 0 || c.nColonna == 3)
            continue;
        // The label is created at y 0 and moved in the second pass. Every label of a column has to
        // exist before any field is placed, because the widest one sets where that column's fields
        // start.
        QLabel* l = EtichettaAzienda(QString::fromUtf8(c.cTestoScheda), schede[c.nScheda], 120, 0, 1600);
        etichette.insert(&c, l);
        if (c.nColonna < 2) {
            int& n = larghezze[c.nScheda][c.nColonna];
            n = std::max({n, PixelDa(1600), l->sizeHint().width()});
        }
    }
    for (const CampoCee& c : Campi()) {
        QWidget* p = schede[c.nScheda];
        // The first card has the most rows: they stand closer.
        const int y = 120 + c.nRiga * (c.nScheda == 0 ? 360 : 400)
                      + (c.nScheda == 0 && c.nRiga > RIGA_ATECO ? AltezzaDescrizioneAteco(font()) + 60 : 0);
        const QString cNome = QLatin1String(c.cNome);
        const QString cTesto = QString::fromUtf8(c.cTestoScheda);
        // Column 0's fields start 50 twips after the widest label of column 0.
        const int xCampo0 = PixelDa(120) + larghezze[c.nScheda][0] + PixelDa(50);
        // Column 1 starts at 3600 twips, or further right when column 0's label plus a 1600-twip
        // field and a 120-twip gap would reach past that point.
        const int xColonna1 = std::max(PixelDa(3600), xCampo0 + PixelDa(1600) + PixelDa(120));
        QWidget* w = nullptr;
        if (c.nTipo < 0) {
            // Column 1 boxes start at 3600 twips and the others at 120. Column 2 boxes span 6800
            // twips and the others 3300.
            auto* k = CasellaAzienda(cNome, cTesto, p, c.nColonna == 1 ? 3600 : 120, y, c.nColonna == 2 ? 6800 : 3300);
            m_caselle[CasellaDi(c.n)] = k;
            const CasellaCee cc = CasellaDi(c.n);
            // cc is captured by value, so each box reports its own entry to Casella_Click.
            connect(k, &QCheckBox::clicked, this, [this, cc] { Casella_Click(cc); });
            w = k;
        } else if (c.nColonna == 3) {
            QLabel* l = EtichettaAzienda(cTesto, p, 120, y, 6800);
            l->setWordWrap(true);
            // The wrapped label grows to the height its text needs at this width, so the field
            // below clears it.
            l->resize(l->width(), std::max(l->height(), l->heightForWidth(l->width())));
            w = CampoAzienda(cNome, p, 120, 0, 6800);
            // The field goes 15 px under the label's bottom edge, whatever the label's final
            // height.
            w->move(w->x(), l->y() + l->height() + PixelDa(15));
        } else {
            QLabel* l = etichette.value(&c);
            const QRect r = RettangoloPixel(QRect(0, y, 1600, 285));
            const int x = c.nColonna == 1 ? xColonna1 : PixelDa(120);
            // Column 2 labels take their own text width, with at least 1600 twips. Columns 0 and 1
            // use the shared column width.
            l->setGeometry(x, r.y(),
                           c.nColonna == 2 ? std::max(PixelDa(1600), l->sizeHint().width()) : larghezze[c.nScheda][c.nColonna],
                           r.height());
            const int xCampo = x + l->width() + PixelDa(50);
            w = CampoAzienda(cNome, p, 0, y, 1600);
            w->move(xCampo, w->y());
            // Column 2 fields stretch to a right edge at 6870 twips.
            if (c.nColonna == 2)
                w->resize(PixelDa(6870) - xCampo, w->height());
        }
        m_controlli.insert(cNome, w);
    }
    // The two balance boxes use a bold 12-point font and grow taller when the larger text needs
    // it.
    for (CasellaCee c : {ccBilancioNormale, ccBilancioAbbreviato}) {
        QFont f = m_caselle[c]->font();
        f.setBold(true);
        f.setPointSize(12);
        m_caselle[c]->setFont(f);
        m_caselle[c]->resize(m_caselle[c]->width(), std::max(m_caselle[c]->height(), m_caselle[c]->sizeHint().height()));
    }
    // The description of the activity code under its field, across the card, wrapped.
    QWidget* txtAteco = m_controlli.value(QStringLiteral("txtAteco"));
    // Wide enough for a code of the form 00.00.00 plus 12 px, with at least 1000 twips.
    txtAteco->resize(std::max(PixelDa(1000), txtAteco->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00")) + 12),
                     txtAteco->height());
    const QRect ateco = txtAteco->geometry();
    m_etcLabel21 = DescrizioneCodice(QStringLiteral("etcLabel_21"), schede[0], 0, 0, 0);
    m_etcLabel21->setWordWrap(true);
    m_etcLabel21->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label sits 45 twips under the Ateco field and spans from 120 to 6870 twips. The first
    // pass kept this room free by pushing the later rows down.
    m_etcLabel21->setGeometry(PixelDa(120), ateco.bottom() + PixelDa(45), PixelDa(6870 - 120),
                              PixelDa(AltezzaDescrizioneAteco(font())));
    EtichettaAzienda(QStringLiteral("Amministrazione"), schede[1], 120, 120, 3000, true);
    EtichettaAzienda(QStringLiteral("Descrizione dell'Attività"), schede[1], 120, 2200, 3000);
    auto* attivita = InTwip(new QPlainTextEdit(schede[1]), 120, 2500, 6800, 1800);
    attivita->setObjectName(QStringLiteral("txtAttivita"));
    m_controlli.insert(QStringLiteral("txtAttivita"), attivita);
    EtichettaAzienda(QStringLiteral("Consiglieri:"), schede[2], 120, 120 + 3 * 400, 1600);
    // Three per row, 2300 twips apart, from row 4 on. For example, i = 4 gives x = 2420 and y =
    // 120 + 5 * 400 = 2120 twips.
    for (int i = 0; i < 9; ++i)
        m_controlli.insert(QLatin1String(CONSIGLIERI[i]),
                           CampoAzienda(QLatin1String(CONSIGLIERI[i]), schede[2], 120 + (i % 3) * 2300,
                                        120 + (4 + i / 3) * 400, 2200));
    EtichettaAzienda(QStringLiteral("Sindaci:"), schede[3], 120, 120 + 3 * 400, 1600);
    // Two per row, 3450 twips apart, on rows 4 and 5.
    for (int i = 0; i < 4; ++i)
        m_controlli.insert(QLatin1String(SINDACI[i]),
                           CampoAzienda(QLatin1String(SINDACI[i]), schede[3], 120 + (i % 2) * 3450,
                                        120 + (4 + i / 2) * 400, 3300));
    ImpostaTag(m_controlli["txtDa"], QStringLiteral("*"));
    ImpostaTag(m_controlli["chkAmmUnico"], QStringLiteral("*"));
    ImpostaTag(m_controlli["chkConsiglio"], QStringLiteral("*"));
    ImpostaTag(m_controlli["chkCollegioSindacale"], QStringLiteral("*"));
    for (const char* c : {"txtCapSottoscritto", "txtCapVersato", "txtREANr"})
        Campo(QLatin1String(c))->setAlignment(Qt::AlignRight);
    for (const char* c : {"txtScadenzaAmm", "txtScadConsiglio", "txtScadCollegio"})
        Campo(QLatin1String(c))->setAlignment(Qt::AlignCenter);
    // These fields start disabled; AllineaCaselle enables them when the rules allow it.
    for (const QString& c : CampiConsiglio() + CampiCollegio())
        m_controlli[c]->setEnabled(false);

    // The REA number is stored as a number: an empty field reads 0.
    connect(Campo(QStringLiteral("txtREANr")), &QLineEdit::textChanged, this, [this](const QString& t) {
        // setText emits textChanged again with "0", which is not empty, so the handler stops after
        // one round.
        if (t.isEmpty())
            Campo(QStringLiteral("txtREANr"))->setText(QStringLiteral("0"));
    });
    // An empty date left takes the year's own.
    connect(Campo(QStringLiteral("txtDa")), &QLineEdit::editingFinished, this, [this] { CompletaDate(0); });
    connect(Campo(QStringLiteral("txtA")), &QLineEdit::editingFinished, this, [this] { CompletaDate(1); });
}

void frmAziendaDatiCee::AllineaCaselle()
{
    // QSignalBlocker keeps the programmatic setChecked from emitting toggled while the rules'
    // state is copied onto the box.
    for (int c = 0; c < NUMERO_CASELLE_CEE; ++c) {
        const QSignalBlocker b(m_caselle[c]);
        m_caselle[c]->setChecked(m_regole.Spuntata(CasellaCee(c)));
    }
    Campo(QStringLiteral("txtSocieta"))->setEnabled(m_regole.lSocietaAbilitata);
    Campo(QStringLiteral("txtPaese"))->setEnabled(m_regole.lSocietaAbilitata);
    Campo(QStringLiteral("txtAmmLiquidatore"))->setEnabled(m_regole.lAmmLiquidatoreAbilitato);
    for (const QString& c : CampiConsiglio())
        m_controlli[c]->setEnabled(m_regole.lConsiglioAbilitato);
    for (const QString& c : CampiCollegio())
        m_controlli[c]->setEnabled(m_regole.lCollegioAbilitato);
}

void frmAziendaDatiCee::Casella_Click(CasellaCee c)
{
    // The widget has toggled already: the model takes its new state and runs the rules.
    m_regole.Imposta(c, m_caselle[c]->isChecked());
    // A single click can change other boxes and enabled flags through the rules, so all of them
    // are realigned.
    AllineaCaselle();
}

// ---- Framework events ------------------------------------------------------------------------

void frmAziendaDatiCee::InizializzaForm(QString& /*cDatabase*/, uint8_t& nInput)
{
    // The descriptors this form binds run from 0 to 44.
    nInput = 45;
    // In design mode the object name is appended to the title.
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

void frmAziendaDatiCee::InizializzaInput(ArrayDati& aDati)
{
    // Binds each table field to descriptor c.n, whatever its position in Campi.
    for (const CampoCee& c : Campi()) {
        DatoScheda& d = *aDati[size_t(c.n)];
        CollegaControllo(d, m_controlli.value(QLatin1String(c.cNome)));
        d.ImpostaCaption(QString::fromUtf8(c.cEtichetta));
        if (c.nTipo < 0)
            continue;
        d.ImpostaTipo(c.nTipo);
        if (c.nLunghezza > 0)
            d.ImpostaLunghezzaMassima(c.nLunghezza);
        // Capital amounts are whole numbers.
        if (c.nTipo == tdNumero)
            d.ImpostaDecimali(0);
        // Empty dates pass: the two of the year are filled by the form, the others optional.
        if (c.nTipo == tdData)
            d.ImpostaOpzioneData(false);
    }
    for (int i = 0; i < 9; ++i) {
        // The board members use descriptors 29 to 37 and the auditors 41 to 44, matching the
        // indices read and written in SchedaCarica and SchedaConferma.
        CollegaControllo(*aDati[size_t(29 + i)], m_controlli.value(QLatin1String(CONSIGLIERI[i])));
        aDati[size_t(29 + i)]->ImpostaCaption(QStringLiteral("Consigliere"));
        aDati[size_t(29 + i)]->ImpostaLunghezzaMassima(40);
    }
    for (int i = 0; i < 4; ++i) {
        CollegaControllo(*aDati[size_t(41 + i)], m_controlli.value(QLatin1String(SINDACI[i])));
        aDati[size_t(41 + i)]->ImpostaCaption(QStringLiteral("Sindaco"));
        aDati[size_t(41 + i)]->ImpostaLunghezzaMassima(40);
    }
    // The activity description only gets its control bound: no caption, type or length.
    CollegaControllo(*aDati[24], m_controlli.value(QStringLiteral("txtAttivita")));
    DatoScheda& ateco = *aDati[11];
    ateco.ImpostaOpzioneCodice(true);
    // F2 opens the ATECO list for txtAteco, and m_etcLabel21 receives the chosen code's
    // description.
    ateco.ImpostaSceltaF2(&ElenchiAziende::Istanza(), QStringLiteral("ElencoCodiciAteco2007"), Campo("txtAteco"),
                          m_etcLabel21);
    // When the code is checked, the Descrizione column of the matching Ateco2007 row is shown in
    // m_etcLabel21.
    ateco.ImpostaDecodifica({QStringLiteral("VerificaCodice"), DB_TABELLE,
                             QStringLiteral("SELECT Descrizione FROM Ateco2007 WHERE Sigla='@VALORE'"),
                             QVariant::fromValue<QObject*>(m_etcLabel21), QStringLiteral("Descrizione")});
}

void frmAziendaDatiCee::SchedaCarica(ArrayDati& aDati, long& /*IDRecord*/, QString& /*cIntestazione*/,
                                     uint8_t& /*nScheda*/)
{
    const LetturaCee l = LeggiDatiCee();
    const DatiCee& d = l.d;
    // The rules are reset before loading, so ticks from a previous company don't carry over into
    // the Imposta calls below.
    m_regole.Azzera();
    // An invalid date becomes an empty string, so the field shows blank rather than a null date.
    const auto data = [](const QDate& x) { return x.isValid() ? QVariant(x) : QVariant(QString()); };
    aDati[0]->ImpostaValore(data(d.dInizio));
    aDati[1]->ImpostaValore(data(d.dFine));
    if (l.lRigaCee) {
        aDati[2]->ImpostaValore(QVariant::fromValue(d.nCapitaleSociale));
        aDati[3]->ImpostaValore(QVariant::fromValue(d.nCapitaleVersato));
        aDati[4]->ImpostaValore(d.cRegistroImprese);
        aDati[5]->ImpostaValore(d.cRea);
        // The stored value is in ten-thousandths. For example, 123450000 becomes "12345".
        aDati[6]->ImpostaValore(QString::number(d.nReaNumero.Decimillesimi() / 10000));
        aDati[7]->ImpostaValore(d.cNumeroAlboCooperative);
        aDati[10]->ImpostaValore(d.cFormaGiuridica);
        aDati[11]->ImpostaValore(d.cAteco2007);
        m_regole.Imposta(ccAppartenenza, d.lAppartenenzaGruppo);
        aDati[13]->ImpostaValore(d.cSocietaCapogruppo);
        aDati[14]->ImpostaValore(d.cPaeseCapogruppo);
        m_regole.Imposta(ccLiquidazione, d.lSocietaLiquidazione);
        m_regole.Imposta(ccSocioUnico, d.lSocietaSocioUnico);
        m_regole.Imposta(ccAltruiAttivita, d.lSocietaAltruiAttivita);
        aDati[18]->ImpostaValore(d.cDenominazioneSocietaEnte);
        // Any other stored value leaves all three administration boxes unticked.
        if (d.nTipoAmministrazione == 0)
            m_regole.Imposta(ccAmmUnico, true);
        else if (d.nTipoAmministrazione == 1)
            m_regole.Imposta(ccLiquidatore, true);
        else if (d.nTipoAmministrazione == 2)
            m_regole.Imposta(ccConsiglioAmm, true);
        aDati[22]->ImpostaValore(d.cAmministratore);
        aDati[23]->ImpostaValore(data(d.dScadenzaAmministrazione));
        // The two balance boxes are always set to opposite states.
        m_regole.Imposta(ccBilancioNormale, !d.lBilancioAbbreviato);
        m_regole.Imposta(ccBilancioAbbreviato, d.lBilancioAbbreviato);
        aDati[24]->ImpostaValore(d.cDescrizioneAttivita);
        m_regole.Imposta(ccConsiglio, d.lConsiglioAmministrazione);
        aDati[26]->ImpostaValore(data(d.dScadenzaConsiglio));
        aDati[27]->ImpostaValore(d.cPresidenteConsiglio);
        aDati[28]->ImpostaValore(d.cAmministratoreDelegato);
        for (int i = 0; i < 9; ++i)
            aDati[size_t(29 + i)]->ImpostaValore(d.aConsiglieri[i]);
        m_regole.Imposta(ccCollegioSindacale, d.lCollegioSindacale);
        aDati[39]->ImpostaValore(data(d.dScadenzaCollegio));
        aDati[40]->ImpostaValore(d.cPresidenteCollegio);
        for (int i = 0; i < 4; ++i)
            aDati[size_t(41 + i)]->ImpostaValore(d.aSindaci[i]);
    } else {
        // With no stored row, the numeric fields show 0, and the sole administrator and the normal
        // balance start ticked.
        aDati[2]->ImpostaValore(0);
        aDati[3]->ImpostaValore(0);
        aDati[6]->ImpostaValore(QStringLiteral("0"));
        m_regole.Imposta(ccAmmUnico, true);
        m_regole.Imposta(ccBilancioNormale, true);
    }
    // Runs the group rule after loading, so the parent-company fields get the enabled state that
    // goes with the loaded tick.
    m_regole.Applica(ccAppartenenza);
    AllineaCaselle();
}

void frmAziendaDatiCee::CompletaDate(uint8_t nControllo)
{
    // Descriptors 0 and 1 are the start and end of the year, bound to txtDa and txtA.
    DatoScheda& da = m_kxExplorerBar1->aDati(0);
    DatoScheda& a = m_kxExplorerBar1->aDati(1);
    if ((nControllo == 0 || nControllo == NESSUNA_SCHEDA) && da.ValoreTesto().isEmpty())
        da.ImpostaValore(DittaInLinea().dInizioEsercizio);
    if ((nControllo == 1 || nControllo == NESSUNA_SCHEDA) && a.ValoreTesto().isEmpty())
        a.ImpostaValore(DittaInLinea().dFineEsercizio);
}

void frmAziendaDatiCee::SchedaValidate(ArrayDati& /*aDati*/, bool& Annulla, uint8_t& nControllo)
{
    // Per-field validation only fills in the dates. The cross-check of the two dates runs only
    // when the whole card is being validated.
    CompletaDate(nControllo);
    if (nControllo != NESSUNA_SCHEDA)
        return;
    DatoScheda& da = m_kxExplorerBar1->aDati(0);
    DatoScheda& a = m_kxExplorerBar1->aDati(1);
    const QString c = VerificaDateEsercizio(da.ValoreData(), a.ValoreData());
    if (c.isEmpty())
        return;
    MostraMessaggio(c, msErrore, windowTitle());
    Annulla = true;
    // On an error the first card is brought forward, so the focus can move to txtDa.
    if (m_kxExplorerBar1->SchedaInput() != 0)
        m_kxExplorerBar1->ImpostaSchedaInput(0);
    Campo(QStringLiteral("txtDa"))->setFocus(Qt::OtherFocusReason);
}

void frmAziendaDatiCee::SchedaConferma(ArrayDati& aDati, long& /*IDRecord*/, bool& /*Annulla*/, QString& /*cErrore*/)
{
    // Fields not assigned below keep the values of a default DatiCee.
    DatiCee d;
    d.dInizio = aDati[0]->ValoreData();
    d.dFine = aDati[1]->ValoreData();
    d.nCapitaleSociale = aDati[2]->ValoreImporto();
    d.nCapitaleVersato = aDati[3]->ValoreImporto();
    d.cRegistroImprese = aDati[4]->ValoreTesto();
    d.cRea = aDati[5]->ValoreTesto();
    // Inverse of the load: typed digits in units go back into ten-thousandths, and text that is
    // not a number reads 0.
    d.nReaNumero = Importo::DaUnita(aDati[6]->ValoreTesto().toLongLong());
    d.cNumeroAlboCooperative = aDati[7]->ValoreTesto();
    d.cFormaGiuridica = aDati[10]->ValoreTesto();
    d.cAteco2007 = aDati[11]->ValoreTesto();
    d.lAppartenenzaGruppo = m_regole.Spuntata(ccAppartenenza);
    // Disabled fields are not saved, so text left in a field the rules turned off is dropped.
    if (Campo(QStringLiteral("txtSocieta"))->isEnabled())
        d.cSocietaCapogruppo = aDati[13]->ValoreTesto();
    if (Campo(QStringLiteral("txtPaese"))->isEnabled())
        d.cPaeseCapogruppo = aDati[14]->ValoreTesto();
    d.lSocietaLiquidazione = m_regole.Spuntata(ccLiquidazione);
    d.lSocietaSocioUnico = m_regole.Spuntata(ccSocioUnico);
    d.lSocietaAltruiAttivita = m_regole.Spuntata(ccAltruiAttivita);
    d.cDenominazioneSocietaEnte = aDati[18]->ValoreTesto();
    // Checked in this order, the first ticked box wins; with none ticked, the default of d stays.
    if (m_regole.Spuntata(ccAmmUnico))
        d.nTipoAmministrazione = 0;
    else if (m_regole.Spuntata(ccLiquidatore))
        d.nTipoAmministrazione = 1;
    else if (m_regole.Spuntata(ccConsiglioAmm))
        d.nTipoAmministrazione = 2;
    if (Campo(QStringLiteral("txtAmmLiquidatore"))->isEnabled())
        d.cAmministratore = aDati[22]->ValoreTesto();
    d.dScadenzaAmministrazione = aDati[23]->ValoreData();
    d.lBilancioAbbreviato = m_regole.Spuntata(ccBilancioAbbreviato);
    // txtAttivita is a QPlainTextEdit and is read straight from the widget.
    d.cDescrizioneAttivita = qobject_cast<QPlainTextEdit*>(m_controlli.value(QStringLiteral("txtAttivita")))->toPlainText();
    d.lConsiglioAmministrazione = m_regole.Spuntata(ccConsiglio);
    d.dScadenzaConsiglio = aDati[26]->ValoreData();
    d.cPresidenteConsiglio = aDati[27]->ValoreTesto();
    d.cAmministratoreDelegato = aDati[28]->ValoreTesto();
    for (int i = 0; i < 9; ++i)
        d.aConsiglieri[i] = aDati[size_t(29 + i)]->ValoreTesto();
    d.lCollegioSindacale = m_regole.Spuntata(ccCollegioSindacale);
    d.dScadenzaCollegio = aDati[39]->ValoreData();
    d.cPresidenteCollegio = aDati[40]->ValoreTesto();
    for (int i = 0; i < 4; ++i)
        d.aSindaci[i] = aDati[size_t(41 + i)]->ValoreTesto();

    // A failure throws: the framework reports it and keeps the card with the user's values.
    SalvaDatiCee(d, DittaInLinea().cEsercizioCodice);
    // The in-line company's balance flag is updated before it is closed and reloaded.
    DittaInLinea().lBilancioAbbreviato = d.lBilancioAbbreviato;
    ChiudiDittaInLinea(false);
    CaricaDittaInLinea(true);
}

} // namespace qv
