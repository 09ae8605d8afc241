#pragma once
// A real FTP server on the loopback address for the tests: started on a free port of
// 127.0.0.1 with a temporary root folder, stopped when the object goes.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace qvtest {

class ServerFtpProva {
public:
    static inline const QString UTENTE = QStringLiteral("cliente");
    static inline const QString PASSWORD = QStringLiteral("segreta'1");

    // Folders made under the root before the server starts (relative paths).
    explicit ServerFtpProva(const QStringList& aCartelle = {});
    ~ServerFtpProva();

    bool Attivo() const { return m_nPorta > 0; }
    int Porta() const { return m_nPorta; }
    // The server's file for a path relative to its root.
    QString File(const QString& cRelativo) const { return m_radice.path() + u'/' + cRelativo; }
    QStringList FileIn(const QString& cCartella) const;

private:
    QTemporaryDir m_radice;
    QProcess m_processo;
    int m_nPorta = 0;
};

// A port of 127.0.0.1 on which nothing listens.
int PortaChiusa();

} // namespace qvtest
