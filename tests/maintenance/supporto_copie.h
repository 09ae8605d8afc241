#pragma once
// Shared by the backup and restore tests: a data folder with two companies and documents made
// by the program's builders, a temporary folder of the test's own, a scripted restore picker,
// and snapshots of folders (databases by their rows, other files by bytes and date).

#include "core/test_DittaInLinea.h"

#include "core/kxSistema.h"
#include "maintenance/CopieSicurezza.h"

#include <QDirIterator>
#include <QMap>

namespace qvtest {

// The restore's picker answered by script; records what it was offered.
class SceltaProva : public qv::SceltaRipristino {
public:
    SceltaProva() { qv::ImpostaSceltaRipristino(this); }
    ~SceltaProva() override { qv::ImpostaSceltaRipristino(nullptr); }
    QString ScegliArchivio() override
    {
        ++nArchivi;
        return cArchivio;
    }
    QList<int> ScegliGruppi(const QString&, const qv::ContenutoArchivio& c, const QList<bool>& p) override
    {
        offerti = c;
        presenti = p;
        if (lTutti) {
            QList<int> l;
            for (int i = 0; i < c.gruppi.size(); ++i)
                l << i;
            return l;
        }
        return scelti;
    }
    QString cArchivio;
    bool lTutti = true;
    QList<int> scelti;
    int nArchivi = 0;
    qv::ContenutoArchivio offerti;
    QList<bool> presenti;
};

// A folder's contents by relative path: folders as "<cartella>", databases by their rows,
// other files by their bytes; each file with its date to the second.
inline QMap<QString, QString> Istantanea(const QString& cCartella)
{
    QMap<QString, QString> m;
    QDirIterator it(cCartella, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString c = it.next();
        const QFileInfo fi(c);
        const QString cRelativo = QDir(cCartella).relativeFilePath(c);
        if (fi.isDir()) {
            m.insert(cRelativo, QStringLiteral("<cartella>"));
            continue;
        }
        QFile f(c);
        f.open(QIODevice::ReadOnly);
        const QByteArray b = f.readAll();
        const QString cContenuto = b.startsWith("SQLite format 3") ? RigheDatabase(c).join(u'\n') : QString::fromLatin1(b.toHex());
        m.insert(cRelativo, QString::number(fi.lastModified().toSecsSinceEpoch()) + u' ' + cContenuto);
    }
    return m;
}

// The paths whose contents differ between two snapshots, with both sides; empty when equal.
inline std::string Differenze(const QMap<QString, QString>& a, const QMap<QString, QString>& b)
{
    QStringList d;
    QStringList chiavi = a.keys() + b.keys();
    chiavi.removeDuplicates();
    chiavi.sort();
    for (const QString& k : chiavi)
        if (a.value(k, QStringLiteral("<manca>")) != b.value(k, QStringLiteral("<manca>")))
            d << k + QStringLiteral(": ") + a.value(k, QStringLiteral("<manca>")).left(300) + QStringLiteral("  <>  ") +
                     b.value(k, QStringLiteral("<manca>")).left(300);
    return d.join(u'\n').toStdString();
}

class DatiCopie : public ArchiviDitte {
protected:
    void SetUp() override
    {
        ArchiviDitte::SetUp();
        QDir().mkpath(cartella.File(QStringLiteral("tmp")));
        QDir().mkpath(cartella.File(QStringLiteral("copie")));
        qv::Percorso(qv::pTemporaneaBackup, QStringLiteral("-"));
        qv::StrutturaDatiStudio();
    }

    // Two companies with two years each, attachments, year documents and notes texts; the
    // standard documents with their catalogue and the user base texts. Each file dated apart.
    void CreaDati()
    {
        CreaDitta(QStringLiteral("123"), {QStringLiteral("2015"), QStringLiteral("2016")},
                  {{QStringLiteral("2015"), {QStringLiteral("Società Uno")}}, {QStringLiteral("2016"), {QStringLiteral("Uno")}}});
        CreaDitta(QStringLiteral("AB-1"), {QStringLiteral("2016")}, {{QStringLiteral("2016"), {QStringLiteral("Bar dell'Angolo, s.n.c.")}}});
        Catalogo(QStringLiteral("123"), QStringLiteral("Società Uno & C."));
        Catalogo(QStringLiteral("AB-1"), QStringLiteral("Bar dell'Angolo, s.n.c."));
        int n = 0;
        auto scrivi = [this, &n](const QString& cNome, const QByteArray& b) {
            const QString c = cartella.Scrivi(QStringLiteral("dati/") + cNome, b);
            ImpostaDataFile(c, QDateTime(QDate(2016, 3, 1), QTime(9, 30, 17)).addSecs(3607 * ++n));
        };
        scrivi(QStringLiteral("DIT/123/Allegati/bilancio.pdf"), QByteArray("%PDF-1.4\x00\xff", 10));
        scrivi(QStringLiteral("DIT/123/Documenti2015/verbale.rtf"), "{\\rtf1 verbale}");
        scrivi(QStringLiteral("DIT/123/Documenti2015/NI/A.1.txt"), "testo nota");
        scrivi(QStringLiteral("DIT/123/Documenti2016/vuoto.txt"), "");
        scrivi(QStringLiteral("DIT/AB-1/Documenti/lettera.rtf"), "{\\rtf1 lettera}");
        scrivi(QStringLiteral("DOC/modello.rtf"), "{\\rtf1 modello}");
        scrivi(QStringLiteral("DOC/NIUtente/base.txt"), "testo base utente");
        qv::StrutturaCatalogo(QStringLiteral("Catalogo"));
    }

    void Catalogo(const QString& cCodice, const QString& cNome)
    {
        ASSERT_TRUE(qv::ApriDatabase(qv::pDati, QStringLiteral("DatiStudio"), QStringLiteral("dbProva")));
        qv::EseguiSQL(QStringLiteral("dbProva"), QStringLiteral("INSERT INTO ElencoAziende (Codice, Descrizione, Chiave) VALUES (?, ?, ?)"),
                      {qv::FormattaCodice(cCodice, 16), cNome, qv::SoloAlfanumerici(cNome, true)});
        qv::ChiudiDatabase(QStringLiteral("dbProva"));
    }

    // The catalogue as code|name|key, in code order.
    QStringList ElencoAziende() const
    {
        QStringList r;
        for (const QString& c : RigheDatabase(qv::RisolviPercorso(cDati + QStringLiteral("DatiStudio.MDB"))))
            if (c.startsWith(QLatin1String("ElencoAziende:")))
                r << c.section(u'|', 1);
        return r;
    }

    QList<qv::RigaElencoAziende> Ditte() const
    {
        return {{true, QStringLiteral("123"), QStringLiteral("Società Uno & C.")},
                {true, QStringLiteral("AB-1"), QStringLiteral("Bar dell'Angolo, s.n.c.")}};
    }

    QString Copie() const { return cartella.File(QStringLiteral("copie/")); }
    QString Archivio() const { return Copie() + QStringLiteral("Quadrelvisto.KXB"); }

    bool Backup(bool lAzienda = true, bool lDocumenti = true)
    {
        return qv::EseguiCopiaDiSicurezza(QStringLiteral("Titolo"), Copie(), QStringLiteral("riga 1\r\nriga 2"), lAzienda,
                                          lDocumenti, Ditte());
    }

    // The data the user works on: companies and documents.
    QMap<QString, QString> Dati() const
    {
        QMap<QString, QString> m = Istantanea(cDati);
        m.removeIf([](const auto& v) { return v.key().compare(QLatin1String("DatiStudio.mdb"), Qt::CaseInsensitive) == 0; });
        return m;
    }

    SceltaProva scelta;

private:
    VariabileAmbiente m_tmpdir{"TMPDIR", cartella.File(QStringLiteral("tmp"))};
    VariabileAmbiente m_runtime{"XDG_RUNTIME_DIR", cartella.File(QStringLiteral("tmp"))};
};

} // namespace qvtest
