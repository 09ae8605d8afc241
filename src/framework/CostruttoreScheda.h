#pragma once
// Makes the controls of a card from its layout table (DisposizioneScheda): each entry becomes a
// widget of its kind, named, placed at 15 twips per pixel inside its frame, with its caption
// and style. The form finds them by name and binds the fields.

#include "framework/DisposizioneScheda.h"

#include <QHash>
#include <QString>
#include <QWidget>

namespace qv {

class SchedaCostruita {
public:
    QWidget* Controllo(const QString& cNome) const { return m_controlli.value(cNome); }
    template <typename W>
    W* Controllo(const QString& cNome) const
    {
        return qobject_cast<W*>(m_controlli.value(cNome));
    }
    // The widget that shows a field, null when none does.
    QWidget* ControlloCampo(const QString& cCampo) const { return m_campi.value(cCampo); }

private:
    friend SchedaCostruita CostruisciScheda(QWidget* scheda, const DisposizioneScheda& d);
    QHash<QString, QWidget*> m_controlli;
    QHash<QString, QWidget*> m_campi;
};

// Builds every entry of d inside the card; an entry whose frame is unknown goes on the card.
SchedaCostruita CostruisciScheda(QWidget* scheda, const DisposizioneScheda& d);

} // namespace qv
