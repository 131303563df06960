/** @file cBPC_String.h The one string class: an exactly sized, NUL-terminated 8-bit text or null. */
#pragma once

#include <cstdarg>
#include <cstdint>

class cBPC_String {
public:
    static constexpr int32_t FORMAT_BUFFER = 10240;
    static constexpr int32_t LINE_LIMIT = 4095;

    cBPC_String() = default;
    cBPC_String(const char* src);  // NOLINT: implicit on purpose, texts travel as strings
    cBPC_String(const cBPC_String& other);
    cBPC_String(cBPC_String&& other) noexcept;
    cBPC_String& operator=(const cBPC_String& other);
    cBPC_String& operator=(cBPC_String&& other) noexcept;
    cBPC_String& operator=(const char* src);
    ~cBPC_String();

    void Clear();
    void Set(const char* src);
    void SetChar(char c);
    void Assign(const cBPC_String& other);
    int32_t Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int32_t FormatV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));

    void Append(const char* src);
    void AppendString(const cBPC_String& other);
    void AppendChar(char c);
    cBPC_String Concat(const char* src) const;
    cBPC_String ConcatString(const cBPC_String& other) const;

    const char* GetText() const { return text; }
    // Never null: "" for an empty string, for printf-style callers.
    const char* c_str() const { return text ? text : ""; }
    int32_t Length() const;
    int32_t CountNonSpace() const;
    char GetAt(int32_t position) const;
    bool IsEmpty() const { return text == nullptr || text[0] == '\0'; }
    bool IsNotEmpty() const { return !IsEmpty(); }

    bool operator==(const char* other) const;
    bool operator!=(const char* other) const { return !(*this == other); }
    bool operator==(const cBPC_String& other) const;
    bool operator!=(const cBPC_String& other) const { return !(*this == other); }

    int32_t Find(const char* pattern) const;
    int32_t FindChar(char c) const;
    int32_t ReverseFindChar(char c) const;
    int32_t FindDotBackslash() const;

    bool ReplaceChar(char from, char to);
    int32_t ReplaceAll(const char* from, const char* to);
    int32_t ToForwardSlashes();
    int32_t ToBackSlashes();
    int32_t TabsToSpaces();
    void TrimLeft();
    void TrimRight();
    void MakeUpper(bool use_char_map);
    void MakeLower(bool use_char_map);

    cBPC_String Left(int32_t n) const;
    cBPC_String Right(int32_t n) const;
    void GetLine(int32_t position, cBPC_String& out) const;
    int32_t CopyTo(char* buffer, int32_t n) const;

    int32_t Hash() const;
    static int32_t Hash(const char* src);

    bool StripPath();
    bool StripFileName();
    void GetFolder(cBPC_String& out) const;
    bool RemoveExtension();
    bool GetExtension();
    bool GetExtension(cBPC_String& out) const;
    void GetFileTitle(cBPC_String& out) const;
    void GetFileTitle();
    bool SetExtension(const char* ext);
    bool SetExtension(const cBPC_String& ext);
    bool KeepDrive();

    // Case mapping hooks: the character maps install these when they load, so the string
    // class needs nothing of them. Null means ASCII mapping.
    using CaseMapFunction = char (*)(char);
    static void SetCaseMaps(CaseMapFunction upper, CaseMapFunction lower);

private:
    static char* AllocText(int32_t size);
    static void FreeText(char* p);
    void Adopt(char* p);
    int32_t ExtensionDot() const;

    char* text = nullptr;
};

// ASCII case mapping of a char buffer in place; null is returned unchanged.
char* BPC_StrToUpper(char* buffer);
char* BPC_StrToLower(char* buffer);
