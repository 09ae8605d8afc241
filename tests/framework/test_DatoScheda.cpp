// Field descriptor: checks by kind, values in and out of the control, modified flag, picker,
// and the widget adapters.
#include <gtest/gtest.h>

#include "common/supporto.h"
#include "framework/DatoScheda.h"
#include "framework/DatoSchedaQt.h"
#include "framework/kxControlloFiscale.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

using namespace qv;

namespace {

// A control with no window: text, flags and the user's typing.
class ControlloProva : public ControlloDato {
public:
    // Text the descriptor reads through Testo(). The tests often write it directly, which skips
    // SegnalaModifica, so the text counts as already there rather than typed.
    QString cTesto;
    // The control starts enabled, visible and unfocused. lFuoco only records that the descriptor
    // called DaiFuoco.
    bool lAbilitato = true, lVisibile = true, lFuoco = false;
    // Keeps the last length the descriptor passed down. This can differ from the descriptor's own
    // setting: with thousands grouping, 12 digits arrive here as 15.
    int nLunghezza = 0;
    QString Testo() const override { return cTesto; }
    void ImpostaTesto(const QString& c) override
    {
        cTesto = c;
        SegnalaModifica(); // as a control that reports every change, also from code
    }
    bool Abilitato() const override { return lAbilitato; }
    void ImpostaAbilitato(bool l) override { lAbilitato = l; }
    bool Visibile() const override { return lVisibile; }
    void ImpostaVisibile(bool l) override { lVisibile = l; }
    void DaiFuoco() override { lFuoco = true; }
    QString Nome() const override { return QStringLiteral("txtProva"); }
    QString TitoloFinestra() const override { return QStringLiteral("Dati azienda"); }
    void ImpostaLunghezzaMassima(int n) override { nLunghezza = n; }
    // Does exactly what ImpostaTesto does, because both call SegnalaModifica. The descriptor must
    // therefore tell its own writes from the user's by itself: ImpostaValore leaves Modificato
    // false while Digita sets it.
    void Digita(const QString& c)
    {
        cTesto = c;
        SegnalaModifica();
    }
};

// Pairs a descriptor with its fake control. The raw pointer stays valid only while dato, which
// owns the control, is alive.
struct Campo {
    DatoScheda dato;
    ControlloProva* controllo;
    explicit Campo(int nTipo, const QString& cCaption = QStringLiteral("Prova"))
    {
        // The pointer is taken before the move, since the unique_ptr is empty once ownership
        // passes to the descriptor.
        auto c = std::make_unique<ControlloProva>();
        controllo = c.get();
        dato.ImpostaControllo(std::move(c));
        // The control is attached before the type is set, so the length a type implies reaches it:
        // a tdData field gives the control 10, as ValuesInAndOutByKind checks.
        dato.ImpostaCaption(cCaption);
        dato.ImpostaTipo(nTipo);
    }
};

} // namespace

// Runs fixed tables of codes through the two standalone checks. Each failure reports the code that
// gave it.
TEST(ControlloFiscale, TaxCodesAndVatNumbers)
{
    struct Caso {
        const char* codice;
        bool valido;
    };
    // Cases cover case-insensitivity, the day offset, the homonym letter, a bad check character, a
    // bad month or day, a short length and a letter in a digit position. An 11-digit numeric code
    // is also accepted by this check.
    const Caso codiciFiscali[] = {
        {"RSSMRA80A01H501U", true},
        {"rssmra80a01h501u", true},      // lower case is accepted
        {"BNCLRA85T50F205A", true},      // a woman: day + 40
        {"RSSMRA80A01H50MM", true},      // homonym: last digit of the place replaced by a letter
        {"RSSMRA80A01H501X", false},     // wrong check character
        {"RSSMRA80F01H501U", false},     // F is no month
        {"RSSMRA80A32H501U", false},     // day 32
        {"RSSMRA80A01H501", false},      // too short
        {"RSSMRA8OA01H501U", false},     // letter O where a digit goes
        {"01234567897", true},           // an entity's numeric code
        {"01234567890", false},
    };
    for (const auto& c : codiciFiscali)
        EXPECT_EQ(CodiceFiscaleValido(c.codice), c.valido) << c.codice;
    // Besides wrong check digits, the VAT number check refuses 10 and 12 characters and any
    // non-digit.
    const Caso partiteIva[] = {
        {"01234567897", true}, {"12345678903", true}, {"00743110157", true}, {"01234567890", false},
        {"12345678901", false}, {"1234567890", false}, {"0123456789A", false}, {"012345678971", false},
    };
    for (const auto& c : partiteIva)
        EXPECT_EQ(PartitaIvaValida(c.codice), c.valido) << c.codice;
}

// Table-driven: each case builds a fresh field, applies its setup and places the text without
// signalling a change. It then calls Valida and checks either the single error message or the text
// the field was rewritten to.
TEST(DatoScheda, ChecksByKind)
{
    struct Caso {
        int nTipo;
        // Setup run on the descriptor after the type is set. It adds the limits the case needs on
        // top of the type's defaults.
        std::function<void(DatoScheda&)> imposta;
        const char* testo;
        const char* errore;   // nullptr: accepted; else the message
        const char* normale;  // what an accepted text becomes (nullptr: unchanged)
    };
    // Defaults only. For tdData the default already refuses an empty text, as the empty-date case
    // shows.
    auto niente = [](DatoScheda&) {};
    auto obbligatorio = [](DatoScheda& d) { d.ImpostaObbligatorio(true); };
    // Whole amounts within nine digits either way. The range message shows the bounds grouped, as
    // -999.999.999 and 999.999.999.
    auto importo = [](DatoScheda& d) {
        d.ImpostaDecimali(0);
        d.ImpostaValoreMinimo(-999999999);
        d.ImpostaValoreMassimo(999999999);
    };
    // A percentage as the forms set it: 5 characters, two decimals, 0 to 100.
    auto aliquota = [](DatoScheda& d) {
        d.ImpostaLunghezzaMassima(5);
        d.ImpostaDecimali(2);
        d.ImpostaValoreMinimo(0);
        d.ImpostaValoreMassimo(100);
    };
    // With ImpostaOpzioneData(false) an empty date is accepted, while the same empty text is
    // refused under the defaults.
    auto facoltativa = [](DatoScheda& d) { d.ImpostaOpzioneData(false); };
    // For numbers the 5 counts digits, not the dots: "12.345" passes and "123.456" is refused.
    auto corto = [](DatoScheda& d) { d.ImpostaLunghezzaMassima(5); };
    // On a tdCifre field only a maximum is set, so the refusal message names just the upper bound,
    // 254.
    auto codiceTabella = [](DatoScheda& d) { d.ImpostaValoreMassimo(254); };
    // Limits a date to one year. The refusal message shows both bounds in gg/mm/aaaa.
    auto esercizio = [](DatoScheda& d) {
        d.ImpostaValoreMinimo(QDate(2024, 1, 1));
        d.ImpostaValoreMassimo(QDate(2024, 12, 31));
    };
    // In the number cases "1.2.3" is refused as invalid, not grouped. Dates accept one-digit
    // parts, a two-digit year, no separators or dashes, but not year-first order.
    const Caso casi[] = {
        {tdTesto, obbligatorio, "  ", "Campo Prova obbligatorio!", nullptr},
        {tdTesto, niente, "", nullptr, nullptr},
        {tdTesto, corto, "abcdef", "Campo Prova: massimo 5 caratteri!", nullptr},
        {tdTesto, corto, "abcde", nullptr, nullptr},

        // A number in a card shows its thousands grouped; the most characters count its digits.
        {tdNumero, importo, "1.234.567", nullptr, nullptr},
        {tdNumero, importo, "-999999999", nullptr, "-999.999.999"},
        {tdNumero, corto, "12.345", nullptr, nullptr},
        {tdNumero, corto, "123.456", "Campo Prova: massimo 5 caratteri!", nullptr},
        {tdNumero, importo, "1000000000", "Campo Prova: il valore deve essere compreso tra -999.999.999 e 999.999.999!", nullptr},
        {tdNumero, importo, "12,5", "Campo Prova: non sono ammessi decimali!", nullptr},
        {tdNumero, importo, "12a", "Campo Prova: valore numerico non valido!", nullptr},
        {tdNumero, importo, "1.2.3", "Campo Prova: valore numerico non valido!", nullptr},
        {tdNumero, importo, "", nullptr, nullptr},                 // empty counts as 0
        {tdNumero, aliquota, "12,5", nullptr, "12,50"},
        {tdNumero, aliquota, "12.5", nullptr, "12,50"},            // keypad point
        {tdNumero, aliquota, "9,999", "Campo Prova: massimo 2 decimali!", nullptr},
        // The zeros the format adds are no characters typed: 100 shows "100,00" and is checked again.
        {tdNumero, aliquota, "100", nullptr, "100,00"},
        {tdNumero, aliquota, "100,00", nullptr, nullptr},
        {tdNumero, aliquota, "99,99", nullptr, nullptr},
        {tdNumero, aliquota, "100,5", "Campo Prova: il valore deve essere compreso tra 0,00 e 100,00!", nullptr},
        {tdNumero, aliquota, "150", "Campo Prova: il valore deve essere compreso tra 0,00 e 100,00!", nullptr},
        {tdNumero, aliquota, "-1", "Campo Prova: il valore deve essere compreso tra 0,00 e 100,00!", nullptr},

        {tdData, niente, "29/02/2024", nullptr, nullptr},
        {tdData, niente, "29/02/2000", nullptr, nullptr},
        {tdData, niente, "29/02/2023", "Campo Prova: data non valida (gg/mm/aaaa)!", nullptr},
        {tdData, niente, "29/02/1900", "Campo Prova: data non valida (gg/mm/aaaa)!", nullptr},
        {tdData, niente, "31/04/2024", "Campo Prova: data non valida (gg/mm/aaaa)!", nullptr},
        {tdData, niente, "1/3/24", nullptr, "01/03/2024"},
        {tdData, niente, "01031999", nullptr, "01/03/1999"},
        {tdData, niente, "1-3-2024", nullptr, "01/03/2024"},
        {tdData, niente, "2024-03-01", "Campo Prova: data non valida (gg/mm/aaaa)!", nullptr},
        {tdData, niente, "", "Campo Prova obbligatorio!", nullptr},
        {tdData, facoltativa, "", nullptr, nullptr},
        {tdData, esercizio, "31/12/2023", "Campo Prova: la data deve essere compresa tra 01/01/2024 e 31/12/2024!", nullptr},

        {tdCodiceFiscale, niente, "rssmra80a01h501u", nullptr, "RSSMRA80A01H501U"},
        {tdCodiceFiscale, niente, "RSSMRA80A01H501X", "Campo Prova: codice fiscale non valido!", nullptr},
        {tdCodiceFiscale, niente, "", nullptr, nullptr},
        {tdCodiceFiscale, obbligatorio, "", "Campo Prova obbligatorio!", nullptr},
        {tdPartitaIva, niente, "12345678903", nullptr, nullptr},
        {tdPartitaIva, niente, "12345678901", "Campo Prova: partita IVA non valida!", nullptr},

        {tdCifre, niente, "00100", nullptr, nullptr},
        {tdCifre, niente, "06 1234", "Campo Prova: sono ammesse solo cifre!", nullptr},
        {tdCifre, codiceTabella, "254", nullptr, nullptr},
        {tdCifre, codiceTabella, "255", "Campo Prova: il valore non può essere superiore a 254!", nullptr},
        {tdSigla, niente, "rossi01", nullptr, "ROSSI01"},
        {tdSigla, niente, "ROSSI 01", "Campo Prova: sono ammessi solo lettere e cifre!", nullptr},
    };
    // A new Campo for each case, so no limit or flag carries over from the previous one.
    for (const Caso& c : casi) {
        Campo f(c.nTipo);
        c.imposta(f.dato);
        // Direct assignment, so no change is signalled. A later Modificato would reflect only what
        // Valida does.
        f.controllo->cTesto = QString::fromUtf8(c.testo);
        const QString descrizione = QStringLiteral("tipo %1, \"%2\"").arg(c.nTipo).arg(QString::fromUtf8(c.testo));
        // Collects the messages Valida shows. The checks below read the count, the texts, the
        // style and the title from it.
        qvtest::RisposteMessaggi messaggi;
        const bool valido = f.dato.Valida();
        EXPECT_EQ(valido, c.errore == nullptr) << qPrintable(descrizione);
        if (c.errore) {
            // A refused text gives exactly one message. The ASSERT stops the case before first()
            // could run on an empty list.
            ASSERT_EQ(messaggi.Quanti(), 1) << qPrintable(descrizione);
            EXPECT_EQ(messaggi.Testi().first(), QString::fromUtf8(c.errore)) << qPrintable(descrizione);
            EXPECT_EQ(messaggi.Mostrati().first().nStile, msErrore);
            // The message title is the control's window title, not the field's caption.
            EXPECT_EQ(messaggi.Mostrati().first().cTitolo, "Dati azienda");
            EXPECT_EQ(f.controllo->cTesto, QString::fromUtf8(c.testo)) << "a refused text stays as typed";
        } else {
            EXPECT_EQ(messaggi.Quanti(), 0) << qPrintable(descrizione);
            // An accepted text is either left as typed or rewritten to its normal form, e.g.
            // "1/3/24" becomes "01/03/2024" and "12.5" becomes "12,50".
            EXPECT_EQ(f.controllo->cTesto, QString::fromUtf8(c.normale ? c.normale : c.testo)) << qPrintable(descrizione);
        }
    }
}

TEST(DatoScheda, ValuesInAndOutByKind)
{
    Campo importo(tdNumero);
    // An Importo of -1234 units is shown grouped as "-1.234" and read back as a plain qlonglong.
    importo.dato.ImpostaValore(QVariant::fromValue(Importo::DaUnita(-1234)));
    EXPECT_EQ(importo.controllo->cTesto, "-1.234");
    EXPECT_EQ(importo.dato.Valore(), QVariant(qlonglong(-1234)));
    // The box takes the dots beyond the digits it allows.
    importo.dato.ImpostaLunghezzaMassima(12);
    EXPECT_EQ(importo.controllo->nLunghezza, 15);
    // A grid's editor and a running number show the plain digits.
    for (const bool lGriglia : {true, false}) {
        Campo n(tdNumero);
        if (lGriglia)
            n.dato.ImpostaCampoScheda(false);
        else
            n.dato.ImpostaMigliaia(false);
        n.dato.ImpostaLunghezzaMassima(12);
        n.dato.ImpostaValore(QVariant::fromValue(Importo::DaUnita(1234567)));
        EXPECT_EQ(n.controllo->cTesto, "1234567") << lGriglia;
        EXPECT_EQ(n.controllo->nLunghezza, 12) << lGriglia;
    }
    // An empty value clears the text. Valore then reads 0, yet Valorizzato is false.
    importo.dato.ImpostaValore(QVariant());
    EXPECT_EQ(importo.controllo->cTesto, "");
    EXPECT_EQ(importo.dato.Valore(), QVariant(qlonglong(0)));
    EXPECT_FALSE(importo.dato.Valorizzato());
    // Text that is no number makes Valore an invalid QVariant, so callers can tell it from the 0
    // of an empty field.
    importo.controllo->cTesto = "abc";
    EXPECT_FALSE(importo.dato.Valore().isValid()) << "no number is no zero";

    Campo aliquota(tdNumero);
    aliquota.dato.ImpostaDecimali(2);
    aliquota.dato.ImpostaValore(12.5);
    // Two decimals pad 12.5 to "12,50" with a decimal comma. ValoreImporto gives 125000
    // ten-thousandths, that is 12.5 × 10000.
    EXPECT_EQ(aliquota.controllo->cTesto, "12,50");
    EXPECT_EQ(aliquota.dato.ValoreImporto(), Importo::DaDecimillesimi(125000));

    Campo data(tdData);
    // A date type fixes the length at 10, the size of gg/mm/aaaa, on both the descriptor and the
    // control.
    EXPECT_EQ(data.dato.LunghezzaMassima(), 10);
    EXPECT_EQ(data.controllo->nLunghezza, 10);
    data.dato.ImpostaValore(QDate(2024, 2, 29));
    EXPECT_EQ(data.controllo->cTesto, "29/02/2024");
    EXPECT_EQ(data.dato.Valore(), QVariant(QDate(2024, 2, 29)));
    // A year-first string is accepted when given as a value, even though Valida refuses the same
    // order when it is typed.
    data.dato.ImpostaValore(QStringLiteral("2023-12-31"));   // as a record field may give it
    EXPECT_EQ(data.controllo->cTesto, "31/12/2023");
    data.controllo->cTesto.clear();
    // An empty date reads as a null variant rather than an empty string.
    EXPECT_TRUE(data.dato.Valore().isNull());

    Campo codice(tdTesto);
    // A code field trims and upper-cases its value. The plain text field next to it returns the
    // spaces untouched.
    codice.dato.ImpostaCampoCodice(true);
    codice.controllo->cTesto = " demo ";
    EXPECT_EQ(codice.dato.Valore(), QVariant("DEMO"));
    Campo testo(tdTesto);
    testo.controllo->cTesto = " demo ";
    EXPECT_EQ(testo.dato.Valore(), QVariant(" demo "));

    // A code list: the control shows descriptions, the value is the code.
    Campo sede(tdTesto);
    sede.dato.ImpostaElencoCodici({"0", "1"});
    sede.dato.ImpostaElencoDescrizioni({"Sede legale", "Filiale"});
    // The value 1 is looked up among the codes, and the description at the same index is shown.
    // Valore gives the code back as a string.
    sede.dato.ImpostaValore(1);
    EXPECT_EQ(sede.controllo->cTesto, "Filiale");
    EXPECT_EQ(sede.dato.Valore(), QVariant("1"));
}

TEST(DatoScheda, ModifiedOnlyByTheUser)
{
    Campo f(tdTesto);
    // ImpostaValore writes through ImpostaTesto, which signals a change, yet the field is not
    // marked modified.
    f.dato.ImpostaValore("Rossi");
    EXPECT_FALSE(f.dato.Modificato()) << "loading a value is no change";
    f.controllo->Digita("Rossi S.p.A.");
    EXPECT_TRUE(f.dato.Modificato());
    // Clears the flag set by Digita before the next check.
    f.dato.ImpostaModificato(false);
    // Writing back the normal form of a valid value is no change either.
    Campo d(tdData);
    d.controllo->cTesto = "1/3/24";
    // Valida rewrites the text to its normal form. Even though the control reports that write, the
    // field stays unmodified.
    ASSERT_TRUE(d.dato.Valida());
    EXPECT_EQ(d.controllo->cTesto, "01/03/2024");
    EXPECT_FALSE(d.dato.Modificato());
}

TEST(DatoScheda, DecodeRuleIsKeptAsGiven)
{
    // A descriptor with no rule set reports none and returns an empty list.
    DatoScheda d;
    EXPECT_FALSE(d.HaRegole());
    EXPECT_TRUE(d.Decodifica().isEmpty());
    // A five-element rule whose fourth element is a null QVariant. The equality check later proves
    // that the null element is stored unchanged.
    const QVariantList regola{"VerificaCodice", "dbDatiStudio",
                              "SELECT Descrizione FROM ElencoAziende WHERE Trim(Codice)='@VALORE'", QVariant(),
                              "Descrizione"};
    d.ImpostaDecodifica(regola);
    // Decodifica returns a list the caller may alter. Changing element 2 leaves the stored rule
    // equal to what was given.
    QVariantList copia = d.Decodifica();
    copia[2] = "modificata";
    EXPECT_EQ(d.Decodifica(), regola) << "the engine works on a copy";
}

namespace {
// Target for the F2 picker. It records the two objects it was called with and counts the calls.
class Proprietario : public QObject {
    Q_OBJECT
public:
    QObject* codice = nullptr;
    QObject* descrizione = nullptr;
    int volte = 0;
    // Q_INVOKABLE lets Qt's meta-object system call the method by its name.
    Q_INVOKABLE void ElencoTipoSede(QObject* c, QObject* d)
    {
        codice = c;
        descrizione = d;
        ++volte;
    }
};
} // namespace

TEST(DatoSchedaQt, LineEditTypingPickerAndLength)
{
    QWidget finestra;
    finestra.setWindowTitle("Dati azienda");
    // The frame around the edit is named so that Contenitori can be seen to list the enclosing
    // widget's name first.
    auto* cornice = new QWidget(&finestra);
    cornice->setObjectName("corInput_1");
    auto* edit = new QLineEdit(cornice);
    edit->setObjectName("txtTipoSede");
    // A bare QObject is enough for the description target: it is only passed back to the picker.
    QObject etichetta;

    DatoScheda d;
    // CollegaControllo chooses an adapter from the widget's class and returns false for a class it
    // does not handle, as the plain QWidget at the end shows.
    ASSERT_TRUE(CollegaControllo(d, edit));
    d.ImpostaCaption("Tipo sede");
    d.ImpostaTipo(tdCifre);
    d.ImpostaLunghezzaMassima(3);
    // tdCifre has no grouping, so the 3 reaches maxLength unchanged.
    EXPECT_EQ(edit->maxLength(), 3);
    EXPECT_EQ(d.Controllo()->Oggetto(), edit);
    EXPECT_EQ(d.Controllo()->Contenitori().first(), "corInput_1");
    EXPECT_EQ(d.Controllo()->TitoloFinestra(), "Dati azienda");

    d.ImpostaValore("12");
    EXPECT_EQ(edit->text(), "12");
    EXPECT_FALSE(d.Modificato());
    // A real key press goes through the widget's own handling. It appends "3" and, unlike
    // ImpostaValore, marks the field modified.
    QKeyEvent tasto(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, "3");
    QApplication::sendEvent(edit, &tasto);
    EXPECT_EQ(edit->text(), "123");
    EXPECT_TRUE(d.Modificato());

    Proprietario main;
    // F2 on the edit calls the named method on the owner, passing the code edit and the
    // description object.
    d.ImpostaSceltaF2(&main, "ElencoTipoSede", edit, &etichetta);
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(edit, &f2);
    EXPECT_EQ(main.volte, 1);
    EXPECT_EQ(main.codice, edit);
    EXPECT_EQ(main.descrizione, &etichetta);
    // With a method name the owner lacks, ApriScelta returns false.
    d.ImpostaSceltaF2(&main, "MetodoInesistente", edit, &etichetta);
    EXPECT_FALSE(d.ApriScelta());

    // The widget may go before its descriptor.
    delete edit;
    // After the widget is deleted, Valore reads an empty string, and ImpostaValore must complete
    // without touching the widget.
    EXPECT_EQ(d.Valore(), QVariant(QString()));
    d.ImpostaValore("1");
}

TEST(DatoSchedaQt, CheckBoxAndComboBox)
{
    QWidget finestra;
    auto* spunta = new QCheckBox(&finestra);
    DatoScheda recapito;
    ASSERT_TRUE(CollegaControllo(recapito, spunta));
    // A checkbox adapter reports itself as logical, so its value is a flag rather than text.
    EXPECT_TRUE(recapito.Controllo()->Logico());
    recapito.ImpostaValore(true);
    EXPECT_TRUE(spunta->isChecked());
    // A checked box reads back as the integer 1, not as true.
    EXPECT_EQ(recapito.Valore(), QVariant(1));
    EXPECT_FALSE(recapito.Modificato());
    recapito.ImpostaValore(0);
    EXPECT_FALSE(spunta->isChecked());
    // A user click marks the field modified, unlike the two ImpostaValore calls before it.
    spunta->click();
    EXPECT_TRUE(recapito.Modificato());
    EXPECT_TRUE(recapito.Valorizzato());
    recapito.ImpostaObbligatorio(true);
    // The box is checked after the click, so it counts as filled and the mandatory check passes.
    EXPECT_TRUE(recapito.Valida());

    auto* scelta = new QComboBox(&finestra);
    scelta->addItems({"Sede legale", "Filiale"});
    DatoScheda sede;
    ASSERT_TRUE(CollegaControllo(sede, scelta));
    sede.ImpostaElencoCodici({"1", "2"});
    sede.ImpostaElencoDescrizioni({"Sede legale", "Filiale"});
    // The code 2 selects its description "Filiale", index 1 in the combo. Valore returns the code,
    // not the index.
    sede.ImpostaValore(2);
    EXPECT_EQ(scelta->currentIndex(), 1);
    EXPECT_EQ(sede.Valore(), QVariant("2"));
    EXPECT_FALSE(sede.Modificato());

    // A plain QWidget has no adapter, so CollegaControllo refuses it.
    QWidget altro;
    EXPECT_FALSE(CollegaControllo(sede, &altro));
}

#include "test_DatoScheda.moc"
