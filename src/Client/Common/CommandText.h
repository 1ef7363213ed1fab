#pragma once

#include <QString>

// Texts an operator types that go into a processor command line (names, captions).
namespace CommandText {

// The name limit of the processor's records, in UTF-8 bytes.
constexpr int kMaxNameBytes = 32;

// The text without CR, LF, "{", "}" and other control characters, which would end or break
// the command line that carries it.
QString withoutBreakers(const QString &text);

// The text without its last character while its UTF-8 form is longer than maxBytes.
QString fitted(const QString &text, int maxBytes = kMaxNameBytes);

} // namespace CommandText
