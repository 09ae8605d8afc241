#include "imports/BilancioDaIstanza.h"

#include "core/kxDatabase.h"
#include "imports/ValoriXbrl.h"
#include "xbrl/FattiDatiAnagrafici.h"
#include "core/kxRighe.h"

namespace qv {

namespace {


// The concept of a chart's element name ("itcc-ci:TotaleAttivo" gives "TotaleAttivo").
QString Concetto(const QString& cXbrl)
{
    const QString t = cXbrl.trimmed();
    return t.mid(t.indexOf(u':') + 1);
}

bool Vero(const QString& cValore)
{
    return cValore.trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
}

// The amount of a concept for the period in units; empty when the instance has no fact for it.
std::optional<Importo> ImportoPeriodo(const IstanzaLetta& x, const QString& cConcetto, bool lAttuale)
{
    const QString v = x.ValorePeriodo(cConcetto, lAttuale);
    if (v.trimmed().isEmpty())
        return std::nullopt;
    return UnitaElemento(cConcetto, v);
}

QString Colonna(bool lAttuale)
{
    return lAttuale ? QStringLiteral("ImportoAnnoAttuale") : QStringLiteral("ImportoAnnoPrecedente");
}

void ScriviImporto(const QString& db, bool lAttuale, const QString& cCodice, Importo v)
{
    EseguiSQL(db, QStringLiteral("UPDATE BilancioUfficiale SET %1 = ? WHERE codPianoContiCee = ?").arg(Colonna(lAttuale)),
              {QVariant::fromValue(v), cCodice});
}

// Deferred and prepaid taxes with the signs that make the parts add up to the total (income
// from tax consolidation subtracted): taken
// positive the parts exceed the total by twice the one that must be negative (or both).
// Empty when the amounts as read already add up.
std::optional<std::pair<Importo, Importo>> SegniImposte(Importo t, Importo c, Importo d, Importo a, Importo p)
{
    if (c + d + a - p == t)
        return std::nullopt;
    Importo dd = d.Assoluto(), aa = a.Assoluto();
    if (c + dd + aa - p != t) {
        const Importo eccesso = c + dd + aa - p - t;  // twice z, exact in ten-thousandths
        const auto doppio = [](Importo v) { return v + v; };
        if (eccesso == doppio(dd))
            dd = -dd;
        else if (eccesso == doppio(aa))
            aa = -aa;
        else if (eccesso == doppio(dd + aa)) {
            dd = -dd;
            aa = -aa;
        } else {
            dd = d;
            aa = a;
        }
    }
    return std::pair{dd, aa};
}

// The ATECO code as the company form keeps it: its digits, without the dots ("46.90.00" gives
// "469000").
QVariant Ateco(const QString& cValore)
{
    QString c = TestoImportato(cValore, 60);
    c.removeIf([](QChar ch) { return ch < u'0' || ch > u'9'; });
    return c.left(6);
}

} // namespace

bool ImportaSedi(const IstanzaLetta& x, const QString& db, QString* pErrore)
{
    return EsitoImportazione(pErrore, [&] {
        EseguiSQL(db, QStringLiteral("DELETE FROM DatiDittaSedi"));
        const SedeLetta s = LeggiSede(DecodificaTestoXml(x.Valore(QStringLiteral("DatiAnagraficiSede"))));
        EseguiSQL(db, QStringLiteral("INSERT INTO DatiDittaSedi (TipoSede, Indirizzo, CAP, Comune, Provincia, RecapitoPostale) "
                                     "VALUES (0, ?, ?, ?, ?, 1)"),
                  {s.cIndirizzo.left(35), s.cCap, s.cComune.left(40), s.cProvincia});
    });
}

bool ImportaDatiCee(const IstanzaLetta& x, const QString& db, bool* pAbbreviato, QString* pErrore)
{
    return EsitoImportazione(pErrore, [&] {
        auto valore = [&](const char* c) { return x.Valore(QLatin1String(c)); };
        auto testo = [&](const char* c, int n) { return QVariant(TestoImportato(valore(c), n)); };
        auto flag = [&](const char* c) { return QVariant(Vero(valore(c)) ? 1 : 0); };
        auto numero = [&](const char* c) { return NumeroElemento(QLatin1String(c), valore(c)); };

        const Importo capitale =
            UnitaElemento(QStringLiteral("DatiAnagraficiCapitaleSociale"), valore("DatiAnagraficiCapitaleSociale"));
        const bool lVersato = Vero(valore("DatiAnagraficiCapitaleSocialeInteramenteVersato"));
        const bool lAbbreviato = x.TipoIstanza() == u"Abbreviato";
        const QVariantList v = {
            QVariant::fromValue(capitale),
            QVariant::fromValue(lVersato ? capitale : Importo()),
            testo("DatiAnagraficiCodiceCciaa", 30),
            QVariant::fromValue(numero("DatiAnagraficiNumeroRea")),
            testo("DatiAnagraficiFormaGiuridica", 50),
            Ateco(valore("DatiAnagraficiSettoreAttivitaPrevalenteAteco")),
            flag("DatiAnagraficiAppartenenzaGruppo"),
            testo("DatiAnagraficiDenominazioneSocietaCapogruppo", 50),
            testo("DatiAnagraficiPaeseCapogruppo", 50),
            flag("DatiAnagraficiSocietaLiquidazione"),
            flag("DatiAnagraficiSocietaConSocioUnico"),
            flag("DatiAnagraficiSocietaSottopostaAltruiAttivitaDirezioneCoordinamento"),
            testo("DatiAnagraficiDenominazioneSocietaEnteEsercitaAttivitaDirezioneCoordinamento", 60),
            testo("DatiAnagraficiNumeroIscrizioneAlboCooperative", 20),
            lAbbreviato ? 1 : 0,
        };
        const QString cColonne = QStringLiteral(
            "CapitaleSociale, CapitaleVersato, Rea, ReaNumero, FormaGiuridica, Ateco2007, AppartenenzaGruppo, "
            "SocietaCapogruppo, PaeseCapogruppo, SocietaLiquidazione, SocietaSocioUnico, SocietaAltruiAttivita, "
            "DenominazioneSocietaEnte, NumeroAlboCooperative, BilancioAbbreviato");
        const QList<QVariantList> prima =
            LeggiRighe(db, QStringLiteral("SELECT ID FROM DatiDittaCee ORDER BY ID LIMIT 1"));
        if (prima.isEmpty()) {
            EseguiSQL(db, QStringLiteral("INSERT INTO DatiDittaCee (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                              .arg(cColonne),
                      v);
        } else {
            QString cSet = cColonne;
            cSet.replace(QStringLiteral(", "), QStringLiteral(" = ?, ")).append(QStringLiteral(" = ?"));
            EseguiSQL(db, QStringLiteral("UPDATE DatiDittaCee SET %1 WHERE ID = ?").arg(cSet),
                      QVariantList(v) << prima.first().value(0));
        }
        if (pAbbreviato)
            *pAbbreviato = lAbbreviato;
    });
}

bool ImportaValoriBilancio(const IstanzaLetta& x, const QString& db, bool lAbbreviato, bool lAttuale, QString* pErrore)
{
    return EsitoImportazione(pErrore, [&] {
        const QString cCodice = lAbbreviato ? QStringLiteral("CodiceCEEAbb") : QStringLiteral("CodiceCEE");
        if (LeggiRighe(db, QStringLiteral("SELECT 1 FROM BilancioUfficiale LIMIT 1")).isEmpty())
            EseguiSQL(db, QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee) "
                                         "SELECT CodiceCEE FROM PianoContiCEE ORDER BY CodiceCEE"));

        // Every amount is read before the first write, so a bad value changes nothing.
        QList<std::pair<QString, Importo>> importi;
        const QList<QVariantList> piano = LeggiRighe(
            db,
            QStringLiteral("SELECT %1, Xbrl FROM PianoContiCEE WHERE ifnull(%1, '') <> '' ORDER BY CodiceCEE").arg(cCodice));
        for (const QVariantList& r : piano) {
            const QString c = Concetto(r.value(1).toString());
            if (c.isEmpty())
                continue;
            if (const auto v = ImportoPeriodo(x, c, lAttuale))
                importi.append({r.value(0).toString(), *v});
        }

        // Exchange result: a gain on one line, a loss (or nothing) on the other.
        if (const auto v = ImportoPeriodo(x, QStringLiteral("ProventiOneriFinanziariUtiliPerditeCambi"), lAttuale)) {
            if (*v > Importo())
                importi.append({QStringLiteral("EC.C.17-BIS.1"), *v});
            else
                importi.append({QStringLiteral("EC.C.17-BIS.2"), v->Assoluto()});
        }

        const QString cImposte = QStringLiteral("ImposteRedditoEsercizioCorrentiDifferiteAnticipate");
        auto imposta = [&](const char* c) {
            return ImportoPeriodo(x, cImposte + QLatin1String(c), lAttuale).value_or(Importo());
        };
        if (const auto s = SegniImposte(imposta("TotaleImposteRedditoEsercizioCorrentiDifferiteAnticipate"),
                                        imposta("ImposteCorrenti"), imposta("ImposteDifferite"),
                                        imposta("ImposteAnticipate"),
                                        imposta("ProventiOneriAdesioneRegimeConsolidatoFiscaleTrasparenzaFiscale"))) {
            importi.append({QStringLiteral("E.22.b"), s->first});
            importi.append({QStringLiteral("E.22.c"), s->second});
        }

        if (const auto v = ImportoPeriodo(x, QStringLiteral("TrattamentoFineRapportoLavoroSubordinato"), lAttuale))
            importi.append({QStringLiteral("PA.C.I"), *v});

        EseguiSQL(db, QStringLiteral("UPDATE BilancioUfficiale SET %1 = 0 WHERE codPianoContiCee IN "
                                     "(SELECT %2 FROM PianoContiCEE)")
                          .arg(Colonna(lAttuale), cCodice));
        for (const auto& [c, v] : importi)
            ScriviImporto(db, lAttuale, c, v);
    });
}

} // namespace qv
