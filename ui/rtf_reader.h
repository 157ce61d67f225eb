// A reader of the common subset of RTF, turned into HTML for Qt's rich text.
#pragma once

#include <QByteArray>
#include <QString>

namespace gc::ui {

// Converts an RTF document to an HTML document for QTextDocument::setHtml.
//
// Read: groups { } (formatting is restored at the end of a group); \par,
// \sect and \page (paragraph end), \line (line break), \tab; character
// formatting \b, \i, \ul (\ulnone, \ul0 and a 0 parameter switch off),
// \strike, \sub, \super, \nosupersub, \fsN (N half-points), \plain; paragraph
// alignment \ql, \qc, \qr, \qj, reset by \pard; \'hh (Windows-1252 byte),
// \uN (UTF-16 unit, negative N + 65536) with its \ucN fallback characters
// skipped; the symbols \\ \{ \} \~ \_ \- and the typographic words \emdash,
// \endash, \bullet, \lquote, \rquote, \ldblquote, \rdblquote.
// Discarded: every group opened by \* and the destinations \fonttbl,
// \colortbl, \stylesheet, \info, \pict, \object, headers, footers, footnotes,
// \fldinst and list/revision tables; \binN data; all other control words;
// line ends of the source. Font faces and colours are not carried over, so the
// view's font applies; sizes are only set where \fs gives one.
//
// Never fails: unbalanced braces, a backslash at the end, overlong numbers and
// stray bytes are read as far as they make sense. Input that does not start
// with "{\rtf" is shown as plain text.
QString rtf_to_html(const QByteArray& rtf);

}  // namespace gc::ui
