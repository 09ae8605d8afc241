#pragma once
// Qt's own Italian translation installed for the life of an object, as the program installs it.

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qvtest {

// Qt's Italian translation, loaded the way the program loads it at start-up.
class TraduzioneQt
{
public:
    TraduzioneQt()
    {
        m_lCaricata = m_t.load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qt"), QStringLiteral("_"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                      QCoreApplication::installTranslator(&m_t);
    }
    ~TraduzioneQt()
    {
        if (m_lCaricata)
            QCoreApplication::removeTranslator(&m_t);
    }
    bool Caricata() const { return m_lCaricata; }

private:
    QTranslator m_t;
    bool m_lCaricata = false;
};

} // namespace qvtest
