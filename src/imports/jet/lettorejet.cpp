// The Jet reader process: reads a Jet 3/4 file through libmdb and writes the catalogue or the
// rows of one table on its standard output (imports/ProtocolloJet.h). It runs apart from the
// program because libmdb may crash or loop on a damaged file; its time and memory are bounded,
// and it writes no core file.
#include "imports/ProtocolloJet.h"

// The library's header includes glib inside its extern "C" block; glib's C++ parts must be
// read outside it first.
#include <glib.h>
#include <iconv.h>
#include <mdbtools.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace qv::jet;

// A text as the output holds it, appended to b: its u32 length and its bytes.
void AccodaTesto(std::string& b, const void* p, size_t n)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(char((n >> (8 * i)) & 0xFF));
    b.append(static_cast<const char*>(p), n);
}

// The output, written out in large pieces.
class Uscita {
public:
    explicit Uscita(int fd) : m_fd(fd) { m_b.append(FIRMA, 4); }
    ~Uscita() { Scarica(); }

    void Byte(uint8_t n) { m_b.push_back(char(n)); }
    void U16(uint16_t n) { Byte(uint8_t(n)); Byte(uint8_t(n >> 8)); }
    void U32(uint32_t n) { U16(uint16_t(n)); U16(uint16_t(n >> 16)); }
    void Testo(const void* p, size_t n)
    {
        AccodaTesto(m_b, p, n);
        if (m_b.size() >= (1u << 20))
            Scarica();
    }
    void Testo(const char* c) { Testo(c, std::strlen(c)); }
    // Bytes already in the output's form.
    void Grezzo(const std::string& b)
    {
        m_b += b;
        if (m_b.size() >= (1u << 20))
            Scarica();
    }
    void Errore(ErroreJet e, const char* cDettaglio)
    {
        Byte(REC_ERRORE);
        Byte(uint8_t(e));
        Testo(cDettaglio ? cDettaglio : "");
    }

private:
    void Scarica()
    {
        size_t n = 0;
        while (n < m_b.size()) {
            const ssize_t w = write(m_fd, m_b.data() + n, m_b.size() - n);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                _exit(ESITO_USCITA_NON_SCRITTA);
            n += size_t(w);
        }
        m_b.clear();
    }

    int m_fd;
    std::string m_b;
};

struct ChiudiMdb {
    void operator()(MdbHandle* m) const { mdb_close(m); }
};
struct LiberaTabella {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};
using Tabella = std::unique_ptr<MdbTableDef, LiberaTabella>;

// Jet compares names without regard to case.
bool StessoNome(const char* a, const char* b)
{
    gchar* x = g_utf8_casefold(a, -1);
    gchar* y = g_utf8_casefold(b, -1);
    const bool l = std::strcmp(x, y) == 0;
    g_free(x);
    g_free(y);
    return l;
}

MdbColumn* Colonna(MdbTableDef* t, unsigned i) { return static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i)); }

// The size of a value stored in the row itself; 0 for the kinds held elsewhere or as text.
int DimensioneFissa(int nTipo)
{
    switch (nTipo) {
    case tjByte: return 1;
    case tjInteger: return 2;
    case tjLong: case tjSingle: return 4;
    case tjCurrency: case tjDouble: case tjDataOra: return 8;
    default: return 0;
    }
}

// The table read with its columns; empty when the file does not let it be read.
Tabella LeggiTabella(MdbCatalogEntry* e)
{
    Tabella t(mdb_read_table(e));
    if (t && !mdb_read_columns(t.get()))
        t.reset();
    if (t && (!t->columns || t->columns->len != t->num_cols))
        t.reset();
    return t;
}

// The longest memo handed over: the protocol's, or a smaller one the environment sets.
int MassimoMemo()
{
    const char* c = std::getenv(AMBIENTE_MASSIMO_MEMO);
    if (!c || !*c)
        return MASSIMO_MEMO;
    char* fine = nullptr;
    errno = 0;
    const long n = std::strtol(c, &fine, 10);
    if (errno != 0 || *fine != '\0' || n <= 0 || n > MASSIMO_MEMO)
        return MASSIMO_MEMO;
    return int(n);
}

// Row nRiga of a page of long values read into pagina: where its bytes start and how many they are;
// false when the page holds no such row (or the row is deleted).
bool RigaDiPagina(const MdbHandle* mdb, const unsigned char* pagina, unsigned nRiga, int* pInizio, int* pLunghezza)
{
    const int nPagina = int(mdb->fmt->pg_size);
    const int nConta = mdb->fmt->row_count_offset;
    // A page of long values is a data page marked "LVAL" where a table's page names its table.
    if (pagina[0] != 0x01 || std::memcmp(pagina + 4, "LVAL", 4) != 0)
        return false;
    const unsigned nRighe = unsigned(mdb_get_int16(const_cast<unsigned char*>(pagina), nConta));
    if (nRiga >= nRighe || nConta + 2 + 2 * int(nRighe) > nPagina)
        return false;
    const int nVoce = mdb_get_int16(const_cast<unsigned char*>(pagina), nConta + 2 + 2 * int(nRiga));
    if (nVoce & 0x8000)
        return false;
    const int nInizio = nVoce & 0x1FFF;
    const int nFine =
        nRiga == 0 ? nPagina : (mdb_get_int16(const_cast<unsigned char*>(pagina), nConta + 2 * int(nRiga)) & 0x1FFF);
    if (nInizio < nConta + 2 + 2 * int(nRighe) || nFine > nPagina || nInizio > nFine)
        return false;
    *pInizio = nInizio;
    *pLunghezza = nFine - nInizio;
    return true;
}

// The memo of the current row in column col leads to a text of the length it declares: kept in
// the row itself, in one row of a page of long values, or in a chain of such rows. The library
// takes a pointer that leads elsewhere as a few bytes of another row, or as no text at all,
// and says so only on its standard error.
bool MemoIntegra(MdbHandle* mdb, const MdbColumn* col)
{
    const int nPagina = int(mdb->fmt->pg_size);
    const int nInizio = col->cur_value_start;
    const int nCampo = col->cur_value_len;
    if (nCampo < 12 || nInizio < 0 || nInizio > nPagina - nCampo)
        return false;
    const uint32_t nTesta = uint32_t(mdb_get_int32(mdb->pg_buf, nInizio));
    const int64_t nLunghezza = nTesta & 0x3FFFFFFFu;
    switch (nTesta >> 24) {
    case 0x80:   // in the row
        return nLunghezza == nCampo - 12;
    case 0x40: { // one row of a page of long values
        const uint32_t nPuntatore = uint32_t(mdb_get_int32(mdb->pg_buf, nInizio + 4));
        int nRigaInizio = 0, nRigaLunghezza = 0;
        return mdb_read_alt_pg(mdb, nPuntatore >> 8) == mdb->fmt->pg_size &&
               RigaDiPagina(mdb, mdb->alt_pg_buf, nPuntatore & 0xFF, &nRigaInizio, &nRigaLunghezza) &&
               nRigaLunghezza == nLunghezza;
    }
    case 0x00: { // a chain of rows, each led by the pointer to the next
        uint32_t nPuntatore = uint32_t(mdb_get_int32(mdb->pg_buf, nInizio + 4));
        int64_t nLetti = 0;
        std::set<uint32_t> visti;
        for (;;) {
            int nRigaInizio = 0, nRigaLunghezza = 0;
            // A row met twice: the chain goes round in a circle.
            if (!visti.insert(nPuntatore).second || mdb_read_alt_pg(mdb, nPuntatore >> 8) != mdb->fmt->pg_size ||
                !RigaDiPagina(mdb, mdb->alt_pg_buf, nPuntatore & 0xFF, &nRigaInizio, &nRigaLunghezza) ||
                nRigaLunghezza <= 4)
                return false;
            nLetti += nRigaLunghezza - 4;
            nPuntatore = uint32_t(mdb_get_int32(mdb->alt_pg_buf, nRigaInizio));
            if ((nPuntatore >> 8) == 0)
                return nLetti == nLunghezza;
            if (nLetti >= nLunghezza)
                return false;
        }
    }
    default:
        return false;
    }
}

// Every row of the table can be fetched: as many as its definition declares.
bool RigheComplete(MdbTableDef* t)
{
    mdb_rewind_table(t);
    unsigned n = 0;
    while (mdb_fetch_row(t))
        ++n;
    return n == t->num_rows;
}

int Catalogo(MdbHandle* mdb, Uscita& u)
{
    uint32_t n = 0;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (e->object_type != MDB_TABLE || !mdb_is_user_table(e))
            continue;
        const Tabella t = LeggiTabella(e);
        if (!t) {
            u.Errore(ErroreJet::TabellaIlleggibile, e->object_name);
            return 0;
        }
        u.Byte(REC_TABELLA);
        u.Testo(e->object_name);
        u.U16(uint16_t(t->num_cols));
        for (unsigned c = 0; c < t->num_cols; ++c) {
            u.Testo(Colonna(t.get(), c)->name);
            u.Byte(uint8_t(Colonna(t.get(), c)->col_type));
        }
        ++n;
    }
    u.Byte(REC_FINE);
    u.U32(n);
    return 0;
}

int Righe(MdbHandle* mdb, const char* cTabella, char** aCampi, int nCampi, Uscita& u)
{
    MdbCatalogEntry* trovata = nullptr;
    for (unsigned i = 0; i < mdb->num_catalog && !trovata; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (e->object_type == MDB_TABLE && mdb_is_user_table(e) && StessoNome(e->object_name, cTabella))
            trovata = e;
    }
    if (!trovata) {
        u.Errore(ErroreJet::TabellaMancante, cTabella);
        return 0;
    }
    const Tabella t = LeggiTabella(trovata);
    if (!t) {
        u.Errore(ErroreJet::TabellaIlleggibile, cTabella);
        return 0;
    }
    // The columns asked, each bound once (a field may be asked twice), and for each field asked
    // its column.
    std::vector<unsigned> colonne;
    std::vector<size_t> campi;
    for (int i = 0; i < nCampi; ++i) {
        unsigned c = 0;
        while (c < t->num_cols && !StessoNome(Colonna(t.get(), c)->name, aCampi[i]))
            ++c;
        if (c == t->num_cols) {
            u.Errore(ErroreJet::CampoMancante, aCampi[i]);
            return 0;
        }
        size_t k = 0;
        while (k < colonne.size() && colonne[k] != c)
            ++k;
        if (k == colonne.size())
            colonne.push_back(c);
        campi.push_back(k);
    }
    // One buffer per column, of the library's usual size unless a memo is read (the library
    // takes a buffer of that size for every text it converts); a text that fills it may have
    // been cut and is refused, as is a memo longer than the limit.
    const int nMassimoMemo = MassimoMemo();
    size_t nBuffer = MDB_BIND_SIZE;
    for (const unsigned c : colonne)
        if (Colonna(t.get(), c)->col_type == tjMemo)
            nBuffer = std::max(nBuffer, size_t(nMassimoMemo) + 2);
    mdb_set_bind_size(mdb, nBuffer);
    std::vector<std::unique_ptr<char[]>> valori;
    std::vector<int> lunghezze(colonne.size());
    // A memo is not bound: its pointer is checked before the library follows it.
    for (size_t k = 0; k < colonne.size(); ++k) {
        valori.push_back(std::make_unique<char[]>(nBuffer));
        if (Colonna(t.get(), colonne[k])->col_type != tjMemo)
            mdb_bind_column(t.get(), int(colonne[k]) + 1, valori[k].get(), &lunghezze[k]);
    }
    mdb_rewind_table(t.get());
    uint32_t n = 0;
    const int nPagina = int(mdb->fmt->pg_size);
    // A row is written whole once every value of it has been read: a value refused ends the
    // output with its error, after whole rows only.
    std::string riga;
    const auto nullo = [&riga] { riga.push_back('\0'); };
    const auto valore = [&riga](const void* p, size_t nByte) {
        riga.push_back('\1');
        AccodaTesto(riga, p, nByte);
    };
    while (mdb_fetch_row(t.get())) {
        riga.clear();
        for (const size_t k : campi) {
            const MdbColumn* col = Colonna(t.get(), colonne[k]);
            const int nTipo = col->col_type;
            const int nLung = lunghezze[k];
            const int nFissa = DimensioneFissa(nTipo);
            if (nTipo == tjSiNo) {
                // A Yes/No is never Null: its value is the row's null flag, given as "1" or "0".
                const char c = valori[k][0] == '1' ? 1 : 0;
                valore(&c, 1);
            } else if (nTipo == tjMemo) {
                if (col->cur_value_len <= 0) {
                    nullo();
                    continue;
                }
                if (!MemoIntegra(mdb, col)) {
                    u.Errore(ErroreJet::ValoreIlleggibile, col->name);
                    return 0;
                }
                const std::unique_ptr<char, decltype(&g_free)> testo(
                    mdb_col_to_string(mdb, mdb->pg_buf, col->cur_value_start, tjMemo, col->cur_value_len), &g_free);
                const size_t nTesto = testo ? std::strlen(testo.get()) : 0;
                if (nTesto >= nBuffer - 1 || nTesto > size_t(nMassimoMemo)) {
                    u.Errore(ErroreJet::TestoTroppoLungo, col->name);
                    return 0;
                }
                if (nTesto == 0)
                    nullo();
                else
                    valore(testo.get(), nTesto);
            } else if (nLung <= 0) {
                nullo();
            } else if (nFissa > 0) {
                const int nInizio = col->cur_value_start;
                if (col->cur_value_len != nFissa || nInizio < 0 || nInizio > nPagina - nFissa) {
                    u.Errore(ErroreJet::ValoreIlleggibile, col->name);
                    return 0;
                }
                valore(mdb->pg_buf + nInizio, size_t(nFissa));
            } else {
                if (size_t(nLung) >= nBuffer - 1) {
                    u.Errore(ErroreJet::TestoTroppoLungo, col->name);
                    return 0;
                }
                valore(valori[k].get(), size_t(nLung));
            }
        }
        u.Byte(REC_RIGA);
        u.Grezzo(riga);
        ++n;
    }
    if (n != t->num_rows) {
        const std::string c = std::to_string(n) + "/" + std::to_string(t->num_rows);
        u.Errore(ErroreJet::Troncato, c.c_str());
        return 0;
    }
    u.Byte(REC_FINE);
    u.U32(n);
    return 0;
}

// Sets a bound where the process has none; one set by whoever started it stays.
void Limita(int nRisorsa, rlim_t nMorbido, rlim_t nMassimo)
{
    rlimit r{};
    if (getrlimit(nRisorsa, &r) == 0 && r.rlim_cur == RLIM_INFINITY && r.rlim_max == RLIM_INFINITY) {
        r = {nMorbido, nMassimo};
        setrlimit(nRisorsa, &r);
    }
}

// Only the file's bytes and the system's resources can stop the reading: no core file, a
// bounded time and, where the address space is not the sanitizer's, bounded memory. The
// program sets the bounds of time and memory when it starts the reader; these are for a
// reader started without them.
void Limiti()
{
    const rlimit nessuno{0, 0};
    setrlimit(RLIMIT_CORE, &nessuno);
    Limita(RLIMIT_CPU, TEMPO_CALCOLO_S, TEMPO_CALCOLO_MASSIMO_S);
    if constexpr (MEMORIA_LIMITABILE)
        Limita(RLIMIT_AS, rlim_t(MEMORIA), rlim_t(MEMORIA));
}

} // namespace

int main(int argc, char** argv)
{
    Limiti();
    // The output goes to a copy of the standard output; the library's own prints go nowhere.
    const int fd = dup(STDOUT_FILENO);
    const int nulla = open("/dev/null", O_WRONLY);
    if (fd < 0 || nulla < 0 || dup2(nulla, STDOUT_FILENO) < 0)
        return ESITO_USCITA_NON_APERTA;
    close(nulla);
    Uscita u(fd);
    if (argc < 2) {
        u.Errore(ErroreJet::Argomenti, "");
        return 0;
    }
    const char* cFile = argv[1];

    FILE* f = std::fopen(cFile, "rb");
    if (!f) {
        u.Errore(ErroreJet::FileIlleggibile, std::strerror(errno));
        return 0;
    }
    char intestazione[32] = {};
    const size_t nLetti = std::fread(intestazione, 1, sizeof intestazione, f);
    struct stat s {};
    const bool lStat = fstat(fileno(f), &s) == 0;
    std::fclose(f);
    if (nLetti < 20 || (std::memcmp(intestazione + 4, "Standard Jet DB", 16) != 0 &&
                        std::memcmp(intestazione + 4, "Standard ACE DB", 16) != 0)) {
        u.Errore(ErroreJet::NonJet, "");
        return 0;
    }
    const std::unique_ptr<MdbHandle, ChiudiMdb> mdb(mdb_open(cFile, MDB_NOFLAGS));
    if (!mdb || !lStat) {
        u.Errore(ErroreJet::FileIlleggibile, "");
        return 0;
    }
    const off_t nPagina = off_t(mdb->fmt->pg_size);
    if (s.st_size % nPagina != 0 || s.st_size < 3 * nPagina) {
        u.Errore(ErroreJet::Troncato, "");
        return 0;
    }
    mdb_set_boolean_fmt_numbers(mdb.get());
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) {
        u.Errore(ErroreJet::Catalogo, "");
        return 0;
    }
    // The catalogue is whole when the table of objects gives every row it declares.
    bool lCatalogo = false;
    for (unsigned i = 0; i < mdb->num_catalog && !lCatalogo; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (std::strcmp(e->object_name, "MSysObjects") == 0) {
            const Tabella t = LeggiTabella(e);
            if (!t || !RigheComplete(t.get())) {
                u.Errore(ErroreJet::Troncato, "MSysObjects");
                return 0;
            }
            lCatalogo = true;
        }
    }
    if (!lCatalogo) {
        u.Errore(ErroreJet::Catalogo, "");
        return 0;
    }
    if (argc == 2)
        return Catalogo(mdb.get(), u);
    return Righe(mdb.get(), argv[2], argv + 3, argc - 3, u);
}
