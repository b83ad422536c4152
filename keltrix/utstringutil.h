#pragma once

#include "keltrix/keltrixexport.h"

#include <istream>
#include <string>
#include <vector>

// String functions on byte strings. Case changes and character classes are ASCII only (A-Z, a-z; white space is
// the blank and 0x09-0x0D); bytes 0x80-0xFF are never letters, digits, white space or punctuation. No host locale
// changes a result.
namespace UtStringUtil {

// Emptiness, white space, case
KELTRIX_API bool IsNullOrEmpty(const std::string& text);
KELTRIX_API bool IsNullOrEmpty(const std::wstring& text);
KELTRIX_API bool IsNullOrWhiteSpace(const std::string& text);
KELTRIX_API bool IsNullOrWhiteSpace(const std::wstring& text);
KELTRIX_API void ToLower(std::string& text);
KELTRIX_API void ToUpper(std::string& text);
KELTRIX_API void Capitalize(std::string& text);
KELTRIX_API std::string capitalize(const std::string& text);
KELTRIX_API bool CompareNoCase(const std::string& a, const std::string& b);

// Containment, counting, whole words
KELTRIX_API bool Contains(const std::string& text, const std::string& part);
KELTRIX_API bool ContainsIgnoreCase(const std::string& text, const std::string& part);
KELTRIX_API bool StartsWith(const std::string& text, const std::string& prefix);
KELTRIX_API bool EndsWith(const std::string& text, const std::string& suffix);
// Non-overlapping occurrences; an empty token counts 0.
KELTRIX_API unsigned long long CountToken(const std::string& text, const std::string& token);
// First occurrence between word separators or the ends of the text, or -1 (also for an empty word in a
// non-empty text).
KELTRIX_API int FindFullWords(const std::string& text, const std::string& word);

// Trimming and replacing, in place
KELTRIX_API void Trim(std::string& text, const std::string& chars);
KELTRIX_API void TrimWhiteSpace(std::string& text);
// An empty find changes nothing.
KELTRIX_API void ReplaceAll(std::string& text, const std::string& find, const std::string& replacement);
KELTRIX_API unsigned long long ReplaceAllIgnoreCase(std::string& text, const std::string& find,
                                                    const std::string& replacement);

// Splitting and joining. SplitString appends to out (never clears it); Parse(char) overwrites and appends but
// never shortens out, so only the first returned-count elements are this call's pieces.
KELTRIX_API void SplitString(const std::string& text, const std::string& delimiters, std::vector<std::string>& out,
                             bool dropEmpty, bool trimEmptyEnds);
KELTRIX_API void SplitString(const std::wstring& text, const std::wstring& delimiters,
                             std::vector<std::wstring>& out, bool dropEmpty, bool trimEmptyEnds);
KELTRIX_API unsigned Parse(const std::string& text, std::vector<std::string>& out, const std::string& delimiter);
KELTRIX_API unsigned Parse(const std::string& text, std::vector<std::string>& out, char delimiter);
KELTRIX_API std::vector<std::string> Split(const std::string& text, char delimiter);
KELTRIX_API unsigned ParseWhitespace(const std::string& text, std::vector<std::string>& out);
KELTRIX_API std::string Join(const std::string& separator, const std::vector<std::string>& parts);
KELTRIX_API std::string JoinString(const std::vector<std::string>& parts, const std::string& separator);
KELTRIX_API std::vector<std::string> ReadLines(std::istream& in);

// Comments, wrapping, hashing
KELTRIX_API bool FilterComment(std::string& text, const std::string& marker);
KELTRIX_API bool FilterKvscriptComment(std::string& text);
KELTRIX_API void AddNewLines(std::string& text, unsigned width);
KELTRIX_API unsigned long long HashFun(const std::string& text);

// Numbers, read and written with the classic locale; an int that overflows reads as INT_MAX or INT_MIN.
KELTRIX_API bool ToBool(const std::string& text);
KELTRIX_API int ToInt(const std::string& text);
KELTRIX_API int ToHex(const std::string& text);
KELTRIX_API int ToOct(const std::string& text);
KELTRIX_API double ToDouble(const std::string& text);
KELTRIX_API std::string ToString(int value);
KELTRIX_API std::string ToString(unsigned int value);
KELTRIX_API std::string ToString(long value);
KELTRIX_API std::string ToString(unsigned long value);
KELTRIX_API std::string ToString(float value);
KELTRIX_API std::string ToString(double value);
KELTRIX_API std::string ToString(long double value);
KELTRIX_API std::string ToString(long long value);
KELTRIX_API std::string ToString(unsigned long long value);
KELTRIX_API std::string ToString(bool value);
KELTRIX_API bool ContainsNonNumeric(const std::string& text);

// Punctuation
KELTRIX_API bool IsInterpunction(wchar_t c);
KELTRIX_API bool IsInterpunction(char c);
KELTRIX_API bool IsInterpunction(const std::wstring& text);
KELTRIX_API bool IsInterpunction(const std::string& text);
KELTRIX_API bool IsInterpunctionExcept_(wchar_t c);
KELTRIX_API bool IsInterpunctionExcept_(char c);
KELTRIX_API bool IsInterpunctionExcept_(const std::wstring& text);
KELTRIX_API bool IsInterpunctionExcept_(const std::string& text);

// Lower-case search API
// Null pointers are equal only to each other.
KELTRIX_API bool equal(const char* a, const char* b);
KELTRIX_API bool equal_ignore(const std::string& a, const std::string& b);
// Position of pattern in the range [start, start + count) of text (count < 0: to the end; start outside the
// text: the whole text), counted from the range's start, or -1. A regular expression runs on a thread of its
// own; a range too long for the stack it may take gives -1.
KELTRIX_API int find_substr(const std::string& text, const std::string& pattern, bool matchCase, bool useRegex,
                            bool wholeWord, int start, int count);
KELTRIX_API unsigned long long find_substr_no_case(const std::string& text, const std::string& pattern);
KELTRIX_API std::string get_mark_left(const std::string& text, char mark);
KELTRIX_API std::string get_mark_right(const std::string& text, char mark);
KELTRIX_API std::string get_reverse_mark_left(const std::string& text, char mark);
KELTRIX_API std::string get_reverse_mark_right(const std::string& text, char mark);
KELTRIX_API int index_of_str(const std::string& text, char c);
KELTRIX_API int reverse_index_of_str(const std::string& text, char c);
KELTRIX_API std::string replace(const std::string& text, const std::string& find, const std::string& replacement);
KELTRIX_API std::string replace_no_case(const std::string& text, const std::string& find,
                                        const std::string& replacement);
// An empty delimiter gives the whole text as the one piece.
KELTRIX_API void splitStringUseFullDelimiter(const std::string& text, const std::string& delimiter,
                                             std::vector<std::string>& out, bool keepEmpty);
KELTRIX_API std::string str_left(const std::string& text, unsigned count);
KELTRIX_API std::string str_right(const std::string& text, unsigned count);
KELTRIX_API std::string trim(const std::string& text, const std::string& chars);
KELTRIX_API std::string trim(const std::string& text);
KELTRIX_API std::string trim_left(const std::string& text, const std::string& chars);
KELTRIX_API std::string trim_right(const std::string& text, const std::string& chars);
KELTRIX_API std::string trim_left(const std::string& text);
KELTRIX_API std::string trim_right(const std::string& text);
KELTRIX_API std::string& trim_quotation(std::string& text);

} // namespace UtStringUtil
