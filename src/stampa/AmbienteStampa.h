#pragma once
// Where a print goes and what the user sees of it: the choice of output, the print dialog,
// the preview window and the progress window. The program uses the real dialogs; tests install
// their own environment or send prints to a PDF file, so no print ever waits for a user.

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace qv {

class MotoreStampa;

enum class TipoUscitaStampa {
    Anteprima,   // preview window, from which the user may print
    Stampante,   // the print dialog, then the chosen printer (the PDF writer among them)
    FilePdf,     // a PDF file: cFilePdf, or asked with the save dialog when empty
};

struct UscitaStampa {
    TipoUscitaStampa nTipo = TipoUscitaStampa::Anteprima;
    QString cFilePdf;
};

// The output a new engine starts with (preview unless set otherwise).
UscitaStampa UscitaStampaPredefinita();
void ImpostaUscitaStampaPredefinita(const UscitaStampa& uscita);

// The dialogs and windows of a print. This class is the real one (Qt dialogs); a test
// subclass overrides what it needs.
class AmbienteStampa {
public:
    AmbienteStampa();
    virtual ~AmbienteStampa();
    AmbienteStampa(const AmbienteStampa&) = delete;
    AmbienteStampa& operator=(const AmbienteStampa&) = delete;

    // The print dialog on the printer. False: the user gave up.
    virtual bool ScegliStampante(QPrinter& stampante, QWidget* pProprietario);
    // The save dialog for a PDF file, cProposto the name offered. Empty: the user gave up.
    virtual QString ChiediFilePdf(const QString& cProposto, QWidget* pProprietario);
    // The preview window, modal, titled "Anteprima di stampa - " and the printer's document
    // name; disegna paints the document on the printer it is given.
    virtual void MostraAnteprima(QPrinter& stampante, const std::function<void(QPrinter*)>& disegna,
                                 QWidget* pProprietario);
    // Progress of the body rows (nTotale > 0); Avanza answers True when the user asked to stop.
    virtual void IniziaAvanzamento(const QString& cTitolo, int nTotale, QWidget* pProprietario);
    virtual bool Avanza(int nRiga);
    virtual void FineAvanzamento();
    // Called when a job is concluded, with the engine that describes it.
    virtual void StampaConclusa(const MotoreStampa& motore);

private:
    class Finestre;
    Finestre* m_finestre;
};

// The current environment. Passing nullptr restores the real one.
AmbienteStampa& AmbienteStampaCorrente();
void ImpostaAmbienteStampa(AmbienteStampa* p);

} // namespace qv
