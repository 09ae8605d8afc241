/*
 * Keeps the support service's local side: connection and remote-assistance settings stored with
 * LeggiRegistro/ScriviRegistro under HKEY_CURRENT_USER_QV, protocol numbers and remote archive
 * names built from the request time, the request text in Windows-1252 with its zip of files, and
 * the history kept in the ServizioAssistenza table. A message is stored by RegistraMessaggio and
 * its thread is then aligned by AggiornaStatoRichiesta, whose DataUltimoMsg gives CaricaCronologia
 * its thread order. The routine that makes the company archive for a request lives in one
 * function-local std::function, swapped by ImpostaCopiaAssistenza and read by
 * CopiaAssistenzaCorrente.
 */
#include "maintenance/Assistenza.h"

#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxProdottoNomi.h"
#include "core/kxRecordset.h"
#include "core/kxRighe.h"
#include "core/kxSistema.h"
#include "platform/ArchivioCopie.h"
#include "platform/CodePagine.h"
#include "platform/RegistroSistema.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>



namespace qv {

namespace {

// Both sections sit under the program's key; the password, port and timeout of the support service
// are kept apart from what remote assistance starts.
const QString CHIAVE_ASSISTENZA = CHIAVE_PROGRAMMA + QStringLiteral("\\ServizioAssistenza");
const QString CHIAVE_TELEASSISTENZA = CHIAVE_PROGRAMMA + QStringLiteral("\\TeleAssistenza");
// Keys of the password's scrambling.
const QString CHIAVE_1 = QStringLiteral("Kq7Zv2Lm");
// Used as a pair by CodificaTesto when writing and by DecodificaTesto when reading, so both must
// stay the same for stored passwords to read back.
const QString CHIAVE_2 = QStringLiteral("r9Tx4Wp");

// Each value is read as text; the unchanged 1 is passed to LeggiRegistro as it stands, and an
// absent value gives an empty string, which callers treat as "keep the default".
QString Leggi(const QString& cChiave, const QString& cNome)
{
    return LeggiRegistro(cNome, 1, HKEY_CURRENT_USER_QV, cChiave).toString();
}

void Scrivi(const QString& cChiave, const QString& cNome, const QVariant& v)
{
    ScriviRegistro(cNome, 1, v, HKEY_CURRENT_USER_QV, cChiave);
}

// A function-local static: it is built on first use, and ImpostaCopiaAssistenza assigns over this
// same object, so CopiaAssistenzaCorrente returns an empty function until one is set.
EsecutoreCopiaAssistenza& Copia()
{
    static EsecutoreCopiaAssistenza f;
    return f;
}

// Shared by both remote names and by ProtocolloDaNome, which removes it in upper case, so the
// three stay consistent.
const QString PROGRAMMA_PREFISSO = NOME_PRODOTTO + u'-';

} // namespace

// ---- Settings -------------------------------------------------------------------------------

ImpostazioniAssistenza LeggiImpostazioniAssistenza()
{
    ImpostazioniAssistenza i;
    i.cServer = Leggi(CHIAVE_ASSISTENZA, QStringLiteral("Server"));
    // A missing or non-numeric port reads as 0 through toInt and leaves the struct's default in
    // place; the same holds for the timeout below.
    const int nPorta = Leggi(CHIAVE_ASSISTENZA, QStringLiteral("Porta")).toInt();
    if (nPorta > 0)
        i.nPorta = nPorta;
    i.cUtente = Leggi(CHIAVE_ASSISTENZA, QStringLiteral("Utente"));
    i.cPassword = DecodificaTesto(Leggi(CHIAVE_ASSISTENZA, QStringLiteral("Password")), CHIAVE_1, CHIAVE_2);
    i.cCartellaRadice = Leggi(CHIAVE_ASSISTENZA, QStringLiteral("CartellaRadice"));
    const int nTempo = Leggi(CHIAVE_ASSISTENZA, QStringLiteral("TempoMassimo")).toInt();
    if (nTempo > 0)
        i.nTempoMassimo = nTempo;
    return i;
}

void ScriviImpostazioniAssistenza(const ImpostazioniAssistenza& i)
{
    Scrivi(CHIAVE_ASSISTENZA, QStringLiteral("Server"), i.cServer);
    Scrivi(CHIAVE_ASSISTENZA, QStringLiteral("Porta"), i.nPorta);
    Scrivi(CHIAVE_ASSISTENZA, QStringLiteral("Utente"), i.cUtente);
    Scrivi(CHIAVE_ASSISTENZA, QStringLiteral("Password"), CodificaTesto(i.cPassword, CHIAVE_1, CHIAVE_2));
    Scrivi(CHIAVE_ASSISTENZA, QStringLiteral("CartellaRadice"), i.cCartellaRadice);
    Scrivi(CHIAVE_ASSISTENZA, QStringLiteral("TempoMassimo"), i.nTempoMassimo);
}

ImpostazioniTeleAssistenza LeggiImpostazioniTeleAssistenza()
{
    ImpostazioniTeleAssistenza i;
    i.cComando = Leggi(CHIAVE_TELEASSISTENZA, QStringLiteral("Comando"));
    const QString cArgomenti = Leggi(CHIAVE_TELEASSISTENZA, QStringLiteral("Argomenti"));
    // Arguments are stored as one string joined by '|' and split back on it; an empty string gives
    // no arguments rather than a list with one empty argument.
    i.aArgomenti = cArgomenti.isEmpty() ? QStringList() : cArgomenti.split(u'|');
    i.cIndirizzo = Leggi(CHIAVE_TELEASSISTENZA, QStringLiteral("Indirizzo"));
    const QString cProcesso = Leggi(CHIAVE_TELEASSISTENZA, QStringLiteral("Processo"));
    // An empty process name keeps the struct's default instead of clearing it.
    if (!cProcesso.isEmpty())
        i.cProcesso = cProcesso;
    return i;
}

void ScriviImpostazioniTeleAssistenza(const ImpostazioniTeleAssistenza& i)
{
    Scrivi(CHIAVE_TELEASSISTENZA, QStringLiteral("Comando"), i.cComando);
    Scrivi(CHIAVE_TELEASSISTENZA, QStringLiteral("Argomenti"), i.aArgomenti.join(u'|'));
    Scrivi(CHIAVE_TELEASSISTENZA, QStringLiteral("Indirizzo"), i.cIndirizzo);
    Scrivi(CHIAVE_TELEASSISTENZA, QStringLiteral("Processo"), i.cProcesso);
}

// ---- Names and texts ------------------------------------------------------------------------

QString ProtocolloRichiesta(const QDateTime& dOra, const QLocale& locale)
{
    // Hundredths of a second since midnight, to seven significant digits: a tenth remains
    // below 1,000,000, above it the value is rounded to a whole number.
    const int nMillesimi = dOra.time().msecsSinceStartOfDay();
    QString cNumero;
    // Below 10,000,000 ms a digit beyond the hundredths fits: 01:00:00.123 gives 3,600,123 ms,
    // "360012" plus the locale's decimal point and "3"; a zero last digit adds no decimals. Later
    // times round: 43,200,127 ms gives (43,200,127 + 5) / 10 = 4320013.
    if (nMillesimi < 10000000) {
        cNumero = QString::number(nMillesimi / 10);
        if (nMillesimi % 10)
            cNumero += locale.decimalPoint() + QString::number(nMillesimi % 10);
    } else {
        cNumero = QString::number((nMillesimi + 5) / 10);
    }
    return dOra.date().toString(QStringLiteral("yyyyMMdd")) + u'-' + cNumero;
}

QString NomeRemotoFinale(const QString& cProtocollo) { return PROGRAMMA_PREFISSO + cProtocollo + QStringLiteral(".KXB"); }

QString NomeRemotoTemporaneo(const QString& cProtocollo)
{
    return u'_' + PROGRAMMA_PREFISSO + cProtocollo + QStringLiteral(".TMP");
}

// Upper-cases the name, then removes every occurrence of the prefix and of ".KXB", so a lower-case
// "…-<p>.kxb" still gives the protocol (in upper case).
QString ProtocolloDaNome(const QString& cNome)
{
    QString c = cNome.toUpper();
    c.remove(PROGRAMMA_PREFISSO.toUpper());
    c.remove(QStringLiteral(".KXB"));
    return c;
}

QByteArray TestoRichiesta(const QString& cOggetto, const QString& cDescrizione)
{
    // Lines end with CR LF; DescrizioneDaTesto searches for the CR LF before "DESCRIZIONE:", so
    // the layout here and there must match.
    const QString cTesto = QStringLiteral("OGGETTO:\r\n") + cOggetto + QStringLiteral("\r\nDESCRIZIONE:\r\n") + cDescrizione;
    return TestoInWindows1252(cTesto);
}

QString DescrizioneDaTesto(const QByteArray& testo)
{
    QString cTesto;
    // Text is tried as UTF-8 first; any decoding error falls back to the Windows-1252 code page
    // that TestoRichiesta writes.
    QStringDecoder utf8(QStringDecoder::Utf8);
    cTesto = utf8.decode(testo);
    if (utf8.hasError())
        cTesto = TestoDaCodePagina(CodePagina::Windows1252, testo, 0);
    const qsizetype n = cTesto.indexOf(QStringLiteral("\r\nDESCRIZIONE:"));
    // n + 16 skips the 14-character marker and the CR LF after it; without the marker the first 15
    // characters are dropped.
    return cTesto.mid(n >= 0 ? n + 16 : 15);
}

bool CreaArchivioRichiesta(const QString& cArchivio, const QStringList& aFile)
{
    bool lOk = false;
    {
        // The inner block ends the writer's life before the file is removed on failure; the loop
        // stops at the first file that cannot be added.
        ScrittoreZip z(cArchivio, false);
        lOk = z.Aperto();
        for (const QString& cFile : aFile) {
            if (!lOk)
                break;
            const QFileInfo fi(cFile);
            lOk = z.AggiungiFile(fi.fileName(), cFile, fi.size(), fi.lastModified().toSecsSinceEpoch());
        }
        // A failed close makes the whole result false even when every file was added; an empty
        // list gives an archive with no entries.
        if (!z.Chiudi())
            lOk = false;
    }
    if (!lOk)
        QFile::remove(cArchivio);
    return lOk;
}

void ImpostaCopiaAssistenza(EsecutoreCopiaAssistenza f) { Copia() = std::move(f); }
const EsecutoreCopiaAssistenza& CopiaAssistenzaCorrente() { return Copia(); }

// ---- History --------------------------------------------------------------------------------

Cronologia CaricaCronologia()
{
    // Starts with lVuota true and no rows, which is what any failure to open the database returns.
    Cronologia c;
    const QString cDb = QStringLiteral("dbReadSupporto"), cRs = QStringLiteral("rsReadSupporto");
    try {
        if (!ApriDatabase(pSupporto, QStringLiteral("Supporto"), cDb))
            return c;
    } catch (const std::exception&) {
        return c;
    }
    // Rows of one protocol come together when they share DataUltimoMsg, which
    // AggiornaStatoRichiesta sets for the whole protocol; threads with the newest activity come
    // first and messages keep their ID order.
    if (ApriRecordsetParametri(cDb,
                               QStringLiteral("SELECT * FROM ServizioAssistenza WHERE Programma = ? "
                                                   "ORDER BY DataUltimoMsg DESC, Protocollo DESC, ID"),
                               adOpenStatic, adLockOptimistic, cRs, false, {NOME_PRODOTTO})) {
        Recordset& rs = colRecordset(cRs);
        QString cCorrente;
        bool lPrimo = true, lChiusa = false;
        QString cOggetto;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const QString cProtocollo = rs.Campo("Protocollo").toString();
            // A heading row is added before the first message and at each change of protocol;
            // lPrimo covers a first row whose protocol is empty.
            if (lPrimo || cProtocollo != cCorrente) {
                lPrimo = false;
                cCorrente = cProtocollo;
                cOggetto = rs.Campo("Oggetto").toString();
                // Any state other than "A" counts as closed; one open thread is enough to set
                // lRichiesteAperte.
                lChiusa = rs.Campo("Stato").toString() != QStringLiteral("A");
                if (!lChiusa)
                    c.lRichiesteAperte = true;
                RigaCronologia h;
                h.lIntestazione = true;
                // Open headings are indented by five spaces and carry no icon; closed ones take
                // icon 3 and a grey back colour.
                h.cMessaggio = (lChiusa ? QString() : QStringLiteral("     ")) + QStringLiteral("Oggetto: ") + cOggetto;
                h.nIcona = lChiusa ? 3 : -1;
                h.nColore = lChiusa ? 0xF0F0F0 : 0xE0E0FF;
                h.cProtocollo = cProtocollo;
                h.cOggetto = cOggetto;
                h.lChiusa = lChiusa;
                c.righe.append(h);
            }
            RigaCronologia m;
            const bool lInviato = rs.Campo("Tipo").toString() == QStringLiteral("I");
            // Received rows show "Assistenza" as sender; the message text is the date and time, CR
            // LF, then the description.
            m.cMittente = lInviato ? rs.Campo("Utente").toString() : QStringLiteral("Assistenza");
            m.nIcona = lInviato ? 4 : 0;
            m.cMessaggio = rs.Campo("DataOra").toDateTime().toString(QStringLiteral("dd/MM/yy HH:mm")) +
                           QStringLiteral("\r\n") + rs.Campo("Descrizione").toString();
            m.lAllegato = rs.Campo("Allegati").toBool();
            m.cProtocollo = cProtocollo;
            m.cOggetto = cOggetto;
            m.lChiusa = lChiusa;
            m.nColore = lChiusa ? 0xFAFAFA : 0xF0F0FF;
            c.righe.append(m);
        }
        // Read after the loop; the history is empty only when the query returned no rows.
        c.lVuota = rs.RecordCount() == 0;
        ChiudiRecordset(cRs);
    }
    // Closed even when the recordset could not be opened, since the database was opened above.
    ChiudiDatabase(cDb);
    return c;
}

void AggiornaStatoRichiesta(const QString& cConnessione, const QString& cProtocollo, const QString& cStato)
{
    // ?1 is the protocol and ?2 the state; every row of the thread gets the state and the newest
    // DataOra of the thread, so it sorts as one block by its latest message.
    colDatabase(cConnessione).Esegui(
        QStringLiteral("UPDATE ServizioAssistenza SET Stato = ?2, DataUltimoMsg = "
                       "(SELECT max(DataOra) FROM ServizioAssistenza WHERE Protocollo = ?1) WHERE Protocollo = ?1"),
        {cProtocollo, cStato});
}

long RegistraMessaggio(const QString& cConnessione, const MessaggioAssistenza& m)
{
    Connessione& db = colDatabase(cConnessione);
    // DataUltimoMsg starts as the message's own time; a later AggiornaStatoRichiesta aligns it
    // with the rest of its thread.
    db.Esegui(QStringLiteral("INSERT INTO ServizioAssistenza (Programma, Utente, DataOra, Protocollo, Oggetto, "
                             "Descrizione, Allegati, Tipo, Stato, DataUltimoMsg) VALUES (?,?,?,?,?,?,?,?,?,?)"),
              {NOME_PRODOTTO, m.cUtente, m.dDataOra, m.cProtocollo, m.cOggetto, m.cDescrizione, m.lAllegati,
               m.cTipo, m.cStato, m.dDataOra});
    // The engine's last inserted row id, narrowed to long for MessaggioAssistenza::nID.
    return long(db.UltimaRigaInserita());
}

QStringList ProtocolliRegistrati(const QString& cConnessione)
{
    QStringList l;
    try {
        // upper() makes protocols differing only in case count once.
        for (const auto& r : LeggiRighe(cConnessione, QStringLiteral("SELECT DISTINCT upper(Protocollo) FROM ServizioAssistenza "
                                                                     "WHERE Programma = ?1"),
                                        {NOME_PRODOTTO}))
            l << r.value(0).toString();
    } catch (const ErroreDatabase&) {
        // an archive that cannot be read has no protocols to offer
    }
    return l;
}

bool RispostaRegistrata(const QString& cConnessione, const QString& cProtocollo, const QDateTime& dDataOra)
{
    // The match needs Tipo 'R' and exactly the same DataOra, so a reply fetched twice is
    // recognised by its time; the temporary recordset is closed before returning.
    ApriRecordsetParametri(cConnessione,
                           QStringLiteral("SELECT ID FROM ServizioAssistenza WHERE Protocollo = ? AND Tipo = 'R' "
                                          "AND DataOra = ?"),
                           adOpenStatic, adLockOptimistic, QStringLiteral("tmpRispostaRegistrata"), false,
                           {cProtocollo, dDataOra});
    Recordset& rs = colRecordset(QStringLiteral("tmpRispostaRegistrata"));
    const bool lTrovata = rs.RecordCount() > 0;
    ChiudiRecordset(QStringLiteral("tmpRispostaRegistrata"));
    return lTrovata;
}

} // namespace qv
