#pragma once
// Shared by the tests of the company in line and of the catalogue rebuild: a data folder with
// companies made by the program's own builders, a main window that records what it is told,
// and a settings file of the test's own.

#include "test_Database.h"

#include "core/InterfacciaPrincipale.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMigrazioni.h"
#include "core/mDittaInLinea.h"
#include "core/mStruttureMDB.h"
#include "platform/RegistroSistema.h"
#include "platform/kxFile.h"

#include <QDir>

namespace qvtest {

// The main window as the company-in-line code sees it.
class PrincipaleRegistra : public qv::InterfacciaPrincipale {
public:
    PrincipaleRegistra() { qv::ImpostaPrincipale(this); }
    ~PrincipaleRegistra() override { qv::ImpostaPrincipale(nullptr); }
    void AttivaOpzione(int nKey, bool lAbilita) override
    {
        if (nKey == 0)
            lComandiDitta = lAbilita;
    }
    void AggiungiRecente(const QString& cVoce) override { recenti.prepend(cVoce); }
    void DisplayMRUList() override { ++nMostraRecenti; }
    QString VoceRecente(int n) const override { return recenti.value(n - 1); }
    void AggiornaBarraStato() override
    {
        // What the status bar would show: the record as it stands at the refresh.
        barra << (qv::DittaInLinea().InLinea() ? qv::DittaInLinea().cDittaCodice : QStringLiteral("<nessuna>"));
    }
    void AbilitaFinestra(bool lAbilita) override { lAbilitata = lAbilita; }

    bool lComandiDitta = false;
    bool lAbilitata = true;
    QStringList recenti;
    int nMostraRecenti = 0;
    QStringList barra;
};

class ArchiviDitte : public BaseDati {
protected:
    void SetUp() override
    {
        cDati = cartella.Percorso() + QStringLiteral("dati/");
        cDit = cDati + QStringLiteral("DIT/");
        QDir().mkpath(cDit);
        qv::Percorso(qv::pProgramma, cartella.Percorso() + QStringLiteral("prog/"));
        qv::Percorso(qv::pDati, cDati);
        qv::Percorso(qv::pDit, cDit);
        qv::Percorso(qv::pDoc, cDati + QStringLiteral("DOC/"));
        qv::Percorso(qv::pNIUtente, cDati + QStringLiteral("DOC/NIUtente/"));
        qv::InstallaMigrazioni();
    }

    // A company made by the builders: its general database listing anni (start and end of
    // the calendar year), and for each year of righe a year database whose DatiDitta holds
    // one row per name given (empty list: no row).
    void CreaDitta(const QString& cCodice, const QStringList& anni, const QHash<QString, QStringList>& righe)
    {
        ASSERT_TRUE(qv::StrutturaDatiGenerali(cCodice, QStringLiteral("DatiGenerali"), false));
        for (const QString& a : anni)
            Esegui(cCodice, QStringLiteral("DatiGenerali"),
                   QStringLiteral("INSERT INTO ElencoEsercizi (Codice, InizioEsercizio, FineEsercizio, PeriodoLiquidazione) "
                                  "VALUES (?, ?, ?, 0)"),
                   {a, QDate(a.left(4).toInt(), 1, 1), QDate(a.left(4).toInt(), 12, 31)});
        for (auto it = righe.cbegin(); it != righe.cend(); ++it) {
            ASSERT_TRUE(qv::StrutturaEsercizio(it.key(), QStringLiteral("Esercizio"), true, false, false));
            const int nAnno = it.key().left(4).toInt();
            int n = 0;
            for (const QString& cNome : it.value()) {
                // Every further row has its own dates, to tell the rows apart.
                Esegui(cCodice, QStringLiteral("Esercizio") + it.key(),
                       QStringLiteral("INSERT INTO DatiDitta (RagioneSociale, InizioEsercizio, FineEsercizio) VALUES (?, ?, ?)"),
                       {cNome, QDate(nAnno, 1, 1).addMonths(n), QDate(nAnno, 12, 31).addDays(-n)});
                ++n;
            }
        }
    }

    // Runs a statement on a database of a company, outside the connections under test.
    void Esegui(const QString& cCodice, const QString& cArchivio, const QString& cSql, const QVariantList& valori = {})
    {
        ASSERT_TRUE(qv::ApriDatabase(qv::pDit, cArchivio, QStringLiteral("dbProva"), cDit + cCodice + u'/'));
        qv::EseguiSQL(QStringLiteral("dbProva"), cSql, valori);
        qv::ChiudiDatabase(QStringLiteral("dbProva"));
    }

    QString Registro(const QString& cNome) const { return qv::LeggiRegistro(cNome).toString(); }

    QString cDati;
    QString cDit;
    PrincipaleRegistra principale;
    ImpostazioniProva impostazioni{cartella.File("Quadrelvisto.ini")};
    StatoGlobale stato;
};

} // namespace qvtest
