#include "shell/kxComandi.h"

#include "shell/frmMain.h"
#include "shell/kxMinimize.h"
#include "shell/kxModale.h"
#include "shell/kxTabellaComandi.h"
#include "shell/mMenuPrincipale.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace qv {

namespace {

struct FormRegistrato {
    FabbricaForm fabbrica;
    bool lSoloProgettazione = false;
};

void EseguiModaleReale(QWidget* form)
{
    if (auto* d = qobject_cast<QDialog*>(form)) {
        d->exec();
        return;
    }
    MostraModaleFinoAChiusura(form);
}

// Notes the forms that were closed: they are done with and must not be shown again. One closed to
// be deleted still exists, hidden, until the deletion comes; another stays until it is replaced.
class OsservatoreChiusura : public QObject {
public:
    void Osserva(QWidget* w)
    {
        if (m_osservati.contains(w))
            return;
        m_osservati.insert(w);
        w->installEventFilter(this);
        connect(w, &QObject::destroyed, this, [this](QObject* o) {
            m_osservati.remove(o);
            m_chiusi.remove(o);
        });
    }
    bool Scaricato(const QWidget* w) const { return m_chiusi.contains(w) && !w->isVisible(); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // A close the form refuses leaves it on screen, which Scaricato looks at.
        if (e->type() == QEvent::Close)
            m_chiusi.insert(o);
        else if (e->type() == QEvent::Show)
            m_chiusi.remove(o);
        return false;
    }

private:
    QSet<const QObject*> m_osservati;
    QSet<const QObject*> m_chiusi;
};

class Registro : public GestoreForm {
public:
    QHash<QString, FormRegistrato> forms;
    QHash<QString, QPointer<QWidget>> caricati;
    EsecutoreModale modale;
    OsservatoreChiusura osservatore;

    bool FormDisponibile(const QString& cForm) const override
    {
        const auto f = forms.constFind(cForm);
        return f != forms.constEnd() && (!f->lSoloProgettazione || Progettazione());
    }

    QWidget* Caricato(const QString& cForm) const
    {
        auto vivo = [this](const QWidget* w) { return w && !osservatore.Scaricato(w); };
        if (QWidget* w = caricati.value(cForm); vivo(w))
            return w;
        // Forms created elsewhere (the about box of start-up) count too.
        const QWidgetList finestre = QApplication::topLevelWidgets();
        for (QWidget* w : finestre)
            if (w->objectName() == cForm && vivo(w))
                return w;
        return nullptr;
    }

    QWidget* Crea(const QString& cForm, QWidget* owner)
    {
        QWidget* w = forms.value(cForm).fabbrica(owner);
        if (w && w->objectName().isEmpty())
            w->setObjectName(cForm);
        return w;
    }

    void MostraForm(const QString& cForm) override
    {
        QWidget* w = Caricato(cForm);
        if (!w) {
            // A form that was closed is loaded anew, as at its first opening: it starts from its
            // page again and disables the window below it until it closes.
            if (QWidget* chiuso = caricati.value(cForm); chiuso && !chiuso->testAttribute(Qt::WA_DeleteOnClose))
                chiuso->deleteLater();
            w = Crea(cForm, FinestraPrincipale());
            if (!w)
                return;
            caricati.insert(cForm, w);
        }
        osservatore.Osserva(w);
        if (w->isMinimized())
            w->showNormal();
        else
            w->show();
        w->raise();
        w->activateWindow();
    }

    void MostraFormModale(const QString& cForm, bool lConPrincipale) override
    {
        MostraModale(cForm, lConPrincipale ? FinestraPrincipale() : nullptr, {});
    }

    void MostraModale(const QString& cForm, QWidget* owner, const PreparaForm& prepara)
    {
        QPointer<QWidget> w = Crea(cForm, owner);
        if (!w)
            return;
        if (prepara)
            prepara(w);
        if (modale)
            modale(w);
        else
            EseguiModaleReale(w);
        delete w.data();
    }
};

Registro& R()
{
    static Registro* r = [] {
        auto* nuovo = new Registro;
        // The strip of minimised forms reopens them by name.
        ImpostaApertoreForm([](const QString& cNome) { qv::MostraForm(cNome); });
        // Until start-up provides the orderly shutdown, leaving closes the main window.
        if (!Azioni().ChiudiProgramma)
            Azioni().ChiudiProgramma = [] {
                if (frmMain* m = FinestraPrincipale())
                    m->close();
            };
        return nuovo;
    }();
    return *r;
}

} // namespace

void EseguiOpzione(const QString& cOpzione, int /*nScheda*/) { EseguiComando(cOpzione, R()); }

bool OpzioneDisponibile(const QString& cOpzione)
{
    const VoceComando* v = CercaComando(cOpzione);
    return v && ComandoDisponibile(*v, R());
}

void RegistraForm(const QString& cNome, FabbricaForm fabbrica, bool lSoloProgettazione)
{
    Registro& r = R();
    if (fabbrica)
        r.forms.insert(cNome, {std::move(fabbrica), lSoloProgettazione});
    else
        r.forms.remove(cNome);
}

bool FormRegistrato(const QString& cNome) { return R().FormDisponibile(cNome); }

QWidget* FormCaricato(const QString& cNome) { return R().Caricato(cNome); }

bool MostraForm(const QString& cNome)
{
    Registro& r = R();
    if (!r.FormDisponibile(cNome))
        return false;
    r.MostraForm(cNome);
    return true;
}

bool MostraFormModale(const QString& cNome, bool lConPrincipale)
{
    Registro& r = R();
    if (!r.FormDisponibile(cNome))
        return false;
    r.MostraFormModale(cNome, lConPrincipale);
    return true;
}

bool MostraFormModale(const QString& cNome, QWidget* owner, const PreparaForm& prepara)
{
    Registro& r = R();
    if (!r.FormDisponibile(cNome))
        return false;
    r.MostraModale(cNome, owner, prepara);
    return true;
}

void ImpostaEsecutoreModale(EsecutoreModale esecutore) { R().modale = std::move(esecutore); }

} // namespace qv
