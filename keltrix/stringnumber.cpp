// Conversions between texts and numbers through streams imbued with the classic locale.
#include "keltrix/utstringutil.h"
#include "keltrix/asciichar.h"

#include <locale>
#include <sstream>

namespace {

// The stream stores INT_MAX or INT_MIN on overflow and 0 when nothing can be read.
template <class Number>
Number readNumber(const std::string& text, std::ios_base& (*base)(std::ios_base&))
{
    std::istringstream in(text);
    // The classic locale fixes '.' as the decimal point and allows no digit grouping, whatever the
    // global locale: "1,000" reads as 1.
    in.imbue(std::locale::classic());
    // The initial 0 is what empty or blank text returns, since the read then stops before storing
    // a value.
    Number value = 0;
    in >> base >> value;
    return value;
}

// The default precision gives floating-point values six significant digits: 3.14159265 becomes
// "3.14159" and 1000000.0 becomes "1e+06".
template <class Number>
std::string written(Number value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

} // namespace

namespace UtStringUtil {

// Accepts "true" in either case and "1"; "yes" and " 1" are false.
bool ToBool(const std::string& text)
{
    std::string lowered = text;
    ToLower(lowered);
    return lowered == "true" || text == "1";
}

// Reading stops at the first character that does not fit, so "12abc" gives 12; with the base
// fixed, "010" gives 10.
int ToInt(const std::string& text)
{
    return readNumber<int>(text, std::dec);
}

// The prefix is optional: "1F" and "0x1F" both give 31.
int ToHex(const std::string& text)
{
    return readNumber<int>(text, std::hex);
}

int ToOct(const std::string& text)
{
    return readNumber<int>(text, std::oct);
}

double ToDouble(const std::string& text)
{
    return readNumber<double>(text, std::dec);
}

std::string ToString(int value) { return written(value); }
std::string ToString(unsigned int value) { return written(value); }
std::string ToString(long value) { return written(value); }
std::string ToString(unsigned long value) { return written(value); }
std::string ToString(float value) { return written(value); }
std::string ToString(double value) { return written(value); }
std::string ToString(long double value) { return written(value); }
std::string ToString(long long value) { return written(value); }
std::string ToString(unsigned long long value) { return written(value); }

std::string ToString(bool value)
{
    return value ? "true" : "false";
}

// Looks at single characters, not at their arrangement: "1e-5", "+-" and empty text give false,
// while "0x1F" and " 5" give true.
bool ContainsNonNumeric(const std::string& text)
{
    for (const char c : text) {
        const bool numeric = keltrix::isAsciiDigit(static_cast<unsigned char>(c)) || c == 'E' || c == 'e' ||
                             c == '.' || c == '+' || c == '-';
        if (!numeric)
            return true;
    }
    return false;
}

} // namespace UtStringUtil
