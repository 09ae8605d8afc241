#pragma once
// Opening a document, a web page or an e-mail address with the program the system associates
// with it. The program installs nothing: the real opener is the default; tests install a
// recording one, so no test ever starts a program.

#include <QString>
#include <QStringList>

#include <functional>

namespace qv {

class ApritoreDocumenti {
public:
    virtual ~ApritoreDocumenti() = default;
    // Hands cDocumento (a file path or an address such as https://… or mailto:…) to its
    // program; true when the program was started. The system's opener is given a few seconds
    // to report a failure (no program for the document, no browser); one still running after
    // that has started the program and is left to end on its own.
    virtual bool Apri(const QString& cDocumento);
    // Why the last Apri failed, in Italian; empty when it did not say.
    QString cErrore;
    // Called with the reason when a system opener left running ends with a failure after all
    // (it took longer than the wait to find no program); taken at the time of each Apri.
    std::function<void(const QString& cMotivo)> avvisoTardivo;
};

// The opener in use; nullptr restores the real one.
ApritoreDocumenti& ApritoreCorrente();
void ImpostaApritore(ApritoreDocumenti* p);

inline bool ApriDocumento(const QString& cDocumento) { return ApritoreCorrente().Apri(cDocumento); }
// The reason of the last failure of ApriDocumento (may be empty).
inline QString ErroreApriDocumento() { return ApritoreCorrente().cErrore; }

// Why the system's opener (xdg-open) failed, from its exit code.
QString MotivoErroreApertura(int nCodiceUscita);

// Records the requests instead of starting anything, while it lives.
class ApritoreProva : public ApritoreDocumenti {
public:
    explicit ApritoreProva(bool lEsito = true, QString cMotivo = QString()) : m_lEsito(lEsito)
    {
        cErrore = std::move(cMotivo);
        ImpostaApritore(this);
    }
    ~ApritoreProva() override { ImpostaApritore(nullptr); }
    bool Apri(const QString& cDocumento) override
    {
        m_richieste.append(cDocumento);
        return m_lEsito;
    }
    const QStringList& Richieste() const { return m_richieste; }

private:
    bool m_lEsito;
    QStringList m_richieste;
};

} // namespace qv
