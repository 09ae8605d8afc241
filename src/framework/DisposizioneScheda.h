#pragma once
// The layout of a card as a table: one entry per control with its name, kind, rectangle in
// twips (inside its frame), caption and the field it shows. CostruisciScheda (framework forms)
// makes the controls from it; the table itself needs no window, so it can be checked alone.

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace qv {

enum class TipoControllo { Etichetta, Casella, Spunta, Cornice, Linea, PulsanteStrumento };

// Style bits of an entry.
enum StileControllo : int {
    scGrassetto = 0x1,
    scDestra = 0x2,
    scCentro = 0x4,
    scACapo = 0x8,
    scSfondo = 0x10     // a label painted on nColoreSfondo
};

struct ControlloScheda {
    QString cNome;            // the control's objectName
    TipoControllo nTipo = TipoControllo::Etichetta;
    QRect rettangolo;         // twips, inside cCornice (or the card)
    QString cCaption;
    QString cCampo;           // the field it shows, empty for none
    QString cCornice;         // the name of an earlier Cornice entry it lies in; empty: the card
    int nStile = 0;           // StileControllo bits
    long nColoreTesto = -1;   // 0x00BBGGRR, -1 the default
    long nColoreSfondo = -1;
    double nPunti = 0;        // font size, 0 the default
};

using DisposizioneScheda = QList<ControlloScheda>;

// What is wrong with a table: a name missing or used twice, a frame named before it is
// defined or that is no frame, a rectangle with a negative side. Empty when it is sound.
QStringList VerificaDisposizione(const DisposizioneScheda& d);

// The entry with that name, null when none.
const ControlloScheda* ControlloDi(const DisposizioneScheda& d, const QString& cNome);

} // namespace qv
