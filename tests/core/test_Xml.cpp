#include "core/kxGestioneStringheXML.h"
#include "common/TraduzioneQt.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace qv;

namespace {
struct Caso {
    const char* cIngresso; // UTF-8
    const char* cAtteso;
};
} // namespace

TEST(TestoXml, CasiTipici)
{
    const Caso casi[] = {
        {"", ""},
        {"Rossi & Figli", "Rossi e Figli"},
        {"l’anno", "l&apos;anno"},
        {"l'anno", "l&apos;anno"},
        {"“sì” \"no\"", "&quot;s&#236;&quot; &quot;no&quot;"},
        {"città", "citt&#224;"},
        {"€ 100", "&#8364; 100"},
        {"ÿ", "&#255;"},
        {"‘x", "&#8216;x"},
        {"a\x7F" "b", "a&#127;b"},
        {"😀!", "&#128512;!"},
        // A closing tag keeps its slash; its markup is escaped.
        {"testo </b> fine", "testo &lt;/b&gt; fine"},
        {"<b>1 > 0</b>", "&lt;b&gt;1 &gt; 0&lt;/b&gt;"},
        // The escaped closing tag survives the slash rule, then its ampersand becomes "e".
        {"&lt;/p", "elt;/p"},
        {"31/12/2015 C:\\dati", "31-12-2015 C:-dati"},
        {"a\fb\vc\x01" "d\x1F" "e", "abcde"},
        {"riga\tuno\r\nriga\ndue", "riga\tuno\r\nriga\ndue"},
        // An input holding a placeholder comes out with what the placeholder stands for.
        {"x###@####y", "x&lt;/y"},
        {"x@@@#@@@@y", "xelt;/y"},
    };
    for (const Caso& c : casi) {
        QString t = QString::fromUtf8(c.cIngresso);
        const QString r = TestoXml(t);
        EXPECT_EQ(r, QString::fromUtf8(c.cAtteso)) << c.cIngresso;
        EXPECT_EQ(t, r) << "il testo del chiamante riceve il risultato: " << c.cIngresso;
    }
}

// Every ASCII character between two letters: what each rule makes of it.
TEST(TestoXml, OgniCarattereAscii)
{
    for (char16_t c = 0; c < 128; ++c) {
        QString atteso{QChar(c)};
        if (c < 32 && c != 9 && c != 10 && c != 13)
            atteso.clear();
        else if (c == u'/' || c == u'\\')
            atteso = QStringLiteral("-");
        else if (c == u'&')
            atteso = QStringLiteral("e");
        else if (c == u'\'')
            atteso = QStringLiteral("&apos;");
        else if (c == u'"')
            atteso = QStringLiteral("&quot;");
        else if (c == u'<')
            atteso = QStringLiteral("&lt;");
        else if (c == u'>')
            atteso = QStringLiteral("&gt;");
        else if (c == 127)
            atteso = QStringLiteral("&#127;");
        EXPECT_EQ(TestoXml(QString(QStringLiteral("a") + QChar(c) + QStringLiteral("b"))), QStringLiteral("a") + atteso + QStringLiteral("b"))
            << int(c);
    }
}

TEST(TestoXml, SoloAsciiEAmpersandSoloNelleEntita)
{
    QString t = QString::fromUtf8("Società & C. “Ünïcødé” ’ € <x/> 𝄞 ") + QChar(0x0085) + QChar(u'\0');
    const QString r = TestoXml(t);
    for (const QChar c : r)
        EXPECT_TRUE(c.unicode() >= 32 && c.unicode() <= 126) << int(c.unicode());
    // Every ampersand opens an entity.
    for (qsizetype i = r.indexOf(u'&'); i >= 0; i = r.indexOf(u'&', i + 1)) {
        const QString resto = r.mid(i);
        EXPECT_TRUE(resto.startsWith("&apos;") || resto.startsWith("&quot;") || resto.startsWith("&gt;")
                    || resto.startsWith("&lt;") || resto.startsWith("&#"))
            << resto.toStdString();
    }
    EXPECT_TRUE(r.contains("&#119070;")); // one reference for the surrogate pair
    EXPECT_TRUE(r.contains("&#133;"));
}

TEST(TestoXml, SurrogatoIsolatoDiventaCarattereSostitutivo)
{
    QString t = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00);
    EXPECT_EQ(TestoXml(t), "a&#65533;b&#65533;");
    EXPECT_EQ(TestoXml(QString(QChar(0xFFFF))), "&#65533;");
}

TEST(PulisciTesto, BarreEControlli)
{
    const Caso casi[] = {
        {"", ""},
        {"31/12/2015", "31-12-2015"},
        {"dal 01/01/2015 al 31\\12\\2015", "dal 01-01-2015 al 31-12-2015"},
        {"</b> e &lt;/b> e a/b", "</b> e &lt;/b> e a-b"},
        {"###@####", "</"},
        {"@@@#@@@@", "&lt;/"},
        {"a\tb\nc\rd\x0B\x0C\x1B" "e", "a\tb\nc\rde"},
        // Nothing else is touched here.
        {"Rossi & Figli ’città’ <b>", "Rossi & Figli ’città’ <b>"},
    };
    for (const Caso& c : casi) {
        QString t = QString::fromUtf8(c.cIngresso);
        const QString r = PulisciTesto(t);
        EXPECT_EQ(r, QString::fromUtf8(c.cAtteso)) << c.cIngresso;
        EXPECT_EQ(t, r) << c.cIngresso;
    }
}

TEST(ErroreXml, IlLettoreParlaItaliano)
{
    // Each document stops the reader with an error of its own; the user reads it in Italian,
    // with the names from the document kept.
    const Caso casi[] = {
        {"<a><b>testo</b>", "fine del documento inattesa: il file è incompleto"},
        {"", "fine del documento inattesa: il file è incompleto"},
        {"<a><b></a>", "tag di chiusura diverso da quello di apertura"},
        {"<a/><b/>", "contenuto in più dopo la fine del documento"},
        {"<a>Rossi & Figli</a>", "trovato ' ' al posto del contenuto atteso"},
        {"<a>&sconosciuta;</a>", "entità 'sconosciuta' non dichiarata"},
        {"<x:a/>", "prefisso 'x' non dichiarato"},
        {"<a b='1' b='2'/>", "attributo 'b' ripetuto"},
        {"<?xml version='2.0'?><a/>", "versione XML non gestita"},
    };
    for (const Caso& c : casi) {
        QXmlStreamReader x(QByteArray(c.cIngresso));
        while (!x.atEnd())
            x.readNext();
        ASSERT_TRUE(x.hasError()) << c.cIngresso;
        EXPECT_EQ(DescrizioneErroreXml(x), QString::fromUtf8(c.cAtteso)) << c.cIngresso << " / " << x.errorString().toStdString();
    }

    // No error, no text; an error our own code raises stays as it was raised.
    QXmlStreamReader buono(QByteArrayLiteral("<a/>"));
    while (!buono.atEnd())
        buono.readNext();
    EXPECT_EQ(DescrizioneErroreXml(buono), QString());
    buono.raiseError(QStringLiteral("elemento radice non previsto"));
    EXPECT_EQ(DescrizioneErroreXml(buono), QStringLiteral("elemento radice non previsto"));
}

namespace {
std::string ErroreDi(const char* cDocumento)
{
    QXmlStreamReader x{QByteArray(cDocumento)};
    while (!x.atEnd())
        x.readNext();
    return x.hasError() ? DescrizioneErroreXml(x).toStdString() : std::string("(nessun errore)");
}
} // namespace

// The program runs with Qt's Italian translation: the reader's texts come translated (most of
// them; what the translation lacks comes in English) and the reason must reach the user all the
// same, in Italian, with the names from the document.
TEST(ErroreXml, ConLaTraduzioneDiQtLaRagioneResta)
{
    struct CasoTradotto {
        const char* cIngresso;
        const char* cSenzaTraduzione;
        const char* cConTraduzione;
    };
    const CasoTradotto casi[] = {
        {"<a><b></a>", "tag di chiusura diverso da quello di apertura", "apertura e chiusura del tag non corrispondenti"},
        {"<a>&sconosciuta;</a>", "entità 'sconosciuta' non dichiarata", "l'entità 'sconosciuta' non è stata dichiarata"},
        {"<a b='1' b='2'/>", "attributo 'b' ripetuto", "attributo 'b' ridefinito"},
        {"<a/><b/>", "contenuto in più dopo la fine del documento", "contenuti aggiuntivi alla fine del documento"},
        {"<x:a/>", "prefisso 'x' non dichiarato", "il prefisso 'x' del namespace non è stato dichiarato"},
        // Not in Qt's translation: the reader says it in English, the table in Italian.
        {"<a>Rossi & Figli</a>", "trovato ' ' al posto del contenuto atteso", "trovato ' ' al posto del contenuto atteso"},
    };
    for (const CasoTradotto& c : casi)
        EXPECT_EQ(ErroreDi(c.cIngresso), c.cSenzaTraduzione) << c.cIngresso;
    {
        qvtest::TraduzioneQt traduzione;
        ASSERT_TRUE(traduzione.Caricata()) << "Qt's Italian translation is not installed";
        for (const CasoTradotto& c : casi)
            EXPECT_EQ(ErroreDi(c.cIngresso), c.cConTraduzione) << c.cIngresso;
    }
    // Taken away again, the reader speaks English once more and the table answers.
    EXPECT_EQ(ErroreDi("<a><b></a>"), "tag di chiusura diverso da quello di apertura");
}
