#pragma once
// The schedules by family. A schedule is a member of one family (tagged value page, movement
// schedule, line schedule, list schedule or register, template-line grid), whose engine opens
// any member from its definition. The opening table says, per schedule number of the notes,
// the family, the member and the parameters it opens with. A new schedule is one member
// definition and one line of the table.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace qv {

struct ElencoScheda;

enum class FamigliaScheda {
    PaginaValori,    // tagged value page
    Movimenti,       // movement schedule
    Righe,           // line schedule
    Elenco,          // list schedule or register
    GrigliaModello,  // template-line grid
};

// The families, in the order above.
const QList<FamigliaScheda>& Famiglie();

// What a member receives of the notes row it is opened from.
enum class ValoreRiga { Nessuno, CodiceCee, Tag };

// A parameter a member opens with.
struct ParametroApertura {
    QString cNome;
    QVariant vValore;  // QString for Mastro, Filtro and Tipo; qint16 for TipoElenco, TipoDifferenze, Metodo

    bool operator==(const ParametroApertura&) const = default;
};

// A parameter whose value the notes row's tag chooses: the value of the first tag equal to
// the row's, else cAltro.
struct ParametroDaTag {
    QString cNome;
    QList<std::pair<QString, QString>> valori;
    QString cAltro;
};

// One member: what its family's engine needs to open it.
struct MembroScheda {
    QString cNome;                 // unique among the members
    FamigliaScheda famiglia = FamigliaScheda::PaginaValori;
    QString cForm;                 // the window's name, as the dispatcher and design mode show it
    ValoreRiga valore = ValoreRiga::Nessuno;
    QString cTabella;              // a list schedule or register: its table
    QVariant tipo;                 // with cTabella: the kind of its list (invalid: every list of the table)
    QList<ParametroDaTag> parametriDaTag;

    // The lists of the table it edits.
    QList<const ElencoScheda*> Elenchi() const;
    // The tags the member names: those that choose its parameters and its lists' elements.
    QStringList Tag() const;
    // The parameters the row's tag chooses.
    QList<ParametroApertura> ParametriDelTag(const QString& cTag) const;
};

// One line of the opening table.
struct VoceApertura {
    int nScheda = 0;
    FamigliaScheda famiglia = FamigliaScheda::PaginaValori;
    QString cMembro;
    QList<ParametroApertura> aParametri;
};

// Every member, built-in ones first.
const QList<MembroScheda>& MembriSchede();
// The member named cNome; nullptr when none. Valid until the members change.
const MembroScheda* MembroDiNome(const QString& cNome);
// The members whose window is cForm.
QList<const MembroScheda*> MembriDelForm(const QString& cForm);

// The opening table, in schedule order.
const QList<VoceApertura>& TabellaAperturaSchede();
// The line of a schedule number; nullptr when the number opens nothing. Valid until the
// table changes.
const VoceApertura* VoceAperturaScheda(int nScheda);
// The number an abridged company opens for schedule nScheda: the abridged list of the same
// rows where there is one (the 2018 catalogue gives both layouts the same table), else nScheda.
int SchedaAbbreviata(int nScheda);
// The lines that open members of the window cForm, in schedule order.
QList<const VoceApertura*> VociDelForm(const QString& cForm);

// A member added (or replaced, by name) at run time, and a line added (or replaced, by
// number); the tests' fixtures use them, and remove what they added.
void AggiungiMembroScheda(const MembroScheda& m);
void RimuoviMembroScheda(const QString& cNome);
void AggiungiVoceApertura(const VoceApertura& v);
void RimuoviVoceApertura(int nScheda);

} // namespace qv
