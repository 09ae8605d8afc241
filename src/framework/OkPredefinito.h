#pragma once
// OK as the default button of a dialog form: Enter in one of its one-line fields, check boxes or
// lists confirms the card as the OK button does, while the card is shown, no internal card is
// open and OK can be pressed. Multi-line texts, grids and buttons keep their own Enter.

class QWidget;

namespace qv {

class kxExplorerBar;

void ImpostaOkPredefinito(QWidget* form, kxExplorerBar* barra);

} // namespace qv
