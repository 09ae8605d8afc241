#pragma once
// The add/modify/delete strip that the framework puts under the grid of an input card:
// three buttons laid side by side from the left, the hidden ones left out. It only reports
// which button was pressed.

#include <QWidget>

class QPushButton;

namespace qv {

class KXInternalButton : public QWidget {
    Q_OBJECT

public:
    enum Pulsante : int { pbAggiungi = 0, pbModifica = 1, pbElimina = 2 };

    explicit KXInternalButton(QWidget* parent = nullptr);

    bool kxAggiungiVisible() const { return m_visibile[pbAggiungi]; }
    void setKxAggiungiVisible(bool l) { ImpostaVisibile(pbAggiungi, l); }
    bool kxModificaVisible() const { return m_visibile[pbModifica]; }
    void setKxModificaVisible(bool l) { ImpostaVisibile(pbModifica, l); }
    bool kxEliminaVisible() const { return m_visibile[pbElimina]; }
    void setKxEliminaVisible(bool l) { ImpostaVisibile(pbElimina, l); }

    bool kxAggiungiEnabled() const;
    void setKxAggiungiEnabled(bool l);
    bool kxModificaEnabled() const;
    void setKxModificaEnabled(bool l);
    bool kxEliminaEnabled() const;
    void setKxEliminaEnabled(bool l);

    QPushButton* cmdButton(int n) const { return m_pulsanti[n]; }

signals:
    void Click(int nButton);

private:
    void ImpostaVisibile(int n, bool l);
    void Disponi();

    QPushButton* m_pulsanti[3] = {};
    bool m_visibile[3] = {true, true, true};
};

} // namespace qv
