// The restore's picker of groups: what it shows of a set and which groups it gives back.
#include <gtest/gtest.h>

#include "maintenance/frmSceltaCopia.h"

#include <QLabel>
#include <QListWidget>
#include <QScrollBar>

using namespace qv;

// The flags {false, true, false} line up with the three groups. Only the second group's row gets
// the " - sostituisce i dati presenti" suffix, so the third argument decides which groups carry
// the replacing note.
TEST(SceltaCopia, MostraIGruppiERestituisceQuelliSpuntati)
{
    ContenutoArchivio c;
    c.cTitolo = QStringLiteral("Backup azienda (con tutti gli esercizi)");
    c.cNote = QStringLiteral("Azienda A; Azienda B");
    c.gruppi = {{QStringLiteral("Documenti standard"), QString(), {}},
                {QStringLiteral("Azienda A Alfa (tutti gli esercizi)"), QStringLiteral("A"), {}},
                {QStringLiteral("Azienda B Beta (tutti gli esercizi)"), QStringLiteral("B"), {}}};
    frmSceltaCopia f(QStringLiteral("/copie/Quadrelvisto.KXB"), c, {false, true, false});

    QStringList righe;
    for (int i = 0; i < f.lstGruppi()->count(); ++i)
        righe << f.lstGruppi()->item(i)->text();
    EXPECT_EQ(righe, QStringList({"Documenti standard", "Azienda A Alfa (tutti gli esercizi) - sostituisce i dati presenti",
                                  "Azienda B Beta (tutti gli esercizi)"}));
    const QString cInfo = f.findChild<QLabel*>(QStringLiteral("etcInfo"))->text();
    // The info label must show the set's title, its notes and the archive path together.
    EXPECT_TRUE(cInfo.contains(c.cTitolo) && cInfo.contains(c.cNote) && cInfo.contains(QStringLiteral("/copie/Quadrelvisto.KXB")));

    // Every group starts ticked whatever its flag. Scelti gives back the positions of the ticked
    // rows in list order, so unticking row 1 turns {0, 1, 2} into {0, 2}.
    EXPECT_EQ(f.Scelti(), QList<int>({0, 1, 2}));
    f.lstGruppi()->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(f.Scelti(), QList<int>({0, 2}));
}

// A long company name with the replacing note shows whole, with no horizontal scroll bar.
TEST(SceltaCopia, LeVociLungheSiLeggonoPerIntero)
{
    ContenutoArchivio c;
    c.gruppi = {{QStringLiteral("Azienda DEMO Ditta dimostrativa di prova s.r.l. (tutti gli esercizi)"), QStringLiteral("DEMO"), {}}};
    frmSceltaCopia f(QStringLiteral("/copie/Quadrelvisto.KXB"), c, {true});
    f.show();
    f.adjustSize();
    // After show and adjustSize, the list's visible width must reach the size hint of its widest
    // entry, so the dialog grows to fit the text rather than scroll.
    EXPECT_GE(f.lstGruppi()->viewport()->width(), f.lstGruppi()->sizeHintForColumn(0));
    EXPECT_FALSE(f.lstGruppi()->horizontalScrollBar()->isVisible());
}
