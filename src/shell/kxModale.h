#pragma once
// A window shown modally until it hides or goes away, for forms that are not dialogs.

class QWidget;

namespace qv {

void MostraModaleFinoAChiusura(QWidget* form);

} // namespace qv
