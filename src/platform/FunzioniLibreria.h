#pragma once
// A library loaded at run time (dlopen), its functions looked up by name into typed pointers; a
// failure leaves the loader's reason in the caller's error text.

#include <QString>

#include <atomic>
#include <list>
#include <mutex>
#include <utility>

#include <dlfcn.h>

namespace qv {

// Loads the library (never unloaded: its functions serve until the program ends); nullptr with
// the loader's reason in cErrore when it cannot.
inline void* ApriLibreria(const char* cNome, QString& cErrore)
{
    void* h = dlopen(cNome, RTLD_NOW | RTLD_LOCAL);
    if (!h)
        cErrore = QString::fromLocal8Bit(dlerror());
    return h;
}

template <typename F>
bool CercaFunzione(void* hLibreria, F& f, const char* cNome, QString& cErrore)
{
    f = reinterpret_cast<F>(dlsym(hLibreria, cNome));
    if (!f)
        cErrore = QString::fromLocal8Bit(dlerror());
    return f != nullptr;
}

// The loaders of one library, T built from a file name: one per file asked for, never freed
// (their functions may be in use; the list outlives the exit handlers, so they stay reachable to
// the end of the process), and the one in use, made by the first caller from any thread.
template <typename T>
class CaricatoriLibreria {
public:
    explicit CaricatoriLibreria(const char* cPredefinito) : m_cPredefinito(cPredefinito) {}

    const T& Corrente()
    {
        if (const T* p = m_pCorrente.load(std::memory_order_acquire))
            return *p;
        const std::lock_guard<std::mutex> g(m_mutex);
        if (const T* p = m_pCorrente.load(std::memory_order_acquire))
            return *p;
        const QString cFile = m_cFile.isEmpty() ? QString::fromLatin1(m_cPredefinito) : m_cFile;
        T* l = nullptr;
        for (const auto& [c, x] : m_caricati)
            if (c == cFile)
                l = x;
        if (!l) {
            l = new T(cFile);
            m_caricati.push_back({cFile, l});
        }
        m_pCorrente.store(l, std::memory_order_release);
        return *l;
    }

    // The file the next caller loads; empty: the usual one.
    void ImpostaFile(const QString& cFile)
    {
        const std::lock_guard<std::mutex> g(m_mutex);
        m_cFile = cFile;
        m_pCorrente.store(nullptr, std::memory_order_release);
    }

private:
    const char* m_cPredefinito;
    std::mutex m_mutex;
    std::list<std::pair<QString, T*>>& m_caricati = *new std::list<std::pair<QString, T*>>;
    QString m_cFile;
    std::atomic<const T*> m_pCorrente{nullptr};
};

} // namespace qv
