#pragma once
// The restore's picker: the file of a backup set, then the groups of it to restore.

#include "maintenance/CopieSicurezza.h"

#include <QDialog>

class QListWidget;

namespace qv {

// The groups of a set, each with a tick (all ticked at start), and the set's particulars.
class frmSceltaCopia : public QDialog {
    Q_OBJECT

public:
    frmSceltaCopia(const QString& cArchivio, const ContenutoArchivio& contenuto, const QList<bool>& lPresenti,
                   QWidget* parent = nullptr);
    // The ticked groups, by index.
    QList<int> Scelti() const;
    QListWidget* lstGruppi() const { return m_lstGruppi; }

private:
    QListWidget* m_lstGruppi = nullptr;
};

// The picker the program uses: the system's file dialog, then frmSceltaCopia, both modal and
// owned by the main window.
class SceltaRipristinoFinestra : public SceltaRipristino {
public:
    QString ScegliArchivio() override;
    QList<int> ScegliGruppi(const QString& cArchivio, const ContenutoArchivio& contenuto,
                            const QList<bool>& lPresenti) override;
};

} // namespace qv
