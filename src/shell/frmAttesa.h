#pragma once
// The small borderless window shown during long operations: one short message over the
// progress picture, written as a page to the temporary folder and shown from there.

#include "core/kxServizi.h"

#include <QString>
#include <QWidget>

class QProgressBar;
class QTextBrowser;

namespace qv {

// The page of the wait window (one line, no line break).
QString PaginaAttesa(const QString& cMessaggio, int nSize);

class frmAttesa : public QWidget, public FinestraAttesa {
    Q_OBJECT
public:
    // cCartellaTemporanea: where working.htm is written and working.gif is found (the system's
    // temporary folder when empty).
    explicit frmAttesa(QWidget* pProprietario = nullptr, const QString& cCartellaTemporanea = QString());
    ~frmAttesa() override;

    void Msg(const QString& cMessaggio, bool lProgress = false, int nSize = 2) override;
    void Mostra() override;
    void Chiudi() override;
    bool Visibile() const override { return isVisible(); }

    // Full path of the page.
    QString FilePagina() const;
    // Height set by the last Msg, in twips (800, or 1300 with the progress bar).
    int AltezzaTwips() const { return m_nAltezzaTwips; }
    QTextBrowser* Pagina() const { return m_pWebBrowser; }
    QProgressBar* Progresso() const { return m_pProgresso; }

private:
    void ImpostaAltezza(int nTwips);

    QString m_cCartella;
    int m_nAltezzaTwips = 795;
    QWidget* m_pPicAttesa = nullptr;
    QTextBrowser* m_pWebBrowser = nullptr;
    QProgressBar* m_pProgresso = nullptr;
};

// Makes the wait window of pProprietario the current one: it is built (owned by pProprietario)
// when first written to or shown, and stops being the current one when pProprietario is
// destroyed.
void InstallaFinestraAttesa(QWidget* pProprietario);

} // namespace qv
