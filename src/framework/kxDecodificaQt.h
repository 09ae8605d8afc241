#pragma once
// The decode rules on a form: QLabel description labels and the entry point the framework
// control calls for a card field (on validation, after clearing and after loading a card).

#include "framework/kxDecodifica.h"

#include <QPointer>
#include <functional>
#include <memory>

class QLabel;
class QWidget;

namespace qv {

class DatoScheda;

// A QLabel as a rule's description label. Its Tag is the dynamic property "Tag"; the
// auto-size flag is kept on the label (property "AutoSize"), so it lasts between runs.
class EtichettaQt : public EtichettaDecodifica {
public:
    explicit EtichettaQt(QLabel* etichetta);
    QString Tag() const override;
    void ImpostaTag(const QString& cTag) override;
    int Larghezza() const override;
    void ImpostaLarghezza(int nTwips) override;
    QString Caption() const override;
    void ImpostaCaption(const QString& cCaption) override;
    bool Visibile() const override;
    void ImpostaVisibile(bool lVisibile) override;
    void ImpostaAutoSize(bool lAutoSize) override;
    void ImpostaBordo(bool lBordo) override;
    void ImpostaOpaco(bool lOpaco) override;
    void ImpostaColoreSfondo(uint32_t nRgb) override;
    void ImpostaSuggerimento(const QString& cTesto) override;

private:
    bool AutoSize() const;
    void Adatta();
    QPointer<QLabel> m_etichetta;
};

// The label a rule element names: a label object, or the object name of a label of host.
std::shared_ptr<EtichettaDecodifica> EtichettaRegola(const QVariant& vElemento, QWidget* host);

// The surroundings of a card field's rule on the form host: its caption as the messages'
// title, its labels, and modificaScheda to open an existing record.
AmbienteDecodifica AmbienteScheda(QWidget* host, std::function<void(long nId)> modificaScheda = {});

// Entry point of the framework control: runs the decode rule of a card field on the form host.
// 0 accepted (also without a rule), 1 refused (the focus goes back to the field), 2 a record
// with this key exists and the user has answered (stop without moving the focus).
// modificaScheda(nId) must do ModificaScheda(nId, 1, false, 0).
int DecodificaCampo(DatoScheda& dato, QWidget* host, std::function<void(long nId)> modificaScheda = {});

} // namespace qv
