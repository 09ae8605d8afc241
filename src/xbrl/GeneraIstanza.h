#pragma once
// The whole instance of the company and year in line, assembled in memory in the order of its
// sections.

#include "core/kxNomiDatabase.h"
#include "xbrl/IstanzaXbrl.h"

#include <QStringList>

namespace qv {

// The frame's data from the company in line, the design mode and the running program.
ParametriIstanza ParametriDittaInLinea();

// The frame from p, the company facts, the balance facts, the notes values and paragraphs,
// the tuples of the registers and lists, the closing tag. The preview and the file are the
// same text. The automatic notes values are rebuilt in the same transaction, kept only when
// the text is complete and they differ from those stored. Throws ErroreDatabase when a section
// cannot read its tables; the year database is then as before. Warnings (notes values in
// conflict) go to *pAvvisi.
QString GeneraIstanzaXbrl(const ParametriIstanza& p, const QString& cConnessione = DB_ESERCIZIO,
                          QStringList* pAvvisi = nullptr);
// The instance itself, with what the structural check reads of it.
IstanzaXbrl AssemblaIstanzaXbrl(const ParametriIstanza& p, const QString& cConnessione = DB_ESERCIZIO,
                                QStringList* pAvvisi = nullptr);
// The same text in UTF-8, as the file holds it.
QByteArray GeneraIstanzaXbrlUtf8(const ParametriIstanza& p, const QString& cConnessione = DB_ESERCIZIO,
                                 QStringList* pAvvisi = nullptr);

} // namespace qv
