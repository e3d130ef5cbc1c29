#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The pieces of JSON text that the project file's writer and reader handle
// themselves, byte by byte, in time linear in their length. The parser
// (simdjson) checks the structure, the UTF-8 of the whole file and that
// strings hold no raw control character; these take over where a number's
// text as written or a string's own escapes matter. Every JSON string the
// program writes, in a file or for the clipboard, is escaped here.
namespace jsontext {

// A text as a JSON string literal, quotes included, in UTF-8: quotes,
// backslashes and control characters escaped as Qt's own JSON writer does
// (\b \f \n \r \t, others as \u00XX), a lone surrogate and U+FEFF as a
// six-character \u escape (no reader then takes it for a byte-order mark),
// so that decodeString gives back exactly the text that went out.
QByteArray encodeString(const QString &text);
// The same written at P, which must have room for
// maxEncodedSize(text.size()) bytes; returns the end. For writers that put
// many strings into one buffer made at once.
char *putString(char *p, const QString &text);
constexpr qsizetype maxEncodedSize(qsizetype units) { return 2 + 6 * units; }

// RFC 8259's number: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool isNumber(std::string_view text);

// A valid number's text with its exponent written without leading zeros,
// for a parser that refuses a long exponent whatever the value it gives
// (1e0000000000000000000001 is 10, 0e99999999999999999999 is 0): the same
// number, "0" when its digits are all zeros, and nothing when its value is
// beyond any double (a longer exponent than any file could make up for).
// An exponent far below zero stays, for the parser to make a zero of.
std::optional<std::string> withShortExponent(std::string_view number);

// A number's text where an integer is asked for (a row's cell, the
// version), judged in one pass: a valid JSON integer within signed 32 bits
// (VALUE is set), any other valid JSON number, or not a JSON number at all.
enum class IntegerCell { Int32, OtherNumber, NotANumber };
IntegerCell readIntegerCell(std::string_view text, std::int32_t &value);

// A string literal from its opening quote to its closing one, quotes
// included, decoded: only the escapes of RFC 8259 are accepted, and a
// \u escape may stand for a lone surrogate (the writer uses one for a lone
// surrogate of a caption). Nothing when an escape is not valid. The bytes
// between the escapes must already be checked as UTF-8.
std::optional<QString> decodeString(std::string_view literal);

// UTF-8 bytes as text, in a block of exactly the text's length; nothing
// when they are not sound UTF-8 (an overlong form, a surrogate, a sequence
// cut short, anything beyond U+10FFFF).
std::optional<QString> decodeUtf8(std::string_view bytes);

// The same check without building the text.
bool isValidString(std::string_view literal);

// JSON white space: space, tab, line feed, carriage return.
inline bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
std::string_view trimmedEnd(std::string_view text);

// Offsets for a message about a fault the parser found without saying
// where: the first byte that is not UTF-8; the first raw control character
// inside a string, or else the opening quote of a string that never ends.
// -1 when there is none.
std::int64_t firstNonUtf8(std::string_view bytes);
std::int64_t firstStringFault(std::string_view bytes);

} // namespace jsontext
