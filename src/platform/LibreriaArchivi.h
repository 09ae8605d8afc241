#pragma once
// The archive library, loaded when a backup or a program archive is first read or written, not
// with the program: it and its dependencies (ACL, bzip2, nettle, libxml2) would otherwise be
// loaded and bound at every start. The headers give the types and constants; the functions are
// looked up at load time. Included only by the files that read or write archives.

#include <QString>

#include <archive.h>
#include <archive_entry.h>

namespace qv {

inline constexpr const char* LIBRERIA_ARCHIVI = "libarchive.so.13";

// The functions of the library, named without their "archive_" prefix. Call none of them
// unless Caricata(): when the library cannot be loaded they are not all set.
struct LibreriaArchivi {
    decltype(&archive_error_string) error_string = nullptr;

    decltype(&archive_read_new) read_new = nullptr;
    decltype(&archive_read_free) read_free = nullptr;
    decltype(&archive_read_support_format_all) read_support_format_all = nullptr;
    decltype(&archive_read_support_format_zip_seekable) read_support_format_zip_seekable = nullptr;
    decltype(&archive_read_support_filter_all) read_support_filter_all = nullptr;
    decltype(&archive_read_open_filename) read_open_filename = nullptr;
    decltype(&archive_read_next_header) read_next_header = nullptr;
    decltype(&archive_read_data) read_data = nullptr;
    decltype(&archive_read_data_block) read_data_block = nullptr;

    decltype(&archive_write_new) write_new = nullptr;
    decltype(&archive_write_free) write_free = nullptr;
    decltype(&archive_write_set_format_zip) write_set_format_zip = nullptr;
    decltype(&archive_write_set_options) write_set_options = nullptr;
    decltype(&archive_write_open_filename) write_open_filename = nullptr;
    decltype(&archive_write_header) write_header = nullptr;
    decltype(&archive_write_data) write_data = nullptr;
    decltype(&archive_write_close) write_close = nullptr;

    decltype(&archive_entry_new) entry_new = nullptr;
    decltype(&archive_entry_free) entry_free = nullptr;
    decltype(&archive_entry_pathname) entry_pathname = nullptr;
    decltype(&archive_entry_pathname_utf8) entry_pathname_utf8 = nullptr;
    decltype(&archive_entry_filetype) entry_filetype = nullptr;
    decltype(&archive_entry_size) entry_size = nullptr;
    decltype(&archive_entry_size_is_set) entry_size_is_set = nullptr;
    decltype(&archive_entry_mtime) entry_mtime = nullptr;
    decltype(&archive_entry_mtime_is_set) entry_mtime_is_set = nullptr;
    decltype(&archive_entry_set_pathname_utf8) entry_set_pathname_utf8 = nullptr;
    decltype(&archive_entry_set_filetype) entry_set_filetype = nullptr;
    decltype(&archive_entry_set_perm) entry_set_perm = nullptr;
    decltype(&archive_entry_set_size) entry_set_size = nullptr;
    decltype(&archive_entry_set_mtime) entry_set_mtime = nullptr;

    // The loader's own description of the failure; empty when loaded.
    QString cErrore;

    bool Caricata() const { return m_lCaricata; }
    // Why the library is missing, for the user ("la libreria per gli archivi compressi ... non
    // è installata ..."); empty when loaded.
    QString Motivo() const;

private:
    explicit LibreriaArchivi(const QString& cFile);
    template <typename T>
    friend class CaricatoriLibreria;

    QString m_cFile;
    bool m_lCaricata = false;
};

// Loaded once, by the first caller, from any thread; never unloaded.
const LibreriaArchivi& LibArchive();
// The file LibArchive loads: LIBRERIA_ARCHIVI, or another (a missing one, to see what a
// machine without the library shows); the next caller loads it. Empty: the usual one.
void ImpostaFileLibreriaArchivi(const QString& cFile = QString());

} // namespace qv
