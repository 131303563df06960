/** @file cBPC_String.cpp The string class: exact allocation, formatting, searching, paths and the text hash. */
#include "cBPC_String.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "BPC_Memory.h"

namespace {
// Builds, edits and searches an 8-bit text held as one block, with a null pointer for no text. An
// edit that changes the length builds the result in a new block first and swaps it in through
// Adopt or Set, so a source lying inside the old text can still be read. The path methods are put
// together from the same parts: ReverseFindChar or ExtensionDot finds the cut, Left or a temporary
// copies the piece, and Set stores it. Length is measured with strlen at each call, so no stored
// size can go stale. The two case maps are shared by all strings.
cBPC_String::CaseMapFunction g_upper_map = nullptr;
cBPC_String::CaseMapFunction g_lower_map = nullptr;

// Works on the letter ranges directly, so bytes outside a to z, accented ones among them, pass
// through whatever the C locale is.
char String_AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char String_AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsTrimSpace(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }
}  // namespace

// Texts come from the string heap under "BPC-STR"; the game installs none, so plain arrays serve.
// A full heap fails as array new does: no caller of the string class expects a null text.
char* cBPC_String::AllocText(int32_t size) {
    // The size includes the terminator: "abc" asks for 4.
    char* p = static_cast<char*>(BPC_HeapAlloc(BPC_StringHeap, size, 1, "BPC-STR"));
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
// Must release to the same heap AllocText took from. It is reached with null too, when a string
// without text is cleared or adopts its first block.
void cBPC_String::FreeText(char* p) { BPC_HeapFree(BPC_StringHeap, p, 1); }

// Takes ownership of a block from AllocText. The old text dies here, so finish reading from it
// before the call.
void cBPC_String::Adopt(char* p) {
    FreeText(text);
    text = p;
}

// A null map sends MakeUpper or MakeLower back to ASCII. The maps are plain globals with no
// locking, and a change affects later calls on every string.
void cBPC_String::SetCaseMaps(CaseMapFunction upper, CaseMapFunction lower) {
    g_upper_map = upper;
    g_lower_map = lower;
}

// Unlike Set, this keeps "" as a one-byte block instead of null. Both forms therefore occur, which
// is why emptiness is tested with IsEmpty and not by comparing the pointer with null.
cBPC_String::cBPC_String(const char* src) {
    if (src == nullptr) return;
    const int32_t n = static_cast<int32_t>(std::strlen(src));
    text = AllocText(n + 1);
    std::memcpy(text, src, static_cast<size_t>(n) + 1);
}

cBPC_String::cBPC_String(const cBPC_String& other) { Assign(other); }

// The source must give up its pointer, or both destructors would free the same block.
cBPC_String::cBPC_String(cBPC_String&& other) noexcept : text(other.text) { other.text = nullptr; }

cBPC_String& cBPC_String::operator=(const cBPC_String& other) {
    Assign(other);
    return *this;
}

// The self check matters: without it the text would be freed and then taken back from itself.
cBPC_String& cBPC_String::operator=(cBPC_String&& other) noexcept {
    if (this != &other) {
        FreeText(text);
        text = other.text;
        other.text = nullptr;
    }
    return *this;
}

cBPC_String& cBPC_String::operator=(const char* src) {
    Set(src);
    return *this;
}

cBPC_String::~cBPC_String() { Clear(); }

void cBPC_String::Clear() {
    FreeText(text);
    text = nullptr;
}

// Null and "" both end as a null text. Passing the string's own text changes nothing.
void cBPC_String::Set(const char* src) {
    if (src == nullptr || src[0] == '\0') {
        Clear();
        return;
    }
    if (src == text) return;
    const int32_t n = static_cast<int32_t>(std::strlen(src));
    char* p = AllocText(n + 1);
    std::memcpy(p, src, static_cast<size_t>(n) + 1);
    Adopt(p);  // src may point into the old text: copy before freeing
}

// Setting '\0' stores an allocated empty text, not null.
void cBPC_String::SetChar(char c) {
    char* p = AllocText(2);
    p[0] = c;
    p[1] = '\0';
    Adopt(p);
}

void cBPC_String::Assign(const cBPC_String& other) {
    if (&other == this) return;
    Set(other.text);
}

// The arguments may include this string's own text, as in s.Format("%s!", s.c_str()), because
// FormatV finishes formatting before the old text is freed.
int32_t cBPC_String::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int32_t n = FormatV(format, args);
    va_end(args);
    return n;
}

int32_t cBPC_String::FormatV(const char* format, va_list args) {
    if (format == nullptr) {
        Clear();
        return 0;
    }
    // The buffer holds 10240 bytes with the terminator, so at most 10239 characters are kept. It
    // lives on the heap to keep that much off the stack.
    std::unique_ptr<char[]> buffer(new char[FORMAT_BUFFER]);
    const int n = std::vsnprintf(buffer.get(), FORMAT_BUFFER, format, args);
    Set(buffer.get());
    // The formatter's count, negative when the text was cut, as callers expect.
    return (n >= FORMAT_BUFFER) ? -1 : n;
}

// Both lengths are taken and both parts copied before Adopt frees the old block, so src may point
// into this text. A null or empty src leaves the string as it was.
void cBPC_String::Append(const char* src) {
    const int32_t a = Length();
    const int32_t b = src ? static_cast<int32_t>(std::strlen(src)) : 0;
    if (b == 0) return;
    char* p = AllocText(a + b + 1);
    if (a) std::memcpy(p, text, static_cast<size_t>(a));
    // The extra byte copies the terminator of src, which ends the joined text.
    std::memcpy(p + a, src, static_cast<size_t>(b) + 1);
    Adopt(p);
}

void cBPC_String::AppendString(const cBPC_String& other) {
    if (&other == this) {
        const cBPC_String copy(other);
        Append(copy.text);
        return;
    }
    Append(other.text);
}

// A '\0' adds nothing, since it would only end the text where it already ends.
void cBPC_String::AppendChar(char c) {
    const char two[2] = {c, '\0'};
    if (c == '\0') return;
    Append(two);
}

cBPC_String cBPC_String::Concat(const char* src) const {
    cBPC_String out(*this);
    out.Append(src);
    return out;
}

cBPC_String cBPC_String::ConcatString(const cBPC_String& other) const { return Concat(other.text); }

int32_t cBPC_String::Length() const { return text ? static_cast<int32_t>(std::strlen(text)) : 0; }

int32_t cBPC_String::CountNonSpace() const {
    int32_t n = 0;
    for (const char* p = text; p && *p; ++p)
        if (*p != ' ') ++n;
    return n;
}

// A position outside the text gives 0, the same value as a terminator, so a scan can stop on it
// without asking for the length.
char cBPC_String::GetAt(int32_t position) const {
    if (position < 0 || position >= Length()) return 0;
    return text[position];
}

// Null and "" count as equal on either side, and strcmp is reached only with a text that is not
// null. The comparison is by byte and minds case.
bool cBPC_String::operator==(const char* other) const {
    if (other == nullptr) return IsEmpty();
    if (IsEmpty()) return false;
    return std::strcmp(text, other) == 0;
}

bool cBPC_String::operator==(const cBPC_String& other) const {
    if (IsEmpty() || other.IsEmpty()) return IsEmpty() == other.IsEmpty();
    return std::strcmp(text, other.text) == 0;
}

// Gives the byte index of the first match or -1. An empty pattern matches at 0, except in an empty
// string, which gives -1 for every pattern.
int32_t cBPC_String::Find(const char* pattern) const {
    if (IsEmpty() || pattern == nullptr) return -1;
    const char* hit = std::strstr(text, pattern);
    return hit ? static_cast<int32_t>(hit - text) : -1;
}

int32_t cBPC_String::FindChar(char c) const {
    if (IsEmpty()) return -1;
    const char* hit = std::strchr(text, c);
    // strchr also finds the terminator, so a search for '\0' is turned into -1 here.
    return (hit && c != '\0') ? static_cast<int32_t>(hit - text) : -1;
}

int32_t cBPC_String::ReverseFindChar(char c) const {
    if (IsEmpty()) return -1;
    const char* hit = std::strrchr(text, c);
    return (hit && c != '\0') ? static_cast<int32_t>(hit - text) : -1;
}

// Scans from the end and gives the last ".\" pair. Texts shorter than two characters start the
// loop below 0, so a null text is never read.
int32_t cBPC_String::FindDotBackslash() const {
    for (int32_t i = Length() - 2; i >= 0; --i)
        if (text[i] == '.' && text[i + 1] == '\\') return i;
    return -1;
}

// Changes only the first match. A `to` of '\0' cuts the text there instead: replacing '.' in
// "ab.c" leaves "ab". False means nothing changed.
bool cBPC_String::ReplaceChar(char from, char to) {
    if (IsEmpty() || from == to) return false;
    const int32_t at = FindChar(from);
    if (at < 0) return false;
    if (to == '\0') {
        // Cutting the text: keep the exact-size rule.
        Set(Left(at).text);
        return true;
    }
    text[at] = to;
    return true;
}

// Makes one pass from left to right over matches that do not overlap, and does not search the
// inserted text again: "aa" to "b" in "aaa" gives "ba" and a count of 1. The first loop counts so
// that the block can be sized exactly.
int32_t cBPC_String::ReplaceAll(const char* from, const char* to) {
    if (IsEmpty() || from == nullptr || from[0] == '\0' || to == nullptr || std::strcmp(from, to) == 0) return 0;
    const size_t from_len = std::strlen(from);
    const size_t to_len = std::strlen(to);
    int32_t count = 0;
    for (const char* p = std::strstr(text, from); p; p = std::strstr(p + from_len, from)) ++count;
    if (count == 0) return 0;
    const size_t old_len = std::strlen(text);
    // For "a.b.c" with "." replaced by "--" this is 5 + 2*2 - 2*1 = 7. Adding before subtracting
    // keeps the unsigned sum from dipping below zero when the text shrinks.
    const size_t new_len = old_len + static_cast<size_t>(count) * to_len - static_cast<size_t>(count) * from_len;
    if (new_len == 0) {
        Clear();
        return count;
    }
    char* out = AllocText(static_cast<int32_t>(new_len) + 1);
    char* w = out;
    const char* r = text;
    for (const char* p = std::strstr(r, from); p; p = std::strstr(r, from)) {
        std::memcpy(w, r, static_cast<size_t>(p - r));
        w += p - r;
        std::memcpy(w, to, to_len);
        w += to_len;
        r = p + from_len;
    }
    // Copies what follows the last match, with its terminator.
    std::strcpy(w, r);
    Adopt(out);
    return count;
}

int32_t cBPC_String::ToForwardSlashes() {
    ReplaceAll("\\", "/");
    ReplaceAll("//", "/");
    return 1;
}

// Double slashes go first, so "a//b/c" becomes "a\b/c" and then "a\b\c". The last step folds pairs
// of backslashes that were there before or arose on the way.
int32_t cBPC_String::ToBackSlashes() {
    ReplaceAll("//", "\\");
    ReplaceAll("/", "\\");
    ReplaceAll("\\\\", "\\");
    return 1;
}

int32_t cBPC_String::TabsToSpaces() { return ReplaceAll("\t", " "); }

void cBPC_String::TrimLeft() {
    if (IsEmpty()) return;
    const char* p = text;
    while (*p && IsTrimSpace(*p)) ++p;
    // p points into the text, so the rest is copied to a temporary first. A text of nothing but
    // white space ends as null.
    if (p != text) Set(cBPC_String(p).text);
}

void cBPC_String::TrimRight() {
    if (IsEmpty()) return;
    int32_t n = Length();
    while (n > 0 && IsTrimSpace(text[n - 1])) --n;
    if (n != Length()) Set(Left(n).text);
}

// Maps byte by byte in place, so the block keeps its size. The installed map is used only when the
// caller asks for it and one is set.
void cBPC_String::MakeUpper(bool use_char_map) {
    const CaseMapFunction map = (use_char_map && g_upper_map) ? g_upper_map : String_AsciiUpper;
    for (char* p = text; p && *p; ++p) *p = map(*p);
}

void cBPC_String::MakeLower(bool use_char_map) {
    const CaseMapFunction map = (use_char_map && g_lower_map) ? g_lower_map : String_AsciiLower;
    for (char* p = text; p && *p; ++p) *p = map(*p);
}

// A negative n, or one at or past the length, returns the whole text rather than an empty one.
// Callers that compute n must handle -1 from a search themselves.
cBPC_String cBPC_String::Left(int32_t n) const {
    const int32_t len = Length();
    if (n < 0 || n >= len) return *this;
    cBPC_String out;
    if (n == 0) return out;
    char* p = AllocText(n + 1);
    std::memcpy(p, text, static_cast<size_t>(n));
    p[n] = '\0';
    out.text = p;
    return out;
}

cBPC_String cBPC_String::Right(int32_t n) const {
    const int32_t len = Length();
    if (n < 0 || n >= len) return *this;
    // Starts n characters before the end: Right(2) of "abcde" copies from index 3, "de".
    return cBPC_String(text + (len - n));
}

// The line keeps its ending character: position 0 of "ab\ncd" gives "ab\n", and the caller goes on
// at position plus the length of out. A '\n' at the position itself gives an empty out, as does a
// position outside the text. Lines longer than LINE_LIMIT come in pieces. `out` must be another
// string, since it is cleared before the text is read.
void cBPC_String::GetLine(int32_t position, cBPC_String& out) const {
    out.Clear();
    const int32_t len = Length();
    if (position < 0 || position >= len || text[position] == '\n') return;
    int32_t end = position;
    while (end < len && end - position < LINE_LIMIT) {
        const char c = text[end++];
        if (c == '\n' || c == '\r') break;
    }
    char* p = AllocText(end - position + 1);
    std::memcpy(p, text + position, static_cast<size_t>(end - position));
    p[end - position] = '\0';
    out.Adopt(p);
}

int32_t cBPC_String::CopyTo(char* buffer, int32_t n) const {
    if (buffer == nullptr) return 0;
    if (IsEmpty()) {
        if (n != 0) buffer[0] = '\0';
        return 0;
    }
    const int32_t len = Length();
    // With -1 the whole text and its terminator are copied, so the buffer must hold Length() + 1
    // bytes.
    if (n == -1) {
        std::memcpy(buffer, text, static_cast<size_t>(len) + 1);
        return len;
    }
    if (n <= 0) return 0;
    // strncpy fills the rest of the n bytes with zeros when the text is shorter, and writes no
    // terminator when n is at or below the length.
    std::strncpy(buffer, text, static_cast<size_t>(n));
    return n < len ? n : len;
}

int32_t cBPC_String::Hash() const { return Hash(text); }

int32_t cBPC_String::Hash(const char* src) {
    if (src == nullptr || src[0] == '\0') return 0;
    // 32-bit wrap-around arithmetic, remainder with the dividend's sign: stored in R2 files.
    int32_t h = static_cast<signed char>(src[0]);
    // Each step is h * 128 + byte, wrapped to 32 bits and reduced: "AB" gives 65 * 128 + 66 =
    // 8386. Bytes from 0x80 count as negative, so the result may be negative, and the casts keep
    // it the same whether plain char is signed or not.
    for (const char* p = src + 1; *p; ++p) {
        const uint32_t wrapped = static_cast<uint32_t>(h) * 128u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
        h = static_cast<int32_t>(wrapped) % 937908721;
    }
    return h;
}

bool cBPC_String::StripPath() {
    if (IsEmpty()) return false;
    // The later of the two separators wins, so mixed paths work: "a\b/c.txt" becomes "c.txt". With
    // no separator, or one as the last character, the text stays as it is.
    const int32_t cut = std::max(ReverseFindChar('\\'), ReverseFindChar('/'));
    if (cut < 0 || cut == Length() - 1) return true;
    Set(cBPC_String(text + cut + 1).text);
    return true;
}

bool cBPC_String::StripFileName() {
    if (IsEmpty()) return false;
    // A backslash takes precedence over any slash, even a later one: "a\b/c" is cut to "a". The
    // separator itself is dropped, and a bare file name leaves an empty string.
    int32_t cut = ReverseFindChar('\\');
    if (cut < 0) cut = ReverseFindChar('/');
    if (cut < 0) {
        Clear();
        return true;
    }
    Set(Left(cut).text);
    return true;
}

void cBPC_String::GetFolder(cBPC_String& out) const {
    out.Assign(*this);
    out.StripFileName();
}

// The dot of an extension lies in the file name: a dot in a folder name ("/tmp/tmp.x/file")
// or of a "./" prefix is no extension.
int32_t cBPC_String::ExtensionDot() const {
    // A leading dot counts, since with no separator sep is -1: ".cfg" gives 0.
    const int32_t dot = ReverseFindChar('.');
    const int32_t sep = std::max(ReverseFindChar('\\'), ReverseFindChar('/'));
    return dot > sep ? dot : -1;
}

bool cBPC_String::RemoveExtension() {
    const int32_t dot = ExtensionDot();
    if (dot >= 0) Set(Left(dot).text);
    return true;
}

// Replaces the text by its extension without the dot, so "a.tar.gz" becomes "gz". Without an
// extension the string is emptied and the result is false.
bool cBPC_String::GetExtension() {
    const int32_t dot = ExtensionDot();
    if (dot < 0) {
        Clear();
        return false;
    }
    if (dot == Length() - 1) return true;
    Set(cBPC_String(text + dot + 1).text);
    return true;
}

bool cBPC_String::GetExtension(cBPC_String& out) const {
    out.Assign(*this);
    return out.GetExtension();
}

void cBPC_String::GetFileTitle(cBPC_String& out) const {
    out.Assign(*this);
    out.GetFileTitle();
}

void cBPC_String::GetFileTitle() {
    StripPath();
    // StripPath has run, so a plain search for the last dot will do for a name such as "a.tar.gz",
    // which becomes "a.tar".
    const int32_t dot = ReverseFindChar('.');
    if (dot >= 0) Set(Left(dot).text);
}

// Give the extension without its dot. "a.txt" with "bin" keeps "a." and becomes "a.bin"; "a" gains
// the dot through Format, and so falls under its length limit. The result is built in a separate
// string, so ext may point into this text.
bool cBPC_String::SetExtension(const char* ext) {
    if (IsEmpty() || ext == nullptr) return false;
    const int32_t dot = ExtensionDot();
    if (dot >= 0 && dot != FindDotBackslash()) {
        cBPC_String out = Left(dot + 1);
        out.Append(ext);
        Assign(out);
        return true;
    }
    cBPC_String out;
    out.Format("%s.%s", text, ext);
    Assign(out);
    return true;
}

bool cBPC_String::SetExtension(const cBPC_String& ext) { return SetExtension(ext.c_str()); }

// Cuts after the first colon, so "C:\dir" leaves "C:". Without a colon the string is emptied.
bool cBPC_String::KeepDrive() {
    const int32_t colon = FindChar(':');
    if (colon < 0) {
        Clear();
        return false;
    }
    Set(Left(colon + 1).text);
    return true;
}

char* BPC_StrToUpper(char* buffer) {
    for (char* p = buffer; p && *p; ++p) *p = String_AsciiUpper(*p);
    return buffer;
}

char* BPC_StrToLower(char* buffer) {
    for (char* p = buffer; p && *p; ++p) *p = String_AsciiLower(*p);
    return buffer;
}
