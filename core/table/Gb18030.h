#pragma once

// How many bytes one Unicode code point takes in GB18030, the encoding of
// the program table's caption column: 1 for ASCII, 2 for the common Chinese
// characters and most symbols, 4 for the rest. Our own table, so the column
// cuts captions the same way on every platform, whatever converters Qt has.
int gb18030Length(char32_t codePoint);
