/*
 * Loads the archive library at run time and fills a table of pointers to its functions; the object
 * counts as loaded only when every lookup succeeds, and Motivo turns a failure into a message for
 * the user. A single loader object at namespace scope hands out the current instance and can be
 * pointed at another file.
 */
#include "platform/LibreriaArchivi.h"

#include "platform/FunzioniLibreria.h"

#include <QFile>


namespace qv {

LibreriaArchivi::LibreriaArchivi(const QString& cFile) : m_cFile(cFile)
{
    void* h = ApriLibreria(QFile::encodeName(cFile).constData(), cErrore);
    // With no handle nothing is looked up: m_lCaricata stays false and Motivo reports the loader's
    // error.
    if (!h)
        return;
    // The name looked up is always the field's own, prefixed.
#define QV_CERCA(f) CercaFunzione(h, f, "archive_" #f, cErrore)
    // The && chain stops at the first lookup that fails, so the fields after it stay null;
    // Caricata is then false and none of the functions may be called.
    m_lCaricata = QV_CERCA(error_string) && QV_CERCA(read_new) && QV_CERCA(read_free)
        && QV_CERCA(read_support_format_all) && QV_CERCA(read_support_format_zip_seekable)
        && QV_CERCA(read_support_filter_all) && QV_CERCA(read_open_filename) && QV_CERCA(read_next_header)
        && QV_CERCA(read_data) && QV_CERCA(read_data_block) && QV_CERCA(write_new) && QV_CERCA(write_free)
        && QV_CERCA(write_set_format_zip) && QV_CERCA(write_set_options) && QV_CERCA(write_open_filename)
        && QV_CERCA(write_header) && QV_CERCA(write_data) && QV_CERCA(write_close) && QV_CERCA(entry_new)
        && QV_CERCA(entry_free) && QV_CERCA(entry_pathname) && QV_CERCA(entry_pathname_utf8)
        && QV_CERCA(entry_filetype) && QV_CERCA(entry_size) && QV_CERCA(entry_size_is_set)
        && QV_CERCA(entry_mtime) && QV_CERCA(entry_mtime_is_set) && QV_CERCA(entry_set_pathname_utf8)
        && QV_CERCA(entry_set_filetype) && QV_CERCA(entry_set_perm) && QV_CERCA(entry_set_size)
        && QV_CERCA(entry_set_mtime);
#undef QV_CERCA
    // When a lookup failed but left no error text, a generic one is used, so that Motivo never
    // ends with an empty reason.
    if (!m_lCaricata && cErrore.isEmpty())
        cErrore = QStringLiteral("funzione mancante");
}

QString LibreriaArchivi::Motivo() const
{
    if (m_lCaricata)
        return QString();
    return QStringLiteral("la libreria per gli archivi compressi (%1) non è installata su questo computer o non si può "
                          "caricare: va installato il pacchetto libarchive13 (%2)")
        .arg(m_cFile, cErrore);
}

namespace {

// Both LibArchive and ImpostaFileLibreriaArchivi go through this one object, built with the
// default file name.
CaricatoriLibreria<LibreriaArchivi> caricatori(LIBRERIA_ARCHIVI);

} // namespace

const LibreriaArchivi& LibArchive()
{
    return caricatori.Corrente();
}

void ImpostaFileLibreriaArchivi(const QString& cFile)
{
    caricatori.ImpostaFile(cFile);
}

} // namespace qv
