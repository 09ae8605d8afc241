#pragma once
// A library loaded at run time (dlopen), its functions looked up by name into typed pointers; a
// failure leaves the loader's reason in the caller's error text.

#include <QString>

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

} // namespace qv
