#include "imports/TupleDaIstanza.h"

#include "core/kxDatabase.h"
#include "imports/ValoriXbrl.h"
#include "core/kxRighe.h"

#include <QHash>


namespace qv {

namespace {


enum class Conversione {
    Testo,        // decoded, 100 characters
    Testo60,      // decoded, 60 characters
    Importo,
    Aliquota,     // a ratio stored as a percentage
    Data,
    TotaleAbb,    // an amount that also marks the row abridged
    Consistenza,  // closing column for the current period, opening column otherwise
};

struct Membro {
    const char* cNome;     // without the family's suffix
    const char* cColonna;
    Conversione conv;
};

using C = Conversione;

const QList<Membro> membriStrumenti = {
    {"DenominazioneAltriStrumentiFinanziariEmessiSocieta", "Denominazione", C::Testo},
    {"NumeroAltriStrumentiFinanziariEmessiSocieta", "Numero", C::Importo},
    {"CaratteristicheAltriStrumentiFinanziariEmessiSocieta", "Caratteristiche", C::Testo},
    {"DirittiPatrimonialiConcessiAltriStrumentiFinanziariEmessiSocieta", "Patrimoniali", C::Testo},
    {"DirittiPartecipativiConcessiAltriStrumentiFinanziariEmessiSocieta", "Partecipativi", C::Testo},
    {"PrincipaliCaratteristicheOperazioniRelativeAltriStrumentiFinanziariEmessiSocieta", "Principali", C::Testo},
};

const QList<Membro> membriAzioni = {
    {"DescrizioneAzioniEmesseSocietaCategorie", "Descrizione", C::Testo},
    {"ConsistenzaFinaleNumeroAzioniEmesseSocietaCategorie", "ConsistenzaFinaleNumero", C::Consistenza},
    {"ConsistenzaFinaleValoreNominaleAzioniEmesseSocietaCategorie", "ConsistenzaFinaleValore", C::Consistenza},
    {"AzioniSottoscritteEsercizioNumeroAzioniEmesseSocietaCategorie", "AzioniNumero", C::Importo},
    {"AzioniSottoscritteEsercizioValoreNominaleAzioniEmesseSocietaCategorie", "AzioniValore", C::Importo},
};

const QList<Membro> membriSoci = {
    {"ScadenzaQuotaFinanziamentoEffettuatoSoci", "DataFine", C::Data},
    {"QuotaScadenzaQuotaFinanziamentoEffettuatoSoci", "Quota", C::Importo},
    {"QuotaConClausolaPostergazioneScadenzaQuotaFinanziamentoEffettuatoSoci", "QuotaClausola", C::Importo},
};

// Both member sets whatever the kind.
const QList<Membro> membriElenco = {
    {"AreaGeograficaRicaviVenditePrestazioniAreaGeografica", "Descrizione", C::Testo},
    {"CategoriaAttivitaRicaviVenditePrestazioniCategoriaAttivita", "Descrizione", C::Testo},
    {"ValoreEsercizioCorrenteRicaviVenditePrestazioniAreaGeografica", "ValoreCorrente", C::Importo},
    {"ValoreEsercizioCorrenteRicaviVenditePrestazioniCategoriaAttivita", "ValoreCorrente", C::Importo},
};

const QList<Membro> membriDifferenze = {
    {"DescrizioneDifferenzeTemporanee", "Descrizione", C::Testo},
    {"ImportoTermineEsercizioPrecedenteDifferenzeTemporanee", "ImportoPrecedente", C::Importo},
    {"VariazioneVerificatasiEsercizioDifferenzeTemporanee", "Variazione", C::Importo},
    {"ImportoTermineEsercizioDifferenzeTemporanee", "ImportoAttuale", C::Importo},
    {"AliquotaIRESDifferenzeTemporanee", "IRESAliquota", C::Aliquota},
    {"EffettoFiscaleIRESDifferenzeTemporanee", "IRESEffetto", C::Importo},
    {"AliquotaIRAPDifferenzeTemporanee", "IRAPAliquota", C::Aliquota},
    {"EffettoFiscaleIRAPDifferenzeTemporanee", "IRAPEffetto", C::Importo},
};

const QList<Membro> membriCreditiCircolante = {
    {"AreaGeograficaCreditiIscrittiAttivoCircolanteAreaGeografica", "AreaGeografica", C::Testo},
    {"AreaGeograficaCreditiIscrittiAttivoCircolanteAreaGeograficaAbbreviato", "AreaGeografica", C::Testo},
    {"TotaleCreditiIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeograficaAbbreviato", "CreditiTotaleAbb", C::TotaleAbb},
    {"CreditiVersoClientiIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica", "CreditiClienti", C::Importo},
    {"CreditiVersoControllateIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica", "CreditiControllate", C::Importo},
    {"CreditiVersoCollegateIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica", "CreditiCollegate", C::Importo},
    {"CreditiVersoControllantiIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica", "CreditiControllanti", C::Importo},
    {"CreditiTributariIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica", "CreditiTributari", C::Importo},
    {"AttivitaImposteAnticipateIscritteAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica", "AttivitaImposte", C::Importo},
    {"CreditiVersoAltriIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica", "CreditiAltri", C::Importo},
    {"TotaleCreditiIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica", "CreditiTotale", C::Importo},
};

const QList<Membro> membriCreditiImmobilizzati = {
    {"AreaGeograficaCreditiImmobilizzatiAreaGeografica", "AreaGeografica", C::Testo},
    {"AreaGeograficaCreditiImmobilizzatiAreaGeograficaAbbreviato", "AreaGeografica", C::Testo},
    {"TotaleCreditiImmobilizzatiCreditiImmobilizzatiAreaGeograficaAbbreviato", "CreditiTotaleAbb", C::TotaleAbb},
    {"CreditiImmobilizzatiVersoControllateCreditiImmobilizzatiAreaGeografica", "CreditiControllate", C::Importo},
    {"CreditiImmobilizzatiVersoCollegateCreditiImmobilizzatiAreaGeografica", "CreditiCollegate", C::Importo},
    {"CreditiImmobilizzatiVersoControllantiCreditiImmobilizzatiAreaGeografica", "CreditiControllanti", C::Importo},
    {"CreditiImmobilizzatiVersoAltriCreditiImmobilizzatiAreaGeografica", "CreditiAltri", C::Importo},
    {"TotaleCreditiImmobilizzatiCreditiImmobilizzatiAreaGeografica", "CreditiTotale", C::Importo},
};

const QList<Membro> membriDebiti = {
    {"AreaGeograficaDebitiAreaGeografica", "AreaGeografica", C::Testo},
    {"AreaGeograficaDebitiAreaGeograficaAbbreviato", "AreaGeografica", C::Testo},
    {"TotaleDebitiDebitiAreaGeograficaAbbreviato", "DebitiTotaleAbb", C::TotaleAbb},
    {"ObbligazioniDebitiAreaGeografica", "Obbligazioni", C::Importo},
    {"ObbligazioniConvertibiliDebitiAreaGeografica", "ObbligazioniConvertibili", C::Importo},
    {"DebitiVersoSociFinanziamentiDebitiAreaGeografica", "DebitiSoci", C::Importo},
    {"DebitiVersoBancheDebitiAreaGeografica", "DebitiBanche", C::Importo},
    {"DebitiVersoAltriFinanziatoriDebitiAreaGeografica", "DebitiFinanziatori", C::Importo},
    {"AccontiDebitiAreaGeografica", "Acconti", C::Importo},
    {"DebitiVersoFornitoriDebitiAreaGeografica", "DebitiFornitori", C::Importo},
    {"DebitiRappresentatiTitoliCreditoDebitiAreaGeografica", "DebitiTitoli", C::Importo},
    {"DebitiVersoImpreseControllateDebitiAreaGeografica", "DebitiControllate", C::Importo},
    {"DebitiVersoImpreseCollegateDebitiAreaGeografica", "DebitiCollegate", C::Importo},
    {"DebitiVersoImpreseControllantiDebitiAreaGeografica", "DebitiControllanti", C::Importo},
    {"DebitiTributariDebitiAreaGeografica", "DebitiTributari", C::Importo},
    {"DebitiVersoIstitutiPrevidenzaSicurezzaSocialeDebitiAreaGeografica", "DebitiIstituti", C::Importo},
    {"AltriDebitiDebitiAreaGeografica", "DebitiAltri", C::Importo},
    {"DebitiDebitiAreaGeografica", "DebitiTotale", C::Importo},
};

const QList<Membro> membriPartecipazioni = {
    {"Denominazione", "RagioneSociale", C::Testo60},
    {"CittaStato", "Sede", C::Testo60},
    {"CapitaleEuro", "CapitaleSociale", C::Importo},
    {"UtilePerditaUltimoEsercizioEuro", "UtilePerditaEsercizio", C::Importo},
    {"PatrimonioNettoEuro", "PatrimonioNetto", C::Importo},
    {"QuotaPossedutaEuro", "QuoteAzioniPossedute", C::Importo},
    {"ValoreBilancioCorrispondenteCredito", "ValoreDiBilancio", C::Importo},
};

const QList<Membro> membriFairValue = {
    {"DescrizioneDettaglio", "Descrizione", C::Testo},
    {"ValoreContabileDettaglio", "Valore", C::Importo},
    {"FairValueDettaglio", "Fair", C::Importo},
};

const QList<Membro> membriVarieRiserve = {
    {"VarieAltreRiserveDescrizione", "Descrizione", C::Testo},
    {"VarieAltreRiserveImporto", "Importo", C::Importo},
};

const QList<Membro> membriDisponibilita = {
    {"DescrizioneDisponibilitaVarieAltreRiserve", "Descrizione", C::Testo},
    {"ImportoDisponibilitaVarieAltreRiserve", "ImportoDisponibilita", C::Importo},
    {"OrigineNaturaDisponibilitaVarieAltreRiserve", "OrigineNatura", C::Testo},
    {"PossibilitaUtilizzazioniDisponibilitaVarieAltreRiserve", "PossibilitaUtilizzazioni", C::Testo},
    {"QuotaDisponibileDisponibilitaVarieAltreRiserve", "QuotaDisponibile", C::Importo},
    {"RiepilogoUtilizzazioniEffettuateTrePrecedentiEserciziCoperturaPerditeDisponibilitaVarieAltreRiserve",
     "CoperturaPerdite", C::Importo},
    {"RiepilogoUtilizzazioniEffettuateTrePrecedentiEserciziAltreRagioniDisponibilitaVarieAltreRiserve",
     "AltreRagioni", C::Importo},
};

// How a family's rows are made: the kind column and value set on every new row, the suffix
// of its member names, the members.
struct Definizione {
    FamigliaTuple famiglia;
    QString cColonnaTipo;
    QVariant tipo;
    QString cSuffisso;
    const QList<Membro>* membri;
    bool lSoci = false;
};

const QList<Definizione>& Definizioni()
{
    static const QList<Definizione> d = [] {
        QList<Definizione> l;
        auto aggiungi = [&](const char* g, QStringList t, const char* tab, const char* colTipo, QVariant tipo,
                            QString suff, const QList<Membro>* m, bool soci = false) {
            l.append({{QLatin1String(g), std::move(t), QLatin1String(tab)}, QLatin1String(colTipo), std::move(tipo),
                      std::move(suff), m, soci});
        };
        aggiungi("STRUMENTI", {"AltriStrumentiFinanziariEmessiSocieta"}, "Strumenti", "", {}, {}, &membriStrumenti);
        aggiungi("AZIONI", {"AzioniEmesseSocietaCategorie"}, "Azioni", "", {}, {}, &membriAzioni);
        aggiungi("SOCI", {"QuotaFinanziamentoEffettuatoSoci"}, "Soci", "", {}, {}, &membriSoci, true);
        aggiungi("VENDITEAREA", {"RicaviVenditePrestazioniAreaGeografica"}, "NIElenco", "Tipo", 1, {}, &membriElenco);
        aggiungi("VENDITECATEGORIA", {"RicaviVenditePrestazioniCategoriaAttivita"}, "NIElenco", "Tipo", 2, {},
                 &membriElenco);
        int n = 0;
        for (const char* s : {"Deducibili", "Imponibili", "Escluse"}) {
            const QString suff = QLatin1String(s);
            aggiungi(("DIFFERENZE" + suff.toUpper()).toLatin1().constData(), {"DifferenzeTemporanee" + suff},
                     "NIDifferenze", "Tipo", ++n, suff, &membriDifferenze);
        }
        aggiungi("AREACREDITICIRCOLANTI",
                 {"CreditiIscrittiAttivoCircolanteAreaGeografica", "CreditiIscrittiAttivoCircolanteAreaGeograficaAbbreviato"},
                 "AreaCreditiCircolante", "", {}, {}, &membriCreditiCircolante);
        aggiungi("AREACREDITIIMMOBILIZZATI",
                 {"CreditiImmobilizzatiAreaGeografica", "CreditiImmobilizzatiAreaGeograficaAbbreviato"},
                 "AreaCreditiImmobilizzati", "", {}, {}, &membriCreditiImmobilizzati);
        aggiungi("AREADEBITI", {"DebitiAreaGeografica", "DebitiAreaGeograficaAbbreviato"}, "AreaDebiti", "", {}, {},
                 &membriDebiti);
        aggiungi("IMPRESACONTROLLATA", {"PartecipazioneImpresaControllata"}, "Partecipazioni", "Tipo", 1,
                 QStringLiteral("ImpresaControllata"), &membriPartecipazioni);
        aggiungi("IMPRESACOLLEGATA", {"PartecipazioneImpresaCollegata"}, "Partecipazioni", "Tipo", 2,
                 QStringLiteral("ImpresaCollegata"), &membriPartecipazioni);
        const char* mastri[] = {"PartecipazioniImpreseControllanti", "PartecipazioniAltreImprese",
                                "CreditiVersoImpreseControllate",    "CreditiVersoImpreseCollegate",
                                "CreditiVersoImpreseControllanti",   "CreditiVersoAltri",
                                "AltriTitoli"};
        n = 0;
        for (const char* m : mastri) {
            const QString mastro = QLatin1String(m);
            aggiungi(("FV" + QString::number(++n)).toLatin1().constData(), {"Dettaglio" + mastro}, "ValueDettagli",
                     "MastroImmobilizzazioni", mastro, mastro, &membriFairValue);
        }
        const QString abb = QStringLiteral("ImmobilizzazioniFinanziarieAbbreviato");
        aggiungi("VALUEIMMOBILIZZAZIONI", {"Dettaglio" + abb}, "ValueDettagli", "MastroImmobilizzazioni", abb, abb,
                 &membriFairValue);
        aggiungi("VARIEALTRERISERVE", {"VarieAltreRiserve"}, "VarieAltreRiserve", "NumeroScheda", 221, {},
                 &membriVarieRiserve);
        aggiungi("DISPVARIEALTRERISERVE", {"DisponibilitaVarieAltreRiserve"}, "VarieAltreRiserve",
                 "NumeroSchedaDisponibilita", 222, {}, &membriDisponibilita);
        return l;
    }();
    return d;
}

const Definizione* DefinizioneDi(const QString& cGruppo)
{
    for (const Definizione& d : Definizioni())
        if (d.famiglia.cGruppo.compare(cGruppo, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

// The row of one tuple: columns and values in the order they were set; a later value of the
// same column replaces the earlier one.
class Riga {
public:
    void Imposta(const QString& cColonna, const QVariant& v)
    {
        const qsizetype i = m_colonne.indexOf(cColonna);
        if (i >= 0) {
            m_valori[i] = v;
        } else {
            m_colonne << cColonna;
            m_valori << v;
        }
    }
    void Inserisci(const QString& db, const QString& cTabella) const
    {
        const QString cSegnaposti = QStringList(m_colonne.size(), QStringLiteral("?")).join(u',');
        EseguiSQL(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(cTabella, m_colonne.join(u','), cSegnaposti),
                  m_valori);
    }
    bool Vuota() const { return m_colonne.isEmpty(); }

private:
    QStringList m_colonne;
    QVariantList m_valori;
};

void ImpostaMembro(Riga& riga, const Membro& m, const FattoXbrl& f, const PeriodiXbrl& p)
{
    const QString c = QLatin1String(m.cColonna);
    switch (m.conv) {
    case C::Testo:
        riga.Imposta(c, TestoImportato(f.cValore, 100));
        break;
    case C::Testo60:
        riga.Imposta(c, TestoImportato(f.cValore, 60));
        break;
    case C::Importo:
        riga.Imposta(c, QVariant::fromValue(NumeroElemento(f.cNome, f.cValore)));
        break;
    case C::Aliquota:
        riga.Imposta(c, QVariant::fromValue(PercentualeElemento(f.cNome, f.cValore)));
        break;
    case C::Data: {
        const QDate d = DataElemento(f.cNome, f.cValore);
        riga.Imposta(c, d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant());
        break;
    }
    case C::TotaleAbb:
        riga.Imposta(c, QVariant::fromValue(NumeroElemento(f.cNome, f.cValore)));
        riga.Imposta(QStringLiteral("Abbreviato"), 1);
        break;
    case C::Consistenza: {
        const bool lAttuale = !f.cContesto.isEmpty() &&
                              (f.cContesto == p.cIstanteAttuale || f.cContesto == p.cDurataAttuale);
        riga.Imposta(lAttuale ? c : QString(c).replace(QStringLiteral("Finale"), QStringLiteral("Iniziale")),
                     QVariant::fromValue(NumeroElemento(f.cNome, f.cValore)));
        break;
    }
    }
}

qint64 ContaRighe(const QString& db, const QString& cTabella)
{
    return LeggiRighe(db, QStringLiteral("SELECT count(*) FROM %1").arg(cTabella)).value(0).value(0).toLongLong();
}

void ImportaRiga(const QString& db, const Definizione& d, const TuplaXbrl& t, const PeriodiXbrl& p)
{
    Riga riga;
    if (!d.cColonnaTipo.isEmpty())
        riga.Imposta(d.cColonnaTipo, d.tipo);
    if (d.lSoci) {
        const qint64 n = ContaRighe(db, d.famiglia.cTabella) + 1;
        riga.Imposta(QStringLiteral("NumeroOrdine"), n);
        riga.Imposta(QStringLiteral("RagioneSociale"), QStringLiteral("Socio n. %1 importato automaticamente").arg(n));
    }
    for (const Membro& m : *d.membri) {
        const QString cNome = QLatin1String(m.cNome) + d.cSuffisso;
        int nLetti = 0;
        const int nMassimo = m.conv == C::Consistenza ? 2 : 1;
        for (const FattoXbrl& f : t.aMembri) {
            if (f.cNome != cNome)
                continue;
            ImpostaMembro(riga, m, f, p);
            if (++nLetti == nMassimo)
                break;
        }
    }
    if (riga.Vuota())
        EseguiSQL(db, QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(d.famiglia.cTabella));
    else
        riga.Inserisci(db, d.famiglia.cTabella);
}

} // namespace

const FamigliaTuple* FamigliaDiGruppo(const QString& cGruppo)
{
    const Definizione* d = DefinizioneDi(cGruppo);
    return d ? &d->famiglia : nullptr;
}

bool ImportaTuple(const IstanzaLetta& x, const QString& db, const QString& cGruppo, const QString& cTupla, QString* pErrore)
{
    const Definizione* d = DefinizioneDi(cGruppo);
    if (!d)
        return true;
    if (!d->famiglia.tuple.contains(cTupla))
        return true;
    return EsitoImportazione(pErrore, [&] {
        for (const TuplaXbrl& t : x.Tuple(cTupla))
            ImportaRiga(db, *d, t, x.Periodi());
    });
}

bool ImportaTutteLeTuple(const IstanzaLetta& x, const QString& db, QString* pErrore)
{
    QHash<QString, const Definizione*> perNome;
    for (const Definizione& d : Definizioni())
        for (const QString& t : d.famiglia.tuple)
            perNome.insert(t, &d);
    return EsitoImportazione(pErrore, [&] {
        for (const TuplaXbrl& t : x.TutteLeTuple())
            if (const Definizione* d = perNome.value(t.cNome))
                ImportaRiga(db, *d, t, x.Periodi());
    });
}

bool ImportaNonDistribuibile(const QString& db, const QString& cCodTagTo, const QString& cValore, QString* pErrore)
{
    return EsitoImportazione(pErrore, [&] {
        const QVariant v = QVariant::fromValue(NumeroElemento(cCodTagTo, cValore));
        const QList<QVariantList> r = LeggiRighe(
            db,
            QStringLiteral("SELECT ID FROM NIEccezioni WHERE CodTagTo = ? AND NumeroScheda = 63 ORDER BY ID DESC LIMIT 1"),
            {cCodTagTo});
        if (r.isEmpty())
            EseguiSQL(db, QStringLiteral("INSERT INTO NIEccezioni (CodTagTo, NumeroScheda, Importo) VALUES (?, 63, ?)"),
                      {cCodTagTo, v});
        else
            EseguiSQL(db, QStringLiteral("UPDATE NIEccezioni SET Importo = ? WHERE ID = ?"), {v, r.first().value(0)});
    });
}

} // namespace qv
