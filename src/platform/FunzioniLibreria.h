#pragma once
// The functions of a library loaded at run time (dlopen) are looked up by name into typed
// pointers; a missing one leaves the loader's reason in the caller's error text.

#include <QString>

#include <dlfcn.h>

namespace qv {

template <typename F>
bool CercaFunzione(void* hLibreria, F& f, const char* cNome, QString& cErrore)
{
    f = reinterpret_cast<F>(dlsym(hLibreria, cNome));
    if (!f)
        cErrore = QString::fromLocal8Bit(dlerror());
    return f != nullptr;
}

} // namespace qv
