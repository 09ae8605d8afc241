// The schedule definitions against the schema and the shipped tag catalogue: every line of the
// opening table reaches a member of its own family, every list reads columns its table has
// with a fitting type, every list belongs to one member, and every tag a member names is in
// the catalogue or listed below as unreachable.
#include "core/schema/Dichiarazioni.h"
#include "notes/schedules/DefinizioniSchede.h"
#include "notes/schedules/MembriSchede.h"
#include "supporto_schede.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The names the shipped catalogue lacks: the 2015 elements, and the abridged associates' row.
QStringList TagIrraggiungibili()
{
    return qvtest::ElementiSoloDel2015()
           << "DettagliPartecipazioniImpreseCollegatePosseduteDirettamenteTramiteSocietaFiduciariaInterpostaPersonaAbbreviatoProspetto";
}

QSet<QString> TagDelCatalogo()
{
    QSet<QString> s;
    QFile f(QStringLiteral(QV_FIXTURES "/../../resources/Tabelle/_TagNI.csv"));
    if (!f.open(QIODevice::ReadOnly))
        return s;
    f.readLine();
    while (!f.atEnd())
        s.insert(QString::fromUtf8(f.readLine()).section(u',', 1, 1));
    return s;
}

// Whether a column of type t can keep a value of kind v.
bool TipoAdatto(TipoValore v, TipoJet t)
{
    switch (v) {
    case TipoValore::Testo:
        return t == TipoJet::Testo || t == TipoJet::Memo;
    case TipoValore::Data:
        return t == TipoJet::DataOra;
    case TipoValore::Importo:
    case TipoValore::Azioni:
    case TipoValore::Numero:
    case TipoValore::Aliquota:
        return t == TipoJet::Currency;
    }
    return false;
}

} // namespace

TEST(DefinizioniSchede, OgniNumeroHaUnMembroDellaSuaFamiglia)
{
    int nPrecedente = 0;
    for (const VoceApertura& v : TabellaAperturaSchede()) {
        SCOPED_TRACE(v.nScheda);
        EXPECT_GT(v.nScheda, nPrecedente) << "numeri in ordine, una riga per numero";
        nPrecedente = v.nScheda;
        const MembroScheda* m = MembroDiNome(v.cMembro);
        ASSERT_NE(m, nullptr) << v.cMembro.toStdString();
        EXPECT_EQ(m->famiglia, v.famiglia) << v.cMembro.toStdString();
    }
    QSet<QString> nomi;
    for (const MembroScheda& m : MembriSchede()) {
        EXPECT_FALSE(nomi.contains(m.cNome)) << m.cNome.toStdString();
        nomi.insert(m.cNome);
        EXPECT_TRUE(m.cForm.startsWith(QStringLiteral("frm"))) << m.cNome.toStdString();
        // A list schedule or register names a declared table; the others no table.
        EXPECT_EQ(m.famiglia == FamigliaScheda::Elenco, CercaTabellaDichiarata(m.cTabella) != nullptr) << m.cNome.toStdString();
    }
}

TEST(DefinizioniSchede, ElenchiSulloSchemaEUnMembroPerElenco)
{
    QSet<QString> tuple;
    for (const ElencoScheda& e : ElenchiSchede()) {
        SCOPED_TRACE(e.tupla.cNome.toStdString());
        EXPECT_FALSE(tuple.contains(e.tupla.cNome));
        tuple.insert(e.tupla.cNome);
        const TabellaDichiarata* t = CercaTabellaDichiarata(e.cTabella);
        ASSERT_NE(t, nullptr);
        for (const QString& c : {e.cColonnaTipo, e.cScelta})
            EXPECT_TRUE(c.isEmpty() || t->Campo(c)) << c.toStdString();
        EXPECT_EQ(e.cColonnaTipo.isEmpty(), !e.tipo.isValid());
        for (const ElementoColonna& f : e.tupla.figli) {
            const CampoDichiarato* c = t->Campo(f.cColonna);
            ASSERT_NE(c, nullptr) << f.cColonna.toStdString();
            EXPECT_TRUE(TipoAdatto(f.tipo, c->tipo)) << f.cColonna.toStdString();
        }
        // An element holds two columns only at two periods.
        for (qsizetype i = 0; i < e.tupla.figli.size(); ++i)
            for (qsizetype j = i + 1; j < e.tupla.figli.size(); ++j) {
                if (e.tupla.figli[i].cElemento == e.tupla.figli[j].cElemento) {
                    EXPECT_NE(e.tupla.figli[i].periodo, e.tupla.figli[j].periodo) << e.tupla.figli[i].cElemento.toStdString();
                }
            }
        for (const TotaleElenco& s : e.totali) {
            ASSERT_LT(s.nFiglio, e.tupla.figli.size());
            EXPECT_NE(e.tupla.figli.at(s.nFiglio).tipo, TipoValore::Testo) << s.cElemento.toStdString();
        }
        int nMembri = 0;
        for (const MembroScheda& m : MembriSchede())
            nMembri += int(m.Elenchi().contains(&e));
        EXPECT_EQ(nMembri, 1);
    }
}

TEST(DefinizioniSchede, TagDeiMembriNelCatalogo)
{
    const QSet<QString> catalogo = TagDelCatalogo();
    ASSERT_GT(catalogo.size(), 1500);
    QStringList assenti;
    for (const MembroScheda& m : MembriSchede())
        for (const QString& t : m.Tag())
            if (!catalogo.contains(t))
                assenti << t;
    QStringList attesi = TagIrraggiungibili();
    attesi.sort();
    assenti.sort();
    EXPECT_EQ(assenti.join(u'\n').toStdString(), attesi.join(u'\n').toStdString());
}
