#pragma once
// What a page's bytes are: the charset its HTTP answer or its own meta element declares, and
// its text made valid UTF-8 by it. The table reader and the page-text readers share this.

#include <string>
#include <string_view>

#include "clients/core/http.h"

namespace metaweave {

/// The charset parameter of a Content-Type, without quotes; empty when it names none.
std::string charset_of(const std::string& content_type);

/// What the page's bytes are, by a charset label. The names are those of the web's encoding
/// labels: ISO-8859-1 and US-ASCII mean windows-1252 there.
enum class DeclaredCharset { Nothing, Utf8, Windows1252, Other };
DeclaredCharset declared_charset(const char* name);

/// The charset a meta element in the page's first 1024 bytes names, lower case; empty if none.
std::string meta_charset(std::string_view html);

bool is_valid_utf8(std::string_view text);

/// Appends the UTF-8 form of the code point `c`.
void append_utf8(std::string& out, char32_t c);

/// `text` with every invalid UTF-8 sequence replaced by U+FFFD.
std::string valid_utf8(std::string_view text);

/// windows-1252 as browsers read it, in UTF-8.
std::string windows_1252_to_utf8(std::string_view text);

/// The text of an answer as UTF-8, by the charset it declared as the table reader reads it (a
/// Latin-1 page's "é" stays "é"); a charset other than UTF-8 and Latin-1 is read as UTF-8.
std::string answer_text(const HttpResponse& answer);

}  // namespace metaweave
